// The alternative-parse retries and their driver.
#include "scan/alternative_parses.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/address_file.h"
#include "data/keys.h"
#include "data/xref_file.h"
#include "platform/ascii.h"
#include "rules/suffix_unit_words.h"
#include "rules/word_tables.h"
#include "scan/record_scan.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

// This and the three constants below are bits of PARSED_ADDR::have, kept in step with the fields
// that the retries fill or empty.
constexpr std::uint8_t kAltHaveSecondaryLine = 0x01;
constexpr std::uint8_t kAltHaveSecondaryNumber = 0x20;
constexpr std::uint8_t kAltHaveStreetName = 0x40;
constexpr std::uint8_t kAltHavePrimaryNumber = 0x80;
constexpr std::uint8_t kAltUnitWithoutNumber = 0x10;  // unitfmt
// The alternate and alias bits are tested in ADDR_DETAIL::flags_d, the Spanish bit below in
// flags_e.
constexpr std::uint8_t kAltAlternateRecord = 0x02;    // flags4
constexpr std::uint8_t kAltAliasRecord = 0x08;        // flags4
constexpr std::uint8_t kAltSpanishRecord = 0x10;      // flags5
constexpr int kAltSaintSuffix = 177;                  // ST
constexpr int kAltBlankSeparators = 2;                // split_words: blanks only
constexpr std::size_t kAltWorkTextSize = 64;
constexpr std::size_t kAltLeftoverRoom = 128;

using AltRetry = int (*)(PARSED_ADDR& p, MATCH_CTX& m);

struct AltWords {
  WORD_ENTRY w[WORD_ENTRY_COUNT];
  int n;
};

// A negative count from split_words becomes 0, so callers need to handle only an empty list. The
// fields standard, code and second_code are read only by the retries that ask for classify.
void AltSplit(AltWords& words, const char* text, bool classify) {
  std::memset(words.w, 0, sizeof words.w);
  words.n = std::max(split_words(words.w, text, kAltBlankSeparators), 0);
  if (classify) lookup_word_forms(words.w);
}

// Written texts of words [from, to) joined by single blanks.
void AltJoin(char* dst, std::size_t size, const AltWords& words, int from, int to) {
  // An empty span of words leaves an empty text. AltTrailingSecondary and AltPuertoRicoNumber
  // write ppnam from words split out of ppnam itself, so the entries must not depend on the source
  // text staying unchanged.
  if (size > 0) dst[0] = '\0';
  for (int i = from; i < to; ++i) {
    if (i > from) bounded_append(dst, " ", size);
    bounded_append(dst, words.w[i].word, size);
  }
}

// A retry that changes ppnam or ppnum has to renew the matching key before AltScan; otherwise the
// key still belongs to the old text.
void AltRenewName(PARSED_ADDR& p) { name_key(p.ppnam, p.namekey); }
void AltRenewNumber(PARSED_ADDR& p) { number_key(p.ppnum, p.numkey); }

void AltSetHave(PARSED_ADDR& p, std::uint8_t bit, bool on) {
  p.have = static_cast<std::uint8_t>(on ? (p.have | bit) : (p.have & ~bit));
}

int AltScan(PARSED_ADDR& p, MATCH_CTX& m) {
  scan_address_records(&p, &m);
  return m.retcc;
}

// Retries return 0 when they do not apply, 1 when they scanned without success and 2 on success.
// The driver restores the address only after 1, so a retry must not have changed anything when it
// returns 0.
int AltAbove30(const MATCH_CTX& m) { return m.retcc > 30 ? 2 : 1; }

const ADDR_DETAIL& AltChosen(const MATCH_CTX& m) { return m.slots[0].detail; }

