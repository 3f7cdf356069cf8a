#include "parsing/StreetGroupNames.h"

#include <utility>

#include "parsing/SemanticStringTable.h"

namespace AddressMatching::Parsing {

const CPreparedGroup& CStreetGroupNames::GetGroup(const DataFiles::CStreetGroup& group,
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
  CPreparedGroup prepared;
  prepared.names.reserve(group.streets->size());
  for (const DataFiles::CGroupStreet& street : *group.streets) prepared.names.push_back(names.Get(street.words));
  prepared.NumberWords();
  if (streets_ + prepared.names.size() > kStreetLimit) {
    groups_.clear();
    streets_ = 0;
  }
  streets_ += prepared.names.size();
  return groups_.emplace(group.serial, std::move(prepared)).first->second;
}

}  // namespace AddressMatching::Parsing
