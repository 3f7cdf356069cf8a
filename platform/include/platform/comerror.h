#pragma once
// Per-thread error information, as a component object host reads it after a
// failed call: an interface identifier and a description. Reading the
// information takes it away from the thread.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/errors.h"

namespace platform {

struct GUID {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::uint8_t data4[8] = {};
  friend bool operator==(const GUID&, const GUID&) = default;
};

inline constexpr GUID GUID_NULL{};

class ErrorInfo {
 public:
  void SetDescription(std::u16string text) { description_ = std::move(text); }
  void SetGuid(const GUID& guid) { guid_ = guid; }
  void SetSource(std::u16string text) { source_ = std::move(text); }
  const std::u16string& Description() const { return description_; }
  const GUID& Guid() const { return guid_; }
  const std::u16string& Source() const { return source_; }

 private:
  std::u16string description_;
  std::u16string source_;
  GUID guid_{};
};

// Creates an empty error information object.
HRESULT CreateErrorInfo(std::shared_ptr<ErrorInfo>* out);
// Makes info (possibly null, which clears it) the calling thread's information.
HRESULT SetErrorInfo(std::uint32_t reserved, std::shared_ptr<ErrorInfo> info);
// Takes the calling thread's information: S_OK with it, S_FALSE when there is
// none (out is then null). The thread has none afterwards.
HRESULT GetErrorInfo(std::uint32_t reserved, std::shared_ptr<ErrorInfo>* out);

// A failed component call raised as an exception: its result and, when the
// callee published one, its error information.
class ComError {
 public:
  explicit ComError(HRESULT result, std::shared_ptr<ErrorInfo> info = nullptr)
      : result_(result), info_(std::move(info)) {}
  HRESULT Error() const { return result_; }
  const std::shared_ptr<ErrorInfo>& Info() const { return info_; }
  // The description of the carried information, or empty.
  std::u16string Description() const { return info_ ? info_->Description() : std::u16string(); }

 private:
  HRESULT result_;
  std::shared_ptr<ErrorInfo> info_;
};

}  // namespace platform
