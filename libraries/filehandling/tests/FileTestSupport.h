#pragma once
// Helpers shared by the file tests.

#include <string>

#include "filehandling/FileLocation.h"
#include "platform/text.h"

namespace filetest {

// The location of a file given by its full path.
inline FileHandling::CFileLocation At(const std::string& path) {
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  return location;
}

}  // namespace filetest
