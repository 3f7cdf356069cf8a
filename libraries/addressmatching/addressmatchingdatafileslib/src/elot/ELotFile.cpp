#include "datafiles/ELotFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "datafiles/ReaderErrors.h"
#include "errorhandling/ResultCodes.h"
#include "platform/byteorder.h"
#include "platform/text.h"

namespace AddressMatching::DataFiles {

using ErrorHandling::CGenericError;
using FileHandling::CFileLocation;
namespace ErrorType = ErrorHandling::ErrorType;
namespace ResultCode = ErrorHandling::ResultCode;

namespace {

constexpr std::uint32_t kTableStart = 24;  // the head and the offset T
constexpr std::uint32_t kELotZipEntrySize = 10;
constexpr std::uint32_t kRangeEntrySize = 6;
constexpr std::uint32_t kPointEntrySize = 3;
constexpr std::uint16_t kAddOnEntry = 0x8000;
// Route codes lie below it: the highest base (R) is 5000.
constexpr std::int32_t kNoRouteCode = 6000;

[[noreturn]] void RaiseELotCorrupt() { throw FileCorruptError(ErrorType::DataFileCorrupt, "Elot.cas"); }

// The route heads of one ZIP Code, read through a window of the file so
// that a route passed over costs no read of its own. A head the window does
// not hold starts a new window at the head; a head that runs past the end
// of the file raises as reading it alone does.
class RouteWindow {
 public:
  explicit RouteWindow(FileHandling::IOstrelFile& file) : file_(file) {}

  // The four bytes of the head at position.
  const std::uint8_t* HeadAt(std::uint64_t position) { return BytesAt(position, kHeadSize); }
  // The count bytes at position when the window holds them; else null.
  const std::uint8_t* HeldAt(std::uint64_t position, std::size_t count) const {
    if (position < start_ || position - start_ + count > filled_) return nullptr;
    return bytes_ + (position - start_);
  }

  static constexpr std::size_t kHeadSize = 4;

 private:
  const std::uint8_t* BytesAt(std::uint64_t position, std::size_t count) {
    if (const std::uint8_t* held = HeldAt(position, count)) return held;
    FileHandling::SeekOrRaise(file_, position);
    start_ = position;
    filled_ = file_.Read(bytes_, sizeof bytes_);
    if (filled_ < count) {
      FileHandling::SeekOrRaise(file_, position);
      FileHandling::ReadFixedRecord(file_, bytes_, static_cast<std::uint32_t>(count));
      filled_ = count;
    }
    return bytes_;
  }

  FileHandling::IOstrelFile& file_;
  std::uint64_t start_ = 0;
  std::size_t filled_ = 0;
  std::uint8_t bytes_[2048];
};

std::string Sequence(const std::string& prefix, std::uint32_t value) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04u", value % 10000);
  return prefix + digits;
}

// The LOT of the add-on and delivery point in a route's body, written to
// result (its text so far gives the prefix of a plain sequence); false when
// the body has none.
bool LotInBody(const std::uint8_t* bytes, std::size_t size, std::int32_t addOn, std::int32_t deliveryPoint,
               std::string& result) {
  // The body: its ranges, then the point entries the add-on ranges name.
  if (size < 4) RaiseELotCorrupt();
  const std::uint32_t ranges = platform::LoadU16LE(bytes);
  const std::uint32_t points = platform::LoadU16LE(bytes + 2);
  if (4 + ranges * kRangeEntrySize > size) RaiseELotCorrupt();
  for (std::uint32_t i = 0; i < ranges; ++i) {
    const std::uint8_t* e = bytes + 4 + i * kRangeEntrySize;
    const std::uint16_t low = platform::LoadU16LE(e);
    const std::uint16_t second = platform::LoadU16LE(e + 2);
    const std::uint16_t third = platform::LoadU16LE(e + 4);
    std::int32_t sequence = -1;
    if ((low & kAddOnEntry) == 0) {
      if (low <= addOn && addOn <= second) sequence = third;
    } else if (low == kAddOnEntry + addOn) {
      const std::uint64_t first = points + static_cast<std::uint64_t>(second) * kPointEntrySize;
      if (first + static_cast<std::uint64_t>(third) * kPointEntrySize > size) RaiseELotCorrupt();
      for (std::uint32_t j = 0; j < third && sequence < 0; ++j) {
        const std::uint8_t* point = bytes + first + j * kPointEntrySize;
        const std::int32_t from = point[0];
        const std::int32_t to = j + 1 < third ? point[kPointEntrySize] : 100;
        if (from <= deliveryPoint && deliveryPoint < to) sequence = platform::LoadU16LE(point + 1);
      }
    }
    if (sequence < 0) continue;
    if (sequence >= 10000 && sequence <= 19999) {
      result = Sequence("A", static_cast<std::uint32_t>(sequence));
    } else if (sequence >= 20000 && sequence <= 29999) {
      result = Sequence("D", static_cast<std::uint32_t>(sequence));
    } else {
      result = Sequence(result, static_cast<std::uint32_t>(sequence));
    }
    return true;
  }
  return false;
}

}  // namespace

