#include "filehandling/SOFLFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "filehandling/SOFLException.h"
#include "testing/tempdir.h"

namespace {

using Ostrel::FileHandling::SOFL::BitCursor;
using Ostrel::FileHandling::SOFL::SOFLException;
using Ostrel::FileHandling::SOFL::SOFLFile;

std::string Pattern(std::size_t length, unsigned seed = 7) {
  std::string s(length, '\0');
  for (std::size_t i = 0; i < length; ++i) s[i] = static_cast<char>((i * seed + 3) & 0xFF);
  return s;
}

// The message of the SOFLException the call raises.
std::string RaisedText(const std::function<void()>& f) {
  try {
    f();
  } catch (const SOFLException& e) {
    return e.message;
  }
  ADD_FAILURE() << "nothing was raised";
  return {};
}

// The message of the SOFLException the call raises; empty when it raises
// none.
std::string RaisedTextOrNone(const std::function<void()>& f) {
  try {
    f();
  } catch (const SOFLException& e) {
    return e.message;
  }
  return {};
}

// The byte at a byte position, or the message of the SOFLException its read
// raises.
std::string ByteOrError(SOFLFile& file, std::uint64_t byte) {
  try {
    file.SeekBits(8 * byte);
    return std::to_string(file.ReadByte());
  } catch (const SOFLException& e) {
    return e.message;
  }
}

// Loads the windows of the byte positions in turn, each from another window.
void LoadWindowsAt(SOFLFile& file, const std::vector<std::uint64_t>& bytes) {
  for (const std::uint64_t byte : bytes) {
    file.SeekBits(8 * byte);
    file.ReadByte();
  }
}

constexpr const char* kEndOfFile = "Unexpected EOF reading from file.";

class SOFLFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& bytes, const char* name = "data.sofl") { return dir.WriteFile(name, bytes); }
  testkit::TempDir dir;
};

TEST_F(SOFLFileTest, ALoadAtTheLastWindowReadsItsByteAndTheNextReadEndsTheFile) {
  SOFLFile file(Write("\x01\x02\x03\x04\x05"), 4);
  file.SeekBits(32);
  EXPECT_EQ(file.ReadByte(), 0x05);
  EXPECT_EQ(RaisedText([&] { file.ReadByte(); }), "Unexpected EOF reading from file.");
  // A failed load is tried again by the next read.
  file.SeekBits(8);
  EXPECT_EQ(file.ReadByte(), 0x02);
}

TEST_F(SOFLFileTest, BytesMustStartOnAByteBoundary) {
  SOFLFile file(Write("\xA5\x5A"), 8);
  EXPECT_TRUE(file.ReadBit());
  EXPECT_EQ(RaisedText([&] { file.ReadByte(); }), "Attempt to read a non-byte-aligned integer.");
}

TEST_F(SOFLFileTest, BitsComeMostSignificantFirstAcrossWindows) {
  // 0xA5 0x3C | 0xF0: the window of two bytes ends after the second byte.
  SOFLFile file(Write("\xA5\x3C\xF0"), 2);
  std::string bits;
  for (int i = 0; i < 16; ++i) bits += file.ReadBit() ? '1' : '0';
  EXPECT_EQ(bits, "1010010100111100");
  // The window is used up: the position is the next window's first bit.
  EXPECT_EQ(file.TellBits(), 16u);
  EXPECT_TRUE(file.ReadBit());
  EXPECT_EQ(file.TellBits(), 17u);
}

TEST_F(SOFLFileTest, ACursorIsGivenOnlyForFieldsThatEndInsideTheWindow) {
  SOFLFile file(Write(Pattern(64)), 16);
  file.SeekBits(20);
  const BitCursor inside = file.GetReadCursor(107);  // ends one bit before the window's end
  ASSERT_NE(inside.pointer, nullptr);
  EXPECT_EQ(inside.offset, 4u);
  EXPECT_EQ(*inside.pointer, static_cast<std::uint8_t>(Pattern(64)[2]));
  EXPECT_EQ(file.GetReadCursor(108).pointer, nullptr);  // ends exactly at the end
  EXPECT_EQ(file.TellBits(), 20u);
  file.SkipBits(100);
  EXPECT_EQ(file.TellBits(), 120u);
  // Skipping past the window (beyond what a cursor granted) reloads there.
  file.SkipBits(30);
  EXPECT_EQ(file.TellBits(), 150u);
  file.SeekBits(152);
  EXPECT_EQ(file.ReadByte(), static_cast<std::uint8_t>(Pattern(64)[19]));
}

