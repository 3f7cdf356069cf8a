#pragma once
// Moving sections of Geocode.cas between the file and memory. The file is a
// 20-byte header (version 3, "QVGD", data date, file length, release date),
// the root entry (offset and length, 4 bytes each) and pages, each page one
// section, children before their parents, little-endian throughout.
//
// Reading: the root entry is read when the file is opened and single pages
// are loaded on demand, each in one read, and unpacked from memory; a page
// that does not lie inside the file is a damaged file. Writing: a section is
// packed into a page in memory and appended where the file stands; a full
// pass ends by rewriting the header with the root entry.

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "filehandling/OstrelFile.h"

static_assert(std::endian::native == std::endian::little, "Geocode.cas pages are copied as little-endian values");

namespace GeoData {
class IndexSection;
}  // namespace GeoData

namespace GeoData::Packing {

class PageReader;
class PageWriter;

// Everything that is written to a page.
class Packable {
 public:
  virtual ~Packable() = default;
  virtual void Pack(PageWriter& writer) = 0;
  virtual void Unpack(PageReader& reader) = 0;
};

// Where a page lies.
template <typename OffsetType>
struct GeoSubSectionKey {
  GeoSubSectionKey() = default;
  GeoSubSectionKey(OffsetType offset, OffsetType length) : Offset(offset), Length(length) {}
  virtual ~GeoSubSectionKey() = default;
  GeoSubSectionKey(const GeoSubSectionKey&) = default;
  GeoSubSectionKey& operator=(const GeoSubSectionKey&) = default;
  OffsetType Offset = 0;
  OffsetType Length = 0;
};

// One page in memory and the place reached in it.
struct VectorStorage {
  std::vector<std::uint8_t> Bytes;
  int Position = 0;
};

// Reads and writes over the file (at its position) or over a page.
class PageArchiver {
 public:
  explicit PageArchiver(FileHandling::COstrelFile& file);
  explicit PageArchiver(std::shared_ptr<VectorStorage> page);
  virtual ~PageArchiver() = default;
  const std::shared_ptr<VectorStorage>& Storage() const { return storage_; }

 protected:
  FileHandling::COstrelFile* file_ = nullptr;
  std::vector<std::uint8_t>* page_ = nullptr;
  std::shared_ptr<VectorStorage> storage_;
  FileHandling::FilePosition start_ = 0;
};

class PageReader final : public PageArchiver {
 public:
  using PageArchiver::PageArchiver;
  // Copies what is there of count bytes into destination; bytes past the
  // page's end are not copied (the destination keeps them).
  void Read(void* destination, std::size_t count);
  // A little-endian value of its own width; 0 past the page's end.
  template <typename T>
  T Get() {
    std::uint8_t bytes[sizeof(T)] = {};
    Read(bytes, sizeof bytes);
    T value{};
    std::memcpy(&value, bytes, sizeof(T));  // the machine is little-endian, as the file
    return value;
  }
  // A compact count: one byte below 0x80, else 15 bits in two bytes.
  int GetCompactCount();
};

class PageWriter final : public PageArchiver {
 public:
  using PageArchiver::PageArchiver;
  void Write(const void* source, std::size_t count);
  template <typename T>
  void Put(T value) {
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));  // the machine is little-endian, as the file
    Write(bytes, sizeof bytes);
  }
  // Values above 32767 are written as 32767.
  void PutCompactCount(std::size_t count);
};

// The largest count a page can state: tables and lists stay within it.
inline constexpr int kMaxCompactCount = 0x7FFF;

}  // namespace GeoData::Packing

namespace GeoData::US {

// A one-byte key.
template <typename T>
class USIDType final : public Packing::Packable {
 public:
  USIDType() = default;
  explicit USIDType(T value) : Value(value) {}
  void Pack(Packing::PageWriter& writer) override { writer.Put<T>(Value); }
  void Unpack(Packing::PageReader& reader) override { Value = reader.Get<T>(); }
  T Value{};
};

}  // namespace GeoData::US

namespace GeoData::Packing {

// One child entry of a page: where the child's page lies and its key.
template <typename OffsetType, typename Id>
struct GeoSectionIDAndKey final : GeoSubSectionKey<OffsetType> {
  GeoSectionIDAndKey() = default;
  GeoSectionIDAndKey(OffsetType offset, OffsetType length, Id id)
      : GeoSubSectionKey<OffsetType>(offset, length), Key(id) {}
  Id Key;
};

using PageKey = GeoSubSectionKey<unsigned int>;
using ChildEntry = GeoSectionIDAndKey<unsigned int, US::USIDType<unsigned char>>;

// The data date and release date a builder writes into the header.
struct GeoFileDate {
  std::uint16_t Year = 0;
  std::uint8_t Month = 0;
  std::uint8_t Day = 0;
};
struct GeoFileDates {
  GeoFileDate DataDate;
  GeoFileDate ReleaseDate;
};

class IndexPacker {
 public:
  virtual ~IndexPacker();
  // Writes the header with the root entry; the file length is the file's
  // size when final, else 0. The file stands at offset 28 afterwards.
  virtual void WriteHeader(const PageKey& entry, bool final) = 0;
  // One packing pass over the tree of root.
  virtual void Pack(IndexSection& root, bool partial) = 0;
  // Fills the root section of an opened file.
  virtual void LoadRoot(Packable& root);

  // Fills a section from its page; false (section untouched) for offset 0.
  // A page that does not lie inside the file raises the damaged-file error.
  bool LoadSection(Packable& section, const PageKey& key);
  // A new page in memory, current until EndPage.
  std::shared_ptr<PageWriter> BeginPage();
  // Appends the current page where the file stands; where it went.
  PageKey EndPage();

  void SetFile(FileHandling::COstrelFile* file) { file_ = file; }
  FileHandling::COstrelFile* File() const { return file_; }
  bool IsPartial() const { return partial_; }

 protected:
  FileHandling::COstrelFile* file_ = nullptr;
  bool partial_ = false;
  bool headerWritten_ = false;
  std::shared_ptr<PageWriter> page_;
};

}  // namespace GeoData::Packing

namespace GeoData::Packing::US {

class USIndexPacker final : public IndexPacker {
 public:
  USIndexPacker() = default;
  // A builder's packer: the dates it writes into the header.
  explicit USIndexPacker(const GeoFileDates& dates) : dates_(dates) {}
  void WriteHeader(const PageKey& entry, bool final) override;
  // Writes the provisional header first (once); a full pass ends with the
  // final header and the root entry.
  void Pack(IndexSection& root, bool partial) override;
  // Reads the root entry and loads the root page. A root entry that names
  // no page (the placeholder of an unfinished file, offset 0 or length 0)
  // raises the damaged-file error.
  void LoadRoot(Packable& root) override;

 private:
  GeoFileDates dates_;
};

}  // namespace GeoData::Packing::US
