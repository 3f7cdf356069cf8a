/*
 * Fills the key field from key text, a directory entry or six separate codes, and pairs a city and
 * state number with such a key. RecordLocator leaves all key handling to PackedCode.
 */
#include "database/access/packed_code.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "database/access/directory_access.h"
#include "database/access/six_bit_code.h"

namespace {

constexpr std::size_t kKeyCharacters = 6;
constexpr std::size_t kPackedBytes = 5;

}  // namespace

PackedCode& PackedCode::Init(const void* sourceBytes, std::uint8_t flagByte) {
  const auto* source = static_cast<const std::uint8_t*>(sourceBytes);
  if (source == nullptr) {
    std::memset(code, 0, sizeof code);
  } else {
    std::size_t length = 0;
    while (length < kKeyCharacters && source[length] != 0) ++length;
    std::memcpy(code, source, length);
    std::memset(code + length, 0, kKeyCharacters - length);
  }
  flag = flagByte;
  return *this;
}

void PackedCode::Load(const DirectoryAccess* database, std::int32_t cityEntry, std::int32_t stateIndex) {
  // Cleared first, so the key is zero without a directory.
  std::memset(code, 0, kPackedBytes);
  if (database != nullptr) database->GetEntryKey(cityEntry, stateIndex, code);
  // Six codes of six bits take 36 of the 40 bits; the four left over are zeroed so that equal keys
  // have equal bytes.
  code[kPackedBytes - 1] &= 0xF0;
}

void PackedCode::Pack(const std::uint8_t* sixCodes) {
  std::memcpy(codes, sixCodes, kKeyCharacters);
  terminator = 0;
  // Packing overwrites its buffer, so it works on a copy and the caller's codes stay as they are.
  std::uint8_t packed[kKeyCharacters];
  std::memcpy(packed, sixCodes, kKeyCharacters);
  PackSixBitCodes(packed);
  std::memcpy(code, packed, kKeyCharacters);
}

RecordLocator& RecordLocator::Init(std::int32_t city, std::int32_t state) {
  cityEntry_ = city;
  stateIndex_ = state;
  key_.Init(nullptr, 0);
  entryPointer = nullptr;
  return *this;
}

void RecordLocator::Set(std::int32_t city, std::int32_t state, const DirectoryAccess* database) {
  cityEntry_ = city;
  stateIndex_ = state;
  // Without a directory the key loaded earlier stays.
  if (database != nullptr) key_.Load(database, city, state);
}

void RecordLocator::Clear() {
  cityEntry_ = -1;
  stateIndex_ = -1;
  key_.Init(nullptr, 0);
}
