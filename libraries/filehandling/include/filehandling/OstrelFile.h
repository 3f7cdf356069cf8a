#pragma once
// The container-file classes through which every data file is read. A file
// object keeps one stream and one position per thread for its path, so one
// object can be read from several threads at once; two objects of one path
// on one thread share that thread's stream and position. A stream opened
// only for reading maps its file, so that a read costs a copy rather than a
// system call; the mapping shares the file system's cache, so reads see
// what is written to the file meanwhile. A mapped file must not be cut
// shorter while it is open.
//
// Positions and sizes are 64-bit; counts of a single read or write are
// 32-bit. Open, Close and positioning report failures as returned error
// objects; reads and writes raise them (ErrorHandling::CGenericError).

#include <atomic>
#include <cstdint>
#include <ios>
#include <string>

#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"

namespace FileHandling {

using FilePosition = std::uint64_t;

// How a file is opened.
struct CFileAccess {
  bool createIfMissing = false;  // create the file when it does not exist (needs write)
  bool truncateExisting = false;  // empty the file when it exists
  bool read = true;
  bool write = false;
};

// Read access only: what every reader of the engine passes.
inline constexpr CFileAccess kReadAccess{};

class IOstrelFile {
 public:
  virtual ~IOstrelFile() = default;
  virtual ErrorHandling::CGenericError Open(const CFileLocation& location, const CFileAccess& access) = 0;
  virtual ErrorHandling::CGenericError Close() = 0;
  virtual ErrorHandling::CGenericError Seek(FilePosition position) = 0;
  virtual ErrorHandling::CGenericError SeekToStart() = 0;
  virtual ErrorHandling::CGenericError SeekToEnd() = 0;
  // Reads up to count bytes; returns how many were read (fewer at the end of
  // the file).
  virtual std::uint32_t Read(void* buffer, std::uint32_t count) = 0;
  virtual bool IsEOF() = 0;
  virtual bool IsOpen() const = 0;
  virtual FilePosition GetSize() = 0;
  virtual FilePosition GetPosition() = 0;
  // Read through the object's own Read; returns the count actually read.
  virtual std::uint32_t ReadBytes(void* buffer, std::uint32_t count);

 protected:
  IOstrelFile() = default;
  IOstrelFile(const IOstrelFile&) = default;
  IOstrelFile& operator=(const IOstrelFile&) = default;
};

class COstrelFile : public IOstrelFile {
 public:
  COstrelFile() = default;
  // Closes the file (the calling thread's stream) and drops the result.
  ~COstrelFile() override;
  COstrelFile(const COstrelFile&) = delete;
  COstrelFile& operator=(const COstrelFile&) = delete;

  ErrorHandling::CGenericError Open(const CFileLocation& location, const CFileAccess& access) override;
  ErrorHandling::CGenericError Close() override;
  ErrorHandling::CGenericError Seek(FilePosition position) override;
  ErrorHandling::CGenericError SeekToStart() override;
  ErrorHandling::CGenericError SeekToEnd() override;
  std::uint32_t Read(void* buffer, std::uint32_t count) override;
  bool IsEOF() override;
  bool IsOpen() const override { return isOpen_; }
  // The file system's size of the path; kept until Close for files not open
  // for writing. A failed size query raises std::filesystem::filesystem_error.
  FilePosition GetSize() override;
  FilePosition GetPosition() override;

  // Opens the file named by a path (either separator).
  virtual ErrorHandling::CGenericError OpenPath(const std::string& path, const CFileAccess& access);
  // The location of the last Open (also after Close or a failed Open).
  virtual void GetFileLocation(CFileLocation& location) const;
  // The text up to the next line feed (a carriage return before it stays);
  // empty at the end of the file.
  virtual std::string ReadLine();

  // Writes count bytes at the position; raises on failure.
  void Write(const void* buffer, std::uint32_t count);

  const std::string& path() const { return path_; }

 private:
  bool isOpen_ = false;
  std::ios_base::openmode mode_{};
  std::string path_;
  CFileAccess access_{};
  // Readers on several threads may ask for the size at once; the flag is
  // set only after the size is stored.
  std::atomic<FilePosition> cachedSize_{0};
  std::atomic<bool> sizeIsCached_{false};
};

// A read-only window onto a stretch of a file; positions are relative to the
// window's start.
class COstrelFileSegment : public IOstrelFile {
 public:
  COstrelFileSegment() = default;
  COstrelFileSegment(FilePosition start, FilePosition length) : start_(start), length_(length) {}
  ~COstrelFileSegment() override = default;

  ErrorHandling::CGenericError Open(const CFileLocation& location, const CFileAccess& access) override;
  ErrorHandling::CGenericError Close() override;
  ErrorHandling::CGenericError Seek(FilePosition position) override;
  ErrorHandling::CGenericError SeekToStart() override;
  ErrorHandling::CGenericError SeekToEnd() override;
  // Raises "End of File." when the read would leave the window.
  std::uint32_t Read(void* buffer, std::uint32_t count) override;
  bool IsEOF() override;
  bool IsOpen() const override { return inner_.IsOpen(); }
  FilePosition GetSize() override { return length_; }
  FilePosition GetPosition() override;

  // Sets the window and opens the file without positioning it.
  ErrorHandling::CGenericError OpenAt(const CFileLocation& location, const CFileAccess& access, FilePosition start,
                                      FilePosition length);
  // Opens the file without positioning it.
  ErrorHandling::CGenericError OpenPath(const std::string& path, const CFileAccess& access);
  // A line as the file's ReadLine reads it, cut at the end of the window.
  std::string ReadLine();

 private:
  // Bytes from the thread's position to the window's end; raises "End of
  // File." when the position lies outside the window.
  FilePosition RemainingInWindow();

  FilePosition start_ = 0;
  FilePosition length_ = 0;
  COstrelFile inner_;
};

// The error of a record that the file ends inside of: type 8, code
// 0x8004040E.
ErrorHandling::CGenericError TruncatedRecordError();

// Reads a record of a fixed size. Fewer bytes than that (a truncated file)
// raise the corrupt-data-file error (type 8, code 0x8004040E).
void ReadFixedRecord(IOstrelFile& file, void* buffer, std::uint32_t count);

// Positions the file and raises the positioning error when there is one.
void SeekOrRaise(IOstrelFile& file, FilePosition position);

}  // namespace FileHandling
