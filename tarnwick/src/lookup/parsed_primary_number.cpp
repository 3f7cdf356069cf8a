// The primary number of the parsed input: read from the first words of the
// street line (with a hyphen form, a fraction, a split form or a letter),
// from the number before the street when the line begins with the unit,
// from the matched PO Box or route record, from the end of the line, or as
// the result kept it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "database/access/six_bit_code.h"
#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/parsed_input_words.h"
#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_match_workspace.h"
#include "support/fixed_text.h"

namespace {

// Finds the house number of the parsed input by trying sources in turn, each later one used only
// while the number is still empty, except that a matched box or route record replaces what the
// words gave. The word rules compare positions with the street-name span, so the street name has
// to be parsed beforehand. Higher positions lie further left in reading order: "greater than the
// name's end" means "in front of the name". Reading the words can also change the result, by
// appending a letter to its matched primary number, which is why ParsedPrimaryNumberCopy saves and
// restores that field.
constexpr std::int32_t kNumberNothingMatched = 0;
constexpr std::int32_t kNumberSecondaryRecord = 17;
constexpr std::int32_t kNumberRuralRoute = 36;
constexpr std::int32_t kNumberFirmRecord = 37;
constexpr std::int32_t kNumberPoBoxMatch = 48;
constexpr std::int32_t kNumberNoLetterAppend = 49;
constexpr std::int32_t kNumberPoBoxAddress = 1;
constexpr std::int32_t kNumberRouteAddress = 4;
constexpr int kNumberPunctuation = 5;
constexpr int kNumberMixed = 2;
constexpr int kNumberShortWord = 4;
constexpr int kNumberSlashClass = 12;
constexpr std::size_t kPackedNumberBytes = 40;
constexpr std::uint8_t kReadingsOpen = 0x80;
constexpr std::uint8_t kReadingsFlags = 0xC0;

// The words of one street line in reading order: w(1) its first word.
struct NumberLine {
  const InputTextTable& t;
  const WordAlternative& first;
  // Reading order runs against the positions, hence the negative step: w(3) is two words to the
  // right of the first.
  const WordAlternative& w(int k) const { return t.StepWord(first, -(k - 1)); }
  std::string text(int k) const { return ParsedWordText(t, w(k)); }
};

// The packed number of the matched record: of a group of readings the byte
// that closes it.
std::string DecodePackedNumber(const std::array<std::uint8_t, kPackedNumberBytes>& packed) {
  std::string out;
  // A zero byte ends the number before the array is full.
  for (std::size_t i = 0; i < packed.size() && packed[i] != 0; ++i) {
    std::uint8_t byte = packed[i];
    // Only a byte with bit 7 set and bit 6 clear starts the run to the closing byte; 0x85 does,
    // while 0xC5 is already the reading to use.
    if ((byte & kReadingsFlags) == kReadingsOpen) {
      while ((byte & kGroupFirst) == 0 && i + 1 < packed.size() && packed[i + 1] != 0) byte = packed[++i];
    }
    out += SixBitCharacterCode[byte & kCodeMask];
  }
  return out;
}

}  // namespace

std::string ZIP5::ParsedPrimaryNumber() {
  const LookupResult& r = *lookupContext.currentResult;
  const std::int32_t type = ParsedRecordType(r);
  // Record type 37 reports no primary number, and none of the other sources is tried.
  if (type == kNumberFirmRecord) return {};
  // Runs even if the record's number replaces the answer below, so its change to the matched
  // number can take place in either case.
  std::string number = PrimaryNumberFromWords();
  // Type 17 is excluded first, so such a record keeps the number read from the words even for a PO
  // Box or route address.
  const bool fromRecord = type != kNumberSecondaryRecord &&
                          (type == kNumberPoBoxMatch || type == kNumberRuralRoute ||
                           r.recordKind == kNumberPoBoxAddress || r.recordKind == kNumberRouteAddress);
  const auto& packed = binaryWorkspace_->currentRecord.packedNumber;
  if (fromRecord && packed[0] != 0) number = DecodePackedNumber(packed);
  if (number.empty() && afbuf_->endNumberFlag != 0) number = PrimaryNumberFromLineEnd();
  if (number.empty() && !FixedText(r.primaryNumber).empty()) {
    number = std::string(FixedText(r.primaryNumber));
    // A leading hyphen in the kept number becomes a zero: "-12" is reported as "012".
    if (number.front() == '-') number.front() = '0';
  }
  return number;
}

