#pragma once
// The street corpus's Address.cas and DPV.cas written into a folder of their
// own, and a matching module opened on them, for tests, fuzz targets and
// benchmarks that run addresses through the matching core.
//
// Header only: a program that includes it links the matching core.

#include <cstddef>
#include <functional>
#include <string>

#include "datafiles/DataFileInfo.h"
#include "filehandling/FileLocation.h"
#include "matchinglogic/MatchingModule.h"
#include "platform/text.h"
#include "testing/address_cas.h"
#include "testing/address_cas_phonetic.h"
#include "testing/dpv_cas.h"
#include "testing/street_corpus.h"
#include "testing/tempdir.h"

namespace testkit {

// The corpus's files written once (streets: generated streets beyond the
// fixed ones); a caller that needs more data adds it to the corpus before
// the files are written.
struct CorpusFolder {
  explicit CorpusFolder(std::size_t streets = 0) : CorpusFolder({}, streets) {}
  explicit CorpusFolder(const std::function<void(StreetCorpus&)>& extend, std::size_t streets = 0)
      : corpus(BuildStreetCorpus(streets)) {
    if (extend) extend(corpus);
    UseEnginePhoneticKeys(corpus.cas);
    folder = files.MakeDir("data");
    files.WriteFile("data/Address.cas", WriteAddressCas(corpus.cas).bytes);
    files.WriteFile("data/DPV.cas", WriteDpvCas(BuildStreetCorpusDpv(corpus)).bytes);
  }

  FileHandling::CFileLocation Location(const std::string& file) const {
    FileHandling::CFileLocation location;
    location.SetDirectory(platform::NarrowToWide(folder));
    if (!file.empty()) location.SetFileName(platform::NarrowToWide(file));
    return location;
  }

  // Opens Address.cas and, when asked, DPV.cas; false when either fails.
  bool Open(AddressMatching::MatchingLogic::CMatchingModule& module, bool dpv = true) const {
    namespace FileIDs = DataFileInfo::FileIDs;
    if (module.InitDataFileByType(Location("Address.cas"), FileIDs::AddressFile).IsError()) return false;
    return !dpv || !module.InitDataFileByType(Location(""), FileIDs::Dpv).IsError();
  }

  StreetCorpus corpus;
  TempDir files;
  std::string folder;
};

}  // namespace testkit
