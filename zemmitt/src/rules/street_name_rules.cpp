// Which words of line 1 are the street name and which are directionals and
// suffixes.
#include <cstring>

#include "rules/standardize_rules.h"
#include "rules/word_tables.h"
#include "support/strutil.h"

namespace zemmitt {

namespace {

// Diagonals count as directionals here, whereas tests on CLS_COMPASS alone, such as the one in
// SuffixArrangement, leave them out.
bool IsDirectionalWord(const TOKEN_REC& w) { return w.cls == CLS_COMPASS || w.cls == CLS_DIAGONAL; }
// The test reads kind and not the text, so a word that join_compass_letters has made two letters
// long still passes if its kind was '2'.
bool IsOneLetterDirectional(const TOKEN_REC& w) { return w.cls == CLS_COMPASS && w.kind == '2'; }
bool IsCommonSuffix(const TOKEN_REC& w) { return w.cls == CLS_SUFFIX && (w.flag == '2' || w.flag == '3'); }
bool IsNameOrNumber(const TOKEN_REC& w) { return w.cls == CLS_NAME || w.cls == CLS_NUMBER; }

// The word becomes the street's name word and loses its kind.
void ChooseLong(TOKEN_REC& w) {
  // Takes the long form, where ChooseKeepingText leaves the word as written.
  to_name_word_long(w);
  // A cleared kind matches neither '1' nor '2', so later tests on kind pass the chosen word by.
  w.kind = '\0';
}
// Changes the class and kind alone, so a street called N keeps the text N and is not spelled out.
void ChooseKeepingText(TOKEN_REC& w) {
  w.cls = CLS_NAME;
  w.kind = '\0';
}

// Slot i itself is not looked at. The result is -1 when nothing live comes before it, and callers
// hand that straight to token_at, which therefore has to accept -1.
int PreviousLiveToken(const TOKEN_REC* list, int i) {
  for (int k = i - 1; k >= 0; --k) {
    if (token_live(list[k])) return k;
  }
  return -1;
}

int CountWordsOfClass(const TOKEN_REC* list, char cls) {
  int count = 0;
  // The slot bound is tested before the class because a full list has no CLS_EMPTY entry to stop
  // at.
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) count += list[i].cls == cls ? 1 : 0;
  return count;
}

// Turns the suffix at i into a highway word if the very next slot holds a name or number, and
// otherwise changes nothing. With HWY 41 the HWY becomes HIGHWAY; EXPY and RD change class but
// keep their text.
void HighwayConversion(TOKEN_REC* list, int i) {
  TOKEN_REC& w = list[i];
  if (!IsNameOrNumber(token_at(list, i + 1))) return;
  w.cls = CLS_HIGHWAY;
  if (token_text_is(w, "HWY")) {
    bounded_copy(w.text, "HIGHWAY", TOKEN_TEXT_SIZE);
    bounded_copy(w.longtext, "HIGHWAY", TOKEN_TEXT_SIZE);
  }
  // A suffix right before the highway word belongs to the name, so it goes back to its original
  // spelling. The copy takes TOKEN_TEXT_SIZE bytes, so orig must be at least that large.
  if (i > 0 && list[i - 1].cls == CLS_SUFFIX) {
    list[i - 1].cls = CLS_NAME;
    std::memcpy(list[i - 1].text, list[i - 1].orig, TOKEN_TEXT_SIZE);
  }
}

// Step 1 of choose_name_word: a PO box or highway word before any name word
// or number becomes the name; true when the rule is done.
bool ChooseBoxOrHighwayWord(TOKEN_REC* list) {
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    TOKEN_REC& w = list[i];
    if (!token_live(w)) continue;
    // A name word or number that comes first already serves as the name, so the rule ends with the
    // list unchanged.
    if (IsNameOrNumber(w)) return true;
    if (w.cls == CLS_PO_BOX || w.cls == CLS_HIGHWAY) {
      ChooseLong(w);
      return true;
    }
  }
  return false;
}

// Used when one live word is left, which must be the name whatever its class. Suffixes and words
// of kind '1' are spelled out; the rest, one-letter directionals among them, keep their text.
void ChooseOnlyWord(TOKEN_REC& w) {
  if (IsOneLetterDirectional(w) || (w.cls != CLS_SUFFIX && w.kind != '1')) {
    ChooseKeepingText(w);
  } else {
    ChooseLong(w);
  }
}