std::string ZIP5::ParsedPrimaryNumberCopy() {
  // The same number, without extending the matched number a second time.
  const auto matched = lookupContext.currentResult->nineDigit.matchedPrimaryNumber;
  std::string number = ParsedPrimaryNumber();
  // Undoes the letter that the call may have appended: a matched "12-34" that became "12-34A" in
  // the first parse would otherwise become "12-34AA".
  lookupContext.currentResult->nineDigit.matchedPrimaryNumber = matched;
  return number;
}

std::string ZIP5::PrimaryNumberFromWords() {
  const InputTextTable& t = *textTable_;
  const StreetMatchWorkspace& ws = *streetWorkspace_;
  LookupResult& r = *lookupContext.currentResult;
  const AFBUF& af = *afbuf_;
  int line = ws.wordGroup;
  // For a unique ZIP, or when no line was matched, the line is found from the street line's
  // position instead; a position outside the text gives -1 and so no number.
  if (r.uniqueZip == 1 || ws.wordGroup == -1) {
    const int p = af.streetLinePosition;
    line = p >= 0 && p < t.positionCount ? t.WordAt(p) : -1;
  }
  if (line < 0 || line >= t.groupCount || line >= kMaxWordGroups || t.AlternativeCount(line) <= 0) return {};
  // The last alternative has the highest position and is therefore the first word in reading
  // order.
  const NumberLine words{t, *t.LastAlternative(line)};
  const WordAlternative& w1 = words.w(1);
  const WordAlternative& w2 = words.w(2);
  const WordAlternative& w3 = words.w(3);
  const std::int32_t type = ParsedRecordType(r);
  const int s = streetNameStart;
  const int nameEnd = streetNameStart + streetNameLength;
  const auto unitPath = [&]() -> std::string {
    const std::int32_t u = ws.spanState.designatorStart;
    // Applies only when the line opens with the unit designator and the street name follows it.
    if (w1.first != u || s == 0 || u <= s) return {};
    const WordAlternative& p1 = t.StepWord(t.WordCovering(s + streetNameLength - 1), 1);
    // The word before the name is a directional, and the distance of 3 leaves exactly two words
    // between it and the designator: in "APT 5 12 N MAIN ST" these are 5 and 12, and 12 is the
    // house number.
    if (HasDirectionalEntry(p1) && t.WordCovering(u).index - p1.index == 3) {
      return ParsedWordText(t, t.StepWord(p1, 1));
    }
    return p1.kind == kWordLetters ? std::string() : ParsedWordText(t, p1);
  };
  const auto letterPath = [&]() -> std::string {
    // A one-character word before a number belongs to the number, as in "W 123", unless that
    // number is itself the start of the street name.
    if (w1.index > 0 && w1.length == 1 && w2.kind == kWordDigits && w2.first != s) {
      return words.text(1) + " " + words.text(2);
    }
    return unitPath();
  };
  if (w1.kind == kNumberPunctuation) return unitPath();
  // A word of letters followed by punctuation is not sent away here, because it may open a hyphen
  // form such as "A-12".
  if (w1.kind == kWordLetters && w2.kind != kNumberPunctuation) return letterPath();
  // The line begins with the street name, so no number stands in front of it.
  if (w1.first == s) return w1.kind == kWordLetters ? letterPath() : unitPath();
  std::string number = words.text(1);
  // The third word has to be shorter than four characters and lie in front of the name: "12-34
  // MAIN ST" gives "12-34", but "12-3456 MAIN ST" does not take this branch.
  if (w2.kind == kNumberPunctuation && w2.length == 1 && w3.length < kNumberShortWord && w3.first > nameEnd) {
    number += "-" + words.text(3);
    const WordAlternative& w4 = words.w(4);
    const WordAlternative& w5 = words.w(5);
    // A single letter after the hyphen form joins the number, as in "12-34 A MAIN ST". A letter
    // that reads as E or W is left out, as it may be the predirectional, and more words have to
    // follow.
    if (type != kNumberNothingMatched && w4.kind == kWordLetters && w4.length == 1 && !ReadsEastOrWest(w4.first) &&
        w5.index >= 1 && w5.kind != kNumberPunctuation && w4.first > nameEnd) {
      const std::string letter = words.text(4);
      number += letter;
      const std::string matched(FixedText(r.nineDigit.matchedPrimaryNumber));
      // The matched number gets the same letter, so that both stay in step; record type 49 is
      // exempt.
      if (!matched.empty() && type != kNumberNoLetterAppend) SetFixedText(r.nineDigit.matchedPrimaryNumber, matched + letter);
    }
    return number;
  }
  // In "1/2" the last character has the word's lowest position, so first + 1 is the slash. "123
  // 1/2 MAIN ST" gives "123 1/2".
  if ((w1.index >= 1 && IsFractionAt(w2.first)) || (w2.kind == kNumberMixed && PositionClass(w2.first + 1) == kNumberSlashClass)) {
    return number + " " + words.text(2);
  }
  if (w1.index > 2) {
    const int w4first = words.w(4).first;
    // The fourth word has to be the name or its predirectional, which proves that words two and
    // three belong to the number.
    if (w4first == s || (predirectionalPosition != 0 && w4first == predirectionalPosition)) {
      const bool slashFirst = w2.kind == kNumberMixed && w2.length == 2 && PositionClass(w2.first) == kNumberSlashClass &&
                              w3.kind == kWordDigits;
      const bool slashSecond = w2.kind == kWordDigits && w3.kind == kNumberMixed && w3.length == 2 &&
                               PositionClass(w3.first + 1) == kNumberSlashClass;
      // The fraction was split beside its slash, as "1/" and "2" or as "1" and "/2"; joined
      // without a blank, both give "123 1/2".
      if (slashFirst || slashSecond) return number + " " + words.text(2) + words.text(3);
      // Two single digits without a slash are kept apart: "123 1 2".
      if (w2.kind == kWordDigits && w2.length == 1 && w3.kind == kWordDigits && w3.length == 1) {
        return number + " " + words.text(2) + " " + words.text(3);
      }
    }
  }
  // "123 A MAIN ST" gives "123A", while an E or W stays out of the number. Unlike the hyphen form,
  // this leaves the matched number unchanged.
  if (type != kNumberNothingMatched && w2.kind == kWordLetters && w2.length == 1 && !ReadsEastOrWest(w2.first) &&
      w3.index >= 1 && w2.first > nameEnd) {
    return number + words.text(2);
  }
  return number;
}

