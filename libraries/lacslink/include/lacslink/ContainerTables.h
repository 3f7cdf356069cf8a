#pragma once
// The tables of the LACSLink container, by class: the common base with its
// last error, table number and size; byte tables read on demand from their
// stretch of the container (bit tables among them); the numbered text table
// kept in memory; and the tables of fixed-size records sorted by key, found
// by bisection.
//
// Every read goes to the container file: nothing of a segment-backed table
// is held in memory. A failed positioning makes TestBit and ReadBytes answer
// false and keeps the error as the table's last error; a read the file ends
// inside of raises the file layer's CGenericError.
//
// A table serves one thread at a time (its last error is its own state); only
// the engine's GetTable may be called from several threads at once.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "errorhandling/GenericError.h"
#include "filehandling/FilePreRead.h"
#include "filehandling/OstrelFile.h"

namespace LACSLink {

class CGenericDataAccessor {
 public:
  virtual ~CGenericDataAccessor() = default;
  virtual ErrorHandling::CGenericError Close() { return ErrorHandling::CGenericError(); }

  const ErrorHandling::CGenericError& GetLastError() const { return lastError_; }
  std::int32_t GetTableNumber() const { return tableNumber_; }
  void SetTableNumber(std::int32_t number) { tableNumber_ = number; }
  std::uint32_t GetSize() const { return size_; }

 protected:
  ErrorHandling::CGenericError lastError_;
  std::int32_t tableNumber_ = -1;
  std::uint32_t size_ = 0;
};

class CGenericFlatTable : public CGenericDataAccessor {
 public:
  // Bit 0 is the most significant bit of the byte.
  virtual bool TestBit(std::uint32_t byteOffset, std::int32_t bit) = 0;
  virtual bool ReadBytes(std::uint32_t offset, std::uint32_t count, void* buffer) = 0;
};

// A byte table over its stretch of the container.
class CGenericFileTable final : public CGenericFlatTable {
 public:
  ErrorHandling::CGenericError Close() override;
  bool TestBit(std::uint32_t byteOffset, std::int32_t bit) override;
  bool ReadBytes(std::uint32_t offset, std::uint32_t count, void* buffer) override;

  // Opens the table over {offset, length} of the file at path.
  ErrorHandling::CGenericError OpenTableSegment(const std::string& path, std::uint32_t offset, std::uint32_t length);

 private:
  FileHandling::COstrelFileSegment segment_;
};

// Tables that answer key queries. A query a table does not offer answers
// false and leaves its output alone.
class CGenericKeyedTable : public CGenericDataAccessor {
 public:
  virtual bool FindAllByNumber(std::int32_t, std::vector<std::string>&) { return false; }
  virtual bool FindAllByText(const std::string&, std::vector<std::string>&) { return false; }
  virtual bool FindByText(const std::string&, std::string&) { return false; }
  virtual bool FindByNumber(std::int32_t, std::string&) { return false; }
  virtual bool ContainsText(const std::string&) { return false; }
};

// The numbered text table, in memory: entries with equal numbers keep the
// order in which they were added.
class CGenericKeyMapTable final : public CGenericKeyedTable {
 public:
  void Add(std::int32_t key, const std::string& value);
  ErrorHandling::CGenericError Close() override;
  bool FindAllByNumber(std::int32_t key, std::vector<std::string>& out) override;
  bool FindAllByText(const std::string& key, std::vector<std::string>& out) override;
  bool FindByText(const std::string& key, std::string& out) override;
  bool FindByNumber(std::int32_t key, std::string& out) override;
  bool ContainsText(const std::string& key) override;

 private:
  std::multimap<std::int32_t, std::string> numbers_;
  std::multimap<std::string, std::string> texts_;
};

// Fixed-size records in ascending key order, read one at a time.
class CBinarySearchTable : public CGenericKeyedTable {
 public:
  // True when a record whose key compares equal exists; it is then in
  // record.
  virtual bool Search(const void* key, void* record);
  virtual std::int32_t CompareKey(const void* key, const void* record) const = 0;
  virtual void ReadRecord(std::uint32_t index, void* record) = 0;
  virtual std::uint32_t GetRecordCount() const = 0;
};

// The record tables share their loading and reading; each names its record
// size and key comparison.
class CRecordTable : public CBinarySearchTable {
 public:
  ~CRecordTable() override;
  // Opens the table over {start, length} of the file at path.
  void Open(ErrorHandling::CGenericError& result, const std::string& path, std::uint32_t start, std::uint32_t length);
  std::uint32_t GetRecordCount() const override { return size_ / RecordSize(); }
  void ReadRecord(std::uint32_t index, void* record) override;
  virtual std::uint32_t RecordSize() const = 0;

