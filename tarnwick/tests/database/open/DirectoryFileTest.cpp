// The directory's file object with its path and mode texts, the file size
// query, integer texts and reversal in place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <cstdint>
#include <cstring>
#include <string>

#include "database/open/directory_errors.h"
#include "database/open/directory_file.h"
#include "support/decimal_text.h"
#include "support/text_buffer.h"
#include "testing/tempdir.h"

namespace {

TEST(TextBufferTest, AnEmptyBufferHasRoomForOneHundredBytes) {
  // Null and "" give the same empty buffer, and Text() is a valid empty string in both cases. A
  // non-empty text gets just its length plus the terminator, 4 bytes for "abc".
  for (const char* text : {static_cast<const char*>(nullptr), ""}) {
    const TextBuffer buffer(text);
    EXPECT_EQ(buffer.Capacity(), 100u);
    EXPECT_EQ(buffer.Length(), 0u);
    EXPECT_STREQ(buffer.Text(), "");
  }
  const TextBuffer path("abc");
  EXPECT_EQ(path.Capacity(), 4u);
  EXPECT_STREQ(path.Text(), "abc");
}

TEST(TextBufferTest, TheArrayStaysWhileTheTextFitsBelowTheCapacity) {
  TextBuffer buffer("");
  const char* array = buffer.Text();
  // 99 characters and the terminator fill the 100 bytes exactly. One more character needs 101, so
  // the buffer moves to a new array of just that size, and pointers taken from Text() earlier no
  // longer refer to its text.
  buffer.Append(std::string(99, 'a').c_str());
  EXPECT_EQ(buffer.Text(), array);
  EXPECT_EQ(buffer.Capacity(), 100u);
  buffer.Append("b");
  EXPECT_NE(buffer.Text(), array);
  EXPECT_EQ(buffer.Capacity(), 101u);
  EXPECT_EQ(buffer.Length(), 100u);
  EXPECT_EQ(std::string(buffer.Text()), std::string(99, 'a') + "b");
}

TEST(TextBufferTest, AssignAppendAndContains) {
  TextBuffer buffer("rb");
  buffer.Assign("w+b");
  EXPECT_STREQ(buffer.Text(), "w+b");
  EXPECT_EQ(buffer.Capacity(), 4u);
  // A shorter text reuses the array, so the capacity stays at the 4 bytes that "w+b" needed.
  buffer.Assign("r");
  EXPECT_STREQ(buffer.Text(), "r");
  EXPECT_EQ(buffer.Capacity(), 4u);
  TextBuffer other("folder/");
  other.Append("file.txt");
  buffer.Assign(other);
  EXPECT_STREQ(buffer.Text(), "folder/file.txt");
  EXPECT_TRUE(buffer.Contains("r/f"));
  EXPECT_FALSE(buffer.Contains("F"));
  // The source lies inside the buffer's own array: offset 7 skips "folder/". Assign has to cope
  // with source and target overlapping.
  buffer.Assign(buffer.Text() + 7);
  EXPECT_STREQ(buffer.Text(), "file.txt");
  // Appending the buffer to itself needs 8 + 8 + 1 = 17 bytes. The source must stay readable until
  // it is copied, and its terminator must not be overwritten before its length is known.
  buffer.Append(buffer.Text());
  EXPECT_STREQ(buffer.Text(), "file.txtfile.txt");
}

class DirectoryFileTest : public ::testing::Test {
 protected:
  testkit::TempDir folder;
};

TEST_F(DirectoryFileTest, OpeningTakesTheLengthAndStartsAtTheBeginning) {
  const std::string path = folder.WriteFile("str/RECTYPE.BIN", "0123456789");
  DirectoryFile file;
  // The file was written as str/RECTYPE.BIN, so Open has to accept backslashes and a different
  // letter case. Path() still returns the text as the caller gave it, not the name found on disk.
  ASSERT_EQ(file.Open(TextBuffer(folder.Join("STR\\rectype.bin").c_str()), TextBuffer("rb")), 1);
  EXPECT_EQ(file.ByteCount(), 10);
  char first = 0;
  // Reading '0' proves that taking the length did not leave the stream at the end of the file.
  ASSERT_EQ(std::fread(&first, 1, 1, file.Stream()), 1u);
  EXPECT_EQ(first, '0');
  EXPECT_STREQ(file.Mode().Text(), "rb");
  EXPECT_EQ(std::string(file.Path().Text()), folder.Join("STR\\rectype.bin"));
  file.Close();
  // Close clears only the stream; length and mode remain readable afterwards.
  EXPECT_EQ(file.Stream(), nullptr);
  EXPECT_EQ(file.ByteCount(), 10);
  EXPECT_STREQ(file.Mode().Text(), "rb");
}

TEST_F(DirectoryFileTest, AnEmptyModeOrPathChangesNothing) {
  const std::string path = folder.WriteFile("a.bin", "abc");
  DirectoryFile file;
  ASSERT_EQ(file.Open(TextBuffer(path.c_str()), TextBuffer("rb")), 1);
  std::FILE* open = file.Stream();
  // Empty arguments are refused before the current file is touched: the stream is the same and the
  // path has one descriptor, neither closed nor opened twice.
  EXPECT_EQ(file.Open(TextBuffer(path.c_str()), TextBuffer("")), 0);
  EXPECT_EQ(file.Open(TextBuffer(""), TextBuffer("rb")), 0);
  EXPECT_EQ(file.Stream(), open);
  EXPECT_EQ(testkit::OpenDescriptorsOf(path), 1);
}

TEST_F(DirectoryFileTest, AWritingModeDeletesTheFileFirst) {
  const std::string path = folder.WriteFile("str/ews.bin", "old content");
  // A second name of the old file keeps its content: the file was deleted,
  // not emptied.
  const std::string other = folder.Join("str/ews.old");
  // Both names share one file on disk. Had Open merely emptied it, str/ews.old would read "new" as
  // well; removing the name first makes "wb" create a separate file.
  ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
  DirectoryFile file;
  ASSERT_EQ(file.Open(TextBuffer(path.c_str()), TextBuffer("wb")), 1);
  // The length is the one taken at opening, before anything is written, so it is 0 here.
  EXPECT_EQ(file.ByteCount(), 0);
  std::fputs("new", file.Stream());
  file.Close();
  EXPECT_EQ(testkit::ReadFile(path), "new");
  EXPECT_EQ(testkit::ReadFile(other), "old content");
}

TEST_F(DirectoryFileTest, AFailedOpenKeepsThePathAndSaysWhy) {
  const std::string first = folder.WriteFile("a.bin", "abc");
  const std::string missing = folder.Join("none/b.bin");
  DirectoryFile file;
  ASSERT_EQ(file.Open(TextBuffer(first.c_str()), TextBuffer("rb")), 1);
  testing::internal::CaptureStdout();
  // The earlier file is closed and the new path stored before the open is tried, while the mode is
  // stored only on success. That leaves no stream, the missing path and still "rb", although "r"
  // was asked for.
  EXPECT_EQ(file.Open(TextBuffer(missing.c_str()), TextBuffer("r")), 0);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed, "");
  // The reason goes to DatabaseErrorText and nothing is printed. The folder "none" does not exist,
  // which gives ENOENT.
  EXPECT_EQ(DatabaseErrorText, "Error " + std::string(std::strerror(ENOENT)) + " for file " + missing);
  EXPECT_EQ(file.Stream(), nullptr);
  EXPECT_EQ(std::string(file.Path().Text()), missing);
  EXPECT_STREQ(file.Mode().Text(), "rb");
  EXPECT_EQ(testkit::OpenDescriptorsOf(first), 0);
}

