// The Puerto Rico rewrites of line 1 and the urbanization.
#include "scan/puerto_rico_alternatives.h"

#include <cstring>

#include "lookup/engine_dispatch.h"
#include "platform/ascii.h"
#include "scan/input_alternatives.h"
#include "scan/similarity_score.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

using platform::ascii::IsSpace;

// One of these is dropped from the front of a record's urbanization name to give its short form,
// so VILLA ROSA can also match on ROSA.
constexpr const char* kPrPrefixWords[] = {
    "ALT",     "ALTS",    "BDA",       "BO",      "BOSQUE",   "BRISA",    "BRISAS",  "CIUDAD", "COLINA",
    "COLINAS", "CHALETS", "COMUNIDAD", "EST",     "EXT",      "HACIENDA", "JARD",    "IND",    "LOMA",
    "LOMAS",   "MANS",    "PARC",      "PARCELA", "PARCELAS", "PARQ",     "PASEO",   "PORTAL", "PORTALES",
    "PRADERA", "QUINTAS", "QTA",       "QTAS",    "REPTO",    "RES",      "RIBERAS", "SECT",   "TERR",
    "VALLE",   "VILLA",   "VILLAS",    "VISTA",   "VISTAS",   "URB",
};

constexpr const char* kPrGenericWords[] = {
    "ALT",      "ALTS",     "ALTURA",       "ALTURAS",      "BARRIADA", "BARRIO",     "BDA",         "BO",
    "BUILDING", "CARR",     "CARRETERA",    "COMUNIDAD",    "COND",     "CONDOMINIO", "EDIF",        "EDIFICIO",
    "EST",      "ESTANCIA", "ESTANCIAS",    "ESTATAL",      "EXT",      "EXTENSION",  "JARD",        "JARDIN",
    "JARDINES", "MANS",     "MANSION",      "MANSIONES",    "PARC",     "PARQ",       "PROJECT",     "PUBLICA",
    "QTA",      "QTAS",     "RAMEY",        "RD",           "REPTO",    "RES",        "RESIDENCIAL", "ROAD",
    "SEC",      "SECCION",  "SECT",         "SECTOR",       "ST",       "STATE",      "TARD",        "TERR",
    "TERRAZA",  "URB",      "URBANIZACION", "URBANIZATION", "VILLA",    "VILLS",      "VL",
};

constexpr const char* kPrBlockHouseWords[] = {"BLQ",  "BLQ.", "BLOQUE", "BLOQ", "BLOQ.",
                                              "CASA", "NUM",  "NUM.",   "NO",   "NO."};

constexpr std::size_t kPrSpanMax = 80;
constexpr std::size_t kPrLineMax = 50;
constexpr std::size_t kPrUrbMax = 28;
constexpr std::size_t kPrStackUrbMax = 27;
// A score must exceed this one, so 91 matches; kPrUrbSimilar is itself accepted, so 67 matches
// there.
constexpr int kPrNameMatch = 90;
constexpr int kPrUrbSimilar = 67;

// Shared by the rewrites: split_line_words overwrites it and PrReorderedFront may empty an entry,
// so a line has to be split anew before its words are used.
LINE_WORD g_line_words[LINE_WORDS_MAX];

template <std::size_t N>
bool PrListed(const char* const (&list)[N], const char* word) {
  for (const char* entry : list) {
    if (std::strcmp(entry, word) == 0) return true;
  }
  return false;
}

char PrUpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void PrUpper(char* text) {
  for (; *text != '\0'; ++text) {
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
  }
}

// Cuts text at n characters.
void PrCut(char* text, std::size_t n) {
  if (std::strlen(text) > n) text[n] = '\0';
}

struct PrUrbName {
  char name[29];
  char short_form[29];
};

