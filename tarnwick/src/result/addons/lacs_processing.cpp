// The LACSLink step of a lookup: which results are sent for conversion,
// the query built from the result and the parsed input, the street
// pre-check, and what a conversion (or its return code) leaves in the
// result.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "addons/dpv/data_set_checks.h"
#include "addons/lacslink/lookup.h"
#include "control/format_analyzer.h"
#include "database/access/coded_words.h"
#include "database/data_files/data_file_registry.h"
#include "database/open/ams_database.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "result/addons/result_addons_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "support/fixed_text.h"
#include "support/text_helpers.h"

namespace {

// Decides whether a matched result goes to LACSLink, builds the query texts and writes the outcome
// back into the result. LacsProcessing drives the rest: it makes the lookup's result current,
// tests eligibility, gathers line, street, numbers, unit and ZIP Code, and runs the street
// pre-check unless the result is already listed. The query texts are passed by reference, so the
// pre-check can fill empty ones that the conversion then uses. A conversion changes the result and
// the conversion kind in the lookup context, which the DPV step reads later to choose its line
// type.
constexpr std::int32_t kLacsRuralRouteType = 20;
constexpr std::int32_t kLacsPoBoxType = 48;
constexpr std::int32_t kLacsRuralType = 36;
constexpr std::int32_t kLacsStreetType = 17;
constexpr std::int32_t kLacsHighriseType = 50;
constexpr std::int32_t kLacsPoBoxKind = 1;
constexpr std::int32_t kLacsStreetKind = 2;
constexpr std::int32_t kLacsRuralKind = 4;
constexpr std::int32_t kLacsHouseNumberDisagrees = 104;
constexpr std::array<std::int32_t, 4> kLacsEligibleTermcodes{72, 104, 123, 160};
constexpr std::array<std::int32_t, 5> kLacsSecondLineClasses{7, 10, 12, 14, 15};
constexpr std::int32_t kLacsHighestLine = 12;
constexpr std::size_t kLacsInputLineLimit = 800;
constexpr std::size_t kLacsUnitLimit = 4;
constexpr std::int32_t kLacsTakenLineResult = 18;

// Only the low six bits hold the record type, so the higher bits of the code must be masked off
// before any comparison with the type constants.
std::int32_t LacsRecordType(const LookupResult& r) { return r.recordTypeCode & 0x3F; }

// Pads with leading zeros to five digits: 501 becomes "00501", and an unknown ZIP Code of 0
// becomes "00000".
std::string LacsZipText(long zip) {
  std::array<char, 24> text{};
  std::snprintf(text.data(), text.size(), "%05ld", zip);
  return text.data();
}

// The number the leading digits of the text (at most five) spell; 0 when
// it begins with none.
long LacsLeadingNumber(std::string_view text) {
  // Stops at the first character that is no digit, so "00501" gives 501 and "12A45" gives 12; the
  // limit of five digits keeps the value far from overflow.
  long value = 0;
  for (std::size_t k = 0; k < text.size() && k < 5 && text[k] >= '0' && text[k] <= '9'; ++k) {
    value = value * 10 + (text[k] - '0');
  }
  return value;
}

bool LacsContains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Points the engine's current result at the lookup's for one step and
// puts the earlier pointer back afterwards.
class LacsCurrentResult {
 public:
  // The earlier pointer is saved in the initializer list, before the body overwrites the slot. The
  // slot is held by reference, so the destructor restores the engine's own pointer on every way
  // out of the scope.
  LacsCurrentResult(LookupResult*& slot, LookupResult& result) : slot_(slot), saved_(slot) { slot_ = &result; }
  ~LacsCurrentResult() { slot_ = saved_; }
  LacsCurrentResult(const LacsCurrentResult&) = delete;
  LacsCurrentResult& operator=(const LacsCurrentResult&) = delete;

 private:
  LookupResult*& slot_;
  LookupResult* saved_;
};

}  // namespace

