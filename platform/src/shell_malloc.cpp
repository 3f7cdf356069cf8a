/*
 * Serves an IMalloc on top of the C heap. Each block handed out is recorded with its requested
 * size in a table under a lock, and Free, Realloc, GetSize and DidAlloc use that table to tell the
 * allocator's own blocks from foreign pointers. One shared object, made on the first SHGetMalloc
 * call, serves the whole process.
 */
#include "platform/shell_malloc.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

class ShellAllocator final : public IMalloc {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IMalloc) {
      *object = static_cast<IMalloc*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references_; }
  // Only counts: reaching zero destroys nothing, as the shared object outlives its users.
  ULONG Release() override { return --references_; }

  void* Alloc(std::size_t bytes) override {
    // A zero-byte request still gets a block of its own, though its recorded size is 0.
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block != nullptr) Remember(block, bytes);
    return block;
  }
  void* Realloc(void* block, std::size_t bytes) override {
    if (block == nullptr) return Alloc(bytes);
    if (bytes == 0) {
      Free(block);
      return nullptr;
    }
    if (DidAlloc(block) != 1) return nullptr;
    void* moved = std::realloc(block, bytes);
    // On failure the old block stays valid and keeps its record.
    if (moved == nullptr) return nullptr;
    std::lock_guard<std::mutex> hold(lock_);
    // Erasing comes first because realloc may return the same address; the other order would then
    // drop the new record.
    sizes_.erase(block);
    sizes_[moved] = bytes;
    return moved;
  }
  void Free(void* block) override {
    if (block == nullptr) return;
    std::lock_guard<std::mutex> hold(lock_);
    if (sizes_.erase(block) != 0) std::free(block);
  }
  std::size_t GetSize(void* block) override {
    std::lock_guard<std::mutex> hold(lock_);
    const auto it = sizes_.find(block);
    return it == sizes_.end() ? static_cast<std::size_t>(-1) : it->second;
  }
  int DidAlloc(void* block) override {
    if (block == nullptr) return -1;
    std::lock_guard<std::mutex> hold(lock_);
    return sizes_.count(block) != 0 ? 1 : 0;
  }
  void HeapMinimize() override {}

 private:
  void Remember(void* block, std::size_t bytes) {
    std::lock_guard<std::mutex> hold(lock_);
    sizes_[block] = bytes;
  }

  std::atomic<ULONG> references_{1};
  std::mutex lock_;
  std::unordered_map<void*, std::size_t> sizes_;
};

}  // namespace

HRESULT SHGetMalloc(IMalloc** allocator) {
  if (allocator == nullptr) return E_INVALIDARG;
  static ShellAllocator* const shared = new ShellAllocator;  // lives as long as the process
  shared->AddRef();
  *allocator = shared;
  return S_OK;
}

}  // namespace platform
