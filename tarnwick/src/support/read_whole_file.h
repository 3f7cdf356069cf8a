#pragma once
// Whole text files read as the directory's loaders read them: in text mode,
// so a CR that stands before an LF is dropped (Linux streams keep it).

#include <memory>
#include <optional>
#include <string>

// The file's text; nothing when it cannot be opened.
std::optional<std::string> ReadTextFile(const std::string& path);

// The file's text in a new block, terminated after the bytes read; null
// when the file cannot be opened or holds nothing.
std::unique_ptr<char[]> ReadWholeFile(const std::string& path);