std::string ZIP5::PrimaryNumberFromLineEnd() {
  const InputTextTable& t = *textTable_;
  const StreetMatchWorkspace& ws = *streetWorkspace_;
  const AFBUF& af = *afbuf_;
  const int line = ws.wordGroup;
  const int second = af.secondStreetLinePosition;
  const bool secondLine = af.secondStreetLineFlag != 0 && second >= 0 && second < t.positionCount && t.WordAt(second) == line;
  // The second street line is not searched for a number at its end; the remaining tests keep the
  // line index within the table.
  if (secondLine || line < 0 || line >= t.groupCount || line >= kMaxWordGroups || t.AlternativeCount(line) <= 0) return {};
  const WordAlternative& e1 = *t.FirstAlternative(line);
  const WordAlternative& e2 = t.StepWord(e1, 1);
  const WordAlternative& e3 = t.StepWord(e1, 2);
  const WordAlternative& w1 = *t.LastAlternative(line);
  // A number is sought at the end only if the line begins with letters, as in "MAIN ST 12". A last
  // word of letters counts only with punctuation next to it.
  if (w1.kind != kWordLetters || e1.kind == kNumberPunctuation || (e1.kind == kWordLetters && e2.kind != kNumberPunctuation)) {
    return {};
  }
  // On a route address, a last word that ends where the route ends is the route's own number, not
  // a house number.
  if (lookupContext.currentResult->recordKind == kNumberRouteAddress &&
      e1.LastPosition() == binaryWorkspace_->currentRecord.routeEndPosition) {
    return {};
  }
  std::string number = ParsedWordText(t, e1);
  if (e2.kind == kNumberPunctuation && e2.length == 1 && e3.length < kNumberShortWord) number += "-" + ParsedWordText(t, e3);
  return number;
}
