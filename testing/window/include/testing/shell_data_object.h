#pragma once
// The shell's data object for a printer, as a shell extension receives it:
// the clipboard format "PrinterFriendlyName" in global memory, a block with
// a 32-bit offset to the name at byte 0 and a 32-bit wide-character flag at
// byte 16. For tests and example hosts of property-sheet extensions.

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/com.h"
#include "platform/text.h"

namespace testkit {

using platform::DWORD;
using platform::HRESULT;
using platform::ULONG;

// The block the shell hands over: the name at offset 20 (ANSI or UTF-16).
inline std::vector<std::uint8_t> FriendlyNameBlock(const std::string& name, bool wide) {
  std::vector<std::uint8_t> block(20, 0);
  const std::uint32_t offset = 20;
  const std::uint32_t flag = wide ? 1 : 0;
  std::memcpy(block.data(), &offset, 4);
  std::memcpy(block.data() + 16, &flag, 4);
  if (wide) {
    for (char16_t c : platform::NarrowToWide(name)) {
      block.push_back(static_cast<std::uint8_t>(c & 0xFF));
      block.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    block.push_back(0);
    block.push_back(0);
  } else {
    block.insert(block.end(), name.begin(), name.end());
    block.push_back(0);
  }
  return block;
}

// Hands the block over as the shell's data object does (a fresh global
// block per request); answers `failure` instead when it is set.
class BlockDataObject final : public platform::IDataObject {
 public:
  explicit BlockDataObject(std::vector<std::uint8_t> block, HRESULT failure = platform::S_OK)
      : block_(std::move(block)), failure_(failure) {}
  virtual ~BlockDataObject() = default;
  HRESULT QueryInterface(platform::REFIID riid, void** object) override {
    *object = riid == platform::IID_IUnknown || riid == platform::IID_IDataObject ? this : nullptr;
    return *object != nullptr ? platform::S_OK : platform::E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetData(platform::FORMATETC* format, platform::STGMEDIUM* medium) override {
    ++requests;
    if (platform::Failed(failure_)) return failure_;
    if (format->cfFormat != platform::RegisterClipboardFormat("PrinterFriendlyName") || format->tymed != platform::TYMED_HGLOBAL ||
        format->dwAspect != platform::DVASPECT_CONTENT || format->lindex != -1)
      return platform::DV_E_FORMATETC;
    platform::HGLOBAL memory = platform::GlobalAlloc(platform::GHND, block_.size());
    if (!block_.empty()) std::memcpy(platform::GlobalLock(memory), block_.data(), block_.size());
    platform::GlobalUnlock(memory);
    medium->tymed = platform::TYMED_HGLOBAL;
    medium->hGlobal = memory;
    medium->pUnkForRelease = nullptr;
    return platform::S_OK;
  }
  HRESULT GetDataHere(platform::FORMATETC*, platform::STGMEDIUM*) override { return platform::E_NOTIMPL; }
  HRESULT QueryGetData(platform::FORMATETC*) override { return platform::E_NOTIMPL; }
  HRESULT GetCanonicalFormatEtc(platform::FORMATETC*, platform::FORMATETC*) override { return platform::E_NOTIMPL; }
  HRESULT SetData(platform::FORMATETC*, platform::STGMEDIUM*, platform::BOOL) override { return platform::E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, platform::IEnumFORMATETC**) override { return platform::E_NOTIMPL; }
  HRESULT DAdvise(platform::FORMATETC*, DWORD, platform::IAdviseSink*, DWORD*) override { return platform::E_NOTIMPL; }
  HRESULT DUnadvise(DWORD) override { return platform::E_NOTIMPL; }
  HRESULT EnumDAdvise(platform::IEnumSTATDATA**) override { return platform::E_NOTIMPL; }

  int requests = 0;

 private:
  std::vector<std::uint8_t> block_;
  HRESULT failure_;
};

}  // namespace testkit
