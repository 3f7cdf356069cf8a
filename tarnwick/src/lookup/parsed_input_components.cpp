// The parsed input of a matched lookup: the components the parse found in
// the caller's input, stored as plain texts in the result's parsed block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "database/access/coded_words.h"
#include "database/access/six_bit_code.h"
#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/parsed_input_words.h"
#include "lookup/zip5.h"
#include "result/standardization/extraneous_text_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"
#include "street/numbers/house_number_span.h"
#include "support/fixed_text.h"

namespace {

// Splits the input of a matched lookup into its components and writes them as plain texts into the
// result's parsed block. SetTheParsedInput drives the component methods in an order that matters:
// the street name may set the name span that later steps compare with, the stored primary number
// tells the secondary number apart from it, and the secondary and unit steps may zero workspace
// positions that others read. A higher text position lies further left in reading order, so
// stepping a word by 1 goes towards the start of the line. Suffixes and directionals without a
// recorded span are looked for by a walk from the search anchor.
constexpr std::int32_t kPoBoxAddress = 1;
constexpr std::int32_t kRouteAddress = 4;
constexpr std::int32_t kSecondaryRecordType = 17;
constexpr std::int32_t kNumberSignDesignator = 200;
constexpr std::int32_t kLevelDesignatorFlag = 0x40;
constexpr int kDesignatorCodeBits = 0x3F;
constexpr int kPunctuationKind = 5;
constexpr std::uint8_t kOpensReadings = 0x80;
constexpr std::uint8_t kUsedReading = 0x40;
constexpr std::uint8_t kUnreadableCode = 0x2F;
constexpr std::size_t kLevelTextWidth = 4;

// The packed text of a choice for at most count characters: of a group of
// readings (opened by a byte with bit 7) the byte with bit 6; the
// unreadable character becomes a blank.
std::string DecodeChoiceText(const std::string& packed, int count) {
  // count limits the characters produced, not the bytes read, because a group of readings spends
  // several bytes on one character: 0x81 0x42 gives a single character, taken from 0x42.
  std::string out;
  std::size_t i = 0;
  while (i < packed.size() && static_cast<int>(out.size()) < count) {
    auto byte = static_cast<std::uint8_t>(packed[i]);
    // The used reading also closes its group, so the byte after it starts the next character. If
    // no byte has bit 6, the last packed byte is taken and the loop still ends.
    if ((byte & kOpensReadings) != 0) {
      while ((byte & kUsedReading) == 0 && i + 1 < packed.size()) byte = static_cast<std::uint8_t>(packed[++i]);
    }
    ++i;
    // Bit 6 is masked out first so that the unreadable code is also recognised as the used reading
    // of a group: 0x6F becomes 0x2F and gives a blank.
    if ((byte & ~kUsedReading) == kUnreadableCode) {
      out += ' ';
    } else {
      out += SixBitCharacterCode[byte & kCodeMask];
    }
  }
  return out;
}

constexpr std::int32_t kBoxRecordType = 48;
constexpr std::int32_t kRouteRecordType = 20;
constexpr std::int32_t kContractRecordType = 36;

// The street step stored the answer (it records the street line), and no
// PO Box or route answer took its place since.
bool IsStreetAnswer(const LookupResult& r) {
  // Only the low six bits hold the record type; the higher bits must not take part in the
  // comparisons below.
  const std::int32_t type = r.recordTypeCode & 0x3F;
  return r.standardization.streetLineIndex >= 0 && r.recordKind != kPoBoxAddress && r.recordKind != kRouteAddress &&
         type != kBoxRecordType && type != kRouteRecordType && type != kContractRecordType;
}

// An empty part counts as not contained. The directional callers then return that empty text
// itself, which is the same result as dropping it.
bool ContainsText(std::string_view text, const std::string& part) {
  return !part.empty() && text.find(part) != std::string_view::npos;
}

}  // namespace

