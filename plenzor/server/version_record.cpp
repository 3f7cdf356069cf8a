// The library's version record: its file description is the extension
// class's description, and a debug build carries the debug flag.
#include "platform/version_info.h"
#include "server/extension_factory.h"

#ifdef PLENZOR_DEBUG_BUILD
#define PLENZOR_FILE_FLAGS "1"
#else
#define PLENZOR_FILE_FLAGS "0"
#endif

OSTREL_VERSION_RECORD(
    "FileVersion 1.0.0.0\n"
    "ProductVersion 1.0.0.0\n"
    "FileFlags " PLENZOR_FILE_FLAGS
    "\n"
    "Translation 0409 04E4\n"
    "040904E4 CompanyName=Jevra Software\n"
    "040904E4 FileDescription=" PLENZOR_CLASS_DESCRIPTION
    "\n"
    "040904E4 FileVersion=1.0.0.0\n"
    "040904E4 InternalName=Plenzor\n"
    "040904E4 OriginalFilename=libPlenzor.so\n"
    "040904E4 ProductName=Plenzor\n"
    "040904E4 ProductVersion=1.0.0.0\n");
