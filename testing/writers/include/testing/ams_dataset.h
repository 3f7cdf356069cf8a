#pragma once
// A whole AMS data set in one folder tree, written by the AMS data writers
// from a description: the ZIP+4 address file, the City-State and ZIP5 files,
// the cross-reference file (each ZIP5 record pointing at its ZIP Code's
// stream), the eLOT files (each ZIP5 record pointing at its entries), and
// the early-warning and out-of-range-alias lists, the abbreviated-street
// pair, the SuiteLink files; and the configuration
// file "z4config.dat" that names their folders.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testing/abs_files.h"
#include "testing/ams_address.h"
#include "testing/ams_city.h"
#include "testing/ams_dfltzip.h"
#include "testing/ams_elot.h"
#include "testing/ams_xref.h"
#include "testing/slk_files.h"
#include "testing/geoloc_file.h"
#include "testing/lacslink_files.h"
#include "testing/tempdir.h"

namespace testkit {

using AmsSettings = std::vector<std::pair<std::string, std::string>>;

struct AmsDataSet {
  std::string release = "202401";  // RELDATE of every file
  // Per file: none keeps release; "" writes no RELDATE.
  std::optional<std::string> addressRelease, zip5Release, cityRelease, elotRelease;
  std::vector<AmsHeaderValue> cityValues;  // further City-State header values (DBDATE_C, FILEDATE_C)
  std::vector<AmsAddressRecord> addresses;  // in search-key order
  std::vector<AmsCityRecord> cities;        // in key order
  std::vector<AmsZip5Record> zips;          // in ZIP Code order
  std::vector<std::pair<std::uint32_t, AmsXrefStream>> xref;  // a ZIP Code's stream
  // Builds a stream for every ZIP Code of the address records from the
  // blocks they land in (their add-on ranges, merged per block), in place
  // of xref.
  bool xrefFromAddresses = false;
  std::vector<AmsElotZip> elot;  // the eLOT files are written when not empty
  std::optional<std::vector<unsigned char>> ews, ora;
  std::optional<AbsDataSet> abbreviatedStreets;  // zabrfle.dat and zabrfle.ndx
  std::optional<SlkDataSet> suiteLink;           // the SuiteLink files
  std::optional<GeolocDataSet> geolocator;       // geoloc.dat (GEOLOCPATH)
  std::optional<LacsLinkDataSet> lacsLink;       // the LACSLink directory (LLKPATH)
  // The default-ZIP pair: dfltzip.dat beside the address file, dfltzip.ndx
  // beside its index.
  std::optional<std::vector<AmsDefaultZip>> defaultZips;
};

// Writes the files below dir/relative and returns the folder settings that
// place them (ADDRESS1, ADDRINDEX, CITYSTATE, CROSSREF, ELOT, ELOTINDEX,
// EWSPATH, ORAPATH, ABRSTPATH, SLNKPATH, GEOLOCPATH, LLKPATH). stats, when given, tells where the address
// records went.
AmsSettings WriteAmsDataSet(const TempDir& dir, const std::string& relative, const AmsDataSet& set,
                            AmsAddressFileStats* stats = nullptr);

// The text of a z4config.dat: one NAME=value line per setting.
std::string AmsZ4ConfigText(const AmsSettings& settings);

}  // namespace testkit
