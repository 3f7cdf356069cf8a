/*
 * Checks the low-level file writers byte for byte: the head and prefix in two versions, and the
 * counted section.
 */
#include <gtest/gtest.h>

#include "testing/datafile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(DataFileWriterTest, HeadAndPrefixFollowTheLayout) {
  testkit::ByteWriter w;
  testkit::FilePrefix prefix;
  prefix.head = {4, "CASS", {2010, 12, 31}, 0, {2011, 1, 2}};
  prefix.stringTableOffset = 0x20;
  prefix.zip4Offset = 0x1000;
  prefix.stringTableEnd = 0x800;
  testkit::WriteFilePrefix(w, prefix);
  w.Fill(8);
  testkit::PatchFileLength(w);
  EXPECT_EQ(w.bytes(), (Bytes{4, 0, 0, 0, 'C', 'A', 'S', 'S', 0xDA, 0x07, 12, 31, 40, 0, 0, 0, 0xDB, 0x07, 1, 2,
                              0x20, 0, 0, 0, 0, 0x10, 0, 0, 0, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  testkit::ByteWriter v1;
  prefix.head.version = 1;
  testkit::WriteFilePrefix(v1, prefix);
  EXPECT_EQ(v1.size(), 28u);
  // Version 1 leaves out the second date's four bytes, so the offsets start at byte 16, not 20,
  // and the prefix takes 28 bytes.
  EXPECT_EQ(v1.bytes()[16], 0x20);
  EXPECT_EQ(v1.bytes()[21], 0x10);
}

TEST(DataFileWriterTest, SectionsCountTheirLengthFromTheirHeader) {
  testkit::ByteWriter w;
  w.Fill(3);
  // The length becomes 32, the 20-byte header plus 12 bytes of content; the three bytes before the
  // section are not counted.
  const std::size_t s = testkit::BeginCountedSection(w, 2, "FINC", 7);
  w.Fill(12);
  testkit::EndSection(w, s);
  EXPECT_EQ(w.bytes(), (Bytes{0, 0, 0, 'Q', 'V', '4', '2', 2, 0, 0, 0, 'F', 'I', 'N', 'C', 32, 0, 0, 0, 7, 0, 0, 0,
                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_THROW(testkit::BeginSection(w, 0, "URB"), std::invalid_argument);
}

}  // namespace
