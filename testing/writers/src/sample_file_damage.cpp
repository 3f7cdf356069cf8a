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
// The low byte of a container head's length word, and the shortest head.
constexpr std::size_t kHeadLengthByte = 12;
constexpr std::size_t kShortestHead = 16;
// Where the early cut falls, the byte appended, and the longest zeroed run.
constexpr std::size_t kEarlyCut = 8;
constexpr std::uint8_t kAppendedByte = 0x5A;
constexpr std::size_t kLongestZeroedRun = 4096;

// The run a kZeroedRun damage zeroes: from a quarter in, half the file (at
// least one byte), at most kLongestZeroedRun.
std::size_t ZeroedRunStart(std::size_t size) { return size / 4; }
std::size_t ZeroedRunLength(std::size_t size) {
  return std::min(kLongestZeroedRun, std::max<std::size_t>(size / 2, 1));
}

// Zeroes up to kLongestZeroedRun bytes from half way in, or from a quarter
// in when the bytes there are zeros already; false when neither run changes
// a byte.
bool ZeroRunAtHalf(std::vector<std::uint8_t>& bytes) {
  for (const std::size_t start : {bytes.size() / 2, bytes.size() / 4}) {
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(start);
    const auto last = bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), start + kLongestZeroedRun));
    if (std::all_of(first, last, [](std::uint8_t b) { return b == 0; })) continue;
    std::fill(first, last, 0);
    return true;
  }
  return false;
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

std::vector<SampleFileDamageName> EveryFileDamage() {
  std::vector<SampleFileDamageName> every(kSampleFileDamages.begin(), kSampleFileDamages.end());
  every.insert(every.end(), kTableFileDamages.begin(), kTableFileDamages.end());
  return every;
}

std::vector<SampleFileDamageName> EveryFileDamageZeroedAtHalf() {
  std::vector<SampleFileDamageName> every = EveryFileDamage();
  for (SampleFileDamageName& damage : every) {
    if (damage.damage == SampleFileDamage::kZeroedRun) damage = {SampleFileDamage::kZeroedRunAtHalf, "zeroed run at half"};
  }
  return every;
}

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
    case SampleFileDamage::kHeaderByte:
    case SampleFileDamage::kRecordByte:
    case SampleFileDamage::kMiddleByte:
      if (bytes.empty()) return false;
      out[DamagedByteOffset(damage, bytes.size())] ^= kFlipMask;
      return true;
    case SampleFileDamage::kCutAtByte8:
      out.resize(std::min(kEarlyCut, bytes.size()));
      return bytes.size() > kEarlyCut;
    case SampleFileDamage::kByteAppended:
      out.push_back(kAppendedByte);
      return true;
    case SampleFileDamage::kDoubledWithZeros:
      out.resize(bytes.size() * 2, 0);
      return !bytes.empty();
    case SampleFileDamage::kZeroedRun: {
      if (bytes.empty()) return false;
      const std::size_t start = ZeroedRunStart(bytes.size());
      const std::size_t length = std::min(ZeroedRunLength(bytes.size()), bytes.size() - start);
      std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(start), length, 0);
      return true;
    }
    case SampleFileDamage::kZeroedRunAtHalf:
      return !bytes.empty() && ZeroRunAtHalf(out);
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
