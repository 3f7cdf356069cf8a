#pragma once
// The process-wide tables of the file mappers: the memory image, the open
// file and the status record of each file, shared by every mapper of the
// same file key (the calling thread's set offset + file number + 500), and
// the switch that makes every mapper built by number read its file into
// memory. The tables are read and changed only under the named lock
// "NcoaLinkDataBase".

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace ncla {

// A whole file read into memory; never written once it is shared.
using FileImage = std::shared_ptr<const std::vector<std::uint8_t>>;

// The file's status as the mapper keeps it: size and times (seconds since
// 1970). Linux keeps no creation time: the status-change time stands in.
struct FileStatus {
  std::uint32_t size = 0;
  std::int64_t accessTime = 0;
  std::int64_t modificationTime = 0;
  std::int64_t creationTime = 0;
};
using FileStatusHandle = std::shared_ptr<FileStatus>;

// A data file held open for reading by every mapper of its key: each read
// names its own offset, so mappers on several threads read it at once
// without moving one another's position. The file closes with its last
// holder.
class SharedFile {
 public:
  // Takes over the stream; only positioned reads are made through it.
  explicit SharedFile(std::FILE* stream);
  ~SharedFile();
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;

  // count bytes at the offset; false unless all of them were read.
  bool ReadAt(void* destination, std::uint32_t count, std::uint32_t offset) const;

 private:
  std::FILE* stream_;
};
using SharedFileHandle = std::shared_ptr<const SharedFile>;

// What a look-up of an absent key gives.
inline const FileImage NoFileImage;
inline const FileStatusHandle NoFileStatus;
inline const SharedFileHandle NoSharedFile;

// The key of a file number for the calling thread.
std::uint32_t FileKey(std::uint32_t fileNumber);

FileImage LookupFileImage(std::uint32_t key);
FileStatusHandle LookupFileStatus(std::uint32_t key);
// Replaces what the key held.
void StoreFileImage(std::uint32_t key, const FileImage& image);
void StoreFileStatus(std::uint32_t key, const FileStatusHandle& status);
// The open file of the key, which its holders share; storing the empty
// handle forgets the key (mappers keep the file they hold).
SharedFileHandle LookupSharedFile(std::uint32_t key);
void StoreSharedFile(std::uint32_t key, const SharedFileHandle& file);
// Empties the image table (the LACSLink start does, before it builds its
// tables) and the table of shared files; mappers keep the images and files
// they hold.
void ClearFileImages();
// Makes the tables now. Whatever is registered to run at exit after this
// call finds them still there.
void MakeFileMapperTables();

// Once set (by the LACSLink start, when its tables are held in memory)
// every mapper built with a file number uses access mode 1; no start or
// release clears it.
void ForceMemoryImages();
bool MemoryImagesForced();
// Takes the switch back, for a process that starts its record library
// afresh (the library's own tests, between cases).
void ClearForcedMemoryImages();

}  // namespace ncla