// The ZIP Code's urbanization names with their forms without a prefix word.
int PrUrbanizationNames(PrUrbName* out, int max) {
  const CITY_ZIP_REC* zip = engine_records().city_zip;
  int count = 0;
  const int entries = zip->entry_count < 0 ? 0 : zip->entry_count;
  for (int i = 0; i < entries && i < ZIP5_ENTRIES_MAX && count < max; ++i) {
    const ZIP5_ENTRY& e = zip->entries[i];
    if (e.facility_cd != 'U') continue;
    PrUrbName& u = out[count++];
    bounded_copy(u.name, e.city_name, sizeof u.name);
    u.short_form[0] = '\0';
    for (const char* prefix : kPrPrefixWords) {
      const std::size_t n = std::strlen(prefix);
      // The blank after the prefix keeps ALT from matching ALTS; a name that is just a prefix word
      // gets no short form.
      if (std::strncmp(u.name, prefix, n) == 0 && u.name[n] == ' ') {
        bounded_copy(u.short_form, u.name + n + 1, sizeof u.short_form);
        break;
      }
    }
  }
  return count;
}

// A span of the scan: text[start, end) with end at a blank or the end.
struct PrSpan {
  const char* text;
  std::size_t start;
  std::size_t end;
  // With stay the span grows by one word, else it starts anew at the word after its end: in VILLA
  // ROSA 12 the span VILLA is followed by VILLA ROSA or by ROSA.
  bool Next(bool stay) {
    const std::size_t length = std::strlen(text);
    if (end >= length) return false;
    if (!stay) start = end + 1;
    std::size_t e = stay ? end + 1 : start;
    while (e < length && text[e] != ' ') ++e;
    end = e;
    return true;
  }
  void Copy(char* out, std::size_t size) const {
    const std::size_t n = end - start < kPrSpanMax ? end - start : kPrSpanMax;
    bounded_copy_prefix(out, text + start, n, size);
  }
  bool LastWordIs(const char* word) const {
    std::size_t b = end;
    while (b > start && text[b - 1] != ' ') --b;
    return std::strlen(word) == end - b && std::strncmp(text + b, word, end - b) == 0;
  }
};

PrSpan PrFirstSpan(const char* text) {
  PrSpan s{text, 0, 0};
  while (text[s.end] != '\0' && text[s.end] != ' ') ++s.end;
  return s;
}

void PrRemoveGenericWords(char* text) {
  PrSpan s = PrFirstSpan(text);
  do {
    char span[kPrSpanMax + 1];
    s.Copy(span, sizeof span);
    // Overwritten with blanks of the same length, so the span's positions stay valid until the
    // text is squeezed at the end.
    if (PrListed(kPrGenericWords, span)) std::memset(text + s.start, ' ', s.end - s.start);
  } while (s.Next(false));
  squeeze_blanks(text);
}

bool PrNameMatches(const PrUrbName& u, const char* span) {
  if (similarity_score(u.name, span) > kPrNameMatch) return true;
  return u.short_form[0] != '\0' && similarity_score(u.short_form, span) > kPrNameMatch;
}

// Returns where the urbanization starts in text, or -1. The first pass compares spans with the ZIP
// Code's names; the second looks for a generic word and runs just when the first found nothing.
int PrFindUrbanization(const char* text) {
  PrUrbName names[ZIP5_ENTRIES_MAX];
  const int count = PrUrbanizationNames(names, ZIP5_ENTRIES_MAX);
  int result = -1;
  bool afterDe = false;
  PrSpan s = PrFirstSpan(text);
  bool stay = false;
  do {
    char span[kPrSpanMax + 1];
    s.Copy(span, sizeof span);
    // Reset before the skip after DE, so that continue moves on to a new span instead of growing
    // the old one.
    stay = false;
    if (s.LastWordIs("DE")) {
      afterDe = true;
    } else if (afterDe) {
      afterDe = false;
      continue;
    }
    for (int i = 0; i < count && !stay; ++i) stay = PrNameMatches(names[i], span);
    // A span keeps growing while it matches and its start does not move; a later match elsewhere
    // replaces the earlier one.
    if (stay) result = static_cast<int>(s.start);
  } while (s.Next(stay));
  if (result >= 0) return result;
  s = PrFirstSpan(text);
  do {
    char span[kPrSpanMax + 1];
    s.Copy(span, sizeof span);
    // No list entry holds a blank, so a span grown past a generic word fails and both words are
    // passed: EXT URB ROSA gives 0, the start of EXT.
    stay = PrListed(kPrGenericWords, span);
    if (stay) result = static_cast<int>(s.start);
  } while (s.Next(stay));
  return result;
}

