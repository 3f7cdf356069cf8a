/*
 * Builds the exceptions for SOFL reading: the base constructor fills in result code, source and
 * message, and SOFLException always passes DatafileCorrupt as the code.
 */
#include "suitelink/SOFLException.h"

#include "errorhandling/ResultCodes.h"

namespace Ostrel::Exception {

CLibraryException::CLibraryException(std::int32_t resultCode, const std::string& text) {
  result = resultCode;
  source = kSource;
  // An empty text is replaced by the source name.
  message = text.empty() ? std::string(kSource) : text;
}

}  // namespace Ostrel::Exception

namespace Ostrel::FileHandling::SOFL {

SOFLException::SOFLException(const std::string& text)
    : CLibraryException(ErrorHandling::ResultCode::DatafileCorrupt, text) {}

}  // namespace Ostrel::FileHandling::SOFL
