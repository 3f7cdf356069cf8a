// Paths of the engines' table files: the folder a host gives, joined with
// the file's own name.
#pragma once

#include <cstddef>
#include <string>

namespace zemmitt {

// The folder without surrounding white space, at most size - 1 characters
// (a null folder is empty).
std::string trimmed_directory(const char* directory, std::size_t size);

// Appends the file name, with a '/' before it unless the folder is empty or
// already ends in a separator ('\', '/' or ':').
void append_file_name(std::string& path, const char* name);

// True for a non-empty path naming a regular file this process may read.
bool is_readable_file(const char* path);

}  // namespace zemmitt
