#pragma once
// The class library's exceptions: thrown by pointer, caught by pointer, and
// released by the catcher with Delete().

#include <cstddef>
#include <string>

#include "platform/errors.h"

namespace platform {

class CLibException {
 public:
  virtual ~CLibException() = default;
  // Writes the exception's message, NUL-terminated and cut to fit, into buffer;
  // false when the exception has no message.
  virtual bool GetErrorMessage(char* buffer, std::size_t size) const;
  virtual std::string Message() const = 0;
  void Delete() { delete this; }

 protected:
  CLibException() = default;
};

// Memory could not be allocated.
class CLibMemoryException final : public CLibException {
 public:
  std::string Message() const override;
};

// A call failed with a result code.
class CLibResultException final : public CLibException {
 public:
  explicit CLibResultException(HRESULT result) : result_(result) {}
  HRESULT Result() const { return result_; }
  std::string Message() const override;

 private:
  HRESULT result_;
};

[[noreturn]] void ThrowMemoryException();
[[noreturn]] void ThrowResultException(HRESULT result);

}  // namespace platform