void ZIP5::SetTheParsedInput(vqm::LookupData* data) {
  // Without a current result there is nowhere to store the components; the methods called below
  // dereference it without a further test.
  if (lookupContext.currentResult == nullptr) return;
  LookupResult& r = *lookupContext.currentResult;
  ParsedParts& parsed = r.parsed;
  StartTiming("SetTheParsedInput");
  // Has to come first: building the name may set streetNameStart and streetNameLength, which the
  // number and directional steps compare positions with, and the directionals are later checked
  // against the stored name.
  SetFixedText(parsed.parsedStreetName, ParsedStreetName(data));
  // Called once here, since reading the number can append a letter to the matched primary number
  // of the result, and a second call would append it again.
  SetFixedText(parsed.parsedPrimaryNumber, ParsedPrimaryNumber());
  if (r.recordKind == kRouteAddress) {
    SetFixedText(parsed.parsedRouteNumber, FixedText(binaryWorkspace_->currentRecord.routeText));
  }
  // Needs the primary number stored above, because a choice that only repeats the house number is
  // passed over. It also has to run before the unit designator step, which may zero the
  // designatorStart compared here.
  SetFixedText(parsed.parsedSecondaryNumber, ParsedSecondaryNumber());
  // A street answer's matched number is its secondary number; the street
  // choice it was stored with reads the house number. A suite SuiteLink
  // found for the firm stays: the input had no unit.
  if (IsStreetAnswer(r) && r.suiteLinkDetail.matched == 0) {
    // Both texts are replaced even when the parse found no secondary number, so the house number
    // of the street choice does not stay behind as a unit.
    SetFixedText(r.numberText, FixedText(parsed.parsedSecondaryNumber));
    SetFixedText(r.numberAsRead, FixedText(parsed.parsedSecondaryNumber));
  }
  SetFixedText(parsed.parsedUnitDesignator, ParsedUnitDesignator());
  // The state text is stored only if the state search ended with status 0 and the last-line fields
  // are not marked as absent; otherwise the field receives an empty text.
  const bool stateFound = afbuf_->stateSearch.status == 0 && r.noLastLineFields == 0;
  SetFixedText(parsed.parsedName32,
               stateFound ? ParsedWordText(*textTable_, textTable_->WordCovering(afbuf_->state_position)) : "");
  SetFixedText(parsed.parsedCity, ParsedCity());
  // PO Box and route addresses skip the suffix and directional steps, so those fields keep
  // whatever they held before the call.
  if (r.recordKind != kPoBoxAddress && r.recordKind != kRouteAddress) {
    SetFixedText(parsed.parsedSuffix, ParsedSuffix());
    SetFixedText(parsed.parsedPreDirectional, ParsedPredirectional());
    SetFixedText(parsed.parsedPostDirectional, ParsedPostdirectional());
    // The three Word fields prefer the characters as they stand in the input, while the fields
    // above prefer the standard form of the same component.
    SetFixedText(parsed.parsedSuffixWord, ParsedSuffixText());
    SetFixedText(parsed.parsedPreDirectionalWord, ParsedPredirectionalText(false));
    SetFixedText(parsed.parsedPostDirectionalWord, ParsedPostdirectionalText());
  }
  std::uint8_t wholeSegment = 0;
  std::uint8_t unitPassed = 0;
  // The call also reports through wholeSegment whether the text is a whole segment, which decides
  // below whether the text is cleaned.
  std::string extraneous = ExtraneousText().BuildExtraneousText(wholeSegment, unitPassed);
  StoreExtraneousText(std::move(extraneous), wholeSegment != 0);
  StopTiming("SetTheParsedInput");
}

void ZIP5::StoreExtraneousText(std::string text, bool wholeSegment) {
  if (lookupContext.currentResult == nullptr) return;
  static constexpr std::string_view kBareMarks[] = {"#", "-", ")", "!", "?", "- ", "( )"};
  // The whole text has to equal one of the marks: "#" is dropped, "# 5" is kept.
  if (std::find(std::begin(kBareMarks), std::end(kBareMarks), text) != std::end(kBareMarks)) text.clear();
  if (!wholeSegment) ExtraneousText().CleanExtraneousText(text);
  SetFixedText(lookupContext.currentResult->parsed.parsedSecondaryText, text);
}

