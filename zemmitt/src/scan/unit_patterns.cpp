// The secondary-unit search patterns: parts of the street name or of the
// primary number read as a unit designator and secondary number.
#include <algorithm>
#include <cstring>

#include "platform/ascii.h"
#include "rules/directional_firm_words.h"
#include "rules/suffix_unit_words.h"
#include "scan/scan_state.h"
#include "scan/search_patterns.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

constexpr std::uint8_t kUpatRouteOrBox = 0x04 | 0x08 | 0x10;  // dlvkind
constexpr std::uint8_t kUpatHaveSecondary = 0x20;
constexpr std::uint8_t kUpatUnitFound = 0x80;       // unitfmt
constexpr std::uint8_t kUpatUnitNoNumber = 0x10;    // unitfmt
constexpr std::uint8_t kUpatSuffix2 = 0x04;         // suffmt
constexpr std::uint8_t kUpatBareUnitInName = 0x02;  // notes
constexpr std::uint8_t kUpatSplitAppended = 0x20;   // notes3
constexpr std::uint8_t kUpatSplitLetters = 0x02;    // notes3
constexpr int kUpatWordsMax = 32;
constexpr std::size_t kUpatWordSize = 29;

// The parse that every pattern below edits in place. cur_addr is dereferenced unchecked, so it has
// to point at an address before a pattern is run.
PARSED_ADDR& UpatParse() { return *scan_state().cur_addr; }

bool UpatRouteOrBox() { return (UpatParse().dlvkind & kUpatRouteOrBox) != 0; }

// The words of a text split at runs of spaces.
struct UpatWords {
  // Each word has room for 28 characters and the terminator, and words past the 32nd are not read.
  // The words are copies, so a pattern can overwrite ppnam and still rebuild it from them.
  char w[kUpatWordsMax][kUpatWordSize];
  int n;
  explicit UpatWords(const char* text) : w{}, n(0) {
    const char* p = text;
    while (*p != '\0' && n < kUpatWordsMax) {
      while (*p == ' ') ++p;
      // Without this test, blanks at the end of the text would add an empty last word, and the
      // patterns look at the last word first.
      if (*p == '\0') break;
      const char* start = p;
      while (*p != '\0' && *p != ' ') ++p;
      bounded_copy_prefix(w[n++], start, static_cast<std::size_t>(p - start), kUpatWordSize);
    }
  }
  // Words [0, last] joined by single spaces.
  void Join(char* dst, std::size_t size, int last) const {
    // A last of -1 gives the empty string, since the loop then adds nothing.
    if (size > 0) dst[0] = '\0';
    for (int i = 0; i <= last && i < n; ++i) {
      if (i > 0) bounded_append(dst, " ", size);
      bounded_append(dst, w[i], size);
    }
  }
};

// The whole word as a designator (0 none); takes_number: 1 must take a
// number, 0 must take none, -1 either.
int UpatDesignator(const char* word, int takes_number) {
  const int u = unit_designator_match(word, -1, 1, nullptr);
  if (u == 0 || takes_number < 0) return u;
  // Compares two truth values: whether the designator takes a number, and whether the caller wants
  // one that does. With takes_number 0, a designator that stands without a number makes both sides
  // false, so u is returned.
  return (unit_designator_without_number(u) == 0) == (takes_number == 1) ? u : 0;
}

const char* UpatLastWord(const char* text) {
  const char* space = std::strrchr(text, ' ');
  return space != nullptr ? space + 1 : text;
}

// Removes the last word of ppnam and the spaces before it.
void UpatDropLastWord(PARSED_ADDR& p) {
  // UpatLastWord returns a pointer into ppnam, so the difference is the index to cut at: "MAIN ST
  // APT" is cut at 8 to "MAIN ST ", and the loop then takes off the blank. A name of one word
  // becomes empty.
  p.ppnam[UpatLastWord(p.ppnam) - p.ppnam] = '\0';
  std::size_t n = std::strlen(p.ppnam);
  while (n > 0 && p.ppnam[n - 1] == ' ') p.ppnam[--n] = '\0';
}

