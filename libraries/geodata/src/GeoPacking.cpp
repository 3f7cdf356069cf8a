/*
 * Moves sections between memory and the file through archivers that work over either the open file
 * or a page buffer. LoadSection reads a whole page into a buffer and lets the section unpack
 * itself from it; BeginPage and EndPage bracket the writing of one page. Pack first writes a
 * header with a placeholder entry, lets the root archive its tree behind it, and puts in the true
 * entry once the root is written. LoadRoot refuses a file that still holds the placeholder.
 */
#include "geodata/GeoPacking.h"

#include <algorithm>
#include <cstring>

#include "datafiles/ReaderErrors.h"
#include "geodata/ZipCodeSection.h"

namespace GeoData::Packing {

namespace {

constexpr std::uint32_t kFormatVersion = 3;
constexpr char kSignature[4] = {'Q', 'V', 'G', 'D'};
constexpr std::size_t kHeaderSize = 20;
constexpr std::uint32_t kPlaceholderOffset = 0xDEADBEEFu;

[[noreturn]] void RaiseGeocodeCorrupt() {
  throw AddressMatching::DataFiles::FileCorruptError(ErrorHandling::ErrorType::DataFileCorrupt, "Geocode.cas");
}

void PutDate(PageWriter& writer, const GeoFileDate& date) {
  writer.Put<std::uint16_t>(date.Year);
  writer.Put<std::uint8_t>(date.Month);
  writer.Put<std::uint8_t>(date.Day);
}

}  // namespace

PageArchiver::PageArchiver(FileHandling::COstrelFile& file) : file_(&file), start_(file.GetPosition()) {}

// Members are initialised in declaration order, page_ before storage_, so the address is taken
// before the move empties the pointer.
PageArchiver::PageArchiver(std::shared_ptr<VectorStorage> page)
    : page_(&page->Bytes), storage_(std::move(page)) {}

void PageReader::Read(void* destination, std::size_t count) {
  if (file_ != nullptr) {
    file_->Read(destination, static_cast<std::uint32_t>(count));
    return;
  }
  const std::size_t position = static_cast<std::size_t>(storage_->Position);
  // Past the end the unsigned difference would wrap to a huge count, so 0 is used instead.
  const std::size_t available = page_->size() > position ? page_->size() - position : 0;
  const std::size_t copied = std::min(count, available);
  if (copied > 0) std::memcpy(destination, page_->data() + position, copied);
  storage_->Position += static_cast<int>(copied);
}

int PageReader::GetCompactCount() {
  const auto first = Get<std::uint8_t>();
  if (first < 0x80) return first;
  // 300 is 0x012C: it is written as 0x81 0x2C, and 0x01 shifted up and joined with 0x2C gives 300
  // again.
  return ((first & 0x7F) << 8) | Get<std::uint8_t>();
}

void PageWriter::Write(const void* source, std::size_t count) {
  if (file_ != nullptr) {
    file_->Write(source, static_cast<std::uint32_t>(count));
    return;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(source);
  page_->insert(page_->end(), bytes, bytes + count);
  storage_->Position = static_cast<int>(page_->size());
}

void PageWriter::PutCompactCount(std::size_t count) {
  const int value = static_cast<int>(std::min<std::size_t>(count, kMaxCompactCount));
  if (value < 0x80) {
    Put<std::uint8_t>(static_cast<std::uint8_t>(value));
    return;
  }
  Put<std::uint8_t>(static_cast<std::uint8_t>(0x80 | (value >> 8)));
  Put<std::uint8_t>(static_cast<std::uint8_t>(value & 0xFF));
}

IndexPacker::~IndexPacker() = default;

void IndexPacker::LoadRoot(Packable&) {}

bool IndexPacker::LoadSection(Packable& section, const PageKey& key) {
  if (key.Offset == 0) return false;
  if (file_ == nullptr) return false;
  // Checked before the buffer is sized, so a damaged length cannot ask for more memory than the
  // file is long.
  if (static_cast<FileHandling::FilePosition>(key.Offset) + key.Length > file_->GetSize()) RaiseGeocodeCorrupt();
  auto storage = std::make_shared<VectorStorage>();
  storage->Bytes.assign(key.Length, 0);
  (void)file_->Seek(key.Offset);
  if (key.Length > 0) (void)file_->Read(storage->Bytes.data(), key.Length);
  PageReader reader(storage);
  section.Unpack(reader);
  return true;
}

std::shared_ptr<PageWriter> IndexPacker::BeginPage() {
  page_ = std::make_shared<PageWriter>(std::make_shared<VectorStorage>());
  return page_;
}

PageKey IndexPacker::EndPage() {
  const auto offset = static_cast<unsigned int>(file_->GetPosition());
  const std::vector<std::uint8_t>& bytes = page_->Storage()->Bytes;
  const auto length = static_cast<unsigned int>(bytes.size());
  if (length > 0) file_->Write(bytes.data(), length);
  page_.reset();
  return PageKey(offset, length);
}

}  // namespace GeoData::Packing

namespace GeoData::Packing::US {

// The 20 bytes of header and 8 of root entry are rewritten in place, so writing a final header
// does not change the file size it states.
void USIndexPacker::WriteHeader(const PageKey& entry, bool final) {
  (void)file_->SeekToStart();
  PageWriter writer(*file_);
  writer.Put<std::uint32_t>(kFormatVersion);
  writer.Write(kSignature, sizeof kSignature);
  PutDate(writer, dates_.DataDate);
  writer.Put<std::uint32_t>(final ? static_cast<std::uint32_t>(file_->GetSize()) : 0u);
  PutDate(writer, dates_.ReleaseDate);
  writer.Put<std::uint32_t>(entry.Offset);
  writer.Put<std::uint32_t>(entry.Length);
}

void USIndexPacker::Pack(IndexSection& root, bool partial) {
  if (!headerWritten_) {
    // Pages then start at offset 28, never at 0, which LoadSection takes for no page.
    WriteHeader(PageKey(kPlaceholderOffset, 0), false);
    headerWritten_ = true;
  }
  partial_ = partial;
  const std::shared_ptr<ChildEntry> entry = root.Archive(*this);
  // Null means that the root was not written, as in a partial pass; the placeholder then stays in
  // the header.
  if (entry != nullptr) WriteHeader(*entry, true);
}

void USIndexPacker::LoadRoot(Packable& root) {
  if (file_ == nullptr) return;
  (void)file_->SeekToStart();
  std::uint8_t header[kHeaderSize];
  if (file_->Read(header, sizeof header) != sizeof header) RaiseGeocodeCorrupt();
  PageReader reader(*file_);
  const auto offset = reader.Get<std::uint32_t>();
  const auto length = reader.Get<std::uint32_t>();
  if (offset == 0 || offset == kPlaceholderOffset || length == 0) RaiseGeocodeCorrupt();
  // The result needs no check: offset 0 and a null file, the cases that give false, are ruled out
  // above.
  LoadSection(root, PageKey(offset, length));
}

}  // namespace GeoData::Packing::US
