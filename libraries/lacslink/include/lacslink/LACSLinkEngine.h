#pragma once
// The LACSLink engine: the table store of LACSLink.cas and, for one matched
// address, the lookup of its new address, the building of that address from
// the container's records and its standardization, with the LACSLink
// status, return code and indicator.

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "datafiles/DataFileHeader.h"
#include "datafiles/DataFileModule.h"
#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"
#include "lacslink/LookupRecords.h"
#include "matchinglogic/MatchingEngines.h"

namespace AddressMatching::MatchingLogic {
class CMatchingPrefs;
class IDPVConfirmationLookup;
}  // namespace AddressMatching::MatchingLogic

namespace LACSLink {

// The one operation of the ZIP+4 candidate matcher the engine needs: the
// standardization of an address from its components.
class IComponentMatcher {
 public:
  virtual ~IComponentMatcher() = default;
  virtual void Run(const AddressMatching::MatchingLogic::CMatchingInput& input, std::int32_t resultType,
                   const AddressMatching::MatchingLogic::CMatchingPrefs& prefs,
                   AddressMatching::MatchingLogic::CMatchingOutput& output) = 0;
};

// The matcher's own standardization.
std::unique_ptr<IComponentMatcher> MakeCandidateMatcherRun();

// The texts of a LACSLink status (0-4, 6); empty for any other.
std::string LACSLinkReturnCodeText(std::int32_t status);
std::string LACSLinkIndicatorText(std::int32_t status);

namespace ContainerTable {
constexpr int kLastLine = 0;
constexpr int kDpvQualifiers = 1;
constexpr int kZipCityState = 2;
constexpr int kLookupFilter = 3;
constexpr int kDesignators = 4;
constexpr int kHints = 5;
constexpr int kLcd = 6;
constexpr int kLeftRight = 7;
constexpr int kFirstDigit = 8;
constexpr int kLastDigit = 13;
constexpr int kLastLineKeys = 14;
constexpr int kStreetNames = 15;
constexpr int kPrimaryNumbers = 16;
constexpr int kReverseNine = 17;
constexpr int kSecondaryNumbers = 18;
constexpr int kStreetList = 19;
constexpr int kSuffixes = 20;
constexpr int kUrbanizations = 21;
constexpr int kAlternateEleven = 22;
constexpr int kAddressFilter = 23;
constexpr int kCount = 24;
}  // namespace ContainerTable

class CLACSLinkEngine final : public AddressMatching::MatchingLogic::ILACSLinkEngine {
 public:
  CLACSLinkEngine();
  explicit CLACSLinkEngine(std::unique_ptr<IComponentMatcher> matcher);
  ~CLACSLinkEngine() override;
  CLACSLinkEngine(const CLACSLinkEngine&) = delete;
  CLACSLinkEngine& operator=(const CLACSLinkEngine&) = delete;

  // Opens the container unless it is open on the same file already. A
  // container that is missing, of another format or version, or whose
  // tables do not lie inside it gives an error and leaves the engine closed.
  ErrorHandling::CGenericError Init(const FileHandling::CFileLocation& location) override;
  AddressMatching::DataFiles::CDataFileDate GetDataDate() const override { return dataDate_; }
  bool IsInitialised() const override { return open_; }
  bool IsOpen() const { return open_; }
  void Close() override;

  // The pipeline's form: the DPV filter asks the module's DPV data when
  // they are loaded.
  ErrorHandling::CGenericError Process(const AddressMatching::MatchingLogic::CMatchingInput& input,
                                       const AddressMatching::MatchingLogic::CMatchingOutput& output,
                                       AddressMatching::MatchingLogic::CMatchingOutput& converted,
                                       const AddressMatching::DataFiles::CDataFileModule& files) override;
  // Looks the matched address up and fills the LACSLink output: cleared,
  // then (for a candidate) status, return code, indicator and city
  // abbreviation, and for statuses 2 and 4 the standardized new address.
  // The input is the module's, handed unchanged to the DPV lookups of the
  // address builder. A damaged container gives type 8 "LACSLink.cas has
  // been corrupted." and leaves no status. An exception of the matcher or
  // of the DPV lookup, and running out of memory, leave no status either
  // and reach the caller as they were raised.
  ErrorHandling::CGenericError ProcessAddress(const AddressMatching::MatchingLogic::CMatchingInput& input,
                                              const AddressMatching::MatchingLogic::CMatchingOutput& output,
                                              AddressMatching::MatchingLogic::CMatchingOutput& converted,
                                              AddressMatching::MatchingLogic::IDPVConfirmationLookup* dpv);

  // The table of a number 0-23, loaded on first use; null for any other
  // number or when the engine is closed. Raises the corrupt-container error
  // when the table cannot be loaded.
  CGenericDataAccessor* GetTable(int number);
  CReverse9Table* GetReverse9Table();
  CLACSStreetNameLookup* GetStreetNameLookup();
  // {data offset, data length} of a table, or {-1, -1}.
  void FindDirectoryEntry(int number, std::int64_t& offset, std::int64_t& length) const;

 private:
  struct DirectoryEntry {
    std::uint32_t offset;
    std::uint32_t length;
  };

  ErrorHandling::CGenericError OpenContainer(const std::string& path);
  ErrorHandling::CGenericError CheckTableRanges(std::uint64_t fileSize) const;
  ErrorHandling::CGenericError CloseTables();
  std::unique_ptr<CGenericDataAccessor> LoadTable(int number);
  std::unique_ptr<CGenericKeyMapTable> LoadKeyMapTable(std::uint32_t offset, std::uint32_t length);

  void DoProcess(const AddressMatching::MatchingLogic::CMatchingInput& dpvContext,
                 const AddressMatching::MatchingLogic::CMatchingOutput& output,
                 AddressMatching::MatchingLogic::CMatchingOutput& converted,
                 AddressMatching::MatchingLogic::IDPVConfirmationLookup* dpv);
  bool IsCandidate(const AddressMatching::MatchingLogic::CMatchingOutput& output);
  void RunLookup(const AddressMatching::MatchingLogic::CMatchingInput& dpvContext,
                 const AddressMatching::MatchingLogic::CMatchingOutput& rematched, CLACSLinkLookupResult& result,
                 AddressMatching::MatchingLogic::IDPVConfirmationLookup* dpv);
  bool FindRecord(const AddressMatching::MatchingLogic::CMatchingOutput& rematched, CLACSLinkLookupResult& result);
  bool CollectAddressRecords(CLACSLinkLookupResult& result);
  bool IsStreetInNameList(const AddressMatching::MatchingLogic::CMatchingOutput& output);

  std::unique_ptr<IComponentMatcher> matcher_;
  bool open_ = false;
  std::string containerPath_;
  std::map<int, DirectoryEntry> directory_;
  AddressMatching::DataFiles::CDataFileDate dataDate_;
  std::mutex loadingLock_;
  // Loaded tables by number, each published once it is complete, so the
  // unlocked look of GetTable is safe; the owners sit beside them.
  std::array<std::atomic<CGenericDataAccessor*>, ContainerTable::kCount> slots_{};
  std::vector<std::unique_ptr<CGenericDataAccessor>> loaded_;
};

// The product's LACSLink engine, for the module's engine factory.
std::unique_ptr<AddressMatching::MatchingLogic::ILACSLinkEngine> MakeLACSLinkEngine();

}  // namespace LACSLink
