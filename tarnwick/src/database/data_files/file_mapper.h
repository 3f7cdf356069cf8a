#pragma once
// Access to one data file of the record library, named by its number in
// the data-file registry. The mapper holds the whole file as a memory image,
// shared with every mapper of the same file key, or reads it through a
// buffered stream; the access mode and the free physical memory decide which.
// A reading mapper whose key has a shared open file (one that a mapper gave
// up for sharing) reads that file instead of opening it again.
// Reads and seeks act on one byte position and never cross the end of the
// file. A mapper belongs to one thread; the shared images and files are only
// read.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "database/data_files/file_mapper_tables.h"

namespace ncla {

class FileMapper {
 public:
  // Access modes; any other value behaves as kMemoryImage.
  static constexpr std::int32_t kMemoryImage = 1;
  static constexpr std::int32_t kStreamReads = 2;
  static constexpr std::int32_t kProcessDefault = 4;
  // What kProcessDefault stands for.
  static constexpr std::int32_t kDefaultMode = kStreamReads;

  // Opens (or shares the image of) the file of that number; number 0 opens
  // nothing. IsOpen tells whether the file could be had.
  FileMapper(const std::uint32_t& fileNumber, std::int32_t mode);
  virtual ~FileMapper();
  FileMapper(const FileMapper&) = delete;
  FileMapper& operator=(const FileMapper&) = delete;

  // The byte at the offset; 0 when it cannot be read.
  virtual std::uint8_t ReadByte(std::uint32_t offset);
  // The status record's creation time (seconds since 1970).
  virtual std::int64_t CreationTime() const;
  // The registry's path of the number, or the stored path for number 0.
  virtual std::string Path() const;
  virtual const std::uint32_t& FileNumber() const { return fileNumber_; }
  virtual bool IsOpen() const { return mapped_ || fileOpen_; }
  virtual bool IsMapped() const { return mapped_; }
  virtual bool IsFileOpen() const { return fileOpen_; }
  // The file's size (0 until its status is known).
  virtual std::uint32_t Size() const;
  // Seek, then Read; 0 when the seek fails.
  virtual std::uint32_t ReadAt(void* destination, std::uint32_t count, std::uint32_t offset);
  // count bytes at the position, which moves on by them; 0 (and the
  // position stays) when they are not all there.
  virtual std::uint32_t Read(void* destination, std::uint32_t count);
  // False at or past the end of the file.
  virtual bool Seek(std::uint32_t offset);
  // Searches the memory image for a record of that width whose key field
  // equals the key; a hit is copied to the destination, the position is set
  // to its start and the width answered. 0 without an image or match.
  virtual std::uint32_t Find(const void* key, void* destination, std::uint32_t width, std::uint32_t keyOffset,
                             std::uint32_t keyLength);
  // Closes the stream; an image stays.
  virtual void Close();
  // Opens the path by the mapper's mode: stream reads, or the memory image
  // (falling back to the stream when it cannot be had).
  virtual bool Open(const std::string& path);
  // Opens the stream and reads the file's status.
  virtual bool OpenFile();

  // Reads the whole file into a new image and shares it; false (the stream
  // then serves the reads) when the file is empty, not strictly smaller than
  // the free physical memory, or not read whole.
  bool LoadImage();
  // Hands the open stream over to the key's shared file, which later reading
  // mappers of the key use instead of opening the file; the mapper keeps
  // reading through it. False (nothing shared) for a mapper without a
  // number or an open stream of its own.
  bool ShareStream();
  // Whether the mapper reads a shared open file.
  bool ReadsSharedFile() const { return shared_ != nullptr; }
  // The memory image's bytes; empty for a mapper that reads a stream.
  std::span<const std::uint8_t> ImageBytes() const {
    return mapped_ && image_ != nullptr ? std::span<const std::uint8_t>(*image_) : std::span<const std::uint8_t>();
  }
  std::uint32_t GetPosition() const { return position_; }

 private:
  // The mode with kProcessDefault replaced.
  std::int32_t EffectiveMode() const;
  bool ShareRegisteredImage(std::uint32_t key);
  bool ShareRegisteredFile(std::uint32_t key);
  std::uint32_t ReadFromStream(void* destination, std::uint32_t count);

  FileImage image_;
  std::int32_t mode_;
  std::string path_;
  std::uint32_t fileNumber_;
  FileStatusHandle status_;
  std::FILE* file_ = nullptr;
  SharedFileHandle shared_;
  bool mapped_ = false;
  bool fileOpen_ = false;
  std::uint32_t position_ = 0;
};

}  // namespace ncla
