#pragma once
// The LACSLink hint file made from its text list: one 9-byte record per
// line, the line's first 8 characters (a shorter line padded with blanks)
// and an LF. The list is read in text mode with a line buffer of 500
// bytes, so a line longer than 499 characters yields a record per piece.

#include <string>

// True when the source could be read and the destination written whole.
bool ConvertHintList(const std::string& sourcePath, const std::string& destinationPath);