std::int32_t CELotFileInterface::RouteCode(const std::string& route) {
  std::int32_t code = 0;
  if (!route.empty()) {
    switch (route[0]) {
      case 'B': code = 1000; break;
      case 'C': code = 2000; break;
      case 'G': code = 3000; break;
      case 'H': code = 4000; break;
      case 'R': code = 5000; break;
      default: break;
    }
  }
  std::int32_t number = 0;
  for (std::size_t i = 1; i < route.size() && i <= 3 && route[i] >= '0' && route[i] <= '9'; ++i) {
    number = number * 10 + (route[i] - '0');
  }
  return code + number;
}

CGenericError CELotFileInterface::Open(const CFileLocation& location) {
  if (loaded_) return CGenericError::NoError();
  if (file_.IsOpen()) return NotOpenError();
  return OpenOrRelease(
      [&] {
        if (!location.DirectoryExists()) return MissingDirectoryError();
        CFileLocation at = location;
        if (at.GetFileName().empty()) at.SetFileName(u"ELot.cas");
        if (!at.FileExists()) return MissingFileError(platform::WideToNarrow(at.GetFileName()));
        CGenericError opened = file_.Open(at, FileHandling::kReadAccess);
        if (opened.IsError()) return opened;
        std::uint8_t start[CDataFileHeader::kShortSize];
        FileHandling::ReadFixedRecord(file_, start, CDataFileHeader::kShortSize);
        FileHandling::SeekOrRaise(file_, 0);
        return Load(platform::LoadI32LE(start));
      },
      [this] {
        if (file_.IsOpen()) file_.Close();
      });
}

CGenericError CELotFileInterface::Load(std::int32_t version) {
  return CaughtAsError([&] {
    if (version < 3) return InvalidFileVersionError();
    std::uint8_t head[kTableStart];
    FileHandling::ReadFixedRecord(file_, head, kTableStart);
    CDataFileHeader header;
    header.Decode(head, true);
    if (!header.HasKind("ELOT")) return IncorrectFileTypeError(ErrorType::DataFileCorrupt, "Elot.cas");
    const std::uint32_t tableOffset = platform::LoadU32LE(head + CDataFileHeader::kSize);
    const std::uint64_t size = file_.GetSize();
    // The head gives the length of the whole file.
    if (header.length != size) RaiseELotCorrupt();
    if (tableOffset < kTableStart || tableOffset > size) RaiseELotCorrupt();
    // The ZIP table runs to the end of the file in whole entries.
    if ((size - tableOffset) % kELotZipEntrySize != 0) RaiseELotCorrupt();
    FileHandling::SeekOrRaise(file_, tableOffset);
    const std::uint64_t count = (size - tableOffset) / kELotZipEntrySize;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count * kELotZipEntrySize));
    if (!bytes.empty()) FileHandling::ReadFixedRecord(file_, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    std::vector<ZipEntry> zips(kZipSlots);
    std::vector<bool> listed(kZipSlots, false);
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint8_t* e = bytes.data() + i * kELotZipEntrySize;
      const std::uint32_t zip = platform::LoadU32LE(e);
      ZipEntry entry{platform::LoadU32LE(e + 4), platform::LoadU16LE(e + 8)};
      // Every entry names a ZIP Code of a slot of its own (0 is none, and a
      // second entry would hide the first), and route lists lie between
      // the head and the ZIP table.
      if (zip == 0 || zip >= static_cast<std::uint32_t>(kZipSlots) || listed[zip]) RaiseELotCorrupt();
      listed[zip] = true;
      if (entry.routes != 0 && (entry.offset < kTableStart || entry.offset >= tableOffset)) RaiseELotCorrupt();
      zips[zip] = entry;
    }
    header_ = header;
    tableOffset_ = tableOffset;
    version_ = version;
    zips_ = std::move(zips);
    loaded_ = true;
    return CGenericError::NoError();
  });
}