void PrSaved(char* field, const char* text) { bounded_copy(field, text, ALT_SAVED_TEXT_SIZE); }

// Line 1 as the rewrites read it: cut at 50, trailing space removed, upper
// case; false when fewer than 4 characters are left.
bool PrReadLine(ENGINE_REQ* request, char* line, std::size_t size) {
  bounded_copy(line, request->iadl1, size);
  // Saved before the cut and the upper case, so undoing a rewrite brings back the text as it was;
  // saved even when no rewrite follows.
  PrSaved(input_alternatives().saved_line, line);
  PrCut(line, kPrLineMax);
  trim_trailing_space(line);
  if (std::strlen(line) < 4) return false;
  PrUpper(line);
  return true;
}

// The designator blanked wherever it stands as a word after the first
// character.
void PrBlankUnit(char* line, const char* unit) {
  const std::size_t n = std::strlen(unit);
  for (char* s = std::strstr(line + 1, unit); s != nullptr; s = std::strstr(s + 1, unit)) {
    const bool starts = IsSpace(s[-1]);
    const bool ends = s[n] == '\0' || IsSpace(s[n]);
    if (starts && ends) std::memset(s, ' ', n);
  }
}

int PrKeywordIndex() {
  // An empty entry ends the list; split_line_words clears the one after the last word.
  for (int i = 0; i < LINE_WORDS_MAX && g_line_words[i].text[0] != '\0'; ++i) {
    if (PrListed(kPrBlockHouseWords, g_line_words[i].text)) return i;
  }
  return -1;
}

bool PrHasLetter(const char* text) {
  for (; *text != '\0'; ++text) {
    if (platform::ascii::IsLetter(*text)) return true;
  }
  return false;
}

// The front of the rewritten line and the number of words that follow it.
int PrReorderedFront(int last, int kw, char* out, std::size_t size) {
  LINE_WORD* w = g_line_words;
  // CALLE 5 BLOQUE A CASA 12 gives A-12 in front, and the returned 2 keeps CALLE 5 after it; words
  // between the pair, here CASA, drop out.
  if (kw >= 0 && kw + 2 <= last) {
    bounded_copy(out, w[kw + 1].text, size);
    bounded_append_two(out, "-", w[last].text, size);
    bounded_append(out, " ", size);
    return kw;
  }
  // Too few words follow the keyword to form a pair, so it is emptied and adds just a blank: CALLE
  // 5 NO 12 gives 12 CALLE 5.
  if (kw >= 0) w[kw].text[0] = '\0';
  const char* before = w[last - 1].text;
  // A lone letter other than E, W, S or N joins a last word without letters: CALLE 5 B 12 gives
  // B12 CALLE 5.
  const bool oneLetter =
      before[0] != '\0' && before[1] == '\0' && is_letter_outside(PrUpperChar(before[0]), "EWSN", 4) == 1;
  if (oneLetter && last >= 3 && !PrHasLetter(w[last].text)) {
    bounded_copy_append_two(out, before, w[last].text, " ", size);
    return last - 1;
  }
  bounded_copy_append(out, w[last].text, " ", size);
  return last;
}

// dprurb of the entry the last 'S' standardized, cut and squeezed.
void PrEntryUrbanization(const ENGINE_REQ* request, char* out, std::size_t size) {
  bounded_copy(out, request->dprurb, size);
  PrCut(out, kPrStackUrbMax);
  squeeze_blanks(out);
}

// Standardizes response-stack entry i into the output fields; false when
// the dispatcher fails.
bool PrStandardizeEntry(ENGINE_REQ* request, int i) {
  request->iadl1[0] = static_cast<char>(i);
  request->operation = REQUEST_STANDARDIZE;
  return zip4_engine_dispatch(request) != RESULT_FAILURE;
}