// Judges by the record type of the result as it stands, so LacsProcessing calls it before storing
// the new record type. A result with a record type takes the kind at once; one without keeps its
// old kind if it is a dual address, and takes a PO Box or rural kind only when the best line's
// format agrees.
void ResultAddonsStage::SetAddressTypeAfterLacs(std::int32_t kind) {
  if (CurrentResult() == nullptr) return;
  LookupResult& r = *CurrentResult();
  if (LacsRecordType(r) != 0) {
    r.recordKind = kind;
    return;
  }
  if (r.dualAddress != 0) return;
  if (kind != kLacsPoBoxKind && kind != kLacsRuralKind) {
    r.recordKind = kind;
    return;
  }
  const BFBUF& bf = in_.bfbuf;
  // A line result of 19 or more is enough alone; exactly 18 counts only when the current record's
  // flag is set.
  const bool lineTaken = bf.lineResult > kLacsTakenLineResult ||
                         (bf.lineResult == kLacsTakenLineResult && in_.binaryWorkspace.currentRecord.recordFlag != 0);
  const bool poBoxLine = bf.BestLineFormat() == 2 && in_.formatAnalyzer.markerFlag == 0;
  // The condition picks one test per kind: a PO Box needs line format 2 without the analyzer's
  // marker, a rural route needs format 3, and both need the line to be taken.
  if (kind == kLacsPoBoxKind ? poBoxLine && lineTaken : bf.BestLineFormat() == 3 && lineTaken) r.recordKind = kind;
}

// For "RR 2 BOX 15" the primary becomes "15" and the secondary is emptied. A primary that is
// already filled, another line start, or a line without "BOX " and its blank leaves both texts
// unchanged.
void ResultAddonsStage::TakeLacsBoxNumber(const std::string& line, std::string& primary, std::string& secondary) {
  if (!primary.empty() || !(line.starts_with("RR ") || line.starts_with("HC ") || line.starts_with("PO "))) return;
  const std::size_t box = line.find("BOX ");
  if (box == std::string::npos) return;
  primary = line.substr(box + 4);
  secondary.clear();
}

void ResultAddonsStage::FillFromWordIfEmpty(const WordAlternative& w, std::string& text) const {
  if (w.length >= 1 && text.empty()) text = TextTable().AlternativeText(&w);
}

int ResultAddonsStage::BuildLacsQueryFromResult(vqm::LookupData& data, std::string& line, std::string& street,
                                                std::string& primary, std::string& secondary, std::string& unit,
                                                std::string& zip, bool poBoxZipDifference) {
  LookupResult& r = data.result;
  const BFBUF& bf = in_.bfbuf;
  // Stays -1 when neither the line class nor the line number gives a usable index, and the query
  // line then starts out empty.
  int index = -1;
  if (std::find(kLacsSecondLineClasses.begin(), kLacsSecondLineClasses.end(), bf.BestLineFormat()) !=
      kLacsSecondLineClasses.end()) {
    index = 1;
  } else if (bf.BestLine() >= 0 && bf.BestLine() <= kLacsHighestLine) {
    index = bf.BestLine();
  }
  line = index >= 0 ? data.lines.LineText(index).substr(0, kLacsInputLineLimit) : std::string();
  const bool poBoxFlag = LacsRecordType(r) == kLacsPoBoxType && in_.binaryWorkspace.currentRecord.boxFlag != 0;
  const std::string standardized = in_.lacsQueryLine(data, poBoxFlag);
  // A standardized line of two characters or fewer is not used, and the input line stays.
  if (standardized.size() > 2) line = standardized;
  street = std::string(FixedText(r.streetName));
  primary = std::string(FixedText(r.primaryNumber));
  if (primary.empty()) primary = std::string(FixedText(r.nineDigit.matchedPrimaryNumber));
  secondary = std::string(FixedText(r.nineDigit.matchedSecondaryNumber));
  std::array<char, kLacsUnitLimit + 2> designator{};
  r.GetUnitDesignator(designator.data());
  unit = std::string(FixedText(designator.data(), kLacsUnitLimit));
  // With a PO Box ZIP Code difference the input's ZIP Code is asked for instead of the assigned
  // one. If the chosen number is 0, the leading digits of the last line's ZIP text are tried, and
  // without those the query carries "00000".
  long number = poBoxZipDifference ? in_.afbuf.fiveDigitZip : r.assignedCodes.zip;
  const std::string_view lastLineZip = FixedText(r.inputZip.data(), 5);
  if (number == 0 && !lastLineZip.empty()) number = LacsLeadingNumber(lastLineZip);
  zip = LacsZipText(number);
  return 1;
}

