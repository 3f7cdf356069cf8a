#include "testing/sample_file_damage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "testing/tempdir.h"

namespace testkit {

namespace {

// The byte of the header (or first record) that a flip changes: past a
// signature's first characters, inside the shortest header of the sets.
constexpr std::size_t kHeaderByteOffset = 4;
constexpr std::uint8_t kFlipMask = 0x5A;
constexpr std::size_t kCutAt = 8;
constexpr std::uint8_t kAppendedByte = 0x5A;
constexpr std::size_t kLongestZeroedRun = 4096;
// The low byte of a container head's length word, and the shortest head.
constexpr std::size_t kHeadLengthByte = 12;
constexpr std::size_t kShortestHead = 16;

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Zeroes up to 4 KB from half way in, or from a quarter in when the bytes
// there are zeros already; false when neither run changes a byte.
bool ZeroRun(std::vector<std::uint8_t>& bytes) {
  for (const std::size_t start : {bytes.size() / 2, bytes.size() / 4}) {
    const std::size_t end = std::min(bytes.size(), start + kLongestZeroedRun);
    if (std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.begin() + static_cast<std::ptrdiff_t>(end),
                    [](std::uint8_t b) { return b == 0; })) {
      continue;
    }
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.begin() + static_cast<std::ptrdiff_t>(end), 0);
    return true;
  }
  return false;
}

}  // namespace

std::size_t DamagedByteOffset(SampleFileDamage damage, std::size_t size) {
  if (size == 0) return 0;
  if (damage == SampleFileDamage::kHeaderByte) return std::min(kHeaderByteOffset, size - 1);
  if (damage == SampleFileDamage::kMiddleByte) return size / 2;
  return size / 4 * 3;
}

bool DamagedBytes(const std::vector<std::uint8_t>& bytes, SampleFileDamage damage, std::vector<std::uint8_t>& out) {
  out = bytes;
  switch (damage) {
    case SampleFileDamage::kMissing: return false;
    case SampleFileDamage::kEmpty:
      out.clear();
      return !bytes.empty();
    case SampleFileDamage::kCutAtHalf:
      out.resize(bytes.size() / 2);
      return bytes.size() >= 2;
    case SampleFileDamage::kOneByteShort:
      if (bytes.size() < 2) return false;
      out.pop_back();
      return true;
    case SampleFileDamage::kCutAt8:
      if (bytes.size() <= kCutAt) return false;
      out.resize(kCutAt);
      return true;
    case SampleFileDamage::kHeaderByte:
    case SampleFileDamage::kRecordByte:
    case SampleFileDamage::kMiddleByte:
      if (bytes.empty()) return false;
      out[DamagedByteOffset(damage, bytes.size())] ^= kFlipMask;
      return true;
    case SampleFileDamage::kByteAppended:
      if (bytes.empty()) return false;
      out.push_back(kAppendedByte);
      return true;
    case SampleFileDamage::kDoubledWithZeros:
      if (bytes.empty()) return false;
      out.resize(bytes.size() * 2, 0);
      return true;
    case SampleFileDamage::kZeroedRun:
      return !bytes.empty() && ZeroRun(out);
  }
  return false;
}

bool WriteSampleFileDamage(const std::string& path, SampleFileDamage damage) {
  if (damage == SampleFileDamage::kMissing) {
    std::error_code error;
    return std::filesystem::remove(path, error);
  }
  std::vector<std::uint8_t> damaged;
  if (!DamagedBytes(ReadFileBytes(path), damage, damaged)) return false;
  return WriteBytes(path, damaged);
}

bool WriteHeadLengthDamage(const std::string& path) {
  std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  if (bytes.size() <= kShortestHead) return false;
  ++bytes[kHeadLengthByte];
  return WriteBytes(path, bytes);
}

std::vector<std::string> FilesBelow(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file()) files.push_back(fs::relative(it->path(), folder).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace testkit
