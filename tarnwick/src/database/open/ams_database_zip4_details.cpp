// The ZIP+4 detail records of one ZIP+4, for the engine's own checks.
#include <cstdint>
#include <vector>

#include "database/open/ams_database.h"
#include "database/reverse/zip4_detail_record.h"
#include "database/reverse/zip4_reverse_lookup.h"

std::vector<Zip4DetailRecord> AmsDatabase::BuildZip4DetailRecords(std::uint32_t zip4) {
  Zip4ReverseLookup walker(*this, *this);
  walker.Lookup(zip4, true);
  return walker.GetResults();
}
