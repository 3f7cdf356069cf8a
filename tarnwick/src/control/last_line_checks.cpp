// Checks that the control-kind steps ask about the decided last line and
// the street line. They read the AFBUF, the BFBUF, the parsed input and the
// result's city name; only the doubtful-line check writes (zip_present).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "database/open/database_tables.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"

namespace {

// Characters of a result text held in a fixed field.
int LastLineFieldLength(const char* text, std::size_t size) {
  // Bounded by the field's size, so a text that fills its field without a terminator is not read
  // past the end.
  return static_cast<int>(strnlen(text, size));
}

int CountCharacter(const std::uint8_t* from, const std::uint8_t* to, char ch) {
  return static_cast<int>(std::count(from, to, static_cast<std::uint8_t>(ch)));
}

// The checks call this before asking the table about a position taken from the AFBUF or from a
// word.
bool IsTablePosition(const InputTextTable& table, int p) { return p >= 0 && p < table.positionCount; }

}  // namespace

bool ZIP5::IsInsideBrackets(const WordAlternative& word, char open, char close) const {
  const InputTextTable& table = *textTable_;
  if (!IsTablePosition(table, word.first)) return false;
  const int g = table.WordAt(word.first);
  // The word at index 0 of its group is refused without counting any brackets.
  if (table.PositionEntry(word.first)->word == 0) return false;
  const int k = word.first - table.GroupStart(g) - 2;
  const std::uint8_t* text = table.plainText.data();
  const std::uint8_t* end = text + table.plainText.size();
  // Held between the start and the end of the text, so the two parts together cover each byte
  // exactly once.
  const std::uint8_t* split = k <= 0 ? text : text + std::min<std::size_t>(static_cast<std::size_t>(k), table.plainText.size());
  const int openAfter = CountCharacter(split, end, open);
  const int closeAfter = CountCharacter(split, end, close);
  const int openBefore = CountCharacter(text, split, open);
  const int closeBefore = CountCharacter(text, split, close);
  return openAfter - closeBefore == 1 && closeAfter - openBefore == 1;
}

// Higher word indexes stand earlier in reading order, so a word precedes the city when index + 1
// is still below the word count. In a group of 4, a city word at index 2 has one before it. If the
// city's first word does not cover the whole name, the position where the city ends decides
// instead.
bool ZIP5::WordsBeforeCity() {
  const InputTextTable& table = *textTable_;
  const AFBUF& a = *afbuf_;
  if (!IsTablePosition(table, a.city_position)) return false;
  const int n = table.GroupAt(a.city_position)->wordCount;
  const WordAlternative* city = table.AlternativeAt(a.city_position);
  const int nameLength = lookupContext.currentResult == nullptr
                             ? 0
                             : LastLineFieldLength(lookupContext.currentResult->cityName.data(),
                                                   lookupContext.currentResult->cityName.size());
  if (city->length == nameLength && city->index + 1 < n) return true;
  if (!IsTablePosition(table, a.city_end_position)) return false;
  return table.AlternativeAt(a.city_end_position)->index + 1 < n;
}