// Step 3.1: with fewer than four live words, a suffix followed by a
// one-letter directional gives that directional.
bool ChooseDirectionalAfterSuffix(TOKEN_REC* list) {
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    const TOKEN_REC& w = list[i];
    if (!token_live(w)) continue;
    // One-letter directionals and unrelated classes are passed over, so the first suffix, diagonal
    // or longer compass word decides. In N ST E the N is skipped, ST is the suffix and E becomes
    // the name.
    if (!(w.cls == CLS_DIAGONAL || w.cls == CLS_SUFFIX || (w.cls == CLS_COMPASS && !IsOneLetterDirectional(w)))) {
      continue;
    }
    if (w.cls != CLS_SUFFIX) return false;
    const int next = next_live_token(list, i);
    if (next >= 0 && IsOneLetterDirectional(list[next])) {
      ChooseLong(list[next]);
      return true;
    }
    return false;
  }
  return false;
}

// Skips directionals and consumed slots; the first other word must be a designator, or the rule
// fails without a change. A designator with no directional before it is chosen too.
bool ChooseDesignatorAfterDirectionals(TOKEN_REC* list) {
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    if (list[i].cls == CLS_CONSUMED || IsDirectionalWord(list[i])) continue;
    if (list[i].cls != CLS_DESIGNATOR) return false;
    ChooseLong(list[i]);
    return true;
  }
  return false;
}

// Applies when a single live word outside the suffixes has kind '1', that word is a directional,
// and no suffix stands next to it. The check before it looks back to the nearest live word, while
// the check after it looks at the adjoining slot.
bool ChooseLoneLongDirectional(TOKEN_REC* list) {
  int found = -1;
  int count = 0;
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    if (token_live(list[i]) && list[i].cls != CLS_SUFFIX && list[i].kind == '1') {
      ++count;
      found = i;
    }
  }
  // The count must be tested first: with no candidate found is still -1 and must not be used as an
  // index.
  if (count != 1 || !IsDirectionalWord(list[found])) return false;
  if (token_at(list, PreviousLiveToken(list, found)).cls == CLS_SUFFIX) return false;
  if (token_at(list, found + 1).cls == CLS_SUFFIX) return false;
  ChooseLong(list[found]);
  return true;
}

// The first live directional alone decides. Its follower becomes the name if it is another
// directional or an uncommon suffix, so in N E the E is chosen; a common suffix is left for the
// later steps.
bool ChooseAfterFirstDirectional(TOKEN_REC* list) {
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    if (!token_live(list[i]) || !IsDirectionalWord(list[i])) continue;
    const int next = next_live_token(list, i);
    if (next < 0) return false;
    TOKEN_REC& follower = list[next];
    if (IsDirectionalWord(follower) || (follower.cls == CLS_SUFFIX && !IsCommonSuffix(follower))) {
      ChooseLong(follower);
      return true;
    }
    return false;
  }
  return false;
}

// Starting from -1 makes the search include slot 0. The pointer refers into the list, so changes
// through it change the list.
TOKEN_REC* FirstLiveWordOf(TOKEN_REC* list) {
  const int i = next_live_token(list, -1);
  return i < 0 ? nullptr : &list[i];
}

// Last resort of choose_name_word, reached with at most one suffix in the list. It tries a suffix
// after a one-letter directional, then the last one-letter directional that does not follow a
// suffix, then the first live word.
void ChooseWithFewSuffixes(TOKEN_REC* list, int live) {
  if (live == 2) {
    bool directional_seen = false;
    for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
      TOKEN_REC& w = list[i];
      if (!token_live(w)) continue;
      if (IsOneLetterDirectional(w)) directional_seen = true;
      // With two words such as N AVE, the suffix is the name if its kind is '1'. ST is excepted,
      // so N ST goes on to the next loop, where N becomes the name and ST stays a suffix.
      if (directional_seen && w.cls == CLS_SUFFIX && !token_text_is(w, "ST") && w.kind == '1') {
        ChooseLong(w);
        return;
      }
    }
  }
  int last = -1;
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    if (token_live(list[i]) && IsOneLetterDirectional(list[i]) &&
        token_at(list, PreviousLiveToken(list, i)).cls != CLS_SUFFIX) {
      last = i;
    }
  }
  if (last >= 0) {
    ChooseKeepingText(list[last]);
    return;
  }
  TOKEN_REC* first = FirstLiveWordOf(list);
  if (first == nullptr) return;
  if (IsOneLetterDirectional(*first)) {
    ChooseKeepingText(*first);
  } else {
    ChooseLong(*first);
  }
}

