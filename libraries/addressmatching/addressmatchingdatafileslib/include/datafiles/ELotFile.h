#pragma once
// ELot.cas: the enhanced line-of-travel sequence of each carrier route.
//
// Layout (little-endian): the 20-byte data-file head of kind "ELOT" (version
// at least 3); at 20 the offset T of the ZIP table; the route lists; from T to
// the end of the file the ZIP table, entries of 10 bytes {32-bit ZIP Code,
// 32-bit offset of its route list, 16-bit number of routes}.
// A route list holds route records sorted by route code: {16-bit code,
// 16-bit body length, body}. A route code is the route letter's base (B 1000,
// C 2000, G 3000, H 4000, R 5000, any other 0) plus its three digits. A body
// is {16-bit range count E, 16-bit offset W of the point entries from the
// body's start, E range entries of 6 bytes {low, high, sequence}, and at W
// point entries of 3 bytes {8-bit lowest delivery point, 16-bit sequence}}.
// A range entry whose low word has bit 15 set is for one add-on (low =
// 0x8000 + add-on): its second word is the index of its first point entry,
// its third the number of its point entries; a point entry covers the
// delivery points from its value up to the next entry's value (100 after the
// last of the run). Sequences 10000-19999 are ascending, 20000-29999
// descending; the sequence number is the value modulo 10,000.

#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/DataFileHeader.h"
#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"
#include "filehandling/OstrelFile.h"

namespace AddressMatching::DataFiles {

class CELotDataInterface {
 public:
  virtual ~CELotDataInterface() = default;
  virtual bool GetLOT(std::int32_t zip, const std::string& route, std::int32_t addOn, std::int32_t deliveryPoint,
                      std::string& result) = 0;
  virtual CDataFileDate GetDataDate() const = 0;
  virtual CDataFileDate GetReleaseDate() const = 0;
};

class CELotFileInterface : public CELotDataInterface {
 public:
  // ZIP Codes 0 to 99,998 have a slot in the ZIP table.
  static constexpr std::int32_t kZipSlots = 99999;

  CELotFileInterface() = default;
  CELotFileInterface(const CELotFileInterface&) = delete;
  CELotFileInterface& operator=(const CELotFileInterface&) = delete;

  // Opens the file ("ELot.cas" unless the location names one) and loads it.
  // Nothing is raised.
  ErrorHandling::CGenericError Open(const FileHandling::CFileLocation& location);
  bool IsLoaded() const { return loaded_; }

  // LookupLOT when loaded; else the result is emptied and false returned.
  bool GetLOT(std::int32_t zip, const std::string& route, std::int32_t addOn, std::int32_t deliveryPoint,
              std::string& result) override;
  // The head's dates; zeros when not loaded.
  CDataFileDate GetDataDate() const override;
  CDataFileDate GetReleaseDate() const override;

  // The sequence of a delivery point: "A" (ascending) or "D" (descending)
  // followed by four digits, and true; "D0000" and false when the route or
  // the delivery point has none. A route body that leaves its bounds raises
  // the corrupt-file error.
  bool LookupLOT(std::int32_t zip, const std::string& route, std::int32_t addOn, std::int32_t deliveryPoint,
                 std::string& result);
  // Reads the head and the ZIP table; ZIP Codes without a slot and route
  // lists outside the file's route area are corrupt data.
  ErrorHandling::CGenericError Load(std::int32_t version);

  // The route code of a route text ("C012" is 2012).
  static std::int32_t RouteCode(const std::string& route);

 private:
  struct ZipEntry {
    std::uint32_t offset = 0;
    std::uint16_t routes = 0;
  };

  FileHandling::COstrelFile file_;
  CDataFileHeader header_;
  std::uint32_t tableOffset_ = 0;
  std::int32_t version_ = 0;
  std::vector<ZipEntry> zips_;
  bool loaded_ = false;
};

}  // namespace AddressMatching::DataFiles
