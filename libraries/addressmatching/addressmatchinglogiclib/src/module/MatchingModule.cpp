/*
 * Opens and closes the data files a matching module works with and keeps track of what is in use.
 * An Init call for an extra product goes through InitComponentOnce, which skips what is loaded or
 * has no engine, and then Locate, whose callback passes a location on to InitDataFileByType. From
 * there a file goes to dataFiles_ directly, or through InitEngineFile to one of the engines held
 * in engines_. Address data has to come first, because InitAddressFile creates the semantic string
 * table that InitEWS asks for. ResetComponents clears the state again, so that a later Init call
 * opens the files anew.
 */
#include "matchinglogic/MatchingModule.h"

#include <mutex>
#include <string>

#include "errorhandling/ResultCodes.h"
#include "generalcode/LoadTimeConstants.h"
#include "generalcode/Logger.h"
#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/DrillDownLogic.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/SemanticStringTable.h"
#include "platform/text.h"

namespace AddressMatching::MatchingLogic {

namespace {

using ErrorHandling::CGenericError;
namespace ErrorType = ErrorHandling::ErrorType;
namespace ResultCode = ErrorHandling::ResultCode;
namespace FileIDs = DataFileInfo::FileIDs;

constexpr const char* kMatchingModuleSource = "libraries\\addressmatching\\addressmatchinglogiclib\\matchingmodule";
constexpr const char* kRouteWordTexts[] = {"US", "STATE", "COUNT", "INTERSTATE"};

// Two modules preparing DSF2 at once open it one after the other.
std::mutex& DsfOpeningLock() {
  // A function-local static is built once, on first use, and shared by every module in the
  // process; a member mutex would not hold two modules apart.
  static std::mutex lock;
  return lock;
}

}  // namespace

// The default constructor, with the engines of the factory, is built with
// the factory itself (libraries/addressmatching/matchingengines).

CMatchingModule::CMatchingModule(CMatchingEngines engines) : engines_(std::move(engines)) {
  const CReferenceTables& given = engines_.referenceTables;
  // Given tables replace tables_ when they hold street names or alternates; with both empty,
  // tables_ keeps the value it already had.
  if (!given.streetNames.empty() || !given.alternates.empty()) tables_ = given;
}

// Defined here, where the includes make the parser, drill-down and answer stack types complete, as
// deleting them through unique_ptr requires.
CMatchingModule::~CMatchingModule() = default;

CGenericError CMatchingModule::ResetOptionsAndCloseFiles() {
  options_ = {0, 0, 1, 1};
  ResetComponents();
  return CGenericError::NoError();
}

// Puts the module back to the state before any Init call. The engine pointers stay, so the same
// engines can be opened again, but a product without an engine has a null pointer and must be
// tested first.
void CMatchingModule::ResetComponents() {
  // While this flag is true, InitAddressFile returns without opening anything, so it has to fall
  // together with the files.
  initialised_ = false;
  DropKeptParser();
  dataFiles_.CloseAll();
  tokens_.ClearCodeCaches();
  if (engines_.lacsLink) engines_.lacsLink->Close();
  if (engines_.geographic) engines_.geographic->Close();
  if (engines_.suiteLink) engines_.suiteLink->Unload();
}

CGenericError CMatchingModule::Locate(ComponentID type, bool promptAllowed) {
  CGenericError error;
  // The callback captures this, and InitDatafile reports through error, which the callback's own
  // result may feed. Keep it a local of this call.
  const DataFileInfo::DataFileOpener open = [this](const FileHandling::CFileLocation& location, ComponentID id) {
    return InitDataFileByType(location, id);
  };
  DataFileInfo::InitDatafile(error, open, type, promptAllowed, matchingModuleLogDomain);
  return error;
}

CGenericError CMatchingModule::InitAddressDataFiles() {
  // Both options are read before the early return, so a changed option is taken over even when the
  // address data is already open; the files themselves are not reopened for it.
  fullCheck_ = options_[MatchingOption::AddressDataChoice] != 0;
  dataFiles_.SetReleaseCheck(options_[MatchingOption::ReleaseCheck] != 0);
  if (initialised_) return CGenericError::NoError();
  if (!fullCheck_) return Locate(FileIDs::StringTable, PromptAllowed());
  // The address file goes before the early-warning file because InitEWS fails with OutOfSequence
  // until the string table exists.
  CGenericError error = Locate(FileIDs::AddressFile, PromptAllowed());
  if (error.IsError()) return error;
  // The early-warning file is a help, not a need.
  error = Locate(FileIDs::Ews, false);
  if (error.IsError()) {
    OSTREL_LOG_FROM(matchingModuleLogDomain, Logging::LogInfo, kMatchingModuleSource,
                    "EWS.cas not opened: " << error.message);
  }
  return CGenericError::NoError();
}

// A product without an engine yields a warning and NoError, so success here does not mean the
// product is loaded; IsComponentLoaded tells that.
CGenericError CMatchingModule::InitComponentOnce(ComponentID type) {
  if (IsComponentLoaded(type)) return CGenericError::NoError();
  if (!HasEngine(type)) {
    OSTREL_LOG_FROM(matchingModuleLogDomain, Logging::LogWarn, kMatchingModuleSource,
                    "No engine for data file type " << type << " is available; the product is not used.");
    return CGenericError::NoError();
  }
  return Locate(type, PromptAllowed());
}

CGenericError CMatchingModule::InitDPV() { return InitComponentOnce(FileIDs::Dpv); }
CGenericError CMatchingModule::InitGeoDataFile() { return InitComponentOnce(FileIDs::Geocode); }
CGenericError CMatchingModule::InitLACSLinkFile() { return InitComponentOnce(FileIDs::LacsLink); }
CGenericError CMatchingModule::InitELotFile() { return InitComponentOnce(FileIDs::ELot); }
CGenericError CMatchingModule::InitRDIFile() { return InitComponentOnce(FileIDs::Rdi); }
CGenericError CMatchingModule::InitSuiteLinkFile() { return InitComponentOnce(FileIDs::SuiteLink); }

CGenericError CMatchingModule::InitDSF() {
  if (IsComponentLoaded(FileIDs::Dsf2)) return CGenericError::NoError();
  // The test above spares the lock once the file is open. InitComponentOnce tests again under the
  // lock, so a caller that waited while the same module was being prepared does not open the file
  // twice.
  const std::lock_guard<std::mutex> hold(DsfOpeningLock());
  return InitComponentOnce(FileIDs::Dsf2);
}

bool CMatchingModule::HasEngine(ComponentID type) const {
  switch (type) {
    case FileIDs::Geocode:
      return engines_.geographic != nullptr;
    case FileIDs::LacsLink:
      return engines_.lacsLink != nullptr;
    case FileIDs::SuiteLink:
      return engines_.suiteLink != nullptr;
    // The remaining types are read by dataFiles_ and need no engine. An unknown type also gets
    // true here and is refused later by InitDataFileByType.
    default:
      return true;
  }
}

// Engine products answer for themselves, and a null engine counts as not loaded; other types are
// asked of dataFiles_.
bool CMatchingModule::IsComponentLoaded(ComponentID type) const {
  switch (type) {
    case FileIDs::Geocode:
      return engines_.geographic && engines_.geographic->IsOpen();
    case FileIDs::LacsLink:
      return engines_.lacsLink && engines_.lacsLink->IsInitialised();
    case FileIDs::SuiteLink:
      return engines_.suiteLink && engines_.suiteLink->IsInitialised();
    default:
      return dataFiles_.IsDataFileOpen(type);
  }
}

CGenericError CMatchingModule::InitDataFileByType(const FileHandling::CFileLocation& location, ComponentID type) {
  switch (type) {
    // The three address types share one opener; fullCheck_, not the type, decides there which
    // files are opened.
    case FileIDs::AddressFile:
    case FileIDs::StringTable:
    case FileIDs::NationalAddressFile:
      return InitAddressFile(location);
    case FileIDs::ELot:
    case FileIDs::Dpv:
    case FileIDs::Rdi:
    case FileIDs::Dsf2:
      return dataFiles_.InitSecondaryDataFile(type, location);
    case FileIDs::Ews:
      return InitEWS(location);
    case FileIDs::Geocode:
    case FileIDs::LacsLink:
    case FileIDs::SuiteLink:
      return InitEngineFile(location, type);
    default:
      return CGenericError::CGenericErrorWithTextAndCode(ErrorType::FailedResult, "Unknown datafile type",
                                                         ResultCode::DatafileNotFound);
  }
}

CGenericError CMatchingModule::InitEWS(const FileHandling::CFileLocation& location) {
  const Parsing::CSemanticStringTable* table = Parsing::GetSemanticStringTable();
  if (table == nullptr) {
    return CGenericError::CGenericErrorWithTextAndCode(ErrorType::OutOfSequence,
                                                       "Address.cas must be initialized before the other datafiles.",
                                                       ResultCode::CallSequence);
  }
  return dataFiles_.InitEWSFile(location, *table);
}

CGenericError CMatchingModule::InitEngineFile(const FileHandling::CFileLocation& location, ComponentID type) {
  // Tested again because this method can be reached without InitComponentOnce; the dereferences of
  // the engine pointers below rely on it.
  if (!HasEngine(type)) {
    OSTREL_LOG_FROM(matchingModuleLogDomain, Logging::LogWarn, kMatchingModuleSource,
                    "No engine for data file type " << type << " is available; the product is not used.");
    return CGenericError::NoError();
  }
  CGenericError error = DataFiles::CDataFileModule::CheckDataDirectory(location, type);
  if (error.IsError()) return error;
  // The location is const, so the default file name is filled into a copy, and a name the caller
  // gave is kept.
  FileHandling::CFileLocation at = location;
  if (at.GetFileName().empty())
    at.SetFileName(platform::NarrowToWide(DataFiles::CDataFileModule::DefaultFileName(type)));

  if (type == FileIDs::Geocode) return dataFiles_.InitGeographicFile(*engines_.geographic, at);
  if (type == FileIDs::LacsLink) {
    error = dataFiles_.InitLACSLinkFile(*engines_.lacsLink, at, type);
    // A product refused (its release among others) is never used.
    if (error.IsError()) engines_.lacsLink->Close();
    return error;
  }
  error = dataFiles_.InitSuiteLinkFile(*engines_.suiteLink, at, type);
  if (error.IsError()) engines_.suiteLink->Unload();
  return error;
}

CGenericError CMatchingModule::InitAddressFile(const FileHandling::CFileLocation& location) {
  if (initialised_) return CGenericError::NoError();
  // Opens the full address files or just the string table, as InitAddressDataFiles set fullCheck_
  // from the options.
  CGenericError error = fullCheck_ ? dataFiles_.InitAddressFiles(location) : dataFiles_.InitStringTableFile(location);
  if (error.IsError()) return error;
  // Every opening goes through the table, which refuses address data of
  // another release than the one it was loaded from.
  Parsing::CreateSemanticStringTable(*dataFiles_.GetAddressContainer(), error);
  if (error.IsError()) return error;
  // Set after both the files and the string table have succeeded, so a failed attempt can be
  // repeated with another location.
  initialised_ = true;
  // Key i takes word i, so the order of kRouteWordTexts fixes the meaning of each index, and
  // routeKeys_ must not have more entries than that list. The string table is created before this
  // step.
  for (std::size_t i = 0; i < routeKeys_.size(); ++i) routeKeys_[i].SetFromWord(kRouteWordTexts[i]);
  return CGenericError::NoError();
}

}  // namespace AddressMatching::MatchingLogic
