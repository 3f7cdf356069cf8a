#pragma once
// The readers of the USPS data products that one matching module uses, and
// the rules between them: Address.cas first; every other product only from a
// valid folder; each dated product of the same release as Address.cas.

#include <memory>

#include "datafiles/CityStateFile.h"
#include "datafiles/DPVFile.h"
#include "datafiles/DataFileHeader.h"
#include "datafiles/DataFileInfo.h"
#include "datafiles/ELotFile.h"
#include "datafiles/EWSFile.h"
#include "datafiles/NormStringKey.h"
#include "datafiles/Plus4FileInterface.h"
#include "datafiles/RDIFile.h"
#include "datafiles/StringTableFile.h"
#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"

namespace AddressMatching::DataFiles {

// What the module asks of the geographic, LACSLink and SuiteLink engines,
// which the matching module owns and which open their own files.
class IGeographicDataEngine {
 public:
  // Opens the geographic data file and checks its header.
  virtual ErrorHandling::CGenericError OpenFile(const FileHandling::CFileLocation& location) = 0;

 protected:
  ~IGeographicDataEngine() = default;
};

class ILACSLinkDataEngine {
 public:
  // Opens the LACSLink container.
  virtual ErrorHandling::CGenericError Init(const FileHandling::CFileLocation& location) = 0;
  // The data date of the open container.
  virtual CDataFileDate GetDataDate() const = 0;

 protected:
  ~ILACSLinkDataEngine() = default;
};

class ISuiteLinkDataEngine {
 public:
  // Loads the SuiteLink file unless it is open on the same path already.
  virtual ErrorHandling::CGenericError Init(const FileHandling::CFileLocation& location) = 0;
  // The release date of the loaded file; zeros when none is loaded.
  virtual void GetReleaseDate(CDataFileDate& date) const = 0;

 protected:
  ~ISuiteLinkDataEngine() = default;
};

class CDataFileModule {
 public:
  using ComponentID = DataFileInfo::ComponentID;

  CDataFileModule() = default;
  ~CDataFileModule();
  CDataFileModule(const CDataFileModule&) = delete;
  CDataFileModule& operator=(const CDataFileModule&) = delete;

  // Every operation that can fail returns its error; none raises.

  // Destroys every reader and the container; the date becomes 0.
  void CloseAll();
  // Closes everything, then opens the container, the ZIP+4 reader and the
  // City-State reader on Address.cas and takes its date.
  ErrorHandling::CGenericError InitAddressFiles(const FileHandling::CFileLocation& location);
  // Closes everything, then opens the container on "USZP4Str.cas" alone.
  ErrorHandling::CGenericError InitStringTableFile(const FileHandling::CFileLocation& location);
  // eLOT (3), DPV (4), RDI (5) or DSF2 (22), after Address.cas.
  ErrorHandling::CGenericError InitSecondaryDataFile(ComponentID type, const FileHandling::CFileLocation& location);
  ErrorHandling::CGenericError InitEWSFile(const FileHandling::CFileLocation& location,
                                           const ISemanticKeyNormalizer& table);
  // The engines' own opens; LACSLink and SuiteLink are then held to the
  // release of Address.cas.
  ErrorHandling::CGenericError InitGeographicFile(IGeographicDataEngine& engine,
                                                  const FileHandling::CFileLocation& location);
  ErrorHandling::CGenericError InitLACSLinkFile(ILACSLinkDataEngine& engine, const FileHandling::CFileLocation& location,
                                                ComponentID type);
  ErrorHandling::CGenericError InitSuiteLinkFile(ISuiteLinkDataEngine& engine,
                                                 const FileHandling::CFileLocation& location, ComponentID type);

  // Whether eLOT, DPV, RDI and DSF2 are held to the release of Address.cas
  // when they are opened (on unless turned off).
  void SetReleaseCheck(bool on) { releaseCheck_ = on; }
  bool GetReleaseCheck() const { return releaseCheck_; }

  // The folder must exist, and the file (the type's default name when the
  // location names none) must be in it.
  static ErrorHandling::CGenericError CheckDataDirectory(const FileHandling::CFileLocation& location, ComponentID type);
  // The release check between a product and Address.cas. DSF2 and dates with
  // a zero field pass.
  static ErrorHandling::CGenericError CheckDataFileVersion(const CDataFileDate& addressDate,
                                                           const CDataFileDate& fileDate, ComponentID type);
  // The file name the type's messages use ("DPV.cas" ...); empty for others.
  static const char* DefaultFileName(ComponentID type);

  // Address.cas (1): container, ZIP+4 and City-State readers; 3, 4, 5, 22:
  // their reader; every other type false.
  bool IsDataFileOpen(ComponentID type) const;
  // True when DPV.cas is open and its header flag is 't'.
  bool IsDPVFlagSet() const;

  CStringTableFile* GetAddressContainer() const { return container_.get(); }
  CPlus4FileInterface* GetZipPlus4Reader() const { return zipPlus4_.get(); }
  CCityStateFileInterface* GetCityStateReader() const { return cityState_.get(); }
  CELotFileInterface* GetELotReader() const { return eLot_.get(); }
  CDPVFileInterface* GetDPVReader() const { return dpv_.get(); }
  CDSFFileInterface* GetDSFReader() const { return dsf_.get(); }
  CRDIFileInterface* GetRDIReader() const { return rdi_.get(); }
  CEWSFile* GetEWSReader() const { return ews_.get(); }
  const CDataFileDate& GetAddressDate() const { return addressDate_; }

 private:
  ErrorHandling::CGenericError OpenAddressFiles(const FileHandling::CFileLocation& location);
  ErrorHandling::CGenericError OpenSecondary(ComponentID type, const FileHandling::CFileLocation& location);

  CDataFileDate addressDate_;
  bool releaseCheck_ = true;
  std::unique_ptr<CStringTableFile> container_;
  std::unique_ptr<CPlus4FileInterface> zipPlus4_;
  std::unique_ptr<CCityStateFileInterface> cityState_;
  std::unique_ptr<CELotFileInterface> eLot_;
  std::unique_ptr<CDPVFileInterface> dpv_;
  std::unique_ptr<CDSFFileInterface> dsf_;
  std::unique_ptr<CRDIFileInterface> rdi_;
  std::unique_ptr<CEWSFile> ews_;
};

}  // namespace AddressMatching::DataFiles
