#pragma once
// One record of the ZIP move file: for a ZIP Code and a range of add-ons,
// the new ZIP Code, add-ons, designator and codes that replace them. The
// file holds records of 47 bytes numbered from 0; bytes 0 to 44 are read.
// A field whose text is all underscores is absent.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class ZipMoveRecord {
 public:
  static constexpr std::size_t kRecordSize = 47;
  static constexpr std::size_t kReadSize = 45;

  // Every field absent (all underscores).
  ZipMoveRecord();

  // Copies the fields out of one record. A record shorter than the 45 bytes
  // read leaves every field absent and answers false.
  bool Parse(std::span<const std::uint8_t> record);
  // Parses record number n of the whole file. A number past the file's
  // last whole record (or negative) leaves every field absent and answers
  // false.
  bool ParseRecordOf(std::span<const std::uint8_t> file, std::int64_t n);

  bool HasNewZip() const;
  bool HasDesignator() const;
  bool HasNewAddon() const;
  bool HasFlag2() const { return flag2_ != '_'; }
  bool HasNumber() const;
  bool HasCode() const;
  bool HasPackedA() const;
  bool HasPackedB() const;

  std::string_view Designator() const { return designator_; }
  char Flag2() const { return flag2_; }
  std::string_view Code() const { return code_; }
  std::string_view PackedA() const { return packedA_; }
  std::string_view PackedB() const { return packedB_; }
  std::string_view SecondText() const { return secondText_; }
  std::string_view NewZipText() const { return newZip_; }
  long NewZip() const;
  std::int32_t NewAddonLow() const;
  std::int32_t NewAddonHigh() const;
  std::int32_t Number() const;

 private:
  char newZip_[6];
  char secondText_[5];
  char designator_[5];
  char newAddonLow_[5];
  char newAddonHigh_[5];
  char flag1_;
  char flag2_;
  char number_[7];
  char code_[3];
  char code2_[3];
  char packedA_[7];
  char packedB_[7];
};

// What breaks the ZIP move pair, and in which of its files ("zipmove.ndx"
// or "zipmove.zpm"): index entries out of (ZIP Code, low) order or a low
// above its high (a record number past the record file finds no record,
// as the lookups read it); a record whose
// ZIP Code, add-on or number field holds other than its digits or
// underscores. Bytes past the last whole entry or record are not read.
// Empty texts for a whole pair.
struct ZipMoveProblem {
  std::string file;
  std::string text;
};
ZipMoveProblem ZipMoveTablesProblem(std::span<const std::uint8_t> index, std::span<const std::uint8_t> records);
