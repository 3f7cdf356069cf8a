#pragma once
// The small data set of the ncoalink_lookup fuzz target and the files an
// input may replace: the first input byte picks the file, the rest is it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "testing/ncoalink_files.h"

inline constexpr const char* kNcoaLookupFiles[] = {"rv9.esd", "SNO.DAT", "DSC.DAT", "PNO.DAT",
                                                   "SUF.DAT", "LLN.DAT", "CRD.DAT", "NAM.DAT"};
inline constexpr std::size_t kNcoaLookupFileCount = std::size(kNcoaLookupFiles);

// The keys every input is asked for, besides those found in a replaced
// rv9.esd.
inline constexpr std::uint32_t kNcoaLookupKeys[] = {981211234, 981211235, 6010001, 999999999};

// Writes the set into the folder.
inline void WriteNcoaLookupSet(const std::string& folder) {
  testkit::NcoaDetailRecord a;
  a.key = 981211234;
  a.recordType = 'H';
  a.preDirectional = "NE";
  a.primaryLow = "100";
  a.primaryHigh = "198";
  a.primaryOddEven = 'E';
  a.unitDesignator = "APT";
  a.secondaryLow = "1";
  a.secondaryHigh = "20A";
  a.secondaryOddEven = 'B';
  a.streetName = "PIKE";
  a.suffix = "ST";
  a.postDirectional = "W ";
  a.carrierRoute = "C012";
  a.lastLineNumber = "Z1001";
  a.addonLow = 1234;
  a.addonHigh = 1235;
  testkit::NcoaDetailRecord b = a;
  b.key = 981211235;
  b.streetName = "OLIVE WAY";
  b.lastLineNumber = "Z1002";
  testkit::NcoaDetailRecord c;
  c.key = 6010001;
  c.recordType = 'P';
  c.primaryLow = "1";
  c.primaryHigh = "99";
  c.streetName = "PO BOX";
  testkit::NcoaDataSet set;
  set.records = testkit::NcoaRecordsFrom({a, a, b, c});
  set.cityStateLines = {{"Z1001", "WA", "SEATTLE"}};
  set.zipCities = {{"00601", "PR", "ADJUNTAS"}};
  set.urbanizations = {{"006010001", "URB LOS CERROS"}};
  testkit::WriteNcoaDataSet(folder, set);
}
