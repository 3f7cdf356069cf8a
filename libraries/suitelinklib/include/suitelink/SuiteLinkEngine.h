#pragma once
// The SuiteLink engine: given a business name and a matched high-rise or
// street address, the suite (designator and number) under which SuiteLink.cas
// lists that business there. Its state, loaded from the file at Init, is
// replaced as a whole to unload or to switch files.

#include <cstdint>
#include <memory>
#include <string>

#include "datafiles/DataFileHeader.h"
#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"
#include "matchinglogic/MatchingEngines.h"
#include "suitelink/SuiteLinkFile.h"

namespace AddressMatching::MatchingLogic {
class CMatchingOutput;
}  // namespace AddressMatching::MatchingLogic

namespace Ostrel::SuiteLinkLib {

// code: 0 not processed, 1 suite found, 2 no suite found.
struct SuiteLinkResult {
  std::string designator;
  std::string number;
  std::int32_t code = 0;

  static SuiteLinkResult NotProcessed() { return {}; }
  static SuiteLinkResult NoMatch() { return {"", "", 2}; }
  // The record's texts up to their first NUL; a number equal to the
  // designator is dropped.
  static SuiteLinkResult FromRecord(const SuiteRecord& record);
};

class SuiteLinkEngine final : public AddressMatching::MatchingLogic::ISuiteLinkEngine {
 public:
  class Implementation;

  SuiteLinkEngine();
  ~SuiteLinkEngine() override;
  SuiteLinkEngine(const SuiteLinkEngine&) = delete;
  SuiteLinkEngine& operator=(const SuiteLinkEngine&) = delete;

  // Loads the file unless it is loaded already; another file replaces the
  // loaded one. A damaged file gives type 8 (0x8004040E) and leaves the
  // engine unloaded.
  ErrorHandling::CGenericError Init(ErrorHandling::CGenericError& error, const ::FileHandling::CFileLocation& location);
  bool IsInitialized() const;
  // The file's data date; zeros when none is loaded.
  void GetDataDate(AddressMatching::DataFiles::CDataFileDate& date) const;
  // The suite of the firm at the answer's address. Before Init: type 5
  // (0x80040403) and the result unchanged; a read failure of the file:
  // type 8 (0x8004040E).
  ErrorHandling::CGenericError ProcessRecord(ErrorHandling::CGenericError& error, const std::string& firm,
                                             const AddressMatching::MatchingLogic::CMatchingOutput& answer,
                                             SuiteLinkResult& result);
  // Replaces the state by a fresh, unloaded one.
  void Unload() override;
  // " " for code 0, "A" for 1, "00" for any other.
  static std::string ReturnCodeText(std::int32_t code);

  // As the matching module calls it. The release date it asks for is the
  // file's data date, the one held against Address.cas.
  ErrorHandling::CGenericError Init(const ::FileHandling::CFileLocation& location) override;
  void GetReleaseDate(AddressMatching::DataFiles::CDataFileDate& date) const override;
  bool IsInitialised() const override { return IsInitialized(); }
  ErrorHandling::CGenericError Lookup(const std::string& name,
                                      const AddressMatching::MatchingLogic::CMatchingOutput& output,
                                      AddressMatching::MatchingLogic::CSuiteLinkResult& result) override;

 private:
  std::shared_ptr<Implementation> engine_;
};

}  // namespace Ostrel::SuiteLinkLib
