#pragma once
// The prepared names of the street groups a thread's street searches walk,
// kept with each group, so that a walk sifts a whole group through the quick
// test before the comparison (CTokenListProcessor::MayReachKind2) without
// looking each street's name up, and compares only the streets that pass.
// The sift runs the very test the comparison of a single street starts with,
// so it drops no street the full comparison would take.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "datafiles/ZipPlus4DataInterface.h"
#include "parsing/PreparedName.h"

namespace AddressMatching::Parsing {

// The prepared names of the groups this thread has met, by the groups'
// serial numbers, for the loaded semantic string table. All are dropped when
// the table changes or once they hold kStreetLimit streets.
class CStreetGroupNames {
 public:
  static constexpr std::size_t kStreetLimit = 65536;

  // The names of the group's streets in its order, taken from names when
  // the group is first met; valid until the next call.
  const std::vector<CPreparedName>& Get(const DataFiles::CStreetGroup& group, CCandidateNameCache& names) {
    return GetGroup(group, names).names;
  }
  // The same with the group's words numbered.
  const CPreparedGroup& GetGroup(const DataFiles::CStreetGroup& group, CCandidateNameCache& names);
  std::size_t GetGroupCount() const { return groups_.size(); }

 private:
  std::uint64_t tableSerial_ = 0;
  std::size_t streets_ = 0;
  std::unordered_map<std::uint64_t, CPreparedGroup> groups_;
};

}  // namespace AddressMatching::Parsing
