// The bins behind the gross ranges of the reverse lookup: range records with
// their segments, holdout roots with their detail, and the firm names of
// firm holdouts.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "database/access/coded_words.h"
#include "database/access/six_bit_code.h"
#include "database/open/directory_data.h"
#include "database/open/directory_path.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "database/reverse/zip4_walk_bytes.h"
#include "platform/fileio.h"

namespace {

// Range records and holdout roots have the same six-byte size, so in either walk a bin number
// times six, added to binRecords, gives the place of its record.
constexpr std::size_t kBinRecordBytes = 6;
constexpr std::size_t kFirmIndexEntry = 6;
constexpr std::size_t kFirmNameBytes = 60;
// Bits of a holdout root's sixth byte. The room, add-on and designator bits also say which parts
// are present in the holdout's detail, so DecodeHoldout cannot find a later part without testing
// the earlier bits.
constexpr std::uint8_t kFirmRoot = 0x01, kRoomLow = 0x02, kRoomHigh = 0x04, kAddOnHigh = 0x08, kDesignator = 0x10;
constexpr std::uint8_t kUnitDesignator = 0x80, kLevelDesignator = 0x40;
// Control bytes of the firm-name data. FindFirmName takes every other value as a count of bytes to
// pass over.
constexpr std::uint8_t kFirmEnd = 0x00, kSharedPieces = 0x40, kGroupMark = 0x80, kLastGroupMark = 0xC0;
constexpr int kGroupMarksToStop = 2;
// The firm-name walk reads at most this many bytes, so that shared pieces
// naming each other cannot hold it.
constexpr std::size_t kMostFirmBytes = std::size_t{1} << 20;
constexpr std::size_t kMostNibbleCharacters = 10;

// The offset is the low 23 bits of the first three bytes, high byte first; the top bit is masked
// off. Bytes 81 02 03 give 0x010203. FirmEntryNames also compares this value to tell whether two
// roots lead to the same detail.
std::uint32_t HoldoutOffset(const std::uint8_t* root) {
  return static_cast<std::uint32_t>((root[0] & 0x7F) << 16 | root[1] << 8 | root[2]);
}

// The common firm names' shared pieces i.
std::span<const std::uint8_t> SharedFirmPieces(std::uint32_t i) {
  // Each slot holds the end of its piece, and the start is the end of the slot before. With slots
  // 5 and 12, piece 1 is bytes 5 to 11 and piece 0 is bytes 0 to 4.
  const std::vector<std::uint32_t>& slots = directoryData.commonFirmSlots;
  if (i >= slots.size()) return {};
  const std::uint32_t start = i == 0 ? 0 : slots[i - 1];
  const std::span<const std::uint8_t> names = directoryData.commonFirmsBin.View();
  // Slots that run backwards or past the names give an empty span; subspan has no bounds check of
  // its own.
  if (start > slots[i] || slots[i] > names.size()) return {};
  return names.subspan(start, slots[i] - start);
}

// strfrm.chr opened for one firm-name search: regular files only, without
// waiting; fd is -1 when it cannot be read.
struct FirmNameFile {
  // O_NONBLOCK keeps the open from hanging on a pipe, which the S_ISREG test then turns away.
  explicit FirmNameFile(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    struct stat status {};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
      ::close(fd);
      fd = -1;
    }
  }
  ~FirmNameFile() {
    if (fd >= 0) ::close(fd);
  }
  // A copy would close the same descriptor a second time.
  FirmNameFile(const FirmNameFile&) = delete;
  FirmNameFile& operator=(const FirmNameFile&) = delete;
  int fd;
};

