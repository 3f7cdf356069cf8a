#pragma once
// Read-only container files, and read-only files whose owner loads chosen
// stretches into memory once so that later reads inside them cost a copy.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "filehandling/OstrelFile.h"

namespace FileHandling {

// A container file that may only be opened for reading.
class COstrelAdvancedFile : public COstrelFile {
 public:
  // Any access beyond reading: type 2 "OpenFile only accepts the read
  // property", and the file is not touched.
  ErrorHandling::CGenericError Open(const CFileLocation& location, const CFileAccess& access) override;
  // Closes; reports no error, also when the file was not open.
  ErrorHandling::CGenericError Close() override;
};

// One loaded stretch of a cache file.
struct COstrelCacheFilePart {
  std::int32_t id = 0;
  FilePosition start = 0;
  FilePosition length = 0;  // bytes actually cached
  FilePosition end = 0;     // start + length
  bool loaded = false;
  std::vector<std::uint8_t> data;
};

// A read-only file with parts held in memory. Its current position belongs to
// the object, not to a thread: owners use it from one thread at a time.
class COstrelCacheFile : public COstrelAdvancedFile {
 public:
  COstrelCacheFile() = default;
  ~COstrelCacheFile() override;

  // Drops every part, then closes.
  ErrorHandling::CGenericError Close() override;
  // A position inside a loaded part is taken without touching the file.
  ErrorHandling::CGenericError Seek(FilePosition position) override;
  ErrorHandling::CGenericError SeekToStart() override;
  ErrorHandling::CGenericError SeekToEnd() override;
  // Served from a part that holds the whole read, else from the file.
  std::uint32_t Read(void* buffer, std::uint32_t count) override;
  bool IsEOF() override;
  FilePosition GetPosition() override;

  // Loads length bytes at start (fewer at the end of the file, none when
  // start lies beyond it) and returns the new part's process-wide id.
  std::int32_t AddCachedPart(FilePosition start, std::uint32_t length);

 private:
  void LoadPart(COstrelCacheFilePart& part, FilePosition start, std::uint32_t length);

  std::optional<FilePosition> cachedPosition_;
  std::deque<std::shared_ptr<COstrelCacheFilePart>> parts_;
};

}  // namespace FileHandling