std::string ZIP5::ParsedSecondaryNumber() {
  LookupResult& r = *lookupContext.currentResult;
  StreetMatchWorkspace& ws = *streetWorkspace_;
  const std::int32_t a = ws.secondaryNumberPosition;
  // The position kept as the secondary number is really the designator word itself, or, in the
  // next test, a postdirectional that was not kept. Either way there is no secondary number.
  const bool unitIsNumber = ws.spanState.designatorStart == a && r.candidateSecondaryFlag != 0;
  const bool postdirectionalIsNumber = a > 0 && a == ws.postdirectionalPosition && r.postDirectionalCode >= 1 &&
                                       ws.postdirectionalKept == 0;
  if (unitIsNumber || postdirectionalIsNumber) {
    // Position and word are zeroed together, so that later readers of the workspace do not take
    // the rejected word for a secondary number.
    ws.secondaryNumberPosition = 0;
    ws.secondaryNumberWord = 0;
    return {};
  }
  const StreetCandidateMatcher& m = *candidateMatcher_;
  if (m.choiceMatched != 0 || m.extendedByRecord != 0 || r.matchSecondaryFlag != 0) return {};
  // The matcher's choices go before the matched record: once there is a choice, its answer stands
  // even if it is empty, and the record's number is not consulted.
  if (!m.choices.empty()) return SecondaryNumberFromChoices();
  if (ParsedRecordType(r) == kSecondaryRecordType) return std::string(FixedText(r.nineDigit.matchedSecondaryNumber));
  return {};
}

std::string ZIP5::SecondaryNumberFromChoices() {
  StreetCandidateMatcher& m = *candidateMatcher_;
  if (m.choices.empty()) return {};
  if (m.choices.size() > 1) {
    // Sorts the matcher's own list, so anything that reads the choices afterwards sees the new
    // order. Choices that rank equal keep the order in which they were added.
    std::stable_sort(m.choices.begin(), m.choices.end(),
                     [](const StreetChoice& a, const StreetChoice& b) { return a.SortsBefore(b); });
  }
  LookupResult& r = *lookupContext.currentResult;
  // WordAt gives the line that a position belongs to; -1 stands for no street line when no word
  // covers the position.
  const int streetLine = textTable_->WordCovering(afbuf_->streetLinePosition).length > 0
                             ? textTable_->WordAt(afbuf_->streetLinePosition)
                             : -1;
  // The choice over the house number itself is the number the ranges were
  // searched with, never the secondary number.
  const int numberLine = streetWorkspace_->wordGroup != -1 ? streetWorkspace_->wordGroup : streetLine;
  const std::string_view number = FixedText(r.parsed.parsedPrimaryNumber);
  // Takes the best-ranked choice that is not the house number. If each choice is the house number,
  // the input has no secondary number.
  const auto unit = std::find_if(m.choices.begin(), m.choices.end(), [&](const StreetChoice& c) {
    return !ChoiceIsHouseNumber(*textTable_, numberLine, c, number);
  });
  if (unit == m.choices.end()) return {};
  const StreetChoice& choice = *unit;
  if (r.suiteLinkCodes[LookupResult::kSuiteLinkIndicator] == 'Y' && r.nineDigit.streetLine == streetLine &&
      choice.wordGroup == streetLine + 1) {
    return {};
  }
  std::string text = DecodeChoiceText(choice.text, choice.length);
  // The line that held the secondary number, for the standardization and
  // the detail record.
  if (!text.empty() && choice.wordGroup >= 0) {
    // Both line indices are set together, and only for a text that was really read; otherwise the
    // values from earlier steps remain.
    r.standardization.secondaryLineIndex = choice.wordGroup;
    r.secondaryLineIndex = choice.wordGroup;
  }
  return text;
}

