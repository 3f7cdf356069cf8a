// The input alternatives after an unsuccessful inquiry.
#include "scan/input_alternatives.h"

#include <cstring>

#include "lookup/engine_dispatch.h"
#include "platform/ascii.h"
#include "platform/text.h"
#include "rules/token_list.h"
#include "scan/address_number_range.h"
#include "scan/puerto_rico_alternatives.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

constexpr std::uint8_t kInAltFinanceLead = 0x42;      // first finance byte: digits 4 and 2
constexpr std::uint8_t kInAltHouseNumberLate = 0x80;  // notes4: the number was not first
constexpr std::uint8_t kInAltMilitary = 0x80;         // ctlflags

struct InAltMilitaryRange {
  const char* low;
  const char* high;
  const char* city;
};

// First match in this order: the FPO rows behind the APO rows only keep
// 09000 for themselves.
constexpr InAltMilitaryRange kInAltMilitaryRanges[] = {
    {"09001", "09899", "APO AE"}, {"34000", "34999", "APO AA"}, {"96200", "96699", "APO AP"},
    {"09000", "09899", "FPO AE"}, {"34000", "34999", "FPO AA"}, {"96200", "96699", "FPO AP"},
};

// This state lasts from one call to the next and holds the try counts and the saved input. It has
// to be cleared before a new address, or the old counts would block alternatives and old texts
// could be restored.
INPUT_ALTERNATIVES g_input_alternatives;

bool InAltPuertoRico(const PARSED_ADDR& p, const CITY_ZIP_REC& zip) {
  if (std::strcmp(p.state, "PR") == 0) return true;
  // Comparing three characters takes in the terminator, so only exactly PR matches.
  return zip.entry_count > 0 && std::strncmp(zip.entries[0].state_abbrev, "PR", 3) == 0;
}

bool InAltNameOrConsumed(const TOKEN_REC& w) { return w.cls == CLS_NAME || w.cls == CLS_CONSUMED; }

// A leading number of one or two digits kept apart from the next word.
bool InAltLeadingNumber(const ENGINE_REQ& q, const PARSED_ADDR& p) {
  const TOKEN_REC* list = standardize_lists().line1;
  if (list == nullptr) return false;
  // Tokens 0 and 2 are the ones tested; token 1 between them is not looked at. A line such as 1 23
  // MAIN ST then becomes 123 MAIN ST by losing its first blank.
  const TOKEN_REC& first = token_at(list, 0);
  const TOKEN_REC& third = token_at(list, 2);
  return InAltNameOrConsumed(first) && std::strlen(first.text) <= 2 && platform::ascii::IsDigitWord(first.text) &&
         InAltNameOrConsumed(third) && q.finance[0] == kInAltFinanceLead && q.retcc < RESULT_MULTIPLE &&
         (p.notes4 & kInAltHouseNumberLate) != 0;
}

void InAltRemoveFirstBlank(char* line) {
  char* blank = std::strchr(line, ' ');
  // The length plus 1 moves the terminator along with the text; a line without a blank stays as it
  // is.
  if (blank != nullptr) std::memmove(blank, blank + 1, std::strlen(blank + 1) + 1);
}

// Where text first stands in line, compared without regard to case; -1.
int InAltFindNoCase(const char* line, const char* text) {
  const std::size_t n = std::strlen(text);
  for (std::size_t i = 0; line[i] != '\0'; ++i) {
    std::size_t k = 0;
    while (k < n && line[i + k] != '\0' && platform::ToUpperAscii(line[i + k]) == platform::ToUpperAscii(text[k])) ++k;
    if (k == n) return static_cast<int>(i);
  }
  return -1;
}

// 123 A MAIN becomes 123A  MAIN: 1, or 0 when the line does not read so.
int InAltJoinLetter(ENGINE_REQ& q, const PARSED_ADDR& p) {
  if (g_input_alternatives.reruns > 0) return 0;
  squeeze_blanks(q.iadl1);
  const int at = InAltFindNoCase(q.iadl1, p.ppnum);
  if (at < 0) return 0;
  char* after = q.iadl1 + at + std::strlen(p.ppnum);
  // The second character is read only when the first is a space, so the test cannot run past the
  // end of the line. The swap below keeps the line's length.
  if (!platform::ascii::IsSpace(after[0]) || platform::ToUpperAscii(after[1]) != p.ppnam[0]) return 0;
  after[0] = after[1];
  after[1] = ' ';
  return 1;
}

