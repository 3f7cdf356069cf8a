/*
 * Gets a printer's friendly name from a shell data object. GetPrinterFriendlyName asks for the
 * registered clipboard format as global memory, and ReadFriendlyNameBlock checks and decodes the
 * locked block, turning wide text into narrow. The name counts as valid only when the returned
 * HRESULT is a success.
 */
#include "sheet/friendly_name.h"

#include <cstring>

#include "platform/system_version.h"
#include "platform/text.h"

namespace plenzor {

using namespace platform;

namespace {

constexpr std::size_t kOffsetField = 0;
constexpr std::size_t kWideField = 16;
constexpr std::size_t kHeaderSize = 20;

// Copied with memcpy because the block is plain bytes with no promised alignment.
std::uint32_t Field(const std::uint8_t* block, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, block + at, sizeof v);
  return v;
}

bool IsNt4() {
  const PlatformRecord p = CurrentPlatform();
  return p.platformId == VER_PLATFORM_WIN32_NT && p.major == 4;
}

}  // namespace

HRESULT ReadFriendlyNameBlock(const std::uint8_t* block, std::size_t size, std::string* name) {
  if (block == nullptr || size < kHeaderSize) return E_FAIL;
  const std::size_t offset = Field(block, kOffsetField);
  // On NT 4 the name is taken as wide whatever the flag says.
  const bool wide = IsNt4() || Field(block, kWideField) != 0;
  // This check also keeps size - offset below from wrapping around.
  if (offset >= size) return E_FAIL;
  if (!wide) {
    const auto* begin = block + offset;
    const void* end = std::memchr(begin, 0, size - offset);
    if (end == nullptr) return E_FAIL;
    name->assign(reinterpret_cast<const char*>(begin), static_cast<const std::uint8_t*>(end) - begin);
    return S_OK;
  }
  std::u16string text;
  // Both bytes of a character must lie inside the block: with size 25 and offset 20, characters
  // are read at 20 and 22, and the odd byte at 24 is left alone.
  for (std::size_t at = offset; at + 1 < size; at += 2) {
    char16_t c = 0;
    std::memcpy(&c, block + at, sizeof c);
    if (c == 0) {
      *name = WideToNarrow(text);
      return S_OK;
    }
    text.push_back(c);
  }
  return E_FAIL;
}

HRESULT GetPrinterFriendlyName(IDataObject* dataObject, std::string* name) {
  if (dataObject == nullptr) return E_INVALIDARG;
  FORMATETC format;
  format.cfFormat = static_cast<CLIPFORMAT>(RegisterClipboardFormat(kFriendlyNameFormat));
  format.dwAspect = DVASPECT_CONTENT;
  format.lindex = -1;
  format.tymed = TYMED_HGLOBAL;
  STGMEDIUM medium;
  const HRESULT got = dataObject->GetData(&format, &medium);
  if (Failed(got)) return got;
  // This result stands when the memory cannot be locked.
  HRESULT result = E_OUTOFMEMORY;
  if (const auto* block = static_cast<const std::uint8_t*>(GlobalLock(medium.hGlobal))) {
    result = ReadFriendlyNameBlock(block, GlobalSize(medium.hGlobal), name);
    GlobalUnlock(medium.hGlobal);
  }
  // Released after the unlock, on success and failure alike, since GetData handed the medium over
  // to this caller.
  ReleaseStgMedium(&medium);
  if (Succeeded(result) && *name == kNewPrinterObjectName) result = E_FAIL;
  return result;
}

}  // namespace plenzor
