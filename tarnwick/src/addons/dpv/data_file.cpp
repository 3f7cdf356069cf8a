/*
 * Opens one data file, checks its header, then loads its bytes, registers them for later loading
 * or keeps the stream for positioned reads. Load opens, checks the header, allocates and reads in
 * that order, because ReadHeader sets headerLength_ and so changes what DataSize returns to the
 * later steps. The outcome lands in status_, while a failed header check also clears the shared
 * DpvFilesValid, after which both path constructors stop before opening anything.
 * ReadDpvHeaderDate has to set the expected date and digest kind before a signed header is checked
 * here.
 */
#include "addons/dpv/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>

#include "addons/dpv/data_set_checks.h"
#include "addons/dpv/pending_file_texts.h"
#include "database/open/deferred_reads.h"
#include "database/open/directory_errors.h"
#include "platform/memory_status.h"

namespace dpv {
namespace {

constexpr std::array<std::string_view, 8> kDataFileStatusTexts = {
    "Read Ok",       "Bad file length", "Could not open file", "Disk read failed",
    "Files not valid", "Memory error",  "Not done",            "DPV SHA mismatch error",
};

// Opens a regular file for binary reading without waiting on a pipe or a
// device; none for anything else.
std::FILE* OpenRegularFile(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe. The type is then
  // checked on the descriptor, not the path, so the file tested is the file opened.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  // Ordinary blocking reads are restored before the stream is built. A successful fdopen hands fd
  // to the stream; a failed one leaves it to be closed here.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* stream = ::fdopen(fd, "rb");
  if (stream == nullptr) ::close(fd);
  return stream;
}

// Two digits at the end, as in "rts.hs11" and the numbered split parts:
// both last characters have codes not above '9' (bytes from 0x80 count as
// below).
bool EndsInTwoDigitCodes(const std::string& path) {
  if (path.size() < 2) return false;
  const auto low = [](char c) { return static_cast<signed char>(c) <= '9'; };
  return low(path[path.size() - 1]) && low(path[path.size() - 2]);
}

bool KeepsStreamOpen(const std::string& path) {
  return path.find("hsv") != std::string::npos || path.find("hsx") != std::string::npos;
}

}  // namespace

std::string_view DataFileStatusText(std::uint32_t status) {
  return status < kDataFileStatusTexts.size() ? kDataFileStatusTexts[status] : std::string_view();
}

DataFile::DataFile() = default;

DataFile::DataFile(const std::string& path) : path_(path) {
  if (!DpvFilesValid) return;
  fileStatus_ = {};
  // An empty file has no header to read and is left open with a header length of 0. On success
  // status_ stays kNotDone, since ReadHeader writes it only for failures.
  if (Open() && fileStatus_.size != 0) ReadHeader();
  if (!DpvFilesValid) Close();
}

DataFile::DataFile(const std::string& path, ImageBlocks& image, int parts, bool callerImage,
                   std::uint32_t callerCapacity)
    : path_(path) {
  Load(image, parts, callerImage, callerCapacity);
}

DataFile::~DataFile() {
  if (!KeepsStreamOpen(path_)) Close();
}

std::uint32_t DataFile::LoadedLength() const { return dataLength_; }

void DataFile::Close() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  descriptor_ = 0;
}

std::int64_t DataFile::CreationTime() const { return fileStatus_.creationTime; }

std::uint32_t DataFile::StatusText(std::string& out) const {
  if (status_ < kDataFileStatusTexts.size()) out = kDataFileStatusTexts[status_];
  return status_;
}

bool DataFile::IsOk() const { return status_ == kReadOk; }

std::uint32_t DataFile::DataSize() const {
  return fileStatus_.size > headerLength_ ? fileStatus_.size - headerLength_ : 0;
}

std::string& DataFile::Path() { return path_; }

bool DataFile::Open(const std::string& path) {
  if (&path != &path_) path_ = path;
  return Open();
}

bool DataFile::Open() {
  if (stream_ != nullptr) Close();
  if (path_.empty()) return false;
  stream_ = OpenRegularFile(path_);
  if (stream_ == nullptr) {
    SetErrorKind(kErrorFileOpen);
    SetPendingFileTexts(PathTail(path_), path_);
    return false;
  }
  descriptor_ = ::fileno(stream_);
  struct stat info {};
  if (::fstat(descriptor_, &info) == 0) {
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // Sizes are kept in 32 bits: a 5 GiB file is recorded as 4294967295 instead of wrapping to
    // 1073741824.
    fileStatus_.size = size > std::numeric_limits<std::uint32_t>::max()
                           ? std::numeric_limits<std::uint32_t>::max()
                           : static_cast<std::uint32_t>(size);
    fileStatus_.creationTime = static_cast<std::int64_t>(info.st_ctime);
  }
  return true;
}

void DataFile::SetFile(std::FILE* stream) { stream_ = stream; }

std::FILE* DataFile::File() const { return stream_; }

int DataFile::Read(void* buffer, int length) {
  if (stream_ == nullptr || length <= 0) return 0;
  return static_cast<int>(std::fread(buffer, 1, static_cast<std::size_t>(length), stream_));
}

bool DataFile::Seek(std::uint32_t position) {
  if (stream_ == nullptr) return false;
  // With a signed header position 100 becomes offset 124; without one headerLength_ is 0 and it
  // stays 100.
  const auto offset = static_cast<long>(position) + static_cast<long>(headerLength_);
  return std::fseek(stream_, offset, SEEK_SET) == 0;
}