bool InAltOneLetterWord(const ENGINE_REQ& q, const PARSED_ADDR& p, bool pr) {
  // The blank in second place means that more words follow the single character: A MAIN qualifies,
  // A alone does not.
  return !pr && q.retcc < RESULT_MULTIPLE && p.ppnum[0] != '\0' && !platform::ascii::IsDigit(p.ppnam[0]) &&
         p.ppnam[0] != '\0' && p.ppnam[1] == ' ';
}

// The city cut before a ZIP Code written at its end (searched from the end).
void InAltCutCityAtZip(ENGINE_REQ& q, const char* zip) {
  if (std::strlen(zip) < 5) return;
  const std::size_t length = std::strlen(q.ictyi);
  // The first start tried is length - 5, and a city shorter than five characters is not searched.
  // For APO AE 09012 (12 characters) the ZIP Code is found at 7, and the cut and trimming leave
  // APO AE.
  for (std::size_t i = length >= 5 ? length - 5 + 1 : 0; i-- > 0;) {
    if (std::strncmp(q.ictyi + i, zip, 5) != 0) continue;
    q.ictyi[i] = '\0';
    trim_trailing_space(q.ictyi);
    trim_leading_space(q.ictyi);
    return;
  }
}

const char* InAltMilitaryCity(const char* zip) {
  for (const InAltMilitaryRange& row : kInAltMilitaryRanges) {
    // The test record is built afresh for each row, so nothing the range test may write into it
    // reaches the next row.
    RANGE_TEST t{};
    bounded_copy(t.number, zip, sizeof t.number);
    bounded_copy(t.low, row.low, sizeof t.low);
    bounded_copy(t.high, row.high, sizeof t.high);
    t.oddeven = 'B';
    if (test_number_in_range(&t) == 0) return row.city;
  }
  return nullptr;
}

// The urbanization of a multiple response: -1 to go on, else the answer.
int InAltPickUrbanization(ENGINE_REQ& q, int* changed) {
  INPUT_ALTERNATIVES& a = g_input_alternatives;
  // Both outcomes set the result back to multiple, so the later conditions in
  // next_input_alternative see that value whatever the pick left. Only the first successful pick
  // answers at once; otherwise changed is set, which also opens the reordering step although tries
  // were already counted.
  if (pick_urbanization_from_stack(&q) == 1) {
    ++a.urb_tries;
    q.retcc = RESULT_MULTIPLE;
    if (a.urb_tries == 1) return 1;
  } else {
    q.retcc = RESULT_MULTIPLE;
  }
  *changed = 1;
  return -1;
}

void InAltUndo(ENGINE_REQ& q, int* changed) {
  INPUT_ALTERNATIVES& a = g_input_alternatives;
  // The line is put back only below a multiple result, the urbanization also at one. Clearing each
  // flag makes its restore happen once, and changed reports that the input differs again.
  if (a.line_changed == 1 && q.retcc < RESULT_MULTIPLE) {
    bounded_copy(q.iadl1, a.saved_line, sizeof q.iadl1);
    a.line_changed = 0;
    *changed = 1;
  }
  if (a.urb_changed == 1 && q.retcc <= RESULT_MULTIPLE) {
    bounded_copy(q.iprurb, a.saved_urb, sizeof q.iprurb);
    a.urb_changed = 0;
    *changed = 1;
  }
}

}  // namespace

INPUT_ALTERNATIVES& input_alternatives() { return g_input_alternatives; }

// All zero means no tries, no changes and empty saved texts, which the checks here read as nothing
// saved yet.
void clear_input_alternatives() { std::memset(&g_input_alternatives, 0, sizeof g_input_alternatives); }

