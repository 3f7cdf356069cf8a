// The standardized delivery line of one lookup: the street form (number,
// directionals, name, suffix, unit and private mailbox), the PO Box, rural
// route, highway contract and general delivery forms, and the placement of
// the input's extra text.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "control/format_analyzer.h"
#include "database/access/coded_words.h"
#include "database/access/directory_accessors.h"
#include "database/access/six_bit_code.h"
#include "database/open/ams_database.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "result/record/result_finishing_stage.h"
#include "result/standardization/alternate_street_names.h"
#include "result/standardization/designator_free_secondaries.h"
#include "result/standardization/standardization_builder.h"
#include "result/standardization/standardization_fields.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_match_workspace.h"
#include "support/fixed_text.h"

// Builds the delivery line by appending pieces in print order and tidying the blanks at the end.
// ComposeDeliveryLine drives the steps: it cleans the secondary and mailbox numbers, picks the
// mailbox text, directionals and unit designator, appends the form the record type calls for, then
// adds a mailbox by its kind. The steps hand data on through the lookup result, the
// standardization fields and the builder's own strings, and several clear or fill a field that a
// later one tests, so their order is part of the logic. A line still empty at the end is rebuilt
// from the input.
std::string TextOrEmpty(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

// Joins the first occurrence of each separator and leaves later ones alone: "A - B - C" becomes
// "A-B - C".
void JoinNameSeparators(std::string& name) {
  for (const auto& [from, to] : {std::pair<std::string_view, std::string_view>{" - ", "-"}, {" / ", "/"}}) {
    const std::size_t at = name.find(from);
    if (at != std::string::npos) name.replace(at, from.size(), to);
  }
}

namespace {

constexpr int kBreakResultCode = 33;
// 200 is 0xC8 and so carries the level bit 0x40 too. Code that tells the two apart has to test for
// 200 first, or it would be looked up as level 8 (200 & 0x3F).
constexpr std::int32_t kHashDesignator = 200;
constexpr std::int32_t kLevelDesignatorBit = 0x40;
constexpr std::int32_t kHighwayContractKind = 12;
constexpr std::int32_t kPoBoxAddressKind = 1;
constexpr std::int32_t kRouteAddressKind = 4;
// Counts the designator and its blanks as well as the number: " PMB 12345" is exactly ten
// characters.
constexpr std::size_t kPmbTextLimit = 10;

// Secondary words that are dropped.
constexpr std::array<std::string_view, 19> kDroppedSecondaryWords{
    "CVNE", "DRIVE", "DRN",     "DRNE", "EXT",  "GEAR",   "NE",  "OCEAN", "RDS", "PMB",
    "PLS",  "PLZ",   "STATION", "STA",  "STNW", "STREET", "VILLA", "VLA", "VI"};

template <std::size_t N>
bool InWordTable(const std::array<std::string_view, N>& table, std::string_view word) {
  return std::find(table.begin(), table.end(), word) != table.end();
}

bool AlternateNamesOn() {
  return lookupOptions.Get(Option::kInputAddOnRules) != 0 || lookupOptions.Get(Option::kCycleNRules) != 0;
}

bool HoldsDigit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsAllDigitWord(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "-" becomes "0"; a leading '-' becomes '0'.
std::string ZeroForHyphen(std::string text) {
  if (!text.empty() && text[0] == '-') text[0] = '0';
  return text;
}

// The designator text of a code: a level designator with bit 0x40, else a
// unit designator.
std::string PmbDesignatorText(std::int32_t code) {
  if ((code & kLevelDesignatorBit) != 0) return TextOrEmpty(GetLevelDesignatorText(code & 0x3F));
  return TextOrEmpty(GetUnitDesignatorText(code));
}

// The six-bit codes of a text, as the matcher keeps its choices' texts.
std::string SixBitCodesOf(std::string_view text) {
  std::string codes;
  for (const char c : text) codes.push_back(static_cast<char>(EncodeDirectoryCharacter(static_cast<unsigned char>(c))));
  return codes;
}

// The low six bits are the type; higher bits are ignored, so a code of 84 (0x54) reads as type 20.
std::int32_t RecordType(const LookupResult& r) { return r.recordTypeCode & 0x3F; }

}  // namespace

bool IsDroppedSecondaryWord(std::string_view word) { return InWordTable(kDroppedSecondaryWords, word); }

// Besides an equal text, a two-letter secondary matches when it shares the suffix's first letter
// and its second letter occurs later in the suffix: "BD" matches "BLVD". An empty secondary
// matches nothing.
bool SecondaryMatchesSuffix(std::string_view secondary, std::string_view suffix) {
  return !secondary.empty() &&
         (secondary == suffix || (secondary.size() == 2 && !suffix.empty() && secondary[0] == suffix[0] &&
                                  suffix.find(secondary[1], 1) != std::string_view::npos));
}

void AppendBounded(std::string& line, std::string_view piece) {
  constexpr std::size_t kLimit = StandardizationBuilder::kLineLimit;
  // A full line drops the piece silently. The test also keeps the unsigned subtraction below from
  // wrapping when a line is already longer than the limit.
  if (line.size() >= kLimit) return;
  const std::string_view taken = piece.substr(0, kLimit - line.size());
  // A line that outgrows its room gets the room of the longest line at
  // once, not by doubling.
  if (line.size() + taken.size() > line.capacity()) line.reserve(kLimit);
  line.append(taken);
}

// Rewritten in place: the text never grows, since a blank is written only
// for a run of white space already read.
void NormalizeOutputText(std::string& text) {
  std::size_t written = 0;
  bool blank = false;
  for (const char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      // A blank is held back until another character follows, and is not recorded before the first
      // one, so leading and trailing white space vanish: "  12  main " becomes "12 MAIN".
      blank = written != 0;
      continue;
    }
    if (blank) text[written++] = ' ';
    blank = false;
    text[written++] = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  text.resize(written);
}

bool StandardizationBuilder::HasPmbFootnote() const {
  return result_->GetDpvFootnoteFlag("RR") != 0 || result_->GetDpvFootnoteFlag("R1") != 0;
}

std::string_view StandardizationBuilder::BoxNumber() const {
  const std::int32_t kind = Fields().addressKind;
  return kind == kPoBoxAddressKind || kind == kRouteAddressKind ? FixedText(result_->numberText) : std::string_view();
}

// Step 1: "-" and a leading '-' of the secondary number become '0'.
std::string StandardizationBuilder::CleanedSecondary() {
  StandardizationFields& f = Fields();
  SetFixedText(f.secondaryNumber, ZeroForHyphen(std::string(FixedText(f.secondaryNumber))));
  std::string secondary(FixedText(f.secondaryNumber));
  // Position A wins whenever it is not negative, even at 0, where no blank is inserted. The blank
  // goes into the returned copy alone: "12A" with position 2 is returned as "12 A" while the field
  // keeps "12A", which AppendUnit later reads as the number.
  const std::int32_t at = f.breakPositionA >= 0 ? f.breakPositionA : f.breakPositionB;
  if (engine_->Bfbuf().result_code == kBreakResultCode && at > 0 && static_cast<std::size_t>(at) < secondary.size()) {
    secondary.insert(static_cast<std::size_t>(at), " ");
  }
  return secondary;
}

void StandardizationBuilder::ClearPmbEqualToPrimary() {
  LookupResult& r = *result_;
  const std::string_view pmb = FixedText(r.pmbNumber);
  if (!pmb.empty() && pmb == FixedText(r.primaryNumber)) ClearFixedText(r.pmbNumber);
}

// Step 3: a secondary that one of the matcher's secondary choices carries
// is no private mailbox; neither is one the secondary text overlaps.
void StandardizationBuilder::ClearPmbOfSecondaryChoice(const std::string& secondary) {
  LookupResult& r = *result_;
  const std::string codes = SixBitCodesOf(secondary);
  if (IsSecondaryChoiceText(codes)) {
    ClearFixedText(r.pmbNumber);
    ClearFixedText(Fields().extraText);
  }
  // Read after the block above, so a number just cleared there counts as empty. The test below is
  // a plain substring search: with the overlap byte set, mailbox "12" is dropped for a secondary
  // of "B120".
  const std::string_view pmb = FixedText(r.pmbNumber);
  if (!pmb.empty() && Fields().secondaryOverlapByte != 0 && secondary.find(pmb) != std::string::npos) {
    ClearFixedText(r.pmbNumber);
  }
}

// Step 5: the designator and number of the private mailbox.
std::string StandardizationBuilder::PmbText(const std::string& line) {
  LookupResult& r = *result_;
  StandardizationFields& f = Fields();
  const StreetMatchWorkspace& workspace = engine_->StreetWorkspace();
  const bool spanRecorded = workspace.designatorSpanFlag != 0 || workspace.streetNameSpanFlag != 0;
  const std::string_view slSecondary = r.SuiteLinkSecondaryNumber();
  const bool suiteLinkMatched = r.suiteLinkDetail.matched != 0;
  const std::string suiteLinkDesignator(r.SuiteLinkSecondaryDesignator());
  std::string text;
  if (FixedText(r.pmbNumber).empty()) {
    // A suite the line carries already as its secondary number is no
    // private mailbox.
    if (!suiteLinkMatched || MatcherSkips() || slSecondary.empty() || slSecondary == FixedText(f.secondaryNumber)) {
      return text;
    }
    // Storing the SuiteLink number makes it the result's mailbox number, so the later steps that
    // test pmbNumber see a mailbox as present; ChooseUnitDesignator then no longer picks "PMB" as
    // the unit's designator.
    SetFixedText(r.pmbNumber, slSecondary);
    text = !suiteLinkDesignator.empty() && spanRecorded ? suiteLinkDesignator + " " : " # ";
  } else if (!line.empty() && suiteLinkMatched && spanRecorded) {
    text = suiteLinkDesignator + " ";
  } else if (f.pmbDesignatorCode != 0 && f.pmbDesignatorCode != kHashDesignator) {
    text = PmbDesignatorText(f.pmbDesignatorCode) + " ";
  } else {
    // Reached with designator code 0 or 200 when the SuiteLink branch does not apply. Number 12
    // gives " PMB 12" with footnote RR or R1, and " # 12" without.
    text = HasPmbFootnote() ? " PMB " : " # ";
  }
  return text + std::string(FixedText(r.pmbNumber));
}

// Step 7: the directionals and suffix of the line, kept by the builder and
// in the result's street parts.
void StandardizationBuilder::ChooseDirectionals(vqm::HeaderInfo* alternate) {
  LookupResult& r = *result_;
  const StandardizationFields& f = Fields();
  // The matched street's own codes are the starting point and stay in force when none of the cases
  // below replaces them.
  std::int32_t pre = r.preDirectionalCode;
  std::int32_t suffix = r.suffixCode;
  std::int32_t post = r.postDirectionalCode;
  const bool alternateCodes = f.alternateNameFlag != 0 && r.GetTextOverrideFlag() == 0;
  const bool officialAlternate = lookupOptions.Get(Option::kProfileNineRules) != 0 && f.officialNameByte != 0 &&
                                 (r.aliasTypeCode == 'O' || r.aliasTypeCode == 'A');
  if (engine_->lookupContext.nineDigitHandled != 0) {
    // The nine-digit path left the detail record's texts in the street parts.
    preDirectional_ = r.streetParts.texts[LookupResultTexts::kPreDirection];
    suffix_ = r.streetParts.texts[LookupResultTexts::kSuffix];
    postDirectional_ = r.streetParts.texts[LookupResultTexts::kPostDirection];
  } else {
    const bool recordCodes =
        AlternateNamesOn() && alternate != nullptr && r.assignedCodes.zip != 0 && f.aliasNameFlag == 0;
    // A flagged alternate name without a text override takes the preferred street's codes first.
    // An alias of type 'O' or 'A' gets them only when no alternate record supplies codes, so the
    // order of the two branches decides which source wins.
    if (alternateCodes || (!recordCodes && officialAlternate)) {
      pre = r.preferredStreet.preDirectionalCode;
      suffix = r.preferredStreet.suffixCode;
      post = r.preferredStreet.postDirectionalCode;
    } else if (recordCodes) {
      // This also points the header at the entry; StreetNameFor later reads the name through the
      // same header.
      const StreetNameEntryCodes codes = PointAtStreetNameEntry(*alternate, r.assignedCodes.zip, *database_);
      pre = codes.preDirectional;
      suffix = codes.suffix;
      post = codes.postDirectional;
    }
    TakeCodedParts(pre, suffix, post);
  }
  r.streetParts.texts[LookupResultTexts::kPreDirection] = preDirectional_;
  r.streetParts.texts[LookupResultTexts::kSuffix] = suffix_;
  r.streetParts.texts[LookupResultTexts::kPostDirection] = postDirectional_;
}

// Step 8: the unit designator; answers the suffix-equality flag (the
// designator and secondary stay out of the street line).
bool StandardizationBuilder::ChooseUnitDesignator(std::string& secondary) {
  LookupResult& r = *result_;
  StandardizationFields& f = Fields();
  const std::int32_t code = f.unitDesignatorCode;
  // The pmbNumber field and GetPmbNumber() are tested separately because they can differ. "PMB"
  // may stand as the unit's designator only while neither holds a number and no extra text is
  // waiting to be placed.
  const bool pmbCase = HasPmbFootnote() && FixedText(f.extraText).empty() && FixedText(r.pmbNumber).empty() &&
                       r.GetPmbNumber().empty();
  bool suffixEqual = false;
  unitDesignator_.clear();
  if (engine_->lookupContext.nineDigitHandled != 0) {
    unitDesignator_ = std::string(FixedText(r.unitDesignatorText).substr(0, 5));
  } else if (code == 0) {
    if (!secondary.empty() && f.secondaryLineIndex == f.streetLineIndex) {
      if (!IsDesignatorFreeSecondary(secondary)) unitDesignator_ = "#";
      // A dropped word is removed from the field, the designator and the caller's secondary
      // together. The suffix comparison below then sees an empty text and answers false, so
      // AppendUnit still runs and can print a mailbox.
      if (IsDroppedSecondaryWord(secondary)) {
        ClearFixedText(f.secondaryNumber);
        unitDesignator_.clear();
        secondary.clear();
      }
      suffixEqual = SecondaryMatchesSuffix(secondary, suffix_);
    } else if (!secondary.empty()) {
      // A secondary without a designator that came from another line than the street is kept out
      // of the street line.
      suffixEqual = true;
    }
  } else if (code == kHashDesignator) {
    if (!FixedText(f.secondaryNumber).empty()) unitDesignator_ = pmbCase ? "PMB" : "#";
  } else if ((code & kLevelDesignatorBit) != 0) {
    unitDesignator_ = TextOrEmpty(GetLevelDesignatorText(code & 0x3F));
  } else {
    // A unit designator gives way to "PMB" only if the DPV confirmation is not 'Y'; the '#' case
    // above has no such condition.
    unitDesignator_ = pmbCase && r.dpv.Confirmation() != 'Y' ? "PMB" : TextOrEmpty(GetUnitDesignatorText(code));
  }
  if (unitDesignator_.size() > 31) unitDesignator_.resize(31);
  return suffixEqual;
}

// The preferred street's number is used for a flagged alternate name and is copied to both
// alternate number fields. Otherwise the primary number is used, and failing that the box number,
// which is empty unless the address is a PO Box or route. An empty answer makes AppendStreetForm
// leave out the number and its blank.
std::string StandardizationBuilder::StreetNumber() {
  LookupResult& r = *result_;
  StandardizationFields& f = Fields();
  if (f.alternateNameFlag != 0 && !FixedText(r.preferredStreet.number).empty() && r.GetTextOverrideFlag() == 0) {
    const std::string number = ZeroForHyphen(std::string(FixedText(r.preferredStreet.number)));
    SetFixedText(f.alternatePrimaryNumberCopy1, number);
    SetFixedText(f.alternatePrimaryNumberCopy2, number);
    return number;
  }
  const std::string primary(FixedText(r.primaryNumber));
  if (primary.empty()) return std::string(BoxNumber());
  return ZeroForHyphen(primary);
}

// Follows nearly the same order of sources as ChooseDirectionals, so that name and suffix come
// from the same street. Only the first case also writes the name back to the result; the others
// leave streetName as it was.
std::string StandardizationBuilder::StreetNameFor(vqm::HeaderInfo* alternate) {
  LookupResult& r = *result_;
  StandardizationFields& f = Fields();
  std::string name;
  if (f.alternateNameFlag != 0 && r.GetTextOverrideFlag() == 0) {
    name = std::string(FixedText(r.preferredStreet.name));
    SetFixedText(r.streetName, name);
  } else if (AlternateNamesOn() && alternate != nullptr) {
    name = StreetNameOfRecord(*alternate, r.assignedCodes.zip, *database_);
  } else if (lookupOptions.Get(Option::kProfileNineRules) != 0 && f.officialNameByte != 0 &&
             (r.aliasTypeCode == 'O' || r.aliasTypeCode == 'A')) {
    name = std::string(FixedText(r.preferredStreet.name));
  } else {
    name = std::string(FixedText(r.streetName));
  }
  const std::int32_t type = RecordType(r);
  if (StreetNameHoldsPeriod() && type != 20 && type != 36 && type != 48) {
    // The last blank becomes the period, so "HIGHWAY 12 5" turns into "HIGHWAY 12.5". A name
    // without a blank is left alone.
    const std::size_t blank = name.rfind(' ');
    if (blank != std::string::npos) name[blank] = '.';
  }
  JoinNameSeparators(name);
  if (name.size() > 64) name.resize(64);
  return name;
}

// Compares whole words: "12" is not found in "VILLA 123". Doubled blanks give empty words, which
// are skipped.
bool StandardizationBuilder::UrbanizationHoldsWord(std::string_view word) const {
  const std::string_view urbanization = FixedText(result_->urbanization);
  std::size_t at = 0;
  while (at < urbanization.size()) {
    const std::size_t end = std::min(urbanization.find(' ', at), urbanization.size());
    if (end > at && urbanization.substr(at, end - at) == word) return true;
    at = end + 1;
  }
  return false;
}

// Street form step 5: the designator, the secondary and the private mailbox.
void StandardizationBuilder::AppendUnit(std::string& line, const std::string& secondary, const std::string& pmbText) {
  LookupResult& r = *result_;
  StandardizationFields& f = Fields();
  const std::string number(FixedText(f.secondaryNumber));
  // A secondary number that is a word of the urbanization is taken as part of it. The return
  // leaves out the mailbox text as well as the unit, and the cleared field is what PlaceExtraText
  // tests next.
  if (!number.empty() && UrbanizationHoldsWord(number)) {
    ClearFixedText(f.secondaryNumber);
    unitDesignator_.clear();
    return;
  }
  AppendBounded(line, unitDesignator_);
  if (!secondary.empty()) AppendBounded(line, " ");
  const bool keep = f.keepSecondaryBytes[0] != 0 || f.keepSecondaryBytes[1] != 0;
  // A secondary equal to its designator is printed once: "BSMT" with "BSMT" gives "BSMT", unless
  // one of the keep bytes asks for both.
  if (!secondary.empty() && (secondary != unitDesignator_ || keep)) {
    AppendBounded(line, secondary);
    AppendBounded(line, " ");
  }
  // Joined without a blank, so a mailbox number held as "#12" is recognized as unit "#" with
  // number "12" and is not printed a second time.
  const std::string unitText = unitDesignator_ + number;
  if (!pmbText.empty() && FixedText(r.pmbNumber) != unitText) AppendBounded(line, pmbText.substr(0, kPmbTextLimit));
}

// With footnote R1 and an extra text of no or several blanks: the last word
// when it is all digits and differs from the secondary, else the text after
// "PMB" (or after the first blank).
void StandardizationBuilder::AppendPmbFromSeveralWords(std::string& line, const std::string& extra,
                                                       const std::string& secondary) {
  const std::size_t last = extra.rfind(' ');
  const std::string lastWord = last == std::string::npos ? extra : extra.substr(last + 1);
  std::string number;
  // "PMB A 12" yields "12". With secondary "5", "PMB 7 STE 5" fails this test because its last
  // word is the secondary itself, and the text after "PMB" gives "7 STE 5".
  if (IsAllDigitWord(lastWord) && lastWord != secondary) {
    number = lastWord;
  } else {
    const std::size_t pmb = extra.find("PMB");
    const std::size_t blank = extra.find(' ');
    if (pmb != std::string::npos) number = extra.substr(pmb + 3);
    else if (blank != std::string::npos) number = extra.substr(blank + 1);
    else number = extra;
    NormalizeOutputText(number);
  }
  AppendBounded(line, " PMB ");
  AppendBounded(line, number);
  result_->SetPmbNumber(number);
  ClearFixedText(Fields().extraText);
  Fields().pmbFromExtraText = 1;
}

// Street form step 6: where the input's extra text goes.
void StandardizationBuilder::PlaceExtraText(std::string& line, const std::string& secondary,
                                            const std::string& pmbText) {
  LookupResult& r = *result_;
  StandardizationFields& f = Fields();
  const std::string extra(FixedText(f.extraText));
  const bool noUnit = FixedText(f.secondaryNumber).empty() && FixedText(r.unitDesignatorText).empty() &&
                      r.SuiteLinkSecondaryDesignator().empty() && r.SuiteLinkSecondaryNumber().empty();
  // With no unit from either the input or SuiteLink, an extra text without digits is printed as
  // the unit: "REAR" becomes " # REAR".
  if (noUnit && !extra.empty() && !HoldsDigit(extra)) {
    AppendBounded(line, " # ");
    AppendBounded(line, extra);
    ClearFixedText(f.extraText);
    return;
  }
  const bool otherAlternative = Inputs().trailingAlternative != lineSplit_->recordedAlternative;
  // Trailing text is used when it belongs to another alternative than the recorded one, or when
  // there is no secondary number it could repeat. This branch ends the placement, so the mailbox
  // cases below are not reached.
  if (!f.trailingText.empty() && (otherAlternative || FixedText(f.secondaryNumber).empty())) {
    if (HasPmbFootnote() && pmbText.empty() && HoldsDigit(extra)) {
      const std::size_t blank = extra.find(' ');
      const std::string number = blank == std::string::npos ? std::string() : extra.substr(blank + 1);
      AppendBounded(line, " PMB ");
      AppendBounded(line, number);
      r.SetPmbNumber(number);
    } else {
      AppendBounded(line, " ");
      AppendBounded(line, f.trailingText);
    }
    ClearFixedText(f.extraText);
    return;
  }
  // Past this point the address has a mailbox footnote, a secondary, no mailbox text yet and an
  // extra text with a digit, which is then read as the mailbox.
  if (!HasPmbFootnote() || secondary.empty() || !pmbText.empty() || !HoldsDigit(extra)) return;
  // One blank means a designator and a number: "# 12" is printed as " PMB 12", and the number is
  // stored in the result.
  if (std::count(extra.begin(), extra.end(), ' ') == 1) {
    const std::string number = extra.substr(extra.find(' ') + 1);
    AppendBounded(line, " PMB ");
    AppendBounded(line, number);
    r.SetPmbNumber(number);
    ClearFixedText(f.extraText);
    f.pmbFromExtraText = 1;
  } else if (r.GetDpvFootnoteFlag("R1") == 0) {
    // Footnote RR without R1: the text is printed as it stands, no number is taken from it and the
    // extra text field is kept.
    AppendBounded(line, " ");
    AppendBounded(line, extra);
  } else {
    AppendPmbFromSeveralWords(line, extra, secondary);
  }
}

void StandardizationBuilder::AppendStreetForm(std::string& line, const std::string& secondary,
                                              const std::string& pmbText, bool suffixEqual,
                                              vqm::HeaderInfo* alternate) {
  const std::string number = StreetNumber();
  if (!number.empty()) {
    AppendBounded(line, number);
    AppendBounded(line, " ");
  }
  if (!preDirectional_.empty()) {
    AppendBounded(line, preDirectional_);
    AppendBounded(line, " ");
  }
  // The route text only decides whether a name is printed; the name itself comes from
  // StreetNameFor.
  if (!Fields().routeText.empty()) {
    AppendBounded(line, StreetNameFor(alternate));
    AppendBounded(line, " ");
  }
  for (const std::string* text : {&suffix_, &postDirectional_}) {
    if (text->empty()) continue;
    AppendBounded(line, *text);
    AppendBounded(line, " ");
  }
  // The unit has to come before the extra text, because AppendUnit may clear the secondary number
  // that PlaceExtraText tests. With suffixEqual set, the mailbox text is held back along with the
  // unit.
  if (!suffixEqual) AppendUnit(line, secondary, pmbText);
  if (!line.empty()) PlaceExtraText(line, secondary, pmbText);
}

// Answers 1 for the PO Box and route forms built here from an address kind with record type 0, and
// 0 in the other cases. With noRouteText set nothing is appended, and an empty line then goes on
// to the rebuild in ComposeDeliveryLine.
int StandardizationBuilder::AppendDefaultForm(std::string& line, const std::string& secondary,
                                              const std::string& pmbText, bool suffixEqual,
                                              vqm::HeaderInfo* alternate) {
  const LookupResult& r = *result_;
  const StandardizationFields& f = Fields();
  const std::string_view boxRouteBox = BoxNumber();
  if (f.noRouteText != 0) return 0;
  if (IsZipFlag40(r.assignedCodes.zip) > 0) {
    AppendBounded(line, f.routeText);
    if (!BoxNumber().empty()) {
      AppendBounded(line, " BOX ");
      AppendBounded(line, BoxNumber());
    }
    return 0;
  }
  const std::int32_t type = RecordType(r);
  if (type == 0 && f.addressKind == 1 && !boxRouteBox.empty() && engine_->FormatAnalysis().markerFlag == 0 &&
      engine_->ResultFinishing().WorkspaceCount() == 0) {
    AppendBounded(line, "PO BOX ");
    AppendBounded(line, boxRouteBox);
    return 1;
  }
  const std::string_view routeNumber = FixedText(engine_->BinaryWorkspace().currentRecord.routeText);
  if (type == 0 && f.addressKind == 4 && !routeNumber.empty()) {
    // Route 2 with box 15 gives "RR 2 BOX 15", or "HC 2 BOX 15" for the highway contract kind.
    // Without a box number the line ends after the route.
    AppendBounded(line, RouteKind() == kHighwayContractKind ? "HC " : "RR ");
    AppendBounded(line, routeNumber);
    if (!boxRouteBox.empty()) {
      AppendBounded(line, " BOX ");
      AppendBounded(line, boxRouteBox);
    }
    return 1;
  }
  AppendStreetForm(line, secondary, pmbText, suffixEqual, alternate);
  return 0;
}

// Step 9: the line by record type.
int StandardizationBuilder::AppendByRecordType(std::string& line, const std::string& secondary,
                                               const std::string& pmbText, bool suffixEqual,
                                               vqm::HeaderInfo* alternate) {
  const StandardizationFields& f = Fields();
  const std::int32_t type = RecordType(*result_);
  if (type == 20 || type == 36) {
    AppendBounded(line, f.routeText);
    AppendBounded(line, " ");
    // For these types the secondary is the box number, so neither the unit designator nor the
    // street parts are printed.
    if (!secondary.empty()) {
      AppendBounded(line, "BOX ");
      AppendBounded(line, secondary);
      AppendBounded(line, " ");
    }
    return 0;
  }
  if (type == 48 && f.addressKind == 1) {
    AppendBounded(line, f.routeText);
    AppendBounded(line, " ");
    AppendBounded(line, secondary);
    AppendBounded(line, " ");
    return 0;
  }
  // Nothing is appended for this general delivery case, so an empty line is left to the rebuild
  // from the input.
  if (type == 35 && f.generalDeliveryFlag == 1) return 0;
  return AppendDefaultForm(line, secondary, pmbText, suffixEqual, alternate);
}

// The directional and suffix texts of coded parts.
void StandardizationBuilder::TakeCodedParts(std::int32_t pre, std::int32_t suffix, std::int32_t post) {
  // A code without a text gives an empty string, and AppendStreetForm then skips that part
  // together with its blank.
  preDirectional_ = TextOrEmpty(GetDirectionalText(pre));
  suffix_ = SuffixAbbreviation(suffix);
  postDirectional_ = TextOrEmpty(GetDirectionalText(post));
}

// PMB kind 1: the number goes on the third line after "PMB "; without one
// the third line is cleared.
void StandardizationBuilder::PutPmbOnThirdLine(const std::string& pmb) {
  StandardizationFields& f = Fields();
  if (pmb.empty()) {
    ClearFixedText(f.thirdLine);
  } else {
    SetFixedText(f.thirdLine, std::string(FixedText(f.thirdLine)) + "PMB " + pmb);
  }
}

// PMB kind 4: "# ", the number and a blank go in front of the line's first
// '#'; the line keeps its limit.
void StandardizationBuilder::InsertPmbAtHash(std::string& line, const std::string& pmb) {
  const std::size_t hash = line.find('#');
  // "12 MAIN ST # 4" with mailbox 7 becomes "12 MAIN ST # 7 # 4". A line without '#' is left
  // unchanged.
  if (hash != std::string::npos) line.insert(hash, "# " + pmb + " ");
  if (line.size() > kLineLimit) line.resize(kLineLimit);
}

// Step 10: the private mailbox by its kind.
void StandardizationBuilder::AppendPmbByKind(std::string& line, const std::string& secondary,
                                             const std::string& pmbText) {
  LookupResult& r = *result_;
  StandardizationFields& f = Fields();
  // Read after step 9 because PlaceExtraText may have stored a number there. It is a copy, so kind
  // 3 can clear the stored number and still print this one.
  const std::string pmb = r.GetPmbNumber();
  switch (r.pmbKind) {
    case 1:
      PutPmbOnThirdLine(pmb);
      break;
    case 2:
      if (!line.empty() && !pmb.empty()) {
        AppendBounded(line, " PMB ");
        AppendBounded(line, pmb);
      }
      break;
    case 3: {
      const bool onLine = f.pmbLineIndex == f.streetLineIndex || f.pmbLineIndex == f.secondaryLineIndex;
      // The mailbox must come from the street's or the secondary's input line, and must differ
      // from the secondary and from pmbNumber, which step 9 may already have printed.
      if (onLine && !pmb.empty() && pmb != secondary && pmb != FixedText(r.pmbNumber)) {
        const bool footnote = HasPmbFootnote();
        const std::string appended = (footnote ? " PMB " : " # ") + pmb;
        if (!footnote) r.SetPmbNumber("");
        AppendBounded(line, appended);
        // The mailbox number replaces the secondary number in the field; the line keeps the unit
        // it already shows.
        SetFixedText(f.secondaryNumber, pmb);
        if (FixedText(f.extraText) == appended) ClearFixedText(f.extraText);
      } else if (FixedText(f.extraText) == pmbText) {
        ClearFixedText(f.extraText);
      }
      break;
    }
    case 4: {
      if (f.pmbLineIndex != f.streetLineIndex || secondary == pmb || pmb.empty()) break;
      InsertPmbAtHash(line, pmb);
      break;
    }
    default:
      break;
  }
}

int StandardizationBuilder::ComposeDeliveryLine(std::string& line, vqm::HeaderInfo* alternate) {
  ClearStrings();
  std::string secondary = CleanedSecondary();
  ClearPmbEqualToPrimary();
  ClearPmbOfSecondaryChoice(secondary);
  std::string extra(FixedText(Fields().extraText));
  // A closing parenthesis without its opening one gets it back: "REAR)" becomes "(REAR)".
  if (extra.find(')') != std::string::npos && extra.find('(') == std::string::npos) {
    SetFixedText(Fields().extraText, "(" + extra);
  }
  ClearPmbEqualToPrimary();
  // Has to run before ChooseUnitDesignator, since it may fill the mailbox number that decides
  // between "PMB" and the ordinary designator.
  const std::string pmbText = PmbText(line);
  if (secondary == "PMB") secondary.clear();
  // The extension goes on the local text alone: "12" with extension "A" prints as "12A", while the
  // field still holds "12". A secondary with a hyphen does not get it.
  if (secondary.find('-') == std::string::npos && Fields().secondaryExtensionFlag != 0) {
    secondary += Fields().secondaryExtension;
  }
  // Sets suffix_, which ChooseUnitDesignator compares with the secondary on the next line.
  ChooseDirectionals(alternate);
  const bool suffixEqual = ChooseUnitDesignator(secondary);
  const int answer = AppendByRecordType(line, secondary, pmbText, suffixEqual, alternate);
  AppendPmbByKind(line, secondary, pmbText);
  // The forms leave blanks behind their parts, so the line is normalized before the test for
  // emptiness; one made up of blanks alone counts as empty.
  NormalizeOutputText(line);
  if (!line.empty()) return answer;
  const int rebuilt = RebuildInputLine(line);
  // If the rebuild answers 0, the form's own answer stands and neither flag is set.
  if (rebuilt == 0) return answer;
  Fields().lineEmptyFlag = 1;
  Fields().lineRebuiltFromInput = 1;
  return rebuilt;
}