// Ends a pattern that has changed ppnam. It must run after the last edit of the name, because the
// name key is set anew here.
int UpatApplied(int verdict) {
  pattern_set_name_key();
  scan_state().verdict = verdict;
  return 1;
}

// Steps back from index i over a directional (into ppst2) and a suffix
// (into psuf2, through on_suffix) but never before the first word; the
// index of the last word that stays in the street name.
template <typename OnSuffix>
int UpatStepBack(const UpatWords& words, int i, PARSED_ADDR& p, OnSuffix on_suffix) {
  // The directional is tried first because the words are read from the right: in MAIN ST N with i
  // = 2, N goes to ppst2, ST to psuf2, and 0 is returned, which keeps MAIN. A match on word 0 is
  // copied to its field and also stays in the name.
  const int d = directional_match(words.w[i], -1, 1, nullptr);
  if (d != 0) {
    bounded_copy(p.ppst2, directional_text(d, 1), sizeof p.ppst2);
    i = std::max(i - 1, 0);
  }
  const int s = suffix_match(words.w[i], -1, 1, nullptr);
  if (s != 0) {
    // The callback runs before psuf2 is overwritten, so it can still read the suffix that was
    // there.
    on_suffix(s);
    bounded_copy(p.psuf2, suffix_text(s, 1), sizeof p.psuf2);
    i = std::max(i - 1, 0);
  }
  return i;
}

// Pattern 8's secondary number: the words after the designator, cleared
// with the unit when they would not fit.
void UpatJoinUnitWords(const UpatWords& words, int d, PARSED_ADDR& p) {
  p.psnum[0] = '\0';
  for (int j = d + 1; j < words.n; ++j) {
    const std::size_t have = std::strlen(p.psnum);
    // Counts the joining space and the terminator, so a number that would be cut short is given up
    // as a whole. The emptied punit and psnum tell the caller that the reading failed.
    if (have + (have > 0 ? 1 : 0) + std::strlen(words.w[j]) >= sizeof p.psnum) {
      p.punit[0] = p.psnum[0] = '\0';
      return;
    }
    const int u = UpatDesignator(words.w[j], -1);
    if (have > 0) bounded_append(p.psnum, " ", sizeof p.psnum);
    bounded_append(p.psnum, u != 0 ? unit_designator_text(u, 1) : words.w[j], sizeof p.psnum);
  }
}

}  // namespace

// Takes a designator that needs no number off the end of the name and stores it as the secondary
// number, with punit left as it is. As in the other patterns here, mode 'R' is answered with 1
// before any state is touched, and a return of 0 means the pattern did not apply. The entry
// conditions on the parse are tested in mode 'P'.
int pattern_trailing_bare_unit(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  PARSED_ADDR& p = UpatParse();
  if (mode == 'P' &&
      ((p.notes & kUpatBareUnitInName) == 0 || UpatRouteOrBox() || p.psnum[0] != '\0' || p.punit[0] != '\0')) {
    return 0;
  }
  const int u = UpatDesignator(UpatLastWord(p.ppnam), 0);
  if (p.ppnam[0] == '\0' || u == 0) return 0;
  scan_values().alt_match = scan_values().pass_entries > 0 ? 1 : 0;
  bounded_copy(p.psnum, unit_designator_text(u, 1), sizeof p.psnum);
  // Comes after the designator's text is stored, and UpatApplied follows because the name key
  // depends on the shortened name.
  UpatDropLastWord(p);
  p.unitfmt |= kUpatUnitNoNumber;
  p.have |= kUpatHaveSecondary;
  return UpatApplied(0);
}

