#pragma once
// The records of the early-warning data: the text record of ews.txt (89
// bytes: a 'C' header with a date at 19-28, or a street with its ZIP Code at
// 0-4, pre-directional at 5-6, name at 7-34, suffix at 35-38 and
// post-directional at 39-40), and the stored records with their exact
// little-endian layouts: an entry (size, item count, name offset, then
// three code bytes per item), a ZIP Code entry (ZIP Code, first entry's
// offset, entry count) and the 6-byte header (month, day, year). Writers
// add every byte they write to their file's byte count.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "database/open/directory_file.h"

// Trims a terminated text in place: one beginning with NUL or CR stays as it
// is; otherwise leading 7-bit white space is removed (when the text begins
// with a 7-bit character) and trailing 7-bit white space is cut. Null gives
// null.
char* TrimBlanks(char* text);

inline constexpr std::size_t kEwsTextRecordSize = 89;

// The date of the last header record read.
struct EwsHeader {
  std::uint16_t month = 0;
  std::uint16_t day = 0;
  std::uint16_t year = 0;

  static constexpr std::size_t ByteSize() { return 6; }
  bool Write(DirectoryFile& file) const;
  std::size_t CopyTo(std::uint8_t* at) const;
};

class EwsTextRecord {
 public:
  EwsTextRecord() = default;
  EwsTextRecord(const EwsTextRecord&) = default;
  EwsTextRecord& operator=(const EwsTextRecord&) = default;

  // Reads the next street record; a header record in the way sets header
  // and the record after it is read in its place. 1, or 0 at the end of the
  // file (the record is then left as it was).
  int Read(std::FILE* file, EwsHeader& header);

  std::int32_t Zip() const { return zip_; }
  const std::string& Name() const { return name_; }
  std::string GetPreDirectional() const { return pre_; }
  std::string GetSuffix() const { return suffix_; }
  std::string GetPostDirectional() const { return post_; }

 private:
  std::int32_t zip_ = -1;
  std::string pre_, name_, suffix_, post_;
};

// The codes of one text record's pre-directional, suffix and
// post-directional.
struct EwsItem {
  std::uint8_t pre = 0;
  std::uint8_t suffix = 0;
  std::uint8_t post = 0;
};

// One street name of one ZIP Code with the items of its text records; name
// is the name's number while converting and its offset when stored.
class EwsEntry {
 public:
  EwsEntry() = default;
  // The entry stored at an address (size, count, name, then the items); the
  // caller makes sure the whole entry lies in its image.
  explicit EwsEntry(const std::uint8_t* stored);

  // Appends the record's codes: size + 3, count + 1.
  void AddItem(const EwsTextRecord& record);
  // The three codes of item i (below the count).
  EwsItem GetItem(std::size_t i) const { return items_.at(i); }
  std::size_t ByteSize() const { return 8 + 3 * items_.size(); }
  std::uint16_t Count() const { return static_cast<std::uint16_t>(items_.size()); }
  std::int32_t Name() const { return name_; }
  void SetName(std::int32_t name) { name_ = name; }

  bool Write(DirectoryFile& file) const;
  std::size_t CopyTo(std::uint8_t* at) const;

 private:
  std::int32_t name_ = -1;
  std::vector<EwsItem> items_;
};

// A ZIP Code's place in the entries: first is the first entry's number
// while converting and its offset when stored.
struct EwsZipEntry {
  std::int32_t zip = 0;
  std::int32_t first = 0;
  std::uint16_t count = 0;

  static constexpr std::size_t ByteSize() { return 10; }
  bool Write(DirectoryFile& file) const;
  std::size_t CopyTo(std::uint8_t* at) const;
};
