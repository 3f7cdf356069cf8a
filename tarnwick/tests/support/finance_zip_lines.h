// The ZIP Codes a finance browse collected on its interface, one line
// "Zip = <zip>, ARU = <street-data word>" each, as the browse lists them in
// the library's log.
#pragma once

#include <sstream>
#include <string>

#include "lookup/address_lookup_interface.h"

namespace tarnwicktest {

inline std::string FinanceZipLines(vqm::AddressLookupInterface& lookup) {
  std::ostringstream lines;
  for (auto entry = lookup.browseZips.Begin(); entry != lookup.browseZips.End(); ++entry)
    lines << "Zip = " << entry->zip << ", ARU = " << entry->referenceWord << "\n";
  return lines.str();
}

}  // namespace tarnwicktest
