/*
 * Checks that a version record kept as text in an ELF section is handed out through the
 * Windows-style version calls. Each test builds a small ELF image, writes it to a temporary
 * directory, asks for the size of its block, then for the block, and queries values inside it.
 * ReadVersionBlock does the steps up to the block, and VersionText looks up one string in what it
 * returned. The last test goes through inputs that yield no record and compares the error each one
 * leaves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/version_info.h"
#include "testing/elf_sections.h"
#include "testing/tempdir.h"

namespace {

// The file's version block, or none with the last error.
std::optional<std::vector<char>> ReadVersionBlock(const std::string& path) {
  // Starts nonzero so that the check below proves the call wrote 0 to it, even when no block is
  // found.
  std::uint32_t handle = 7;
  const std::uint32_t size = platform::GetFileVersionInfoSize(path, &handle);
  EXPECT_EQ(handle, 0u);
  if (size == 0) return std::nullopt;
  std::vector<char> block(size);
  // One byte less than the reported size must be refused, so that size is the least the call
  // accepts. The error is read at once, before another call can replace it.
  EXPECT_FALSE(platform::GetFileVersionInfo(path, 0, size - 1, block.data()));
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_INSUFFICIENT_BUFFER);
  EXPECT_TRUE(platform::GetFileVersionInfo(path, 0, size, block.data()));
  return block;
}

std::optional<std::string> VersionText(const std::vector<char>& block, const std::string& query) {
  void* value = nullptr;
  platform::UINT length = 0;
  if (!platform::VerQueryValue(block.data(), query, &value, &length)) return std::nullopt;
  // The length counts the terminating NUL: "Sample Module" comes with 14 and an empty text with 1.
  EXPECT_EQ(length, std::strlen(static_cast<const char*>(value)) + 1);
  return std::string(static_cast<const char*>(value));
}

// Holds the forms a reader must accept: a version part at the 16-bit limit, a blank line, hex
// digits in either case, a text with its own equals sign and an empty text.
const char kSampleVersionRecord[] =
    "FileVersion 1.2.3.65535\n"
    "ProductVersion 4.0.0.1\n"
    "FileFlags 1\n"
    "\n"
    "Translation 0409 04e4\n"
    "Translation 0407 04B0\n"
    "040904E4 FileDescription=Sample Module\n"
    "040704b0 FileDescription=Beispiel = Modul\n"
    "040904E4 Comments=\n";

TEST(VersionInfoTest, ARecordInTheSectionIsReadAsTheSystemHandsItOut) {
  testkit::TempDir dir;
  // The section ends in a NUL here; the tests below store a record without one, and one without a
  // final newline.
  const std::string path = dir.WriteFile(
      "module.so",
      testkit::ElfWithSections({{".text", "code"}, {".ostrel_version", std::string(kSampleVersionRecord) + '\0'}}));
  const auto block = ReadVersionBlock(path);
  ASSERT_TRUE(block.has_value());
  void* value = nullptr;
  platform::UINT length = 0;
  ASSERT_TRUE(platform::VerQueryValue(block->data(), "\\", &value, &length));
  ASSERT_EQ(length, sizeof(platform::VS_FIXEDFILEINFO));
  platform::VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, value, sizeof(fixed));
  EXPECT_EQ(fixed.dwSignature, platform::VS_FFI_SIGNATURE);
  // Each 32-bit word packs two parts, the earlier one in the high half: 1.2 gives 0x00010002 and
  // 3.65535 gives 0x0003FFFF.
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00010002u);
  EXPECT_EQ(fixed.dwFileVersionLS, 0x0003FFFFu);
  EXPECT_EQ(fixed.dwProductVersionMS, 0x00040000u);
  EXPECT_EQ(fixed.dwFileFlags, platform::VS_FF_DEBUG);

  ASSERT_TRUE(platform::VerQueryValue(block->data(), "\\VarFileInfo\\Translation", &value, &length));
  // Two translations of two 16-bit words each, language before code page, in the record's order.
  ASSERT_EQ(length, 8u);
  std::uint16_t pairs[4];
  std::memcpy(pairs, value, sizeof(pairs));
  EXPECT_EQ(std::vector<std::uint16_t>(pairs, pairs + 4), (std::vector<std::uint16_t>{0x0409, 0x04E4, 0x0407, 0x04B0}));

  EXPECT_EQ(VersionText(*block, "\\StringFileInfo\\040904E4\\FileDescription"), "Sample Module");
  // The path matches in any letter case, and the text runs on past its second equals sign.
  EXPECT_EQ(VersionText(*block, "\\stringfileinfo\\040704B0\\filedescription"), "Beispiel = Modul");
  EXPECT_EQ(VersionText(*block, "\\StringFileInfo\\040904E4\\Comments"), "");
  EXPECT_EQ(VersionText(*block, "\\StringFileInfo\\04090000\\FileDescription"), std::nullopt);
  // FileVersion is in the record only as a fixed value, and no string is made of it.
  EXPECT_EQ(VersionText(*block, "\\StringFileInfo\\040904E4\\FileVersion"), std::nullopt);
  EXPECT_EQ(VersionText(*block, "\\StringFileInfo\\"), std::nullopt);
  EXPECT_EQ(VersionText(*block, "FileDescription"), std::nullopt);
}

TEST(VersionInfoTest, AModuleWithoutTranslationsAnswersNoneForThem) {
  testkit::TempDir dir;
  const std::string path =
      dir.WriteFile("plain.so", testkit::ElfWithSections({{".ostrel_version", "FileVersion 0.0.0.1"}}));
  const auto block = ReadVersionBlock(path);
  ASSERT_TRUE(block.has_value());
  void* value = nullptr;
  platform::UINT length = 0;
  EXPECT_FALSE(platform::VerQueryValue(block->data(), "\\VarFileInfo\\Translation", &value, &length));
  EXPECT_TRUE(platform::VerQueryValue(block->data(), "\\", &value, &length));
}

TEST(VersionInfoTest, FilesWithoutAReadableRecordHaveNone) {
  struct Case {
    std::string name;
    std::string bytes;
    std::uint32_t error;
  };
  const std::string valid = testkit::ElfWithSections({{".ostrel_version", kSampleVersionRecord}});
  // Byte 5 of an ELF header is the data encoding, and 2 means big-endian; the other bytes stay
  // little-endian.
  std::string bigEndian = valid;
  bigEndian[5] = 2;
  // Cuts the section table only as long as ElfWithSections writes that table at the end of the
  // image.
  std::string cutTable = valid.substr(0, valid.size() - 10);
  // One faulty line spoils the whole record: 1.2.3 lacks a fourth part, 65536 does not fit in 16
  // bits, and 409 has three digits instead of four.
  const Case cases[] = {
      {"no section", testkit::ElfWithSections({{".data", kSampleVersionRecord}}),
       platform::ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"not ELF", "MZ just a file", platform::ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"empty", "", platform::ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"big-endian", bigEndian, platform::ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"cut section table", cutTable, platform::ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"unknown item", testkit::ElfWithSections({{".ostrel_version", "Colour blue\n"}}),
       platform::ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"bad version", testkit::ElfWithSections({{".ostrel_version", "FileVersion 1.2.3\n"}}),
       platform::ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"version part too large", testkit::ElfWithSections({{".ostrel_version", "FileVersion 1.2.3.65536\n"}}),
       platform::ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"bad translation", testkit::ElfWithSections({{".ostrel_version", "Translation 409 04E4\n"}}),
       platform::ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"text without name", testkit::ElfWithSections({{".ostrel_version", "040904E4 =x\n"}}),
       platform::ERROR_RESOURCE_TYPE_NOT_FOUND},
  };
  testkit::TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.WriteFile("m.so", c.bytes);
    EXPECT_EQ(platform::GetFileVersionInfoSize(path, nullptr), 0u) << c.name;
    EXPECT_EQ(platform::GetLastError(), c.error) << c.name;
    char block[64];
    EXPECT_FALSE(platform::GetFileVersionInfo(path, 0, sizeof block, block)) << c.name;
  }
  // A missing file has an error of its own, apart from a file that exists but carries no record.
  EXPECT_EQ(platform::GetFileVersionInfoSize(dir.Join("missing.so"), nullptr), 0u);
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_FILE_NOT_FOUND);
  // The test program carries no record.
  EXPECT_EQ(platform::GetFileVersionInfoSize("", nullptr), 0u);
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_RESOURCE_TYPE_NOT_FOUND);
}

}  // namespace