void DataFile::ReadHeader() {
  char signature[kSignatureLength] = {};
  if (Read(signature, kSignatureLength) < static_cast<int>(kSignatureLength)) {
    status_ = kDiskReadFailed;
    DpvFilesValid = false;
    sha256_ = false;
    Seek(0);
    return;
  }
  const std::string_view text(signature, kSignatureLength);
  // Neither signature means the file has no header: the 16 bytes read are data, so the stream goes
  // back to byte 0 and headerLength_ is left alone.
  if (text != kSha256Signature && text != kSha1Signature) {
    Seek(0);
    return;
  }
  sha256_ = text == kSha256Signature;
  std::memset(date_, 0, sizeof date_);
  const int dateBytes = Read(date_, kHeaderDateLength);
  CheckDate(dateBytes > 0 ? static_cast<std::size_t>(dateBytes) : 0);
  // After the date the stream stands at byte 24, the first data byte, which is where ReadDirectly
  // starts without a seek.
  headerLength_ = kSignedHeaderLength;
  if (sha256_ != DpvUsesSha256) {
    status_ = kShaMismatch;
    DpvFilesValid = false;
  }
}

void DataFile::RefuseDamaged(DataFileStatus status, std::string_view reason) {
  status_ = status;
  damaged_ = true;
  DpvFilesValid = false;
  ReportDamagedFile(PathTail(path_), path_, reason);
}

bool DataFile::RefuseUnlessTable(bool signedSet, std::uint32_t length) {
  if (!DpvFilesValid) return false;
  if (signedSet && HeaderLength() == 0) {
    RefuseDamaged(kFilesNotValid, "Unknown header signature");
    return true;
  }
  // A power of two shares no bit with its predecessor: 4096 & 4095 is 0, while 6 & 5 is 4.
  // ContainsDigest builds its mask as size - 1 and depends on this.
  if (length != 0 && (length & (length - 1)) != 0) {
    RefuseDamaged(kBadFileLength,
                  "Bad file length: table data of " + std::to_string(length) + " bytes is not a power of two");
    return true;
  }
  return false;
}

void DataFile::CheckDate(std::size_t dateBytes) {
  if (dateBytes < kHeaderDateLength) {
    // A header cut short carries no date.
    std::memset(date_, 0, sizeof date_);
    DpvFilesValid = false;
    return;
  }
  if (Date() != DpvCheckDate) DpvFilesValid = false;
}

void DataFile::Load(ImageBlocks& image, int parts, bool callerImage, std::uint32_t callerCapacity) {
  if (!DpvFilesValid) {
    status_ = kFilesNotValid;
    return;
  }
  fileStatus_ = {};
  if (!callerImage) image.clear();
  if (!Open()) {
    status_ = kCouldNotOpen;
    openFailed_ = true;
    return;
  }
  // headerLength_ is still 0 here, so this tests whether the whole file is empty.
  if (DataSize() == 0) {
    status_ = kBadFileLength;
    return;
  }
  ReadHeader();
  if (!DpvFilesValid) {
    Close();
    return;
  }
  if (callerImage && DataSize() > callerCapacity) {
    status_ = kBadFileLength;
    Close();
    return;
  }
  if (!callerImage && !AllocateImage(image, parts)) return;
  dataLength_ = DataSize();
  // AllocateImage leaves the image empty when memory is short. That still counts as success: the
  // length is known, and ShadEmdpRam without blocks reads through a stream instead.
  if (image.empty()) {
    status_ = kReadOk;
    return;
  }
  if (EndsInTwoDigitCodes(path_)) {
    ReadDirectly(image.front().get());
    return;
  }
  RegisterBlocks(image, parts);
}

bool DataFile::AllocateImage(ImageBlocks& image, int parts) {
  const std::uint32_t size = DataSize();
  // Too little free memory is not an error: true with no blocks tells Load to go on without an
  // image.
  if (platform::AvailablePhysicalMemory() <= size) return true;
  const int blocks = parts <= 1 ? 1 : parts;
  const std::uint32_t blockSize = size / static_cast<std::uint32_t>(blocks);
  for (int i = 0; i < blocks; ++i) {
    platform::LargeBlock block(blockSize);
    if (!block) {
      status_ = kMemoryError;
      image.clear();
      return false;
    }
    image.push_back(std::move(block));
  }
  return true;
}

void DataFile::ReadDirectly(std::uint8_t* block) {
  const std::uint32_t size = DataSize();
  dataLength_ = 0;
  while (dataLength_ < size) {
    // A piece of at most 1 MiB fits the int that Read takes. 2.5 MiB is read as 1, 1 and 0.5; a
    // short piece ends the loop uncounted, so LoadedLength then covers whole pieces only.
    const std::uint32_t piece = std::min(size - dataLength_, kDirectReadPiece);
    if (Read(block + dataLength_, static_cast<int>(piece)) != static_cast<int>(piece)) break;
    dataLength_ += piece;
  }
  if (dataLength_ == size) {
    status_ = kReadOk;
  } else {
    status_ = kDiskReadFailed;
    ReportFileTexts(PathTail(path_), path_, kErrorFileRead);
  }
  Close();
}

void DataFile::RegisterBlocks(ImageBlocks& image, int parts) {
  const int blocks = parts <= 1 ? 1 : parts;
  const std::uint32_t blockSize = DataSize() / static_cast<std::uint32_t>(blocks);
  for (int i = 0; i < blocks && static_cast<std::size_t>(i) < image.size(); ++i) {
    // Nothing is read here, so kReadOk below means registered, not filled. With 4096 data bytes, 4
    // parts and a 24-byte header, block 2 starts at 2 * 1024 + 24 = 2072. The entry carries the
    // path, so this stream can be closed.
    LoadedFileTable.Register(image[static_cast<std::size_t>(i)].get(),
                             {blockSize, blockSize * static_cast<std::uint32_t>(i) + headerLength_, path_});
  }
  status_ = kReadOk;
  Close();
}

}  // namespace dpv
