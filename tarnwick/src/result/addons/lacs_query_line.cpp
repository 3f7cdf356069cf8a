// The delivery line a LACSLink query sends: the matched address in the
// delivery line's form, with the private mailbox after " # ", the codes and
// name of the primary street-name entry only, and a PO Box secondary that
// may lose the two characters of its box prefix.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "database/access/coded_words.h"
#include "database/access/directory_accessors.h"
#include "database/open/ams_database.h"
#include "lookup/lookup_result.h"
#include "result/standardization/alternate_street_names.h"
#include "result/standardization/designator_free_secondaries.h"
#include "result/standardization/standardization_builder.h"
#include "result/standardization/standardization_fields.h"
#include "street/binary/header_info.h"
#include "support/fixed_text.h"

namespace {

constexpr std::int32_t kLacsLineHashDesignator = 200;
constexpr std::int32_t kLacsLineLevelBit = 0x40;
constexpr std::size_t kLacsLinePieceLimit = 10;
constexpr std::size_t kLacsLineNameLimit = 64;
constexpr std::size_t kLacsLineOut = 128;


// The piece and a blank, when the piece is not empty.
void AppendLacsLineWord(std::string& line, std::string_view piece) {
  if (piece.empty()) return;
  AppendBounded(line, piece);
  AppendBounded(line, " ");
}

}  // namespace

// Steps 2 and 3: the secondary text and the private-mailbox text.
std::string StandardizationBuilder::LacsQuerySecondary(std::uint8_t dropLeadingPair, std::string& pmbText) {
  const LookupResult& r = *result_;
  const StandardizationFields& f = Fields();
  std::string secondary(FixedText(f.secondaryNumber));
  // "AB12" becomes "12"; a text of one or two characters becomes empty.
  if (dropLeadingPair != 0) secondary.erase(0, std::min<std::size_t>(2, secondary.size()));
  const std::string_view pmb = FixedText(r.pmbNumber);
  pmbText = pmb.empty() ? std::string() : " # " + std::string(pmb);
  if (secondary == "PMB") secondary.clear();
  // "12" takes the extension, "12-A" does not; an empty secondary can end up as the extension
  // alone.
  if ((secondary.empty() || secondary.find('-') == std::string::npos) && f.secondaryExtensionFlag != 0) {
    secondary += f.secondaryExtension;
  }
  return secondary;
}

// Step 4: the directionals and suffix; answers the primary alternate
// record when its street-name entry gave them.
vqm::HeaderInfo* StandardizationBuilder::LacsQueryDirectionals() {
  LookupResult& r = *result_;
  vqm::HeaderInfo* primaryName = r.GetSharedList().get();
  // The entry's codes count only when the flag, the record and a non-empty street-name list for
  // the ZIP come together. The returned pointer then makes the street form take the name from the
  // same entry, so codes and name do not come from different sources; null sends it to the
  // result's own street name.
  const bool useEntry = Fields().primaryNameFlag != 0 && primaryName != nullptr &&
                        !database_->ZipStreetNameList(r.assignedCodes.zip, false).empty();
  if (useEntry) {
    const StreetNameEntryCodes codes = PointAtStreetNameEntry(*primaryName, r.assignedCodes.zip, *database_);
    TakeCodedParts(codes.preDirectional, codes.suffix, codes.postDirectional);
    return primaryName;
  }
  TakeCodedParts(r.preDirectionalCode, r.suffixCode, r.postDirectionalCode);
  return nullptr;
}

// Step 5: the unit designator; answers the suffix-equality flag.
bool StandardizationBuilder::LacsQueryUnitDesignator(std::string& secondary) {
  StandardizationFields& f = Fields();
  const std::int32_t code = f.unitDesignatorCode;
  unitDesignator_.clear();
  // The hash code must be tested first: 200 also has bit 0x40 set and would otherwise be looked up
  // as level 200 & 0x3F = 8.
  if (code == kLacsLineHashDesignator) {
    unitDesignator_ = "#";
  } else if ((code & kLacsLineLevelBit) != 0) {
    unitDesignator_ = TextOrEmpty(GetLevelDesignatorText(code & 0x3F));
  } else if (code != 0) {
    unitDesignator_ = TextOrEmpty(GetUnitDesignatorText(code));
  } else if (!secondary.empty() && f.secondaryLineIndex == f.streetLineIndex) {
    if (!IsDesignatorFreeSecondary(secondary)) unitDesignator_ = "#";
    if (IsDroppedSecondaryWord(secondary)) {
      // The field is cleared along with the local text because AppendLacsQueryStreetForm reads
      // secondaryNumber from the fields again.
      ClearFixedText(f.secondaryNumber);
      unitDesignator_.clear();
      secondary.clear();
    }
    return SecondaryMatchesSuffix(secondary, suffix_);
  } else if (!secondary.empty()) {
    // No comparison is made here: a secondary on another line returns true so that the street form
    // stops before the unit and keeps it off this line.
    return true;
  }
  return false;
}