std::string ZIP5::ParsedUnitDesignator() {
  LookupResult& r = *lookupContext.currentResult;
  StreetMatchWorkspace& ws = *streetWorkspace_;
  const std::int32_t u = ws.spanState.designatorStart;
  // A match flagged as secondary that has neither a matched number nor a designator code leaves
  // nothing to name.
  if (r.matchSecondaryFlag != 0 && FixedText(r.nineDigit.matchedSecondaryNumber).empty() &&
      r.standardization.unitDesignatorCode == 0) {
    return {};
  }
  if (u == ws.startPosition && u == ws.postdirectionalPosition) {
    // The supposed designator coincides with the match start and the postdirectional. Position and
    // code are both cleared, so the searches for suffix and directionals that follow do not anchor
    // on this word as a unit.
    ws.spanState.designatorStart = 0;
    r.standardization.unitDesignatorCode = 0;
    return {};
  }
  const StreetCandidateMatcher& m = *candidateMatcher_;
  if (m.choiceMatched != 0 || (m.designatorMark == 0 && r.standardization.unitDesignatorCode == 0)) return {};
  // The unit designator's position goes before the level's; the level is used only when no unit
  // designator was located.
  const std::int32_t at = u != 0 ? u : ws.spanState.levelStart;
  // With no word to read in the input, the designator is derived from the stored code alone.
  if (at == 0 || at == -1) {
    const std::int32_t code = r.standardization.unitDesignatorCode;
    if (code == 0) return {};
    // Has to be tested before the level flag: 200 is 0xC8 and contains bit 0x40, so it would
    // otherwise be read as level code 8.
    if (code == kNumberSignDesignator) return "#";
    return (code & kLevelDesignatorFlag) != 0 ? LevelDesignatorText(code) : UnitDesignatorText(code);
  }
  const WordAlternative& w = textTable_->WordCovering(at);
  const std::string text = ParsedWordText(*textTable_, w);
  // A lone punctuation mark that reads as "#" or as nothing is the number sign; this is settled
  // before the lexicon is asked.
  if ((text.empty() || text == "#") && w.kind == kPunctuationKind && w.length == 1) return "#";
  // The first code with an entry decides, in the order unit, level, code nine. A word with none of
  // them is returned as it stands in the input.
  if (ParsedWordHasCode(lexicon_, w, kParsedUnitCode)) return UnitDesignatorText(ParsedWordCodeValue(lexicon_, w, kParsedUnitCode));
  if (ParsedWordHasCode(lexicon_, w, kParsedLevelCode)) {
    return LevelDesignatorText(ParsedWordCodeValue(lexicon_, w, kParsedLevelCode));
  }
  if (ParsedWordHasCode(lexicon_, w, kParsedCodeNine)) return CodedWord(ParsedWordCodeValue(lexicon_, w, kParsedCodeNine), kParsedCodeNine).GetText();
  return text;
}

// Only the low six bits select the text, so flag bits may be left in the code. A code without a
// text gives an empty string.
std::string ZIP5::UnitDesignatorText(int code) {
  const char* text = GetUnitDesignatorText(code & kDesignatorCodeBits);
  return text != nullptr ? std::string(text) : std::string();
}

std::string ZIP5::LevelDesignatorText(int code) {
  const char* text = GetLevelDesignatorText(code & kDesignatorCodeBits);
  // Level texts are cut to their first four characters; shorter ones are unchanged.
  return text != nullptr ? std::string(text).substr(0, kLevelTextWidth) : std::string();
}