// 8: 5 TH AVE scanned as 5 AVE.
int AltOrdinalWord(PARSED_ADDR& p, MATCH_CTX& m) {
  if (m.retcc >= RESULT_MULTIPLE) return 0;
  AltWords words;
  AltSplit(words, p.ppnam, false);
  int at = -1;
  // Stops one word early, so the word after the number exists. Only the first word that starts
  // with a digit is considered.
  for (int i = 0; i + 1 < words.n && at < 0; ++i) {
    if (platform::ascii::IsDigit(words.w[i].word[0])) at = i;
  }
  if (at < 0) return 0;
  const char* ending = words.w[at + 1].word;
  if (std::strcmp(ending, "TH") != 0 && std::strcmp(ending, "ND") != 0 && std::strcmp(ending, "ST") != 0 &&
      std::strcmp(ending, "RD") != 0) {
    return 0;
  }
  char kept[sizeof p.ppnam];
  bounded_copy(kept, p.ppnam, sizeof kept);
  char rebuilt[sizeof p.ppnam];
  AltJoin(rebuilt, sizeof rebuilt, words, 0, at + 1);
  // Words behind the dropped ending are kept: 5 TH NORTH becomes 5 NORTH.
  if (at + 2 < words.n) {
    char rest[sizeof p.ppnam];
    AltJoin(rest, sizeof rest, words, at + 2, words.n);
    bounded_append_two(rebuilt, " ", rest, sizeof rebuilt);
  }
  bounded_copy(p.ppnam, rebuilt, sizeof p.ppnam);
  AltRenewName(p);
  if (AltScan(p, m) < RESULT_MULTIPLE) {
    bounded_copy(p.ppnam, kept, sizeof p.ppnam);
    AltRenewName(p);
    return 1;
  }
  return 2;
}

// 7: number 12 1/2 with street ST becomes number 12, street 1/2, suffix ST.
int AltFractionSuffix(PARSED_ADDR& p, MATCH_CTX& m) {
  // The fields to be filled must be free: a directional or a first suffix already present rules
  // this reading out.
  if (m.retcc > RESULT_NOT_FOUND || p.ppre1[0] != '\0' || p.ppre2[0] != '\0' || p.psuf1[0] != '\0') return 0;
  int sfx = suffix_match(p.ppnam, -1, 1, nullptr);
  // SAINT in full is accepted as the suffix ST when suffix_match finds nothing for it.
  if (sfx == 0 && std::strcmp(p.ppnam, "SAINT") == 0) sfx = kAltSaintSuffix;
  if (sfx == 0) return 0;
  const char* slash = std::strchr(p.ppnum, '/');
  if (slash == nullptr) return 0;
  const char* blank = slash;
  while (blank > p.ppnum && *blank != ' ') --blank;
  // Without a blank before the fraction, or with nothing in front of that blank, no number would
  // remain once the fraction is taken off.
  if (*blank != ' ' || blank == p.ppnum) return 0;
  char fraction[sizeof p.ppnum];
  bounded_copy(fraction, blank + 1, sizeof fraction);
  // Cuts 12 1/2 to 12. The fraction has been copied, and sfx was taken from the old street name
  // before that name is replaced below.
  p.ppnum[blank - p.ppnum] = '\0';
  bounded_copy(p.psuf1, suffix_text(sfx, 1), sizeof p.psuf1);
  bounded_copy(p.ppnam, fraction, sizeof p.ppnam);
  AltRenewName(p);
  AltRenewNumber(p);
  AltScan(p, m);
  return AltAbove30(m);
}

// 6: the street name extended over components the pass split off it.
struct AltComponent {
  char* field;
  std::size_t size;
  bool secondary_number;
  int pos;
  int len;
  int word;  // the dictionary word it was found through, -1 none
  std::uint8_t have_bits;
};

bool AltNameSeparator(char c) { return c == '\0' || !platform::ascii::IsAlnum(c); }

// Position of text as a whole word of line at or after from, -1 none.
int AltFindWord(const char* line, int from, const char* text) {
  const std::size_t length = std::strlen(text);
  // strstr finds an empty text everywhere, so it is turned away first.
  if (length == 0) return -1;
  for (const char* s = std::strstr(line + from, text); s != nullptr; s = std::strstr(s + 1, text)) {
    // The character before the match is tested even when the match lies at from, so a search that
    // starts inside a word does not accept the rest of that word.
    const bool starts = s == line || AltNameSeparator(s[-1]);
    if (starts && AltNameSeparator(s[length])) return static_cast<int>(s - line);
  }
  return -1;
}

