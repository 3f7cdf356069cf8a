#pragma once
// Longest-match recognisers of fixed vocabularies. A vocabulary is a list of
// rows (a long form, a short form and further spellings); the compiler turns
// it into a deterministic automaton over character classes, so recognising a
// word costs one table step per character, never backtracks and allocates
// nothing.
//
// Character classes: the letters A-Z (and, when the vocabulary ignores case,
// a-z) are classes 1 to 26; a vocabulary that allows blanks maps blank and
// tab to class 27. Every other byte, 128-255 included, has class 0 and ends
// the walk. A blank in a spelling stands for one or more blanks or tabs.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace zemmitt::word_automaton {

// One word of a vocabulary; its id is its position plus one. `variants`
// lists further spellings separated by ','. With `short_is_own` false the
// short form is only the text of the word and is not recognised as it (a
// variant of another word claims it).
struct VocabularyRow {
  const char* long_form;
  const char* short_form;
  const char* variants;
  bool short_is_own;
};

enum class Letters { kAnyCase, kUpperCaseAndBlanks };

constexpr int kLetterClasses = 26;
constexpr int kBlankClass = 27;

constexpr int ClassCount(Letters letters) { return letters == Letters::kAnyCase ? kLetterClasses : kBlankClass; }

constexpr std::array<std::uint8_t, 256> ClassTable(Letters letters) {
  std::array<std::uint8_t, 256> table{};
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<std::uint8_t>(c - 'A' + 1);
  if (letters == Letters::kAnyCase) {
    for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<std::uint8_t>(c - 'a' + 1);
  } else {
    table[' '] = kBlankClass;
    table['\t'] = kBlankClass;
  }
  return table;
}

constexpr std::size_t kMaxForms = 1024;

struct FormList {
  std::array<std::string_view, kMaxForms> text{};
  std::array<std::uint8_t, kMaxForms> id{};
  std::size_t count = 0;

  constexpr void Add(std::string_view form, std::size_t word_id) {
    if (form.empty() || count == kMaxForms) return;
    text[count] = form;
    id[count] = static_cast<std::uint8_t>(word_id);
    ++count;
  }
};

// Every recognised spelling with the id it stands for.
constexpr FormList CollectForms(std::span<const VocabularyRow> rows) {
  FormList forms;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const VocabularyRow& row = rows[i];
    forms.Add(row.long_form, i + 1);
    if (row.short_is_own) forms.Add(row.short_form, i + 1);
    std::string_view rest = row.variants == nullptr ? std::string_view() : row.variants;
    while (!rest.empty()) {
      const std::size_t comma = rest.find(',');
      forms.Add(rest.substr(0, comma), i + 1);
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
  }
  return forms;
}

// Number of states: the root and one state per distinct prefix (a blank run
// is one state). Counted over the sorted forms, where each form adds the
// characters it does not share with the one before it.
constexpr std::size_t StateCount(std::span<const VocabularyRow> rows) {
  FormList forms = CollectForms(rows);
  std::sort(forms.text.begin(), forms.text.begin() + static_cast<std::ptrdiff_t>(forms.count));
  std::size_t states = 1;
  for (std::size_t i = 0; i < forms.count; ++i) {
    const std::string_view form = forms.text[i];
    std::size_t shared = 0;
    if (i > 0) {
      const std::string_view before = forms.text[i - 1];
      while (shared < form.size() && shared < before.size() && form[shared] == before[shared]) ++shared;
    }
    states += form.size() - shared;
  }
  return states;
}

// Number of distinct spellings; 0 when one spelling stands for two ids.
constexpr std::size_t DistinctSpellings(std::span<const VocabularyRow> rows) {
  const FormList forms = CollectForms(rows);
  std::array<std::pair<std::string_view, std::uint8_t>, kMaxForms> sorted{};
  for (std::size_t i = 0; i < forms.count; ++i) sorted[i] = {forms.text[i], forms.id[i]};
  std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(forms.count));
  std::size_t distinct = 0;
  for (std::size_t i = 0; i < forms.count; ++i) {
    if (i > 0 && sorted[i].first == sorted[i - 1].first) {
      if (sorted[i].second != sorted[i - 1].second) return 0;
      continue;
    }
    ++distinct;
  }
  return distinct;
}

template <std::size_t kStates, int kClasses>
struct Automaton {
  // Transitions by state and class (class c at index c - 1); 0 means none,
  // since no transition leads back to the root.
  std::array<std::array<std::uint16_t, kClasses>, kStates> next{};
  // The id of the word whose spelling ends in the state, 0 for none.
  std::array<std::uint8_t, kStates> id{};
};

template <std::size_t kStates, Letters kLetters>
constexpr Automaton<kStates, ClassCount(kLetters)> Build(std::span<const VocabularyRow> rows) {
  static_assert(kStates < 65536);
  constexpr auto classes = ClassTable(kLetters);
  Automaton<kStates, ClassCount(kLetters)> automaton;
  const FormList forms = CollectForms(rows);
  std::size_t used = 1;
  for (std::size_t f = 0; f < forms.count; ++f) {
    std::size_t state = 0;
    for (const char c : forms.text[f]) {
      const int cls = classes[static_cast<unsigned char>(c)];
      std::uint16_t& target = automaton.next[state][cls - 1];
      if (target == 0) target = static_cast<std::uint16_t>(used++);
      state = target;
      // A blank run: further blanks and tabs stay in the same state.
      if (cls == kBlankClass) automaton.next[state][cls - 1] = static_cast<std::uint16_t>(state);
    }
    automaton.id[state] = forms.id[f];
  }
  return automaton;
}

// What a walk found: the id of the longest spelling at the start of the text
// (0 for none) and its length in characters.
struct Match {
  int id = 0;
  int length = 0;
};

// Walks text from its first character: at most length characters, or up to
// the terminator when length is negative. A null text matches nothing.
template <std::size_t kStates, int kClasses>
Match Walk(const Automaton<kStates, kClasses>& automaton, const std::array<std::uint8_t, 256>& classes,
           const char* text, int length) {
  Match match;
  if (text == nullptr) return match;
  std::size_t state = 0;
  for (int i = 0; length < 0 || i < length; ++i) {
    const int cls = classes[static_cast<unsigned char>(text[i])];
    if (cls == 0) break;
    state = automaton.next[state][cls - 1];
    if (state == 0) break;
    if (automaton.id[state] != 0) match = Match{automaton.id[state], i + 1};
  }
  return match;
}

// The interface of every recogniser: the id of the longest spelling at the
// start of text; with whole set 0 unless that spelling covers the whole
// text (length characters, or up to the terminator). The matched length is
// stored when asked for, also when whole turned the id into 0.
template <std::size_t kStates, int kClasses>
int Recognise(const Automaton<kStates, kClasses>& automaton, const std::array<std::uint8_t, 256>& classes,
              const char* text, int length, int whole, int* matched_length) {
  const Match match = Walk(automaton, classes, text, length);
  if (matched_length != nullptr) *matched_length = match.length;
  if (whole == 0 || match.id == 0) return match.id;
  const bool covers = length < 0 ? text[match.length] == '\0' : match.length == length;
  return covers ? match.id : 0;
}

// The long or short form of word id, or null outside 1 to rows.size().
inline const char* WordText(std::span<const VocabularyRow> rows, int id, int short_form) {
  if (id < 1 || static_cast<std::size_t>(id) > rows.size()) return nullptr;
  const VocabularyRow& row = rows[static_cast<std::size_t>(id) - 1];
  return short_form != 0 ? row.short_form : row.long_form;
}

}  // namespace zemmitt::word_automaton