// Reads a name ending in suffix and designator, when another suffix was already parsed, as unit
// and number. With ppnam "MAIN ST REAR", psuf2 "CT" and REAR a designator that takes no number,
// the unit becomes REAR, the number CT, the suffix ST and the name MAIN.
int pattern_suffix_then_bare_unit(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  PARSED_ADDR& p = UpatParse();
  if (mode == 'P' && (UpatRouteOrBox() || p.psnum[0] != '\0' || p.punit[0] != '\0' || p.psuf2[0] == '\0')) return 0;
  const UpatWords words(p.ppnam);
  // Three words are needed so that at least one is left as the street name after the last two are
  // taken.
  if (words.n < 3) return 0;
  const int u = UpatDesignator(words.w[words.n - 1], 0);
  const int s = u != 0 ? suffix_match(words.w[words.n - 2], -1, 1, nullptr) : 0;
  if (s == 0) return 0;
  bounded_copy(p.punit, unit_designator_text(u, 1), sizeof p.punit);
  // The old psuf2 has to be saved as the number before the next line replaces it.
  bounded_copy(p.psnum, p.psuf2, sizeof p.psnum);
  bounded_copy(p.psuf2, suffix_text(s, 1), sizeof p.psuf2);
  words.Join(p.ppnam, sizeof p.ppnam, words.n - 3);
  p.unitfmt |= kUpatUnitNoNumber;
  p.have |= kUpatHaveSecondary;
  return UpatApplied(0);
}

// Reads the last two words of the name as designator and number, although the designator is of the
// kind that stands without one. "MAIN ST REAR 5" gives last = 3, the designator at 2 and the
// suffix at 1, so cut = 1 and the name becomes MAIN.
int pattern_trailing_unit_number(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  PARSED_ADDR& p = UpatParse();
  if (mode == 'P' && (scan_values().pass_entries != 0 || p.punit[0] != '\0' || p.psnum[0] != '\0')) return 0;
  const UpatWords words(p.ppnam);
  const int last = words.n - 1;
  if (last < 2 || std::strlen(words.w[last]) >= 9) return 0;
  const int u = UpatDesignator(words.w[last - 1], 0);
  if (u == 0) return 0;
  int cut = last - 1;
  int s = 0;
  // A suffix is looked for only from the second word on, so the name cannot become empty, and only
  // when psuf2 is free, so a parsed suffix is not lost.
  if (last - 2 >= 1 && p.psuf2[0] == '\0') s = suffix_match(words.w[last - 2], -1, 1, nullptr);
  if (s != 0) cut = last - 2;
  words.Join(p.ppnam, sizeof p.ppnam, cut - 1);
  bounded_copy(p.punit, unit_designator_text(u, 1), sizeof p.punit);
  bounded_copy(p.psnum, words.w[last], sizeof p.psnum);
  p.unitfmt |= kUpatUnitFound;
  p.have |= kUpatHaveSecondary;
  if (s != 0) bounded_copy(p.psuf2, suffix_text(s, 1), sizeof p.psuf2);
  return UpatApplied(0);
}

// Exchanges the two unit and number pairs. The street name and primary number stay the same, so no
// key is set again.
int pattern_swap_units(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  PARSED_ADDR& p = UpatParse();
  if (p.punit[0] == '\0' || p.punit2[0] == '\0') return 0;
  // Keeps "#" from taking first place over a named designator; the opposite exchange is allowed.
  if (p.punit2[0] == '#' && p.punit[0] != '#') return 0;
  std::swap(p.psnum, p.psnum2);
  std::swap(p.punit, p.punit2);
  scan_state().verdict = 1;
  return 1;
}

