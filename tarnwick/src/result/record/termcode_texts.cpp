// The texts that name why a lookup ended, by termination code.

#include <array>
#include <cstdint>
#include <mutex>

#include "lookup/lookup_result.h"

namespace {

// Given for a code without a row as well as for one outside the table, so callers cannot tell the
// two cases apart by the text.
constexpr const char* kUndefinedTermcode = "[Undefined Termcode]";

// One code with its text. The text is a string literal, so its pointer stays valid for the whole
// run and must not be freed.
struct TermcodeRow {
  int code;
  const char* text;
};

// Codes must lie between 0 and 255, since FillTable uses them as indexes without a check. The rows
// need no order and may leave gaps: 8, 9 and 29, for example, have none and read as undefined. If
// a code appeared twice, the later row would win. Codes 165 to 169 share one text, so a text does
// not always lead back to its code. The texts for 3 and 11 contain a line break, which matters to
// anything that prints them on a single line.
constexpr TermcodeRow kTermcodeRows[] = {
  {0, "[No errors]"},
  {1, "[No data for state to process]"},
  {2, "[Error in state call to get_nd_comb]"},
  {3, "[Too many state candidates were confirmed by the mailpiece zip;\nexample: DALLAS ?(EAL) ?2345]"},
  {4, "[DBASE error: State character file address is NULL]"},
  {5, "[DBASE error: Illegal SCF was used to retrieve state reference numbers]"},
  {6, "[Term state Null ptr SCFBD]"},
  {7, "[Mailpiece is destined to foreign country]"},
  {10, "[Term city get ND]"},
  {11, "[DBASE error:\nCity by state character file address is NULL]"},
  {12, "[Term city CBS call]"},
  {13, "[Number of city candidates exceeded the maximum threshold]"},
  {14, "[Term city too many SCFs]"},
  {15, "[DBASE error: The city-by-state binary data pointed to by the mailpiece city is not valid]"},
  {16, "[Term city Null ptr CSBD]"},
  {17, "[Data pointed to by the state reference number is not valid]"},
  {20, "[The mailpiece state and zip candidates do not qualify for further processing and no city candidate was found]"},
  {21, "[DBASE error: The state character file address is not valid]"},
  {22, "[There is no data on the mailpiece for doing inbound processing]"},
  {23, "[No outbound sort]"},
  {24, "[Mailpiece is destined to APO or FPO]"},
  {25, "[Term ACon UZM]"},
  {26, "[Term ACon Null GZIT]"},
  {27, "[There is no data available for the mailpiece zip]"},
  {28, "[Term ACon BR #9]"},
  {30, "[There are too many combinations produced by the mailpiece zip. Too many subclassed characters]"},
  {50, "[The zip on the mailpiece was not confirmed by city. The mailpiece could not be inbounded using only the zip]"},
  {51, "[Generic reject code which is preloaded in the inbound processor]"},
  {52, "[No inbound data was available for the action type (pob, rrt, street) that was present on the mailpiece]"},
  {53, "[Mailpiece is addressed to a non-deliverable address]"},
  {54, "[Bcont businessreply]"},
  {55, "[Delivery Point Verification (DPV) failed]"},
  {70, "[Term POB Zip disagree]"},
  {71, "[The mailpiece is addressed to PO BOX but there is no PO BOX data in the city]"},
  {72, "[Could not sort to the mailpiece PO BOX number]"},
  {73, "[The mailpiece PO BOX number had multiple matches against the database]"},
  {74, "[An error occurred trying to read the PO BOX binary data for the mailpiece zip]"},
  {75, "[There are too many PO BOX zip candidates produced by the mailpiece]"},
  {76, "[The mailpiece was timed out during PO BOX processing]"},
  {100, "[Generic street reject and timeout]"},
  {101, "[Internal code sanity check for street processing failed]"},
  {102, "[Street processing could find no searchable data on the mailpiece]"},
  {103, "[Street processing could find no acceptable street matches on the mailpiece]"},
  {104, "[The house number on the mailpiece disagrees with the database]"},
  {105, "[The house number matched multiple times on the same street]"},
  {106, "[Number of street matches exceeded the maximum allowed]"},
  {107, "[The mailpiece street number matches multiple street ranges in the database]"},
  {108, "[Street processing found no matching headers (direction, suffix) for the mailpiece data]"},
  {109, "[None of the street matches passed the minimum threshold]"},
  {110, "[Too many house number combinations were produced from a degraded mailpiece house number or no suitable mailpiece housenumber was found]"},
  {111, "[Secondary street reject]"},
  {112, "[Tertiary street reject]"},
  {113, "[No street buffer reject]"},
  {114, "[Multiple street name possibilities found]"},
  {115, "[Dbase data error]"},
  {116, "[DBASE error: Could not read the binary data for a street zip or no data available]"},
  {117, "[Zip map error]"},
  {118, "[DBASE error: No street header data for the mailpiece street]"},
  {119, "[Number of street headers exceeds the maximum allowed]"},
  {120, "[Watchdog timer or binary processing flagged mailpiece as timed out]"},
  {121, "[DBASE error: Null street gross range address]"},
  {122, "[Too many street gross ranges]"},
  {123, "[The mailpiece house number does not fit in any of the gross ranges for the mailpiece street]"},
  {124, "[Multiple equal header matches were found in street processing]"},
  {125, "[Street processing found a plus4; however, the zip either is degraded or does not agree with the street match and the house number is also degraded]"},
  {126, "[The street name candidate is numeric but it is degraded too much to do a file search]"},
  {127, "[Cardinal directional mismatch]"},
  {128, "[Early warning system reject]"},
  {129, "[Garbage Street Line]"},
  {130, "[Term Bldg ARU search]"},
  {131, "[Term Bldg bad bin ref num]"},
  {132, "[Term Bldg bad ARU data]"},
  {133, "[Term Bldg multi match]"},
  {140, "[Firm reject]"},
  {160, "[Multiple matches on RR data]"},
  {161, "[Term RRT Null ptr CSBD]"},
  {162, "[The mailpiece is addressed to RR but there is no RR data in the city]"},
  {163, "[A degraded zip produced too many SCF's for the rural route processor]"},
  {164, "[Could not sort to the mailpiece RR number]"},
  {165, "[The mailpiece was timed out during RR processing]"},
  {166, "[The mailpiece was timed out during RR processing]"},
  {167, "[The mailpiece was timed out during RR processing]"},
  {168, "[The mailpiece was timed out during RR processing]"},
  {169, "[The mailpiece was timed out during RR processing]"},};

// Held inside the function, so the table exists from the first call on, even if that call comes
// while other static objects are still being set up. Its entries are null until FillTable has run.
std::array<const char*, 256>& TermcodeTable() {
  static std::array<const char*, 256> table{};
  return table;
}

// Shared by all callers of FillTermcodeTexts, so the table is filled once for the whole program
// and not once per lookup.
std::once_flag termcodeTableFilled;

void FillTable() {
  // The undefined text goes into all 256 places before the rows are laid over it. In the reverse
  // order the fill would wipe out the texts just set.
  auto& table = TermcodeTable();
  table.fill(kUndefinedTermcode);
  for (const auto& row : kTermcodeRows) table[static_cast<std::size_t>(row.code)] = row.text;
}

}  // namespace

// Threads that arrive during the first call wait until the table is full, and later calls do
// nothing. After that the table is no longer written, so it can be read without a lock.
void FillTermcodeTexts() { std::call_once(termcodeTableFilled, FillTable); }

// Fills the table itself if need be, so callers do not have to call FillTermcodeTexts first; doing
// so just moves the work to an earlier moment. The answer is never null: 55 gives the DPV text,
// while 8, -1 and 300 all give the undefined one.
const char* TermcodeText(std::int32_t code) {
  FillTermcodeTexts();
  // Must come before the cast below, which would turn -1 into a huge index.
  if (code < 0 || code > 255) return kUndefinedTermcode;
  const char* text = TermcodeTable()[static_cast<std::size_t>(code)];
  // A row added with an empty text would also read as undefined, so callers do not receive an
  // empty string.
  return text != nullptr && text[0] != '\0' ? text : kUndefinedTermcode;
}
