#pragma once
// The host's side of every export: the process-wide callback slots through
// which texts and lists reach the host, and the per-thread record of the
// last failure that an export turned into its failure value.

#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ferrolin/ferrolin.h"

namespace ferrolin {

// Stores the three callbacks that VersionMgr_create receives.
void RegisterCallbacks(SetStringCallback setString, ResizeListCallback resizeList,
                       SetListItemCallback setListItem);
void RegisterGetStringCallback(GetStringCallback getString);

// Hands a text to the host: only when the text is not empty, the host string
// is not null and a callback is registered.
void DeliverString(const std::string& text, void* hostString);
// Hands a text to the host whatever it holds (for the exports that always
// call back); nothing happens while no callback is registered.
void CallSetString(const std::string& text, void* hostString);
// The host string's text through GetStringCallback; throws when no such
// callback has been supplied.
std::string ReadHostString(void* hostString);

// Reports a list to the host: resize once, then one call per item, all under
// the process-wide list lock. Missing callbacks are skipped.
template <typename Items>
void DeliverList(void* hostList, const Items& items);

// The lock that serialises list callbacks across all managers and threads.
std::mutex& ListMutex();
ResizeListCallback ResizeList();
SetListItemCallback SetListItem();

// A text the host must give: null is refused, naming what was missing.
const char* RequiredText(const char* text, const char* what);

// The object behind a host's handle; a null handle is refused.
template <typename T, typename Handle>
T& FromHandle(Handle* handle, const char* what) {
  if (handle == nullptr) throw std::invalid_argument(std::string("no ") + what + " given");
  return *reinterpret_cast<T*>(handle);
}

// Per-thread failure record read by Ferrolin_lastError: the message
// counts only while the flag is set, and every failure sets it anew, so
// clearing the flag is enough. The flag is a plain constant-initialised
// thread variable in the static TLS room the loader keeps for libraries
// opened at run time: every export clears it with one store, no call.
extern thread_local constinit bool threadFailed __attribute__((tls_model("initial-exec")));
std::string& ThreadErrorMessage();
inline void ClearLastError() noexcept { threadFailed = false; }
void SetLastError(std::string_view message) noexcept;
// Records the exception being handled (call inside a catch block).
void RecordCurrentException() noexcept;

// Runs an export's body: the failure record is cleared first, and any
// exception becomes the record and the export's failure value.
template <typename R, typename Body>
R Guarded(R failure, Body&& body) noexcept {
  ClearLastError();
  try {
    return body();
  } catch (...) {
    RecordCurrentException();
  }
  return failure;
}

template <typename Body>
void GuardedVoid(Body&& body) noexcept {
  ClearLastError();
  try {
    body();
  } catch (...) {
    RecordCurrentException();
  }
}

template <typename Items>
void DeliverList(void* hostList, const Items& items) {
  std::lock_guard lock(ListMutex());
  if (auto resize = ResizeList()) resize(hostList, static_cast<int32_t>(items.size()));
  if (auto setItem = SetListItem()) {
    int32_t index = 0;
    for (const auto& item : items) setItem(hostList, index++, std::string(item).c_str());
  }
}

}  // namespace ferrolin
