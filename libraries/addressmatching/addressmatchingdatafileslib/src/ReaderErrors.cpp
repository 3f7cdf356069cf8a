/*
 * Builds the ready-made errors for Address.cas, finds that file from a caller's location and turns
 * a caught exception into an error object. Readers return these errors or throw them through
 * RaiseAddressFileCorrupt; ErrorFromCaughtException hands a thrown error object back as it was, so
 * both ways end in the same result for the caller of CaughtAsError or OpenOrRelease.
 */
#include "datafiles/ReaderErrors.h"

#include <new>
#include <string>

#include "errorhandling/OstrelException.h"
#include "errorhandling/ResultCodes.h"

namespace AddressMatching::DataFiles {

using ErrorHandling::CGenericError;
namespace ErrorType = ErrorHandling::ErrorType;
namespace ResultCode = ErrorHandling::ResultCode;

CGenericError AddressFileCorruptError() {
  return CGenericError::CGenericErrorWithTextAndCode(ErrorType::DataFileCorrupt, "Address.cas has been corrupted.",
                                                     ResultCode::DatafileCorrupt);
}

void RaiseAddressFileCorrupt() { throw AddressFileCorruptError(); }

CGenericError AddressFileOutOfMemoryError() {
  return CGenericError::CGenericErrorWithTextAndCode(ErrorType::OutOfMemory, "Out of memory.",
                                                     ResultCode::OutOfMemory);
}

CGenericError LocateAddressFile(const FileHandling::CFileLocation& location, FileHandling::CFileLocation& file) {
  if (!location.DirectoryExists()) {
    return CGenericError::CGenericErrorWithTextAndCode(ErrorType::InvalidArgument, "Directory does not exist.",
                                                       ResultCode::DatafileNotFound);
  }
  // From here on the caller's file is overwritten, even when the check below ends in an error.
  file = location;
  if (file.GetFileName().empty()) file.SetFileName(u"Address.cas");
  if (!file.FileExists()) {
    return CGenericError::CGenericErrorWithTextAndCode(ErrorType::InvalidArgument, "Address.cas does not exist.",
                                                       ResultCode::DatafileNotFound);
  }
  return CGenericError::NoError();
}

CGenericError ErrorFromCaughtException() {
  try {
    // Throws the current exception again so that the handlers below can sort it by type; with no
    // exception being handled this would end the process. std::bad_alloc derives from
    // std::exception, so its handler must stay ahead of that one to keep the out-of-memory code.
    throw;
  } catch (const CGenericError& e) {
    return e;
  } catch (const std::bad_alloc&) {
    return AddressFileOutOfMemoryError();
  } catch (const Ostrel::Exception::CException& e) {
    return CGenericError::CGenericErrorWithStringAndCode(ErrorType::FailedResult, e.message, e.result);
  } catch (const std::exception& e) {
    return CGenericError::CGenericErrorWithStringAndCode(
        ErrorType::FailedResult, std::string("A std exception was caught: ") + e.what(), ResultCode::UnexpectedException);
  } catch (...) {
    return CGenericError::CGenericErrorWithTextAndCode(ErrorType::FailedResult, "An unknown exception was caught.",
                                                       ResultCode::UnexpectedException);
  }
}

}  // namespace AddressMatching::DataFiles
