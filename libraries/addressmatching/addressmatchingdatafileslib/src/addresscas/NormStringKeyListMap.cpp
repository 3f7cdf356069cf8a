/*
 * Maps lists of string keys to ids, comparing the ids of the keys and not their forms. Entries are
 * appended by Add, or read from a bounded span of a file by Load, which sorts them when they did
 * not arrive in order. FindId searches by halves while the entries are in order and otherwise
 * walks them all.
 */
#include "datafiles/NormStringKeyListMap.h"

#include <algorithm>

#include "datafiles/ReaderErrors.h"
#include "platform/byteorder.h"

namespace AddressMatching::DataFiles {

using ErrorHandling::CGenericError;

namespace {

constexpr std::uint32_t kMapCacheAhead = 65536;

// Reported with type 2, as the string table's own checks are.
[[noreturn]] void RaiseMapCorrupt() {
  throw FileCorruptError(ErrorHandling::ErrorType::InvalidArgument, "Address.cas");
}

std::int32_t ReadWord(FileHandling::COstrelCacheFile& file) {
  std::uint8_t bytes[4];
  FileHandling::ReadFixedRecord(file, bytes, 4);
  return platform::LoadI32LE(bytes);
}

}  // namespace

void CNormStringKeyListMap::Add(const CNormStringKeyList& list, std::int32_t id) {
  // Equal neighbours keep the order intact. Once the flag falls, further additions cannot restore
  // it.
  if (sorted_ != 0 && !entries_.empty() && list.LessIds(entries_.back().keys)) sorted_ = 0;
  entries_.emplace_back(list, id);
  longest_ = std::max(longest_, list.GetCount());
}

void CNormStringKeyListMap::Clear() {
  // Swapping with an empty deque also gives the storage back.
  std::deque<CNormStringToId>().swap(entries_);
  sorted_ = 1;
  longest_ = 0;
}

bool CNormStringKeyListMap::FindId(const CNormStringKeyList& list, std::int32_t& id) const {
  id = -1;
  if (sorted_ != 0) {
    // The first of several equal lists is found, the same answer the plain walk below gives.
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), list,
                                     [](const CNormStringToId& e, const CNormStringKeyList& l) { return e.keys.LessIds(l); });
    if (it == entries_.end() || list.LessIds(it->keys)) return false;
    id = it->id;
    return true;
  }
  for (const CNormStringToId& e : entries_) {
    if (e.keys.EqualIds(list)) {
      id = e.id;
      return true;
    }
  }
  return false;
}

void CNormStringKeyListMap::Load(FileHandling::COstrelCacheFile& file, std::uint64_t end) {
  Clear();
  try {
    auto left = [&]() -> std::uint64_t {
      const std::uint64_t at = file.GetPosition();
      // A position past the end counts as nothing left; the unsigned difference would otherwise be
      // huge.
      return at <= end ? end - at : 0;
    };
    if (left() < 4) RaiseMapCorrupt();
    const std::int32_t count = ReadWord(file);
    // Every entry takes at least 8 bytes.
    if (count < 0 || static_cast<std::uint64_t>(count) > left() / 8) RaiseMapCorrupt();
    file.AddCachedPart(file.GetPosition(), kMapCacheAhead);
    CNormStringKeyList list;
    for (std::int32_t i = 0; i < count; ++i) {
      if (left() < 8) RaiseMapCorrupt();
      const std::int32_t id = ReadWord(file);
      const std::int32_t words = ReadWord(file);
      if (words < 0 || static_cast<std::uint64_t>(words) > left() / 4) RaiseMapCorrupt();
      list.Clear();
      for (std::int32_t w = 0; w < words; ++w) list.AddId(ReadWord(file));
      Add(list, id);
    }
  } catch (...) {
    // A failed load leaves an empty map, not a partial one.
    Clear();
    throw;
  }
  if (sorted_ == 0) {
    // The stable sort keeps duplicates in file order, so the first one still wins.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const CNormStringToId& a, const CNormStringToId& b) { return a.keys.LessIds(b.keys); });
    sorted_ = 1;
  }
}

}  // namespace AddressMatching::DataFiles
