#pragma once
// The LACSLink header file "llkhdr01.dat": records of 80 characters and a
// line end. Its first eight records are the header records; record 1 names
// the digest kind of the hashed tables in characters 73 to 80 and record 3
// carries the data date in characters 19 to 26. The records after them are
// not read. The file as a table has no key field, so a search on it always
// fails.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "addons/lacslink/file_by_number.h"

namespace lacs {

inline constexpr std::int32_t kHeaderRecordWidth = 81;
inline constexpr std::uint32_t kHeaderRecordCount = 8;

// A record of the header file: 81 bytes, blank when made, no key field.
class CdRestRecord {
 public:
  CdRestRecord() : CdRestRecord(kRestFieldCount) {}
  virtual ~CdRestRecord() = default;

  virtual int CompareKey(const void* /*key*/) const { return 0; }
  virtual std::int32_t GetFieldCount() const { return fieldCount_; }
  virtual bool HasKeyField() const { return false; }
  virtual std::int32_t GetKeyOffset() const { return 0; }
  virtual std::int32_t GetKeyLength() const { return 0; }
  virtual const std::string& GetKeyFieldName() const { return keyName_; }
  virtual std::int32_t GetWidth() const { return kHeaderRecordWidth; }
  virtual std::int32_t GetTypeFieldCount() const { return kRestFieldCount; }
  virtual std::int32_t GetTypeWidth() const { return kHeaderRecordWidth; }
  virtual bool SelectKeyField(const std::string& /*name*/) { return false; }

  std::uint8_t* Image() { return image_.data(); }
  const std::uint8_t* Image() const { return image_.data(); }
  // Characters first to last (counted from 1) of the record.
  std::string_view Characters(std::size_t first, std::size_t last) const {
    return std::string_view(reinterpret_cast<const char*>(image_.data()) + first - 1, last - first + 1);
  }

 protected:
  static constexpr std::int32_t kRestFieldCount = 6;
  explicit CdRestRecord(std::int32_t fieldCount) : fieldCount_(fieldCount) { image_.fill(' '); }

 private:
  std::array<std::uint8_t, kHeaderRecordWidth> image_{};
  std::int32_t fieldCount_;
  std::string keyName_;
};

// Header record N of the file; only its field count is its own.
template <std::int32_t FieldCount>
class CdHeaderRecord : public CdRestRecord {
 public:
  CdHeaderRecord() : CdRestRecord(FieldCount) {}
  std::int32_t GetTypeFieldCount() const override { return FieldCount; }
};

class CdHeaderRecord1 final : public CdHeaderRecord<5> {};
class CdHeaderRecord2 final : public CdHeaderRecord<6> {};
class CdHeaderRecord3 final : public CdHeaderRecord<6> {};
class CdHeaderRecord4 final : public CdHeaderRecord<4> {};
class CdHeaderRecord5 final : public CdHeaderRecord<4> {};
class CdHeaderRecord6 final : public CdHeaderRecord<6> {};
class CdHeaderRecord7 final : public CdHeaderRecord<4> {};
class CdHeaderRecord8 final : public CdHeaderRecord<4> {};

class CdData final : public ncla::FileByNumber<CdRestRecord> {
 public:
  CdData(const std::uint32_t& fileNumber, std::int32_t mode) : FileByNumber(fileNumber, mode) {}

  // Reads records 1 to 8 into the header records, all eight even after a
  // failed read (whose record keeps its bytes); true when every read gave a
  // whole record.
  bool ReadHeaderRecords();

  // The digest kind of the hashed tables: characters 73 to 79 of record 1.
  bool NamesSha256() const;
  // The data date: characters 19 to 26 of record 3.
  std::string DataDate() const;

  const CdHeaderRecord1& Record1() const { return record1_; }
  const CdHeaderRecord3& Record3() const { return record3_; }
  const CdHeaderRecord8& Record8() const { return record8_; }

 private:
  CdHeaderRecord1 record1_;
  CdHeaderRecord2 record2_;
  CdHeaderRecord3 record3_;
  CdHeaderRecord4 record4_;
  CdHeaderRecord5 record5_;
  CdHeaderRecord6 record6_;
  CdHeaderRecord7 record7_;
  CdHeaderRecord8 record8_;
};

}  // namespace lacs
