/*
 * Builds, extends, filters and reads the list of street choices that the matching compares.
 * Choices come from number words, from decoded street records, or from joining two existing ones,
 * and they take their word group and pair mark from the number-sign record and their designator
 * mark from the matcher, so those must be set first. Order in the list matters: a joined choice
 * goes to the front, and the preference methods look only at the first two. Those methods need a
 * non-empty list, while TextOfPositions gives text only when the list is empty.
 */
#include "street/candidates/street_candidate_matcher.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"

namespace {

constexpr std::size_t kMatcherTextLimit = 40;

// The length is bounded because a name may fill all 40 bytes without a terminator.
std::string MatcherNameText(const char (&name)[40]) { return std::string(name, strnlen(name, sizeof name)); }

// The reading-order digits of a number word's code; empty for any other code.
std::string MatcherNumberText(int code) {
  if (code >= 1 && code <= 9) return std::string(1, static_cast<char>('0' + code));
  // The units digit is put before the ten, so code 15 gives the text 51; code 93 on the next line
  // gives 3.
  if (code >= 10 && code <= 19) return std::string{static_cast<char>('0' + code - 10), '1'};
  if (code >= 91 && code <= 99) return std::string(1, static_cast<char>('0' + code - 90));
  if (code == 100) return "10";
  return {};
}

// Byte length of the position that begins at offset i of a reading-order
// text: a byte with bit 7 set and bit 6 clear opens a run that ends with the
// first later byte carrying bit 6; a run left open ends with the text.
std::size_t MatcherPositionBytes(const std::string& bytes, std::size_t i) {
  const auto first = static_cast<unsigned char>(bytes[i]);
  if ((first & 0xC0) != 0x80) return 1;
  // With bytes 85 05 45 in hexadecimal, the first opens a run, the second lacks bit 6 and the
  // third closes it, so the width is 3. The final minimum keeps an open run from reaching past the
  // text.
  std::size_t end = i + 1;
  while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0x40) == 0) ++end;
  return std::min(end + 1, bytes.size()) - i;
}

}  // namespace

StreetCandidateMatcher::StreetCandidateMatcher(ZIP5* engine, BFBUF* bfbuf, InputTextTable* table,
                                               LexiconEntryList* lexicon, StreetMatchWorkspace* workspace, AFBUF* afbuf,
                                               BinaryMatchWorkspace* binaryWorkspace, FormatAnalyzer* formatAnalyzer,
                                               LineDesignatorAnalyzer* lineAnalyzer)
    : StreetCandidateMatcherLinks(engine, bfbuf, table, lexicon, workspace, afbuf, binaryWorkspace, formatAnalyzer,
                                  lineAnalyzer) {
  // The reset writes through numberSigns, which the base class must already have set up when this
  // body runs.
  ResetNumberSigns();
}

void StreetCandidateMatcher::ResetNumberSigns() { numberSigns->Reset(); }

// True when the first reading has bit 6 and one of the first five has bit 7. The first byte may
// satisfy both, and a sixth byte is never looked at.
bool StreetCandidateMatcher::IsShortReadingRun(const std::uint8_t* readings, std::size_t available) {
  if (available == 0 || (readings[0] & 0x40) == 0) return false;
  for (std::size_t i = 0; i < std::min<std::size_t>(5, available); ++i) {
    if ((readings[i] & 0x80) != 0) return true;
  }
  return false;
}

void StreetCandidateMatcher::CombineLeadingChoices() {
  if (choices.size() < 2) return;
  // Both references point into choices, so the joined choice is completed before the insertion,
  // which would make them invalid.
  const StreetChoice& second = choices[1];
  const StreetChoice& preferred = PreferredChoice();
  numberSigns->combined = 1;
  StreetChoice made;
  made.text = second.text + preferred.text;
  made.secondText = second.secondText + preferred.secondText;
  made.thirdText = second.thirdText + preferred.thirdText;
  // The length follows secondText, not text, so the two may differ.
  made.length = static_cast<std::int32_t>(made.secondText.size());
  made.wordGroup = numberSigns->wordGroup;
  made.pairedSigns = numberSigns->paired;
  made.preferable = 1;
  made.designatorMark = designatorMark;
  // combined was set to 1 above, so the joined choice is always exact-only: FilterChoicesByText
  // keeps it on a full match and otherwise removes it.
  made.exactOnly = numberSigns->combined;
  choices.insert(choices.begin(), std::move(made));
}

void StreetCandidateMatcher::AddNumberWordChoices(const WordAlternative& word, std::uint8_t composite,
                                                  std::uint8_t preferable) {
  int code = 0;
  // Only the word's first lexicon entry is consulted. Without a usable one the code stays 0, and a
  // choice with empty text is still added.
  if (lexicon != nullptr && word.lexiconCount > 0 && word.lexiconFirst >= 0 &&
      word.lexiconFirst < lexicon->count && lexicon->entries[word.lexiconFirst].code != nullptr) {
    code = lexicon->entries[word.lexiconFirst].code->value;
  }
  StreetChoice made;
  made.text = MatcherNumberText(code);
  made.secondText = made.text;
  made.start = word.first;
  made.length = static_cast<std::int32_t>(made.text.size());
  made.wordGroup = numberSigns->wordGroup;
  made.pairedSigns = numberSigns->paired;
  made.composite = composite;
  made.preferable = preferable;
  made.designatorMark = designatorMark;
  choices.push_back(std::move(made));
}

void StreetCandidateMatcher::ClearCandidates() {
  choices.clear();
  choiceMatched = 0;
  ++clearCount;
}

