/*
 * Owns the readers of one set of address data files and controls the order in which they open.
 * InitAddressFiles closes everything, opens the string table container, the ZIP+4 reader and the
 * city state reader, and keeps the ZIP+4 release date. Secondary files are refused until the ZIP+4
 * reader exists, and their dates are compared with that kept date. The Init methods run their work
 * through Guarded, so exceptions come back as error values, and all but InitStringTableFile then
 * let NamingTheFile put a file name into the message. The geographic, LACSLink and SuiteLink
 * engines belong to the caller and are not kept here.
 */
#include "datafiles/DataFileModule.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/ReaderErrors.h"
#include "errorhandling/ResultCodes.h"
#include "generalcode/LoadTimeConstants.h"
#include "generalcode/Logger.h"
#include "platform/text.h"

namespace AddressMatching::DataFiles {

using ErrorHandling::CGenericError;
using FileHandling::CFileLocation;
namespace ErrorType = ErrorHandling::ErrorType;
namespace ResultCode = ErrorHandling::ResultCode;
namespace FileIDs = DataFileInfo::FileIDs;

namespace {

constexpr const char* kSource = "libraries\\addressmatching\\addressmatchingdatafileslib\\datafilemodule";

CGenericError OutOfMemory() {
  return CGenericError::CGenericErrorWithTextAndCode(ErrorType::OutOfMemory, "Out of Memory", ResultCode::OutOfMemory);
}

// Runs an operation that may raise and returns its error; running out of
// memory while creating a reader is "Out of Memory".
template <typename Operation>
CGenericError Guarded(Operation operation) {
  try {
    return operation();
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  } catch (...) {
    // ErrorFromCaughtException rethrows the exception in flight, so it has to be called from
    // inside this handler. Memory failures were already taken by the handler above, so its own
    // out-of-memory branch is not reached from here.
    return ErrorFromCaughtException();
  }
}

bool ContainsIgnoringCase(const std::string& text, const std::string& part) {
  const auto same = [](char a, char b) {
    // The cast is needed because std::tolower is undefined for negative values, which a plain char
    // above 127 can have.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

// The names a refusal of the data file may give: the location's own file
// name, else the type's; the RDI data is two files, the second RTS.hs11.
std::vector<std::string> NamesOfTheFile(const CFileLocation& location, DataFileInfo::ComponentID type) {
  const std::string given = platform::WideToNarrow(location.GetFileName());
  // This vector always has at least one element, which may be empty: a type without a default name
  // and a location without a file name give "". NamingTheFile relies on front() being there.
  std::vector<std::string> names{given.empty() ? std::string(CDataFileModule::DefaultFileName(type)) : given};
  if (type == FileIDs::Rdi) names.emplace_back("RTS.hs11");
  return names;
}

// A refusal of what a file holds names the file: a message that names none
// of the file's names (in any letter case) is led by the first of them.
CGenericError NamingTheFile(CGenericError error, const CFileLocation& location, DataFileInfo::ComponentID type) {
  // Only refusals of the content, or errors without any text, are rewritten. Errors such as a
  // missing directory or a wrong call order pass through unchanged.
  const bool ofTheContent = error.type == ErrorType::DataFileCorrupt || error.type == ErrorType::UnknownValue;
  if (!ofTheContent && !(error.IsError() && error.message.empty())) return error;
  const std::vector<std::string> names = NamesOfTheFile(location, type);
  if (names.front().empty()) return error;
  // "DPV.cas has been corrupted." already holds the name and stays as it is, while "Invalid
  // version number" becomes "DPV.cas: Invalid version number". For RDI a message on RTS.hs11 is
  // also left alone, so it is not blamed on RTS.hs9.
  for (const std::string& name : names) {
    if (ContainsIgnoringCase(error.message, name)) return error;
  }
  error.message = error.message.empty() ? names.front() + " can not be read." : names.front() + ": " + error.message;
  return error;
}

}  // namespace

CDataFileModule::~CDataFileModule() { CloseAll(); }

const char* CDataFileModule::DefaultFileName(ComponentID type) {
  switch (type) {
    case FileIDs::AddressFile: return "Address.cas";
    case FileIDs::StringTable: return "USZP4Str.cas";
    case FileIDs::ELot: return "ELot.cas";
    case FileIDs::Dpv: return "DPV.cas";
    case FileIDs::Rdi: return "RTS.hs9";
    case FileIDs::Ews: return "EWS.cas";
    case FileIDs::Geocode: return "Geocode.cas";
    case FileIDs::LacsLink: return "LACSLink.cas";
    case FileIDs::SuiteLink: return "SuiteLink.cas";
    case FileIDs::Dsf2: return "DSF.cas";
    // The empty string stands for a type without a fixed file name, and callers test for it.
    default: return "";
  }
}

// Drops the address date together with the readers, so that a set opened later is not compared
// with the release of the former one.
void CDataFileModule::CloseAll() {
  zipPlus4_.reset();
  container_.reset();
  cityState_.reset();
  eLot_.reset();
  dpv_.reset();
  dsf_.reset();
  rdi_.reset();
  ews_.reset();
  addressDate_ = CDataFileDate();
}

CGenericError CDataFileModule::InitAddressFiles(const CFileLocation& location) {
  // The close comes before the attempt, so a failed call leaves the former set closed too. The
  // secondary readers go as well, since they were matched against the old release.
  CloseAll();
  return NamingTheFile(Guarded([&] { return OpenAddressFiles(location); }), location, FileIDs::AddressFile);
}

CGenericError CDataFileModule::OpenAddressFiles(const CFileLocation& location) {
  CGenericError error;
  auto container = std::make_unique<CStringTableFile>(true, false);
  container->Open(error, location);
  if (error.IsError()) return error;
  // Each reader moves into its member as soon as it has opened. When a later step fails, the
  // earlier readers therefore stay in place until the next CloseAll.
  container_ = std::move(container);

  auto zipPlus4 = std::make_unique<CPlus4FileInterface>();
  zipPlus4->Open(error, location, false);
  if (error.IsError()) return error;
  zipPlus4_ = std::move(zipPlus4);

  auto cityState = std::make_unique<CCityStateFileInterface>();
  error = cityState->Open(location);
  if (!error.IsError()) cityState_ = std::move(cityState);
  // The date is kept even when the city state file failed to open. IsDataFileOpen then reports the
  // address files as not open, yet OpenSecondary asks only for the ZIP+4 reader and would go on.
  addressDate_ = zipPlus4_->GetDataDate();
  return error;
}

CGenericError CDataFileModule::InitStringTableFile(const CFileLocation& location) {
  // The string table uses the same container_ member as the address files, so opening it alone
  // ends any open address set and its secondary files.
  CloseAll();
  return Guarded([&] {
    CGenericError error;
    auto container = std::make_unique<CStringTableFile>(false, false);
    container->Open(error, location);
    if (!error.IsError()) container_ = std::move(container);
    return error;
  });
}

CGenericError CDataFileModule::InitSecondaryDataFile(ComponentID type, const CFileLocation& location) {
  return NamingTheFile(Guarded([&] { return OpenSecondary(type, location); }), location, type);
}

CGenericError CDataFileModule::OpenSecondary(ComponentID type, const CFileLocation& location) {
  if (type != FileIDs::ELot && type != FileIDs::Dpv && type != FileIDs::Rdi && type != FileIDs::Dsf2) {
    return CGenericError::CGenericErrorWithTextAndCode(
        ErrorType::FailedResult, "Invalid DataFileType passed to \"CDataFileModule::InitSecondaryDataFile\".",
        ResultCode::InternalError);
  }
  // An open file counts as success whatever the location says. To read the same type from another
  // directory, the module must be closed first.
  if (IsDataFileOpen(type)) return CGenericError::NoError();
  if (!zipPlus4_) {
    return CGenericError::CGenericErrorWithTextAndCode(
        ErrorType::OutOfSequence, "Address.cas must be initialized before the other datafiles.", ResultCode::CallSequence);
  }
  // This check runs before any reader is created, so a wrong path gives a message with the
  // directory or file name in it instead of a reader's own error.
  CGenericError error = CheckDataDirectory(location, type);
  if (error.IsError()) return error;

  // Each reader is kept only once it opened and its release matches.
  const auto keepIfCurrent = [&](auto reader, auto& member, const CDataFileDate& date) {
    // releaseCheck_ switches off the comparison for secondary files only; the LACSLink and
    // SuiteLink methods below compare regardless of it. A refused reader is destroyed when the
    // lambda returns, and its member stays empty.
    const CGenericError version =
        releaseCheck_ ? CheckDataFileVersion(addressDate_, date, type) : CGenericError::NoError();
    if (!version.IsError()) member = std::move(reader);
    return version;
  };
  switch (type) {
    case FileIDs::ELot: {
      auto reader = std::make_unique<CELotFileInterface>();
      error = reader->Open(location);
      if (error.IsError()) return error;
      // The date is read in a statement of its own because the next call moves the reader away,
      // and the order in which call arguments are evaluated is not fixed.
      const CDataFileDate date = reader->GetDataDate();
      return keepIfCurrent(std::move(reader), eLot_, date);
    }
    case FileIDs::Dpv: {
      auto reader = std::make_unique<CDPVFileInterface>();
      error = reader->Open(location);
      if (error.IsError()) return error;
      const CDataFileDate date = reader->GetDataDate();
      return keepIfCurrent(std::move(reader), dpv_, date);
    }
    case FileIDs::Dsf2: {
      auto reader = std::make_unique<CDSFFileInterface>();
      error = reader->Open(location);
      if (error.IsError()) return error;
      const CDataFileDate date = reader->GetDataDate();
      return keepIfCurrent(std::move(reader), dsf_, date);
    }
    // Only RDI can get here, since the type test at the top turned away everything but the four
    // supported types. A type added to that test needs its own case, or it would be opened as RDI.
    default: {
      auto reader = std::make_unique<CRDIFileInterface>();
      error = reader->Open(location);
      if (error.IsError()) return error;
      return keepIfCurrent(std::move(reader), rdi_, CDataFileDate());  // RDI carries no date
    }
  }
}

CGenericError CDataFileModule::InitEWSFile(const CFileLocation& location, const ISemanticKeyNormalizer& table) {
  // As with the secondary files, a second call succeeds without looking at the location or the
  // table. This file needs no open address set and its release is not compared.
  if (ews_) return CGenericError::NoError();
  return NamingTheFile(Guarded([&] {
                         auto reader = std::make_unique<CEWSFile>();
                         const CGenericError error = reader->Open(location, table);
                         if (!error.IsError()) ews_ = std::move(reader);
                         return error;
                       }),
                       location, FileIDs::Ews);
}

CGenericError CDataFileModule::InitGeographicFile(IGeographicDataEngine& engine, const CFileLocation& location) {
  return NamingTheFile(Guarded([&] { return engine.OpenFile(location); }), location, FileIDs::Geocode);
}

CGenericError CDataFileModule::InitLACSLinkFile(ILACSLinkDataEngine& engine, const CFileLocation& location,
                                                ComponentID type) {
  return NamingTheFile(Guarded([&] {
                         const CGenericError error = engine.Init(location);
                         if (error.IsError()) return error;
                         // The comparison comes after the engine has been initialized, so on a
                         // version error the caller holds an engine that did open and must not
                         // take it as usable.
                         return CheckDataFileVersion(addressDate_, engine.GetDataDate(), type);
                       }),
                       location, type);
}

CGenericError CDataFileModule::InitSuiteLinkFile(ISuiteLinkDataEngine& engine, const CFileLocation& location,
                                                 ComponentID type) {
  return NamingTheFile(Guarded([&] {
                         const CGenericError error = engine.Init(location);
                         if (error.IsError()) return error;
                         CDataFileDate date;
                         engine.GetReleaseDate(date);
                         return CheckDataFileVersion(addressDate_, date, type);
                       }),
                       location, type);
}

CGenericError CDataFileModule::CheckDataDirectory(const CFileLocation& location, ComponentID type) {
  return Guarded([&] {
    const std::u16string directory = location.GetDirectory();
    if (!location.DirectoryExists()) {
      return CGenericError::CGenericErrorWithWideStringAndCode(
          ErrorType::InvalidArgument, u"The input directory \"" + directory + u"\" is not valid.",
          ResultCode::DatafileNotFound);
    }
    // Works on a copy, so the default file name filled in here does not reach the caller's
    // location.
    CFileLocation at = location;
    if (at.GetFileName().empty()) at.SetFileName(platform::NarrowToWide(DefaultFileName(type)));
    if (!at.FileExists()) {
      return CGenericError::CGenericErrorWithWideStringAndCode(
          ErrorType::InvalidArgument,
          u"Can not find \"" + at.GetFileName() + u"\" in the directory \"" + directory + u"\".",
          ResultCode::DatafileNotFound);
    }
    return CGenericError::NoError();
  });
}

CGenericError CDataFileModule::CheckDataFileVersion(const CDataFileDate& addressDate, const CDataFileDate& fileDate,
                                                    ComponentID type) {
  // DSF files are exempt from the comparison and pass with any date.
  if (type == FileIDs::Dsf2) return CGenericError::NoError();
  const auto anyZero = [](const CDataFileDate& d) { return d.day == 0 || d.month == 0 || d.year == 0; };
  // A date with a zero day, month or year counts as unknown and is let through. With two full
  // dates only equality passes: one day before the address date gives DatafileOlder, one day after
  // gives DatafileNewer.
  if (anyZero(addressDate) || anyZero(fileDate) || addressDate == fileDate) return CGenericError::NoError();

  const bool older = fileDate.IsBefore(addressDate);
  // The text uses the default name of the type. If the location gave another name, say other.cas,
  // NamingTheFile finds it missing from the text and puts "other.cas: " in front.
  const std::string message = std::string("The ") + DefaultFileName(type) + " datafile can not be used because it is " +
                              (older ? "older" : "newer") + " than Address.cas.";
  OSTREL_LOG_FROM(dataFilesLogDomain, Logging::LogFatal, kSource, message);
  return CGenericError::CGenericErrorWithStringAndCode(ErrorType::DataFileCorrupt, message,
                                                       older ? ResultCode::DatafileOlder : ResultCode::DatafileNewer);
}

bool CDataFileModule::IsDataFileOpen(ComponentID type) const {
  switch (type) {
    // All three readers must be present, as a failed InitAddressFiles can leave some of them set.
    // Types without a case below, among them EWS and the string table, report false even after
    // they were opened.
    case FileIDs::AddressFile: return container_ && zipPlus4_ && cityState_;
    case FileIDs::ELot: return eLot_ != nullptr;
    case FileIDs::Dpv: return dpv_ != nullptr;
    case FileIDs::Rdi: return rdi_ != nullptr;
    case FileIDs::Dsf2: return dsf_ != nullptr;
    default: return false;
  }
}

bool CDataFileModule::IsDPVFlagSet() const { return dpv_ && dpv_->GetHeaderFlag() == 't'; }

}  // namespace AddressMatching::DataFiles