// The bytes of a ZIP Code's firm-name data, with at most one detour into
// shared pieces at a time (a reference inside shared pieces is passed
// over); the data's end ends the walk, a detour's end returns to the data.
class FirmDataCursor {
 public:
  explicit FirmDataCursor(std::span<const std::uint8_t> data) : main_(data) {}
  // The count in read_ goes up for each byte delivered and also for the turn that leaves a
  // finished detour, so a run of empty detours uses up the limit too.
  bool Next(std::uint8_t& byte) {
    while (read_++ < kMostFirmBytes) {
      if (At() < Bytes().size()) {
        byte = Bytes()[At()++];
        return true;
      }
      if (!inDetour_) return false;
      inDetour_ = false;
    }
    return false;
  }
  // Takes a two-byte index, high byte first, from whichever span is being read. When fewer than
  // two bytes are left the position does not move.
  bool TakeIndex(std::uint32_t& index) {
    if (At() + 2 > Bytes().size()) return false;
    index = zip4walk::Big16(Bytes().data() + At());
    At() += 2;
    return true;
  }
  // The position may land past the end of the span. Next then sees the span as finished, so the
  // rest of a skip that overruns a detour is not carried into the main data.
  void Skip(std::size_t count) { At() += count; }
  // mainAt_ is left alone, so the main data resumes right after the index that led here. An empty
  // span is allowed and simply ends at the next read.
  void Detour(std::span<const std::uint8_t> pieces) {
    if (inDetour_) return;
    detour_ = pieces;
    detourAt_ = 0;
    inDetour_ = true;
  }
  void EndDetour() { inDetour_ = false; }

 private:
  std::span<const std::uint8_t> Bytes() const { return inDetour_ ? detour_ : main_; }
  std::size_t& At() { return inDetour_ ? detourAt_ : mainAt_; }

  std::span<const std::uint8_t> main_, detour_;
  std::size_t mainAt_ = 0, detourAt_ = 0, read_ = 0;
  bool inDetour_ = false;
};

}  // namespace

// Returns the number of bytes used, which callers add to their position to reach the next field.
// Empty input and a negative decoder result both give 0, so the position then stays where it was.
std::size_t Zip4ReverseLookup::DecodeNibbleText(std::span<const std::uint8_t> text, std::string& out) {
  out.clear();
  if (text.empty()) return 0;
  char decoded[kMostNibbleCharacters + 2] = {};
  const int used = DecodeCountedText(decoded, text.data(), text.size());
  out = decoded;
  return used < 0 ? 0 : static_cast<std::size_t>(used);
}

void Zip4ReverseLookup::WalkRangeRecords(std::uint8_t district, std::uint32_t bin, std::uint32_t count,
                                         std::uint8_t sector) {
  const std::int64_t first = std::int64_t{bin_->binRecords} + std::int64_t{kBinRecordBytes} * bin;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* r = BlockAt(first + std::int64_t{kBinRecordBytes} * i, kBinRecordBytes);
    if (r == nullptr) return Fail();
    // The twelve bits are three decimal digits, one per nibble: 01 23 gives 0x123, which the merge
    // functions print as hexadecimal to get the text 123.
    std::uint32_t low = static_cast<std::uint32_t>((r[0] & 0x0F) << 8 | r[1]);
    std::uint32_t high = static_cast<std::uint32_t>((r[2] & 0x0F) << 8 | r[3]);
    const std::uint8_t segment = r[4];
    // The parity so far goes in as the last argument and the result is kept even when the sector
    // test below skips the record. Moving this under that test would change what later records
    // start from.
    rangeParity_ = zip4walk::ParityOfBits(r[0], 0x10, 0x20, rangeParity_);
    // Bit 0x10 wins over 0x20, and both win over 0x40; with none of them set the record has no
    // stepping algorithm.
    char algorithm = (r[2] & 0x40) != 0 ? 'Y' : 'N';
    if ((r[2] & 0x10) != 0) algorithm = 'O';
    else if ((r[2] & 0x20) != 0) algorithm = 'S';
    char parity = rangeParity_;
    if (sector != sector_) continue;
    bool match = false;
    if (segment == segment_) {
      match = true;
      // For these two algorithms the record's own segment covers only the hundred that low lies
      // in: low 0x123 gives high 0x198 for even parity and 0x199 otherwise.
      if (algorithm == 'O' || algorithm == 'S') high = (low & 0xF00) + (parity == 'E' ? 0x98 : 0x99);
    } else if ((algorithm == 'Y' || algorithm == 'S' || algorithm == 'O') && segment < segment_) {
      // Only a stepping record with a smaller segment can reach the wanted one; a record with a
      // larger segment is never tried.
      match = StepToSegment(segment_, segment, parity, algorithm, low, high);
    }
    if (!match) continue;
    current_.SetType("Street");
    // The low end must be merged first, because MergePrimaryHigh reads PrimaryLow.
    current_.MergePrimaryLow(low);
    current_.MergePrimaryHigh(high);
    current_.SetParity(parity);
    CompleteRecord(district, 5);
  }
}

