#pragma once
// The library's version record, carried by every module built with this
// code: translation 0409 (US English) with code page 04B0, the product name
// and the product version text.

#include <string>

// The file of the module that holds this code: libtarnwick.so, or a program
// linked with the library's internals.
std::string LibraryModuleFile();
