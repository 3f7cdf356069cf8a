#pragma once
// Per-ZIP-Code lists of record indexes read from a pair of texts: the counts
// text gives each of the 100,000 ZIP Codes its number of index groups; the
// indexes text gives, for each ZIP Code with groups in ascending order and
// each of its groups, the group's element count and that many pairs of a
// 16-bit number and a 32-bit record index. Every pair also sets the number
// of its index in the shared map (the last pair of an index wins). Numbers
// are decimal, separated by white space. A file that cannot be read, ends
// early or holds anything but a number in range fails the load: the lists
// stay empty and the shared map untouched.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class IndexGroup {
 public:
  explicit IndexGroup(std::vector<std::uint32_t> indexes = {}) : indexes_(std::move(indexes)) {}
  std::uint16_t Count() const { return static_cast<std::uint16_t>(indexes_.size()); }
  const std::vector<std::uint32_t>& Indexes() const { return indexes_; }

 private:
  std::vector<std::uint32_t> indexes_;
};

using RecordIndexNumberMap = std::map<std::uint32_t, std::uint16_t>;

class ZipIndexLists {
 public:
  static constexpr std::int32_t kZipCodes = 100000;

  ZipIndexLists(const std::string& countsPath, const std::string& indexesPath, RecordIndexNumberMap& numbers);

  bool Loaded() const { return loaded_; }
  // ZIP Code to its groups; only ZIP Codes with groups are present.
  const std::map<std::int32_t, std::vector<IndexGroup>>& Lists() const { return lists_; }

 private:
  bool Parse(const char* counts, const char* indexes, RecordIndexNumberMap& numbers);

  std::map<std::int32_t, std::vector<IndexGroup>> lists_;
  bool loaded_ = false;
};