void Zip4ReverseLookup::WalkHoldouts(std::uint8_t district, std::uint32_t bin, std::uint32_t count) {
  const std::int64_t first = std::int64_t{bin_->binRecords} + std::int64_t{kBinRecordBytes} * bin;
  char hasDefault = 'N';
  for (std::uint32_t i = 0; i < count && !failed_; ++i) {
    const std::uint8_t* root = BlockAt(first + std::int64_t{kBinRecordBytes} * i, kBinRecordBytes);
    if (root == nullptr) return Fail();
    const std::uint8_t flags = root[5];
    const std::uint32_t offset = HoldoutOffset(root);
    const std::uint32_t addOn = zip4walk::Big16(root + 3);
    rangeParity_ = zip4walk::ParityOfBits(flags, 0x80, 0x40, ' ');
    if ((flags & kFirmRoot) != 0 && rangedAlternate_) continue;
    // From the first root without a low room number on, the flag stays 'Y' for the rest of the
    // bin, so it depends on the order of the roots. Firm roots skipped above do not count.
    if ((flags & kRoomLow) == 0) hasDefault = 'Y';
    rangeParity_ = ' ';
    if ((flags & (kRoomLow | kRoomHigh)) != 0) rangeParity_ = zip4walk::ParityOfBits(flags, 0x80, 0x40, ' ');
    // The root's add-on is the low end of the holdout's add-ons; the detail's
    // add-on high, when present, the high end.
    const std::uint32_t high = DecodeHoldout(offset, flags);
    if (failed_) return;
    // A root with add-on 0x1201 and a stored high of 0x1205 matches 0x1203; without the high-end
    // bit it matches 0x1201 alone.
    const bool match = addOn == addOn_ || (addOn < addOn_ && (flags & kAddOnHigh) != 0 && addOn_ <= high);
    if (!match) continue;
    current_.SetRoomOddEvenFlag(rangeParity_);
    if ((flags & kFirmRoot) != 0) {
      current_.SetType("Firm");
      FindFirmName(offset);
    } else {
      current_.SetType("Highrise");
    }
    current_.SetRoomLow((flags & kRoomLow) != 0 ? roomLow_ : "");
    if ((flags & kRoomLow) != 0) current_.SetHasDefault(hasDefault);
    current_.SetRoomHigh((flags & kRoomHigh) != 0 ? roomHigh_ : "");
    current_.SetLeftTrimmedField((flags & kDesignator) != 0 ? roomDesignator_ : "");
    CompleteRecord(district, 5);
    // current_ is shared with the other walks, and WalkRangeRecords does not set these fields, so
    // they are emptied once the record is complete.
    current_.SetRoomLow("");
    current_.SetRoomHigh("");
    current_.SetLeftTrimmedField("");
    current_.SetRoomOddEvenFlag(' ');
    ForgetHoldoutType();
  }
}

