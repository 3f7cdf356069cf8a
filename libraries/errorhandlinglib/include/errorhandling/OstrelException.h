#pragma once
// The exception family raised by the engine's data-file and library code.

#include <cstdint>
#include <exception>
#include <string>

#include "errorhandling/GenericError.h"

namespace Ostrel::Exception {

class CException : public std::exception {
 public:
  // message = the result's text (or the given text when the result has none),
  // followed by the thread's pending detail text when one was set (which is
  // then cleared). text and source may be null.
  static CException CExceptionFromResult(std::int32_t result, const char* text, const char* source);
  static CException CExceptionFromGenericError(const ErrorHandling::CGenericError& error);

  const char* what() const noexcept override { return message.c_str(); }

  std::string message;
  const char* source = "";
  std::int32_t result = 0;

 protected:
  CException() = default;
};

// An exception raised by one of the engine's own libraries. The source names
// the class; an empty message is replaced by that text.
class CLibraryException : public CException {
 public:
  static constexpr const char* kSource = "A Ostrel::Exception::CLibraryException was thrown.";

  CLibraryException(std::int32_t resultCode, const std::string& text);
};

// Sets the detail that the next CException built from a result code on this
// thread appends to its message (a component that rejects a value sets it
// before reporting the failure). The text must outlive its use; null clears.
void SetPendingDetailText(const char* text);

}  // namespace Ostrel::Exception