// Where the street name stands in line 1 as a word, -1 when it does not.
int AltFindStreetName(const char* line, const char* name) {
  const std::size_t length = std::strlen(name);
  if (length == 0) return -1;
  for (const char* s = std::strstr(line, name); s != nullptr; s = std::strstr(s + 1, name)) {
    if (AltNameSeparator(s[length])) return static_cast<int>(s - line);
  }
  return -1;
}

// Finds each filled field in the line, first as it stands, then through a word whose standard form
// equals it. With AVE in the field and AVENUE in the line, pos and len describe AVENUE. Fields
// that are found are emptied, since their text is to become part of the name; the others stay as
// they are.
int AltCollectComponents(PARSED_ADDR& p, AltWords& words, int from, AltComponent* found) {
  AltComponent order[] = {
      {p.psuf1, sizeof p.psuf1, false, 0, 0, -1, 0},   {p.psuf2, sizeof p.psuf2, false, 0, 0, -1, 0},
      {p.ppst2, sizeof p.ppst2, false, 0, 0, -1, 0},   {p.ppst1, sizeof p.ppst1, false, 0, 0, -1, 0},
      {p.punit2, sizeof p.punit2, false, 0, 0, -1, 0}, {p.psnum2, sizeof p.psnum2, true, 0, 0, -1, 0},
      {p.punit, sizeof p.punit, false, 0, 0, -1, 0},   {p.psnum, sizeof p.psnum, true, 0, 0, -1, 0},
  };
  bool used[WORD_ENTRY_COUNT] = {};
  int count = 0;
  for (AltComponent& c : order) {
    if (c.field[0] == '\0') continue;
    c.pos = AltFindWord(p.adl1, from, c.field);
    c.len = static_cast<int>(std::strlen(c.field));
    for (int j = 0; c.pos < 0 && j < words.n; ++j) {
      // A word serves one field only, so two fields with the same standard form cannot both claim
      // it.
      if (used[j] || std::strcmp(words.w[j].standard, c.field) != 0) continue;
      const int at = AltFindWord(p.adl1, from, words.w[j].word);
      if (at < 0) continue;
      used[j] = true;
      c.pos = at;
      c.len = static_cast<int>(std::strlen(words.w[j].word));
      c.word = j;
    }
    if (c.pos < 0) continue;
    c.field[0] = '\0';
    // The next field is looked for behind this one, so no two components overlap.
    from = c.pos + c.len;
    // The first secondary number found takes the have bit with it; a second one finds the bit
    // clear and carries 0. Putting the first back restores the bit.
    if (c.secondary_number && (p.have & kAltHaveSecondaryNumber) != 0) {
      p.have = static_cast<std::uint8_t>(p.have & ~kAltHaveSecondaryNumber);
      c.have_bits = kAltHaveSecondaryNumber;
    }
    found[count++] = c;
  }
  return count;
}

// Undoes the removal of one component. Text found directly is copied from the line again, while a
// dictionary word goes to a field chosen by its code. Components return from right to left, so
// directionals and suffixes fill their second field before the first.
void AltPutBack(PARSED_ADDR& p, const AltComponent& c, const AltWords& words) {
  if (c.word < 0) {
    bounded_copy_prefix(c.field, p.adl1 + c.pos, static_cast<std::size_t>(c.len), c.size);
  } else {
    const WORD_ENTRY& w = words.w[c.word];
    switch (w.code) {
      case '1':
      case '2':
        bounded_copy(p.ppst2[0] != '\0' ? p.ppst1 : p.ppst2, w.standard, sizeof p.ppst2);
        break;
      case '3':
        bounded_copy(p.punit[0] != '\0' ? p.punit2 : p.punit, w.standard, sizeof p.punit);
        break;
      case '4':
        bounded_copy(p.psuf2[0] != '\0' ? p.psuf1 : p.psuf2, w.standard, sizeof p.psuf2);
        break;
      default:
        bounded_copy(c.field, w.standard, c.size);
        break;
    }
  }
  p.have |= c.have_bits;
}

