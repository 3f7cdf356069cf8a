#pragma once
// The geographic data service of a matching module: opens Geocode.cas,
// answers ZIP Codes and ZIP+4 codes with a geographic record and closes the
// file. Lookups hold one mutex while they walk and load the tree; opening
// and closing take it too, so that they never overlap a lookup.

#include <memory>
#include <mutex>
#include <string>

#include "datafiles/DataFileModule.h"
#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"
#include "filehandling/OstrelFile.h"
#include "geodata/GeoPacking.h"
#include "geodata/GeoPostalPointsData.h"

namespace GeoData::US {

class ZipCodeSection;

class GeoDataImp : public AddressMatching::DataFiles::IGeographicDataEngine {
 public:
  GeoDataImp();
  virtual ~GeoDataImp();
  GeoDataImp(const GeoDataImp&) = delete;
  GeoDataImp& operator=(const GeoDataImp&) = delete;

  // Opens and checks the file and loads the root page. The same file (by
  // canonical path) open already: no error, the loaded tree kept; another
  // file is closed first. A wrong version or signature gives type 8
  // (E_FAIL); a file whose root entry names no page inside the file (an
  // unfinished file) type 8 "Geocode.cas has been corrupted."
  // (0x8004040E). A failed open leaves the object closed.
  ErrorHandling::CGenericError OpenFile(const FileHandling::CFileLocation& location) override;
  bool IsOpen() const;
  // The record of a code of 3, 5, 7 or 9 digits (other characters are
  // dropped: 12345-6789 is 123456789), from the deepest level that answers;
  // null when nothing answers or no file is open. A page outside the file
  // raises the damaged-file error.
  std::shared_ptr<GeoPostalPointsData> Lookup(const std::string& code);
  // Closes the file and drops the tree; never fails, may be repeated.
  void Close();

 private:
  void CloseLocked();

  mutable std::mutex mutex_;
  FileHandling::COstrelFile file_;
  Packing::US::USIndexPacker packer_;
  std::shared_ptr<ZipCodeSection> root_;
};

}  // namespace GeoData::US
