// The builder object, its comparison primitives and the order in which the
// detail records of a ZIP+4 are tried.
#include "control/address_component_builder.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/access/coded_words.h"
#include "database/access/unit_number.h"
#include "database/open/ams_database.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_context.h"
#include "lookup/lookup_result.h"
#include "support/text_helpers.h"

namespace {

// Compares the parts of ZIP+4 detail records with the words of the parsed input: number ranges,
// street names and the firm line, and decides which record is tried first. The word helpers rest
// on one layout: words in a group are numbered from the right, so index 0 is a line's last word
// and a step to the right lowers the index. GroupOf finds a word's group, RightOf and LeftOf step
// from there, and the text helpers read the characters between two words. JoinOrdinalWord and
// IsFirmLine refresh result_ from the lookup context before they write to it.
bool AllDigitsText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of a text of digits; long texts stop growing past 10^12.
std::int64_t DigitsValue(std::string_view text) {
  std::int64_t value = 0;
  for (char c : text) {
    // The test comes before the multiplication, so the value stays below 10^13 and cannot
    // overflow. An empty text gives 0, which NumberInRange relies on for an empty high.
    if (value < 1000000000000LL) value = value * 10 + (c - '0');
  }
  return value;
}

int ShapeBit(const ncla::UnitNumber& n, int bit) { return (n.Shape() >> bit) & 1; }

// Insertions, deletions and substitutions that turn a into b.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // One row is enough: row[j] holds the distance from the part of a read so far to the first j
  // characters of b, and diagonal keeps the previous row's entry that the step before has
  // overwritten.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// A text without a blank is its own last word: US 12 gives 12, CR12 gives CR12.
std::string_view LastWordOf(std::string_view text) {
  const std::size_t blank = text.rfind(' ');
  return blank == std::string_view::npos ? text : text.substr(blank + 1);
}

bool EndsInDigit(std::string_view text) { return !text.empty() && text.back() >= '0' && text.back() <= '9'; }

}  // namespace

// The first difference decides, so a firm record without a suffix still precedes a highrise record
// that has one. Records alike in every test give false both ways, as a sort's comparison must.
bool PrecedesDetailRecord(const Zip4DetailRecord& a, const Zip4DetailRecord& b) {
  const auto type = [](const Zip4DetailRecord& r) { return r.Type.empty() ? '\0' : r.Type[0]; };
  const auto ranks = [](bool x, bool y) { return x == y ? 0 : (x ? 1 : -1); };
  for (const int rank : {ranks(type(a) == 'F', type(b) == 'F'), ranks(type(a) == 'H', type(b) == 'H'),
                         ranks(!a.RoomLow.empty(), !b.RoomLow.empty())}) {
    if (rank != 0) return rank > 0;
  }
  if (!a.Suffix.empty() != !b.Suffix.empty()) return !a.Suffix.empty();
  return !a.PostDirection.empty() && b.PostDirection.empty();
}

// Apart from the firm-line function, which is moved in, the builder keeps plain pointers, so the
// database and the buffers have to outlive it. lexicon_ starts at the builder's own empty list and
// is therefore never null; in a copied builder it would still point into the first one.
AddressComponentBuilder::AddressComponentBuilder(AmsDatabase* database, AddressComponentBuilderInputs inputs)
    : database_(database),
      lookup_(&inputs.lookup),
      binaryWorkspace_(&inputs.binaryWorkspace),
      firmLineUsed_(std::move(inputs.firmLineUsed)),
      afbuf_(&inputs.afbuf),
      bfbuf_(&inputs.bfbuf),
      table_(&inputs.textTable),
      lexicon_(&noLexicon_) {}

bool AddressComponentBuilder::NumberInRange(std::string number, std::string low, std::string high,
                                            std::int32_t width) {
  if (number.empty()) {
    // A missing number fits a range without bounds, but no range that has a low.
    if (low.empty() && high.empty()) return true;
    if (!low.empty()) return false;
  }
  // A low counts as zero-padded only when it fills the field: 0000000100 at width 10 becomes 100,
  // while 0100 stays as it is. This matters for the UnitNumber comparison; the digits-only one
  // gives the same answer either way.
  if (!low.empty() && low[0] == '0' && static_cast<std::int32_t>(low.size()) == width) StripLeadingZeros(low);
  if (!high.empty() && high[0] == '0') StripLeadingZeros(high);
  if (AllDigitsText(number) && AllDigitsText(low) && AllDigitsText(high)) {
    const std::int64_t n = DigitsValue(number), l = DigitsValue(low), h = DigitsValue(high);
    // An empty high reads as 0, so only low itself fits: with low 100, 100 passes and 101 fails.
    // Odd and even are not told apart, so 150 lies in 101 to 199.
    return n == l || (l < n && n <= h);
  }
  const ncla::UnitNumber n(number), l(low), h(high);
  if (ShapeBit(l, 2) != ShapeBit(n, 2) && ShapeBit(h, 2) != ShapeBit(n, 2)) return false;
  // If bit 3 agrees with a bound, being digits-only must agree with a bound too. If it agrees with
  // neither, the number needs the bit itself and a first number from low's up to, but not
  // including, high's: against 10 and 20, 19 goes on to the order test and 20 fails.
  if (ShapeBit(l, 3) == ShapeBit(n, 3) || ShapeBit(h, 3) == ShapeBit(n, 3)) {
    const bool digitsOnly = n.Shape() == 16;
    if ((l.Shape() == 16) != digitsOnly && (h.Shape() == 16) != digitsOnly) return false;
  } else if (!(ShapeBit(n, 3) == 1 && ShapeBit(l, 3) == 0 && l.Number1Value() <= n.Number1Value() &&
               n.Number1Value() < h.Number1Value())) {
    return false;
  }
  // Equality with low settles an open range before the order test has to compare with an empty
  // high.
  if (high.empty() && n.Equals(l)) return true;
  return n.IsGreaterOrEqual(l) && !n.IsGreater(h);
}