int AltExtendedName(PARSED_ADDR& p, MATCH_CTX& m) {
  if (m.retcc >= RESULT_MULTIPLE || p.ppnam[0] == '\0') return 0;
  const int start = AltFindStreetName(p.adl1, p.ppnam);
  if (start < 0) return 0;
  int from = start + static_cast<int>(std::strlen(p.ppnam));
  // Steps over the blank behind the name, so that from is the place where the split text begins.
  if (p.adl1[from] == ' ') ++from;
  AltWords words;
  AltSplit(words, p.adl1 + from, true);
  AltComponent found[8];
  const int count = AltCollectComponents(p, words, from, found);
  if (count == 0) return 0;
  std::sort(found, found + count, [](const AltComponent& a, const AltComponent& b) { return a.pos < b.pos; });
  // The longest name is tried first and then shortened from the right. For PARK AVE N with AVE and
  // N split off, the names are PARK AVE N, then PARK AVE with N back in its own field.
  for (int k = count - 1; k >= 0; --k) {
    const AltComponent& c = found[k];
    char name[2 * sizeof p.adl1];
    // A component found through the dictionary enters the name in its standard form; anything to
    // its left keeps the wording of the line.
    if (c.word >= 0) {
      bounded_copy_prefix(name, p.adl1 + start, static_cast<std::size_t>(c.pos - start), sizeof name);
      bounded_append(name, words.w[c.word].standard, sizeof name);
    } else {
      bounded_copy_prefix(name, p.adl1 + start, static_cast<std::size_t>(c.pos + c.len - start), sizeof name);
    }
    // Taken before the name changes, so restoring it brings back the short name with all found
    // components still removed. AltPutBack then returns the one that the next, shorter name leaves
    // out.
    const PARSED_ADDR kept = p;
    // A name that would not fit is not scanned, but the loop goes on to the shorter ones.
    if (std::strlen(name) < sizeof p.ppnam - 1) {
      bounded_copy(p.ppnam, name, sizeof p.ppnam);
      AltRenewName(p);
      if (AltScan(p, m) > RESULT_MULTIPLE) break;
    }
    if (k > 0) {
      p = kept;
      AltPutBack(p, c, words);
    }
  }
  return AltAbove30(m);
}

// 5: the pre-directional or the street name's first word as the number.
int AltNumberFromFront(PARSED_ADDR& p, MATCH_CTX& m) {
  if (m.retcc > RESULT_MULTIPLE || p.ppnum[0] != '\0') return 0;
  if (p.ppre1[0] != '\0') {
    bounded_copy(p.ppnum, p.ppre1, sizeof p.ppnum);
    // The second directional moves up, so that no gap is left in front of it.
    bounded_copy(p.ppre1, p.ppre2, sizeof p.ppre1);
    p.ppre2[0] = '\0';
  } else {
    if (p.ppnam[0] == '\0') return 0;
    std::size_t word = 0;
    while (p.ppnam[word] != '\0' && is_space_at(p.ppnam, word) == 0) ++word;
    // At most ten characters go into the number, but the whole word leaves the name. 12B MAIN
    // gives number 12B and name MAIN.
    bounded_copy_prefix(p.ppnum, p.ppnam, std::min<std::size_t>(word, 10), sizeof p.ppnum);
    // Source and target lie in the same field, so the rest goes through a separate buffer.
    char rest[sizeof p.ppnam];
    bounded_copy(rest, p.ppnam[word] != '\0' ? p.ppnam + word + 1 : "", sizeof rest);
    bounded_copy(p.ppnam, rest, sizeof p.ppnam);
  }
  // The name may have been a single word and is then empty now, so both bits are set from the
  // actual contents.
  AltSetHave(p, kAltHavePrimaryNumber, p.ppnum[0] != '\0');
  AltSetHave(p, kAltHaveStreetName, p.ppnam[0] != '\0');
  AltRenewName(p);
  AltRenewNumber(p);
  AltScan(p, m);
  return AltAbove30(m);
}

