/*
 * Reads a data file by offset, either from a memory image or through a stream. The constructor
 * looks for an image already registered for the file number, then in stream mode for a registered
 * stream, and otherwise opens the path itself. Read, Seek and ReadAt work alike on both sources
 * and keep a position per mapper, while images, shared streams and status records are shared
 * between mappers. The shared records are looked up and stored under the named lock.
 */
#include "database/data_files/file_mapper.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "database/data_files/data_file_registry.h"
#include "database/data_files/record_search.h"
#include "platform/memory_status.h"
#include "support/named_lock.h"
#include "support/ncoalink_lock_name.h"
#include "support/regular_file.h"

namespace ncla {

FileMapper::FileMapper(const std::uint32_t& fileNumber, std::int32_t mode) : mode_(mode), fileNumber_(fileNumber) {
  // Without a file number nothing is opened here; such a mapper gets its path through Open and
  // registers nothing.
  if (fileNumber_ == 0) return;
  if (MemoryImagesForced()) mode_ = kMemoryImage;
  NamedLock lock(NcoaLinkDataLockName);
  // Held through the look-ups and Open, so that two mappers do not both load the same file.
  // LoadImage acquires the same lock again, so it has to allow nesting within a thread.
  lock.Acquire();
  // A registered image is used whatever the mode, even for stream reads.
  if (ShareRegisteredImage(FileKey(fileNumber_))) return;
  status_ = std::make_shared<FileStatus>();
  path_ = Path();
  if (mode_ == kProcessDefault) mode_ = kDefaultMode;
  if (EffectiveMode() == kStreamReads && ShareRegisteredFile(FileKey(fileNumber_))) return;
  Open(path_);
}

FileMapper::~FileMapper() { Close(); }

bool FileMapper::ShareRegisteredImage(std::uint32_t key) {
  FileImage image = LookupFileImage(key);
  if (!image) return false;
  status_ = LookupFileStatus(key);
  if (!status_) {
    status_ = std::make_shared<FileStatus>();
    status_->size = static_cast<std::uint32_t>(image->size());
  }
  image_ = std::move(image);
  mapped_ = true;
  return true;
}

bool FileMapper::ShareRegisteredFile(std::uint32_t key) {
  SharedFileHandle file = LookupSharedFile(key);
  FileStatusHandle status = LookupFileStatus(key);
  // Reads are bounded by the size in the status, so a stream without its status cannot be used.
  if (!file || !status) return false;
  status_ = std::move(status);
  shared_ = std::move(file);
  fileOpen_ = true;
  position_ = 0;
  return true;
}

bool FileMapper::ShareStream() {
  if (fileNumber_ == 0 || file_ == nullptr) return false;
  const std::uint32_t at = position_;
  shared_ = std::make_shared<const SharedFile>(file_);
  // Cleared so that Close does not close a stream the shared handle now reads from.
  file_ = nullptr;
  position_ = at;
  NamedLock lock(NcoaLinkDataLockName);
  lock.Acquire();
  const std::uint32_t key = FileKey(fileNumber_);
  StoreFileStatus(key, status_);
  StoreSharedFile(key, shared_);
  return true;
}

std::int32_t FileMapper::EffectiveMode() const { return mode_ == kProcessDefault ? kDefaultMode : mode_; }

std::int64_t FileMapper::CreationTime() const { return status_ ? status_->creationTime : 0; }

std::string FileMapper::Path() const { return fileNumber_ != 0 ? GetDataFilePath(fileNumber_) : path_; }

std::uint32_t FileMapper::Size() const { return status_ ? status_->size : 0; }

bool FileMapper::Open(const std::string& path) {
  if (&path != &path_) path_ = path;
  mapped_ = false;
  if (EffectiveMode() == kStreamReads && OpenFile()) return true;
  // When no image can be made but the stream did open, reads go through the stream and the answer
  // is still true.
  if (LoadImage()) return true;
  return fileOpen_;
}

bool FileMapper::OpenFile() {
  position_ = 0;
  // A fresh record: one that was shared keeps what its holders read.
  status_ = std::make_shared<FileStatus>();
  if (file_ != nullptr || shared_) Close();
  if (path_.empty()) return false;
  struct stat status {};
  file_ = OpenRegularFile(path_, status);
  if (file_ == nullptr) return false;
  fileOpen_ = true;
  // Sizes and positions have 32 bits: a file of 4294967296 bytes would be cut to size 0.
  if (status.st_size < 0 || static_cast<std::uint64_t>(status.st_size) > UINT32_MAX) {
    Close();
    return false;
  }
  status_->size = static_cast<std::uint32_t>(status.st_size);
  status_->accessTime = status.st_atime;
  status_->modificationTime = status.st_mtime;
  // On POSIX systems st_ctime is the last status change, and CreationTime() hands out that value.
  status_->creationTime = status.st_ctime;
  return true;
}

bool FileMapper::LoadImage() {
  if (!fileOpen_) OpenFile();
  if (!fileOpen_) return false;
  const std::uint32_t size = Size();
  if (size == 0 || size >= platform::AvailablePhysicalMemory()) return false;
  std::shared_ptr<std::vector<std::uint8_t>> bytes;
  try {
    bytes = std::make_shared<std::vector<std::uint8_t>>(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Shared only once read whole: a short read leaves nothing half-read for
  // other mappers, and this one reading through its stream.
  if (ReadAt(bytes->data(), size, 0) != size) return false;
  image_ = std::move(bytes);
  if (fileNumber_ != 0) {
    NamedLock lock(NcoaLinkDataLockName);
    lock.Acquire();
    const std::uint32_t key = FileKey(fileNumber_);
    StoreFileImage(key, image_);
    StoreFileStatus(key, status_);
  }
  mapped_ = true;
  // Only the stream goes: the image and mapped_ stay, and the position returns to 0.
  Close();
  return true;
}

void FileMapper::Close() {
  fileOpen_ = false;
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  shared_.reset();
  position_ = 0;
}

std::uint32_t FileMapper::ReadFromStream(void* destination, std::uint32_t count) {
  if (shared_) {
    if (!shared_->ReadAt(destination, count, position_)) return 0;
    position_ += count;
    return count;
  }
  if (std::fread(destination, 1, count, file_) != count) {
    // The stream goes back to the position, which stays.
    std::fseek(file_, static_cast<long>(position_), SEEK_SET);
    return 0;
  }
  position_ += count;
  return count;
}

std::uint32_t FileMapper::Read(void* destination, std::uint32_t count) {
  // Added in 64 bits: position 4294967290 plus 10 would otherwise wrap to 4 and pass. A read that
  // does not fit gives 0 bytes, not a part.
  if (std::uint64_t{position_} + count > Size()) return 0;
  if (mapped_) {
    if (!image_ || std::uint64_t{position_} + count > image_->size()) return 0;
    if (count > 0) std::memcpy(destination, image_->data() + position_, count);
    position_ += count;
    return count;
  }
  if (fileOpen_) return ReadFromStream(destination, count);
  return 0;
}

bool FileMapper::Seek(std::uint32_t offset) {
  // The end itself is refused: with 100 bytes, 99 is the last offset, and an empty file has none.
  if (offset >= Size()) return false;
  if (mapped_) {
    position_ = offset;
    return true;
  }
  // A shared stream needs no fseek, as each of its reads is given this mapper's position.
  if (fileOpen_ && (shared_ || std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0)) {
    position_ = offset;
    return true;
  }
  return false;
}

std::uint32_t FileMapper::ReadAt(void* destination, std::uint32_t count, std::uint32_t offset) {
  return Seek(offset) ? Read(destination, count) : 0;
}

std::uint8_t FileMapper::ReadByte(std::uint32_t offset) {
  // Stays 0 when the read is refused, which looks the same as a stored 0.
  std::uint8_t byte = 0;
  ReadAt(&byte, 1, offset);
  return byte;
}

std::uint32_t FileMapper::Find(const void* key, void* destination, std::uint32_t width, std::uint32_t keyOffset,
                               std::uint32_t keyLength) {
  if (!mapped_ || width == 0) return 0;
  // A partial record at the end is left out: 105 bytes at width 10 give 10 records.
  Search search(image_, Size() / width, width, keyOffset, keyLength);
  if (!search.Run(key)) return 0;
  // The position becomes the start of the found record, so a following Read of width bytes gives
  // it again.
  position_ = static_cast<std::uint32_t>(search.Found() - image_->data());
  std::memcpy(destination, search.Found(), width);
  return width;
}

}  // namespace ncla
