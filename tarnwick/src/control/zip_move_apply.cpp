// A ZIP move applied to the current result: the ZIP+4 the directory moved
// to another ZIP Code or add-on range takes the new codes the move record
// gives; a field of underscores leaves its part alone.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "database/access/coded_words.h"
#include "database/access/location_codes.h"
#include "database/access/packed_code.h"
#include "database/access/six_bit_code.h"
#include "database/access/zip_move_record.h"
#include "database/open/directory_data.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "support/fixed_text.h"

namespace {

// Six characters of a move record in their six-bit codes, packed into the
// key (a shorter text is padded with blanks).
void PackMoveCode(PackedCode& key, std::string_view text) {
  constexpr std::size_t kCodes = 6;
  std::array<std::uint8_t, kCodes> codes{};
  for (std::size_t i = 0; i < kCodes; ++i) {
    codes[i] = EncodeDirectoryCharacter(static_cast<unsigned char>(i < text.size() ? text[i] : ' '));
  }
  key.Pack(codes.data());
}

}  // namespace

void ZIP5::ApplyZipMove(std::int32_t zip, std::uint16_t addOn) {
  LookupResult* result = lookupContext.currentResult;
  if (result == nullptr) return;
  std::int32_t number = -1, low = 0;
  LocationCodes::FindZipMoveRange(zip, addOn, number, low);
  if (number == -1) return;
  ZipMoveRecord move;
  if (!move.ParseRecordOf(directoryData.zipmoveZpm.View(), number)) return;
  if (move.HasNewZip()) result->SetZip(static_cast<std::int32_t>(move.NewZip()));
  std::string designator(move.Designator());
  designator.erase(designator.find_last_not_of(' ') + 1);
  if (move.HasDesignator() && GetLevelDesignatorCode(designator) == 0) {
    result->standardization.unitDesignatorCode = GetUnitDesignatorCode(designator);
  }
  if (move.HasNewAddon()) {
    result->assignedCodes.zip4 = move.NewAddonLow() + result->assignedCodes.zip4 - low;
    result->assignedCodes.Normalize();
    result->nineDigit.zipMoveAddons = {move.NewAddonLow(), move.NewAddonHigh()};
  }
  if (move.HasFlag2()) result->nineDigit.lacsListed = move.Flag2() == ' ' ? 0 : 1;
  if (move.HasNumber()) bfbuf_->finance_number = bfbuf_->zip_move_number = move.Number();
  if (move.HasCode()) SetFixedText(result->stateName, move.Code());
  // The two six-character codes go, packed, into the result's city key:
  // the second first, so the first wins when both are given.
  if (move.HasPackedB()) PackMoveCode(result->lastLineKey, move.PackedB());
  if (move.HasPackedA()) PackMoveCode(result->lastLineKey, move.PackedA());
}
