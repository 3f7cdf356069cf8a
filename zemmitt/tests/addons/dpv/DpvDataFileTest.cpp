// The DPV data-file trailer, the CRC test and the probe rules, over files
// made by the DPV table writer.
#include "addons/dpv/dpv_data_file.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "testing/dpv_tables.h"
#include "testing/sha256.h"
#include "testing/tempdir.h"

namespace zemmitt {
namespace {

// Checks how a DPV table file is read: its trailer is decoded, judged usable and used to test the
// CRC of the data, and the probe functions turn digest bytes into a table position and a bit mask.
// The file tests build a table with Write and pass its path and size to the reader. The trailer
// and probe rules are tested on values filled by hand, without a file.
class DpvDataFileTest : public ::testing::Test {
 protected:
  // Records the size as well, because the trailer reader takes it as an argument. The name is
  // fixed, so a second call in one test replaces the first file.
  std::string Write(const testkit::DpvTableFile& file) {
    const auto bytes = testkit::BuildDpvFile(file);
    size_ = bytes.size();
    return dir_.WriteFile("table", bytes);
  }
  testkit::TempDir dir_;
  std::uint64_t size_ = 0;
};

TEST_F(DpvDataFileTest, ReadsTheScrambledTrailer) {
  testkit::DpvTableFile file;
  file.data.assign(4096, 0x5A);
  // Extra bytes that must not count as data: the length read back is still 4096, and the CRC
  // covers just those bytes.
  file.gap = 100;
  file.trailer.segmentSize = 1024;
  file.trailer.masks[3][7] = 0x21;
  const std::string path = Write(file);
  data_trailer trailer;
  ASSERT_TRUE(read_data_trailer(path.c_str(), size_, &trailer));
  EXPECT_EQ(std::string(trailer.date, 8), "20261201");
  EXPECT_EQ(trailer.data_length, 4096u);
  EXPECT_EQ(trailer.segment_size, 1024u);
  EXPECT_EQ(trailer.masks[3][7], 0x21);
  EXPECT_EQ(trailer.crc, static_cast<std::uint32_t>(crc32(0L, file.data.data(), 4096)));
  EXPECT_TRUE(data_trailer_usable(trailer, size_));
}

TEST_F(DpvDataFileTest, WithoutSignatureOrTooShortTheTrailerIsNotValid) {
  testkit::DpvTableFile file;
  file.data.assign(64, 0);
  file.trailer.signature = "USPT";
  const std::string path = Write(file);
  data_trailer trailer;
  EXPECT_FALSE(read_data_trailer(path.c_str(), size_, &trailer));
  EXPECT_EQ(trailer.data_length, size_);  // the preset stays
  EXPECT_EQ(trailer.crc, 0u);
  // One byte short of the 2044 bytes that a trailer takes.
  const std::string small = dir_.WriteFile("small", std::string(2043, 'x'));
  EXPECT_FALSE(read_data_trailer(small.c_str(), 2043, &trailer));
  EXPECT_FALSE(read_data_trailer(dir_.Join("missing").c_str(), 4096, &trailer));
}

TEST(DpvDataTrailer, UsableOnlyWithAPowerOfTwoWithinTheFileAndMaskRowsUpToSeven) {
  // The length must be a power of two that fits in front of the 2044-byte trailer; 1 is the
  // smallest. Segments of 512 put the last byte, 4095, in row 7, but 511 would put it in row 8. A
  // segment size of 0 means no segments. The 100-byte file is smaller than the trailer itself.
  const struct { std::uint32_t length, segment; std::uint64_t file; bool usable; } cases[] = {
      {4096, 0, 4096 + 2044, true},   {4096, 512, 4096 + 2044, true}, {4096, 511, 4096 + 2044, false},
      {3000, 0, 3000 + 2044, false},  {0, 0, 2044, false},            {8192, 0, 4096 + 2044, false},
      {1, 0, 2045, true},             {4096, 0, 100, false},
  };
  for (const auto& c : cases) {
    data_trailer trailer{};
    trailer.data_length = c.length;
    trailer.segment_size = c.segment;
    EXPECT_EQ(data_trailer_usable(trailer, c.file), c.usable) << c.length << " " << c.segment << " " << c.file;
  }
}

TEST_F(DpvDataFileTest, CrcTest) {
  const struct { bool with_crc; std::uint32_t flip; bool truncate; bool valid; std::int32_t error; } cases[] = {
      {true, 0, false, true, kEngineOk},
      {true, 0x00000100, false, false, kEngineOk},
      {false, 0, false, true, kEngineOk},
      {false, 0, true, true, kEngineOk},  // a zero field passes even a damaged file
      {true, 0, true, false, kEngineReadFailed},
  };
  for (const auto& c : cases) {
    testkit::DpvTableFile file;
    file.data.resize(200000);
    for (std::size_t i = 0; i < file.data.size(); ++i) file.data[i] = static_cast<std::uint8_t>(i * 31 + 7);
    file.trailer.withCrc = c.with_crc;
    // Flips bits of the stored CRC only. The data stays readable, so the result is not valid but
    // carries no error, unlike a failed read.
    file.trailer.crcXor = c.flip;
    const std::string path = Write(file);
    data_trailer trailer;
    // Must come before the truncation, which cuts off the end of the file and the trailer with it.
    ASSERT_TRUE(read_data_trailer(path.c_str(), size_, &trailer));
    if (c.truncate) {
      // Leaves 70000 of the 200000 data bytes, so a CRC run over the full length meets the end of
      // the file early.
      ASSERT_EQ(::truncate(path.c_str(), 70000), 0);
    }
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const crc_check check = check_data_crc(fd, trailer);
    ::close(fd);
    EXPECT_EQ(check.valid, c.valid) << c.with_crc << c.flip << c.truncate;
    EXPECT_EQ(check.error, c.error) << c.with_crc << c.flip << c.truncate;
  }
}

TEST(DpvProbe, PositionsByKind) {
  std::uint8_t d[32] = {};
  // Read from offset 4 with the high byte first, these give 0x12345679. The kBits position is that
  // number within the table size, so 0x10000 keeps 0x5679. kValue16 doubles the upper three bytes,
  // 0x123456 to 0x2468AC, giving an even position; kValue8 takes them as they are.
  d[4] = 0x12; d[5] = 0x34; d[6] = 0x56; d[7] = 0x79;
  EXPECT_EQ(dpv_probe_position(ProbeKind::kBits, d, 4, 1u << 31), 0x12345679u);
  EXPECT_EQ(dpv_probe_position(ProbeKind::kBits, d, 4, 0x10000), 0x5679u);
  EXPECT_EQ(dpv_probe_position(ProbeKind::kValue16, d, 4, 1u << 30), 0x2468ACu);
  EXPECT_EQ(dpv_probe_position(ProbeKind::kValue16, d, 4, 0x100), 0xACu);
  EXPECT_EQ(dpv_probe_position(ProbeKind::kValue8, d, 4, 1u << 30), 0x123456u);
  EXPECT_EQ(dpv_probe_position(ProbeKind::kValue8Shifted, d, 4, 1u << 30), 0x12345679u >> 3);
}

TEST(DpvProbe, MaskBitSevenFirstOrFromTheSegmentRow) {
  data_trailer trailer{};
  std::uint8_t d[32] = {};
  // The top three bits of the byte choose the mask bit, counted from the high end: 0x1F gives 0
  // and 0x80, 0x20 gives 1 and 0x40, 0xE0 gives 7 and 0x01.
  const struct { std::uint8_t byte; std::uint8_t mask; } plain[] = {{0x00, 0x80}, {0x1F, 0x80}, {0x20, 0x40}, {0xE0, 0x01}};
  for (const auto& c : plain) {
    d[2] = c.byte;
    EXPECT_EQ(dpv_probe_mask(trailer, d, 2, 12345), c.mask) << int{c.byte};
  }
  trailer.segment_size = 100;
  // Position 250 in segments of 100 selects row 2, and the top bits of 0xE0 select column 7.
  // Position 899 would need row 8, so its mask is 0.
  trailer.masks[2][7] = 0x11;
  d[2] = 0xE0;
  EXPECT_EQ(dpv_probe_mask(trailer, d, 2, 250), 0x11);
  EXPECT_EQ(dpv_probe_mask(trailer, d, 2, 899), 0);  // row 8 lies past the table
}

TEST(EngineErrorText, CodesAndUnknown) {
  EXPECT_STREQ(engine_error_text(0), "Operation successful");
  EXPECT_STREQ(engine_error_text(4), "Operation ecountered a NULL value");
  EXPECT_STREQ(engine_error_text(15), "Data table failed validity test");
  EXPECT_STREQ(engine_error_text(17), "Detected data outside of data range");
  // Covers a negative code, gaps between known codes and a code above 17.
  for (int code : {-1, 12, 14, 18}) EXPECT_STREQ(engine_error_text(code), "Unknown") << code;
}

}  // namespace
}  // namespace zemmitt