// Stack entries whose urbanization is similar to u; the last hit in *hit.
int PrUrbanizationHits(ENGINE_REQ* request, char* u, const char* saved, int* hit, bool* failed) {
  int hits = 0;
  for (int i = 0; i < request->respn && i < RESPONSE_STACK_SIZE; ++i) {
    if (!PrStandardizeEntry(request, i)) {
      *failed = true;
      bounded_copy(request->iadl1, saved, sizeof request->iadl1);
      return 0;
    }
    char c[sizeof request->dprurb];
    PrEntryUrbanization(request, c, sizeof c);
    // The caller has already stripped u of generic words. A text of just such words, like URB, is
    // empty by now, gives 0 and can match nothing.
    if (scan_urbanization_words(u, 1) == 0) continue;
    if (similarity_score(u, c) >= kPrUrbSimilar) {
      ++hits;
      *hit = i;
    }
  }
  return hits;
}

}  // namespace

void squeeze_blanks(char* text) {
  if (text == nullptr) return;
  trim_leading_space(text);
  const std::size_t old = trim_trailing_space(text);
  std::size_t out = 0;
  for (std::size_t i = 0; i < old; ++i) {
    if (IsSpace(text[i]) && IsSpace(text[i + 1])) continue;
    text[out++] = text[i];
  }
  std::memset(text + out, 0, old - out);
}

// Cuts at each single blank, so callers squeeze the line first; a double blank would give an empty
// word, which readers take for the end. last gets an index, not a count: two words give 1.
int split_line_words(const char* text, int* last) {
  int n = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; text[i] != '\0' && n < LINE_WORDS_MAX - 1; ++i) {
    if (!IsSpace(text[i])) continue;
    // A word that is too long stops the splitting, and the line from there on goes, cut, into the
    // last entry.
    if (i - start > LINE_WORD_TEXT_MAX) break;
    g_line_words[n].pos = static_cast<std::int32_t>(start);
    bounded_copy_prefix(g_line_words[n].text, text + start, i - start, sizeof g_line_words[n].text);
    ++n;
    std::memset(&g_line_words[n], 0, sizeof g_line_words[n]);
    start = i + 1;
  }
  // The last word has no blank after it and is stored here, as is the rest of the line when the
  // table is full.
  g_line_words[n].pos = static_cast<std::int32_t>(start);
  bounded_copy_prefix(g_line_words[n].text, text + start, LINE_WORD_TEXT_MAX, sizeof g_line_words[n].text);
  if (n + 1 < LINE_WORDS_MAX) std::memset(&g_line_words[n + 1], 0, sizeof g_line_words[n + 1]);
  if (last != nullptr) *last = n;
  return 1;
}

const LINE_WORD* line_words() { return g_line_words; }

int is_letter_outside(char ch, const char* set, int n) {
  if (ch < 'A' || ch > 'Z') return 0;
  for (int i = 0; i < n && set[i] != '\0'; ++i) {
    if (set[i] == ch) return 0;
  }
  return 1;
}

int scan_urbanization_words(char* text, int mode) {
  if (text == nullptr || text[0] == '\0') return 0;
  PrUpper(text);
  for (char* c = text; *c != '\0'; ++c) {
    if (platform::ascii::IsPunctuation(*c) && (mode == 1 || (*c != '#' && *c != '-'))) *c = ' ';
  }
  squeeze_blanks(text);
  if (mode == 1) {
    if (text[0] != '\0') PrRemoveGenericWords(text);
    // Returned even when the removal emptied the text; scanning it again then gives 0.
    return 1;
  }
  if (text[0] == '\0') return -1;
  return PrFindUrbanization(text);
}

int split_trailing_urbanization(ENGINE_REQ* request) {
  char line[sizeof request->iadl1 + 1];
  if (!PrReadLine(request, line, sizeof line)) return 0;
  char urb[sizeof request->iprurb + 1];
  bounded_copy(urb, request->iprurb, sizeof urb);
  PrSaved(input_alternatives().saved_urb, urb);
  PrCut(urb, kPrUrbMax);
  trim_trailing_space(urb);
  squeeze_blanks(line);
  // Must run before the split: it blanks punctuation and squeezes the line, and pos refers to the
  // text it leaves.
  const int pos = scan_urbanization_words(line, 0);
  int last = 0;
  split_line_words(line, &last);
  if (urb[0] != '\0' || last <= 1 || pos <= 0) return 0;
  const char* from = line + pos;
  // Finds the word at which the urbanization starts. In 12 CALLE LUNA URB ROSA with pos 14 that is
  // word 3, so URB ROSA moves out and 12 CALLE LUNA stays.
  for (int i = last; i >= 0; --i) {
    const std::size_t n = std::strlen(g_line_words[i].text);
    if (n == 0 || std::strncmp(from, g_line_words[i].text, n) != 0) continue;
    if (i <= 1 || std::strlen(from) >= 29) return 0;
    bounded_copy(request->iprurb, from, sizeof request->iprurb);
    line[pos] = '\0';
    bounded_copy(request->iadl1, line, sizeof request->iadl1);
    return 1;
  }
  return 0;
}

