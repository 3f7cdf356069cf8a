#pragma once
// Reading the line files of the data manager's key-map builders.

#include <string>

#include "ncoalinkserver/NcoaFastFile.h"
#include "platform/cstring.h"

namespace NcoaLink {

// Calls onLine with every line of the file (without its line feed; a
// carriage return before it stays), the last one too when no line feed ends
// it; an empty remainder is no line. A file that does not open raises the
// reader's type 5 error.
template <typename OnLine>
void ForEachListLine(const platform::CString& path, OnLine onLine) {
  CNcoaFastFile file;
  file.Open(path);
  std::string line;
  while (true) {
    const bool more = file.ReadLine(line);
    if (!more && line.empty()) break;
    onLine(line);
    if (!more) break;
  }
}

}  // namespace NcoaLink
