/*
 * Reads files smaller than 4 GiB through streams that belong to the calling thread: a table per
 * thread maps a path text to a stream, its position and the error of its opening. Open checks that
 * the file exists and records its size; the reading methods then fetch the calling thread's stream
 * by path and open it there on first use, so each thread keeps its own position in one open
 * object. Objects opened with the same path text on one thread share a stream and its position.
 * Read and Seek are held to the recorded size, while ReadLine goes by the stream alone.
 */
#include "ncoalinkserver/NcoaFastFile.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <system_error>

#include "generalcode/Logger.h"
#include "ncoalinkserver/NcoaLinkNames.h"
#include "platform/errors.h"
#include "platform/path.h"
#include "platform/thread_table.h"

namespace NcoaLink {

namespace {

namespace ErrorType = ErrorHandling::ErrorType;

// One thread's stream for one path text.
struct CFastFileStream {
  std::ifstream stream;
  // Advanced by Read, set by Seek; 0xFFFFFFFF after a failed Seek.
  std::uint32_t position = 0;
  // The system error of a failed open; 0 when the stream opened.
  std::uint32_t openError = 0;
};

// Not below any recorded size: after a failed Seek, IsEOF answers true and a Read of one byte or
// more is refused as past the end, until a Seek succeeds.
constexpr std::uint32_t kFailedSeekPosition = 0xFFFFFFFFu;
constexpr std::uint64_t kLargestReadableSize = 0xFFFFFFFFu;
// ERROR_FILE_TOO_LARGE of the system's numbering.
constexpr std::uint32_t kFileTooLargeError = 223;

// The system error number of errno, or fallback when errno holds none.
std::uint32_t FastFileErrnoOr(std::uint32_t fallback) {
  // Callers set errno to 0 before the stream operation, since a successful library call may leave
  // an older value in place.
  return errno != 0 ? platform::ErrorFromErrno(errno) : fallback;
}

// The last-error error of a system error number.
CGenericError FastFileSystemError(std::uint32_t code) {
  platform::SetLastError(code);
  return CGenericError::FromLastError(std::string());
}

// One thread's streams by path text (compared byte-wise).
class CFastFileStreamRegistry {
 public:
  // The entry for the path, made (and its stream opened) when absent; a
  // stream that failed to open is kept all the same.
  CFastFileStream& FindOrOpen(const std::string& path, std::ios_base::openmode mode) {
    auto found = entries_.find(path);
    if (found != entries_.end()) return found->second;
    // A map never moves its nodes, so the reference handed out stays good while other paths are
    // added, until Remove erases this one.
    CFastFileStream& entry = entries_[path];
    errno = 0;
    entry.stream.open(platform::ResolvePath(path), mode);
    if (!entry.stream.is_open()) entry.openError = FastFileErrnoOr(platform::ERROR_FILE_NOT_FOUND);
    return entry;
  }

  void Remove(const std::string& path) { entries_.erase(path); }

