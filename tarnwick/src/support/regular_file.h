#pragma once
// Data files opened for reading: only regular files, found regardless of
// case, opened without waiting so that a pipe in a file's place cannot
// stall the caller.

#include <sys/stat.h>

#include <cstdio>
#include <string>

// A binary read stream on the file, with its status; null when the path
// names no regular file that can be opened.
std::FILE* OpenRegularFile(const std::string& path, struct stat& status);
