#pragma once
// What the batch task tests share: a street data set written into a
// temporary folder with the engine configured over it (a configuration of
// its own, gone with it), and a task set up with '|' between fields and '/'
// between records.

#include <memory>
#include <string>

#include "generalcode/ConfigurationBuilder.h"
#include "testing/address_cas.h"
#include "testing/address_cas_phonetic.h"
#include "testing/dpv_cas.h"
#include "testing/environment.h"
#include "testing/fresh_configuration.h"
#include "testing/sample_data_set.h"
#include "testing/street_corpus.h"
#include "testing/suitelink_cas.h"
#include "testing/tempdir.h"
#include "usbatch/USBatchImp.h"

namespace batchtest {

struct BatchData {
  explicit BatchData(bool withData = true) : corpus(testkit::BuildStreetCorpus(20)) {
    testkit::UseEnginePhoneticKeys(corpus.cas);
    folder = dir.MakeDir("data");
    if (withData) {
      dir.WriteFile("data/Address.cas", testkit::WriteAddressCas(corpus.cas).bytes);
      dir.WriteFile("data/DPV.cas", testkit::WriteDpvCas(testkit::BuildStreetCorpusDpv(corpus)).bytes);
      // A batch always opens SuiteLink.cas.
      dir.WriteFile("data/SuiteLink.cas", testkit::WriteSuiteLinkCas(testkit::SampleSuiteLinkCas()).bytes);
      dir.WriteFile("data/LACSLink.cas", testkit::SampleLacsLinkCas(corpus));
    }
    configured = Configuration::ConfigurationBuilder(folder, '\t', "FATAL", true, "BatchTaskTest");
  }
  // The in-memory configuration holds the task properties a test sets.
  testkit::FreshConfiguration freshConfiguration;
  testkit::IsolatedSystem system;
  testkit::TempDir dir;
  testkit::StreetCorpus corpus;
  std::string folder;
  bool configured = false;
};

inline ErrorHandling::CGenericError SetText(USImplementation::USGenTaskImp& task, int id, const std::string& text) {
  return task.SetPropertyImp(id, VokraVariant(text));
}

// Prepared with the lists, '|' and '/', and the capacity; not validated.
inline void Configure(USImplementation::USGenTaskImp& task, const std::string& inputs, const std::string& outputs,
                      int capacity = 10) {
  EXPECT_FALSE(task.PrepareTask().IsError());
  EXPECT_FALSE(task.SetPropertyImp(175, VokraVariant('|')).IsError());
  EXPECT_FALSE(task.SetPropertyImp(176, VokraVariant('/')).IsError());
  EXPECT_FALSE(task.SetPropertyImp(202, VokraVariant(capacity)).IsError());
  EXPECT_FALSE(SetText(task, 200, inputs).IsError());
  EXPECT_FALSE(SetText(task, 201, outputs).IsError());
}

// The first street address of the corpus that DPV confirms as written.
inline const testkit::StreetCorpusAddress& PlainStreet(const testkit::StreetCorpus& corpus, int skip = 0) {
  for (const auto& address : corpus.addresses) {
    if (address.recordType == 'S' && address.line2.empty() && address.line1 != "150 MAIN ST" && skip-- == 0) {
      return address;
    }
  }
  return corpus.addresses.front();
}

// Fields of one output record split at '|'.
inline std::vector<std::string> Fields(const std::string& record) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = record.find('|', start);
    fields.push_back(record.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return fields;
    start = at + 1;
  }
}

}  // namespace batchtest
