#pragma once
// The address key under which the SuiteLink data file files a building's
// suite records: the ZIP+4 corrected through the file's add-on correction
// table, followed by the primary number normalised to seven digits, times
// 1000, plus up to two letters of the primary number (27 x left + right,
// blank 0, A 1 ... Z 26).

#include <cstdint>
#include <string>
#include <utility>

#include "errorhandling/GenericError.h"
#include "suitelink/SuiteLinkFile.h"

namespace Ostrel::SuiteLinkLib {

using CorrectionIterator = CorrectionTableSchema::ValueImpl::Iterator;

// Searches the corrections between first and last (exclusive) for a ZIP+4
// by interpolating between the lowest and highest keys; gives the element
// found and the one after it, or an empty pair (both last) when it is absent.
std::pair<CorrectionIterator, CorrectionIterator> InterpolationSearch(const CorrectionIterator& first,
                                                                      const CorrectionIterator& last,
                                                                      std::int64_t key, std::int64_t lowest,
                                                                      std::int64_t highest);

class SuiteLinkKeyBuilder {
 public:
  explicit SuiteLinkKeyBuilder(CorrectionTable corrections) : corrections_(std::move(corrections)) {}

  // Corrects the ZIP+4, normalises the primary number and stores the key.
  ErrorHandling::CGenericError BuildKey(ErrorHandling::CGenericError& error, const std::string& zip4,
                                        const std::string& primary, std::uint64_t& key) const;
  // The ZIP+4 with the add-on the correction table gives it, or unchanged.
  std::string RemapZip4(const std::string& zip4) const;
  // The primary number as the data producer keys it (upper case, trimmed,
  // leading zeros dropped, one digit made hundreds, repeated digits
  // replaced, a trailing 1/2 made 9/9).
  static std::string NormalisePrimary(const std::string& primary);
  static std::uint64_t EncodeKey(const std::string& primary, const std::string& zip4);

 private:
  CorrectionTable corrections_;
};

}  // namespace Ostrel::SuiteLinkLib
