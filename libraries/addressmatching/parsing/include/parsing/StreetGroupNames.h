#pragma once
// The prepared names of the street groups the street searches walk, kept
// with each group, so that a walk sifts a whole group through the quick test
// before the comparison (CTokenListProcessor::MayReachKind2) without looking
// each street's name up, and compares only the streets that pass. The sift
// runs the very test the comparison of a single street starts with, so it
// drops no street the full comparison would take.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "datafiles/ZipPlus4DataInterface.h"
#include "parsing/PreparedName.h"

namespace AddressMatching::Parsing {

// The prepared names of the groups that the searches of every thread have
// met, by the groups' serial numbers (a group's number is the same in every
// thread), for the loaded semantic string table. A group's names are built
// once, by the first search that meets the group, and are only read after.
// All are let go when the table changes or once they hold kStreetLimit
// streets; a search keeps the names it was handed for as long as it holds
// them.
class CStreetGroupNames {
 public:
  static constexpr std::size_t kStreetLimit = 65536;

  // The names of the group's streets in its order, with the words numbered.
  std::shared_ptr<const CPreparedGroup> Get(const DataFiles::CStreetGroup& group);
  std::size_t GetGroupCount() const;

 private:
  mutable std::mutex lock_;
  std::uint64_t tableSerial_ = 0;
  std::size_t streets_ = 0;
  std::unordered_map<std::uint64_t, std::shared_ptr<const CPreparedGroup>> groups_;
};

}  // namespace AddressMatching::Parsing