// Moves the tail of the primary number to the secondary number or, when there is no split
// position, joins two "#" numbers into one.
int pattern_split_primary_number(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  if (UpatRouteOrBox()) return 0;
  PARSED_ADDR& p = UpatParse();
  const SCAN_STATE& s = scan_state();
  // A position of 0 means none, and the hyphen has precedence over the letter. "123-A" has its
  // hyphen at 3, so at = 4; "123A" has its letter at 3, so at = 3.
  const std::int32_t at = s.hyphen_pos != 0 ? s.hyphen_pos + 1 : s.alpha_pos;
  if (at > 0 && static_cast<std::size_t>(at) <= std::strlen(p.ppnum)) {
    const char* part = p.ppnum + at;
    p.have |= kUpatHaveSecondary;
    // Tested before the append, while psnum still shows whether a number was there already.
    if (p.psnum[0] != '\0') p.notes3 |= kUpatSplitAppended;
    if (platform::ascii::IsLetterWord(part)) p.notes3 |= kUpatSplitLetters;
    bounded_append(p.psnum, part, sizeof p.psnum);
    // Drops the hyphen along with the tail, so both "123-A" and "123A" leave "123". The cut has to
    // follow the append, because part points into ppnum and would be emptied by it.
    const std::int32_t cut = p.ppnum[at - 1] == '-' ? at - 1 : at;
    p.ppnum[cut] = '\0';
    pattern_set_both_keys();
    scan_state().verdict = 1;
    return 1;
  }
  if (p.punit[0] != '#' || p.punit2[0] != '#') return 0;
  const bool firstLetter = platform::ascii::IsLetter(p.psnum[0]);
  const bool secondLetter = platform::ascii::IsLetter(p.psnum2[0]);
  // Exactly one of the two numbers must begin with a letter, and together they may have at most 8
  // characters.
  if (firstLetter == secondLetter || std::strlen(p.psnum) + std::strlen(p.psnum2) > 8) return 0;
  p.have |= kUpatHaveSecondary;
  if (p.psnum[0] != '\0') p.notes3 |= kUpatSplitAppended;
  char joined[sizeof p.psnum];
  // Puts the digits in front whichever came first: "A" and "12" give "12A", as do "12" and "A".
  // The result is built in a separate buffer because psnum is also a source.
  if (platform::ascii::IsDigitWord(p.psnum2) && !platform::ascii::IsDigitWord(p.psnum)) {
    bounded_copy_append(joined, p.psnum2, p.psnum, sizeof joined);
  } else {
    bounded_copy_append(joined, p.psnum, p.psnum2, sizeof joined);
  }
  bounded_copy(p.psnum, joined, sizeof p.psnum);
  p.punit2[0] = p.psnum2[0] = '\0';
  scan_state().verdict = 1;
  return 1;
}

// Appends the last word of the name to an existing secondary number, then takes a directional and
// a suffix off what remains. With ppnam "MAIN ST B" and psnum "12", the number becomes "12B", ST
// goes to psuf2 and MAIN stays.
int pattern_last_word_to_secondary(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  PARSED_ADDR& p = UpatParse();
  if (p.ppnum[0] == '\0' || p.psnum[0] == '\0' || mode == 'M') return 0;
  if (scan_values().pass_entries != 0 && scan_state().cur_ctx->slots[0].wstreet.penalty == 0) return 0;
  const UpatWords words(p.ppnam);
  const UpatWords line(p.adl1);
  // The word must also end the delivery line adl1; otherwise something else was written after it
  // and it is not taken as part of the number.
  if (words.n < 2 || line.n == 0 || std::strcmp(words.w[words.n - 1], line.w[line.n - 1]) != 0) return 0;
  const char* last = words.w[words.n - 1];
  // The result may have at most sizeof psnum - 2 characters. A longer one returns 1 with the parse
  // unchanged.
  if (std::strlen(p.psnum) + std::strlen(last) > sizeof p.psnum - 2) return 1;
  bounded_append(p.psnum, last, sizeof p.psnum);
  scan_state().verdict = 1;
  const int keep = UpatStepBack(words, words.n - 2, p, [](int) {});
  if (p.psuf2[0] != '\0') p.suffmt |= kUpatSuffix2;
  if (p.punit[0] != '\0') p.unitfmt |= kUpatUnitFound;
  p.have |= kUpatHaveSecondary;
  words.Join(p.ppnam, sizeof p.ppnam, keep);
  pattern_set_name_key();
  return 1;
}