// Holds the words found until StoreDirectionalFields copies them out. Slots fill in order, and an
// empty first character marks a free one, so the struct must start zeroed. Sizes leave room for
// two letters in a directional, four in a suffix, and the terminator.
struct DirectionalFields {
  char pre[2][3];
  char suffix[2][5];
  char post[2][3];
};

// Returns false when both slots are taken, and the caller then leaves the word live. The parameter
// points to arrays of 3, so sizeof gives the field size and not that of a pointer.
bool PlaceText(char (*fields)[3], const char* text) {
  for (int k = 0; k < 2; ++k) {
    if (fields[k][0] == '\0') {
      bounded_copy(fields[k], text, sizeof fields[k]);
      return true;
    }
  }
  return false;
}

bool PlaceSuffix(char (*fields)[5], const char* text) {
  for (int k = 0; k < 2; ++k) {
    if (fields[k][0] == '\0') {
      bounded_copy(fields[k], text, sizeof fields[k]);
      return true;
    }
  }
  return false;
}

// numfmt for a post-directional followed by a suffix.
std::uint8_t SuffixArrangement(const TOKEN_REC* list, int suffix, bool psuf2_filled, const DirectionalFields& f) {
  const int next = next_live_token(list, suffix);
  // Nothing live follows the suffix. In MAIN E ST, with psuf2 empty on entry and no earlier
  // suffix, this gives 0x08, which extract_directionals_and_suffixes turns into 0x04 once ST
  // proves to be the sole suffix.
  if (next < 0) return !psuf2_filled && f.suffix[0][0] == '\0' ? 0x08 : 0x04;
  const TOKEN_REC& w = list[next];
  if (w.cls == CLS_SUFFIX) return 0x08;
  if (w.cls == CLS_COMPASS) {
    const int after = next_live_token(list, next);
    if (after < 0) return static_cast<std::uint8_t>(0x04 | (psuf2_filled ? 0 : 0x08));
    // Directional, suffix, compass word, suffix: both bits are set.
    if (list[after].cls == CLS_SUFFIX) return 0x0C;
  }
  return 0x04;
}

// Replaces a directional of three or more letters with the table's standard form, since the post
// fields hold two. Words the table lacks, or lists under another class, stay as they are.
void ExpandDirectionalText(TOKEN_REC& w) {
  if (std::strlen(w.text) <= 2) return;
  const WORD_TABLE_ROW* row = word_lookup(w.text);
  if (row == nullptr || (row->code != CLS_COMPASS && row->code != CLS_DIAGONAL)) return;
  bounded_copy(w.text, row->standard, TOKEN_TEXT_SIZE);
  bounded_copy(w.longtext, row->long_form, TOKEN_TEXT_SIZE);
}

// A directional after the name; returns the index the scan goes on from.
int PlacePostDirectional(TOKEN_REC* list, int i, PARSED_ADDR* parsed, bool psuf2_filled, DirectionalFields& f) {
  TOKEN_REC& w = list[i];
  ExpandDirectionalText(w);
  if (f.post[0][0] == '\0') {
    bounded_copy(f.post[0], w.text, sizeof f.post[0]);
    consume_token(w);
    const int next = next_live_token(list, i);
    if (next >= 0 && list[next].cls == CLS_SUFFIX) {
      parsed->numfmt |= SuffixArrangement(list, next, psuf2_filled, f);
      // The caller's loop adds one, so the scan goes on at the suffix itself, which still has to
      // be placed.
      return next - 1;
    }
    if (psuf2_filled) parsed->numfmt |= 0x04;
  } else if (f.post[1][0] == '\0') {
    bounded_copy(f.post[1], w.text, sizeof f.post[1]);
    consume_token(w);
  }
  return i;
}

