#pragma once
// Settings files of sections and "key=value" entries, with the behaviour hosts
// of these engines rely on:
// - section and key names compare without regard to ASCII case, and names and
//   values are trimmed of blanks and tabs;
// - a missing file, section or key sets the thread's last error to
//   ERROR_FILE_NOT_FOUND (a successful read sets it to 0);
// - a text cut to fit the caller's buffer is reported by the returned length
//   (size - 1 for a single value, size - 2 for lists);
// - writing a section replaces its whole content; writing creates the file;
// - a file given by bare name lives in SystemSettingsFolder();
// - an empty file name names no file: reads find nothing, writes fail with
//   ERROR_INVALID_PARAMETER.
// Every call holds one process-wide lock. Files are rewritten as a whole
// through a temporary file, so a reader never sees half a write.

#include <cstdint>
#include <string>

namespace platform {

// The file a settings-file name refers to.
std::string ProfilePath(const std::string& fileName);

// Value of key in section, or the default (null counts as empty). With a null
// key: the section's key names; with a null section: the file's section
// names; each list is a run of NUL-terminated names ended by one more NUL.
// Returns the number of characters copied, the final NUL not counted.
std::uint32_t ProfileReadString(const char* section, const char* key, const char* defaultText, char* buffer,
                                std::uint32_t size, const char* fileName);

// The section's entries as NUL-terminated texts "key=value" (lines without
// "=" as they stand), ended by one more NUL. Returns the characters copied,
// the final NUL not counted; 0 for a missing or empty section. A list cut to
// fit sets the last error to ERROR_MORE_DATA.
std::uint32_t ProfileReadSection(const char* section, char* buffer, std::uint32_t size, const char* fileName);

// The key's value as a decimal (or 0x hexadecimal) integer with an optional
// sign; the default when the key is missing; 0 when the value has no digits.
int ProfileReadInt(const char* section, const char* key, int defaultValue, const char* fileName);

// Writes value under key. A null value deletes the key; a null key deletes the
// section. False on failure, with the last error set.
bool ProfileWriteString(const char* section, const char* key, const char* value, const char* fileName);

// Replaces the section's content with the entries of data (NUL-terminated
// texts ended by an empty one). Null data deletes the section.
bool ProfileWriteSection(const char* section, const char* data, const char* fileName);

}  // namespace platform
