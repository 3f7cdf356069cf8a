/*
 * Fills in the exception when it is made: the scope is cut from the function text, the file is
 * shortened and the system time is taken.
 */
#include "support/exception.h"

#include "platform/clock.h"

namespace dx {

namespace {

// Only backslashes count; a path with forward slashes is kept whole.
std::string FileAfterLastBackslash(const std::string& file) {
  const auto slash = file.rfind('\\');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

// "String::Format" gives "String"; "ValueAsString" gives itself.
std::string ScopeOfFunction(const std::string& function) {
  const auto colons = function.rfind("::");
  return colons == std::string::npos ? function : function.substr(0, colons);
}

}  // namespace

Exception::Exception(int kind, const std::string& message, const std::string& function, const std::string& file,
                     int line, int reason, int level)
    : scope_(ScopeOfFunction(function)),
      message_(message),
      function_(function),
      file_(FileAfterLastBackslash(file)),
      line_(line),
      kind_(kind),
      reason_(reason),
      level_(level),
      time_(platform::SystemTime100ns()) {}

}  // namespace dx
