/*
 * Builds the SOFL reader's exception: the caller's text under the DatafileCorrupt result code.
 */
#include "filehandling/SOFLException.h"

#include "errorhandling/ResultCodes.h"

namespace Ostrel::FileHandling::SOFL {

SOFLException::SOFLException(const std::string& text)
    : CLibraryException(ErrorHandling::ResultCode::DatafileCorrupt, text) {}

}  // namespace Ostrel::FileHandling::SOFL
