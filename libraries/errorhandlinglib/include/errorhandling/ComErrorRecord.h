#pragma once
// What an exported call reports when it fails: a result code for the host and
// a description published as the calling thread's error information.

#include <cstdint>
#include <exception>
#include <string>

#include "errorhandling/GenericError.h"
#include "errorhandling/OstrelException.h"
#include "platform/comerror.h"
#include "platform/libexception.h"

namespace ErrorHandling {

class CComErrorRecord {
 public:
  static CComErrorRecord FromException(const Ostrel::Exception::CException& e);
  static CComErrorRecord FromGenericError(const CGenericError& e);
  static CComErrorRecord FromComError(const platform::ComError& e);
  static CComErrorRecord FromStdException(const std::exception& e);
  // The description falls back to the thread's error information and then to
  // the result's own text when the message says nothing specific.
  static CComErrorRecord FromResult(std::int32_t result, const std::string& message);
  // Takes ownership of the exception and deletes it.
  static CComErrorRecord FromMfcException(platform::CLibException* e);

  // Publishes the description (or the result's text) as the calling thread's
  // error information and returns the result for the host.
  std::int32_t Publish() const;

  // Writes at most one log line about a failed record under the domain.
  // Defined with the logger.
  const CComErrorRecord& Log(const std::string& domain) const;

  std::int32_t result = 0;
  std::string description;
  const platform::GUID* interfaceId = &platform::GUID_NULL;
  std::string operation;
  const char* file = "";
  std::int32_t line = 0;
};

// The description of the thread's current error information (consumed);
// empty when there is none.
void GetErrorInfoDescription(std::string* out);
// True for texts that say nothing specific about a failure.
bool IsGenericMessage(const std::string& text);
platform::HRESULT PublishErrorInfo(const platform::GUID& interfaceId, const std::string& text);
platform::HRESULT PublishErrorText(const std::string& text);

}  // namespace ErrorHandling
