// The lookup result of a record accepted from the nine-digit ZIP Code: the
// record's components and codes, the input words that matched them, the
// delivery line and last line, and the delivery point of the primary or
// secondary number.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "control/address_component_builder.h"
#include "control/five_digit_text.h"
#include "database/access/coded_words.h"
#include "database/access/directory_accessors.h"
#include "database/open/directory_data.h"
#include "database/open/holdouts.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_context.h"
#include "lookup/lookup_result.h"
#include "street/binary/binary_match_workspace.h"
#include "support/fixed_text.h"

namespace {

constexpr std::uint8_t kUnitMark = 31;

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigitCharacter(char c) { return c >= '0' && c <= '9'; }

// True for empty text as well, so a caller that treats empty text differently has to test for it
// first.
bool AllLetters(std::string_view text) { return std::all_of(text.begin(), text.end(), IsUpperLetter); }

// Reads the leading digits and stops at the first other character: "12A4" gives 12, and empty text
// gives 0. The limit is tested before each multiplication, so the largest value reached is
// 1000000009, which still fits 32 signed bits.
std::int32_t ValueOf(std::string_view text) {
  std::int32_t value = 0;
  for (char c : text) {
    if (!IsDigitCharacter(c) || value > 100000000) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The form in which two city names are compared, so that neither spacing nor case makes them
// differ. The cast to unsigned char is needed because toupper is undefined for negative character
// values.
std::string WithoutBlanksUpper(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

// The letter values of a secondary number that mixes letters and digits.
int LetterValue(char c) {
  // Indexed by the distance from 'A', so the entries must stay in alphabetical order. The values
  // run past 9, which is why DeliveryPointFromSecondary takes its sums modulo 100.
  static constexpr int kValues[26] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0,  21, 22, 23,
                                      24, 25, 26, 27, 28, 29, 30, 41, 42, 43, 44, 45, 46};
  return IsUpperLetter(c) ? kValues[c - 'A'] : 0;
}

// The first directory format whose street records carry listed addresses.
constexpr std::int32_t kListedAddressFormat = 5;

// A street record's address is listed when the directory's table of
// addresses held out without a default holds the primary number for the
// ZIP Code of the nine-digit text under the record's two listing keys: the
// street-name group of its header (the 12-bit key) and the header's
// ordinal (the 4-bit kind).
bool IsListedStreetAddress(const Zip4DetailRecord& record, char type, const std::string& primaryNumber,
                           const std::string& nineDigitText) {
  // The length test comes before the conversion, which works on the bare C string and needs five
  // characters there.
  if (directoryData.formatVersion < kListedAddressFormat || type != 'S' || nineDigitText.size() < 5) return false;
  const std::int32_t zip = FiveDigitNumber(nineDigitText.c_str());
  return zip >= 0 && IsHoldoutWithoutDefault(zip, primaryNumber, record.HeaderGroup, record.HeaderOrdinal);
}

// count characters of text from position from; fewer (or none) where the
// text ends first.
std::string PartOf(const std::string& text, std::size_t from, std::size_t count) {
  // substr throws when the start lies beyond the end, so a start at or past the end is answered
  // with empty text instead. A start inside the text may still give fewer than count characters.
  return from < text.size() ? text.substr(from, count) : std::string();
}

// In C++ the remainder takes the sign of the dividend: -3 % 4 is -3. Adding m and reducing again
// gives 1, within 0 to m - 1.
int NonNegativeMod(int a, int m) { return ((a % m) + m) % m; }

// Two is the minimum width, not a limit: 7 becomes "07", while a larger or negative value keeps
// its full length. The buffer holds any 32-bit value with its sign.
std::string TwoDigits(std::int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

void AddressComponentBuilder::StoreDeliveryPoint(std::int32_t value) {
  result_ = lookup_->currentResult;
  if (result_ == nullptr) return;
  result_->assignedCodes.deliveryPoint = value;
  result_->assignedCodes.Normalize();
  if (value >= 0) result_->hasDeliveryPoint = 1;
  result_->nineDigit.deliveryPointCopy = value;
}

// Cuts the primary number down in steps until it ends in the digits that count, then stores the
// last two of them. "12A" loses its letter and gives 12; "N6W23001" ends in the run "23001" and
// gives 1. The steps depend on their order, as each one tests the text the previous one left.
void AddressComponentBuilder::DeliveryPointFromPrimary(std::string_view number) {
  std::string p(number);
  // With no digit to work from, an empty or all-letter number gets the fixed point 99.
  if (p.empty() || AllLetters(p)) {
    StoreDeliveryPoint(99);
    return;
  }
  const std::size_t h = p.find('-');
  // The first hyphen decides which side counts, and a hyphen at the very end is left for the last
  // test to reject. A digit after it selects the right side: "112-10" becomes "10".
  if (h != std::string::npos && h + 1 < p.size()) {
    if (IsDigitCharacter(p[h + 1])) {
      p = p.substr(h + 1);
    } else if (IsUpperLetter(p[h + 1]) && h > 0 && IsDigitCharacter(p[h - 1])) {
      // A letter follows the hyphen and a digit precedes it. If the number ends in a digit, the
      // text from the first digit after the hyphen is kept, so "12-A5" gives 5. The search cannot
      // fail, because that last digit lies behind the letter.
      if (IsDigitCharacter(p.back())) {
        const std::size_t digit = p.find_first_of("0123456789", h + 1);
        p = p.substr(digit);
      } else {
        // The right side ends without a digit, so the digit run directly before the hyphen is
        // used: "12-A" becomes "12". The run has at least one digit, as the condition above has
        // checked.
        std::size_t from = h;
        while (from > 0 && IsDigitCharacter(p[from - 1])) --from;
        p = p.substr(from, h - from);
      }
    }
  }
  // Drops one trailing letter that directly follows a digit. Longer letter endings such as "12AB"
  // fall to the next step.
  if (p.size() > 1 && IsUpperLetter(p.back()) && IsDigitCharacter(p[p.size() - 2])) p.pop_back();
  const bool lettersAndDigits =
      std::all_of(p.begin(), p.end(), [](char c) { return IsUpperLetter(c) || IsDigitCharacter(c); });
  // Digits first and letters last, with nothing else between: the leading digit run is kept, so
  // "12AB" becomes "12". The last character is a letter, so find_first_not_of finds a position.
  if (!p.empty() && lettersAndDigits && IsUpperLetter(p.back()) && IsDigitCharacter(p.front())) {
    p = p.substr(0, p.find_first_not_of("0123456789"));
  }
  // A number that still ends in something other than a digit stores nothing, and the result keeps
  // the delivery point it had.
  if (p.empty() || !IsDigitCharacter(p.back())) return;
  const std::size_t lastOther = p.find_last_not_of("0123456789");
  const std::string digits = lastOther == std::string::npos ? p : p.substr(lastOther + 1);
  const std::size_t n = digits.size();
  // The digit run has at least one digit here. A single digit is the point itself; otherwise the
  // last two digits make it, so "23001" gives 1.
  StoreDeliveryPoint(n == 1 ? digits[0] - '0' : (digits[n - 2] - '0') * 10 + (digits[n - 1] - '0'));
}

// Works from the secondary number after removing one trailing hyphen and a fraction. What remains
// is classed by whether it holds digits, letters or both, and each class has its own formula. All
// of the formulas give a value from 0 to 99.
void AddressComponentBuilder::DeliveryPointFromSecondary(std::string_view number, std::int32_t) {
  std::size_t n = number.size();
  if (n > 0 && number[n - 1] == '-') --n;
  std::string_view part = number.substr(0, n);
  if (const std::size_t slash = part.find('/'); slash != std::string_view::npos) {
    // Cuts the fraction off. With a blank before it, the text up to that blank stays: "5 1/2"
    // becomes "5". Without one, the character before the slash goes too, so "51/2" also becomes
    // "5".
    const std::size_t blank = part.substr(0, slash).rfind(' ');
    part = blank != std::string_view::npos && blank > 0 ? part.substr(0, blank)
                                                         : part.substr(0, slash > 0 ? slash - 1 : 0);
  }
  // Nothing is left before the fraction. A number starting with the slash stores 0; otherwise the
  // delivery point is left as it was.
  if (part.empty()) {
    if (!number.empty() && number[0] == '/') StoreDeliveryPoint(0);
    return;
  }
  const bool letters = std::any_of(part.begin(), part.end(), IsUpperLetter);
  const bool digits = std::any_of(part.begin(), part.end(), IsDigitCharacter);
  if (digits && !letters) {
    std::string last4;
    for (char c : part) {
      if (IsDigitCharacter(c)) last4 += c;
    }
    // Pads to exactly four digits on the left or keeps the last four, so "305" becomes "0305" and
    // "12345" becomes "2345". The four index reads below rely on this length.
    last4 = std::string(last4.size() < 4 ? 4 - last4.size() : 0, '0') + last4.substr(last4.size() > 4 ? last4.size() - 4 : 0);
    const int d1 = last4[0] - '0', d2 = last4[1] - '0', d3 = last4[2] - '0', d4 = last4[3] - '0';
    // With both leading digits zero, the last two are the point. Otherwise their remainder by 25
    // is raised by 25 times the hundreds modulo 4; d2 - 2 * d1 gives that remainder because 10 and
    // -2 are equal modulo 4. "0305" gives 5 + 25 * 3 = 80 and "1234" gives 9 + 0 = 9. The largest
    // result is 24 + 75 = 99.
    StoreDeliveryPoint(d1 == 0 && d2 == 0 ? 10 * d3 + d4 : (10 * d3 + d4) % 25 + 25 * NonNegativeMod(d2 - 2 * d1, 4));
  } else if (letters && !digits) {
    const auto last = std::find_if(part.rbegin(), part.rend(), IsUpperLetter);
    // The last letter's character code plus 8, which runs from 73 for A to 98 for Z.
    StoreDeliveryPoint(*last + 8);
  } else if (letters && digits) {
    // The classes were decided on the text without its fraction, but the values are read from the
    // text with it. Since the shorter part holds both a letter and a digit, none of the searches
    // below can come up empty.
    const std::string_view whole = number.substr(0, n);
    const auto significant = std::find_if(whole.rbegin(), whole.rend(),
                                          [](char c) { return IsUpperLetter(c) || IsDigitCharacter(c); });
    if (IsUpperLetter(*significant)) {
      // Ends in a letter: ten times the last digit plus the letter's value. "12A" gives 10 * 2 + 1
      // = 21.
      const auto lastDigit = std::find_if(whole.rbegin(), whole.rend(), IsDigitCharacter);
      StoreDeliveryPoint((LetterValue(*significant) + 10 * (*lastDigit - '0')) % 100);
    } else {
      // Ends in a digit: ten times the first letter's value plus that digit, so "A5" gives 15. A
      // '?' ahead of the letter makes the letter count as 0, and "?A5" gives 5.
      const std::size_t letter = std::distance(whole.begin(), std::find_if(whole.begin(), whole.end(), IsUpperLetter));
      const bool unreadable = whole.substr(0, letter).find('?') != std::string_view::npos;
      StoreDeliveryPoint(((*significant - '0') + 10 * (unreadable ? 0 : LetterValue(whole[letter]))) % 100);
    }
  } else {
    // Text with neither letters nor digits, such as a lone "#".
    StoreDeliveryPoint(0);
  }
}

void AddressComponentBuilder::BuildResult(const Zip4DetailRecord& record, const NineDigitMatch& match) {
  result_ = lookup_->currentResult;
  if (result_ == nullptr) return;
  const char type = record.Type.empty() ? '\0' : record.Type[0];
  const WordAlternative* last = match.lastWord;
  if (last != nullptr && last->index != 0) {
    const WordAlternative* right = RightOf(last);
    const bool strayDirectional = last->index == 1 && record.PostDirection.empty() && IsDirectionalWord(WordText(right));
    const std::int32_t group = GroupOf(last);
    if (!strayDirectional && group >= 0) {
      SetFixedText(result_->parsed.parsedSecondaryText,
                   table_->PlainTextWithFloor(table_->FirstAlternative(group)->first, last->first - 2));
    }
  }
  const char letter = record.GetTypeLetter();
  if (letter == 'A' || letter == 'C' || letter == 'O' || letter == 'P') {
    // A record of another kind than the plain detail: the answer lists the
    // ZIP+4's detail records, the chosen one first.
    result_->rangeListFlag = 1;
    result_->nineDigit.detailTypeCode = record.DetailCode;
  }
  result_->nineDigit.matchedFirmName = record.FirmName;
  result_->recordTypeLetter = type;
  if (IsListedStreetAddress(record, type, match.primaryNumber, afbuf_->nine_digit_text)) {
    result_->nineDigit.listedAddress = 1;
  }
  if (type == 'R') SetFixedText(result_->parsed.parsedRouteNumber, record.PrimaryName.size() > 3 ? record.PrimaryName.substr(3) : "");
  SetFixedText(result_->stateName, record.StateAbbreviation);
  if (record.StateAbbreviation == "PR" && result_->nineDigit.urbanizationExpected != 0 &&
      match.line + 1 < table_->groupCount && table_->AlternativeCount(match.line + 1) > 0) {
    const std::string urbanization = table_->TextFromAlternative(*table_->LastAlternative(match.line + 1), true);
    SetFixedText(result_->urbanizationOut, urbanization);
    SetFixedText(result_->urbanization, urbanization);
  }
  BuildMatchedParts(record, match, type);
  BuildCodes(record, match, type);
  BuildDeliveryPoint(match, type);
  BuildLastLine(record);
  BuildLines(record, match, type);
}

// Keeps two views side by side: the matched fields take the directory's spelling, while the parsed
// fields mostly take the words of the input.
void AddressComponentBuilder::BuildMatchedParts(const Zip4DetailRecord& record, const NineDigitMatch& match,
                                                char type) {
  LookupResult& r = *result_;
  NineDigitResultFields& fields = r.nineDigit;
  fields.matchedStreetName = record.PrimaryName;
  SetFixedText(r.streetName, record.PrimaryName);
  // When an ordinal suffix or joined words had to be altered to reach the record, the parsed
  // street name shows the match's text instead of the record's name.
  const bool joined = fields.ordinalSuffixFlag != 0 || fields.joinedWordFlag != 0;
  SetFixedText(r.parsed.parsedStreetName, joined ? match.street : record.PrimaryName);
  r.streetParts.texts[LookupResultTexts::kPreDirection] = record.PreDirection;
  r.streetParts.texts[LookupResultTexts::kSuffix] = record.Suffix;
  r.streetParts.texts[LookupResultTexts::kPostDirection] = record.PostDirection;
  SetFixedText(r.parsed.parsedSuffix, match.suffix);
  SetFixedText(r.parsed.parsedSuffixWord, match.suffix);
  SetFixedText(r.parsed.parsedPreDirectional, match.preDirectional);
  SetFixedText(r.parsed.parsedPreDirectionalWord, match.preDirectional);
  SetFixedText(r.parsed.parsedPostDirectional, match.postDirectional);
  SetFixedText(r.parsed.parsedPostDirectionalWord, match.postDirectional);
  SetFixedText(r.primaryNumber, match.primaryNumber);
  SetFixedText(fields.matchedPrimaryNumber, match.primaryNumber);
  SetFixedText(r.parsed.parsedPrimaryNumber, match.primaryNumber);
  const char parity = record.PrimaryOddEvenFlag3;
  // 0x10 stands for odd and 0x20 for even; a record with any other flag gets 0x30, both bits
  // together.
  r.primaryParityCode = parity == 'O' ? 0x10 : parity == 'E' ? 0x20 : 0x30;
  SetFixedText(r.primaryLow, record.PrimaryLow);
  SetFixedText(r.primaryHigh, record.PrimaryHigh);
  BuildSecondary(record, match);
  // For PO Box and rural route records the box number also fills the secondary number. This has to
  // follow BuildSecondary so that it replaces a unit number, and BuildDeliveryPoint excludes both
  // types so that the box is still read as a primary number.
  if (type == 'P' || type == 'R') SetFixedText(fields.matchedSecondaryNumber, match.primaryNumber);
}

void AddressComponentBuilder::BuildSecondary(const Zip4DetailRecord& record, const NineDigitMatch& match) {
  LookupResult& r = *result_;
  NineDigitResultFields& fields = r.nineDigit;
  const bool unit = !match.unitNumber.empty();
  if (unit) {
    SetFixedText(r.secondaryLow, record.RoomLow);
    // A record with a low room but no high one describes a single unit, so the low value serves as
    // both ends.
    SetFixedText(r.secondaryHigh, record.RoomHigh.empty() && !record.RoomLow.empty() ? record.RoomLow : record.RoomHigh);
    SetFixedText(fields.matchedSecondaryNumber, match.unitNumber);
    // A flag other than B, O or E leaves the parity code as it was.
    const char parity = record.RoomOddEvenFlag;
    if (parity == 'B') r.secondaryParityCode = 0xC0;
    if (parity == 'O') r.secondaryParityCode = 0x80;
    if (parity == 'E') r.secondaryParityCode = 0x40;
    SetFixedText(r.parsed.parsedSecondaryNumber, match.unitNumber);
  }
  // Without a unit number, the designator is still reported if the input's one agreed exactly with
  // the record's. Otherwise the unit fields stay untouched.
  if (!unit && !match.designatorExact) return;
  SetFixedText(r.parsed.parsedUnitDesignator, match.designatorExact ? record.RoomKeyword : match.reportedDesignator);
  r.SetUnitDesignator(record.RoomKeyword);
  SetFixedText(fields.matchedUnitDesignator, record.RoomKeyword);
}

void AddressComponentBuilder::BuildCodes(const Zip4DetailRecord& record, const NineDigitMatch& match, char type) {
  LookupResult& r = *result_;
  const bool markUnit = type == 'P' || type == 'R' || r.secondaryLow[0] != '\0' || match.designatorExact;
  const std::uint8_t mark =
      markUnit ? kUnitMark : (!match.reportedSecondary.empty() || type == 'H') ? std::uint8_t{' '} : kUnitMark;
  r.recordTypeCode = RecordTypeCodeOf(mark, type) & 0x3F;
  bfbuf_->match.record_type_code = r.recordTypeCode;
  r.recordKind = RecordKindOf(static_cast<std::uint8_t>(type));
  SetFixedText(r.carrierRoute, record.CarrierRoute, 4);
  r.carrierRouteCode = ParseCarrierRouteText(record.CarrierRoute.substr(0, std::min<std::size_t>(4, record.CarrierRoute.size())));
  r.nineDigit.lacsListed = record.LacsIndicator == 'Y' ? 1 : 0;
  binaryWorkspace_->lacsByte = r.nineDigit.lacsListed;
}

// Chooses the number behind the delivery point. A matched secondary number decides it except for
// types F, P and R, which use the primary number. A type H record without a secondary number gets
// 99, and the missing unit is flagged in the result and in bfbuf.
void AddressComponentBuilder::BuildDeliveryPoint(const NineDigitMatch& match, char type) {
  LookupResult& r = *result_;
  const bool secondary = r.nineDigit.matchedSecondaryNumber[0] != '\0';
  if (secondary && type != 'F' && type != 'P' && type != 'R') {
    const bool low = r.secondaryLow[0] != '\0', high = r.secondaryHigh[0] != '\0';
    DeliveryPointFromSecondary(match.unitNumber, low && high ? 0xC0 : low ? 2 : high ? 4 : 0);
  } else if (type != 'H' || secondary) {
    DeliveryPointFromPrimary(match.primaryNumber);
  } else {
    StoreDeliveryPoint(99);
    r.nineDigit.highriseWithoutUnit = 1;
    bfbuf_->highrise_without_unit = 1;
  }
}

void AddressComponentBuilder::BuildLastLine(const Zip4DetailRecord& record) {
  LookupResult& r = *result_;
  std::string city;
  // Word group 0 supplies the city. Its text also covers what follows the city on the last line,
  // so the tail length is cut off its end.
  if (table_->groupCount > 0 && table_->AlternativeCount(0) > 0) {
    city = table_->TextFromAlternative(*table_->LastAlternative(0), true);
    // A negative tail length counts as 0, and a tail longer than the text leaves an empty city
    // instead of wrapping the unsigned subtraction.
    const auto tail = static_cast<std::size_t>(std::max(afbuf_->last_line_tail_length, 0));
    city.resize(city.size() > tail ? city.size() - tail : 0);
  }
  SetFixedText(r.parsed.parsedCity, city);
  // Blanks and case are ignored, so "Mc Lean" and "MCLEAN" count as the same city and the record's
  // spelling is reported.
  const bool sameCity = WithoutBlanksUpper(city) == WithoutBlanksUpper(record.CityName);
  const bool lineClassCity = afbuf_->line_class == 3 && !(afbuf_->city_state_flag != 0 && afbuf_->city_word == 0);
  SetFixedText(r.cityName, sameCity || lineClassCity ? record.CityName : city);
  const std::string& nine = afbuf_->nine_digit_text;
  const std::string zip = PartOf(nine, 0, 5), addOn = PartOf(nine, 5, 4);
  r.SetZip(ValueOf(zip));
  // With fewer than six digits in the text the add-on part is empty and this becomes 0.
  r.assignedCodes.zip4 = ValueOf(addOn);
  r.assignedCodes.Normalize();
  // Needs the delivery point stored by BuildDeliveryPoint, since both the last line and the
  // barcode digits end in it.
  const std::string point = TwoDigits(r.assignedCodes.deliveryPoint);
  SetFixedText(r.nineDigit.lastLine,
               city + " " + std::string(FixedText(r.stateName)) + " " + zip + "-" + addOn + "-" + point);
  // Nine digits and a two-digit point make eleven digits when the input text is complete.
  r.nineDigit.barcodeDigits = PartOf(nine, 0, 9) + point;
}

void AddressComponentBuilder::BuildLines(const Zip4DetailRecord& record, const NineDigitMatch& match, char type) {
  LookupResult& r = *result_;
  NineDigitResultFields& fields = r.nineDigit;
  const std::int32_t line = match.line;
  fields.streetLine = line;
  if (type == 'S') {
    if (!match.unitNumber.empty()) fields.unitLine = line;
    if (IsZipFlag40(r.assignedCodes.zip) != 0) afbuf_->zip_flag40 = 1;
  }
  bfbuf_->address_line = line;
  if (type == 'P') {
    fields.poBoxLine = line;
    SetFixedText(r.deliveryLine, "PO BOX " + match.primaryNumber);
  } else if (type == 'R') {
    fields.ruralRouteLine = line;
    SetFixedText(r.deliveryLine, record.PrimaryName + " BOX " + match.primaryNumber);
  } else {
    SetFixedText(r.deliveryLine, DeliveryLineOf(record, match));
  }
  if (!fields.matchedFirmName.empty()) fields.firmLineIndex = line + 1;
  if (record.AddonLow.empty()) {
    r.addonLow = r.addonHigh = r.assignedCodes.zip4;
  } else {
    r.addonLow = ValueOf(record.AddonLow);
    r.addonHigh = ValueOf(record.AddonHigh);
  }
  if (table_->AlternativeCount(line) > 0) afbuf_->address_line_position = table_->FirstAlternative(line)->first;
  r.financeNumber = ValueOf(record.FinanceNumber);
  r.countyCode = record.GetCountyCode();
  r.congressionalDistrict = static_cast<std::int16_t>(ValueOf(record.CongressionalDistrict));
  fields.lastLineNumber.fill('\0');
  std::copy_n(record.LastLineKey.begin(), std::min<std::size_t>(7, record.LastLineKey.size()),
              fields.lastLineNumber.begin());
  fields.firmLineUsed = firmLineUsed_() ? 1 : 0;
}

// Joins the parts with single blanks, for example "123 N MAIN ST APT 5". The name and directionals
// are the record's; the numbers are the match's.
std::string AddressComponentBuilder::DeliveryLineOf(const Zip4DetailRecord& record,
                                                    const NineDigitMatch& match) const {
  std::string text = match.primaryNumber + " ";
  for (const std::string* part : {&record.PreDirection, &record.PrimaryName, &record.Suffix, &record.PostDirection}) {
    // Empty directionals and suffixes are skipped so that no double blanks arise. The street name
    // is added even when empty.
    if (!part->empty() || part == &record.PrimaryName) text += *part + " ";
  }
  const std::string& designator = record.RoomKeyword;
  text += designator;
  if (!match.unitNumber.empty()) {
    // A unit number without a designator on the record is written with "#", as in "# 5".
    text += (designator.empty() ? "#" : "") + std::string(" ") + match.unitNumber;
  } else if (!match.reportedSecondary.empty() && designator.empty()) {
    text += (match.reportedDesignator.empty() ? std::string("#") : match.reportedDesignator) + " " +
            match.reportedSecondary;
  }
  const NineDigitResultFields& fields = result_->nineDigit;
  const std::string pmb = result_->GetPmbNumber();
  if (!pmb.empty() && fields.pmbLine == match.line) {
    // The text still ends in a blank when no designator or secondary was added, so a blank is
    // inserted just where one is missing.
    if (text.empty() || text.back() != ' ') text += ' ';
    text += "PMB " + pmb;
  }
  return text;
}
