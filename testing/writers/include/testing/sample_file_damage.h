#pragma once
// The damages a written sample file is tried with, one at a time: the file
// missing, of zero length, cut at half or one byte short, a byte flipped in
// its first bytes (a header, or the first record) or three quarters in (the
// records). Tables that carry a check, a hash or an index are also tried cut
// at byte 8, with a byte flipped half way in, a byte appended, doubled with
// zero bytes and with a run of zero bytes (a quarter in, up to 4 KB, at most
// half the file) or half way in (up to 4 KB; a quarter in when that run holds
// zeros only). Each damage is written over the file in place; the caller
// keeps the undamaged bytes to put back.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testkit {

enum class SampleFileDamage {
  kMissing,
  kEmpty,
  kCutAtHalf,
  kOneByteShort,
  kHeaderByte,
  kRecordByte,
  kCutAtByte8,
  kMiddleByte,
  kByteAppended,
  kDoubledWithZeros,
  kZeroedRun,
  kZeroedRunAtHalf,
};

struct SampleFileDamageName {
  SampleFileDamage damage;
  std::string_view name;
};

inline constexpr std::array<SampleFileDamageName, 6> kSampleFileDamages = {{
    {SampleFileDamage::kMissing, "missing"},
    {SampleFileDamage::kEmpty, "empty"},
    {SampleFileDamage::kCutAtHalf, "cut at half"},
    {SampleFileDamage::kOneByteShort, "one byte short"},
    {SampleFileDamage::kHeaderByte, "header byte"},
    {SampleFileDamage::kRecordByte, "record byte"},
}};

// The further damages of checked, hashed and indexed tables.
inline constexpr std::array<SampleFileDamageName, 5> kTableFileDamages = {{
    {SampleFileDamage::kCutAtByte8, "cut at byte 8"},
    {SampleFileDamage::kMiddleByte, "byte at half"},
    {SampleFileDamage::kByteAppended, "byte appended"},
    {SampleFileDamage::kDoubledWithZeros, "doubled with zeros"},
    {SampleFileDamage::kZeroedRun, "zeroed run"},
}};

// Every damage: those of every file, then those of the tables.
std::vector<SampleFileDamageName> EveryFileDamage();

// Every damage with the run zeroed half way in instead of a quarter in: the
// damages of a data set whose files put their headers and early records in
// the first quarter.
std::vector<SampleFileDamageName> EveryFileDamageZeroedAtHalf();

// The offset of the byte a flip damage changes in a file of that size.
std::size_t DamagedByteOffset(SampleFileDamage damage, std::size_t size);

// The file's bytes after the damage; false for a damage the bytes cannot
// take (a flip or cut of an empty file, a cut of a one-byte file, a cut at
// byte 8 of a file of 8 bytes or fewer) and for kMissing, which has no
// bytes.
bool DamagedBytes(const std::vector<std::uint8_t>& bytes, SampleFileDamage damage, std::vector<std::uint8_t>& out);

// Writes the damage over the file at the path (kMissing removes it); false
// when the file does not take it (DamagedBytes) or cannot be written.
bool WriteSampleFileDamage(const std::string& path, SampleFileDamage damage);

// Raises by one the low byte of a container file's head length word (byte
// 12), so that the head names a length the file does not have; false for a
// file too short to hold a head, or one that cannot be written.
bool WriteHeadLengthDamage(const std::string& path);

// The regular files below a folder, as paths relative to it ("/"-separated),
// sorted.
std::vector<std::string> FilesBelow(const std::string& folder);

}  // namespace testkit