std::string ZIP5::ParsedCity() {
  const InputTextTable& t = *textTable_;
  const AFBUF& af = *afbuf_;
  int start = af.city_position;
  int limit = af.city_end_position;
  // Position 0 or below means that no city was located.
  if (start <= 0) return {};
  if (limit >= 0 && limit < t.positionCount && t.WordAt(limit) == 0 && t.groupCount > 0) {
    limit = t.GroupStart(0) + t.GroupLength(0);
    const AFBUF::StateSearchRecord& state = af.stateSearch;
    if (state.stateValue != 0 && state.length != 0 && start < state.position + state.length) {
      // Skips the state and the blank next to it: a state at position 6 with length 2 moves a
      // start below 8 to 9. Without this the state would be read as part of the city.
      start = state.position + state.length + 1;
    }
  }
  std::string city;
  bool joinNext = false;
  bool first = true;
  for (const WordAlternative* w = &t.WordCovering(start); w->length > 0; w = &t.StepWord(*w, 1)) {
    // A word reaching beyond the limit is left out whole; no part of it is added.
    const int high = w->LastPosition();
    if (high <= 0 || high > limit) break;
    const bool joined = w->kind == kPunctuationKind && w->length == 1;
    const std::string text = ParsedWordText(t, *w);
    // The walk goes from the last word to the first, so each text is put in front. A single
    // punctuation mark takes no blank on either side: SALEM, "-", WINSTON becomes "WINSTON-SALEM".
    city = (first || joined || joinNext) ? text + city : text + " " + city;
    joinNext = joined;
    first = false;
  }
  return city;
}

std::string ZIP5::ParsedSuffix() {
  // No recorded position: the text search answers instead, and its fallback gives the standard
  // form.
  if (suffixPosition == 0) return ParsedSuffixText();
  const int value = ParsedWordCodeValue(lexicon_, textTable_->WordCovering(suffixPosition), kParsedSuffixCode);
  return CodedWord(value, kSuffixWord).GetText();
}

std::string ZIP5::ParsedSuffixText() {
  if (suffixLength >= 1) {
    const int value = ParsedWordCodeValue(lexicon_, textTable_->WordCovering(suffixPosition), kParsedSuffixCode);
    // The span is inclusive, hence the -1: position 10 with length 3 reads 10 to 12. A word
    // without a suffix code gives no text, even though a span was recorded.
    return value == -1 ? std::string() : textTable_->PlainText(suffixPosition, suffixPosition + suffixLength - 1);
  }
  return streetWorkspace_->suffixCandidatePosition >= 1 ? FindSuffixAfterStreet() : std::string();
}

std::string ZIP5::FindSuffixAfterStreet() {
  const StreetMatchWorkspace& ws = *streetWorkspace_;
  const WordAlternative& hit = WalkFromAnchor(*textTable_, ws, ws.matchWordCount, [this](const WordAlternative& w) {
    return ParsedWordHasCode(lexicon_, w, kParsedSuffixCode);
  });
  // The walk returns the empty word when nothing stopped it, which is the sign that no suffix was
  // found.
  if (hit.length <= 0) return {};
  return CodedWord(ParsedWordCodeValue(lexicon_, hit, kParsedSuffixCode), kSuffixWord).GetText();
}

std::string ZIP5::ParsedPredirectional() {
  // The recorded position counts only if it lies left of the name. A name at 10 with length 5
  // fills 10 to 14 and a blank takes 15, so the directional has to start at 16 or higher.
  if (predirectionalPosition != 0 && predirectionalPosition > streetNameStart + streetNameLength) {
    const int value =
        ParsedWordCodeValue(lexicon_, textTable_->WordCovering(predirectionalPosition), kParsedDirectionalCode);
    return CodedWord(value, kDirectionalWord).GetText();
  }
  const std::string text = ParsedPredirectionalText(true);
  // A directional that already occurs in the stored street name is not given a second time.
  return ContainsText(FixedText(lookupContext.currentResult->parsed.parsedStreetName), text) ? std::string() : text;
}

std::string ZIP5::ParsedPredirectionalText(bool standardForm) {
  // Without a recorded span the walk decides, and its answer is the word as read, whatever
  // standardForm asks for.
  if (predirectionalLength < 1) return FindPredirectionalText();
  const int value =
      ParsedWordCodeValue(lexicon_, textTable_->WordCovering(predirectionalPosition), kParsedDirectionalCode);
  if (value == -1) return {};
  if (standardForm) return CodedWord(value, kDirectionalWord).GetText();
  return textTable_->PlainText(predirectionalPosition, predirectionalPosition + predirectionalLength - 1);
}