TEST_F(SOFLFileTest, ASeekInsideTheWindowReadsNoFileDataAndOneOutsideLoads) {
  const std::string path = Write(Pattern(32), "changing.sofl");
  SOFLFile file(path, 16);
  EXPECT_EQ(file.ReadByte(), static_cast<std::uint8_t>(Pattern(32)[0]));
  dir.WriteFile("changing.sofl", Pattern(32, 11));
  file.SeekBits(8 * 5);
  EXPECT_EQ(file.ReadByte(), static_cast<std::uint8_t>(Pattern(32)[5]));  // from the window
  file.SeekBits(8 * 20);
  EXPECT_EQ(file.ReadByte(), static_cast<std::uint8_t>(Pattern(32, 11)[20]));  // loaded anew
}

TEST_F(SOFLFileTest, ThreadsReadOneObjectAtTheirOwnPositions) {
  const std::string bytes = Pattern(5000);
  SOFLFile file(Write(bytes), 64);
  file.SeekBits(8 * 10);
  auto reader = [&](std::size_t start) {
    std::size_t wrong = 0;
    file.SeekBits(8 * start);
    for (std::size_t i = start; i < start + 2000; ++i) {
      if (file.ReadByte() != static_cast<std::uint8_t>(bytes[i])) ++wrong;
    }
    return wrong;
  };
  auto a = std::async(std::launch::async, reader, 0);
  auto b = std::async(std::launch::async, reader, 3000);
  EXPECT_EQ(a.get(), 0u);
  EXPECT_EQ(b.get(), 0u);
  EXPECT_EQ(file.TellBits(), 80u);
}

TEST_F(SOFLFileTest, ThreadsComingBackToWindowsReadTheirBytesFromTheirOwnKeptWindows) {
  const std::string bytes = Pattern(4096, 13);
  SOFLFile file(Write(bytes), 64);
  // Each thread goes back and forth over windows of its own and of the
  // other thread, so that both keep and reuse windows at once.
  auto reader = [&](std::size_t first) {
    std::size_t wrong = 0;
    for (int round = 0; round < 20; ++round) {
      for (std::size_t w = 0; w < 16; ++w) {
        const std::size_t byte = (first + w * 193 + static_cast<std::size_t>(round) * 7) % bytes.size();
        file.SeekBits(8 * byte);
        if (file.ReadByte() != static_cast<std::uint8_t>(bytes[byte])) ++wrong;
      }
    }
    return wrong;
  };
  auto a = std::async(std::launch::async, reader, 0);
  auto b = std::async(std::launch::async, reader, 1500);
  EXPECT_EQ(reader(3000), 0u);
  EXPECT_EQ(a.get(), 0u);
  EXPECT_EQ(b.get(), 0u);
}

TEST_F(SOFLFileTest, AMissingFileCannotBeOpened) {
  const std::string path = dir.Join("missing.sofl");
  EXPECT_EQ(RaisedText([&] { SOFLFile file(path, 8192); }), "Invalid file: " + path);
}

TEST_F(SOFLFileTest, AFileThatVanishesFailsItsLoadWithTheSystemText) {
  const std::string path = Write("abc");
  SOFLFile file(path, 8);
  std::filesystem::remove(path);
  EXPECT_EQ(RaisedText([&] { file.ReadBit(); }), "Can't read from file: No such file or directory");
}

TEST_F(SOFLFileTest, AWindowBeyondFourGibibytesIsRefused) {
  SOFLFile file(Write("abc"), 4096);
  file.SeekBits(8ull << 32);
  EXPECT_EQ(RaisedText([&] { file.ReadByte(); }),
            "Can't read from file: File is too large for my small mind (change to 64-bit arithmetic for the "
            "buffer-start offset).");
}

TEST_F(SOFLFileTest, ACopyStartsAtTheSourcePositionAndMovesOnItsOwn) {
  const std::string bytes = Pattern(100);
  SOFLFile source(Write(bytes), 32);
  source.SeekBits(8 * 40);
  SOFLFile copy(source);
  EXPECT_EQ(copy.TellBits(), 320u);
  EXPECT_EQ(copy.ReadByte(), static_cast<std::uint8_t>(bytes[40]));
  EXPECT_EQ(copy.ReadByte(), static_cast<std::uint8_t>(bytes[41]));
  EXPECT_EQ(source.TellBits(), 320u);
  EXPECT_EQ(source.ReadByte(), static_cast<std::uint8_t>(bytes[40]));
}

