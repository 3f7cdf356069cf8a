// DPV and LCD data files: trailer, CRC test, probe positions and masks.
#include "addons/dpv/dpv_data_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/fileio.h"
#include "z4/data_tables.h"

namespace zemmitt {
namespace dpv_data_file_detail {

// Reads the trailer at the end of a table file, undoes its scrambling, and turns digest bytes into
// positions and masks inside the data part. read_data_trailer fills the struct that the later
// steps work from; data_trailer_usable must accept that struct before the probes run, because they
// reduce positions with length - 1 and pick a mask row by division. The CRC test needs only an
// open descriptor and the trailer.
constexpr const char* kEngineErrorTexts[18] = {
    "Operation successful",
    "Error not defined",
    "Handle not recognized",
    "Unknown ID for this operation",
    "Operation ecountered a NULL value",
    "Access attempt on device denied",
    "Open attempt on device failed",
    "Read attempt on device failed",
    "Write attempt to device failed",
    "Seek attempt on device failed",
    "Missing data needed to perform operation",
    "Not enough memory",
    nullptr,
    "DPV database tables not synchronized",
    nullptr,
    "Data table failed validity test",
    "Input exceeds internal buffer size",
    "Detected data outside of data range",
};

constexpr std::size_t kCrcChunk = 65535;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    // For n = 0x80 seven steps only shift, leaving 1; the eighth finds the low bit set and yields
    // 0xEDB88320.
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr auto kCrcTable = MakeCrcTable();

std::uint32_t load_be32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void decode_trailer(const std::uint8_t* bytes, data_trailer* trailer) {
  std::memcpy(trailer->signature, bytes, 5);
  std::memcpy(trailer->date, bytes + 5, 8);
  trailer->data_length = load_be32(bytes + 13);
  trailer->segment_size = load_be32(bytes + 17);
  std::memcpy(trailer->masks, bytes + 21, 64);
  trailer->reserved_word = load_be32(bytes + 85);
  // Bytes 89 to 2035 are not decoded; the last two words end exactly at 2,044.
  trailer->crc = load_be32(bytes + 2036);
  trailer->last_word = load_be32(bytes + 2040);
}

}  // namespace dpv_data_file_detail

const char* engine_error_text(std::int32_t code) {
  if (code < 0 || code > 17) return "Unknown";
  const char* text = dpv_data_file_detail::kEngineErrorTexts[code];
  // Codes 12 and 14 are in range but have null entries, so they get the same text as an unknown
  // code.
  return text != nullptr ? text : "Unknown";
}

void scramble_data_trailer(std::uint8_t* bytes) {
  const auto* f = Z4_DPV_TRAILER_SCRAMBLE_FACTORS;
  for (std::size_t i = 0; i < kDataTrailerSize / 2; ++i) {
    // Word i pairs factor i % 32 with factor i / 32, so word 33 uses f[1] * f[1] and word 40 uses
    // f[8] * f[1].
    const unsigned mask = static_cast<unsigned>(f[i % 32]) * f[(i / 32) % 32];
    bytes[2 * i] = static_cast<std::uint8_t>(bytes[2 * i] ^ (mask & 0xFF));
    bytes[2 * i + 1] = static_cast<std::uint8_t>(bytes[2 * i + 1] ^ (mask >> 8));
  }
}

bool read_data_trailer(const char* path, std::uint64_t file_size, data_trailer* trailer) {
  // Each failure returns before the decode, leaving the file size as data length, no masks and a
  // CRC of 0.
  std::memset(trailer, 0, sizeof *trailer);
  trailer->data_length = static_cast<std::uint32_t>(file_size);
  if (path == nullptr || file_size < kDataTrailerSize) return false;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::uint8_t bytes[kDataTrailerSize];
  const std::int64_t got = platform::ReadFullyAt(fd, bytes, sizeof bytes, file_size - kDataTrailerSize);
  ::close(fd);
  if (got != static_cast<std::int64_t>(sizeof bytes)) return false;
  scramble_data_trailer(bytes);
  // Five bytes are compared so that the literal's terminator must match as well.
  if (std::memcmp(bytes, "USPS", 5) != 0) return false;
  dpv_data_file_detail::decode_trailer(bytes, trailer);
  return true;
}

bool data_trailer_usable(const data_trailer& trailer, std::uint64_t file_size) {
  const std::uint32_t length = trailer.data_length;
  if (length == 0 || (length & (length - 1)) != 0) return false;
  // The size test comes first, since the unsigned subtraction would wrap for a shorter file.
  if (file_size < kDataTrailerSize || length > file_size - kDataTrailerSize) return false;
  // The last position decides: length 1024 with segments of 128 gives 1023 / 128 = 7 and passes,
  // segments of 100 give 10 and fail.
  return trailer.segment_size == 0 || (length - 1) / trailer.segment_size <= 7;
}

std::uint32_t crc32_update(std::uint32_t crc, const std::uint8_t* data, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    crc = dpv_data_file_detail::kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  }
  return crc;
}

crc_check check_data_crc(int fd, const data_trailer& trailer) {
  std::uint32_t crc = 0xFFFFFFFFu;
  std::vector<std::uint8_t> chunk;
  std::int32_t error = kEngineOk;
  if (trailer.crc != 0) chunk.resize(dpv_data_file_detail::kCrcChunk);
  for (std::uint64_t p = 0; trailer.crc != 0 && p < trailer.data_length;) {
    if (::lseek(fd, static_cast<off_t>(p), SEEK_SET) < 0) {
      error = kEngineSeekFailed;
      break;
    }
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    // A read of 0 bytes means the file ended before data_length and counts as a failure too.
    if (got <= 0) {
      error = kEngineReadFailed;
      break;
    }
    // The last read can run on into the trailer, so the excess is cut: with data_length 65536,
    // after a full first chunk, the second pass uses 1 byte.
    const std::uint64_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(got), trailer.data_length - p);
    crc = crc32_update(crc, chunk.data(), n);
    p += n;
  }
  // A trailer CRC of 0 skips the loop, and the complement of the untouched start value is 0, so
  // the test passes.
  return {trailer.crc == ~crc, error};
}

std::uint32_t dpv_probe_position(ProbeKind kind, const std::uint8_t* d, int k, std::uint32_t length) {
  const std::uint32_t b24 = std::uint32_t{d[k]} << 16 | std::uint32_t{d[k + 1]} << 8 | d[k + 2];
  const std::uint32_t b32 = b24 << 8 | d[k + 3];
  switch (kind) {
    // The mask acts as a modulo because length is a power of two. For bytes 01 23 45 67 and length
    // 0x1000 the four kinds, in the order handled here, give 0x68A, 0x345, 0x8AC and 0x567.
    case ProbeKind::kValue16: return (2 * b24) & (length - 1);
    case ProbeKind::kValue8: return b24 & (length - 1);
    case ProbeKind::kValue8Shifted: return (b32 >> 3) & (length - 1);
    case ProbeKind::kBits: break;
  }
  return b32 & (length - 1);
}

std::uint8_t dpv_probe_mask(const data_trailer& trailer, const std::uint8_t* digest, int k, std::uint32_t position) {
  // The top three bits choose the column: a digest byte of 0xA0 gives 5, hence the mask 0x04 when
  // there are no segments.
  const int bit = digest[k] >> 5;
  if (trailer.segment_size == 0) return static_cast<std::uint8_t>(0x80 >> bit);
  const std::uint32_t row = position / trailer.segment_size;
  return row <= 7 ? trailer.masks[row][bit] : 0;
}

}  // namespace zemmitt
