#pragma once
// Error messages made of a caller's text, the system's text for a code and
// the code itself, and the exceptions that carry them.

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace plenzor::shared {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message = {}) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

// An operation called on a class that leaves it to derived classes.
class EAbstractError : public Exception {
 public:
  EAbstractError() : Exception("Abstract Error") {}
};

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

class EFileError : public EStreamError {
 public:
  explicit EFileError(std::string message = {}, std::int32_t code = 0) : EStreamError(std::move(message)), ErrorCode(code) {}
  std::int32_t ErrorCode;
};

class EWin32Error : public Exception {
 public:
  explicit EWin32Error(std::string message = {}, std::uint32_t code = 0) : Exception(std::move(message)), ErrorCode(code) {}
  std::uint32_t ErrorCode;
};

class EOleSysError : public Exception {
 public:
  explicit EOleSysError(std::string message = {}, platform::HRESULT code = 0, int helpContext = 0)
      : Exception(std::move(message)), ErrorCode(code), HelpContext(helpContext) {}
  platform::HRESULT ErrorCode;
  int HelpContext;
};

// How ComposeErrorText writes the code: not at all, "%d", or "%.8x".
enum class CodeFormat { None, Decimal, Hex8 };

// The system's text for a code with "%1".."%9" replaced by the arguments
// (inserts stay as they are without arguments), trailing blanks, control
// characters and full stops removed; empty when the system has none.
std::string FormatMessageText(std::uint32_t code, const std::vector<std::string>* arguments = nullptr);
// FormatMessageText, keeping the thread's last error as it was.
std::string SystemErrorText(std::uint32_t code, const std::vector<std::string>* arguments = nullptr);

std::string ComposeErrorText(const std::string& message, std::string systemText, std::uint32_t code,
                             CodeFormat format);
std::string Win32ErrorText(const std::string& message, std::uint32_t code);
std::string OleErrorText(const std::string& message, platform::HRESULT result);

// Raise with the thread's last error: an EWin32Error carrying its code.
[[noreturn]] void RaiseWin32Error(const std::string& message);
[[noreturn]] void RaiseLastWin32Error(const std::string& message);

// Raise EOleSysError when the result is a failure.
void OleCheck(platform::HRESULT result);
void OleCheck(platform::HRESULT result, const std::string& message);

}  // namespace plenzor::shared