TEST_F(SOFLFileTest, ANewObjectNeverPicksUpAStateADestroyedOneLeftOnAnotherThread) {
  const std::string first = Write(Pattern(64), "first.sofl");
  const std::string second = Write(Pattern(64, 13), "second.sofl");
  auto old = std::make_unique<SOFLFile>(first, 16);

  std::promise<void> oldRead, replaced;
  std::future<void> replacedSeen = replaced.get_future();
  SOFLFile* current = old.get();
  std::uint64_t positionSeen = 99;
  std::uint8_t byteSeen = 0;
  std::thread worker([&] {
    current->SeekBits(8 * 30);
    current->ReadByte();
    oldRead.set_value();
    replacedSeen.wait();
    positionSeen = current->TellBits();
    byteSeen = current->ReadByte();
  });
  oldRead.get_future().wait();
  old.reset();
  auto fresh = std::make_unique<SOFLFile>(second, 16);
  current = fresh.get();
  replaced.set_value();
  worker.join();
  EXPECT_EQ(positionSeen, 0u);
  EXPECT_EQ(byteSeen, static_cast<std::uint8_t>(Pattern(64, 13)[0]));
}

// A reader in a thread-local object made before the thread's first reader,
// so that it is destroyed after the thread's reader states; it tries one
// more read then.
struct ReaderOutlivingItsThread {
  std::optional<SOFLFile> file;
  std::string* lastRead = nullptr;
  ~ReaderOutlivingItsThread() {
    if (lastRead != nullptr) *lastRead = RaisedText([&] { file->ReadByte(); });
  }
};

TEST_F(SOFLFileTest, AReaderOutlivingItsThreadsStatesFindsThemClosed) {
  const std::string path = Write(Pattern(64));
  std::string lastRead;
  std::uint8_t read = 0;
  std::thread worker([&] {
    thread_local ReaderOutlivingItsThread late;
    late.lastRead = &lastRead;
    late.file.emplace(path, 16);
    read = late.file->ReadByte();
  });
  worker.join();
  EXPECT_EQ(read, static_cast<std::uint8_t>(Pattern(64)[0]));
  EXPECT_EQ(lastRead, "Can't read from file: the thread's readers are closed.");
  EXPECT_EQ(testkit::OpenDescriptorsOf(path), 0);
}

TEST_F(SOFLFileTest, ReadAtUsesAStreamOfItsOwn) {
  const std::string bytes = Pattern(50);
  SOFLFile file(Write(bytes), 16);
  file.SeekBits(8 * 3);
  std::vector<std::uint8_t> out(20, 0);
  EXPECT_EQ(file.ReadAt(40, out.data(), 20), 10u);  // short at the end of the file
  EXPECT_EQ(out[0], static_cast<std::uint8_t>(bytes[40]));
  EXPECT_EQ(out[9], static_cast<std::uint8_t>(bytes[49]));
  EXPECT_EQ(file.TellBits(), 24u);
}

TEST_F(SOFLFileTest, AFileCutAfterOpeningAnswersFromTheWindowsLoadedTwiceAndEndsAtTheCutElsewhere) {
  // Windows of 16 bytes: window 0 is loaded twice before the cut, window 1
  // once, windows 2 and 3 never. The bytes are read from the last back, so
  // that window 0 is loaded again after the others.
  const std::string bytes = Pattern(64);
  for (const std::uint64_t cut : {0u, 8u, 16u, 20u, 32u, 40u, 63u}) {
    SCOPED_TRACE(cut);
    const std::string path = Write(bytes, "cut.sofl");
    SOFLFile file(path, 16);
    LoadWindowsAt(file, {0, 16, 5});
    std::filesystem::resize_file(path, cut);
    for (std::uint64_t byte = 64; byte-- > 0;) {
      const bool kept = byte < 16;
      const std::string expected =
          kept || byte < cut ? std::to_string(static_cast<std::uint8_t>(bytes[byte])) : kEndOfFile;
      EXPECT_EQ(ByteOrError(file, byte), expected) << "byte " << byte;
    }
  }
}

