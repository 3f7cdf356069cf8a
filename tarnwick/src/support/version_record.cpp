/*
 * Puts the version record into the module that links this code and finds that module's file
 * through the record's own symbol.
 */
#include "support/version_record.h"

#include "platform/process.h"
#include "platform/version_info.h"

// TARNWICK_PRODUCT_NAME, TARNWICK_PRODUCT_VERSION and TARNWICK_FIXED_VERSION
// come from the build (tarnwick/CMakeLists.txt).
OSTREL_VERSION_RECORD(
    "FileVersion " TARNWICK_FIXED_VERSION
    "\n"
    "ProductVersion " TARNWICK_FIXED_VERSION
    "\n"
    "FileFlags 0\n"
    "Translation 0409 04B0\n"
    "040904B0 CompanyName=Dunmere\n"
    "040904B0 FileDescription=ZIP+4 address lookup library\n"
    "040904B0 FileVersion=" TARNWICK_FIXED_VERSION
    "\n"
    "040904B0 InternalName=tarnwick\n"
    "040904B0 OriginalFilename=libtarnwick.so\n"
    "040904B0 ProductName=" TARNWICK_PRODUCT_NAME
    "\n"
    "040904B0 ProductVersion=" TARNWICK_PRODUCT_VERSION "\n");

// Asking by symbol rather than by file name gives the right file even when a program has the code
// linked in.
std::string LibraryModuleFile() { return platform::ModulePathOf(ostrel_version_record); }
