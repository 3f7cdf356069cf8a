// The city browse over the ZIP Code file.
#include "exports/city_browse.h"

#include "data/zip5_file.h"
#include "lookup/engine_records.h"
#include "lookup/engine_state.h"
#include "result/stack_entries.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

// entry is the index of the next entry to look at in record, and loaded is 0 when another record
// must be read first.
struct CityBrowseState {
  int started;
  int loaded;
  int entry;
  ZIP5_DETAIL record;
};

CityBrowseState g_city_browse{};

void CopyCounty(const ZIP5_ENTRY& entry, CITY_REC* out) {
  // A county field that starts with a blank leaves what out already holds.
  if (entry.county_name[0] != ' ') bounded_copy(out->county_name, entry.county_name, 26);
  if (entry.county_no[0] != ' ') bounded_copy(out->county_no, entry.county_no, 4);
}

}  // namespace

void city_browse_reset() { g_city_browse = CityBrowseState{}; }

int city_browse_step(int letter, const char* zip, CITY_REC* out) {
  if (engine_state().open_count < 1) return 2;
  CityBrowseState& b = g_city_browse;
  if (letter == 'G') {
    b.loaded = 0;
    b.started = 1;
  } else if (b.started == 0) {
    return 1;
  }
  for (bool found = false; !found;) {
    if (b.loaded == 0) {
      if (zip5_file_op(letter, zip != nullptr ? zip : "", &b.record) != 0) {
        b.started = 0;
        return 1;
      }
      b.entry = 0;
      // The search by ZIP Code happens once; later reads in this loop must move on, or a record
      // without deliverable entries would be found again and again.
      letter = 'N';
      // A record without entries (damaged data) is passed over.
      if (b.record.entry_count < 1) continue;
      b.loaded = 1;
    }
    // The count comes from the file, so it is held to the size of the array.
    const int count = b.record.entry_count > ZIP5_ENTRIES_MAX ? ZIP5_ENTRIES_MAX : b.record.entry_count;
    const ZIP5_ENTRY& entry = b.record.entries[b.entry];
    if (entry.facility_cd != ' ') {
      format_city_entry(out, &b.record, b.entry);
      found = true;
    }
    CopyCounty(entry, out);
    // After the last entry the next pass, or the next call, reads a new record.
    if (++b.entry >= count) b.loaded = 0;
  }
  return 0;
}

}  // namespace zemmitt
