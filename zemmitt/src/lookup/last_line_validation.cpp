// The last-line validation against the ZIP5 and City-State files.
#include "lookup/last_line_validation.h"

#include <cstring>

#include "data/city_state_file.h"
#include "data/keys.h"
#include "data/zip5_file.h"
#include "rules/standardize.h"
#include "rules/standardize_rules.h"
#include "scan/similarity_score.h"
#include "support/strutil.h"

namespace zemmitt {

namespace {

// Scores run on one scale: a similarity counts from 67 to 100, and an entry in the wanted state
// gains 100 more. A name score of 80 in the right state therefore makes 180 and beats a 100 in
// another state, while 200 means a full name score and the state together.
constexpr int kLlvSimilarLow = 67;
constexpr int kLlvSimilarHigh = 100;
constexpr int kLlvStateBonus = 100;
constexpr int kLlvSameNameAndState = 200;
// A name score of 90 plus the state bonus. Totals of 190 to 199 leave exactll as it was.
constexpr int kLlvExactFloor = 190;
constexpr int kLlvNoEntry = -1;
// A link byte below 0x80 is an entry index. From 0x80 up the low seven bits hold the index of an
// abbreviation, so 0x83 points at entry 3, and 0xFF means no link.
constexpr std::uint8_t kLlvLinkNone = 0xFF;
constexpr std::uint8_t kLlvLinkAbbreviation = 0x80;
// Two state bytes and up to four name-key bytes are filled; the rest of the key stays zero.
constexpr std::size_t kLlvCityKeySize = 12;
constexpr std::size_t kLlvValidatedNameSize = 29;
constexpr std::uint16_t kLlvResultValid = RESULT_LAST_LINE_VALID;
constexpr std::uint16_t kLlvResultZipInvalid = RESULT_LAST_LINE_INVALID;
constexpr std::uint16_t kLlvResultNoState = 12;
constexpr std::uint16_t kLlvResultNoCity = 13;

// The records of the last call of last_line_step.
struct LastLineRecords {
  PARSED_ADDR* parsed;
  MATCH_CTX* ctx;
  CANDIDATE_REC* candidate;
  CITY_ZIP_REC* zip;
  CITY_NAME_REC* city;
  ENGINE_REQ* request;
};

// Borrowed pointers, replaced by each last_line_step call and never freed here. The lookups below
// write into zip and city, so each one replaces the record an earlier lookup left there.
LastLineRecords g_lastLine{};

bool LlvEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

bool LlvSimilar(int score) { return score >= kLlvSimilarLow && score <= kLlvSimilarHigh; }

// The count is clamped to the array, so a record with a bad count cannot send the entry loops out
// of range.
int LlvEntryCount(const CITY_ZIP_REC* zip) {
  if (zip->entry_count < 0) return 0;
  return zip->entry_count > ZIP5_ENTRIES_MAX ? ZIP5_ENTRIES_MAX : zip->entry_count;
}

// The entry an index names, or kLlvNoEntry when the index lies outside the
// record's entries (0xFF and the abbreviation links included).
int LlvEntryAt(const CITY_ZIP_REC* zip, int index) {
  return index >= 0 && index < LlvEntryCount(zip) ? index : kLlvNoEntry;
}

// The request is optional, and the context always takes the name.
void LlvSetVcity(const char* name) {
  bounded_copy(g_lastLine.ctx->vcity, name, kLlvValidatedNameSize);
  if (g_lastLine.request != nullptr) bounded_copy(g_lastLine.request->vcity, name, kLlvValidatedNameSize);
}

// The city is the parsed city name: city of the parse and vcity take it.
void LlvTakeCityName() {
  PARSED_ADDR* p = g_lastLine.parsed;
  bounded_copy(p->city, p->cityname, kLlvValidatedNameSize);
  LlvSetVcity(p->cityname);
}

void LlvAppendFinance(MATCH_CTX* ctx, const std::uint8_t* finance) {
  // A full list takes no more entries.
  if (ctx->nfinance < 0 || ctx->nfinance >= FINANCE_LIST_MAX) return;
  std::memcpy(ctx->finlist[ctx->nfinance++], finance, 3);
}

void LlvAppendZip(MATCH_CTX* ctx, const char* zip) {
  // A full list takes no more entries.
  if (ctx->zipcount < 0 || ctx->zipcount >= ZIP_LIST_MAX) return;
  bounded_copy(ctx->ziplist[ctx->zipcount++], zip, sizeof ctx->ziplist[0]);
}

// The last digit is compared first because it differs most often, so zip needs five readable bytes
// even when empty. The caller passes a zeroed buffer for that reason.
bool LlvZipListed(const MATCH_CTX* ctx, const char* zip) {
  for (int i = 0; i < ctx->zipcount && i < ZIP_LIST_MAX; ++i) {
    if (ctx->ziplist[i][4] == zip[4] && std::strncmp(ctx->ziplist[i], zip, sizeof ctx->ziplist[0]) == 0) return true;
  }
  return false;
}

bool LlvFinanceListed(const CITY_NAME_REC* city, const std::uint8_t* finance) {
  for (int i = 0; i < city->finance_count && i < CITY_FINANCES_MAX; ++i) {
    if (std::memcmp(city->finances[i], finance, 3) == 0) return true;
  }
  return false;
}

bool LlvAllZero(const std::uint8_t* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

// Step 2 of the check: the given ZIP Code. Whether the ZIP Code is on file.
bool LlvCheckGivenZip() {
  PARSED_ADDR* p = g_lastLine.parsed;
  MATCH_CTX* ctx = g_lastLine.ctx;
  const CITY_ZIP_REC* z = g_lastLine.zip;
  int i = 0;
  int score = 0;
  // Codes 0 and 1 leave i and score untouched, which is why both start at 0. The call also loads
  // the ZIP Code's record into the shared buffer that z reads.
  const int code = match_zip_city_names(p->zip, p->state, p->city, false, &i, &score);
  // With all three parts given, a name score of 89 in the right state makes 189 and gives 'N',
  // while 90 makes 190 and changes nothing. A ZIP Code that is not on file scores 0 and so gives
  // 'N' too.
  if (!LlvEmpty(p->zip) && score == kLlvSameNameAndState) {
    p->exactll = 'Y';
  } else if (score < kLlvExactFloor && !LlvEmpty(p->zip) && !LlvEmpty(p->state) && !LlvEmpty(p->city)) {
    p->exactll = 'N';
  }
  if (g_lastLine.request != nullptr) g_lastLine.request->llexact = p->exactll;
  if (code == 0) {
    // A zeroed finance number tells LlvTakeCityRecord that there is none to add to the city's
    // list.
    std::memset(p->finance, 0, sizeof p->finance);
    return false;
  }
  std::memcpy(p->finance, z->finance, sizeof p->finance);
  const bool cityAndState = (p->have & HAVE_CITY) != 0 && (p->have & HAVE_STATE) != 0;
  if (z->zip_class == '3' && cityAndState && (code == 8 || code == 16)) {
    // A unique ZIP Code that names another place: city and state decide.
    p->zip[0] = '\0';
    // With HAVE_ZIP cleared the later steps act as if no ZIP Code came in. If the city is not
    // found either, the result is therefore 13 and not the invalid ZIP Code one.
    p->have = static_cast<std::uint8_t>(p->have & ~HAVE_ZIP);
    return true;
  }
  ctx->ctlflags = static_cast<std::uint8_t>(zip_class_flags(z->zip_class) | LAST_LINE_ZIP_ON_FILE);
  // One finance number is enough for check_last_line to accept the last line, so a ZIP Code on
  // file passes even when the city is not found. A city record found later replaces this list.
  ctx->nfinance = 1;
  std::memcpy(ctx->finlist[0], z->finance, 3);
  bounded_copy(ctx->lowzip, z->zip_code, sizeof ctx->lowzip);
  bounded_copy(ctx->highzip, z->zip_code, sizeof ctx->highzip);
  bounded_copy(ctx->zip, z->zip_code, sizeof ctx->zip);
  // When no name scored, i is still 0 and the first entry supplies autozone.
  const int entry = LlvEntryAt(z, i);
  if (entry != kLlvNoEntry) ctx->autozone = z->entries[entry].auto_zone_ind;
  // Only a name matched in its own state narrows the range from the single ZIP Code to the entry's
  // low and high values.
  if ((code == 2 || code == 4) && entry != kLlvNoEntry) {
    bounded_copy(ctx->citykey, z->entries[entry].last_line_key, sizeof ctx->citykey);
    bounded_copy(ctx->lowzip, z->entries[entry].zip_low, sizeof ctx->lowzip);
    bounded_copy(ctx->highzip, z->entries[entry].zip_high, sizeof ctx->highzip);
    ctx->zipbyte = z->extra_code;
  } else if ((p->have & (HAVE_CITY | HAVE_STATE)) == 0) {
    ctx->zipbyte = z->extra_code;
  }
  return true;
}

// The best names of the ZIP Code record in the parsed state scored against
// text: entry and score (67 to 100; an equal later score does not win).
int LlvBestZipEntry(const char* text, int* entry) {
  // Entries of other states are skipped, so no state bonus is needed here. When the answer is 0,
  // entry is left as the caller set it.
  const CITY_ZIP_REC* z = g_lastLine.zip;
  int best = 0;
  for (int i = 0; i < LlvEntryCount(z); ++i) {
    if (std::strcmp(z->entries[i].state_abbrev, g_lastLine.parsed->state) != 0) continue;
    const int score = similarity_score(text, z->entries[i].city_name);
    if (LlvSimilar(score) && score > best) {
      best = score;
      *entry = i;
    }
  }
  return best;
}

// Step 3 of the check: the City-State record of the city. Whether the
// buffer now holds the city's record.
bool LlvFindCity(bool zipOnFile) {
  PARSED_ADDR* p = g_lastLine.parsed;
  // Two name-key bytes instead of four widen the search to more spellings, and the similarity
  // score then picks among them.
  const int s0 = best_city_state_record(p->state, p->cityname, 2);
  int s1 = 0;
  // The first of equally scored alternatives stays, and p->city takes each better one. The parsed
  // name wins a tie with the alternatives, since only a strictly higher s1 displaces it.
  for (int i = 0; i < p->altcount && i < ALTERNATIVE_CITY_MAX; ++i) {
    const int s = best_city_state_record(p->state, p->altcity[i], 2);
    if (s > s1) {
      s1 = s;
      bounded_copy(p->city, p->altcity[i], sizeof p->city);
    }
  }
  // The search is repeated because the buffer holds the record of whichever search scored last,
  // not necessarily the winner's.
  if (s0 < s1) return best_city_state_record(p->state, p->city, 2) > 0;
  if (s0 > 0) {
    // Repeated for the same reason: a weaker alternative may have overwritten the record of the
    // parsed name.
    best_city_state_record(p->state, p->cityname, 2);
    LlvTakeCityName();
    return true;
  }
  if ((p->have & HAVE_ZIP) == 0 || !zipOnFile) return false;
  int i0 = 0;
  int i1 = 0;
  // The City-State file knows none of the names, so the ZIP Code's own names are tried. Both
  // readings are scored; an equal score goes to p->city, and no score for the parsed name ends the
  // search.
  const int b0 = LlvBestZipEntry(p->cityname, &i0);
  const int b1 = LlvBestZipEntry(p->city, &i1);
  if (b0 == 0) return false;
  // The ZIP Code's name is found only when the City-State file has it:
  // otherwise the buffer would hold an earlier search's city.
  if (b0 <= b1) return best_city_state_record(p->state, g_lastLine.zip->entries[i1].city_name, 2) > 0;
  if (best_city_state_record(p->state, g_lastLine.zip->entries[i0].city_name, 2) == 0) return false;
  LlvTakeCityName();
  return true;
}

// Step 3.5 of the check: what the found city record gives.
void LlvTakeCityRecord() {
  PARSED_ADDR* p = g_lastLine.parsed;
  MATCH_CTX* ctx = g_lastLine.ctx;
  const CITY_NAME_REC* c = g_lastLine.city;
  // The unique flag of a given ZIP Code survives. In every other case the city's class replaces
  // the whole byte, including the flags set from the ZIP Code.
  if ((ctx->ctlflags & LAST_LINE_UNIQUE_ZIP) == 0) ctx->ctlflags = zip_class_flags(c->class_code);
  ctx->ctlflags |= LAST_LINE_CITY_FOUND;
  bounded_copy(ctx->citykey, c->city_key, sizeof ctx->citykey);
  bounded_copy(p->citykey, c->city_key, sizeof p->citykey);
  bounded_copy(ctx->lowzip, c->zip_low, sizeof ctx->lowzip);
  bounded_copy(ctx->highzip, c->zip_high, sizeof ctx->highzip);
  ctx->zipcount = c->zip_count < 0 ? 0 : (c->zip_count > ZIP_LIST_MAX ? ZIP_LIST_MAX : c->zip_count);
  static_assert(sizeof ctx->ziplist == sizeof c->zips, "the ZIP lists have one size");
  std::memcpy(ctx->ziplist, c->zips, sizeof ctx->ziplist);
  // Equal bounds mean the city has a single ZIP Code, which can then stand as the answer even when
  // the input gave none.
  const bool oneZip = std::strcmp(ctx->lowzip, ctx->highzip) == 0;
  if (oneZip) bounded_copy(ctx->zip, ctx->lowzip, sizeof ctx->zip);
  const bool zipGiven = (p->have & HAVE_ZIP) != 0;
  // A record may list no ZIP Codes and still name one through its range. That one goes into the
  // list, and without an input ZIP Code the city's first finance number is taken with it.
  if (ctx->zipcount == 0 && oneZip) {
    LlvAppendZip(ctx, ctx->lowzip);
    if (!zipGiven) std::memcpy(p->finance, c->finances[0], sizeof p->finance);
  }
  ctx->nfinance =
      c->finance_count < 0 ? 0 : (c->finance_count > FINANCE_LIST_MAX ? FINANCE_LIST_MAX : c->finance_count);
  static_assert(sizeof ctx->finlist == sizeof c->finances, "the finance lists have one size");
  std::memcpy(ctx->finlist, c->finances, sizeof ctx->finlist);
  // A given ZIP Code must share a finance number with the city; without one, any finance number of
  // the city will do.
  if ((zipGiven && LlvFinanceListed(c, p->finance)) || (!zipGiven && c->finance_count >= 1)) {
    ctx->llmatch |= LAST_LINE_FINANCE_LISTED;
  } else {
    ctx->llmatch = static_cast<std::uint8_t>(ctx->llmatch & ~LAST_LINE_FINANCE_LISTED);
    // The ZIP Code's finance number joins the city's, so the list covers both places when they
    // disagree.
    if (!LlvAllZero(p->finance, sizeof p->finance)) LlvAppendFinance(ctx, p->finance);
  }
  char zip[sizeof ctx->ziplist[0]] = {};
  bounded_copy(zip, p->zip, sizeof zip);
  if (LlvZipListed(ctx, zip)) {
    ctx->llmatch = static_cast<std::uint8_t>(ctx->llmatch & ~LAST_LINE_ZIP_NOT_LISTED);
  } else {
    // An empty ZIP Code that matches no list entry sets this flag too, but adds nothing to the
    // list.
    ctx->llmatch |= LAST_LINE_ZIP_NOT_LISTED;
    if (zip[0] != '\0') LlvAppendZip(ctx, zip);
  }
}

// The entry that entry's link byte stands for; the entry itself when the
// link names none or an entry the record does not hold.
int LlvFollowLink(const CITY_ZIP_REC* zip, int entry) {
  const std::uint8_t link = zip->entries[entry].ref_index;
  // Abbreviation links and 0xFF mark an entry that is kept as it is. Only one link is followed, so
  // links that point at each other cannot cause a loop.
  if (link >= kLlvLinkAbbreviation) return entry;
  const int linked = LlvEntryAt(zip, link);
  return linked == kLlvNoEntry ? entry : linked;
}

// Mode '3' step 2: the entry that the matched name stands for, and its flag.
int LlvMatchedEntry(int code, int i, std::uint8_t* flag) {
  const CITY_ZIP_REC* z = g_lastLine.zip;
  *flag = 0;
  // Code 2 leaves the flag at 0 and code 4 marks a changed name. Code 1, a missing city or state,
  // gives no entry and also leaves 0, so the caller may still set the flag.
  if (code == 8 || code == 16) *flag = LAST_LINE_NO_NAME_MATCHED;
  if (code != 2 && code != 4) return kLlvNoEntry;
  if (code == 4) *flag = LAST_LINE_NAME_CHANGED;
  int entry = LlvEntryAt(z, i);
  if (entry == kLlvNoEntry) return entry;
  entry = LlvFollowLink(z, entry);
  if (z->entries[entry].mailing_name_ind == 'N') {
    *flag = LAST_LINE_NOT_MAILING_NAME;
    // The entry's preferred name replaces it. An index of 0x80 or more, or one past the entries,
    // gives no entry, and the caller then falls back on the candidate's last line.
    const std::uint8_t preferred = z->entries[entry].last_line_index;
    entry = preferred < kLlvLinkAbbreviation ? LlvEntryAt(z, preferred) : kLlvNoEntry;
  }
  return entry;
}

// Mode '3' step 6: the first mailing name of the candidate's last line.
int LlvCandidateLineEntry() {
  const CITY_ZIP_REC* z = g_lastLine.zip;
  for (int i = 0; i < LlvEntryCount(z); ++i) {
    const ZIP5_ENTRY& e = z->entries[i];
    // Urbanization entries share the table with cities and must not be taken for a city name.
    if (e.facility_cd != 'U' && e.mailing_name_ind == 'Y' &&
        std::strcmp(e.last_line_key, g_lastLine.candidate->detail.last_line) == 0) {
      return i;
    }
  }
  return kLlvNoEntry;
}

bool LlvHasText(const char* text, std::size_t size) {
  for (std::size_t i = 0; i < size && text[i] != '\0'; ++i) {
    if (text[i] != ' ') return true;
  }
  return false;
}

// Mode '3' step 10: the name of the candidate's urbanization.
void LlvCandidateUrbanization() {
  MATCH_CTX* ctx = g_lastLine.ctx;
  const CITY_ZIP_REC* z = g_lastLine.zip;
  const ADDR_DETAIL& d = g_lastLine.candidate->detail;
  // Cleared first, so an urbanization that is blank or not in the record leaves an empty name and
  // not the previous one.
  ctx->urbname[0] = '\0';
  if (!LlvHasText(d.urbanization, sizeof d.urbanization)) return;
  for (int i = 0; i < LlvEntryCount(z); ++i) {
    if (z->entries[i].facility_cd == 'U' && std::strcmp(z->entries[i].last_line_key, d.urbanization) == 0) {
      bounded_copy(ctx->urbname, z->entries[i].city_name, sizeof ctx->urbname);
      return;
    }
  }
}

// Mode '3' steps 8 and 9: the names of the chosen entry.
void LlvShowEntry(int entry, std::uint8_t flag) {
  MATCH_CTX* ctx = g_lastLine.ctx;
  const CITY_ZIP_REC* z = g_lastLine.zip;
  ctx->ctlflags = static_cast<std::uint8_t>(flag | zip_class_flags(z->zip_class));
  // All names are emptied before any is set, so nothing from an earlier candidate survives when
  // there is no entry to show.
  ctx->zipcity[0] = ctx->zipstate[0] = ctx->vcity[0] = ctx->vstate[0] = ctx->abbrcity[0] = '\0';
  if (LlvEntryCount(z) > 0) {
    // zipcity and zipstate come from the first entry whichever entry was chosen; vcity and vstate
    // come from the chosen one.
    bounded_copy(ctx->zipcity, z->entries[0].city_name, sizeof ctx->zipcity);
    bounded_copy(ctx->zipstate, z->entries[0].state_abbrev, sizeof ctx->zipstate);
  }
  if (entry != kLlvNoEntry) {
    const ZIP5_ENTRY& e = z->entries[entry];
    bounded_copy(ctx->vcity, e.city_name, sizeof ctx->vcity);
    bounded_copy(ctx->vstate, e.state_abbrev, sizeof ctx->vstate);
    ctx->autozone = e.auto_zone_ind;
    // 0xFF has to be ruled out before masking, since the mask would turn it into index 127. A link
    // of 0x83 becomes entry 3.
    const int abbreviation = e.ref_index == kLlvLinkNone ? kLlvNoEntry : LlvEntryAt(z, e.ref_index & 0x7F);
    if (abbreviation != kLlvNoEntry) {
      bounded_copy(ctx->abbrcity, z->entries[abbreviation].city_name, sizeof ctx->abbrcity);
    }
  }
  if (g_lastLine.request != nullptr) g_lastLine.request->zipflag = z->yn_flag;
}

}  // namespace

std::uint8_t zip_class_flags(char digit) {
  switch (digit) {
    case '1': return LAST_LINE_PO_BOX_ZIP;
    case '2': return LAST_LINE_MILITARY_ZIP;
    case '3': return LAST_LINE_UNIQUE_ZIP;
    default: return 0;
  }
}

// Scores the names of a ZIP Code's record against a city and state. It answers 0 when the record
// cannot be read, 1 when city or state is empty, 2 for a total of 200, 4 for a similar name in the
// state, 8 for the state or a name alone, and 16 for neither. index and score may be null and are
// written only for codes 2 and up.
int match_zip_city_names(const char* zip, const char* state, const char* city, bool urbanizations, int* index,
                         int* score) {
  CITY_ZIP_REC* z = g_lastLine.zip;
  if (z == nullptr || zip == nullptr || zip5_file_op('R', zip, z) != 0) return 0;
  if (LlvEmpty(state) || LlvEmpty(city)) return 1;
  int best = 0;
  int at = 0;
  for (int i = 0; i < LlvEntryCount(z) && best < kLlvSameNameAndState; ++i) {
    const ZIP5_ENTRY& e = z->entries[i];
    // Either urbanizations or city names are compared, never both in one call.
    if ((e.facility_cd == 'U') != urbanizations) continue;
    int s = similarity_score(city, e.city_name);
    if (!LlvSimilar(s)) continue;
    if (std::strcmp(e.state_abbrev, state) == 0) s += kLlvStateBonus;
    if (s > best) {
      best = s;
      at = i;
    }
  }
  // Reached only when no name was similar: the state alone scores 100, and at stays 0 because no
  // entry was singled out.
  for (int i = 0; best == 0 && i < LlvEntryCount(z); ++i) {
    if (std::strcmp(z->entries[i].state_abbrev, state) == 0) best = kLlvStateBonus;
  }
  if (index != nullptr) *index = at;
  if (score != nullptr) *score = best;
  if (best == kLlvSameNameAndState) return 2;
  // A name score of 100 in another state totals exactly 100, so it falls through to 8 and not to
  // 4.
  if (best > kLlvStateBonus) return 4;
  return best > 0 ? 8 : 16;
}

// Finds the most similar city of a state among the records sharing the first keylen bytes of the
// name key, and returns its score or 0. The shared city buffer changes only on a hit, so after a 0
// it still holds an earlier search's city and must not be read. The first of equal scores wins.
int best_city_state_record(const char* state, const char* name, int keylen) {
  if (g_lastLine.city == nullptr || state == nullptr || name == nullptr) return 0;
  // A keylen outside 0 to 4 means the full four bytes.
  const std::size_t used = keylen < 0 || keylen > 4 ? 4 : static_cast<std::size_t>(keylen);
  std::uint8_t nameKey[NAME_KEY_SIZE] = {};
  name_key(name, nameKey);
  std::uint8_t key[kLlvCityKeySize] = {};
  key[0] = static_cast<std::uint8_t>(state[0]);
  key[1] = state[0] == '\0' ? 0 : static_cast<std::uint8_t>(state[1]);
  std::memcpy(key + 2, nameKey, used);
  // Records are read into a local one, so that the buffer keeps the best record and not the last
  // one read.
  CITY_NAME_REC record{};
  if (city_state_file_op('G', key, &record) != 0) return 0;
  int best = 0;
  while (best < kLlvSimilarHigh) {
    // The scan ends at the first record outside the state and key prefix, which relies on the file
    // being in key order.
    if (std::memcmp(record.state_abbrev, key, 2) != 0 || std::memcmp(record.sound_code, key + 2, used) != 0) break;
    const int score = similarity_score(name, record.city_name);
    if (LlvSimilar(score) && score > best) {
      best = score;
      std::memcpy(g_lastLine.city, &record, sizeof record);
    }
    if (city_state_file_op('N', nullptr, &record) != 0) break;
  }
  return best;
}

// Sets urbkey from the parsed urbanization and answers whether there is one. It overwrites the
// shared ZIP and city records on the way. last_line_step ignores the answer, so a missing
// urbanization does not fail the last line.
int find_urbanization_key() {
  PARSED_ADDR* p = g_lastLine.parsed;
  MATCH_CTX* ctx = g_lastLine.ctx;
  std::memset(ctx->urbkey, 0, sizeof ctx->urbkey);
  if (!LlvEmpty(p->urb)) {
    int i = 0;
    int score = 0;
    if ((p->have & HAVE_ZIP) != 0 && match_zip_city_names(p->zip, URBANIZATION_STATE, p->urb, true, &i, &score) == 8 &&
        LlvEntryAt(g_lastLine.zip, i) != kLlvNoEntry) {
      bounded_copy(ctx->urbkey, g_lastLine.zip->entries[i].last_line_key, sizeof ctx->urbkey);
    }
    // All four key bytes are used here, a narrower search than the one for cities. A hit replaces
    // the key taken from the ZIP Code's record.
    if (best_city_state_record(URBANIZATION_STATE, p->urb, 4) > 0) {
      bounded_copy(ctx->urbkey, g_lastLine.city->city_key, sizeof ctx->urbkey);
    }
  }
  return ctx->urbkey[0] != '\0' ? kLlvResultValid : kLlvResultNoCity;
}

// Checks the ZIP Code first and the city second. The order matters: the city step reads the
// finance number, flags and HAVE_ZIP bit that the ZIP Code step leaves, and its lists replace the
// ones seeded there.
int check_last_line() {
  PARSED_ADDR* p = g_lastLine.parsed;
  MATCH_CTX* ctx = g_lastLine.ctx;
  std::memset(ctx->finlist, 0, sizeof ctx->finlist);
  std::memset(ctx->citykey, 0, sizeof ctx->citykey);
  std::memset(ctx->zip, 0, sizeof ctx->zip);
  ctx->zipscope = 'Y';
  ctx->nfinance = 0;
  ctx->ctlflags = 0;
  bool zipOnFile = false;
  if ((p->have & HAVE_ZIP) != 0) zipOnFile = LlvCheckGivenZip();
  if ((p->have & HAVE_CITY) != 0 && (p->have & HAVE_STATE) != 0 && LlvFindCity(zipOnFile)) LlvTakeCityRecord();
  // The scope starts as 'Y', becomes 'E' once there are finance numbers to search by, and 'N' for
  // a unique ZIP Code without any when addon is not negative.
  if (ctx->nfinance > 0) {
    ctx->zipscope = 'E';
  } else if ((ctx->ctlflags & LAST_LINE_UNIQUE_ZIP) != 0 && p->addon >= 0) {
    ctx->zipscope = 'N';
  }
  if ((ctx->ctlflags & (LAST_LINE_UNIQUE_ZIP | LAST_LINE_MILITARY_ZIP)) != 0 || ctx->nfinance > 0) {
    return kLlvResultValid;
  }
  // A ZIP Code still standing takes the blame first. Without one, a missing state gives 12 even if
  // the city is missing too, and a given state gives 13.
  if ((p->have & HAVE_ZIP) != 0) return kLlvResultZipInvalid;
  return (p->have & HAVE_STATE) == 0 ? kLlvResultNoState : kLlvResultNoCity;
}

// Picks the names to show for the matched candidate from the record of its ZIP Code. Returns 1
// with the context's names unchanged when that ZIP Code is not on file, else 0.
int candidate_last_line() {
  PARSED_ADDR* p = g_lastLine.parsed;
  const ADDR_DETAIL& d = g_lastLine.candidate->detail;
  int i = 0;
  int score = 0;
  const int code = match_zip_city_names(d.zip_code, p->state, p->city, false, &i, &score);
  if (code == 0) return 1;
  const CITY_ZIP_REC* z = g_lastLine.zip;
  std::uint8_t flag = 0;
  int entry = LlvMatchedEntry(code, i, &flag);
  // The name matched in full, but only after the city or state had been altered from the input, so
  // it still counts as changed.
  if (flag == 0 && (std::strcmp(p->cityname, p->city) != 0 || std::strcmp(p->state, p->statename) != 0)) {
    flag = LAST_LINE_NAME_CHANGED;
  }
  // The candidate lies in another state than the one entered, so a name matched from the input
  // cannot stand.
  if (!LlvEmpty(p->statename) && !LlvEmpty(d.state_abbrev) && std::strcmp(p->statename, d.state_abbrev) != 0) {
    entry = kLlvNoEntry;
    flag = LAST_LINE_NAME_CHANGED;
  }
  const CANDIDATE_REC* slot0 = g_lastLine.ctx->slots != nullptr ? g_lastLine.ctx->slots : g_lastLine.candidate;
  // The matched name is kept only when the ZIP Code's first entry has the last-line key of the
  // first slot, or of the candidate when there are no slots.
  if (entry != kLlvNoEntry && std::strcmp(z->entries[0].last_line_key, slot0->detail.last_line) != 0) {
    entry = kLlvNoEntry;
  }
  // The fallbacks go from the candidate's own last line to the record's first entry. Either may be
  // linked to another entry, so the link is followed once more at the end.
  if (entry == kLlvNoEntry) entry = LlvCandidateLineEntry();
  if (entry == kLlvNoEntry) entry = LlvEntryAt(z, 0);
  if (entry != kLlvNoEntry) entry = LlvFollowLink(z, entry);
  LlvShowEntry(entry, flag);
  LlvCandidateUrbanization();
  return 0;
}

std::uint16_t last_line_step(PARSED_ADDR* parsed, MATCH_CTX* ctx, CANDIDATE_REC* candidate, CITY_ZIP_REC* zip_record,
                             CITY_NAME_REC* city_record, ENGINE_REQ* request) {
  // Stored before the null check, so after a rejected call the lookups see the null buffer and
  // answer 0. The records must outlive any later direct call of the functions above.
  g_lastLine = LastLineRecords{parsed, ctx, candidate, zip_record, city_record, request};
  if (parsed == nullptr || ctx == nullptr || zip_record == nullptr || city_record == nullptr) return 0;
  switch (parsed->mode) {
    case '1':
    case '6':
      // Runs before the last-line check because both use the same ZIP and city buffers, and the
      // city's records should be the ones left in them.
      find_urbanization_key();
      ctx->retcc = static_cast<std::uint8_t>(check_last_line());
      return ctx->retcc;
    case '3':
      // The mode '3' answer is returned only; retcc keeps the result of the earlier check, which
      // other modes hand back unchanged.
      return candidate == nullptr ? 1 : static_cast<std::uint16_t>(candidate_last_line());
    default:
      return ctx->retcc;
  }
}

}  // namespace zemmitt