int reorder_spanish_line(ENGINE_REQ* request) {
  char line[sizeof request->iadl1 + 1];
  if (!PrReadLine(request, line, sizeof line)) return 0;
  char unit[sizeof request->punit + 1];
  bounded_copy(unit, request->punit, sizeof unit);
  PrCut(unit, 4);
  trim_trailing_space(unit);
  // Has to come before the split, or the unit designator would count as a word of the line.
  if (unit[0] != '\0') PrBlankUnit(line, unit);
  squeeze_blanks(line);
  int last = 0;
  split_line_words(line, &last);
  const int kw = PrKeywordIndex();
  if (last == 0) return 0;
  char out[2 * kPrLineMax + LINE_WORD_TEXT_MAX + 2];
  // Two words are swapped without regard to a keyword: LUNA 12 becomes 12 LUNA.
  if (last == 1) {
    bounded_copy_append_two(out, g_line_words[1].text, " ", g_line_words[0].text, sizeof out);
  } else {
    const int n = PrReorderedFront(last, kw, out, sizeof out);
    for (int i = 0; i < n && std::strlen(out) <= kPrLineMax; ++i)
      bounded_append_two(out, g_line_words[i].text, " ", sizeof out);
  }
  PrCut(out, kPrLineMax);
  bounded_copy(request->iadl1, out, sizeof request->iadl1);
  return 1;
}

int pick_urbanization_from_stack(ENGINE_REQ* request) {
  PrCut(request->iadl1, 49);
  squeeze_blanks(request->iadl1);
  char saved[sizeof request->iadl1];
  bounded_copy(saved, request->iadl1, sizeof saved);
  PrCut(request->urbname, kPrStackUrbMax);
  squeeze_blanks(request->urbname);
  char u[ALT_SAVED_TEXT_SIZE];
  bounded_copy(u, request->urbname, sizeof u);
  PrCut(request->sadl2, kPrStackUrbMax);
  squeeze_blanks(request->sadl2);
  char a[sizeof request->sadl2];
  bounded_copy(a, request->sadl2, sizeof a);
  bool lineTwo = false;
  // Line two stands in for a missing urbanization; lineTwo remembers this, so that a success can
  // empty it.
  if (u[0] == '\0') {
    if (a[0] == '\0') return 0;
    bounded_copy(u, a, sizeof u);
    lineTwo = true;
  }
  if (scan_urbanization_words(u, 1) == 0) return 0;
  int hit = -1;
  bool failed = false;
  const int hits = PrUrbanizationHits(request, u, saved, &hit, &failed);
  if (failed) return 0;
  if (hits == 1) {
    // The output fields hold the last entry tried, not the hit, so the hit is standardized again
    // to bring back its dprurb.
    const bool ok = PrStandardizeEntry(request, hit);
    bounded_copy(request->iadl1, saved, sizeof request->iadl1);
    if (!ok) return 0;
    PrEntryUrbanization(request, request->iprurb, sizeof request->iprurb);
    if (lineTwo) request->sadl2[0] = request->iadl2[0] = '\0';
    // Standardizing changed the operation; it is set back so that the inquiry can run again with
    // the new urbanization.
    request->operation = REQUEST_ADDRESS_INQUIRY;
    return 1;
  }
  bounded_copy(request->iadl1, saved, sizeof request->iadl1);
  bounded_copy(request->sadl2, a, sizeof request->sadl2);
  if (!lineTwo) bounded_copy(request->urbname, u, sizeof request->urbname);
  return 0;
}

}  // namespace zemmitt
