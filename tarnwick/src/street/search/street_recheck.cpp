/*
 * Tests an entry's own fields before asking the directory for its ZIP and then its street names,
 * so an early failure spares the later queries.
 */
#include "street/search/street_recheck.h"

#include "database/access/directory_accessors.h"
#include "database/open/ams_database.h"
#include "lookup/lookup_data.h"
#include "lookup/zip5.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"

bool StreetRecheck::Run() const {
  if (entry_.record.grade <= 0 || entry_.entryResult != 0 || entry_.zip <= 0) return false;
  if (DirectoryImageAccessors::IsZipOnFile(entry_.zip) <= 0) return false;
  return engine_.Database().GetZipStreetNames(entry_.zip, false, false) != nullptr;
}

void ZIP5::PointSecondPassEntry(const vqm::LookupData& data) {
  const bool recheck = data.recheck[0] != 0 && data.recheck[1] != 0;
  // Points at the workspace's entry rather than a copy, so later changes to it show here; null
  // unless both bytes are set.
  secondPassEntry = recheck ? &StreetWorkspace().chosen : nullptr;
}
