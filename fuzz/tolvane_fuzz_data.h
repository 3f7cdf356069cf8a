#pragma once
// What the fuzz targets that drive libTolvane.so as a host share: the sample
// data set with a file for every product the engine can switch on
// (Address.cas, DPV.cas, DSF.cas, LACSLink.cas, SuiteLink.cas, Geocode.cas,
// EWS.cas, ELot.cas and the RDI filters), written once per process into an
// isolated system, and the library opened as a host opens it.

#include <string>
#include <vector>

#include "SingleHostSupport.h"
#include "testing/corpus_lot_rdi.h"
#include "testing/dpv_cas.h"
#include "testing/environment.h"
#include "testing/ews_cas.h"
#include "testing/sample_data_set.h"
#include "testing/tempdir.h"

namespace fuzzkit {

// The sample set of 20 streets with DSF2, eLOT, RDI and EWS data beside it;
// RTS.hs9 lists the first three addresses' ZIP+4 codes, EWS.cas one street
// of the first ZIP Code that the set does not hold.
inline testkit::SampleDataSet WriteTolvaneFuzzData(const testkit::TempDir& dir) {
  const std::string folder = dir.MakeDir("data");
  testkit::SampleDataSet set = testkit::WriteSampleDataSet(folder, 20);
  testkit::DpvCas dsf = testkit::SampleDpvCas(set.corpus, set.pointKinds);
  dsf.kind = "SDSF";
  dir.WriteFile("data/DSF.cas", testkit::WriteDpvCas(dsf).bytes);
  std::vector<std::string> listed;
  for (const testkit::StreetCorpusAddress& a : set.corpus.addresses) {
    if (listed.size() < 3 && a.addOn.size() == 4) listed.push_back(a.zip + a.addOn);
  }
  testkit::WriteCorpusLotAndRdi(dir, "data", set.corpus, listed);
  const std::string zip = set.corpus.addresses.front().zip;
  dir.WriteFile("data/EWS.cas", testkit::WriteEwsCas({{zip, "N", "NEWFIELD", "RD", ""}}));
  return set;
}

// The isolated system and the data come first, then the library, which
// reads its environment once it is opened.
struct TolvaneFuzzHost {
  testkit::IsolatedSystem system;
  testkit::TempDir dir;
  testkit::SampleDataSet set = WriteTolvaneFuzzData(dir);
  std::string logs = dir.MakeDir("logs");
  singlehost::SingleHost host;

  // Settings over the data folder with the in-memory configuration, logging
  // fatal failures only; the caller releases them.
  ITolvaneSettings* Settings(const char* product) {
    ITolvaneSettings* settings = host.Settings(dir.Join("data"), logs);
    settings->SetStringProperty(7300, product);
    settings->SetStringProperty(7301, "FATAL");
    return settings;
  }
};

}  // namespace fuzzkit
