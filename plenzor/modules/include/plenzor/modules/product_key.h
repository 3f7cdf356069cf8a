#pragma once
// The registry key of the maker's products, string lists with owned
// objects, and the per-process share cache.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/registry.h"
#include "platform/shell_malloc.h"
#include "plenzor/modules/string_list.h"

namespace plenzor::shared {

// "ADMIN" from load until unload.
const std::string& AdminUserName();

// SOFTWARE\<company>[\<product or title>][\Users\<admin>]\<path>, the root
// moved to HKEY_LOCAL_MACHINE when a per-user key is redirected.
void BuildProductKeyPath(platform::registry::Key& root, std::string& path, bool productFolder, bool adminRedirect);
// Opens the composed key, creating it when the access holds any bit of
// KEY_WRITE (0x20006) -- KEY_READ does too, so a caller that only reads passes
// KEY_QUERY_VALUE. The caller closes it.
bool OpenProductKey(platform::registry::Key root, const std::string& path, std::uint32_t access, bool productFolder,
                    bool adminRedirect, platform::registry::Key* key);

// Frees every attached object, last first, then clears the list; a null list
// is ignored.
void FreeObjects(TStringList* list);
// FreeObjects, then frees the list.
void FreeListAndObjects(TStringList* list);

struct TShareInfo : TObject {
  std::string fields[6];
};

class TUNCINfo {
 public:
  TUNCINfo();
  ~TUNCINfo();
  TUNCINfo(const TUNCINfo&) = delete;
  TUNCINfo& operator=(const TUNCINfo&) = delete;
  // Frees the share records; the entries stay.
  void ClearShares();
  TStringList* Shares() { return shares_.get(); }
  TStringList* SecondList() { return second_.get(); }
  bool flags[2] = {true, true};

 private:
  std::unique_ptr<std::mutex> shareLock_;
  std::unique_ptr<std::mutex> secondLock_;
  std::unique_ptr<TStringList> shares_;
  std::unique_ptr<TStringList> second_;
};

// The shell's allocator, asked for once and kept until unload; the caller
// gets its own reference. Raises EOleSysError when the shell gives none (the
// next call asks again).
void SharedShellAllocator(platform::IMalloc** allocator);
// Where the allocator comes from (the shell's SHGetMalloc unless replaced).
using ShellAllocatorSource = platform::HRESULT (*)(platform::IMalloc**);
void SetShellAllocatorSource(ShellAllocatorSource source);

// The process's share cache; null before load and after unload.
TUNCINfo* UncInfo();

void LoadProductKey();
void UnloadProductKey();

}  // namespace plenzor::shared