TEST_F(SOFLFileTest, BitsAcrossTwoWindowsComeFromTheKeptOnesAndEndWhereAWindowReadAfterACutEnds) {
  const std::string bytes = Pattern(48);
  const struct {
    std::vector<std::uint64_t> loads;  // before the cut to 4 bytes; each ends in window 2
    const char* bits;  // bits 120..135 read one by one, up to the error
    const char* error;
  } cases[] = {
      {{0, 16, 0, 16, 32}, "0110110001110011", ""},  // both windows kept
      {{0, 16, 0, 32}, "01101100", kEndOfFile},  // window 1 read after the cut
      {{0, 32, 0, 32}, "01101100", kEndOfFile},  // window 1 first read after the cut
  };
  for (const auto& c : cases) {
    const std::string path = Write(bytes, "span.sofl");
    SOFLFile file(path, 16);
    LoadWindowsAt(file, c.loads);
    std::filesystem::resize_file(path, 4);
    file.SeekBits(120);
    EXPECT_EQ(file.GetReadCursor(16).pointer, nullptr);  // the field spans the windows
    std::string bits;
    const std::string error = RaisedTextOrNone([&] {
      for (int i = 0; i < 16; ++i) bits += file.ReadBit() ? '1' : '0';
    });
    EXPECT_EQ(bits, c.bits);
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(SOFLFileTest, TheLastShortWindowEndsTheFileWhetherKeptOrNot) {
  // 40 bytes in windows of 16: the last window holds 8.
  const std::string bytes = Pattern(40);
  for (const int loads : {1, 2, 3}) {
    SCOPED_TRACE(loads);
    SOFLFile file(Write(bytes, "short.sofl"), 16);
    for (int i = 0; i < loads; ++i) LoadWindowsAt(file, {0, 33});
    file.SeekBits(8 * 32);
    EXPECT_EQ(file.GetReadCursor(64).pointer, nullptr);  // would end at the window's end
    const BitCursor inside = file.GetReadCursor(63);
    ASSERT_NE(inside.pointer, nullptr);
    EXPECT_EQ(inside.BitsLeft(), 64u);
    EXPECT_EQ(ByteOrError(file, 39), std::to_string(static_cast<std::uint8_t>(bytes[39])));
    EXPECT_EQ(RaisedText([&] { file.ReadByte(); }), kEndOfFile);
    EXPECT_EQ(ByteOrError(file, 40), kEndOfFile);
    EXPECT_EQ(ByteOrError(file, 47), kEndOfFile);
  }
}

TEST_F(SOFLFileTest, AReaderKeepsAtMostAMebibyteOfWindowsAndGivesUpTheOneUsedLongestAgo) {
  constexpr std::int32_t kHalf = 1 << 19;
  const std::string bytes = Pattern(3 * kHalf);
  const struct {
    std::int32_t window;
    std::vector<std::uint64_t> loads;
    std::vector<bool> kept;  // of the windows at 0, kHalf and 2 * kHalf
  } cases[] = {
      // Two windows of half a mebibyte fit: the third one kept gives way to
      // the one used longest ago.
      {kHalf, {0, kHalf, 2 * kHalf, 0, kHalf, 2 * kHalf}, {false, true, true}},
      {kHalf, {0, kHalf, 2 * kHalf, 0, kHalf, 0, 2 * kHalf}, {true, false, true}},
      // A window larger than the bound is never kept.
      {2 * kHalf + 1, {0, 2 * kHalf + 1, 0}, {false, false, false}},
  };
  for (const auto& c : cases) {
    const std::string path = Write(bytes, "large.sofl");
    SOFLFile file(path, c.window);
    LoadWindowsAt(file, c.loads);
    std::filesystem::resize_file(path, 0);
    EXPECT_EQ(ByteOrError(file, 3ull * kHalf + 5), kEndOfFile);  // leaves the window in use
    for (std::size_t w = 0; w < 3; ++w) {
      const std::uint64_t byte = w * kHalf + 1;
      const std::string expected =
          c.kept[w] ? std::to_string(static_cast<std::uint8_t>(bytes[byte])) : kEndOfFile;
      EXPECT_EQ(ByteOrError(file, byte), expected) << "window size " << c.window << ", window at " << w * kHalf;
    }
  }
  // Small windows count as 4 KiB each: 256 windows of 16 bytes are kept, and
  // the 257th kept gives window 0 up.
  const std::string path = Write(bytes, "large.sofl");
  SOFLFile file(path, 16);
  std::vector<std::uint64_t> loads;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::uint64_t w = 0; w <= 256; ++w) loads.push_back(16 * w);
  }
  LoadWindowsAt(file, loads);
  std::filesystem::resize_file(path, 0);
  EXPECT_EQ(ByteOrError(file, 3ull * kHalf + 5), kEndOfFile);
  EXPECT_EQ(ByteOrError(file, 1), kEndOfFile);
  EXPECT_EQ(ByteOrError(file, 17), std::to_string(static_cast<std::uint8_t>(bytes[17])));
  EXPECT_EQ(ByteOrError(file, 16 * 256 + 1), std::to_string(static_cast<std::uint8_t>(bytes[16 * 256 + 1])));
}

}  // namespace
