#pragma once
// The reader through which the NCOALink tables and loaders read their files.
//
// The object holds only the identity of the file (its path text, the size
// taken at Open and an open flag). The stream and the read position belong
// to the calling thread: each thread that touches a file gets its own stream
// for that path text from a per-thread registry, opened on its first use and
// kept until a Close for that path on the same thread or the end of the
// thread. Lookups on different threads therefore never share a position, and
// the reader takes no lock. Two readers with the same path text on one
// thread share that thread's stream and position.
//
// Sizes and positions are 32-bit: a file of 4 GiB or more is refused at
// Open. Errors travel as ErrorHandling::CGenericError: returned by Open,
// Close and Seek, thrown by Read and ReadLine.

#include <cstdint>
#include <ios>
#include <string>

#include "errorhandling/GenericError.h"
#include "platform/cstring.h"

namespace NcoaLink {

using ErrorHandling::CGenericError;

class CNcoaFastFile {
 public:
  CNcoaFastFile() = default;
  // As Close when open, its result discarded.
  ~CNcoaFastFile();
  CNcoaFastFile(const CNcoaFastFile&) = delete;
  CNcoaFastFile& operator=(const CNcoaFastFile&) = delete;

  // Opens the file (closing first when open). A missing file gives type 2
  // "Can't open '<path>'\tFile does not exist."; a file that cannot be opened
  // gives the system's error (type 4); a file of 4 GiB or more is refused
  // with type 4. A failing file-system query raises
  // std::filesystem::filesystem_error.
  CGenericError Open(const platform::CString& path);
  // Drops the calling thread's stream for the path; type 5 "File is not
  // open." when not open.
  CGenericError Close();

  bool IsOpen() const { return isOpen_; }
  // The size taken at Open; 0 while closed.
  std::uint32_t GetSize() const { return isOpen_ ? size_ : 0; }
  const std::string& GetPath() const { return path_; }

  // Whether the calling thread's position is at or past the size; false on a
  // closed reader.
  bool IsEOF() const;
  // Reads exactly count bytes at the calling thread's position and returns
  // count. Throws type 5 on a closed reader, type 2 for a null buffer, type 3
  // "End of File." when the bytes would cross the end (nothing is read), and
  // type 4 when the stream delivers fewer bytes than asked or failed to open
  // on this thread.
  std::uint32_t Read(void* buffer, std::uint32_t count) const;
  // Reads up to the next line feed (not stored; a carriage return before it
  // stays). False when the end of the file was hit, the text read so far
  // being in line. Throws type 5 on a closed reader and type 4 when the
  // stream fails otherwise. The position is not changed.
  bool ReadLine(std::string& line) const;
  // Moves the calling thread's position; a position equal to the size is
  // allowed. Type 5 when closed, type 3 past the end, the system's error
  // (position then 0xFFFFFFFF) when the stream cannot move.
  CGenericError Seek(std::uint32_t position) const;
  // Seek, then Read; false (nothing read) when the seek fails.
  bool SeekAndRead(std::uint32_t position, std::uint32_t count, void* buffer) const;

  // Whether the path exists. A failing file-system query raises
  // std::filesystem::filesystem_error.
  static bool Exists(const platform::CString& path);

 private:
  std::string path_;
  std::ios_base::openmode openMode_ = std::ios_base::in | std::ios_base::binary;
  bool isOpen_ = false;
  std::uint32_t size_ = 0;
};

}  // namespace NcoaLink
