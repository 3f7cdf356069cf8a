/*
 * Composes and opens the registry keys of the product and keeps the state that goes with them: the
 * admin user name, the TUNCINfo object and a shared shell allocator. LoadProductKey sets the first
 * two, the allocator is fetched on first request, and UnloadProductKey drops all three.
 * AdminUserName is empty outside that span, so the admin redirect in BuildProductKeyPath then has
 * no effect.
 */
#include "plenzor/modules/product_key.h"

#include "plenzor/modules/error_text.h"
#include "plenzor/modules/words.h"

namespace plenzor::shared {

namespace reg = platform::registry;

namespace {

struct ProductKeyState {
  std::string adminUserName;
  std::unique_ptr<TUNCINfo> uncInfo;
  platform::IMalloc* allocator = nullptr;
};

ShellAllocatorSource& AllocatorSource() {
  static ShellAllocatorSource source = platform::SHGetMalloc;
  return source;
}

ProductKeyState& KeyState() {
  static ProductKeyState state;
  return state;
}

std::string InFront(const std::string& piece, const std::string& path) {
  return path.empty() ? piece : piece + "\\" + path;
}

}  // namespace

const std::string& AdminUserName() { return KeyState().adminUserName; }

void BuildProductKeyPath(reg::Key& root, std::string& path, bool productFolder, bool adminRedirect) {
  if (root == reg::CurrentUser() && adminRedirect && !AdminUserName().empty()) {
    root = reg::LocalMachine();
    productFolder = true;
    // Pieces go in front, innermost first. A current-user path of Settings becomes
    // Users\ADMIN\Settings, then gets the product name and at last SOFTWARE and the company name,
    // under the local machine root.
    path = InFront("Users\\" + AdminUserName(), path);
  }
  if (productFolder) {
    std::string name = ProductName();
    if (name.empty()) name = ApplicationTitle();
    path = InFront(name, path);
  }
  path = InFront("SOFTWARE\\" + CompanyName(), path);
}

bool OpenProductKey(reg::Key root, const std::string& path, std::uint32_t access, bool productFolder,
                    bool adminRedirect, reg::Key* key) {
  reg::Key composedRoot = root;
  std::string composedPath = path;
  BuildProductKeyPath(composedRoot, composedPath, productFolder, adminRedirect);
  // Write access creates a missing key; any other access fails if the key is missing.
  const std::uint32_t result = (access & reg::KEY_WRITE) != 0
                                   ? reg::CreateKey(composedRoot, composedPath, access, key)
                                   : reg::OpenKey(composedRoot, composedPath, access, key);
  return result == 0;
}

void FreeObjects(TStringList* list) {
  if (list == nullptr) return;
  for (int i = list->Count() - 1; i >= 0; --i) delete list->Objects(i);
  list->Clear();
}

void FreeListAndObjects(TStringList* list) {
  FreeObjects(list);
  delete list;
}

TUNCINfo::TUNCINfo()
    : shareLock_(std::make_unique<std::mutex>()),
      secondLock_(std::make_unique<std::mutex>()),
      shares_(std::make_unique<TStringList>()),
      second_(std::make_unique<TStringList>()) {}

TUNCINfo::~TUNCINfo() {
  ClearShares();
  shares_.reset();
  second_.reset();
  shareLock_.reset();
  secondLock_.reset();
}

void TUNCINfo::ClearShares() {
  if (!shares_) return;
  std::unique_lock<std::mutex> hold;
  if (shareLock_) hold = std::unique_lock<std::mutex>(*shareLock_);
  for (int i = 0; i < shares_->Count(); ++i) {
    delete shares_->Objects(i);
    // Cleared so that a second call deletes null, which does nothing.
    shares_->SetObject(i, nullptr);
  }
}

TUNCINfo* UncInfo() { return KeyState().uncInfo.get(); }

void SetShellAllocatorSource(ShellAllocatorSource source) {
  AllocatorSource() = source ? source : platform::SHGetMalloc;
}

void SharedShellAllocator(platform::IMalloc** allocator) {
  ProductKeyState& state = KeyState();
  if (state.allocator == nullptr) {
    platform::IMalloc* fresh = nullptr;
    const platform::HRESULT result = AllocatorSource()(&fresh);
    if (platform::Failed(result)) fresh = nullptr;
    OleCheck(result);
    // Stored only after OleCheck returns: if it throws, the field stays null and the next call
    // asks again.
    state.allocator = fresh;
  }
  // One reference stays with the state and each caller gets its own to release.
  state.allocator->AddRef();
  *allocator = state.allocator;
}

void LoadProductKey() {
  KeyState().adminUserName = "ADMIN";
  KeyState().uncInfo = std::make_unique<TUNCINfo>();
}

void UnloadProductKey() {
  // Must precede the reset, which overwrites the pointer without releasing it.
  if (KeyState().allocator) KeyState().allocator->Release();
  KeyState() = ProductKeyState{};
}

}  // namespace plenzor::shared
