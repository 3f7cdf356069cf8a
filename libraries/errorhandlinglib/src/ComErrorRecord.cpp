/*
 * Turns the different failures an exported call can catch into one record of result and
 * description, and publishes that as the calling thread's error information. Reading the thread's
 * information also removes it, so code that only wants to look must put it back.
 */
#include "errorhandling/ComErrorRecord.h"

#include <cstdio>

#include "errorhandling/ResultCodes.h"
#include "platform/text.h"

namespace ErrorHandling {

CComErrorRecord CComErrorRecord::FromException(const Ostrel::Exception::CException& e) {
  CComErrorRecord r;
  r.result = e.result;
  r.description = e.message;
  return r;
}

CComErrorRecord CComErrorRecord::FromGenericError(const CGenericError& e) {
  CComErrorRecord r;
  // The code is used, not the result, because CGenericError::FromResult stores plain E_FAIL as the
  // result and keeps the specific value in the code.
  r.result = e.code;
  r.description = e.message;
  return r;
}

CComErrorRecord CComErrorRecord::FromComError(const platform::ComError& e) {
  CComErrorRecord r;
  r.result = e.Error();
  r.description = platform::WideToNarrow(e.Description());
  return r;
}

CComErrorRecord CComErrorRecord::FromStdException(const std::exception& e) {
  CComErrorRecord r;
  r.result = ResultCode::UnexpectedException;
  r.description = std::string("A std exception was caught: ") + e.what();
  return r;
}

CComErrorRecord CComErrorRecord::FromResult(std::int32_t result, const std::string& message) {
  CComErrorRecord r;
  r.result = result;
  r.description = message;
  // Success and cancellation keep their message as given and leave the thread's information alone.
  if (result < 0 && result != ResultCode::Cancelled) {
    std::string current;
    // Fetched even if the message is already specific, which clears old information from the
    // thread.
    GetErrorInfoDescription(&current);
    if (IsGenericMessage(r.description)) r.description = current;
    if (IsGenericMessage(r.description)) {
      char text[64];
      std::snprintf(text, sizeof text, "caught an unexpected COM error %08x", static_cast<std::uint32_t>(result));
      // The table's text wins over the one formatted here, except for InternalError.
      r.description = GetResultMessage(result, text);
    }
  }
  return r;
}

CComErrorRecord CComErrorRecord::FromMfcException(platform::CLibException* e) {
  CComErrorRecord r;
  // The description stays empty, so Publish falls back to information already on the thread.
  if (e == nullptr) {
    r.result = ResultCode::UnexpectedException;
    return r;
  }
  if (dynamic_cast<platform::CLibMemoryException*>(e) != nullptr) {
    r.result = ResultCode::OutOfMemory;
  } else {
    r.result = ResultCode::UnexpectedException;
    char text[1024] = {};
    e->GetErrorMessage(text, sizeof text);
    r.description = text;
  }
  // Comes last, as the message is read from the exception.
  e->Delete();
  return r;
}

std::int32_t CComErrorRecord::Publish() const {
  if (!description.empty()) {
    PublishErrorInfo(*interfaceId, description);
    return result;
  }
  std::shared_ptr<platform::ErrorInfo> current;
  if (platform::GetErrorInfo(0, &current) != platform::S_OK || !current) {
    PublishErrorInfo(*interfaceId, GetResultMessage(result, std::string()));
  } else {
    // Reading took the information off the thread, so it is set again for the host.
    platform::SetErrorInfo(0, std::move(current));
  }
  return result;
}

void GetErrorInfoDescription(std::string* out) {
  out->clear();
  std::shared_ptr<platform::ErrorInfo> info;
  if (platform::GetErrorInfo(0, &info) == platform::S_OK && info) *out = platform::WideToNarrow(info->Description());
}

bool IsGenericMessage(const std::string& text) {
  // The first letters are left out so that both Caught and caught match, as do Failed and failed.
  return text.empty() || text.find("aught an unexpected") != std::string::npos ||
         text.find("ailed with only") != std::string::npos;
}

platform::HRESULT PublishErrorInfo(const platform::GUID& interfaceId, const std::string& text) {
  std::shared_ptr<platform::ErrorInfo> info;
  platform::HRESULT hr = platform::CreateErrorInfo(&info);
  if (platform::Failed(hr)) return hr;
  info->SetDescription(platform::NarrowToWide(text));
  info->SetGuid(interfaceId);
  return platform::SetErrorInfo(0, std::move(info));
}

platform::HRESULT PublishErrorText(const std::string& text) { return PublishErrorInfo(platform::GUID_NULL, text); }

}  // namespace ErrorHandling
