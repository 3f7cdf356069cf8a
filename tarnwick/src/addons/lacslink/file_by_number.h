#pragma once
// A table file of fixed-width records, bound to a record type: the file is
// named by its number in the data-file registry and read through a file
// mapper (from a shared memory image or a stream). Records are numbered
// from 1; record n starts at byte (n - 1) x width, and a short tail is no
// record. Reads go into the caller's buffer or, without one, into the
// record's own image. A searched table is sorted by its key field as
// unsigned bytes; Find settles on the first record of an equal key unless
// asked to stay where the search hit. One thread uses a table.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "database/data_files/data_file_registry.h"
#include "database/data_files/file_mapper.h"

namespace ncla {

template <class R, class Number = unsigned>
class FileByNumber : public R {
 public:
  FileByNumber(const std::uint32_t& fileNumber, std::int32_t mode) : mapper_(fileNumber, mode), fileNumber_(fileNumber) {}
  ~FileByNumber() override = default;
  FileByNumber(const FileByNumber&) = delete;
  FileByNumber& operator=(const FileByNumber&) = delete;

  virtual const std::uint32_t& GetFileNumber() const { return mapper_.FileNumber(); }
  virtual std::string GetPath() const { return GetDataFilePath(fileNumber_); }
  virtual bool IsOpen() const { return mapper_.IsOpen(); }
  virtual bool IsInMemory() const { return mapper_.IsMapped(); }
  virtual bool IsFileOpen() const { return mapper_.IsFileOpen(); }
  virtual std::uint32_t GetFileSize() const { return mapper_.Size(); }

  // Record n into the destination (or the image): the width, or 0 for
  // record 0 and a record that is not whole in the file.
  virtual std::uint32_t ReadRecord(std::uint32_t n, void* destination) {
    const std::uint64_t offset = RecordOffset(n);
    if (n == 0 || offset > UINT32_MAX) return 0;
    return mapper_.ReadAt(Into(destination), Width(), static_cast<std::uint32_t>(offset));
  }
  // Searches for a record whose key field equals the first key-length bytes
  // of the key: it is left in the image and its number in CurrentRecord.
  virtual bool Find(const void* key, bool stayOnHit = false) {
    if (!this->HasKeyField() || Width() == 0) return false;
    const bool found = mapper_.IsMapped() ? FindInImage(key) : FindByReading(key);
    if (!found) currentRecord_ = 0;
    if (found && !stayOnHit) MoveToFirstEqual(key);
    return found;
  }
  // The same with the text's characters as the key; a text shorter than the
  // key field is followed by NUL bytes.
  virtual bool Find(const std::string& key, bool stayOnHit = false) {
    std::vector<std::uint8_t> bytes(key.begin(), key.end());
    const std::size_t keyLength = this->GetKeyLength() > 0 ? static_cast<std::size_t>(this->GetKeyLength()) : 0;
    if (bytes.size() < keyLength) bytes.resize(keyLength, 0);
    return Find(static_cast<const void*>(bytes.data()), stayOnHit);
  }
  // The record at the read position: the width, or 0 when no whole record
  // is left.
  virtual std::uint32_t ReadNext(void* destination) { return mapper_.Read(Into(destination), Width()); }
  // Moves the read position to the start of record n; false for 0 and at or
  // past the end of the file.
  virtual bool SeekRecord(std::uint32_t n) {
    const std::uint64_t offset = RecordOffset(n);
    return n != 0 && offset <= UINT32_MAX && mapper_.Seek(static_cast<std::uint32_t>(offset));
  }

  // Lets later tables of the file read this table's open stream instead of
  // opening the file (the file mapper's ShareStream).
  bool ShareStream() { return mapper_.ShareStream(); }
  // The file's bytes when the table holds it in memory; empty otherwise.
  std::span<const std::uint8_t> ImageBytes() const { return mapper_.ImageBytes(); }

  // The number of the record at which the last Find hit, 0 after a miss.
  std::uint32_t CurrentRecord() const { return currentRecord_; }

 private:
  std::uint32_t Width() const { return this->GetWidth() > 0 ? static_cast<std::uint32_t>(this->GetWidth()) : 0; }
  std::uint64_t RecordOffset(std::uint32_t n) const { return (std::uint64_t{n} - 1) * Width(); }
  void* Into(void* destination) { return destination != nullptr ? destination : this->Image(); }

  bool FindInImage(const void* key) {
    const auto offset = static_cast<std::uint32_t>(this->GetKeyOffset());
    const auto length = static_cast<std::uint32_t>(this->GetKeyLength());
    if (mapper_.Find(key, this->Image(), Width(), offset, length) == 0) {
      currentRecord_ = 0;
      return false;
    }
    currentRecord_ = mapper_.GetPosition() / Width() + 1;
    return true;
  }

  // Bisects by record number, one record read per probe; both bounds move
  // onto the probe, and the search gives up when the probes start to swing
  // between two records or have taken as many steps as there are records.
  bool FindByReading(const void* key) {
    const std::uint32_t count = GetFileSize() / Width();
    std::uint64_t low = 1;
    std::uint64_t high = count;
    std::uint64_t previous = 0;
    std::uint64_t probe = (std::uint64_t{count} + 1) / 2;
    std::uint32_t steps = 0;
    currentRecord_ = static_cast<std::uint32_t>(probe);
    while (true) {
      if (ReadRecord(static_cast<std::uint32_t>(probe), nullptr) != Width()) return false;
      const int order = this->CompareKey(key);
      if (order == 0) return true;
      if (order < 0) {
        low = probe;
      } else {
        high = probe;
      }
      std::uint64_t next = (low + high + 1) / 2;
      if (next == probe) next = (low + high) / 2;
      if (next == probe || next == previous) return false;
      if (++steps >= count) return false;
      previous = probe;
      probe = next;
      currentRecord_ = static_cast<std::uint32_t>(probe);
    }
  }

  // Walks back from the hit to the first record of the key; the image ends
  // on it and the read position just behind it.
  void MoveToFirstEqual(const void* key) {
    std::uint32_t n = currentRecord_;
    if (n <= 1) {
      // A hit in the image leaves the position at the record's start.
      if (n == 1) ReadRecord(1, nullptr);
      return;
    }
    bool whole = true;
    while (whole && this->CompareKey(key) == 0) {
      if (n == 1) return;
      --n;
      whole = ReadRecord(n, nullptr) == Width();
    }
    ReadRecord(n + 1, nullptr);
  }

  FileMapper mapper_;
  std::uint32_t currentRecord_ = 0;
  std::uint32_t fileNumber_;
};

}  // namespace ncla