// Takes a designator that needs a number off the end of the name and makes it the first unit. A
// unit and number already present move to the second pair, which must be empty.
int pattern_trailing_unit_word(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  PARSED_ADDR& p = UpatParse();
  if (mode == 'P' && (UpatRouteOrBox() || p.leftover[0] == '\0')) return 0;
  const int u = UpatDesignator(UpatLastWord(p.ppnam), 1);
  if (u == 0) return 0;
  scan_values().alt_match = scan_values().pass_entries > 0 ? 1 : 0;
  if (p.punit[0] == '\0' && p.leftover[0] != '\0') {
    // The designator taken off the street name is kept as the unit.
    bounded_copy(p.punit, unit_designator_text(u, 1), sizeof p.punit);
    p.punit2[0] = '\0';
  } else {
    if (p.punit[0] == '\0' || p.psnum[0] == '\0' || p.leftover[0] == '\0' || p.punit2[0] != '\0' ||
        p.psnum2[0] != '\0') {
      return 0;
    }
    // The first pair is copied away before it is overwritten, and its number is then cleared
    // because it belongs to the unit that moved.
    bounded_copy(p.punit2, p.punit, sizeof p.punit2);
    bounded_copy(p.psnum2, p.psnum, sizeof p.psnum2);
    bounded_copy(p.punit, unit_designator_text(u, 1), sizeof p.punit);
    p.psnum[0] = '\0';
  }
  UpatDropLastWord(p);
  const int bare = UpatDesignator(p.leftover, 0);
  // The leftover text can serve as the number if it is itself a designator that needs none;
  // otherwise it stays in leftover.
  if (bare != 0 && p.psnum[0] == '\0') {
    bounded_copy(p.psnum, unit_designator_text(bare, 1), sizeof p.psnum);
    p.leftover[0] = '\0';
  }
  p.unitfmt |= kUpatUnitFound;
  p.have |= kUpatHaveSecondary;
  return UpatApplied(0);
}

// Finds the rightmost designator that takes a number, uses the words after it as the number and
// steps back over directional and suffix before it. The first word is not tried, so a street name
// remains.
int pattern_unit_inside_name(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  PARSED_ADDR& p = UpatParse();
  if (mode == 'P' && p.punit[0] != '\0' && p.psnum[0] != '\0') return 0;
  const UpatWords words(p.ppnam);
  int d = 0;
  int u = 0;
  for (int i = words.n - 1; i >= 1 && u == 0; --i) {
    u = UpatDesignator(words.w[i], 1);
    d = i;
  }
  if (u == 0) return p.punit[0] != '\0' || p.psnum[0] != '\0' ? 1 : 0;
  // A reading that ends with neither unit nor number leaves the parse as it was.
  const PARSED_ADDR before = p;
  const SEARCH_KEY keyBefore = scan_state().key;
  const std::int32_t verdictBefore = scan_state().verdict;
  bounded_copy(p.punit, unit_designator_text(u, 1), sizeof p.punit);
  UpatJoinUnitWords(words, d, p);
  const UpatWords line(p.adl1);
  const bool lane = line.n > 0 && std::strcmp(line.w[line.n - 1], "LA") == 0;
  const int keep = UpatStepBack(words, d - 1, p, [&p, lane](int) {
    // When no word follows the designator, the suffix parsed earlier becomes the number. For "MAIN
    // ST APT" with psuf2 "LN" and a line ending in LA, the number is LA as written, and ST then
    // takes the place of LN.
    if (p.psuf2[0] == '\0' || p.psnum[0] != '\0') return;
    bounded_copy(p.psnum, lane && std::strcmp(p.psuf2, "LN") == 0 ? "LA" : p.psuf2, sizeof p.psnum);
  });
  if (p.psuf2[0] != '\0') p.suffmt |= kUpatSuffix2;
  if (p.punit[0] != '\0') p.unitfmt |= kUpatUnitFound;
  if (p.psnum[0] != '\0') p.have |= kUpatHaveSecondary;
  if (p.punit[0] == '\0' && p.psnum[0] == '\0') {
    // Also takes back the ppst2, psuf2 and flag changes made by the step back. The name has not
    // been rewritten yet at this point.
    p = before;
    scan_state().key = keyBefore;
    scan_state().verdict = verdictBefore;
    return 0;
  }
  words.Join(p.ppnam, sizeof p.ppnam, keep);
  return UpatApplied(0);
}