// Applies a series of tests chosen by zip_kind, and the order matters: the earlier ones return
// before the ZIP Code's filed city text is consulted. Only a match with record type code 0 is
// examined.
bool ZIP5::LastLineIsDoubtful() {
  if (bfbuf_->match.record_type_code != 0) return false;
  const InputTextTable& table = *textTable_;
  AFBUF& a = *afbuf_;
  const bool stateKnown = IsTablePosition(table, a.state_position);
  // Without a state position in the table the count is 0, so unrecognised words cannot make the
  // line doubtful.
  const int u = stateKnown ? table.CountUnrecognised(a.state_position) : 0;
  const char* cityName = lookupContext.currentResult == nullptr ? "" : lookupContext.currentResult->cityName.data();
  const int cityLength = lookupContext.currentResult == nullptr
                             ? 0
                             : LastLineFieldLength(cityName, lookupContext.currentResult->cityName.size());
  // The best state candidate's state, when the city step had one.
  const bool firstStateDiffers = a.stateCandidateCount != 0 && a.stateCandidates[0].stateCode >= 0 &&
                                 a.stateCandidates[0].stateCode != a.city.StateIndex();
  const bool cityWordMatched = a.city_match_word != 0 || a.city_name_differs != 0;
  // The word after the state word in reading order, when the state word is
  // not the line's last.
  const WordAlternative* afterState = nullptr;
  if (stateKnown) {
    const WordAlternative* state = table.AlternativeAt(a.state_position);
    if (state->index > 0) afterState = &table.GroupAt(a.state_position)->words[static_cast<std::size_t>(state->index - 1)];
  }
  if (a.zip_kind == 3) {
    // A city name under three characters is weak evidence, so a single further gap is enough here.
    if (cityLength < 3 && (a.unreadable_zip_digits != 0 || a.city_word_flag == 0 || a.zip_present == 0 || u != 0)) {
      return true;
    }
    // WordsBeforeCity is asked only when neither city flag is set, and one more sign of trouble is
    // still required.
    if ((cityWordMatched || WordsBeforeCity()) &&
        (a.unreadable_zip_digits != 0 || firstStateDiffers || u != 0)) {
      return true;
    }
    if (a.zip_present == 0 && a.FirstCityCandidateUsable() && afterState != nullptr && afterState->kind == kWordLetters) {
      return true;
    }
  }
  if (a.zip_kind == 1 && IsTablePosition(table, a.zip_end_position)) {
    const int g = table.WordAt(a.zip_end_position);
    // Meets a ZIP Code whose end position is where the last word of a later group starts. Clearing
    // zip_present lets code that runs afterwards see that the ZIP Code is no longer counted as
    // present.
    if (g != 0 && table.AlternativeCount(g) > 0 && a.zip_end_position == table.LastAlternativeStart(g)) {
      a.zip_present = 0;
      return true;
    }
  }
  if (a.zip_kind == 4 && a.unreadable_zip_digits != 0 && u != 0 && IsTablePosition(table, a.city_position)) {
    // This returns either way, so the filed-text comparison is skipped. A city word of 6
    // characters makes the line doubtful for names of up to 8.
    return cityLength <= table.AlternativeAt(a.city_position)->length + 2;
  }
  const auto entry = ZipCityTexts.find(a.zip);
  // The remaining tests run only when the text filed for the ZIP Code equals the result's city
  // name in the first 32 characters. Without a current result the name is empty.
  if (entry == ZipCityTexts.end() || std::strncmp(entry->second.c_str(), cityName, 32) != 0) return false;
  if (a.zip_kind == 3 && a.zip_present == 0) {
    const bool usable = a.FirstCityCandidateUsable();
    // Positions grow towards the start of the line, so a smaller first position means the word
    // stands after the city in reading order.
    const bool stateWordBefore = usable && afterState != nullptr && afterState->first < a.city_position;
    return !usable || u != 0 || cityWordMatched || stateWordBefore || WordsBeforeCity();
  }
  return a.zip_kind == 1 && u != 0;
}

bool ZIP5::StateWordIsZipWord() {
  const InputTextTable& table = *textTable_;
  const AFBUF& a = *afbuf_;
  // The state position must be exactly 0, the very end of the held line, and the ZIP Code must be
  // on file with a matched city word.
  if (a.zip_on_file == 0 || a.city_match_word == 0 || a.zip_kind != 3 || a.state_position != 0) return false;
  if (!IsTablePosition(table, a.zip_end_position) || !IsTablePosition(table, a.state_position)) return false;
  // WordAt gives the number that the other checks use as a group index, so this asks whether both
  // positions lie in the same group.
  return table.WordAt(a.zip_end_position) == table.WordAt(a.state_position);
}
