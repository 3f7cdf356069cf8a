#include "database/data_files/zip_index_lists.h"

#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/read_whole_file.h"

namespace {

// Decimal numbers separated by white space, each read whole and in range.
class NumberText {
 public:
  explicit NumberText(const char* text) : at_(text) {}

  // The next number, when it lies between the bounds (a sign only when the
  // lower bound is negative); false at the end or on anything else.
  bool Next(std::int64_t lowest, std::int64_t highest, std::int64_t& value) {
    while (IsSpace(*at_)) ++at_;
    bool negative = false;
    if (*at_ == '+' || (*at_ == '-' && lowest < 0)) negative = *at_++ == '-';
    if (!IsDigit(*at_)) return false;
    std::int64_t magnitude = 0;
    for (; IsDigit(*at_); ++at_) {
      magnitude = magnitude * 10 + (*at_ - '0');
      if (magnitude > highest - lowest) return false;
    }
    if (*at_ != '\0' && !IsSpace(*at_)) return false;
    value = negative ? -magnitude : magnitude;
    return value >= lowest && value <= highest;
  }

 private:
  static bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  const char* at_;
};

constexpr std::int64_t kMostGroups = INT32_MAX;
constexpr std::int64_t kMostElements = UINT16_MAX;
constexpr std::int64_t kLargestNumber = UINT16_MAX;
constexpr std::int64_t kLargestIndex = UINT32_MAX;

}  // namespace

ZipIndexLists::ZipIndexLists(const std::string& countsPath, const std::string& indexesPath,
                             RecordIndexNumberMap& numbers) {
  const std::unique_ptr<char[]> counts = ReadWholeFile(countsPath);
  const std::unique_ptr<char[]> indexes = ReadWholeFile(indexesPath);
  if (!counts || !indexes) return;
  loaded_ = Parse(counts.get(), indexes.get(), numbers);
  if (!loaded_) lists_.clear();
}

bool ZipIndexLists::Parse(const char* countsText, const char* indexesText, RecordIndexNumberMap& numbers) {
  NumberText counts(countsText);
  NumberText indexes(indexesText);
  std::vector<std::pair<std::uint32_t, std::uint16_t>> pairs;
  for (std::int32_t zip = 0; zip < kZipCodes; ++zip) {
    std::int64_t groupCount = 0;
    if (!counts.Next(0, kMostGroups, groupCount)) return false;
    if (groupCount == 0) continue;
    std::vector<IndexGroup>& groups = lists_[zip];
    // Groups are made as the indexes text gives them, so a count cannot
    // ask for more than the text holds.
    for (std::int64_t group = 0; group < groupCount; ++group) {
      std::int64_t elements = 0;
      if (!indexes.Next(0, kMostElements, elements)) return false;
      std::vector<std::uint32_t> members;
      members.reserve(static_cast<std::size_t>(elements));
      for (std::int64_t element = 0; element < elements; ++element) {
        std::int64_t number = 0;
        std::int64_t index = 0;
        if (!indexes.Next(0, kLargestNumber, number) || !indexes.Next(0, kLargestIndex, index)) return false;
        pairs.emplace_back(static_cast<std::uint32_t>(index), static_cast<std::uint16_t>(number));
        members.push_back(static_cast<std::uint32_t>(index));
      }
      groups.emplace_back(std::move(members));
    }
  }
  for (const auto& [index, number] : pairs) numbers[index] = number;
  return true;
}