// Reads a name of two or three words that begins with a designator. "APT 5 MAIN" gives unit APT,
// number 5 and name MAIN; with two words the designator must be one that stands without a number.
int pattern_leading_unit(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  if (UpatRouteOrBox()) return 0;
  PARSED_ADDR& p = UpatParse();
  if (mode == 'P' &&
      (scan_values().pass_entries != 0 || p.ppnum[0] == '\0' || p.punit[0] != '\0' || p.psnum[0] != '\0')) {
    return 0;
  }
  const UpatWords words(p.ppnam);
  if (words.n < 2 || words.n > 3) return 0;
  const char* first = words.w[0];
  if (UpatDesignator(first, -1) == 0 || std::strcmp(first, "FL") == 0 || std::strcmp(first, "FLOOR") == 0) return 0;
  char remembered[5];
  bounded_copy_prefix(remembered, first, 4, sizeof remembered);
  const char* number = words.n == 3 && std::strlen(words.w[1]) < 9 ? words.w[1] : nullptr;
  // Looked up again because only the first four characters were kept, and a longer designator may
  // not be recognised in that form.
  const int u = UpatDesignator(remembered, -1);
  if (words.n < 3 && (u == 0 || unit_designator_without_number(u) == 0)) return 0;
  if (u == 0) {
    scan_state().verdict = 1;
    return 0;
  }
  if (unit_designator_without_number(u) != 0 && number == nullptr) {
    bounded_copy(p.psnum, remembered, sizeof p.psnum);
    p.unitfmt |= kUpatUnitNoNumber;
  } else {
    // The first pair is filled while psnum is empty, the second otherwise. The unit is stored
    // before the number, since both lines choose the pair by the same test.
    bounded_copy(p.psnum[0] == '\0' ? p.punit : p.punit2, unit_designator_text(u, 1), sizeof p.punit);
    if (number != nullptr) {
      const int nu = UpatDesignator(number, -1);
      bounded_copy(p.psnum[0] == '\0' ? p.psnum : p.psnum2, nu != 0 ? unit_designator_text(nu, 1) : number,
                   sizeof p.psnum);
    }
    p.unitfmt |= kUpatUnitFound;
    p.have |= kUpatHaveSecondary;
  }
  bounded_copy(p.ppnam, words.w[words.n - 1], sizeof p.ppnam);
  return UpatApplied(1);
}

// Splits a designator that needs no number off the front of the primary number: with REAR as one,
// "REAR12" gives psnum "REAR" and ppnum "12". The verdict is set to 1 before the match and keeps
// that value when none is found.
int pattern_unit_prefix_in_number(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  if (UpatRouteOrBox()) return 0;
  PARSED_ADDR& p = UpatParse();
  if (mode == 'P' &&
      (scan_values().pass_entries != 0 || p.ppnam[0] == '\0' || p.punit[0] != '\0' || p.psnum[0] != '\0')) {
    return 0;
  }
  scan_state().verdict = 1;
  int matched = 0;
  const int u = unit_designator_match(p.ppnum, -1, 0, &matched);
  // The match must be shorter than the whole text, so that a primary number is left.
  if (u == 0 || unit_designator_without_number(u) == 0 || static_cast<std::size_t>(matched) >= std::strlen(p.ppnum)) {
    return 0;
  }
  // At most four characters of the designator are stored, but all the matched ones leave ppnum.
  bounded_copy_prefix(p.psnum, p.ppnum, static_cast<std::size_t>(std::min(matched, 4)), sizeof p.psnum);
  p.unitfmt |= kUpatUnitNoNumber;
  // The remainder goes through a buffer because source and destination lie in the same array.
  char rest[sizeof p.ppnum];
  bounded_copy(rest, p.ppnum + matched, sizeof rest);
  bounded_copy(p.ppnum, rest, sizeof p.ppnum);
  std::memcpy(scan_state().key.phonetic, p.namekey, sizeof scan_state().key.phonetic);
  return 1;
}

}  // namespace zemmitt
