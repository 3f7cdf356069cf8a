#pragma once
// A file of the directory opened through the standard streams, remembering
// its path, its open mode and its length; and the size of a file by path.
// Paths may use "\" or "/"; names are found regardless of case.

#include <cstdint>
#include <cstdio>

#include "support/text_buffer.h"

class DirectoryFile {
 public:
  DirectoryFile() = default;
  ~DirectoryFile();
  DirectoryFile(const DirectoryFile&) = delete;
  DirectoryFile& operator=(const DirectoryFile&) = delete;

  // 1 when the file is open, 0 otherwise. An empty path or mode changes
  // nothing. A mode holding "w" deletes the file first. A failed open keeps
  // the new path, no stream, and prints "Error <reason> for file <path>".
  int Open(const TextBuffer& path, const TextBuffer& mode);
  // Closes the stream; the texts and the byte count stay.
  void Close();

  std::FILE* Stream() const { return stream_; }
  std::int32_t ByteCount() const { return byteCount_; }
  // The writers add what they write.
  void AddBytes(std::int32_t count) { byteCount_ += count; }
  const TextBuffer& Path() const { return path_; }
  const TextBuffer& Mode() const { return mode_; }

 private:
  std::int32_t byteCount_ = 0;
  TextBuffer path_;
  TextBuffer mode_;
  std::FILE* stream_ = nullptr;
};

// The size of the file, 0 when it cannot be opened (or is empty); sizes
// beyond 32 bits read as the largest 32-bit value.
std::uint32_t FileByteSize(const char* path);
