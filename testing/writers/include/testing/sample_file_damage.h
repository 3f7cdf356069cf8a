#pragma once
// The damages a written sample file is tried with, one at a time: the file
// missing, of zero length, cut at half, at its eighth byte or one byte
// short, a byte flipped in its first bytes (a header, or the first record),
// three quarters in or half way in (the records), a byte appended, the file
// doubled with zero bytes, or a run of up to 4 KB zeroed half way in (a
// quarter in when that run holds zeros only). Each damage is written over
// the file in place; the caller keeps the undamaged bytes to put back.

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
  kCutAt8,
  kMiddleByte,
  kByteAppended,
  kDoubledWithZeros,
  kZeroedRun,
};

struct SampleFileDamageName {
  SampleFileDamage damage;
  std::string_view name;
};

inline constexpr std::array<SampleFileDamageName, 11> kSampleFileDamages = {{
    {SampleFileDamage::kMissing, "missing"},
    {SampleFileDamage::kEmpty, "empty"},
    {SampleFileDamage::kCutAtHalf, "cut at half"},
    {SampleFileDamage::kOneByteShort, "one byte short"},
    {SampleFileDamage::kHeaderByte, "header byte"},
    {SampleFileDamage::kRecordByte, "record byte"},
    {SampleFileDamage::kCutAt8, "cut at byte 8"},
    {SampleFileDamage::kMiddleByte, "byte at half"},
    {SampleFileDamage::kByteAppended, "byte appended"},
    {SampleFileDamage::kDoubledWithZeros, "doubled with zeros"},
    {SampleFileDamage::kZeroedRun, "zeroed run"},
}};

// The offset of the byte a flip damage changes in a file of that size.
std::size_t DamagedByteOffset(SampleFileDamage damage, std::size_t size);

// The file's bytes after the damage; false for a damage the bytes cannot
// take (any damage of an empty file, a cut of a one-byte file, a cut at
// byte 8 of a file no longer, a zeroed run of a file of zeros) and for
// kMissing, which has no bytes.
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