// Marks, cuts or removes choices by comparing them with one text. unmatchedChoices and matchCount
// are cleared even when stopFilter ends the call at once, so callers never see results of an
// earlier filter.
void StreetCandidateMatcher::FilterChoicesByText(const std::string& text, std::int32_t& changed, bool dropUnmatched) {
  unmatchedChoices.clear();
  matchCount = 0;
  if (stopFilter != 0) return;
  for (std::size_t i = 0; i < choices.size();) {
    StreetChoice& choice = choices[i];
    const bool equal = choice.text == text;
    // An exact-only choice that matches ends the filter immediately and leaves the later choices
    // as they were. One that differs is erased, and i stays put because the next choice slides
    // into its place.
    if (choice.exactOnly != 0) {
      ++matchCount;
      if (equal) {
        choice.matched = 1;
        return;
      }
      choices.erase(choices.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (equal) {
      choice.matched = 1;
      ++matchCount;
    } else if (choice.composite == 0) {
      choice.matched = 0;
      // A plain choice stays in the list as unmatched and a copy goes to unmatchedChoices.
      unmatchedChoices.push_back(choice);
    } else if (dropUnmatched) {
      choices.erase(choices.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    } else {
      // A composite choice loses the first occurrence of the text and then all spaces: "12 AB"
      // without "AB" becomes "12". Its start moves down by the text size plus 2, here from 20 to
      // 16, and changed tells the caller that the list was altered.
      const std::size_t at = choice.text.find(text);
      if (at != std::string::npos) choice.text.erase(at, text.size());
      std::erase(choice.text, ' ');
      choice.start -= static_cast<std::int32_t>(text.size()) + 2;
      changed = 1;
    }
    ++i;
  }
}

void StreetCandidateMatcher::RemoveChoicesInRange(std::int32_t first, std::int32_t count) {
  // Both ends are included, so first 5 with count 3 removes starts 5 to 8. A start of 0 or below
  // is no input position and is kept.
  std::erase_if(choices, [&](const StreetChoice& c) { return c.start > 0 && c.start >= first && c.start <= first + count; });
}

void StreetCandidateMatcher::RemoveLongChoices() {
  std::erase_if(choices, [](const StreetChoice& c) { return c.length > 10; });
}

void StreetCandidateMatcher::RemoveRecordChoices() {
  // AddRecordCandidate sets this mark on the choices it extends; AddRecordCandidateSimple does not
  // set it.
  std::erase_if(choices, [](const StreetChoice& c) { return c.fromRecord != 0; });
}

void StreetCandidateMatcher::AddRecordCandidate(const DecodedStreetRecord& record) {
  const std::string first = MatcherNameText(record.firstName);
  const std::string second = MatcherNameText(record.secondName);
  // The size is fixed beforehand so that the loop does not extend its own additions: two choices
  // that both differ from the record name become at most four.
  const std::size_t existing = choices.size();
  for (std::size_t i = 0; i < existing && choices.size() < kChoiceCapacity; ++i) {
    // A choice that already equals the record's first name is not extended, which would repeat the
    // name.
    if (choices[i].text == first) continue;
    StreetChoice made;
    made.text = choices[i].text + first;
    made.secondText = choices[i].secondText + second;
    made.thirdText = choices[i].thirdText;
    made.length = choices[i].length + record.length;
    made.wordGroup = choices[i].wordGroup;
    made.preferable = 1;
    made.designatorMark = designatorMark;
    made.fromRecord = 1;
    choices.push_back(std::move(made));
    extendedByRecord = 1;
  }
}

void StreetCandidateMatcher::AddRecordCandidateSimple(const DecodedStreetRecord& record) {
  StreetChoice made;
  made.text = MatcherNameText(record.firstName);
  made.secondText = MatcherNameText(record.secondName);
  made.length = record.length;
  made.composite = 1;
  made.preferable = 1;
  // A record choice belongs to no input span, so to no word group.
  made.wordGroup = -1;
  choices.push_back(std::move(made));
  simpleRecordAdded = 1;
  recordCount = record.count;
}

const StreetChoice& StreetCandidateMatcher::PreferredChoice() const {
  // The first choice gives way only when a second exists and the first is not preferable or is
  // composite. The list must not be empty, and the reference holds only until the list changes.
  const StreetChoice& first = choices.front();
  if (choices.size() >= 2 && (first.preferable == 0 || first.composite != 0)) return choices[1];
  return first;
}

bool StreetCandidateMatcher::SingleCandidateHasMarker() const {
  if (lookupOptions.Get(Option::kProfileNineRules) != 0 || choices.size() != 1) return false;
  const std::string& text = choices.front().text;
  // The scan is bounded by both the text and the stored length, with a negative length taken as 0.
  // The byte tested for is the one that opens a run in MatcherPositionBytes.
  const std::size_t end = std::min(text.size(), static_cast<std::size_t>(std::max(choices.front().length, 0)));
  for (std::size_t i = 0; i < end && text[i] != '\0'; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) return true;
  }
  return false;
}

const StreetChoice& StreetCandidateMatcher::SecondOrFirstChoice() const {
  return choices.size() >= 2 ? choices[1] : choices.front();
}

std::string StreetCandidateMatcher::TextOfPositions(std::int32_t start, std::int32_t count,
                                                    const std::string& bytes) const {
  std::string text;
  // Text is delivered only while there are no choices; start is a byte offset, whereas count
  // counts positions that may each take several bytes.
  if (!choices.empty() || start < 0) return text;
  std::size_t at = static_cast<std::size_t>(start);
  for (std::int32_t n = 0; n < count && at < bytes.size(); ++n) {
    const std::size_t width = MatcherPositionBytes(bytes, at);
    // The limit is tested before a position is added, so a run is never split: 38 bytes and a run
    // of 3 would make 41, and the text stays at 38.
    if (text.size() + width > kMatcherTextLimit) break;
    text.append(bytes, at, width);
    at += width;
  }
  return text;
}
