/*
 * Builds the error values that the data file readers hand back, so that type, text and result code
 * for a given failure are chosen in one place. The builders only return an error, and the caller
 * decides whether to throw or return it; RaiseAddressFileCorrupt is the one that throws.
 * ErrorFromCaughtException goes the other way and turns an exception into such a value.
 * LocateAddressFile uses the builders to check that the address file is there before it is opened.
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

// The caller picks the error type while the result code is fixed. The type matters later, as the
// data file module adds a file name to DataFileCorrupt messages that lack one.
CGenericError FileCorruptError(std::int32_t type, const std::string& fileName) {
  return CGenericError::CGenericErrorWithStringAndCode(type, fileName + " has been corrupted.",
                                                       ResultCode::DatafileCorrupt);
}

CGenericError IncorrectFileTypeError(std::int32_t type, const std::string& fileName) {
  return CGenericError::CGenericErrorWithStringAndCode(type, fileName + " has incorrect file type.",
                                                       ResultCode::DatafileCorrupt);
}

CGenericError NewVersionError(std::int32_t type, std::int32_t code, const std::string& fileName) {
  return CGenericError::CGenericErrorWithStringAndCode(type, fileName + " is a new version.", code);
}

CGenericError UnsupportedVersionError(const std::string& fileName) {
  return CGenericError::CGenericErrorWithStringAndCode(
      ErrorType::DataFileCorrupt, fileName + " is an unsupported version.", ResultCode::DatafileCorrupt);
}

// Carries neither a file name nor a result code of its own, since the place that throws it may not
// know the file.
CGenericError InvalidVersionNumberError() {
  return CGenericError::CGenericErrorWithText(ErrorType::DataFileCorrupt, "Invalid version number");
}

CGenericError InvalidFileVersionError() {
  return CGenericError::CGenericErrorWithText(ErrorType::InvalidArgument, "Initializing invalid file version.");
}

CGenericError NotOpenError() {
  return CGenericError::CGenericErrorWithTextAndCode(
      ErrorType::OutOfSequence, "Must Open a file before attempting to read.", ResultCode::CallSequence);
}

CGenericError MissingDirectoryError() {
  return CGenericError::CGenericErrorWithTextAndCode(ErrorType::InvalidArgument, "Directory does not exist.",
                                                     ResultCode::DatafileNotFound);
}

CGenericError MissingFileError(const std::string& fileName) {
  return CGenericError::CGenericErrorWithStringAndCode(ErrorType::InvalidArgument, fileName + " does not exist.",
                                                       ResultCode::DatafileNotFound);
}

CGenericError AddressFileCorruptError() { return FileCorruptError(ErrorType::DataFileCorrupt, "Address.cas"); }

void RaiseAddressFileCorrupt() { throw AddressFileCorruptError(); }

CGenericError AddressFileOutOfMemoryError() {
  return CGenericError::CGenericErrorWithTextAndCode(ErrorType::OutOfMemory, "Out of memory.",
                                                     ResultCode::OutOfMemory);
}

CGenericError LocateAddressFile(const FileHandling::CFileLocation& location, FileHandling::CFileLocation& file) {
  if (!location.DirectoryExists()) return MissingDirectoryError();
  // The output is written before the file is looked for, so it is changed even when the file turns
  // out to be missing. Only a missing directory leaves it untouched.
  file = location;
  if (file.GetFileName().empty()) file.SetFileName(u"Address.cas");
  if (!file.FileExists()) return MissingFileError("Address.cas");
  return CGenericError::NoError();
}

CGenericError ErrorFromCaughtException() {
  try {
    // Rethrows the current exception to sort it by type. This works only while a handler is
    // active; without one the bare throw ends the program.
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
    // Catches thrown values of any other type, so that nothing escapes this function as an
    // exception.
    return CGenericError::CGenericErrorWithTextAndCode(ErrorType::FailedResult, "An unknown exception was caught.",
                                                       ResultCode::UnexpectedException);
  }
}

}  // namespace AddressMatching::DataFiles