// The format bits are added to those already set. Pre-directionals fill from the first slot and a
// lone post-directional has been moved to the second, so testing ppre1 and ppst2 is enough to tell
// whether there is one.
void StoreDirectionalFields(const DirectionalFields& f, PARSED_ADDR* parsed) {
  bounded_copy(parsed->ppre1, f.pre[0], sizeof parsed->ppre1);
  bounded_copy(parsed->ppre2, f.pre[1], sizeof parsed->ppre2);
  bounded_copy(parsed->psuf1, f.suffix[0], sizeof parsed->psuf1);
  bounded_copy(parsed->psuf2, f.suffix[1], sizeof parsed->psuf2);
  bounded_copy(parsed->ppst1, f.post[0], sizeof parsed->ppst1);
  bounded_copy(parsed->ppst2, f.post[1], sizeof parsed->ppst2);
  if (parsed->psuf1[0] != '\0') parsed->suffmt |= 0x08;
  if (parsed->psuf2[0] != '\0') parsed->suffmt |= 0x04;
  if (parsed->ppre1[0] != '\0') parsed->dirfmt |= 0x08;
  if (parsed->ppst2[0] != '\0') parsed->dirfmt |= 0x04;
}

}  // namespace

// Scans from the left and stops at the first pattern it acts on. A suffix that follows a highway
// word becomes a name word; HWY, EXPY and the RD of COUNTY RD are handed to HighwayConversion.
void highway_rule(TOKEN_REC* list) {
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    TOKEN_REC& w = list[i];
    if (w.cls == CLS_HIGHWAY) {
      const int next = next_live_token(list, i);
      if (next >= 0 && list[next].cls == CLS_SUFFIX) {
        to_name_word_long(list[next]);
        return;
      }
      continue;
    }
    if (w.cls != CLS_SUFFIX) continue;
    if (token_text_is(w, "HWY") || token_text_is(w, "EXPY")) {
      HighwayConversion(list, i);
      return;
    }
    if (i == 0 && token_long_is(w, "RD")) return;
    if (token_text_is(w, "RD") && i > 0 &&
        (token_text_is(list[i - 1], "COUNTY") || token_text_is(list[i - 1], "STATE") ||
         token_text_is(list[i - 1], "TOWNSHIP"))) {
      // HighwayConversion needs a name or number in the next slot. In COUNTY RD E the E is a
      // compass word, so without this step the RD would stay a suffix.
      if (token_at(list, i + 1).cls == CLS_COMPASS) list[i + 1].cls = CLS_NAME;
      HighwayConversion(list, i);
      return;
    }
  }
}

// Each pass turns the first suffix into a name word if a name word comes later. With PARK LAKE
// MAIN ST, where PARK, LAKE and ST are suffixes, PARK goes first, then LAKE, and ST ends the loop.
// It ends because a converted word no longer has the suffix class.
void suffix_before_name_rule(TOKEN_REC* list) {
  for (;;) {
    int suffix = -1;
    for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY && suffix < 0; ++i) {
      if (list[i].cls == CLS_SUFFIX) suffix = i;
    }
    if (suffix < 0) return;
    bool name_after = false;
    for (int i = suffix + 1; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
      name_after = name_after || list[i].cls == CLS_NAME;
    }
    if (!name_after) return;
    to_name_word_long(list[suffix]);
  }
}

// Closes gaps of one live word between two name words, a number included. Two such words in a row
// stay, because each has a neighbour that is not a name.
void fill_name_gap(TOKEN_REC* list) {
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    if (!token_live(list[i]) || list[i].cls == CLS_NAME) continue;
    const int before = PreviousLiveToken(list, i);
    const int after = next_live_token(list, i);
    if (before >= 0 && after >= 0 && list[before].cls == CLS_NAME && list[after].cls == CLS_NAME) {
      list[i].cls = CLS_NAME;
    }
  }
}

// The steps run from the most specific pattern to the most general, and the first that applies
// ends the rule. Moving one changes which word wins.
void choose_name_word(TOKEN_REC* list) {
  if (ChooseBoxOrHighwayWord(list)) return;
  const int live = count_live_tokens(list);
  if (live == 0) return;
  if (live == 1) {
    ChooseOnlyWord(*FirstLiveWordOf(list));
    return;
  }
  if (live < 4 && ChooseDirectionalAfterSuffix(list)) return;
  TOKEN_REC* first = FirstLiveWordOf(list);
  if (first->cls == CLS_SUFFIX) {
    ChooseLong(*first);
    return;
  }
  // A helper that returns false has not touched the list, so the next one sees the same words.
  if (ChooseDesignatorAfterDirectionals(list) || ChooseLoneLongDirectional(list) || ChooseAfterFirstDirectional(list)) {
    return;
  }
  // The first suffix can be spared for the name, because at least one more remains to serve as the
  // suffix.
  if (CountWordsOfClass(list, CLS_SUFFIX) >= 2) {
    for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
      if (list[i].cls == CLS_SUFFIX) {
        ChooseLong(list[i]);
        return;
      }
    }
  }
  ChooseWithFewSuffixes(list, live);
}

