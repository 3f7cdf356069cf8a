/*
 * Builds a prepared group the first time a street group's serial is asked for and shares it with
 * later callers. A change of string table serial, or too many streets held in total, empties the
 * store.
 */
#include "parsing/StreetGroupNames.h"

#include <utility>

#include "parsing/SemanticStringTable.h"

namespace AddressMatching::Parsing {

std::shared_ptr<const CPreparedGroup> CStreetGroupNames::Get(const DataFiles::CStreetGroup& group) {
  const CSemanticStringTable* table = GetSemanticStringTable();
  const std::uint64_t serial = table != nullptr ? table->GetSerial() : 0;
  // Held through the build as well, so two threads cannot prepare the same group twice.
  std::lock_guard<std::mutex> guard(lock_);
  if (serial != tableSerial_) {
    groups_.clear();
    streets_ = 0;
    tableSerial_ = serial;
  }
  const auto found = groups_.find(group.serial);
  if (found != groups_.end()) return found->second;
  auto prepared = std::make_shared<CPreparedGroup>();
  prepared->names.reserve(group.streets->size());
  for (const DataFiles::CGroupStreet& street : *group.streets) {
    prepared->names.push_back(PrepareCandidateName(street.words));
  }
  prepared->NumberWords();
  // Callers' shared pointers keep dropped groups alive. A group larger than the limit is still
  // stored, alone.
  if (streets_ + prepared->names.size() > kStreetLimit) {
    groups_.clear();
    streets_ = 0;
  }
  streets_ += prepared->names.size();
  return groups_.emplace(group.serial, std::move(prepared)).first->second;
}

std::size_t CStreetGroupNames::GetGroupCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return groups_.size();
}

}  // namespace AddressMatching::Parsing