// With street 1 and next word ST, a record named 1ST matches and street becomes 1 ST, keeping the
// input's blank. On a false answer street, count and the result's flags are unchanged.
bool AddressComponentBuilder::JoinOrdinalWord(const WordAlternative& word, std::string& street,
                                              std::string_view recordStreet, std::int32_t& count) {
  result_ = lookup_->currentResult;
  const WordAlternative* next = RightOf(&word);
  if (next == nullptr || result_ == nullptr) return false;
  if (recordStreet.find(street) == std::string_view::npos || street.size() >= recordStreet.size() || count != 0) {
    return false;
  }
  // The lengths are compared first, so the next word's text is built only when the two can fit.
  if (street.size() + static_cast<std::size_t>(std::max(next->length, 0)) != recordStreet.size()) return false;
  const std::string nextText = WordText(next);
  if (street + nextText != recordStreet) return false;
  street += ' ';
  street += nextText;
  NineDigitResultFields& fields = result_->nineDigit;
  // The four ordinal endings are told apart from other split names, such as MC and DONALD for
  // MCDONALD, which set joinedWordFlag instead.
  if (nextText == "RD" || nextText == "ST" || nextText == "TH" || nextText == "ND") {
    fields.ordinalSuffixFlag = 1;
  } else {
    fields.joinedWordFlag = 1;
  }
  count = 1;
  return true;
}

// A true answer may rest on likeness alone. The count grows only when the next input word supplies
// the missing end of the record's name, so the caller knows that word is used up.
bool AddressComponentBuilder::MatchStreetNameVariant(const WordAlternative& word, std::string_view street,
                                                     std::string_view recordStreet, std::int32_t& count) {
  // The empty tests also protect the division by the record's length below.
  if (street.empty() || recordStreet.empty() || street[0] != recordStreet[0]) return false;
  const auto n = static_cast<std::int64_t>(recordStreet.size());
  const auto d = static_cast<std::int64_t>(EditDistance(street, recordStreet));
  // A percentage of the record's length, rounded down: MAPEL against MAPLE takes 2 edits in 5
  // characters and gives 60.
  const std::int64_t similarity = std::abs(n - d) * 100 / n;
  if (similarity < 50) {
    if (count != 2) return false;
    if (word.index == 0 && word.kind == 8 && recordStreet.find("COUNTY ROAD") != std::string_view::npos) {
      // COUNTY ROAD with its blank takes 12 characters and CR takes 2, so CR12 and COUNTY ROAD 12
      // both leave 12. The size tests must come first, because substr throws when the start lies
      // past the end.
      return street.size() >= 2 && recordStreet.size() >= 12 && street.substr(2) == recordStreet.substr(12);
    }
    // US 12 against US HIGHWAY 12 needs 8 edits in 13 characters, a likeness of only 38, and is
    // still accepted because both end in 12.
    return recordStreet[0] == 'U' && street[0] == 'U' && recordStreet.find("US HIGHWAY") != std::string_view::npos &&
           street.find(' ') != std::string_view::npos && recordStreet.find(' ') != std::string_view::npos &&
           LastWordOf(street) == LastWordOf(recordStreet);
  }
  if (similarity > 90 || count == 0) return true;
  const std::string_view recordLast = LastWordOf(recordStreet);
  if (recordLast == LastWordOf(street)) return true;
  // w is the word count places right of the starting word, and v is the one after it, the first
  // that count does not cover yet.
  const WordAlternative* w = RightOf(&word, count);
  const WordAlternative* v = w == nullptr ? nullptr : RightOf(w);
  if (v == nullptr) return true;
  if (EndsInDigit(recordStreet)) {
    // With STATE HIGHWAY and count 1 against STATE HIGHWAY 12, the likeness is 81 and v is 12, so
    // count becomes 2.
    if (v->kind == kWordDigits && table_->TextFromAlternative(*v, true) == recordLast) ++count;
  } else if (count == 2 && recordStreet.size() >= 2 && EndsInDigit(recordStreet.substr(0, recordStreet.size() - 1))) {
    // This takes a letter written apart from its number: STATE RD 5 against STATE RD 5A gives 90,
    // just not enough for the early answer, and a following A raises count from 2 to 3.
    if (v->length == 1 && table_->TextFromAlternative(*v, true) == recordStreet.substr(recordStreet.size() - 1)) {
      ++count;
    }
  }
  return true;
}

