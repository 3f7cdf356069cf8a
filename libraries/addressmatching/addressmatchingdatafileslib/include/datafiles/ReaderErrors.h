#pragma once
// Errors and checks shared by the data-file readers: one builder per message,
// and the step that opens a reader and releases it again on failure.
//
// Codes: 0x8004040E data file corrupt, 0x8004040D data file not found,
// 0x8004040C call sequence. A builder that takes an error type is one whose
// readers report the message with different types; each keeps its own.

#include <cstdint>
#include <string>
#include <type_traits>

#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"

namespace AddressMatching::DataFiles {

// "<file> has been corrupted.", code 0x8004040E.
ErrorHandling::CGenericError FileCorruptError(std::int32_t type, const std::string& fileName);
// "<file> has incorrect file type.", code 0x8004040E.
ErrorHandling::CGenericError IncorrectFileTypeError(std::int32_t type, const std::string& fileName);
// "<file> is a new version." with the type and code the reader reports it with.
ErrorHandling::CGenericError NewVersionError(std::int32_t type, std::int32_t code, const std::string& fileName);
// Type 8, code 0x8004040E, "<file> is an unsupported version.".
ErrorHandling::CGenericError UnsupportedVersionError(const std::string& fileName);
// Type 8, "Invalid version number" (code E_FAIL).
ErrorHandling::CGenericError InvalidVersionNumberError();
// Type 2, "Initializing invalid file version." (code E_FAIL).
ErrorHandling::CGenericError InvalidFileVersionError();
// Type 5, code 0x8004040C, "Must Open a file before attempting to read.".
ErrorHandling::CGenericError NotOpenError();
// Type 2, code 0x8004040D, "Directory does not exist.".
ErrorHandling::CGenericError MissingDirectoryError();
// Type 2, code 0x8004040D, "<file> does not exist.".
ErrorHandling::CGenericError MissingFileError(const std::string& fileName);

// FileCorruptError of Address.cas with type 8.
ErrorHandling::CGenericError AddressFileCorruptError();
// Raises AddressFileCorruptError.
[[noreturn]] void RaiseAddressFileCorrupt();
// Raises AddressFileCorruptError unless the condition holds.
inline void CheckAddressFile(bool condition) {
  if (!condition) RaiseAddressFileCorrupt();
}
// Type 6, code 0x80040406, "Out of memory.".
ErrorHandling::CGenericError AddressFileOutOfMemoryError();

// Where Address.cas lies: the location, named "Address.cas" when it names no
// file. A missing folder gives MissingDirectoryError and a missing file
// MissingFileError of "Address.cas".
ErrorHandling::CGenericError LocateAddressFile(const FileHandling::CFileLocation& location,
                                               FileHandling::CFileLocation& file);

// The error object for the exception being handled; call only inside a catch
// block. An error object is returned as it is; running out of memory gives
// the out-of-memory error; an engine exception keeps its result; anything
// else gives code 0x800404B9 with the exception's text.
ErrorHandling::CGenericError ErrorFromCaughtException();

// Runs the step and returns the error it returns (no error for a step that
// returns nothing); whatever it raises becomes the error that convert gives
// for it, ErrorFromCaughtException unless said otherwise.
template <typename Step, typename Convert = ErrorHandling::CGenericError (*)()>
ErrorHandling::CGenericError CaughtAsError(Step&& step, Convert convert = &ErrorFromCaughtException) {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<Step&>>) {
      step();
      return ErrorHandling::CGenericError::NoError();
    } else {
      return step();
    }
  } catch (...) {
    return convert();
  }
}

// Opens a reader: runs the opening step as CaughtAsError does and, when that
// ends in an error, runs release so that the reader holds nothing of the
// failed attempt. Returns the error.
template <typename Open, typename Release, typename Convert = ErrorHandling::CGenericError (*)()>
ErrorHandling::CGenericError OpenOrRelease(Open&& open, Release&& release,
                                           Convert convert = &ErrorFromCaughtException) {
  ErrorHandling::CGenericError error = CaughtAsError(open, convert);
  if (error.IsError()) release();
  return error;
}

}  // namespace AddressMatching::DataFiles
