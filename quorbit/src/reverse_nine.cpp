/*
 * Packs a block's ZIP+4 input into one number, asks the NCOALink engine for the records under it
 * and copies them into the response stack. Both exports share one body that resolves the key,
 * writes it back to zipc and addon, and only then fills the page, because the records take their
 * ZIP Code from zipc. The list and the position in it live in the thread's cursor between calls,
 * so paging works only on the thread that started the lookup.
 */
#include "reverse_nine.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "block_text.h"
#include "bridge_state.h"
#include "platform/ascii.h"
#include "platform/export.h"

namespace quorbit {
namespace {

// Leaves four decimal digits for the add-on: 62704 and 1001 pack into 627041001.
constexpr std::int64_t kAddonRange = 10000;

// The caller has already found a hyphen in text. "62704-1001" splits into 62704 and 1001 and gives
// 627041001.
std::optional<std::int64_t> KeyWithHyphen(std::string_view text) {
  if (text.size() != 10) return std::nullopt;
  std::size_t hyphen = text.find('-');
  std::string_view zip = text.substr(0, hyphen);
  bool allZero = zip.find_first_not_of('0') == std::string_view::npos;
  if (zip.empty() || zip.size() > 5 || !platform::ascii::AllDigits(zip) || allZero) return std::nullopt;
  return LeadingNumber(zip) * kAddonRange + LeadingNumberPastBlanks(text.substr(hyphen + 1));
}

// Nine digits already have the packed form, so "627041001" is read as one number; five leading
// zeros mean there is no ZIP Code.
std::optional<std::int64_t> KeyOfNineDigits(std::string_view text) {
  if (text.size() != 9 || !platform::ascii::AllDigits(text) || text.starts_with("00000")) return std::nullopt;
  return LeadingNumber(text);
}

std::optional<std::int64_t> KeyOfZipFields(const ZIP4_PARM& parm) {
  std::string_view zip = FieldText(parm.zipc);
  if (zip == "00000" || zip.size() > 5 || !platform::ascii::AllDigits(zip)) return std::nullopt;
  return LeadingNumber(zip) * kAddonRange + LeadingNumberPastBlanks(FieldText(parm.addon));
}

// Copies at most limit characters of an engine text and a terminator.
void PutText(char* field, const std::unique_ptr<IKvString>& text, std::size_t limit) {
  // A null text and a null string both become an empty field. The field needs room for limit + 1
  // characters.
  const char* source = text == nullptr ? nullptr : text->GetString();
  std::string_view value = source == nullptr ? std::string_view() : Cut(source, limit);
  if (!value.empty()) std::memcpy(field, value.data(), value.size());
  field[value.size()] = '\0';
}

// No leading zeros are written, so 7 stays "7"; the cut to four matters because a 16-bit number
// can have five digits.
void PutNumber(char (&field)[5], std::uint16_t number) {
  std::string text = std::to_string(number);
  CopyChars(field, Cut(text, 4), 4);
}

// One record into stack entry i and the block's fields of the last record.
void PlaceRecord(ZIP4_PARM& parm, ADDR_REC& entry, IKvReverse9Info& record) {
  entry.detail_code = 'D';
  // Taken from the block, which this call has already filled from its key, not from the record.
  CopyChars(entry.zip_code, FieldText(parm.zipc), 5);
  PutText(entry.carr_rt, record.GetCarrierRoute(), 4);
  PutText(parm.dctya, record.GetCity(), 28);
  // The record's delivery point and primary number: Moravex fills neither
  // slot, so both fields come back empty.
  PutText(parm.dpbc, record.GetReserved1(), 3);
  PutNumber(entry.addon_high, record.GetAddonHigh());
  PutNumber(entry.addon_low, record.GetAddonLow());
  // Like the other parm fields here, this is overwritten by each record, so the last one placed on
  // the page decides between 32 and 31.
  parm.retcc = record.IsHighRiseDefault() ? 32 : 31;
  PutText(entry.post_dir, record.GetPostDirectional(), 2);
  PutText(entry.pre_dir, record.GetPreDirectional(), 2);
  PutText(parm.mpnum, record.GetReserved2(), 10);
  PutText(entry.prim_high, record.GetPrimaryHigh(), 10);
  PutText(entry.prim_low, record.GetPrimaryLow(), 10);
  entry.prim_code = record.GetPrimaryOddEven();
  entry.rec_type = record.GetRecordType();
  std::unique_ptr<IKvString> state = record.GetState();
  PutText(parm.dstaa, state, 2);
  PutText(entry.state_abbrev, state, 2);
  PutText(parm.dstas, state, 2);
  PutText(entry.str_name, record.GetStreetName(), 28);
  PutText(entry.urbanization, record.GetUrbanization(), 6);
  PutText(entry.suffix, record.GetSuffix(), 4);
  PutText(entry.unit, record.GetUnitDesignator(), 4);
  PutText(entry.sec_low, record.GetSecondaryLow(), 8);
  PutText(entry.sec_high, record.GetSecondaryHigh(), 8);
  entry.sec_code = record.GetSecondaryOddEven();
  PutText(entry.last_line, record.GetLastLineNumber(), 6);
}

// Starts the thread's new lookup; false when there is nothing to page.
bool StartLookup(ReverseNineCursor& cursor, std::int64_t key) {
  IMoravex* ncoaLink = Process().engines.NcoaLink();
  if (ncoaLink == nullptr) return false;
  std::unique_ptr<IKvReverse9List> list;
  if (ncoaLink->GetReverse9List(std::to_string(key).c_str(), list) != 0 || list == nullptr) {
    // Dropping the old list keeps a later z4scroll from paging on through the previous lookup.
    cursor.list.reset();
    return false;
  }
  cursor.list = std::move(list);
  cursor.position = 0;
  return true;
}

void FillReverseNinePage(ZIP4_PARM& parm, std::int64_t key, bool continuing) {
  // Clearing first means an early return leaves an empty page with respn 0, and the inquiry still
  // answers 0.
  std::memset(parm.stack, 0, sizeof parm.stack);
  parm.respn = 0;
  ReverseNineCursor& cursor = Process().cursors.ForThisThread();
  if (continuing) {
    if (cursor.list == nullptr || cursor.position >= cursor.list->GetCount()) return;
  } else if (!StartLookup(cursor, key)) {
    return;
  }
  std::uint32_t count = cursor.list->GetCount();
  for (int i = 0; i < kReverseNinePageSize && cursor.position < count; ++i) {
    // The position moves on even for a null record, whose stack entry then stays zeroed. With 23
    // records the calls deliver 10, 10 and 3.
    std::unique_ptr<IKvReverse9Info> record = cursor.list->GetItem(cursor.position++);
    if (record != nullptr) PlaceRecord(parm, parm.stack[i], *record);
  }
  // This is the size of the whole list, not of the page: 23 on all three pages of that example.
  parm.respn = static_cast<std::int16_t>(count);
  if (cursor.position >= count) cursor.list.reset();
}

}  // namespace

// A filled iadl1 decides alone; when it is refused, zipc and addon are not tried.
std::optional<std::int64_t> ResolveReverseNineKey(const ZIP4_PARM& parm) {
  std::string_view line = FieldText(parm.iadl1);
  if (line.empty()) return KeyOfZipFields(parm);
  return Contains(line, "-") ? KeyWithHyphen(line) : KeyOfNineDigits(line);
}

int RunReverseNineInquiry(ZIP4_PARM* parm, bool continuing) {
  if (parm == nullptr) return 1;
  try {
    std::optional<std::int64_t> key = ResolveReverseNineKey(*parm);
    if (!key) return 1;
    // 627041001 / 10000 gives 62704, and the remainder gives 1001.
    std::string zip = std::to_string(*key / kAddonRange % 100000);
    std::string addon = std::to_string(*key % kAddonRange);
    WritePaddedField(parm->zipc, zip);
    WritePaddedField(parm->addon, addon);
    FillReverseNinePage(*parm, *key, continuing);
    return 0;
  } catch (...) {
    // Keeps exceptions, such as the cursor's bad_alloc, from reaching the C caller; zipc and addon
    // may already be written.
    return 1;
  }
}

}  // namespace quorbit

extern "C" OSTREL_EXPORT int z4xrfinq(ZIP4_PARM* parm) { return quorbit::RunReverseNineInquiry(parm, false); }

extern "C" OSTREL_EXPORT int z4scroll(ZIP4_PARM* parm) { return quorbit::RunReverseNineInquiry(parm, true); }
