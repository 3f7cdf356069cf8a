#pragma once
// The exception of the SOFL bit-stream layer and of the file reader beneath
// it. Its result is 0x8004040E (data file unrecognised or corrupt); its text
// is the message it was made with.

#include <string>

#include "errorhandling/OstrelException.h"

namespace Ostrel::Exception {

// An exception raised by one of the engine's own libraries. The source names
// the class; an empty message is replaced by that text.
class CLibraryException : public CException {
 public:
  static constexpr const char* kSource = "A Ostrel::Exception::CLibraryException was thrown.";

  CLibraryException(std::int32_t resultCode, const std::string& text);
};

}  // namespace Ostrel::Exception

namespace Ostrel::FileHandling::SOFL {

class SOFLException : public Ostrel::Exception::CLibraryException {
 public:
  explicit SOFLException(const std::string& text);
};

}  // namespace Ostrel::FileHandling::SOFL
