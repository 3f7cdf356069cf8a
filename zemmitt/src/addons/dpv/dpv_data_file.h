#pragma once
// The parts common to the DPV tables and the LCD files: the scrambled
// 2,044-byte trailer at the end of each file, the CRC-32 of the data part,
// the probe positions and masks taken from a SHA-256 digest, and the error
// codes with their texts shared by the DPV engine, the LCD table and the
// SuiteLink engine.

#include <cstddef>
#include <cstdint>

namespace zemmitt {

// Error codes of the sub-engines.
enum EngineError : std::int32_t {
  kEngineOk = 0,
  kEngineUndefined = 1,
  kEngineBadHandle = 2,
  kEngineUnknownId = 3,
  kEngineNullValue = 4,
  kEngineAccessDenied = 5,
  kEngineOpenFailed = 6,
  kEngineReadFailed = 7,
  kEngineWriteFailed = 8,
  kEngineSeekFailed = 9,
  kEngineMissingData = 10,
  kEngineNoMemory = 11,
  kEngineNotSynchronized = 13,
  kEngineInvalidTable = 15,
  kEngineInputTooLong = 16,
  kEngineOutOfRange = 17,
};

// The text of an error code; "Unknown" for a code without one.
const char* engine_error_text(std::int32_t code);

inline constexpr std::size_t kDataTrailerSize = 2044;

// The trailer after unscrambling, with the big-endian words converted.
struct data_trailer {
  char signature[5];  // "USPS" and a zero byte when valid
  char date[8];       // not terminated
  std::uint32_t data_length;
  std::uint32_t segment_size;  // 0 = no segment masks
  std::uint8_t masks[8][8];    // segment row, bit number
  std::uint32_t reserved_word;
  std::uint32_t crc;  // CRC-32 of the data part; 0 = no check
  std::uint32_t last_word;
};

// Exclusive-ors each 16-bit little-endian word of a trailer with its mask;
// the same call scrambles and unscrambles.
void scramble_data_trailer(std::uint8_t* bytes);

// Reads the trailer of the file at path whose size is file_size. The trailer
// is first zeroed with data_length preset to file_size; true when a trailer
// with the signature was read.
bool read_data_trailer(const char* path, std::uint64_t file_size, data_trailer* trailer);

// Whether the probes can use a valid trailer: a data length that is a power
// of two and lies within the file before the trailer, and, with segment
// masks, no segment row past 7.
bool data_trailer_usable(const data_trailer& trailer, std::uint64_t file_size);

// The result of the CRC test of a file's data part.
struct crc_check {
  bool valid;
  std::int32_t error;  // 0, kEngineSeekFailed or kEngineReadFailed
};

// Compares the trailer's CRC with the data part of the open descriptor fd,
// read in chunks of 65,535 bytes. A CRC field of 0 always passes.
crc_check check_data_crc(int fd, const data_trailer& trailer);

// The running update of the reflected CRC-32 (polynomial 0xEDB88320)
// without the final complement.
std::uint32_t crc32_update(std::uint32_t crc, const std::uint8_t* data, std::size_t length);

// Kinds of probe position, by the way the digest bytes are read.
enum class ProbeKind { kBits, kValue16, kValue8, kValue8Shifted };

// Position of probe k (0-16) for digest bytes d in a data part of length
// (a power of two).
std::uint32_t dpv_probe_position(ProbeKind kind, const std::uint8_t* digest, int k, std::uint32_t length);

// The bit mask of probe k at position p.
std::uint8_t dpv_probe_mask(const data_trailer& trailer, const std::uint8_t* digest, int k, std::uint32_t position);

}  // namespace zemmitt
