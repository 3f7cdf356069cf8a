/*
 * Provides GUID text conversion, global memory blocks, clipboard format numbers and the release of
 * storage media. A memory handle points to a header that sits directly before the data bytes, so
 * locking, sizing and freeing all work from that header. Releasing a medium that holds such a
 * block, and has no release object, ends in GlobalFree.
 */
#include "platform/com.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/text.h"

namespace platform {

// A block of global memory: its header and then its bytes, in one
// allocation of the C library (shared by every copy of this layer).
struct GlobalMemory {
  std::size_t size;
  std::uint32_t locks;
  std::uint32_t flags;
  unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(this + 1); }
};

std::string GuidToString(const GUID& guid) {
  // 38 characters of text and the terminating zero.
  char text[39];
  std::snprintf(text, sizeof(text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(guid.data1), guid.data2, guid.data3, guid.data4[0], guid.data4[1], guid.data4[2],
                guid.data4[3], guid.data4[4], guid.data4[5], guid.data4[6], guid.data4[7]);
  return text;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value of `digits` hexadecimal digits at the position, or none.
std::optional<std::uint32_t> HexField(std::string_view text, std::size_t at, std::size_t digits) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    // The position is not checked here: GuidFromString has already fixed the length at 38, and its
    // last read is at 36.
    const int digit = HexDigit(text[at + i]);
    if (digit < 0) return std::nullopt;
    // Each digit shifts the earlier ones up four bits, so "1A" gives 1, then 16 + 10 = 26. Eight
    // digits just fill the 32 bits.
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return value;
}

}  // namespace

std::optional<GUID> GuidFromString(std::string_view text) {
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
  if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' || text[19] != '-' ||
      text[24] != '-') {
    return std::nullopt;
  }
  GUID guid;
  const auto d1 = HexField(text, 1, 8);
  const auto d2 = HexField(text, 10, 4);
  const auto d3 = HexField(text, 15, 4);
  if (!d1 || !d2 || !d3) return std::nullopt;
  guid.data1 = *d1;
  guid.data2 = static_cast<std::uint16_t>(*d2);
  guid.data3 = static_cast<std::uint16_t>(*d3);
  // Start of each byte's two digits. The step from 22 to 25 skips the dash at 24.
  constexpr std::size_t kByteAt[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (std::size_t i = 0; i < 8; ++i) {
    const auto byte = HexField(text, kByteAt[i], 2);
    if (!byte) return std::nullopt;
    guid.data4[i] = static_cast<std::uint8_t>(*byte);
  }
  return guid;
}

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  // Exactly 2^31 bytes is still accepted. The limit also keeps the header size added below from
  // overflowing a 64-bit size.
  if (bytes > (std::size_t{1} << 31)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  void* block = std::malloc(sizeof(GlobalMemory) + bytes);
  if (block == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // The header is constructed in raw malloc memory, which is why GlobalFree calls the destructor
  // and then free instead of delete. The data bytes stay uninitialised unless GMEM_ZEROINIT is
  // given.
  auto* memory = new (block) GlobalMemory{bytes, 0, flags};
  if ((flags & GMEM_ZEROINIT) != 0) std::memset(memory->Bytes(), 0, bytes);
  return memory;
}

void* GlobalLock(HGLOBAL memory) {
  if (memory == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++memory->locks;
  // Blocks do not move, so each lock returns the same address and the count is mere bookkeeping.
  return memory->Bytes();
}

BOOL GlobalUnlock(HGLOBAL memory) {
  if (memory == nullptr || memory->locks == 0) return 0;
  --memory->locks;
  // Nonzero means still locked: after two locks, the first unlock returns 1 and the second 0.
  return memory->locks > 0 ? 1 : 0;
}

std::size_t GlobalSize(HGLOBAL memory) { return memory == nullptr ? 0 : memory->size; }

HGLOBAL GlobalFree(HGLOBAL memory) {
  if (memory == nullptr) return nullptr;
  memory->~GlobalMemory();
  std::free(memory);
  return nullptr;
}

UINT RegisterClipboardFormat(std::string_view name) {
  if (name.empty()) return 0;
  // FNV-1a over the lower-cased name, folded into the range of registered
  // formats.
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(ToLowerAscii(c));
    hash *= 16777619u;
  }
  // The result lies in 0xC000 to 0xFFFF. It depends on the name alone, so no table is kept and
  // separate processes get the same number.
  return 0xC000u + (hash % 0x4000u);
}

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (medium == nullptr) return;
  // A release object takes precedence: it is then responsible for the storage, and the handle is
  // not freed here as well.
  if (medium->pUnkForRelease != nullptr) {
    medium->pUnkForRelease->Release();
  } else if (medium->tymed == TYMED_HGLOBAL) {
    GlobalFree(medium->hGlobal);
  }
  *medium = STGMEDIUM{};
}

}  // namespace platform
