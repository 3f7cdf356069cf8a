/*
 * Opens a file through a resolved path and measures it by seeking to its end, leaving the stream
 * at the start. FileByteSize gets a length without a DirectoryFile object, from the file's status.
 */
#include "database/open/directory_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "database/open/directory_errors.h"
#include "platform/path.h"

DirectoryFile::~DirectoryFile() { Close(); }

void DirectoryFile::Close() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
}

int DirectoryFile::Open(const TextBuffer& path, const TextBuffer& mode) {
  if (path.Empty() || mode.Empty()) return 0;
  // Closing first means reusing the object cannot leak the earlier stream, and a failed open
  // leaves none.
  Close();
  const std::string resolved = platform::ResolvePath(path.Text());
  // Removing the name makes fopen create a new file instead of truncating the one there.
  if (mode.Contains("w")) ::unlink(resolved.c_str());
  std::FILE* stream = std::fopen(resolved.c_str(), mode.Text());
  if (stream == nullptr) {
    // Saved at once, since the calls below may change errno.
    const int error = errno;
    path_.Assign(path);
    DatabaseErrorText = "Error " + std::string(std::strerror(error)) + " for file " + path_.Text();
    return 0;
  }
  const long start = std::ftell(stream);
  std::fseek(stream, 0, SEEK_END);
  const long end = std::ftell(stream);
  std::fseek(stream, 0, SEEK_SET);
  stream_ = stream;
  byteCount_ = static_cast<std::int32_t>(end - start);
  path_.Assign(path);
  mode_.Assign(mode);
  return 1;
}

std::uint32_t FileByteSize(const char* path) {
  if (path == nullptr) return 0;
  std::FILE* stream = std::fopen(platform::ResolvePath(path).c_str(), "rb");
  if (stream == nullptr) return 0;
  struct stat status {};
  const int result = ::fstat(::fileno(stream), &status);
  std::fclose(stream);
  if (result != 0 || status.st_size < 0) return 0;
  // Without this cap a 5,000,000,000-byte file would wrap to 705,032,704.
  if (static_cast<std::uint64_t>(status.st_size) > UINT32_MAX) return UINT32_MAX;
  return static_cast<std::uint32_t>(status.st_size);
}