// 4: Puerto Rico, the trailing words of the street name as the number.
int AltPuertoRicoNumber(PARSED_ADDR& p, MATCH_CTX& m) {
  if (p.ppnum[0] != '\0' || m.retcc > 30 || std::strcmp(p.state, "PR") != 0 || p.ppnam[0] == '\0') return 0;
  AltWords words;
  AltSplit(words, p.ppnam, false);
  int scans = 0;
  // Stops at word 1, so the name keeps at least its first word.
  for (int k = words.n - 1; k >= 1; --k) {
    // The number is limited to ten characters; a word that would exceed that ends the attempt.
    if (std::strlen(p.ppnum) + std::strlen(words.w[k].word) > 10) break;
    bounded_append(p.ppnum, words.w[k].word, sizeof p.ppnum);
    AltJoin(p.ppnam, sizeof p.ppnam, words, 0, k);
    AltSetHave(p, kAltHavePrimaryNumber, p.ppnum[0] != '\0');
    AltRenewName(p);
    AltRenewNumber(p);
    AltScan(p, m);
    // Ends at the second scan, or earlier at a result above 30. Such a result still counts as
    // failed when the chosen record has kAltSpanishRecord set, or when the address has a secondary
    // number and the record is not a high-rise.
    if (++scans == 2 || m.retcc > 30) {
      const ADDR_DETAIL& chosen = AltChosen(m);
      const bool unitFits = (p.have & kAltHaveSecondaryNumber) == 0 || (chosen.rec_type_bits & REC_HIGH_RISE) != 0;
      return m.retcc > 30 && (chosen.flags_e & kAltSpanishRecord) == 0 && unitFits ? 2 : 1;
    }
  }
  return 1;
}

// 3: trailing words of the street name as secondary text.
struct AltTarget {
  char* text;
  std::size_t size;
};

// Picks the first empty field, so that no existing text is lost: urb, secline, leftover for PR,
// otherwise secline, leftover, urb. When all are filled, the text goes to the caller's work
// buffer, which the scan does not see.
AltTarget AltSecondaryTarget(PARSED_ADDR& p, const MATCH_CTX& m, char* work) {
  const AltTarget secline{p.secline, sizeof p.secline}, leftover{p.leftover, sizeof p.leftover},
      urb{p.urb, sizeof p.urb};
  const AltTarget order[3] = {std::strcmp(m.vstate, "PR") == 0 ? urb : secline,
                              std::strcmp(m.vstate, "PR") == 0 ? secline : leftover,
                              std::strcmp(m.vstate, "PR") == 0 ? leftover : urb};
  for (const AltTarget& t : order) {
    if (t.text[0] == '\0') return t;
  }
  return {work, kAltWorkTextSize};
}

void AltKeepSecondaryText(PARSED_ADDR& p, const MATCH_CTX& m, const AltTarget& target, const char* work) {
  // A filled work buffer means that no field was free, so the text is added to leftover after the
  // successful scan.
  if (work[0] != '\0') {
    bounded_append_two(p.leftover, " ", work, sizeof p.leftover);
    return;
  }
  const ADDR_DETAIL& chosen = AltChosen(m);
  const bool room = std::strlen(p.leftover) + std::strlen(target.text) < kAltLeftoverRoom;
  // The text moves on to leftover when the chosen record has no use for it: urb without an
  // urbanization in the record, or secline when the record is not a firm. A target that is
  // leftover itself meets neither condition and stays.
  const bool urbUnused = target.text == p.urb && chosen.urbanization[0] == '\0';
  const bool notFirm = target.text == p.secline && (chosen.rec_type_bits & REC_FIRM) == 0;
  if (!room || !(urbUnused || notFirm)) return;
  char joined[sizeof p.leftover];
  const bool both = target.text[0] != '\0' && p.leftover[0] != '\0';
  bounded_copy_append_two(joined, target.text, both ? " " : "", p.leftover, sizeof joined);
  bounded_copy(p.leftover, joined, sizeof p.leftover);
  target.text[0] = '\0';
}