bool AddressComponentBuilder::IsFirmLine(std::int32_t, const Zip4DetailRecord& record) {
  result_ = lookup_->currentResult;
  if (result_ == nullptr) return false;
  const std::int32_t top = table_->groupCount - 1;
  // The index is stored before the comparison, so it changes on a false answer too and is -1 when
  // the table has no lines.
  result_->nineDigit.firmLineIndex = top;
  if (top < 0 || table_->AlternativeCount(top) <= 0) return false;
  const std::string text =
      table_->PlainTextWithFloor(table_->FirstAlternative(top)->first, table_->LastAlternative(top)->LastPosition());
  return text == record.FirmName;
}

// Words of the input.

const WordAlternative* AddressComponentBuilder::RightOf(const WordAlternative* w, int n) const {
  // With n 0 this gives the word itself; a step past the line's last word gives null.
  if (w == nullptr || n < 0 || w->index - n < 0) return nullptr;
  const std::int32_t group = GroupOf(w);
  if (group < 0) return nullptr;
  return &table_->groups[static_cast<std::size_t>(group)].words[static_cast<std::size_t>(w->index - n)];
}

const WordAlternative* AddressComponentBuilder::LeftOf(const WordAlternative* w) const {
  const std::int32_t group = GroupOf(w);
  if (group < 0 || w->index + 1 >= table_->AlternativeCount(group) || w->index + 1 >= kMaxGroupWords) return nullptr;
  return &table_->groups[static_cast<std::size_t>(group)].words[static_cast<std::size_t>(w->index + 1)];
}

std::int32_t AddressComponentBuilder::GroupOf(const WordAlternative* w) const {
  // The group is looked up through the word's first position; -1 stands for a null word, a
  // position outside the input or a group outside the table.
  if (w == nullptr || w->first < 0 || w->first >= table_->positionCount) return -1;
  const std::int32_t group = table_->WordAt(w->first);
  return group >= 0 && group < kMaxWordGroups ? group : -1;
}

std::string AddressComponentBuilder::WordText(const WordAlternative* w) const {
  if (w == nullptr || w->length <= 0) return {};
  return table_->PlainTextWithFloor(w->first, w->LastPosition());
}

std::string AddressComponentBuilder::WordsText(const WordAlternative* w, int n) const {
  const WordAlternative* last = RightOf(w, n);
  // If fewer than n words lie to the right, the text falls back to w alone; a null w gives an
  // empty text.
  if (w == nullptr || last == nullptr) return WordText(w);
  return table_->PlainTextWithFloor(last->first, w->LastPosition());
}

std::string AddressComponentBuilder::LineText(std::int32_t line) const {
  if (line < 0 || line >= table_->groupCount || table_->AlternativeCount(line) <= 0) return {};
  return table_->PlainTextWithFloor(table_->FirstAlternative(line)->first,
                                    table_->LastAlternative(line)->LastPosition());
}

std::string AddressComponentBuilder::DirectionalOf(const WordAlternative* w) const {
  if (w == nullptr || w->HasLexiconCode(*lexicon_, 1, 0) == 0) return {};
  // The answer is the table's text for the word's lexicon value, not the word as typed, so
  // spellings that share a value compare equal.
  const char* text = GetDirectionalText(w->LexiconEntryValue(*lexicon_, 1, 0, 6));
  return text != nullptr ? text : "";
}

std::string AddressComponentBuilder::SuffixOf(const WordAlternative* w) const {
  if (w == nullptr || w->HasLexiconCode(*lexicon_, 0, 0) == 0) return {};
  const char* text = GetSuffixAbbreviation(w->LexiconEntryValue(*lexicon_, 0, 0, 6));
  return text != nullptr ? text : "";
}

std::string AddressComponentBuilder::DesignatorOf(const WordAlternative* w) const {
  if (w == nullptr) return {};
  const char* text = nullptr;
  // A unit designator wins over a level designator when a word has both codes; the number sign is
  // tried only for a word with neither.
  if (w->HasLexiconCode(*lexicon_, 2, 0) != 0) {
    text = GetUnitDesignatorText(w->LexiconEntryValue(*lexicon_, 2, 0, 6));
  } else if (w->HasLexiconCode(*lexicon_, 6, 0) != 0) {
    text = GetLevelDesignatorText(w->LexiconEntryValue(*lexicon_, 6, 0, 6));
  } else if (w->length == 1 && table_->positions[static_cast<std::size_t>(w->first)].cls == kClassNumberSign) {
    return "#";
  }
  return text != nullptr ? text : "";
}
