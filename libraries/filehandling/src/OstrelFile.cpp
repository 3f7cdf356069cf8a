#include "filehandling/OstrelFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "errorhandling/ResultCodes.h"
#include "platform/errors.h"
#include "platform/fileio.h"
#include "platform/path.h"
#include "platform/text.h"
#include "platform/thread_table.h"
#include "ReadMapping.h"

namespace FileHandling {

using ErrorHandling::CGenericError;
namespace ErrorType = ErrorHandling::ErrorType;

namespace {

constexpr const char* kNotOpen = "File is not open.";
constexpr const char* kPastEnd = "The position is past the end of the file.";
constexpr std::uint32_t kLineChunk = 1024;
constexpr FilePosition kNoPosition = ~FilePosition{0};

// One thread's stream of one path: a descriptor and the thread's position.
// The table that holds it closes the descriptor. A stream opened only for
// reading maps its file on its first read.
struct Stream {
  bool failed() const { return fd < 0; }

  int fd = -1;
  std::uint32_t openError = 0;  // system error number of a failed open
  FilePosition position = 0;
  bool readOnly = false;
  bool mapTried = false;
  std::unique_ptr<CReadMapping> mapping;  // null when the file is not mapped
};

void CloseStream(Stream& stream) {
  if (stream.fd >= 0) ::close(stream.fd);
  stream.fd = -1;
  stream.mapping.reset();
  stream.mapTried = false;
}

// The calling thread's streams by full path (compared byte by byte), with
// the few found last kept at hand: a file object mostly seeks and reads the
// same path over and over. Destroyed with the thread, which closes its
// streams.
class StreamTable {
 public:
  using Map = std::map<std::string, Stream>;
  using Entry = Map::value_type;

  StreamTable() = default;
  StreamTable(const StreamTable&) = delete;
  StreamTable& operator=(const StreamTable&) = delete;
  ~StreamTable() {
    for (auto& entry : streams_) CloseStream(entry.second);
  }

