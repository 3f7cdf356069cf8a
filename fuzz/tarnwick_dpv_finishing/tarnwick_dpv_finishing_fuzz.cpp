// The DPV step, the SuiteLink step, the bare-designator mark and the
// default-match classification of the result finishing. An input is a block
// of fields (options, the assigned codes, record type, flags, designator
// codes and texts), then the bytes of the directory's record-type table
// (any length). A small DPV data set is written and loaded once; SuiteLink
// has no data and is tried once. The steps must keep the result whole: a record type letter
// taken from the table is one of its records' letters, the record type code
// one of the codes a letter gives, the residential indicator Y, N or a
// blank, the SuiteLink step leaves a blank letter whenever it ran, the
// classification answers 0 to 4 and the bare-designator mark is never
// cleared.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "addons/dpv/acquisition.h"
#include "addons/suitelink/preload_data.h"
#include "database/access/coded_words.h"
#include "database/open/directory_data.h"
#include "dpv_table_set.h"
#include "fuzz_setup.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "result/addons/result_addons_stage.h"
#include "result/record/lookup_classification.h"
#include "result/record/result_finishing_stage.h"
#include "support/fixed_text.h"
#include "testing/dpv_set_writer.h"
#include "testing/tempdir.h"

namespace {

constexpr std::size_t kDpvFieldBytes = 40;
constexpr std::int32_t kDpvZips[] = {0, 15201, 15202, 99999};
constexpr std::int32_t kLetterCodes[] = {57, 35, 37, 48, 20, 17};

struct DpvOpened {
  testkit::TempDir folder;
  std::unique_ptr<dpv::Acquisition> kept;
  // Held so that every SuiteLink step finds the (absent) data tried once.
  std::unique_ptr<slk::PreloadData> suiteLink;
  std::unique_ptr<ZIP5> engine;
};

DpvOpened& OpenDpvOnce() {
  static DpvOpened opened;
  fuzzing::Once([] {
    LoadUnitDesignatorTable();
    LoadLevelDesignatorTable();
    tarnwicktest::SetDpvTableOptions(false, false);
    testkit::AddonDpvSet set;
    const auto point = testkit::DeliverablePoint;
    set.points = {point("152010001", "123", "", "", {"hsc"}), point("152010003", "9", "APT", "1B", {})};
    set.translations = {{999990001, 1}};
    set.rdi9 = {"152010003"};
    testkit::WriteAddonDpvSet(set, opened.folder.Join("dpv"));
    dpv::SetDpvFolder(opened.folder.Join("dpv/"));
    opened.kept = std::make_unique<dpv::Acquisition>();
    tarnwicktest::ReadRegisteredBlocks();
    opened.suiteLink = std::make_unique<slk::PreloadData>();
    opened.engine = std::make_unique<ZIP5>();
  });
  return opened;
}

class DpvFields {
 public:
  explicit DpvFields(std::string_view bytes) : bytes_(bytes) {}
  std::uint8_t Byte() { return at_ < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at_++]) : 0; }
  std::int32_t Word() { return Byte() << 8 | Byte(); }
  template <std::size_t N>
  void Text(std::array<char, N>& field) {
    const std::size_t length = Byte() % 7;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('0' + Byte() % 43);
    SetFixedText(field, text);
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

void FillDpvResult(DpvFields& f, LookupResult& r) {
  r.assignedCodes.zip = kDpvZips[f.Byte() % 4];
  r.assignedCodes.zip4 = f.Word() % 10004;
  r.assignedCodes.deliveryPoint = static_cast<std::int8_t>(f.Byte()) % 100;
  r.assignedCodes.Normalize();
  r.hasDeliveryPoint = r.assignedCodes.deliveryPoint >= 0 ? 1 : 0;
  r.recordTypeCode = f.Byte();
  r.recordTypeLetter = "SHRPFG X"[f.Byte() % 8];
  const std::uint8_t flags = f.Byte();
  r.uniqueZip = flags & 1;
  r.militaryAddress = (flags >> 1) & 1;
  r.nonDeliverable = (flags >> 2) & 1;
  r.streetDefault = (flags >> 3) & 1;
  r.SetSuiteLinkCandidateFlag((flags >> 4) & 1);
  r.noCarrierRoute = (flags >> 5) & 1;
  r.nineDigit.highriseWithoutUnit = (flags >> 6) & 1;
  r.nineDigit.listedAddress = (flags >> 7) & 1;
  r.nineDigit.lacsListed = f.Byte() & 1;
  r.carrierRouteCode = f.Word();
  r.standardization.unitDesignatorCode = f.Word() % 260;
  r.secondaryDesignatorCode = f.Word() % 260;
  r.nineDigit.streetLine = f.Byte() % 3;
  r.nineDigit.unitLine = f.Byte() % 3;
  f.Text(r.primaryNumber);
  f.Text(r.numberText);
  f.Text(r.primaryNumber);
  f.Text(r.nineDigit.matchedUnitDesignator);
}

// A letter the table gives: byte 8 of one of its whole records.
bool TableHoldsLetter(std::string_view table, char letter) {
  for (std::size_t at = 8; at + 2 <= table.size(); at += 10) {
    if (table[at] == letter) return true;
  }
  return false;
}

void CheckDpvStep(const LookupResult& r, char letterBefore, std::int32_t codeBefore, std::string_view table) {
  if (r.recordTypeLetter != letterBefore && !TableHoldsLetter(table, r.recordTypeLetter)) std::abort();
  if (r.recordTypeCode != codeBefore &&
      std::find(std::begin(kLetterCodes), std::end(kLetterCodes), r.recordTypeCode) == std::end(kLetterCodes)) {
    std::abort();
  }
  if (r.rdiIndicator != ' ' && r.rdiIndicator != 'Y' && r.rdiIndicator != 'N') std::abort();
  if (r.GetDpvFootnoteFlag("R7") != 0 && lookupOptions.Get(Option::kRdi) != 0 && r.rdiIndicator != ' ') std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kDpvFieldBytes || size > 4096) return 0;
  DpvOpened& o = OpenDpvOnce();
  ZIP5& engine = *o.engine;
  DpvFields fields(std::string_view(reinterpret_cast<const char*>(data), kDpvFieldBytes));
  const std::uint8_t options = fields.Byte();
  lookupOptions.Set(Option::kProfileNineRules, options & 1);
  lookupOptions.Set(Option::kRdi, (options >> 1) & 1);
  lookupOptions.Set(Option::kSuiteLink, (options >> 2) & 1);
  engine.lookupContext.suiteLinkThisCall = (options >> 3) & 1;
  engine.lookupContext.nineDigitHandled = (options >> 4) & 1;
  const std::string table(reinterpret_cast<const char*>(data + kDpvFieldBytes), size - kDpvFieldBytes);
  directoryData.rectype.bytes = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(table.size(), 1));
  std::copy(table.begin(), table.end(), directoryData.rectype.bytes.get());
  directoryData.rectype.size = static_cast<std::uint32_t>(table.size());
  directoryData.rectypeSize = static_cast<std::uint32_t>(table.size() + (options >> 5));

  vqm::LookupData lookup;
  LookupResult& r = lookup.result;
  FillDpvResult(fields, r);
  engine.lookupContext.currentResult = &r;
  engine.lookupContext.currentData = &lookup;

  const bool bareBefore = r.GetSuiteLinkCandidateFlag() != 0;
  engine.ResultFinishing().MarkBareDesignator(false);
  if (bareBefore && r.GetSuiteLinkCandidateFlag() == 0) std::abort();
  const bool suiteLinkOn = lookupOptions.Get(Option::kSuiteLink) != 0 && engine.lookupContext.suiteLinkThisCall != 0;
  engine.Addons().SuiteLinkProcessing(&lookup);
  if (suiteLinkOn && r.recordTypeLetter != ' ') std::abort();
  r.recordTypeLetter = "SHRPFG X"[options % 8];
  const char letterBefore = r.recordTypeLetter;
  const std::int32_t codeBefore = r.recordTypeCode;
  engine.Addons().DpvProcessing();
  CheckDpvStep(r, letterBefore, codeBefore, std::string_view(table).substr(0, directoryData.rectypeSize));
  std::uint8_t lacs = 9;
  const int value = ClassifyLookupResult(r, &lacs);
  if (value < 0 || value > 4 || lacs > 1) std::abort();
  engine.ResultFinishing().MarkBareDesignator(true);

  engine.lookupContext.currentResult = nullptr;
  engine.lookupContext.currentData = nullptr;
  directoryData.rectype.Reset();
  directoryData.rectypeSize = 0;
  return 0;
}
