#pragma once
// The damages a written sample file is tried with, one at a time: the file
// missing, of zero length, cut at half or one byte short, a byte flipped in
// its first bytes (a header, or the first record) or three quarters in (the
// records). Each damage is written over the file in place; the caller keeps
// the undamaged bytes to put back.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testkit {

enum class SampleFileDamage { kMissing, kEmpty, kCutAtHalf, kOneByteShort, kHeaderByte, kRecordByte };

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

// The offset of the byte a flip damage changes in a file of that size.
std::size_t DamagedByteOffset(SampleFileDamage damage, std::size_t size);

// The file's bytes after the damage; false for a damage the bytes cannot
// take (a flip or cut of an empty file, a cut of a one-byte file) and for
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