bool ResultAddonsStage::LacsStreetPrecheck(std::string& street, const std::string& line, const std::string& zip,
                                           std::string& primary, std::string& secondary, std::string& unit,
                                           const std::shared_ptr<lacs::Lookup>& lookup) {
  if (CurrentResult() == nullptr || !lookup) return false;
  const LookupResult& r = *CurrentResult();
  bool streetCheck = false;
  std::string suffix;
  if (street.empty()) {
    const std::size_t box = line.find("BOX");
    if (in_.bfbuf.BestLineFormat() == 3) {
      // Cuts before the blank in front of "BOX": in "RR 2 BOX 15" it is found at 5, so four
      // characters, "RR 2", remain. The test for 0 matters because 0 - 1 would wrap round to a
      // huge count and keep the whole line.
      street = box == std::string::npos ? line : line.substr(0, box == 0 ? 0 : box - 1);
      streetCheck = true;
    } else if (in_.bfbuf.BestLineFormat() == 2) {
      // Here the word itself stays part of the street: "PO BOX 123" has it at 3, so six
      // characters, "PO BOX", remain.
      street = box == std::string::npos ? line : line.substr(0, box + 3);
      streetCheck = true;
    } else {
      // For other line formats the flag is set only for a "CALLE" line in Puerto Rico; it lets the
      // rebuild walk one word further and is also handed to the street test.
      streetCheck = LacsContains(line, "CALLE") && FixedText(r.stateName) == "PR";
      RebuildLacsStreetName(street, primary, secondary, unit, streetCheck);
    }
  } else if (r.suffixCode != 0) {
    // A suffix is passed only with a street name that came filled; a street taken from the line or
    // rebuilt goes without one.
    suffix = r.CodeText();
  }
  TrimTrailingChar(street, ' ');
  TrimTrailingChar(suffix, ' ');
  const std::int32_t post = GetDirectionalCode(FixedText(r.parsed.parsedPostDirectionalWord));
  const std::int32_t pre = GetDirectionalCode(FixedText(r.parsed.parsedPreDirectionalWord));
  return lookup->IsLacsStreet(street, suffix, zip, streetCheck, post, pre);
}

