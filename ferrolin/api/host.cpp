#include "host.h"

#include <atomic>
#include <new>
#include <stdexcept>

namespace ferrolin {

namespace {

// The host registers its callbacks before it calls from several threads;
// atomics keep the unlocked reads well defined all the same.
std::atomic<SetStringCallback> setStringSlot{nullptr};
std::atomic<ResizeListCallback> resizeListSlot{nullptr};
std::atomic<SetListItemCallback> setListItemSlot{nullptr};
std::atomic<GetStringCallback> getStringSlot{nullptr};


}  // namespace

// Both parts are small enough for the static TLS room the loader keeps for
// libraries opened at run time; that model needs no lookup per access and
// keeps dynamic TLS out of the library.
thread_local constinit bool threadFailed __attribute__((tls_model("initial-exec"))) = false;

std::string& ThreadErrorMessage() {
  thread_local std::string message __attribute__((tls_model("initial-exec")));
  return message;
}

void RegisterCallbacks(SetStringCallback setString, ResizeListCallback resizeList,
                       SetListItemCallback setListItem) {
  setStringSlot.store(setString);
  resizeListSlot.store(resizeList);
  setListItemSlot.store(setListItem);
}

void RegisterGetStringCallback(GetStringCallback getString) { getStringSlot.store(getString); }

void DeliverString(const std::string& text, void* hostString) {
  if (text.empty() || hostString == nullptr) return;
  CallSetString(text, hostString);
}

void CallSetString(const std::string& text, void* hostString) {
  if (auto callback = setStringSlot.load()) callback(text.c_str(), hostString);
}

std::string ReadHostString(void* hostString) {
  auto callback = getStringSlot.load();
  if (callback == nullptr) throw std::runtime_error("no GetStringCallback has been registered");
  const char* text = callback(hostString);
  return text == nullptr ? std::string() : std::string(text);
}

const char* RequiredText(const char* text, const char* what) {
  if (text == nullptr) throw std::invalid_argument(std::string("no ") + what + " given");
  return text;
}

std::mutex& ListMutex() {
  static std::mutex mutex;
  return mutex;
}

ResizeListCallback ResizeList() { return resizeListSlot.load(); }
SetListItemCallback SetListItem() { return setListItemSlot.load(); }

void SetLastError(std::string_view message) noexcept {
  std::string& text = ThreadErrorMessage();
  threadFailed = true;
  try {
    text.assign(message);
  } catch (...) {
    text.clear();  // out of memory: the failure itself is still recorded
  }
}

void RecordCurrentException() noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    SetLastError("out of memory");
  } catch (const std::exception& e) {
    SetLastError(e.what());
  } catch (...) {
    SetLastError("unknown failure");
  }
}

}  // namespace ferrolin

// Reads the record without clearing it, so that it may be asked again.
extern "C" FERROLIN_API const char* Ferrolin_lastError(void) {
  return ferrolin::threadFailed ? ferrolin::ThreadErrorMessage().c_str() : nullptr;
}