 protected:
  // A text key (its first width characters) against the record's key field.
  static std::int32_t CompareText(const std::string& key, const char* field, std::size_t width);
  static std::int32_t CompareNumeric(const std::string& key, const char* field, std::size_t width);
  // Search over a text key; on a hit the record is in buffer.
  bool SearchText(const std::string& key, std::vector<char>& buffer);

  // Called by Open before the segment opens; the LCD table warms the file
  // cache from here.
  virtual void StartPreRead(const std::string&, std::uint32_t, std::uint32_t) {}

  std::unique_ptr<FileHandling::COstrelFileSegment> segment_;
};

// Table 0: last-line key (6), state (2), city abbreviation (13), city (28).
class CCityStateLastLineTable final : public CRecordTable {
 public:
  static constexpr std::uint32_t kRecordSize = 49;
  std::uint32_t RecordSize() const override { return kRecordSize; }
  std::int32_t CompareKey(const void* key, const void* record) const override;
  bool FindByText(const std::string& key, std::string& out) override;
  bool ContainsText(const std::string& key) override;
};

// Table 2: ZIP Code (5), state (2), city (28), city abbreviation (13).
// Answers ZIP Code, state, abbreviation and city in that order.
class CZIPToCityStateTable final : public CRecordTable {
 public:
  static constexpr std::uint32_t kRecordSize = 48;
  std::uint32_t RecordSize() const override { return kRecordSize; }
  std::int32_t CompareKey(const void* key, const void* record) const override;
  bool FindByText(const std::string& key, std::string& out) override;
  bool ContainsText(const std::string& key) override;
};

// Table 6: a big-endian 32-bit key and 16-bit value. Opening it starts a
// pre-read of its stretch, which it stops when it is destroyed.
class CLCDTable final : public CRecordTable {
 public:
  static constexpr std::uint32_t kRecordSize = 6;
  struct Record {
    std::uint32_t key;
    std::uint16_t value;
  };
  ~CLCDTable() override;
  std::uint32_t RecordSize() const override { return kRecordSize; }
  // The record is read into a Record in the machine's byte order.
  void ReadRecord(std::uint32_t index, void* record) override;
  std::int32_t CompareKey(const void* key, const void* record) const override;
  bool FindByNumber(std::int32_t key, std::string& out) override;

 protected:
  void StartPreRead(const std::string& path, std::uint32_t start, std::uint32_t length) override;

 private:
  FileHandling::CFilePreReadThread preRead_;
};

// Table 7: a 9-digit key and two bytes; it answers no lookup.
class CLeftRightTable final : public CRecordTable {
 public:
  static constexpr std::uint32_t kRecordSize = 11;
  std::uint32_t RecordSize() const override { return kRecordSize; }
  std::int32_t CompareKey(const void* key, const void* record) const override;
};

// Table 21: ZIP+4 text (9) and urbanization name (28).
class CUrbanizationTable final : public CRecordTable {
 public:
  static constexpr std::uint32_t kRecordSize = 37;
  std::uint32_t RecordSize() const override { return kRecordSize; }
  std::int32_t CompareKey(const void* key, const void* record) const override;
  bool FindByText(const std::string& key, std::string& out) override;
  bool ContainsText(const std::string& key) override;
};

// Table 22: an 11-character code, a byte, its alternate (11), a byte.
class CAlternateElevenTable final : public CRecordTable {
 public:
  static constexpr std::uint32_t kRecordSize = 24;
  std::uint32_t RecordSize() const override { return kRecordSize; }
  std::int32_t CompareKey(const void* key, const void* record) const override;
  bool FindByText(const std::string& key, std::string& out) override;
  bool ContainsText(const std::string& key) override;
};

}  // namespace LACSLink