void ResultAddonsStage::LacsProcessing(vqm::LookupData* data) {
  if (data == nullptr) return;
  if ((lookupOptions.Get(Option::kLacsLinkInMemory) == 0 && lookupOptions.Get(Option::kLacsLinkFromDisk) == 0) ||
      in_.lookup.lacsLinkThisCall == 0) {
    return;
  }
  ncla::UseLacsLinkFileNames();
  LookupResult& r = data->result;
  // The pre-check, the street rebuild and SetAddressTypeAfterLacs all work on the engine's current
  // result, so it must point at this lookup's result until the step returns.
  const LacsCurrentResult current(CurrentResult(), r);
  const std::int32_t type = LacsRecordType(r);
  const BFBUF& bf = in_.bfbuf;
  const std::int32_t inputZip = in_.afbuf.fiveDigitZip;
  const bool poBoxZipDiffers = type == kLacsPoBoxType && inputZip != 0 && inputZip != bf.match.zip;
  const bool poBoxZipDifference = poBoxZipDiffers && in_.lookup.nineDigitHandled == 0;
  // A rural route type always qualifies. After the nine-digit path it is the only ground besides
  // being listed, because the tests of termcodes, PO Box ZIP Code and address kind below are then
  // skipped.
  bool eligible = type == kLacsRuralRouteType;
  if (in_.lookup.nineDigitHandled == 0) {
    eligible = eligible ||
               std::find(kLacsEligibleTermcodes.begin(), kLacsEligibleTermcodes.end(), bf.match.termcode) !=
                   kLacsEligibleTermcodes.end() ||
               (bf.secondTermcode == kLacsHouseNumberDisagrees && r.assignedCodes.zip4 < 1) || poBoxZipDiffers ||
               (type == 0 && r.recordKind == kLacsPoBoxKind);
  }
  const bool listed = r.nineDigit.lacsListed != 0;
  // Being listed opens the step by itself and also spares the street pre-check below.
  if (!listed && !eligible) return;
  std::string line;
  std::string street;
  std::string primary;
  std::string secondary;
  std::string unit;
  std::string zip;
  // The nine-digit path takes the query from the delivery line and the parsed fields, not from the
  // matched input line.
  if (in_.lookup.nineDigitHandled != 0) {
    line = std::string(FixedText(r.deliveryLine));
    street = std::string(FixedText(r.parsed.parsedStreetName));
    primary = std::string(FixedText(r.parsed.parsedPrimaryNumber));
    secondary = std::string(FixedText(r.nineDigit.matchedSecondaryNumber));
    unit = std::string(FixedText(r.parsed.parsedUnitDesignator));
    zip = LacsZipText(r.assignedCodes.zip);
  } else {
    BuildLacsQueryFromResult(*data, line, street, primary, secondary, unit, zip, poBoxZipDifference);
  }
  std::shared_ptr<lacs::Lookup> lookup;
  if (!listed) {
    lookup = std::make_shared<lacs::Lookup>(dpv::DpvUsesSha256.load(), true);
    // A street the table does not hold ends the step here, before the attempt is marked and
    // without a return code.
    if (!LacsStreetPrecheck(street, line, zip, primary, secondary, unit, lookup)) return;
  }
  const ZipCodeTriple& codes = r.assignedCodes;
  // A ZIP Code with neither add-on nor delivery point keeps the line it has; otherwise the line is
  // built anew, unless the nine-digit path answered. The urbanization flag may have been set just
  // now by the rebuild inside the pre-check, so this must follow it.
  if (codes.zip != 0 && codes.zip4 < 1 && codes.deliveryPoint < 0) {
    if (r.urbanizationTrailsStreetLine != 0) {
      // Trailing blanks go first, because the cut is counted from the end of the line.
      TrimTrailingChar(line, ' ');
      // The urbanization words and the blank before them; a span longer
      // than the line leaves the empty line.
      const std::int64_t cut = std::int64_t{in_.afbuf.urbanization_word2} + 1;
      // A negative cut counts as 0, so the line never grows. With a cut of 12, a line of 30
      // characters keeps 18.
      const std::int64_t kept = static_cast<std::int64_t>(line.size()) - std::max<std::int64_t>(cut, 0);
      line.resize(static_cast<std::size_t>(std::max<std::int64_t>(kept, 0)));
    }
  } else if (in_.lookup.nineDigitHandled == 0) {
    const bool poBoxFlag = type == kLacsPoBoxType && in_.binaryWorkspace.currentRecord.boxFlag != 0;
    line = in_.lacsQueryLine(*data, poBoxFlag);
  }
  // Needs the line in its final wording, so it runs after the line was cut or rebuilt.
  TakeLacsBoxNumber(line, primary, secondary);
  if (in_.lookup.nineDigitHandled == 0) TrimTrailingChar(line, ' ');
  // Only a listed result arrives without a lookup; the others go on with the one the pre-check
  // used.
  if (!lookup) lookup = std::make_shared<lacs::Lookup>(dpv::DpvUsesSha256.load(), true);
  // Set before the conversion, so an address that is not converted also counts as attempted.
  r.lacsAttempted = 1;
  if (!lookup->Convert(line, primary, secondary, unit, zip, in_.database.ReverseLookup())) {
    // With a PO Box ZIP Code difference the query used the input's ZIP Code instead of the
    // assigned one, and the failure's code is not recorded in the result.
    if (!poBoxZipDifference) r.SetLacsStatus(lookup->GetOutput().returnCode, std::string());
    return;
  }
  r.ApplyLacsLinkOutput(lookup->GetOutput());
  // The standardization copies the converted address instead of building
  // the line of the match it replaces.
  r.standardization.lacsConverted = 1;
  if (r.IsPoBoxConversion()) {
    in_.lookup.lacsConversionKind = kLacsPoBoxKind;
    // Must precede the assignment below: the call reads the record type code, and the new code
    // would make its test for a missing record type fail.
    SetAddressTypeAfterLacs(kLacsPoBoxKind);
    r.recordTypeCode = kLacsPoBoxType;
  } else if (r.IsRuralConversion()) {
    in_.lookup.lacsConversionKind = kLacsRuralKind;
    SetAddressTypeAfterLacs(kLacsRuralKind);
    r.recordTypeCode = kLacsRuralType;
  } else {
    in_.lookup.lacsConversionKind = kLacsStreetKind;
    SetAddressTypeAfterLacs(kLacsStreetKind);
    // The letter 'H' selects the high-rise type; any other letter gives a plain street.
    r.recordTypeCode = r.recordTypeLetter == 'H' ? kLacsHighriseType : kLacsStreetType;
  }
}
