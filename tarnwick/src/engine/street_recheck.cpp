/*
 * Tells whether an entry merits another street lookup, and hands a second pass the workspace's
 * chosen entry when both recheck marks are set.
 */
#include "engine/street_recheck.h"

#include "engine/ams_database.h"
#include "engine/directory_accessors.h"
#include "engine/lookup_data.h"
#include "engine/street_match_records.h"
#include "engine/street_match_workspace.h"
#include "engine/zip5.h"

bool StreetRecheck::Run() const {
  if (entry_.record.grade <= 0 || entry_.entryResult != 0 || entry_.zip <= 0) return false;
  if (DirectoryImageAccessors::IsZipOnFile(entry_.zip) <= 0) return false;
  // The names are fetched only to learn whether the ZIP Code has street data.
  return engine_.Database().GetZipStreetNames(entry_.zip, false, false) != nullptr;
}

void ZIP5::PointSecondPassEntry(const vqm::LookupData& data) {
  const bool recheck = data.recheck[0] != 0 && data.recheck[1] != 0;
  secondPassEntry = recheck ? &StreetWorkspace().chosen : nullptr;
}
