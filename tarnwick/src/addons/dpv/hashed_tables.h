#pragma once
// The DPV and RDI tables: arrays of bits, bytes or 4-bit cells addressed by
// windows of a key's 20-byte digest, with no keys stored. Three probes read
// them through two byte-read primitives: a membership test (nine bits must
// all be set), a byte map (the first byte neither 0x00 nor 0xFF) and a
// nibble map (the first cell neither 0 nor 15). A table answers from its
// image in memory or, when none could be held, from an open stream.

#include <array>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "addons/dpv/data_file.h"
#include "addons/dpv/key_digest.h"

namespace dpv {

// Held around every seek-and-read pair on a table's stream.
extern std::mutex TableReadMutex;

// The address of a stream handle owned by the table set; the handle is
// none while the table's image is in memory.
using StreamSlot = std::FILE* const*;

inline constexpr int kMaxImageParts = 16;

class ShadEmdpLookup {
 public:
  ShadEmdpLookup() = default;
  ShadEmdpLookup(const ShadEmdpLookup&) = delete;
  ShadEmdpLookup& operator=(const ShadEmdpLookup&) = delete;
  virtual ~ShadEmdpLookup();
  virtual bool Contains(const KeyDigestBytes& digest, StreamSlot slot) const;
  virtual bool ContainsDigest(const KeyDigestBytes& digest, StreamSlot slot) const;
  virtual std::uint8_t ByteValue(const KeyDigestBytes& digest, StreamSlot slot) const;
  virtual std::uint8_t ByteValueOfDigest(const KeyDigestBytes& digest, StreamSlot slot) const;
  virtual std::uint8_t NibbleValueOfDigest(const KeyDigestBytes& digest, StreamSlot slot) const;
  virtual bool OpenFailed() const;
  virtual std::uint8_t PartByteAt(std::uint32_t position, StreamSlot slot) const = 0;
  virtual std::uint8_t ByteAt(std::uint32_t position, StreamSlot slot) const = 0;
  virtual std::uint32_t Size() const = 0;
};

class ShadEmdpRam : public virtual ShadEmdpLookup {
 public:
  // The image is the caller's: one block, or parts equal blocks of
  // size / parts bytes (at most 16); empty when none was held.
  ShadEmdpRam(const ImageBlocks& image, std::uint32_t size, int parts);
  std::uint8_t PartByteAt(std::uint32_t position, StreamSlot slot) const override;
  std::uint8_t ByteAt(std::uint32_t position, StreamSlot slot) const override;
  std::uint32_t Size() const override;

 private:
  int parts_ = 1;
  std::array<const std::uint8_t*, kMaxImageParts> blocks_{};
  std::uint32_t size_ = 0;
  std::uint32_t blockSize_ = 0;
};

class ShadEmdpDisk : public virtual ShadEmdpLookup {
 public:
  // Opens the table's file with its header read, for its lifetime.
  explicit ShadEmdpDisk(const std::string& path);
  bool OpenFailed() const override;
  std::uint8_t PartByteAt(std::uint32_t position, StreamSlot slot) const override;
  std::uint8_t ByteAt(std::uint32_t position, StreamSlot slot) const override;
  std::uint32_t Size() const override;
  // The file opened (its stream is none when it did not open or failed
  // the data set's checks).
  const DataFile& File() const { return file_; }
  DataFile& File() { return file_; }

 private:
  mutable DataFile file_;
};

// Kept by the database while the DPV tables are open.
class ZipCodesOnFile {
 public:
  virtual ~ZipCodesOnFile();
};

// The byte at data position p of a headed table file read through a
// stream, under TableReadMutex; 0 when none was read.
std::uint8_t StreamByteAt(std::FILE* stream, std::uint32_t position);

}  // namespace dpv
