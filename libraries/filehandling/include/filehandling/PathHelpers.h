#pragma once
// Path texts taken apart and put together; "\" and "/" both separate the
// elements, and a drive ("C:") or server ("\\server") name begins the root.

#include <string>

namespace FileHandling {

// Full path of the host process's executable; empty when unknown.
std::string GetProcessFilePath();
// Folder of the engine library itself (without a final separator, except for
// a root folder).
std::string GetModuleDirectory();

// The last element.
std::string PathFileName(const std::string& path);
// The last element without its extension.
std::string PathStem(const std::string& path);
// The extension of the last element with its dot: from the last dot of the
// element, but none for ".", "..", a one-character name or a name whose only
// dot is its first character; a ":" suffix (a stream name) is not part of it.
std::string PathExtension(const std::string& path);
// The path without its last element and the separators before it; the root
// stays.
std::string PathParent(const std::string& path);
// The two joined with one separator; a second path that has a root replaces
// the first.
std::string JoinPath(const std::string& first, const std::string& second);
// True when the path exists; false also when that cannot be told.
bool PathExists(const std::string& path);

}  // namespace FileHandling
