#pragma once
// The exception of the bit-file reader and the SOFL layer above it. Its
// result is 0x8004040E (data file unrecognised or corrupt); its text is the
// message it was made with.

#include <string>

#include "errorhandling/OstrelException.h"

namespace Ostrel::FileHandling::SOFL {

class SOFLException : public Ostrel::Exception::CLibraryException {
 public:
  explicit SOFLException(const std::string& text);
};

}  // namespace Ostrel::FileHandling::SOFL