// The detail is packed as low room, high room, add-on high and designator, each there only if its
// bit is set. If the rooms take 3 bytes each, the add-on is at 6 and the designator at 8. Returns
// the add-on high, or 0 when there is none; the caller must look at failed_ before using it.
std::uint16_t Zip4ReverseLookup::DecodeHoldout(std::uint32_t offset, std::uint8_t flags) {
  roomLow_.clear();
  roomHigh_.clear();
  roomDesignator_.clear();
  std::uint16_t high = 0;
  const std::int64_t at = std::int64_t{bin_->holdoutDetail} + offset;
  // A root with none of these bits has no detail to read, so its offset is not checked.
  if (flags & (kRoomLow | kRoomHigh | kAddOnHigh | kDesignator)) {
    if (BlockAt(at, 1) == nullptr) {
      Fail();
      return 0;
    }
  }
  const std::span<const std::uint8_t> detail = BlockFrom(at);
  std::size_t pos = 0;
  if ((flags & kRoomLow) != 0) pos += DecodeNibbleText(detail.subspan(pos), roomLow_);
  // The position is held to the size because subspan must not start past the end.
  if ((flags & kRoomHigh) != 0) pos += DecodeNibbleText(detail.subspan(std::min(pos, detail.size())), roomHigh_);
  if ((flags & kAddOnHigh) != 0) {
    if (pos + 2 > detail.size()) {
      Fail();
      return 0;
    }
    high = static_cast<std::uint16_t>(zip4walk::Big16(detail.data() + pos));
    pos += 2;
  }
  if ((flags & kDesignator) != 0) {
    if (pos >= detail.size()) {
      Fail();
      return high;
    }
    const std::uint8_t byte = detail[pos];
    const char* text = nullptr;
    // The unit bit is tested first, and the low six bits are the number: 0x85 is unit 5, 0x45 is
    // level 5, and 0x05 leaves the designator empty.
    if ((byte & kUnitDesignator) != 0) text = GetUnitDesignatorText(byte & 0x3F);
    else if ((byte & kLevelDesignator) != 0) text = GetLevelDesignatorText(byte & 0x3F);
    if (text != nullptr) {
      char aligned[16];
      // Cuts the text to five characters and aligns it right; SetLeftTrimmedField later drops the
      // leading blanks.
      std::snprintf(aligned, sizeof aligned, "%5.5s", text);
      roomDesignator_ = aligned;
    }
  }
  return high;
}

// Names are not decoded here, only counted: each end byte closes one, and its number is the entry
// looked up in the firm index. Bytes 03 41 42 43 00 pass over three text bytes and end entry 0.
void Zip4ReverseLookup::FindFirmName(std::uint32_t holdoutOffset) {
  const FirmNameFile names(MakeDirectoryPath(lookupPath_, "//str//strfrm.chr"));
  if (names.fd < 0 || firmData_.empty()) return;
  FirmDataCursor cursor(firmData_);
  std::uint32_t entry = 0;
  int marks = 0;
  std::uint8_t byte = 0;
  while (cursor.Next(byte)) {
    if (byte == kFirmEnd) {
      if (FirmEntryNames(entry, holdoutOffset, names.fd) || ++entry >= bin_->firmEntries) return;
    } else if (byte == kSharedPieces) {
      std::uint32_t i = 0;
      if (!cursor.TakeIndex(i)) return;
      cursor.Detour(SharedFirmPieces(i));
    } else if (byte == kGroupMark || byte == kLastGroupMark) {
      cursor.EndDetour();
      if (++marks >= kGroupMarksToStop) return;
    } else {
      cursor.Skip(byte);
    }
  }
}

// Firm index entry n names the holdout: its name is read from strfrm.chr.
// True when the walk is to stop (the entry cannot be read).
bool Zip4ReverseLookup::FirmEntryNames(std::uint32_t n, std::uint32_t holdoutOffset, int fd) {
  const std::uint8_t* entry = BlockAt(std::int64_t{bin_->firmIndex} + std::int64_t{kFirmIndexEntry} * n, kFirmIndexEntry);
  if (entry == nullptr) return true;
  const std::uint32_t record = zip4walk::Big16(entry);
  // Unlike the record number before it, the file offset is stored low byte first: 10 02 00 00 is
  // 528. The top byte is cast before its shift to keep it out of the sign bit of int.
  const std::uint32_t fileOffset =
      static_cast<std::uint32_t>(entry[2] | entry[3] << 8 | entry[4] << 16) | static_cast<std::uint32_t>(entry[5]) << 24;
  const std::uint8_t* root = BlockAt(std::int64_t{bin_->binRecords} + std::int64_t{kBinRecordBytes} * record, kBinRecordBytes);
  // An add-on alone can belong to several holdouts, so the detail offset must agree as well. A
  // root that cannot be read only rules out this entry, and the walk goes on.
  if (root == nullptr || zip4walk::Big16(root + 3) != addOn_ || HoldoutOffset(root) != holdoutOffset) return false;
  std::array<char, kFirmNameBytes + 1> name{};
  const std::int64_t got = platform::ReadFullyAt(fd, name.data(), kFirmNameBytes, fileOffset);
  // The length is limited to the bytes read, so a name that fills all 60 needs no terminator.
  if (got >= 0) current_.SetFirmName(std::string(name.data(), ::strnlen(name.data(), static_cast<std::size_t>(got))));
  return false;
}