bool CELotFileInterface::GetLOT(std::int32_t zip, const std::string& route, std::int32_t addOn,
                                std::int32_t deliveryPoint, std::string& result) {
  if (loaded_) return LookupLOT(zip, route, addOn, deliveryPoint, result);
  result.clear();
  return false;
}

CDataFileDate CELotFileInterface::GetDataDate() const {
  CDataFileDate date;
  if (loaded_) date.Unpack(header_.dataDate);
  return date;
}

CDataFileDate CELotFileInterface::GetReleaseDate() const {
  CDataFileDate date;
  if (loaded_) date.Unpack(header_.releaseDate);
  return date;
}

bool CELotFileInterface::LookupLOT(std::int32_t zip, const std::string& route, std::int32_t addOn,
                                   std::int32_t deliveryPoint, std::string& result) {
  const auto notFound = [&result] {
    result = "D0000";
    return false;
  };
  if (route.empty() || zip < 0 || zip >= static_cast<std::int32_t>(zips_.size())) return notFound();
  const ZipEntry& entry = zips_[static_cast<std::size_t>(zip)];
  if (entry.routes == 0) return notFound();

  const std::int32_t target = RouteCode(route);
  const std::int32_t targetBase = target / 1000 * 1000;
  std::uint64_t position = entry.offset;
  bool typeReached = false;
  RouteWindow window(file_);
  const std::uint8_t* body = nullptr;
  std::uint16_t bodySize = 0;
  std::vector<std::uint8_t> bodyRead;
  std::int32_t previous = -1;
  for (std::uint16_t r = 0; r < entry.routes; ++r) {
    const std::uint8_t* head = window.HeadAt(position);
    const std::int32_t code = platform::LoadU16LE(head);
    const std::uint16_t length = platform::LoadU16LE(head + 2);
    // A list holds each route once, sorted by route code, and a code is a
    // base of at most 5000 and three digits.
    if (code <= previous || code >= kNoRouteCode) RaiseELotCorrupt();
    previous = code;
    position += RouteWindow::kHeadSize;
    if (code == target) {
      if (length == 0) return notFound();
      body = window.HeldAt(position, length);
      if (body == nullptr) {
        bodyRead.resize(length);
        FileHandling::SeekOrRaise(file_, position);
        FileHandling::ReadFixedRecord(file_, bodyRead.data(), length);
        body = bodyRead.data();
      }
      bodySize = length;
      break;
    }
    const std::int32_t base = code / 1000 * 1000;
    if (base == targetBase) {
      typeReached = true;
    } else if (typeReached || base > targetBase) {
      break;
    }
    position += length;
  }
  if (body == nullptr) return notFound();
  return LotInBody(body, bodySize, addOn, deliveryPoint, result) || notFound();
}

}  // namespace AddressMatching::DataFiles
