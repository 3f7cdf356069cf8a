/*
 * Turns an address key digest into a delivery-point code and a hint during construction. Search
 * takes one byte from each hashed table, combines the first five into a number and lets ReadHint
 * use the sixth. The same ClkIndex runs through every table, so the tables must be probed in
 * order: each probe moves the sequence that the next table continues.
 */
#include "addons/lacslink/table_lookup.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "addons/lacslink/record_tables.h"
#include "database/data_files/clk_index.h"
#include "database/data_files/file_mapper.h"

namespace lacs {

namespace {

constexpr std::uint8_t kHashedEmptySlot = 0;
constexpr std::uint8_t kHashedTakenSlot = 255;
constexpr std::uint8_t kBlankHint = 254;
constexpr std::uint8_t kLastHintRecord = 253;
constexpr std::uint64_t kCodeBase = 254;
constexpr std::size_t kCodeDigits = 5;
constexpr std::size_t kHintByte = 5;
constexpr std::size_t kMinimumCodeWidth = 11;
constexpr std::uint32_t kHashedNoSlot = 0xFFFFFFFFu;

}  // namespace

TableLookup::TableLookup(const KeyDigestBytes& keyDigest, bool useSha256)
    : keyDigest_(keyDigest), useSha256_(useSha256) {
  codeBytes_.fill(' ');
  hint_.fill(' ');
  Search();
}

void TableLookup::Search() {
  found_ = true;
  ncla::ClkIndex index(keyDigest_, useSha256_);
  slotIndex_ = index.Value();
  for (position_ = 0; position_ < kHashedTableCount; ++position_) {
    if (!ProbeTable(index)) {
      found_ = false;
      break;
    }
    slotIndex_ = index.NextWord();
  }
  // After a miss codeValue_ keeps its initial 0 and ReadHint is not run, so IsFound is false and
  // GetCode gives only zeros.
  if (!found_) {
    codeBytes_.fill('0');
    return;
  }
  codeValue_ = 0;
  // Runs from the highest digit down. Bytes 3, 2, 1, 1, 1 are the digits 2, 1, 0, 0, 0 and give 2
  // + 1 * 254 = 256.
  for (std::size_t i = kCodeDigits; i-- > 0;) codeValue_ = codeValue_ * kCodeBase + (codeBytes_[i] - 1u);
  ReadHint();
}

bool TableLookup::ProbeTable(ncla::ClkIndex& index) {
  const auto p = static_cast<std::size_t>(position_);
  if (position_ < 0 || p >= codeBytes_.size()) return false;
  ncla::Clk table(kFirstHashedTable + static_cast<std::uint32_t>(p), ncla::FileMapper::kProcessDefault);
  if (!table.IsOpen()) {
    codeBytes_[p] = '0';
    return false;
  }
  // The mask replaces a modulo and needs a power-of-two size. An empty file makes it all ones,
  // which is why the slot 0xFFFFFFFF is refused before 1 is added for the one-based record number.
  const std::uint32_t mask = table.GetFileSize() - 1;
  std::uint32_t slot = slotIndex_ & mask;
  slotIndex_ = slot;
  std::uint8_t value = kHashedEmptySlot;
  if (slot == kHashedNoSlot || table.ReadRecord(slot + 1, &value) != 1) return false;
  for (std::uint32_t probes = 1; value == kHashedTakenSlot; ++probes) {
    if (probes >= kMaxProbesPerTable) return false;
    slot = index.Next() & mask;
    slotIndex_ = slot;
    if (slot == kHashedNoSlot || table.ReadRecord(slot + 1, &value) != 1) return false;
  }
  if (value == kHashedEmptySlot) return false;
  codeBytes_[p] = value;
  return true;
}

void TableLookup::ReadHint() {
  hintFound_ = false;
  Hint hints(kHintFileNumber, ncla::FileMapper::kProcessDefault);
  if (!hints.IsOpen()) return;
  const std::uint8_t number = codeBytes_[kHintByte];
  if (number == kBlankHint) {
    hintFound_ = true;
    hint_.fill(' ');
    return;
  }
  if (number == 0 || number > kLastHintRecord) return;
  std::array<char, 9> record{};
  // A record is nine bytes and must be read whole; the ninth is not part of the hint.
  if (hints.ReadRecord(number, record.data()) != record.size()) return;
  std::copy_n(record.begin(), hint_.size(), hint_.begin());
  hintFound_ = true;
}

std::string TableLookup::GetCode() const {
  std::string digits = std::to_string(codeValue_);
  // Pads only, never cuts: five digits of 0 to 253 reach 1057227821023, which has 13 places.
  if (digits.size() < kMinimumCodeWidth) digits.insert(0, kMinimumCodeWidth - digits.size(), '0');
  digits.push_back('\0');
  return digits;
}

}  // namespace lacs
