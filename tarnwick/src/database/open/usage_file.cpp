// codir.cfg in the current folder: the usage block of the partial-directory
// mode (option kPartialDirectory), read when a database is made or opened and
// written when the directory is released.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "database/open/ams_database.h"

namespace {

constexpr const char* kUsageFileName = "codir.cfg";
// List A takes bytes 0 to 35, a count and eight 4-byte numbers; list B's count follows at 36 and
// its numbers start at 40.
constexpr std::size_t kListBOffset = 36;
constexpr std::uint32_t kHalvingLimit = 0x3FFFFFFF;

std::uint32_t UsageValue(const std::uint8_t* block, std::size_t offset) {
  std::uint32_t value = 0;
  // Copying avoids reading bytes through an integer pointer; the value is in the machine's own
  // byte order.
  std::memcpy(&value, block + offset, sizeof value);
  return value;
}

void StoreUsageValue(std::uint8_t* block, std::size_t offset, std::uint32_t value) {
  std::memcpy(block + offset, &value, sizeof value);
}

// A list's count, cut to the eight numbers a list holds.
int ListCount(const std::uint8_t* block, std::size_t offset) {
  // Read as signed, so 0xFFFFFFFF is -1 and cuts to 0, not to eight.
  const auto count = static_cast<std::int32_t>(UsageValue(block, offset));
  return std::clamp(count, 0, kUsageListRoom);
}

}  // namespace

void AmsDatabase::ReadUsageFile() {
  usageBlock_ = std::make_unique<std::array<std::uint8_t, kUsageBlockBytes>>();
  // A missing or short file leaves all zeros, and the block then exists, so WriteUsageFile can
  // create the file.
  usageBlock_->fill(0);
  std::FILE* file = std::fopen(kUsageFileName, "rb");
  if (file == nullptr) return;
  if (std::fread(usageBlock_->data(), 1, kUsageBlockBytes, file) != kUsageBlockBytes) usageBlock_->fill(0);
  std::fclose(file);
}

void AmsDatabase::BuildScfList() {
  scfList_.clear();
  if (!usageBlock_) return;
  const std::uint8_t* block = usageBlock_->data();
  const int countA = ListCount(block, 0);
  const int countB = ListCount(block, kListBOffset);
  for (int i = 0; i < countA; ++i) scfList_.push_back(static_cast<std::int32_t>(UsageValue(block, 4 + 4 * i)));
  // List B only adds the positions beyond list A's count: with 3 and 5, its fourth and fifth
  // numbers follow A's three.
  for (int i = countA; i < countB; ++i) scfList_.push_back(static_cast<std::int32_t>(UsageValue(block, 40 + 4 * i)));
  // Numbers that name no SCF are left out.
  std::erase_if(scfList_, [](std::int32_t scf) { return scf < 0 || scf >= kScfCount; });
}

void AmsDatabase::WriteUsageFile() {
  if (!usageBlock_) return;
  std::FILE* file = std::fopen(kUsageFileName, "wb");
  if (file == nullptr) return;
  std::uint8_t* block = usageBlock_->data();
  std::array<std::uint32_t, kScfCount> counters{};
  for (int scf = 0; scf < kScfCount; ++scf) counters[scf] = UsageValue(block, kUsageCounterOffset + 4 * scf);
  std::array<int, kScfCount> order{};
  std::iota(order.begin(), order.end(), 0);
  // Highest counter first; being stable, the sort keeps equal counters in SCF order.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return counters[a] > counters[b]; });
  int listed = 0;
  // Stops at the first zero counter, so unused SCFs are not listed. Slots past the new count keep
  // their old numbers, which BuildScfList does not read.
  for (; listed < kUsageListRoom && counters[order[listed]] != 0; ++listed) {
    StoreUsageValue(block, 40 + 4 * listed, static_cast<std::uint32_t>(order[listed]));
  }
  StoreUsageValue(block, kListBOffset, static_cast<std::uint32_t>(listed));
  // The first in order has the largest counter. Once it passes the limit all are halved, which
  // keeps room to count without reversing any ranking: 0x40000000 becomes 0x20000000, and 1
  // becomes 0.
  if (counters[order[0]] > kHalvingLimit) {
    for (int scf = 0; scf < kScfCount; ++scf) StoreUsageValue(block, kUsageCounterOffset + 4 * scf, counters[scf] >> 1);
  }
  std::fwrite(block, 1, kUsageBlockBytes, file);
  std::fclose(file);
}