TEST_F(DirectoryFileTest, FileByteSize) {
  // Lookup ignores letter case and accepts backslashes, as in DirectoryFile. An empty file, a
  // missing file and a null name all give 0, so the result alone cannot tell them apart.
  EXPECT_EQ(FileByteSize(folder.WriteFile("Out/ZipDat.Out", std::string(1234, 'z')).c_str()), 1234u);
  EXPECT_EQ(FileByteSize(folder.Join("out\\zipdat.out").c_str()), 1234u);
  EXPECT_EQ(FileByteSize(folder.WriteFile("empty", "").c_str()), 0u);
  EXPECT_EQ(FileByteSize(folder.Join("missing").c_str()), 0u);
  EXPECT_EQ(FileByteSize(nullptr), 0u);
}

TEST(DecimalTextTest, IntegersAsDecimalText) {
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {{-405, "-405"}, {0, "0"}, {7, "7"}, {1000, "1000"},
               {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}, {-1, "-1"}};
  for (const auto& c : cases) {
    // Twelve bytes are the least that hold "-2147483648" with its terminator. The '#' filling
    // exposes a terminator that was not written. INT32_MIN has no positive counterpart in 32 bits,
    // so it cannot simply be negated as an int32.
    char buffer[12];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(IntToDecimalText(c.value, buffer), buffer);
    EXPECT_STREQ(buffer, c.text) << c.value;
  }
}

// The zero-filled text is the one the C library's "%0*lld" writes, for
// values of every sign and length against widths below, at and above them.
TEST(DecimalTextTest, ZeroFilledAsTheLibraryWritesIt) {
  const std::int64_t values[] = {0, 7, -7, 42, -42, 1234, 15201, -15201, 99999, 100000, 152012345,
                                 INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN};
  for (const std::int64_t value : values) {
    // The width is a minimum that includes the sign: -42 at width 5 is "-0042", while 15201 at
    // width 4 stays "15201". The return value is the length without the terminator.
    for (const std::size_t width : {0u, 1u, 4u, 5u, 8u, 10u, 22u}) {
      char expected[48];
      std::snprintf(expected, sizeof expected, "%0*lld", static_cast<int>(width), static_cast<long long>(value));
      char buffer[48];
      std::memset(buffer, '#', sizeof buffer);
      EXPECT_EQ(ZeroFilledDecimalText(value, width, buffer), std::strlen(expected)) << value << " " << width;
      EXPECT_STREQ(buffer, expected) << value << " " << width;
    }
  }
}

TEST(DecimalTextTest, ReversalInPlace) {
  const struct {
    const char* text;
    const char* reversed;
  } cases[] = {{"", ""}, {"a", "a"}, {"ab", "ba"}, {"abc", "cba"}, {"abcd", "dcba"}};
  for (const auto& c : cases) {
    std::string text = c.text;
    // The text is reversed in its own storage and the same pointer comes back. With an odd length
    // the middle character stays put, as in "abc", and null is returned as null.
    EXPECT_EQ(ReverseString(text.data()), text.data());
    EXPECT_EQ(text, c.reversed);
  }
  EXPECT_EQ(ReverseString(nullptr), nullptr);
}

}  // namespace
