#pragma once
// RDI (residential delivery indicator): two bit-array filters, "RTS.hs9" for
// ZIP+4 codes and "RTS.hs11" for ZIP+4 codes with their two-digit delivery
// point. Each file is an array of bits whose size in bytes is a power of two.
// A text is listed when nine bits chosen from its SHA-256 digest are set: for
// i = 0 to 8, digest bytes 2i to 2i+3 (big-endian, masked with size - 1) give
// a byte, and bit 0x80 >> (digest byte 2i / 32) of it must be set.

#include <cstdint>
#include <string>

#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"
#include "filehandling/OstrelFile.h"

namespace AddressMatching::DataFiles {

class CRDIDataInterface {
 public:
  virtual ~CRDIDataInterface() = default;
  virtual bool IsListed(const std::string& zip, const std::string& addOn, const std::string& deliveryPoint) = 0;
};

class CRDIFileInterface : public CRDIDataInterface {
 public:
  CRDIFileInterface() = default;
  CRDIFileInterface(const CRDIFileInterface&) = delete;
  CRDIFileInterface& operator=(const CRDIFileInterface&) = delete;

  // Opens both files of the location's folder ("RTS.hs9" unless the location
  // names the first one). A missing file, a file that cannot be opened or
  // one that is not a power of two in size is returned as the error.
  ErrorHandling::CGenericError Open(const FileHandling::CFileLocation& location);
  bool IsLoaded() const { return loaded_; }

  // False when not loaded; true when ZIP Code and add-on (five and four
  // characters) are listed in RTS.hs9, else whether they are listed with
  // the delivery point's first two characters in RTS.hs11.
  bool IsListed(const std::string& zip, const std::string& addOn, const std::string& deliveryPoint) override;

 private:
  struct Filter {
    FileHandling::COstrelFile file;
    std::uint64_t size = 0;
  };
  static bool IsMember(Filter& filter, const std::string& text);
  void Close();

  Filter nine_;
  Filter eleven_;
  bool loaded_ = false;
};

}  // namespace AddressMatching::DataFiles
