#pragma once
// What the single-address host tests share: the library opened as a host
// opens it, a written street data set, and a task made from settings that
// point at it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "testing/address_cas.h"
#include "testing/address_cas_phonetic.h"
#include "testing/dpv_cas.h"
#include "testing/environment.h"
#include "testing/sample_data_set.h"
#include "testing/street_corpus.h"
#include "testing/suitelink_cas.h"
#include "testing/tempdir.h"
#include "tolvane/ITolvaneSingle.h"

namespace singlehost {

// The vtable entry a member function occupies (Itanium ABI: a virtual
// function's member pointer holds one plus its byte offset in the table).
template <typename F>
std::size_t VtableEntry(F member) {
  struct {
    std::uintptr_t ptr;
    std::ptrdiff_t adjust;
  } rep;
  static_assert(sizeof(member) == sizeof(rep));
  std::memcpy(&rep, &member, sizeof rep);
  return (rep.ptr - 1) / sizeof(void*);
}

// The text of a string the caller owns, released afterwards ("<null>" for none).
inline std::string Take(IKvString* text) {
  if (text == nullptr) return "<null>";
  std::string copy = text->GetString();
  delete text;
  return copy;
}

// Reads a text operation of the single-address object.
inline std::string Read(ITolvaneSingle* single, void (ITolvaneSingle::*get)(IKvString**)) {
  IKvString* value = nullptr;
  (single->*get)(&value);
  return Take(value);
}

// The sample set's street corpus written into a folder: Address.cas and
// SuiteLink.cas (which a batch always opens), and DPV.cas and LACSLink.cas
// when asked. The library keeps the word table of the first Address.cas it
// opens until it is unloaded and refuses one of other data; it stays loaded
// while the program runs (the cases use it on the program's own thread), so
// the cases that open data use the sample set of 20 streets, and a case that
// needs other data runs in a process of its own.
struct SingleHostData {
  explicit SingleHostData(bool withDpv) : corpus(testkit::SampleCorpus(20)) {
    folder = dir.MakeDir("data");
    dir.WriteFile("data/Address.cas", testkit::WriteAddressCas(corpus.cas).bytes);
    dir.WriteFile("data/SuiteLink.cas", testkit::WriteSuiteLinkCas(testkit::SampleSuiteLinkCas()).bytes);
    if (withDpv) {
      dir.WriteFile("data/DPV.cas", testkit::WriteDpvCas(testkit::BuildStreetCorpusDpv(corpus)).bytes);
      dir.WriteFile("data/LACSLink.cas", testkit::SampleLacsLinkCas(corpus));
    }
    logs = dir.MakeDir("logs");
  }
  testkit::IsolatedSystem system;
  testkit::TempDir dir;
  testkit::StreetCorpus corpus;
  std::string folder;
  std::string logs;
};

// Whether an address of the corpus is a plain street address (a street
// range record, neither a building nor a firm, box or route).
inline bool IsPlainStreetAddress(const testkit::StreetCorpusAddress& address) { return address.recordType == 'S'; }

inline const testkit::StreetCorpusAddress& FirstPlainStreetAddress(const testkit::StreetCorpus& corpus) {
  for (const auto& address : corpus.addresses) {
    if (IsPlainStreetAddress(address)) return address;
  }
  return corpus.addresses.front();
}

struct SingleHost {
  SingleHost() : library(OSTREL_LIB_TOLVANE) {
    createSettings = library.Function<ITolvaneSettings*()>("CreateTolvaneSettings");
    createSingle = library.Function<ITolvaneSingle*(ITolvaneSettings*)>("CreateTolvaneSingle");
    version = library.Function<int(IKvString**)>("GetCassCertifiedVersion");
  }

  // Settings with the in-memory configuration over the folder; the caller
  // releases them.
  ITolvaneSettings* Settings(const std::string& paths, const std::string& logFolder) {
    ITolvaneSettings* settings = createSettings();
    settings->SetStringProperty(7294, paths.c_str());
    settings->SetBoolProperty(7322, true);
    settings->SetStringProperty(7323, logFolder.c_str());
    return settings;
  }

  // Settings as above named for the test, released before the task is
  // returned (null when the factory refused).
  std::unique_ptr<ITolvaneSingle> Create(const std::string& paths, const std::string& logFolder) {
    ITolvaneSettings* settings = Settings(paths, logFolder);
    settings->SetStringProperty(7300, "SingleHostTest");
    ITolvaneSingle* single = createSingle(settings);
    delete settings;
    return std::unique_ptr<ITolvaneSingle>(single);
  }

  testkit::LoadedLibrary library;
  ITolvaneSettings* (*createSettings)() = nullptr;
  ITolvaneSingle* (*createSingle)(ITolvaneSettings*) = nullptr;
  int (*version)(IKvString**) = nullptr;
};

}  // namespace singlehost