  // The entry of the path, added (with a stream not yet opened) when the
  // table has none; added tells which.
  Entry& Find(const std::string& path, bool& added) {
    for (std::size_t i = 0; i < recentCount_; ++i) {
      Entry* entry = recent_[i];
      if (entry->first == path) {
        added = false;
        if (i > 0) std::rotate(recent_.begin(), recent_.begin() + static_cast<std::ptrdiff_t>(i),
                               recent_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return *entry;
      }
    }
    const auto [it, inserted] = streams_.try_emplace(path);
    added = inserted;
    if (recentCount_ < recent_.size()) ++recentCount_;
    std::rotate(recent_.begin(), recent_.begin() + static_cast<std::ptrdiff_t>(recentCount_) - 1,
                recent_.begin() + static_cast<std::ptrdiff_t>(recentCount_));
    recent_[0] = &*it;
    return *it;
  }

  // Closes the stream of the path and forgets it.
  void Drop(const std::string& path) {
    const auto it = streams_.find(path);
    if (it == streams_.end()) return;
    recentCount_ = 0;
    CloseStream(it->second);
    streams_.erase(it);
  }

 private:
  Map streams_;
  // The entries found last, the latest first; they stay valid until an
  // entry is erased, which forgets them all.
  std::array<Entry*, 4> recent_{};
  std::size_t recentCount_ = 0;
};

// The calling thread's table; null once it is gone.
StreamTable* ThreadStreams() { return platform::ThreadTable<StreamTable>::Get(); }

// An error from a system error number; never "no error", even for 0.
CGenericError SystemError(std::uint32_t code) {
  platform::SetLastError(code != 0 ? code : platform::ERROR_INVALID_FUNCTION);
  return CGenericError::FromLastError(std::string());
}

CGenericError ErrnoError(int err) { return SystemError(platform::ErrorFromErrno(err)); }

CGenericError Error(std::int32_t type, const std::string& message) {
  return CGenericError::CGenericErrorWithString(type, message);
}

[[noreturn]] void Raise(const CGenericError& error) {
  error.ThrowIfError();
  throw error;  // not reached: every error raised here has a type
}

void OpenStream(Stream& stream, const std::string& path, std::ios_base::openmode mode, bool mayTruncate) {
  const bool in = (mode & std::ios_base::in) != 0;
  const bool out = (mode & std::ios_base::out) != 0;
  const bool trunc = (mode & std::ios_base::trunc) != 0;
  if ((!in && !out) || (trunc && !out)) {
    stream.openError = platform::ERROR_INVALID_PARAMETER;
    return;
  }
  int flags = O_CLOEXEC | (in && out ? O_RDWR : (out ? O_WRONLY : O_RDONLY));
  // Writing without reading, or with truncation, creates the file; only the
  // opening in Open empties it, never a later thread's first use.
  if (out && (!in || trunc)) flags |= O_CREAT | (mayTruncate ? O_TRUNC : 0);
  const std::string native = platform::ResolvePath(path);
  const int fd = ::open(native.c_str(), flags, 0666);
  if (fd < 0) {
    stream.openError = platform::ErrorFromErrno(errno);
    return;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    stream.openError = platform::ERROR_ACCESS_DENIED;
    return;
  }
  stream.fd = fd;
  stream.readOnly = !out;
}

// The calling thread's stream for the path, opened with the mode on a miss.
// A stream whose opening failed stays in the table until it is reported.
// Once the thread's table is gone (its streams are closed), every lookup
// finds a failed stream, so a late operation reports an error and opens
// nothing that no one would close.
Stream& FindStream(const std::string& path, std::ios_base::openmode mode, bool mayTruncate = false) {
  StreamTable* table = ThreadStreams();
  if (table == nullptr) {
    thread_local Stream closed;
    closed = Stream{};
    closed.openError = platform::ERROR_INVALID_HANDLE;
    return closed;
  }
  bool added = false;
  StreamTable::Entry& entry = table->Find(path, added);
  if (added) OpenStream(entry.second, path, mode, mayTruncate);
  return entry.second;
}

// Closes the calling thread's stream of the path and forgets it.
void DropStream(const std::string& path) {
  StreamTable* table = ThreadStreams();
  if (table != nullptr) table->Drop(path);
}

// The stream's open failure as an error; the failed stream is dropped so that
// the next operation of the thread opens the path again.
CGenericError FailedStreamError(const std::string& path, const Stream& stream) {
  const CGenericError error = SystemError(stream.openError);
  DropStream(path);
  return error;
}

// The mapping of a read-only stream's file, made on the first request; null
// for a stream open for writing and for a file that cannot be mapped.
const CReadMapping* MappingOf(Stream& stream) {
  if (!stream.readOnly) return nullptr;
  if (!stream.mapTried) {
    stream.mapTried = true;
    auto mapping = std::make_unique<CReadMapping>();
    if (mapping->Map(stream.fd)) stream.mapping = std::move(mapping);
  }
  return stream.mapping.get();
}

// Reads up to count bytes at the stream's position; -1 with errno on failure.
// A read inside the mapped file is a copy; one that reaches past it (the end
// of the file, or a file grown since) goes to the file.
long ReadAt(Stream& stream, void* buffer, std::uint32_t count) {
  const CReadMapping* mapping = MappingOf(stream);
  if (mapping != nullptr && mapping->CopyOut(buffer, count, stream.position)) return static_cast<long>(count);
  return static_cast<long>(platform::ReadFullyAt(stream.fd, buffer, count, stream.position));
}

}  // namespace

std::uint32_t IOstrelFile::ReadBytes(void* buffer, std::uint32_t count) { return Read(buffer, count); }

COstrelFile::~COstrelFile() {
  try {
    COstrelFile::Close();
  } catch (...) {
  }
}

CGenericError COstrelFile::Open(const CFileLocation& location, const CFileAccess& access) {
  const std::string full = platform::WideToNarrow(location.GetFullPath());
  Close();
  const bool exists = location.FileExists();

  std::ios_base::openmode mode{};
  if (exists || access.read) mode |= std::ios_base::in;
  if (access.write) mode |= std::ios_base::out;
  if (!exists && access.createIfMissing) mode |= std::ios_base::trunc;
  if (exists && access.truncateExisting) mode |= std::ios_base::out | std::ios_base::trunc;
  mode_ = mode;

  if (mode == std::ios_base::openmode{}) return Error(ErrorType::InvalidArgument, "File lacks read or write access.");
  if (!exists && mode == std::ios_base::in) {
    return Error(ErrorType::InvalidArgument, "Can't open '" + full + "'\tFile does not exist.");
  }

  mode_ |= std::ios_base::binary;
  path_ = full;
  Stream& stream = FindStream(path_, mode_, true);
  if (stream.failed()) return FailedStreamError(path_, stream);

  isOpen_ = true;
  // Writers start at the end of the file, readers at its start.
  const CGenericError positioned = access.write ? SeekToEnd() : SeekToStart();
  if (positioned.IsError()) {
    DropStream(path_);
    isOpen_ = false;
    return positioned;
  }
  access_ = access;
  return CGenericError::NoError();
}

CGenericError COstrelFile::Close() {
  if (!isOpen_) return Error(ErrorType::OutOfSequence, kNotOpen);
  DropStream(path_);
  sizeIsCached_ = false;
  isOpen_ = false;
  return CGenericError::NoError();
}

CGenericError COstrelFile::Seek(FilePosition position) {
  if (!isOpen_) return Error(ErrorType::OutOfSequence, kNotOpen);
  if (position > GetSize()) return Error(ErrorType::OutOfRange, kPastEnd);
  Stream& stream = FindStream(path_, mode_);
  if (stream.failed()) return FailedStreamError(path_, stream);
  stream.position = position;
  return CGenericError::NoError();
}

CGenericError COstrelFile::SeekToStart() {
  if (!isOpen_) return Error(ErrorType::OutOfSequence, kNotOpen);
  Stream& stream = FindStream(path_, mode_);
  if (stream.failed()) return FailedStreamError(path_, stream);
  stream.position = 0;
  return CGenericError::NoError();
}

CGenericError COstrelFile::SeekToEnd() {
  if (!isOpen_) return Error(ErrorType::OutOfSequence, kNotOpen);
  Stream& stream = FindStream(path_, mode_);
  if (stream.failed()) return FailedStreamError(path_, stream);
  struct stat st{};
  if (::fstat(stream.fd, &st) != 0) {
    stream.position = kNoPosition;
    return ErrnoError(errno);
  }
  stream.position = static_cast<FilePosition>(st.st_size);
  return CGenericError::NoError();
}

std::uint32_t COstrelFile::Read(void* buffer, std::uint32_t count) {
  if (!isOpen_) Raise(Error(ErrorType::OutOfSequence, kNotOpen));
  if (!access_.read) Raise(Error(ErrorType::InvalidArgument, "File is not open with Read Access."));
  if (buffer == nullptr) Raise(Error(ErrorType::InvalidArgument, "Buffer is invalid."));
  Stream& stream = FindStream(path_, mode_);
  if (stream.failed()) Raise(FailedStreamError(path_, stream));
  const long n = ReadAt(stream, buffer, count);
  if (n < 0) Raise(ErrnoError(errno));
  stream.position += static_cast<FilePosition>(n);
  return static_cast<std::uint32_t>(n);
}

bool COstrelFile::IsEOF() {
  if (!isOpen_) return false;
  return FindStream(path_, mode_).position >= GetSize();
}

FilePosition COstrelFile::GetSize() {
  if (!isOpen_) return 0;
  if (sizeIsCached_.load(std::memory_order_acquire)) return cachedSize_.load(std::memory_order_relaxed);
  const FilePosition size = std::filesystem::file_size(platform::ResolvePath(path_));
  if ((mode_ & std::ios_base::out) == 0) {
    cachedSize_.store(size, std::memory_order_relaxed);
    sizeIsCached_.store(true, std::memory_order_release);
  }
  return size;
}

FilePosition COstrelFile::GetPosition() {
  if (!isOpen_) return 0;
  return FindStream(path_, mode_).position;
}

CGenericError COstrelFile::OpenPath(const std::string& path, const CFileAccess& access) {
  CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  return Open(location, access);
}

void COstrelFile::GetFileLocation(CFileLocation& location) const {
  location.SetFullPath(platform::NarrowToWide(path_));
}

std::string COstrelFile::ReadLine() {
  if (!isOpen_) Raise(Error(ErrorType::OutOfSequence, kNotOpen));
  Stream& stream = FindStream(path_, mode_);
  if (stream.failed()) Raise(FailedStreamError(path_, stream));
  std::string line;
  char chunk[kLineChunk];
  for (;;) {
    const long n = ReadAt(stream, chunk, kLineChunk);
    if (n < 0) Raise(ErrnoError(errno));
    const auto* feed = static_cast<const char*>(std::memchr(chunk, '\n', static_cast<std::size_t>(n)));
    if (feed != nullptr) {
      const auto before = static_cast<std::size_t>(feed - chunk);
      line.append(chunk, before);
      stream.position += before + 1;
      return line;
    }
    line.append(chunk, static_cast<std::size_t>(n));
    stream.position += static_cast<FilePosition>(n);
    if (static_cast<std::uint32_t>(n) < kLineChunk) return line;
  }
}

void COstrelFile::Write(const void* buffer, std::uint32_t count) {
  if (!isOpen_) Raise(Error(ErrorType::OutOfSequence, kNotOpen));
  if (!access_.write) Raise(Error(ErrorType::InvalidArgument, "File is not open with Write Access."));
  if (buffer == nullptr) Raise(Error(ErrorType::InvalidArgument, "Buffer is invalid."));
  Stream& stream = FindStream(path_, mode_);
  if (stream.failed()) Raise(FailedStreamError(path_, stream));
  if (!platform::WriteFullyAt(stream.fd, buffer, count, stream.position)) Raise(ErrnoError(errno));
  stream.position += count;
}

// Segment.

CGenericError COstrelFileSegment::Open(const CFileLocation& location, const CFileAccess& access) {
  if (access.write) return Error(ErrorType::InvalidArgument, "File segment doesn't support writing.");
  CGenericError error = inner_.Open(location, access);
  if (error.IsError()) return error;
  return SeekToStart();
}

CGenericError COstrelFileSegment::Close() { return inner_.Close(); }

CGenericError COstrelFileSegment::Seek(FilePosition position) {
  if (position > length_) return Error(ErrorType::OutOfRange, kPastEnd);
  return inner_.Seek(start_ + position);
}

CGenericError COstrelFileSegment::SeekToStart() { return inner_.Seek(start_); }

CGenericError COstrelFileSegment::SeekToEnd() { return inner_.Seek(start_ + length_); }

FilePosition COstrelFileSegment::RemainingInWindow() {
  const FilePosition position = inner_.GetPosition();
  if (position < start_ || position - start_ > length_) Raise(Error(ErrorType::OutOfRange, "End of File."));
  return length_ - (position - start_);
}

std::uint32_t COstrelFileSegment::Read(void* buffer, std::uint32_t count) {
  if (!inner_.IsOpen()) return inner_.Read(buffer, count);  // raises "File is not open."
  if (count > RemainingInWindow()) Raise(Error(ErrorType::OutOfRange, "End of File."));
  return inner_.Read(buffer, count);
}

bool COstrelFileSegment::IsEOF() { return inner_.GetPosition() >= start_ + length_; }

FilePosition COstrelFileSegment::GetPosition() { return inner_.GetPosition() - start_; }

CGenericError COstrelFileSegment::OpenAt(const CFileLocation& location, const CFileAccess& access, FilePosition start,
                                         FilePosition length) {
  start_ = start;
  length_ = length;
  return inner_.Open(location, access);
}

CGenericError COstrelFileSegment::OpenPath(const std::string& path, const CFileAccess& access) {
  return inner_.OpenPath(path, access);
}

std::string COstrelFileSegment::ReadLine() {
  if (!inner_.IsOpen()) return inner_.ReadLine();  // raises "File is not open."
  const FilePosition remaining = RemainingInWindow();
  std::string text = inner_.ReadLine();
  if (text.size() > remaining) {
    text.resize(static_cast<std::size_t>(remaining));
    const CGenericError error = SeekToEnd();
    if (error.IsError()) Raise(error);
  }
  return text;
}

// Record helpers.

CGenericError TruncatedRecordError() {
  return CGenericError::CGenericErrorWithTextAndCode(ErrorType::DataFileCorrupt, "Data file ends inside a record.",
                                                     ErrorHandling::ResultCode::DatafileCorrupt);
}

void ReadFixedRecord(IOstrelFile& file, void* buffer, std::uint32_t count) {
  if (file.Read(buffer, count) != count) Raise(TruncatedRecordError());
}

void SeekOrRaise(IOstrelFile& file, FilePosition position) {
  const CGenericError error = file.Seek(position);
  if (error.IsError()) Raise(error);
}

}  // namespace FileHandling