int AltTrailingSecondary(PARSED_ADDR& p, MATCH_CTX& m) {
  if (m.retcc >= RESULT_MULTIPLE || p.psuf1[0] != '\0' || p.psuf2[0] != '\0') return 0;
  AltWords words;
  AltSplit(words, p.ppnam, false);
  if (words.n == 0) return 0;
  char work[kAltWorkTextSize] = {};
  const AltTarget target = AltSecondaryTarget(p, m, work);
  char original[sizeof p.ppnam];
  bounded_copy(original, p.ppnam, sizeof original);
  // With more than two words the name keeps at least two. With one or two, the last round moves
  // the whole name and scans with an empty one.
  const int lowest = words.n > 2 ? 2 : 0;
  for (int k = words.n - 1; k >= lowest; --k) {
    AltJoin(target.text, target.size, words, k, words.n);
    AltJoin(p.ppnam, sizeof p.ppnam, words, 0, k);
    AltRenewName(p);
    if (AltScan(p, m) > 30) {
      AltKeepSecondaryText(p, m, target, work);
      return 2;
    }
    // The name and the target, which was empty before the loop, go back to their starting state,
    // so the next round does not build on a failed one.
    bounded_copy(p.ppnam, original, sizeof p.ppnam);
    AltRenewName(p);
    target.text[0] = '\0';
  }
  return 1;
}

// 2: APT 5 on the secondary line as unit and number.
int AltUnitFromSecondaryLine(PARSED_ADDR& p, MATCH_CTX& m) {
  if (m.retcc != RESULT_DEFAULT || p.punit[0] != '\0' || p.psnum[0] != '\0') return 0;
  AltWords words;
  AltSplit(words, p.secline, true);
  if (words.n == 0) return 0;
  const WORD_ENTRY& last = words.w[words.n - 1];
  int remaining = 0;
  // A unit word that stands without a number is stored in psnum itself, and unitfmt records this.
  // Otherwise the word before the last must be a unit word, as in APT 5.
  if (last.code == '3' && last.second_code == 'S') {
    bounded_copy(p.psnum, last.standard, sizeof p.psnum);
    p.unitfmt |= kAltUnitWithoutNumber;
    remaining = words.n - 1;
  } else if (words.n >= 2 && words.w[words.n - 2].code == '3') {
    bounded_copy(p.punit, words.w[words.n - 2].standard, sizeof p.punit);
    bounded_copy(p.psnum, last.word, sizeof p.psnum);
    remaining = words.n - 2;
  } else {
    return 0;
  }
  if (remaining == 0) AltSetHave(p, kAltHaveSecondaryLine, false);
  p.have |= kAltHaveSecondaryNumber;
  // The three fields receive the same remaining words, so the moved unit no longer appears in any
  // of them.
  AltJoin(p.secline, sizeof p.secline, words, 0, remaining);
  AltJoin(p.adl2, sizeof p.adl2, words, 0, remaining);
  AltJoin(p.secraw, sizeof p.secraw, words, 0, remaining);
  return AltScan(p, m) == RESULT_EXACT ? 2 : 1;
}

// 1: the base high-rise record of an alternate record's ZIP+4.
bool AltFindBaseHighRise(const ADDR_DETAIL& chosen, ADDR_DETAIL* base) {
  char key[16];
  // The key is the ZIP Code followed by the add-on padded to four digits, so an add-on of 7 ends
  // the key in 0007.
  std::snprintf(key, sizeof key, "%s%4.4i", chosen.zip_code, static_cast<int>(chosen.addon_high));
  ADDR_DETAIL first{};
  STACK_ENTRY positions[XREF_POSITIONS_MAX]{};
  std::int16_t count = 0;
  if (xref_file_op('R', key, &first, positions, &count) != 0) return false;
  int found = 0;
  // The count is held to the size of positions, whatever the lookup reports. Records that cannot
  // be read are passed over.
  for (int i = 0; i < std::min<int>(count, XREF_POSITIONS_MAX); ++i) {
    const ADDRESS_POSITION position{positions[i].block, positions[i].offset};
    ADDR_DETAIL d{};
    if (address_file_op('E', &position, &d) != 0) continue;
    if ((d.rec_type_bits & REC_HIGH_RISE) == 0 || d.sec_low[0] != '\0' || d.sec_high[0] != '\0' || d.unit[0] != '\0' ||
        (d.flags_d & (kAltAlternateRecord | kAltAliasRecord)) != 0) {
      continue;
    }
    if (++found == 1) *base = d;
  }
  // The base record must be unique: with two candidates the result is false although *base already
  // holds the first.
  return found == 1;
}

