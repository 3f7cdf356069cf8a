// The abbreviated-street pair, written from its format.
#include "testing/abs_files.h"

#include <algorithm>

namespace testkit {

// Reads the key as a base-12 number in which D stands for 10 and N for 11, stopping at the first
// other character. "1D" gives 1 * 12 + 10 = 22; an empty key gives 0, and a long one wraps modulo
// 2^32.
std::uint32_t AbsKeyNumber(const std::string& key) {
  std::uint32_t number = 0;
  for (const char c : key) {
    std::uint32_t digit;
    if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
    else if (c == 'D' || c == 'd') digit = 10;
    else if (c == 'N' || c == 'n') digit = 11;
    else break;
    number = number * 12u + digit;
  }
  return number;
}

namespace {

void AbsFilesPutBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

}  // namespace

AbsFiles BuildAbsFiles(const AbsDataSet& set) {
  std::size_t width = set.lineWidth;
  // The 1 counts the comma. Since the width covers the longest entry, the resize below can only
  // pad, never cut, and the lines share one length.
  for (const AbsEntry& e : set.entries) width = std::max(width, e.base.size() + 1 + e.abbreviated.size());
  AbsFiles files;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> index = set.extraIndex;
  for (std::size_t i = 0; i < set.entries.size(); ++i) {
    const AbsEntry& e = set.entries[i];
    std::string line = e.base + "," + e.abbreviated;
    line.resize(width, ' ');
    files.data += line + set.lineEnd;
    // The index pairs the key number with the entry's zero-based line number in the data.
    index.emplace_back(AbsKeyNumber(e.key), static_cast<std::uint32_t>(i));
  }
  // Stable, so among equal numbers the extraIndex pairs stay ahead of the entries' own.
  std::stable_sort(index.begin(), index.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [number, line] : index) {
    AbsFilesPutBigEndian(files.index, number);
    AbsFilesPutBigEndian(files.index, line);
  }
  return files;
}

std::string WriteAbsFiles(const TempDir& dir, const std::string& folder, const AbsDataSet& set) {
  const AbsFiles files = BuildAbsFiles(set);
  const std::string path = dir.MakeDir(folder);
  dir.WriteFile(folder + "/zabrfle.dat", files.data);
  dir.WriteFile(folder + "/zabrfle.ndx", files.index);
  return path;
}

}  // namespace testkit
