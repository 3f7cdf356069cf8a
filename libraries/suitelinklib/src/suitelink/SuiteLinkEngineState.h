#pragma once
// The state of the SuiteLink engine, loaded from one file.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "suitelink/SuiteLinkEngine.h"
#include "suitelink/SuiteRecordSearch.h"

namespace Ostrel::SuiteLinkLib {

class SuiteLinkEngine::Implementation {
 public:
  ErrorHandling::CGenericError Init(ErrorHandling::CGenericError& error, const std::string& path);
  ErrorHandling::CGenericError ProcessRecord(ErrorHandling::CGenericError& error, const std::string& firm,
                                             const AddressMatching::MatchingLogic::CMatchingOutput& answer,
                                             SuiteLinkResult& result) const;
  ErrorHandling::CGenericError MatchRecord(ErrorHandling::CGenericError& error, std::int32_t resultType,
                                           const std::string& zip4, const std::string& primary,
                                           const std::string& firm, SuiteLinkResult& result) const;
  // The firm name as sorted words: non-alphanumerics blanked, runs of
  // one-character words joined, substitutions made, one-character and noise
  // words dropped.
  std::vector<std::string> FirmWords(const std::string& firm) const;

  bool initialised = false;
  std::int32_t day = 0;
  std::int32_t month = 0;
  std::int32_t year = 0;
  Zip4Table zip4s;
  std::vector<std::string> noiseWords;
  std::vector<std::pair<std::string, std::string>> substitutions;
  CorrectionTable corrections;
  SuiteRecordLists recordLists;
  std::string path;

 private:
  void Load(const std::string& file);
  SuiteLinkResult Vote(const std::vector<std::string>& words, std::int32_t prefix, std::uint64_t key) const;
};

}  // namespace Ostrel::SuiteLinkLib
