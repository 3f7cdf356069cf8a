/*
 * Keeps one pending error object per thread. Setting replaces it, and getting moves it out to the
 * caller, so a second get in a row yields S_FALSE.
 */
#include "platform/comerror.h"

namespace platform {

namespace {
thread_local std::shared_ptr<ErrorInfo> threadErrorInfo;
}

HRESULT CreateErrorInfo(std::shared_ptr<ErrorInfo>* out) {
  if (out == nullptr) return E_POINTER;
  *out = std::make_shared<ErrorInfo>();
  return S_OK;
}

HRESULT SetErrorInfo(std::uint32_t reserved, std::shared_ptr<ErrorInfo> info) {
  if (reserved != 0) return E_INVALIDARG;
  // A null pointer is accepted and clears the pending error.
  threadErrorInfo = std::move(info);
  return S_OK;
}

HRESULT GetErrorInfo(std::uint32_t reserved, std::shared_ptr<ErrorInfo>* out) {
  if (out == nullptr || reserved != 0) return E_INVALIDARG;
  *out = std::move(threadErrorInfo);
  threadErrorInfo.reset();
  return *out ? S_OK : S_FALSE;
}

}  // namespace platform
