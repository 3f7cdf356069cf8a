// The blob dump: a framed block with at most four dump lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/blob.h"
#include "support/exception.h"
#include "test_texts.h"
#include "testing/raised.h"

namespace {

using tarnwicktest::Lines;

// Checks the text BlobDump puts into a string passed to it: an empty line, a heading, the dump
// lines and a rule of 66 dashes. The cases split that text and find each part by its index. The
// heading holds the address of the bytes, which can differ from run to run, so the expected one is
// rebuilt from the blob's own pointer and length.
std::string Heading(const Blob& blob) {
  char heading[128];
  std::snprintf(heading, sizeof heading, "---------------- Blob data 0x%08lx : len = %zu ----------------",
                static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(blob.data())), blob.Length());
  return heading;
}

TEST(BlobTest, AHundredBytesShowTheirFirstSixtyFour) {
  std::vector<unsigned char> bytes(100);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i);
  const Blob blob(bytes.data(), bytes.size());
  dx::String dump;
  const auto lines = Lines(BlobDump(dump, blob).Data());
  // Four dump lines of 16 bytes cover 64 of the 100 bytes, at indexes 2 to 5; the last one starts
  // at offset 0x30.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], Heading(blob));
  EXPECT_EQ(lines[2].substr(lines[2].size() - 6), " +0000");
  EXPECT_EQ(lines[5].substr(lines[5].size() - 6), " +0030");
  EXPECT_EQ(lines[6], std::string(66, '-'));
  EXPECT_EQ(lines[7], "");
}

TEST(BlobTest, AnEmptyBlobHasOneEmptyDumpLine) {
  const Blob blob("", 0);
  dx::String dump;
  const auto lines = Lines(BlobDump(dump, blob).Data());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], Heading(blob));
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], std::string(66, '-'));
}

TEST(BlobTest, ABlobWithoutBytesIsAnAssertionFailure) {
  const Blob none;
  EXPECT_EQ(none.Length(), 0u);
  // A blob made without bytes differs from one of length 0: its length can be asked for, but its
  // data cannot.
  const auto raised = testkit::Raised<dx::Exception>([&] { none.data(); });
  EXPECT_EQ(raised.Message(), "Assertion failed: d_RefCounted");
  EXPECT_EQ(raised.Function(), "Blob::data");
  EXPECT_EQ(raised.File(), "msc_blob");
  EXPECT_EQ(raised.Reason(), 26);
  // The preset text shows that a failing dump leaves its output as it was.
  dx::String dump("unchanged");
  EXPECT_EQ(testkit::Raised<dx::Exception>([&] { BlobDump(dump, none); }).Function(), "Blob::data");
  EXPECT_EQ(std::string(dump.Data()), "unchanged");
}

TEST(BlobTest, CopiesShareTheBytes) {
  const Blob first("abc", 3);
  const Blob copy = first;
  EXPECT_EQ(copy.data(), first.data());
  EXPECT_EQ(copy.Length(), 3u);
}

}  // namespace
