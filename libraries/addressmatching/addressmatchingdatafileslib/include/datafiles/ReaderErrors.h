#pragma once
// Errors and checks shared by the readers of Address.cas.

#include <cstdint>

#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"

namespace AddressMatching::DataFiles {

// Type 8, code 0x8004040E, "Address.cas has been corrupted.".
ErrorHandling::CGenericError AddressFileCorruptError();
// Raises AddressFileCorruptError.
[[noreturn]] void RaiseAddressFileCorrupt();
// Type 6, code 0x80040406, "Out of memory.".
ErrorHandling::CGenericError AddressFileOutOfMemoryError();

// Where Address.cas lies: the location, named "Address.cas" when it names no
// file. A missing folder gives "Directory does not exist." and a missing
// file "Address.cas does not exist." (type 2, code 0x8004040D).
ErrorHandling::CGenericError LocateAddressFile(const FileHandling::CFileLocation& location,
                                               FileHandling::CFileLocation& file);

// The error object for the exception being handled; call only inside a catch
// block. An error object is returned as it is; running out of memory gives
// the out-of-memory error; an engine exception keeps its result; anything
// else gives code 0x800404B9 with the exception's text.
ErrorHandling::CGenericError ErrorFromCaughtException();

}  // namespace AddressMatching::DataFiles
