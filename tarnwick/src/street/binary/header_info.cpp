/*
 * Resets, copies and compares header records. Clear goes through Init, and Assign clears its
 * target before copying, so a shorter key text leaves no bytes of the old one behind it.
 */
#include "street/binary/header_info.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vqm {

namespace {

constexpr std::size_t kComparedKeyBytes = 5;

}  // namespace

HeaderInfo& HeaderInfo::Init() {
  recordPointer = nullptr;
  number = -1;
  firstByte = 0;
  lowNibble2 = 0;
  lowNibble3 = 0;
  std::memset(block, 0, sizeof block);
  code.Init(nullptr, 0);
  kind = 'D';
  dataOffset = 0;
  value = 0;
  return *this;
}

int HeaderInfo::Clear() {
  Init();
  return 0;
}

HeaderInfo& HeaderInfo::Assign(const HeaderInfo& other) {
  if (&other == this) return *this;
  Clear();
  // The size test bounds a key text that has no zero byte; with a zero at index 3, three bytes are
  // copied.
  std::size_t length = 0;
  while (length < sizeof code.code && other.code.code[length] != 0) ++length;
  std::memcpy(code.code, other.code.code, length);
  code.flag = other.code.flag;
  std::memcpy(block, other.block, sizeof block);
  recordPointer = other.recordPointer;
  number = other.number;
  firstByte = other.firstByte;
  lowNibble2 = other.lowNibble2;
  lowNibble3 = other.lowNibble3;
  kind = other.kind;
  dataOffset = other.dataOffset;
  value = other.value;
  return *this;
}

// The record is compared by address, not by content. strncmp stops at a shared zero byte, so
// whatever follows the end of two equal short keys does not count.
bool HeaderInfo::Equals(const HeaderInfo& other) const {
  return number == other.number && recordPointer == other.recordPointer && lowNibble3 == other.lowNibble3 &&
         firstByte == other.firstByte && lowNibble2 == other.lowNibble2 &&
         std::strncmp(reinterpret_cast<const char*>(code.code), reinterpret_cast<const char*>(other.code.code),
                      kComparedKeyBytes) == 0 &&
         kind == other.kind && dataOffset == other.dataOffset && value == other.value;
}

}  // namespace vqm
