#pragma once
// Pieces of paths in the Windows form: "\" and "/" both separate folders and
// a drive ends at ":".

#include <string>
#include <string_view>

namespace plenzor::shared {

bool IsPathDelimiter(char c);
// Up to and including the last delimiter or ":"; empty when there is none.
std::string ExtractFilePath(std::string_view fileName);
// What follows the last delimiter or ":".
std::string ExtractFileName(std::string_view fileName);
// "C:" of "C:\x", "\\server\share" of "\\server\share\x"; empty otherwise.
std::string ExtractFileDrive(std::string_view fileName);
// The extension of the file name part, with its dot; empty when none.
std::string ExtractFileExt(std::string_view fileName);
// The file name with its extension replaced (or the extension appended).
std::string ChangeFileExt(std::string_view fileName, std::string_view extension);

}  // namespace plenzor::shared
