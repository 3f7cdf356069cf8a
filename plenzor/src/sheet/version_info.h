#pragma once
// Reading a module's version record: the fixed version, single strings and
// the version text that the about box shows. An empty file name means the
// process's executable.

#include <cstdint>
#include <string>

namespace plenzor {

// The file version words and the file flags (as stored, unmasked); all 0
// and false when the file has no version record.
bool GetFixedFileVersion(const std::string& file, std::uint32_t& ms, std::uint32_t& ls, std::uint32_t& fileFlags);
// A string of the record in the language of its first translation, else in
// US English with the Windows Latin-1 code page; empty when none.
std::string GetVersionInfoString(const std::string& file, const std::string& name);
// "a.b.c.d" with at least `digits` digits each; empty for version 0.
std::string FormatFileVersion(std::uint32_t ms, std::uint32_t ls, int digits);
// The "FileVersion" string, else the fixed version.
std::string GetFileVersionString(const std::string& file);
// The version with its comments and a debug mark, after the prefix.
std::string GetVersionText(const std::string& prefix, const std::string& file);

}  // namespace plenzor
