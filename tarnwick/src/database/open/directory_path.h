#pragma once
// Paths of directory files: the folder text followed directly by a name that
// begins with a separator ("\out\out.ndx", "//str//name"), resolved as the
// platform resolves paths; and the bare name at the end of such a path.

#include <cstdint>
#include <string>
#include <string_view>

std::string MakeDirectoryPath(std::string_view folder, std::string_view name);
// The part after the last "\" or "/".
std::string_view EntryNameOfPath(std::string_view path);
// Grants write permission to a file that lacks it; true when it was changed.
bool MakeFileWritable(const std::string& path);
// Takes the owner's write permission away again.
void MakeFileReadOnly(const std::string& path);
// The size of a regular file (found as MakeDirectoryPath finds it); 0 for a
// missing file or anything else, the largest 32-bit value beyond 32 bits.
std::uint32_t DirectoryFileSize(const std::string& path);
