#pragma once
// Paths as settings, files and callers write them: "\" and "/" both separate
// folders, and a drive prefix such as "C:" (which names nothing here) is
// dropped. A file name that does not exist exactly is looked for
// case-insensitively in its folder.

#include <string>
#include <string_view>

namespace platform {

// The path with "/" separators and without a drive prefix. "\\server\share"
// becomes "//server/share".
std::string NativePath(std::string_view path);

// NativePath; then, when that path does not exist, every component that is
// missing is replaced by the first entry of its folder (in byte order) that
// equals it ignoring ASCII case. The result is the path that exists, or the
// native path when some component has no match.
std::string ResolvePath(std::string_view path);

// Whether two paths name one file: both resolved (ResolvePath), then
// compared in canonical form, so that two spellings of one file are equal.
// False when either path cannot be brought into canonical form.
bool SameFile(std::string_view a, std::string_view b);

bool PathExists(std::string_view path);
bool IsDirectory(std::string_view path);
bool IsRegularFile(std::string_view path);

// The folder and the file name of a path written with either separator.
std::string FolderOfPath(std::string_view path);
std::string FileNameOfPath(std::string_view path);

// True when the text names a file only: no separator and no drive.
bool IsBareFileName(std::string_view path);

// The folder that stands in for the system folder in which settings files
// given by bare name live: $OSTREL_WINDOWS_DIR, else ~/.config/ostrel/windows.
std::string SystemSettingsFolder();

// The folder that holds the registry stand-in: $OSTREL_REGISTRY_DIR, else
// ~/.config/ostrel/registry.
std::string RegistryFolder();

// The machine-wide application data folder: $OSTREL_COMMON_APPDATA_DIR, else
// ~/.config/ostrel/appdata.
std::string CommonAppDataFolder();

// The user's own folder for temporary files that others must not read:
// $OSTREL_TEMP_DIR, else ~/.config/ostrel/temp.
std::string PrivateTempFolder();

// Creates a folder and its parents; true when it exists afterwards.
bool CreateFolders(std::string_view path);

}  // namespace platform
