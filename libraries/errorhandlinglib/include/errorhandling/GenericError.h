#pragma once
// The error object that travels through the engine: returned by value from
// operations that may fail, or thrown.

#include <cstdint>
#include <exception>
#include <string>

namespace ErrorHandling {

// What kind of failure an error object describes.
namespace ErrorType {
constexpr std::int32_t None = 0;
constexpr std::int32_t InvalidArgument = 2;
constexpr std::int32_t OutOfRange = 3;
constexpr std::int32_t SystemError = 4;
constexpr std::int32_t OutOfSequence = 5;
constexpr std::int32_t OutOfMemory = 6;
constexpr std::int32_t UnknownValue = 7;
constexpr std::int32_t DataFileCorrupt = 8;
constexpr std::int32_t Cancelled = 9;
constexpr std::int32_t FailedResult = 11;
}  // namespace ErrorType

class CGenericError : public std::exception {
 public:
  // No error.
  CGenericError() = default;

  // Builders. A type other than 0 without a result gets E_FAIL as result.
  static CGenericError CGenericErrorOfType(std::int32_t type);
  static CGenericError CGenericErrorWithText(std::int32_t type, const char* text);
  static CGenericError CGenericErrorWithString(std::int32_t type, const std::string& text);
  static CGenericError CGenericErrorWithTextAndCode(std::int32_t type, const char* text, std::int32_t code);
  static CGenericError CGenericErrorWithStringAndCode(std::int32_t type, const std::string& text, std::int32_t code);
  static CGenericError CGenericErrorWithWideStringAndCode(std::int32_t type, const std::u16string& text,
                                                          std::int32_t code);
  // Type 11 for a negative result, else 0; result and code both the result.
  static CGenericError CGenericErrorFromResult(const std::string& text, std::int32_t result);

  // The shared no-error object.
  static const CGenericError& NoError();
  // An error from the calling thread's last system error; see the source for
  // how the message is made.
  static CGenericError FromLastError(const std::string& text);
  // An error for an engine result code.
  static CGenericError FromResult(std::int32_t code, const std::string& message = std::string());
  // An error whose description is the calling thread's current error
  // information (which is consumed).
  static CGenericError FromErrorInfo(std::int32_t code);

  // Returns when there is no error; otherwise publishes the message as the
  // thread's error information and throws a copy of this object.
  void ThrowIfError() const;

  // Replaces the message; a null text empties it.
  void SetMessage(const char* text);

  bool IsError() const { return type != ErrorType::None; }
  const char* what() const noexcept override { return message.c_str(); }

  std::int32_t type = ErrorType::None;
  std::int32_t result = 0;
  std::int32_t code = 0;
  std::string message;
};

// The description of a result code: the table's text, or the given text, or a
// text naming the code.
std::string GetResultMessage(std::int32_t code, const std::string& text);
// Looks the code up in the table of result texts.
bool FindResultMessage(std::int32_t code, std::string* out);

}  // namespace ErrorHandling
