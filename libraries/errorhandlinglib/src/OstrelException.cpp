#include "errorhandling/OstrelException.h"

namespace Ostrel::Exception {

namespace {
// Kept per thread: a detail set while one thread rejects a value must not end
// up in the report of a failure on another thread.
thread_local const char* pendingDetail = nullptr;
}  // namespace

void SetPendingDetailText(const char* text) { pendingDetail = text; }

CException CException::CExceptionFromResult(std::int32_t result, const char* text, const char* source) {
  CException e;
  e.result = result;
  e.source = source != nullptr ? source : "";
  e.message = ErrorHandling::GetResultMessage(result, text != nullptr ? text : "");
  if (pendingDetail != nullptr) {
    e.message += pendingDetail;
    pendingDetail = nullptr;
  }
  return e;
}

CLibraryException::CLibraryException(std::int32_t resultCode, const std::string& text) {
  result = resultCode;
  source = kSource;
  message = text.empty() ? std::string(kSource) : text;
}

CException CException::CExceptionFromGenericError(const ErrorHandling::CGenericError& error) {
  CException e;
  e.result = error.code;
  e.message = error.message;
  e.source = "";
  return e;
}

}  // namespace Ostrel::Exception
