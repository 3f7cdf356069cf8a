#pragma once
// EWS.cas (early warning system): streets that are new or not yet in the
// ZIP+4 data. A 20-byte data-file head (only its length is read), then text
// lines of 89 bytes ending in carriage return and line feed: a header line,
// then one street per line: ZIP Code (bytes 0-4), pre-directional (5-6),
// street name (7-34), suffix (35-38), post-directional (39-40).
//
// The reader holds every street in memory, by ZIP Code and street name.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "datafiles/DataKeys.h"
#include "datafiles/NormStringKey.h"
#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"

namespace AddressMatching::DataFiles {

class CEWSFileInterface {
 public:
  virtual bool IsListed(std::int32_t preDirectional, const CNormStringKeyList& street, std::int32_t postDirectional,
                        std::int32_t suffix, std::int32_t zip) const = 0;
  virtual ~CEWSFileInterface() = default;
};

class CEWSFile : public CEWSFileInterface {
 public:
  static constexpr std::uint32_t kLineSize = 89;

  CEWSFile();
  CEWSFile(const CEWSFile&) = delete;
  CEWSFile& operator=(const CEWSFile&) = delete;

  // Loads the file ("EWS.cas" unless the location names one), turning names
  // and words into ids with the semantic table. A failed load leaves the
  // reader empty. Nothing is raised.
  ErrorHandling::CGenericError Open(const FileHandling::CFileLocation& location, const ISemanticKeyNormalizer& table);

  // Whether a line of the ZIP Code listed the street with these ids.
  bool IsListed(std::int32_t preDirectional, const CNormStringKeyList& street, std::int32_t postDirectional,
                std::int32_t suffix, std::int32_t zip) const override;

 private:
  struct StreetLess {
    bool operator()(const CNormStringKeyList& a, const CNormStringKeyList& b) const { return a.Less(b); }
  };
  using StreetTable = std::map<CNormStringKeyList, std::set<CLocationMinusData>, StreetLess>;

  static CLocationMinusData Entry(std::int32_t preDirectional, std::int32_t postDirectional, std::int32_t suffix,
                                  std::int32_t zip);
  void Release();

  // By ZIP Code 0 to 99,999; null where the file lists nothing.
  std::vector<std::unique_ptr<StreetTable>> tables_;
};

}  // namespace AddressMatching::DataFiles