// Tries the alternatives in a fixed order and returns at the first that applies, with the request
// already edited for another run. When none applies, earlier edits are undone and the answer tells
// whether anything changed.
int next_input_alternative() {
  const EngineRecords r = engine_records();
  if (r.request == nullptr || r.parsed == nullptr || r.match == nullptr) return 0;
  ENGINE_REQ& q = *r.request;
  const PARSED_ADDR& p = *r.parsed;
  INPUT_ALTERNATIVES& a = g_input_alternatives;
  const std::int32_t triesAtEntry = a.urb_tries;
  int changed = 0;
  const bool pr = InAltPuertoRico(p, *r.city_zip);
  if (InAltLeadingNumber(q, p)) {
    InAltRemoveFirstBlank(q.iadl1);
    return 1;
  }
  // This case is final: even when the letter cannot be joined, its 0 is returned and no later
  // alternative is tried.
  if (InAltOneLetterWord(q, p, pr)) return InAltJoinLetter(q, p);
  if ((r.match->ctlflags & kInAltMilitary) != 0 && q.retcc < RESULT_MULTIPLE &&
      military_city_alternative(&q, &p) == 1) {
    return 1;
  }
  if (pr && q.retcc == RESULT_MULTIPLE && (q.urbname[0] != '\0' || q.sadl2[0] != '\0') && a.urb_tries < 2) {
    const int answer = InAltPickUrbanization(q, &changed);
    if (answer >= 0) return answer;
  }
  squeeze_blanks(q.iprurb);
  if (pr && q.retcc <= RESULT_MULTIPLE && q.iprurb[0] == '\0' && a.urb_tries == 0) {
    // A split without a primary number does not return and counts no try, so the reordering below
    // can still take the line.
    if (split_trailing_urbanization(&q) == 1 && p.ppnum[0] != '\0') {
      ++a.urb_tries;
      a.line_changed = a.urb_changed = 1;
      return 1;
    }
  }
  if (q.retcc <= RESULT_MULTIPLE && (p.ppnum[0] == '\0' || (p.notes4 & kInAltHouseNumberLate) != 0) && pr &&
      (a.urb_tries == 0 || changed == 1)) {
    // Counted before the attempt, so a failed reordering uses up the try as well.
    ++a.urb_tries;
    if (reorder_spanish_line(&q) == 1) {
      a.line_changed = 1;
      return 1;
    }
  }
  InAltUndo(q, &changed);
  // Each call that gets this far raises the count by at least one, which keeps the steps that
  // require a count of 0 from starting again.
  if (a.urb_tries == triesAtEntry) ++a.urb_tries;
  return changed;
}

int military_city_alternative(ENGINE_REQ* request, const PARSED_ADDR* parsed) {
  if (request == nullptr || parsed == nullptr) return 0;
  INPUT_ALTERNATIVES& a = g_input_alternatives;
  if (a.reruns > 1) return 0;
  // Saved only while both copies are empty, so a second run does not overwrite the original texts
  // with the edited ones.
  if (a.saved_city[0] == '\0' && a.saved_zip[0] == '\0') {
    bounded_copy(a.saved_city, request->ictyi, sizeof a.saved_city);
    bounded_copy(a.saved_zip, request->izipc, sizeof a.saved_zip);
  }
  InAltCutCityAtZip(*request, parsed->zip);
  request->izipc[0] = '\0';
  // A city that survives the cut is tried without the ZIP Code. Only an empty one is filled from
  // the ranges: 09012 gives APO AE, and a ZIP Code outside them gives 0 with the ZIP field already
  // emptied.
  if (request->ictyi[0] != '\0') return 1;
  const char* city = InAltMilitaryCity(parsed->zip);
  if (city == nullptr) return 0;
  bounded_copy(request->ictyi, city, sizeof request->ictyi);
  return 1;
}

// Call this before clear_input_alternatives, which empties the saved texts and would leave nothing
// to put back.
void restore_military_input(ENGINE_REQ* request) {
  if (request == nullptr) return;
  const INPUT_ALTERNATIVES& a = g_input_alternatives;
  if (a.saved_city[0] != '\0' && std::strcmp(a.saved_city, request->ictyi) != 0) {
    bounded_copy(request->ictyi, a.saved_city, sizeof request->ictyi);
  }
  if (a.saved_zip[0] != '\0' && std::strcmp(a.saved_zip, request->izipc) != 0) {
    bounded_copy(request->izipc, a.saved_zip, sizeof request->izipc);
  }
}

}  // namespace zemmitt