 private:
  std::map<std::string, CFastFileStream, std::less<>> entries_;
};

// The calling thread's registry; null once the thread is ending.
CFastFileStreamRegistry* GetThreadStreamRegistry() {
  return platform::ThreadTable<CFastFileStreamRegistry>::Get();
}

// The mode counts only when the stream is made; a path already in the table keeps the stream it
// has.
CFastFileStream* ThreadStreamOf(const std::string& path, std::ios_base::openmode mode) {
  CFastFileStreamRegistry* registry = GetThreadStreamRegistry();
  return registry != nullptr ? &registry->FindOrOpen(path, mode) : nullptr;
}

CGenericError FastFileError(std::int32_t type, const char* text) {
  return CGenericError::CGenericErrorWithText(type, text);
}

// The error of a stream that is missing on this thread or failed to open.
CGenericError UnusableStreamError(const CFastFileStream* entry) {
  return FastFileSystemError(entry != nullptr && entry->openError != 0 ? entry->openError
                                                                       : platform::ERROR_INVALID_HANDLE);
}

std::string TrimmedMessage(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  // A non-blank character exists from here on, so find_last_not_of cannot return npos.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

CNcoaFastFile::~CNcoaFastFile() {
  if (isOpen_) Close();
}

CGenericError CNcoaFastFile::Open(const platform::CString& path) {
  if (isOpen_) Close();
  const std::string native = platform::ResolvePath(path.str());
  if (!std::filesystem::exists(native)) {
    return CGenericError::CGenericErrorWithString(ErrorType::InvalidArgument,
                                                  "Can't open '" + path.str() + "'\tFile does not exist.");
  }
  // The text as given, not the resolved path, is the key of the thread's table; FindOrOpen
  // resolves it again for each thread that opens the file.
  path_ = path.str();
  const CFastFileStream* entry = ThreadStreamOf(path_, openMode_);
  if (entry != nullptr && entry->stream.is_open() && !entry->stream.fail()) {
    // Set before the size is checked, because Close refuses to work on a closed file and the
    // stream of a file that is too large must still be removed.
    isOpen_ = true;
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(native, sizeError);
    if (sizeError) throw std::filesystem::filesystem_error("file_size", native, sizeError);
    if (size <= kLargestReadableSize) {
      size_ = static_cast<std::uint32_t>(size);
      return CGenericError::NoError();
    }
    Close();
    CGenericError tooLarge = FastFileSystemError(kFileTooLargeError);
    tooLarge.message = "Can't open '" + path.str() + "'\tThe file is 4 GiB or larger.";
    return tooLarge;
  }
  // Built before Close, which erases the record that entry points to.
  const CGenericError error = UnusableStreamError(entry);
  // Marked open only so that Close drops the failed entry. If it stayed, a later Open of this path
  // on this thread would find it and report the old error without trying the file again.
  isOpen_ = true;
  Close();
  OSTREL_LOG(kLogDomainFastFile, Logging::LogWarn,
             "Unable to open \"" << path.str() << "\": \"" << TrimmedMessage(error.message) << "\"");
  return error;
}

// Removes the stream of the calling thread only; streams that other threads opened for the path
// stay in their own tables.
CGenericError CNcoaFastFile::Close() {
  if (!isOpen_) return FastFileError(ErrorType::OutOfSequence, "File is not open.");
  if (CFastFileStreamRegistry* registry = GetThreadStreamRegistry()) registry->Remove(path_);
  isOpen_ = false;
  size_ = 0;
  return CGenericError::NoError();
}

// Compares the thread's position with the recorded size, so it turns true as soon as the last byte
// is read, and is true at once for an empty file. Lines taken by ReadLine do not move that
// position.
bool CNcoaFastFile::IsEOF() const {
  if (!isOpen_) {
    OSTREL_LOG(kLogDomainFastFile, Logging::LogFatal, "Can't check EOF on a closed file.");
    return false;
  }
  const CFastFileStream* entry = ThreadStreamOf(path_, openMode_);
  return entry == nullptr || entry->position >= size_;
}

std::uint32_t CNcoaFastFile::Read(void* buffer, std::uint32_t count) const {
  if (!isOpen_) {
    OSTREL_LOG(kLogDomainFastFile, Logging::LogFatal, "Can't read from a closed file.");
    throw FastFileError(ErrorType::OutOfSequence, "File is not open.");
  }
  if (buffer == nullptr) {
    OSTREL_LOG(kLogDomainFastFile, Logging::LogFatal, "Can't read into an invalid buffer.");
    throw FastFileError(ErrorType::InvalidArgument, "Buffer is invalid.");
  }
  CFastFileStream* entry = ThreadStreamOf(path_, openMode_);
  // Added in 64 bits so that the sum cannot wrap: position 0xFFFFFFFF and count 26 give
  // 0x100000019, where 32 bits would give 25 and pass. A request that runs over the end is refused
  // whole; one that ends exactly at the end is allowed.
  if (entry != nullptr && static_cast<std::uint64_t>(entry->position) + count > size_) {
    OSTREL_LOG(kLogDomainFastFile, Logging::LogFatal, "Can't read past EOF.");
    throw FastFileError(ErrorType::OutOfRange, "End of File.");
  }
  if (entry == nullptr || !entry->stream.is_open()) {
    const CGenericError error = UnusableStreamError(entry);
    OSTREL_LOG(kLogDomainFastFile, Logging::LogFatal, "Error reading from file: " << error.message << ".");
    throw error;
  }
  errno = 0;
  entry->stream.read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
  const auto got = static_cast<std::uint32_t>(entry->stream.gcount());
  entry->position += got;
  if (got == count && !entry->stream.bad()) {
    if (entry->stream.eof()) entry->stream.clear();
    return got;
  }
  // Fewer bytes than the size promised (the file shrank, or the stream
  // failed): the caller must not decode the buffer.
  const bool bad = entry->stream.bad();
  // When errno tells nothing, a stream gone bad counts as a read fault and a short read as the end
  // of the file.
  const CGenericError error =
      FastFileSystemError(FastFileErrnoOr(bad ? platform::ERROR_READ_FAULT : platform::ERROR_HANDLE_EOF));
  // A short read leaves the end and fail flags set, and seekg does nothing while the fail flag
  // stands; clearing them lets a later Seek work.
  if (!bad) entry->stream.clear();
  OSTREL_LOG(kLogDomainFastFile, Logging::LogFatal, "Error reading from file: " << error.message << ".");
  throw error;
}

// Returns false once getline meets the end of the file, and line may then still hold text: "a",
// line feed, "b" gives true with "a", then false with "b". The caller must therefore look at line
// after a false answer too. A carriage return before the line feed stays in the line.
bool CNcoaFastFile::ReadLine(std::string& line) const {
  if (!isOpen_) throw FastFileError(ErrorType::OutOfSequence, "File is not open.");
  CFastFileStream* entry = ThreadStreamOf(path_, openMode_);
  if (entry == nullptr || !entry->stream.is_open()) throw UnusableStreamError(entry);
  errno = 0;
  std::getline(entry->stream, line);
  if (entry->stream.eof()) return false;
  // A stream that fails without reaching the end would answer the same line
  // for ever.
  if (entry->stream.fail()) throw FastFileSystemError(FastFileErrnoOr(platform::ERROR_READ_FAULT));
  return true;
}

CGenericError CNcoaFastFile::Seek(std::uint32_t position) const {
  if (!isOpen_) return FastFileError(ErrorType::OutOfSequence, "File is not open.");
  // The end itself is a valid position. Errors are returned here, whereas Read throws them.
  if (position > size_) {
    OSTREL_LOG(kLogDomainFastFile, Logging::LogFatal, "Can't seek past EOF.");
    return FastFileError(ErrorType::OutOfRange, "The position is past the end of the file.");
  }
  CFastFileStream* entry = ThreadStreamOf(path_, openMode_);
  if (entry != nullptr) {
    errno = 0;
    entry->stream.seekg(static_cast<std::streamoff>(position), std::ios_base::beg);
    if (!entry->stream.fail()) {
      entry->position = position;
      return CGenericError::NoError();
    }
    entry->position = kFailedSeekPosition;
  }
  // A stream that did open reports the error of the seek itself; one that is missing or never
  // opened reports why it cannot be used.
  const CGenericError error = entry != nullptr && entry->openError == 0
                                  ? FastFileSystemError(FastFileErrnoOr(platform::ERROR_INVALID_FUNCTION))
                                  : UnusableStreamError(entry);
  OSTREL_LOG(kLogDomainFastFile, Logging::LogFatal, "Seek failed: " << error.message << ".");
  return error;
}

// False means that the Seek failed and the buffer is untouched; a failure while reading is thrown
// by Read instead.
bool CNcoaFastFile::SeekAndRead(std::uint32_t position, std::uint32_t count, void* buffer) const {
  if (Seek(position).IsError()) return false;
  Read(buffer, count);
  return true;
}

bool CNcoaFastFile::Exists(const platform::CString& path) {
  return std::filesystem::exists(platform::ResolvePath(path.str()));
}

}  // namespace NcoaLink
