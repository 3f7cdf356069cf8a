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

}  // namespace
