#include "parsing/StreetGroupNames.h"

#include <utility>

#include "parsing/SemanticStringTable.h"

namespace AddressMatching::Parsing {

const std::vector<CPreparedName>& CStreetGroupNames::Get(const DataFiles::CStreetGroup& group,
                                                         CCandidateNameCache& names) {
  const CSemanticStringTable* table = GetSemanticStringTable();
  const std::uint64_t serial = table != nullptr ? table->GetSerial() : 0;
  if (serial != tableSerial_) {
    groups_.clear();
    streets_ = 0;
    tableSerial_ = serial;
  }
  const auto found = groups_.find(group.serial);
  if (found != groups_.end()) return found->second;
  std::vector<CPreparedName> prepared;
  prepared.reserve(group.streets->size());
  for (const DataFiles::CGroupStreet& street : *group.streets) prepared.push_back(names.Get(street.words));
  if (streets_ + prepared.size() > kStreetLimit) {
    groups_.clear();
    streets_ = 0;
  }
  streets_ += prepared.size();
  return groups_.emplace(group.serial, std::move(prepared)).first->second;
}

}  // namespace AddressMatching::Parsing