void StandardizationBuilder::AppendLacsQueryStreetForm(std::string& line, const std::string& secondary,
                                                       const std::string& pmbText, bool suffixEqual,
                                                       vqm::HeaderInfo* primaryName) {
  LookupResult& r = *result_;
  const StandardizationFields& f = Fields();
  std::string number(FixedText(r.primaryNumber));
  if (number == "-") number = "0";
  if (number.empty()) number = std::string(BoxNumber());
  AppendLacsLineWord(line, number);
  AppendLacsLineWord(line, preDirectional_);
  // routeText only decides whether the name is written; its own text is not used in this form.
  if (!f.routeText.empty()) {
    std::string name = primaryName != nullptr ? StreetNameOfRecord(*primaryName, r.assignedCodes.zip, *database_)
                                              : std::string(FixedText(r.streetName));
    if (name.size() > kLacsLineNameLimit) name.resize(kLacsLineNameLimit);
    JoinNameSeparators(name);
    AppendBounded(line, name);
    AppendBounded(line, " ");
  }
  AppendLacsLineWord(line, suffix_);
  AppendLacsLineWord(line, postDirectional_);
  const std::string number2(FixedText(f.secondaryNumber));
  if (suffixEqual || (!number2.empty() && UrbanizationHoldsWord(number2))) return;
  AppendBounded(line, unitDesignator_);
  if (!secondary.empty()) AppendBounded(line, " ");
  const bool keep = f.keepSecondaryBytes[0] != 0 || f.keepSecondaryBytes[1] != 0;
  // With designator and secondary both "#", the sign is written once unless one of the
  // keepSecondaryBytes is set. The cut to 10 characters applies to this piece, not to the line.
  if (secondary != unitDesignator_ || keep) AppendBounded(line, secondary.substr(0, kLacsLinePieceLimit));
  const std::string unitText = unitDesignator_ + number2;
  // A mailbox number equal to designator plus secondary, such as "#12" from "#" and "12", would
  // name the same unit twice and is not added.
  if (FixedText(r.pmbNumber) != unitText) AppendBounded(line, pmbText.substr(0, kLacsLinePieceLimit));
}

// Step 7: the line by record type.
void StandardizationBuilder::AppendLacsQueryByRecordType(std::string& line, const std::string& secondary,
                                                         const std::string& pmbText, bool suffixEqual,
                                                         vqm::HeaderInfo* primaryName) {
  const LookupResult& r = *result_;
  const StandardizationFields& f = Fields();
  const std::int32_t type = r.recordTypeCode & 0x3F;
  if (type == 20 || type == 36) {
    AppendBounded(line, f.routeText);
    AppendBounded(line, " ");
    // Route text "RR 2" with secondary "15" gives "RR 2 BOX 15 "; without a secondary the word BOX
    // is left out.
    if (!secondary.empty()) {
      AppendBounded(line, "BOX ");
      AppendBounded(line, secondary);
      AppendBounded(line, " ");
    }
  } else if (type == 35 && f.generalDeliveryFlag == 1) {
    // Leaves the line empty, so BuildLacsLinkQueryLine turns to RebuildInputLine unless a mailbox
    // is added.
    return;
  } else if (type == 48) {
    // Unlike the route form, no BOX is added here, so routeText has to bring the words before the
    // number.
    AppendBounded(line, f.routeText);
    AppendBounded(line, " ");
    AppendBounded(line, secondary);
    AppendBounded(line, " ");
  } else if (IsZipFlag40(r.assignedCodes.zip) > 0) {
    AppendBounded(line, f.routeText);
    if (!BoxNumber().empty()) {
      AppendBounded(line, " BOX ");
      AppendBounded(line, BoxNumber());
    }
  } else {
    AppendLacsQueryStreetForm(line, secondary, pmbText, suffixEqual, primaryName);
  }
}

// Step 8: the private mailbox by its kind.
void StandardizationBuilder::AppendLacsQueryPmb(std::string& line, std::uint8_t dropLeadingPair) {
  LookupResult& r = *result_;
  StandardizationFields& f = Fields();
  const std::string pmb = r.GetPmbNumber();
  // Kinds 3 and 4 go on the line only when the mailbox shares the street line's index; kind 2
  // depends on dropLeadingPair instead, and kind 1 is put on the third line and leaves the query
  // line untouched.
  const bool onStreetLine = f.pmbLineIndex == f.streetLineIndex;
  switch (r.pmbKind) {
    case 1:
      PutPmbOnThirdLine(pmb);
      break;
    case 2:
      if (dropLeadingPair != 0 && !pmb.empty()) {
        AppendBounded(line, " PMB ");
        AppendBounded(line, pmb);
      }
      break;
    case 3:
      if (onStreetLine && !pmb.empty()) {
        AppendBounded(line, " # ");
        AppendBounded(line, pmb);
      }
      break;
    case 4:
      if (onStreetLine && !pmb.empty()) InsertPmbAtHash(line, pmb);
      break;
    default:
      break;
  }
}

void StandardizationBuilder::BuildLacsLinkQueryLine(char* out, std::uint8_t dropLeadingPair) {
  // Nothing is written to out here, not even a terminator, so the caller has to pass a buffer that
  // already reads as empty.
  if (result_->assignedCodes.zip == 0) return;
  ClearStrings();
  std::string pmbText;
  std::string secondary = LacsQuerySecondary(dropLeadingPair, pmbText);
  vqm::HeaderInfo* primaryName = LacsQueryDirectionals();
  // Compares the secondary with suffix_ and may clear it, so it runs after the directionals and
  // suffix are taken and before the line is put together.
  const bool suffixEqual = LacsQueryUnitDesignator(secondary);
  std::string line;
  AppendLacsQueryByRecordType(line, secondary, pmbText, suffixEqual, primaryName);
  AppendLacsQueryPmb(line, dropLeadingPair);
  NormalizeOutputText(line);
  // An empty line is replaced by the rebuilt input line, and the flag records that this happened.
  if (line.empty() && RebuildInputLine(line) != 0) Fields().lineEmptyFlag = 1;
  // At most 127 characters and the terminator are copied, so out must have room for 128 bytes;
  // longer lines are cut.
  const std::size_t n = std::min(line.size(), kLacsLineOut - 1);
  std::memcpy(out, line.data(), n);
  out[n] = '\0';
}
