#pragma once
// The shell's task memory allocator: one process-wide object, reference
// counted like any interface (it is never destroyed).

#include <cstddef>

#include "platform/com.h"

namespace platform {

inline constexpr IID IID_IMalloc{0x00000002, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct IMalloc : IUnknown {
  virtual void* Alloc(std::size_t bytes) = 0;
  virtual void* Realloc(void* block, std::size_t bytes) = 0;
  virtual void Free(void* block) = 0;
  // The size of a block this allocator made; (size_t)-1 for a null block.
  virtual std::size_t GetSize(void* block) = 0;
  // 1 when this allocator made the block, -1 when it cannot tell (null).
  virtual int DidAlloc(void* block) = 0;
  virtual void HeapMinimize() = 0;

 protected:
  ~IMalloc() = default;
};

// The allocator, with one more reference for the caller.
HRESULT SHGetMalloc(IMalloc** allocator);

}  // namespace platform