// Joins N or S with an E or W in the next slot, so S W becomes SW in the first slot. The reverse
// order, E N, is not joined, and longtext is left alone.
void join_compass_letters(TOKEN_REC* list) {
  for (int i = 0; i + 1 < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    TOKEN_REC& w = list[i];
    TOKEN_REC& next = list[i + 1];
    if (w.cls == CLS_COMPASS && (token_text_is(w, "N") || token_text_is(w, "S")) && next.cls == CLS_COMPASS &&
        (token_text_is(next, "E") || token_text_is(next, "W"))) {
      consume_token(next);
      // The letter is read after next was consumed, so this relies on consume_token leaving the
      // text in place.
      w.text[1] = next.text[0];
      w.text[2] = '\0';
    }
  }
}

// Converts from the left until two suffixes remain, as many as DirectionalFields can hold. Of
// four, the first two become name words.
void limit_suffix_words(TOKEN_REC* list) {
  while (CountWordsOfClass(list, CLS_SUFFIX) > 2) {
    for (int i = 0; i < TOKEN_LIST_SLOTS; ++i) {
      if (list[i].cls == CLS_SUFFIX) {
        to_name_word_long(list[i]);
        break;
      }
    }
  }
}

void extract_directionals_and_suffixes(TOKEN_REC* list, PARSED_ADDR* parsed) {
  if ((parsed->dlvkind & (DELIVERY_PO_BOX | DELIVERY_ROUTE)) != 0) return;
  DirectionalFields f{};
  const bool psuf2_filled = parsed->psuf2[0] != '\0';
  int i = 0;
  // Takes the directionals before the first name word or number. A third one finds no free slot
  // and stays live. The index carries on into the next loop, so with no name or number in the list
  // no suffix is taken.
  for (; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY && !IsNameOrNumber(list[i]); ++i) {
    if (token_live(list[i]) && IsDirectionalWord(list[i]) && PlaceText(f.pre, list[i].text)) consume_token(list[i]);
  }
  for (; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    TOKEN_REC& w = list[i];
    if (!token_live(w)) continue;
    if (IsDirectionalWord(w)) {
      i = PlacePostDirectional(list, i, parsed, psuf2_filled, f);
    } else if (w.cls == CLS_SUFFIX && PlaceSuffix(f.suffix, w.text)) {
      consume_token(w);
    }
  }
  // A lone suffix belongs in the second field, so it moves there, and the numfmt bit for the first
  // position moves with it: 0x08 becomes 0x04.
  if (f.suffix[1][0] == '\0') {
    std::memcpy(f.suffix[1], f.suffix[0], sizeof f.suffix[1]);
    f.suffix[0][0] = '\0';
    if ((parsed->numfmt & 0x08) != 0) parsed->numfmt = static_cast<std::uint8_t>((parsed->numfmt & ~0x08) | 0x04);
  }
  if (f.post[1][0] == '\0') {
    std::memcpy(f.post[1], f.post[0], sizeof f.post[1]);
    f.post[0][0] = '\0';
  }
  StoreDirectionalFields(f, parsed);
}

// Changes a leading ST to SAINT, as in ST CHARLES, unless its long form is STREET; MT, FT and PT
// work alike. The word also becomes a name word, so later steps do not take it for a suffix.
void expand_leading_abbreviation(TOKEN_REC* list) {
  TOKEN_REC* first = FirstLiveWordOf(list);
  if (first == nullptr || std::strlen(first->text) != 2 || token_long_is(*first, "STREET")) return;
  static constexpr const char* kExpansions[][2] = {{"ST", "SAINT"}, {"MT", "MOUNT"}, {"FT", "FORT"}, {"PT", "POINT"}};
  for (const auto& row : kExpansions) {
    if (token_text_is(*first, row[0])) {
      bounded_copy(first->text, row[1], TOKEN_TEXT_SIZE);
      first->cls = CLS_NAME;
      return;
    }
  }
}

}  // namespace zemmitt
