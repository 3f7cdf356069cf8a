#pragma once
// The one exception of the support library: a broken precondition
// (assertion), a bad parameter or a value error, with what went wrong, where
// (function, its scope, source file and line), three small codes and the
// moment it was made. It is thrown by value.

#include <cstdint>
#include <string>

namespace dx {

// Kinds the library raises.
constexpr int kAssertionFailed = 1;
constexpr int kParameterAssertionFailed = 2;
constexpr int kValueError = 9;
// Reasons and the level the library's throw sites give.
constexpr int kReasonAssertion = 26;
constexpr int kReasonParameter = 28;
constexpr int kReasonKeyKind = 34;
constexpr int kLevelError = 4;

class Exception {
 public:
  Exception() = default;
  // The file is kept from after its last backslash; the scope is the function
  // text before its last "::" (all of it when it holds none).
  Exception(int kind, const std::string& message, const std::string& function, const std::string& file, int line,
            int reason, int level);
  virtual ~Exception() = default;

  const std::string& Scope() const { return scope_; }
  const std::string& Message() const { return message_; }
  const std::string& Function() const { return function_; }
  const std::string& File() const { return file_; }
  int Line() const { return line_; }
  int Kind() const { return kind_; }
  int Reason() const { return reason_; }
  int Level() const { return level_; }
  // The system time (UTC) at construction in 100-nanosecond intervals since
  // 1601-01-01.
  std::int64_t Time() const { return time_; }

 private:
  std::string scope_;
  std::string message_;
  std::string function_;
  std::string file_;
  int line_ = 0;
  int kind_ = 0;
  int reason_ = 0;
  int level_ = 0;
  std::int64_t time_ = 0;
};

}  // namespace dx