std::string ZIP5::FindPredirectionalText() {
  const StreetMatchWorkspace& ws = *streetWorkspace_;
  bool suffixSeen = false;
  bool otherSeen = false;
  std::string text;
  WalkFromAnchor(*textTable_, ws, ws.matchWordCount, [&](const WordAlternative& w) {
    // Level words are passed over without counting as part of the name.
    if (ParsedWordHasCode(lexicon_, w, kParsedLevelCode)) return false;
    if (ParsedWordHasCode(lexicon_, w, kParsedDirectionalCode)) {
      // A directional met before any name word stands behind the name, so the walk goes on. For
      // "12 N MAIN ST" it passes ST, counts MAIN and then takes N.
      if (!otherSeen) return false;
      if (ParsedWordCodeValue(lexicon_, w, kParsedDirectionalCode) != -1) text = ParsedWordText(*textTable_, w);
      return true;
    }
    // Only the first suffix word is passed over; a second one counts as a name word, as in a
    // street whose name is itself a suffix word.
    if (!suffixSeen && ParsedWordHasCode(lexicon_, w, kParsedSuffixCode)) {
      suffixSeen = true;
    } else if (w.kind == kWordDigits) {
      // A number ends the search, since a predirectional stands between the house number and the
      // name.
      return true;
    } else {
      otherSeen = true;
    }
    return false;
  });
  return text;
}

std::string ZIP5::ParsedPostdirectional() {
  const StreetMatchWorkspace& ws = *streetWorkspace_;
  const std::int32_t p = ws.postdirectionalPosition;
  const std::int32_t unitEnd = ws.selected.unitMatch.unitNumberEnd;
  // Mirrors the predirectional test: the position has to lie below the end of the name, and must
  // be neither the name's own start nor the end of the unit number.
  if (p != 0 && p < streetNameStart + streetNameLength && p != streetNameStart && p != unitEnd) {
    const int value = ParsedWordCodeValue(lexicon_, textTable_->WordCovering(p), kParsedDirectionalCode);
    return CodedWord(value, kDirectionalWord).GetText();
  }
  const std::string text = ParsedPostdirectionalText();
  return ContainsText(FixedText(lookupContext.currentResult->parsed.parsedStreetName), text) ? std::string() : text;
}

std::string ZIP5::ParsedPostdirectionalText() {
  const StreetMatchWorkspace& ws = *streetWorkspace_;
  std::string text;
  WalkFromAnchor(*textTable_, ws, ws.matchWordCount, [&](const WordAlternative& w) {
    // Words already known as the name's start, the end of the unit number or the directional
    // candidate are not taken as the postdirectional.
    const bool counted = w.first != streetNameStart && w.first != ws.selected.unitMatch.unitNumberEnd &&
                         w.first != ws.directionalCandidatePosition;
    if (counted && ParsedWordHasCode(lexicon_, w, kParsedDirectionalCode)) {
      if (ParsedWordCodeValue(lexicon_, w, kParsedDirectionalCode) != -1) text = ParsedWordText(*textTable_, w);
      return true;
    }
    // The suffix ends the search, because a postdirectional follows it: "MAIN ST N" gives N, while
    // "N MAIN ST" stops at ST and gives nothing.
    return ParsedWordHasCode(lexicon_, w, kParsedSuffixCode);
  });
  return text;
}

bool ZIP5::HasDirectionalEntry(const WordAlternative& w) const {
  return ParsedWordHasCode(lexicon_, w, kParsedDirectionalCode);
}

// Asks for more than the lexicon entry: the word's text itself must also pass as a directional
// word.
bool ZIP5::IsSpelledDirectional(const WordAlternative& w) const {
  return HasDirectionalEntry(w) && IsDirectionalWord(ParsedWordText(*textTable_, w));
}