int AltHighRiseAlias(PARSED_ADDR& p, MATCH_CTX& m) {
  const ADDR_DETAIL& chosen = AltChosen(m);
  // Applies to a default match on an alternate record, and only when the address has a unit or
  // secondary number that could lead to an exact match.
  if ((chosen.flags_d & kAltAlternateRecord) == 0 || m.retcc != RESULT_DEFAULT ||
      (p.punit[0] == '\0' && p.psnum[0] == '\0')) {
    return 0;
  }
  ADDR_DETAIL base{};
  if (!AltFindBaseHighRise(chosen, &base)) return 0;
  // The street fields are replaced as a set, even by empty values, so no part of the alternate
  // address mixes with the base record's.
  bounded_copy(p.ppnum, base.prim_high, sizeof p.ppnum);
  bounded_copy(p.ppre1, base.pre_dir1, sizeof p.ppre1);
  bounded_copy(p.ppre2, base.pre_dir2, sizeof p.ppre2);
  bounded_copy(p.psuf1, base.suffix1, sizeof p.psuf1);
  bounded_copy(p.psuf2, base.suffix2, sizeof p.psuf2);
  bounded_copy(p.ppst1, base.post_dir1, sizeof p.ppst1);
  bounded_copy(p.ppst2, base.post_dir2, sizeof p.ppst2);
  bounded_copy(p.ppnam, base.str_name, sizeof p.ppnam);
  if (p.ppnum[0] != '\0') p.have |= kAltHavePrimaryNumber;
  AltRenewName(p);
  AltRenewNumber(p);
  return AltScan(p, m) == RESULT_EXACT ? 2 : 1;
}

// The index is the retry's position, so the order of the entries is part of the interface. Empty
// entries are passed over by the driver.
constexpr AltRetry kAltRetries[ALTERNATIVE_PARSE_POSITIONS] = {
    nullptr,
    AltHighRiseAlias,
    AltUnitFromSecondaryLine,
    AltTrailingSecondary,
    AltPuertoRicoNumber,
    AltNumberFromFront,
    AltExtendedName,
    AltFractionSuffix,
    AltOrdinalWord,
    nullptr,
};

}  // namespace

// A first inside the table runs that one retry; a larger value runs them all from the highest
// position down until one succeeds. Returns 1 on success with parsed and match as the retry left
// them, otherwise 0 with the original address.
int try_alternative_parses(std::uint32_t first, PARSED_ADDR* parsed, MATCH_CTX* match) {
  if (parsed == nullptr || match == nullptr) return 0;
  const PARSED_ADDR savedParse = *parsed;
  const MATCH_CTX savedMatch = *match;
  const std::uint32_t start = first < ALTERNATIVE_PARSE_POSITIONS ? first : ALTERNATIVE_PARSE_POSITIONS - 1;
  bool applied = false;
  int success = -1;
  for (int position = static_cast<int>(start); position >= 0 && success < 0; --position) {
    if (kAltRetries[position] != nullptr) {
      const int result = kAltRetries[position](*parsed, *match);
      if (result == 1) {
        applied = true;
        *parsed = savedParse;
        *match = savedMatch;
      } else if (result == 2) {
        success = position;
      }
    }
    // This ends the loop after one round when first is a table position. A first beyond the table
    // equals no position, so the loop runs down to 0.
    if (static_cast<std::uint32_t>(position) == first) break;
  }
  if (success >= 0) {
    // After another retry has succeeded, the base high-rise retry is tried on top of it. The
    // nested call has first equal to 1, so it goes no deeper, and it saves the improved state
    // itself, so its failure falls back to that state and not to the original.
    if (success != 1 && first != 1) try_alternative_parses(1, parsed, match);
    return 1;
  }
  // Both structures already hold their saved values; the original address is scanned again on top
  // of them. This is needed only when a retry returned 1, since one that returned 0 did not scan.
  if (applied) scan_address_records(parsed, match);
  return 0;
}

}  // namespace zemmitt
