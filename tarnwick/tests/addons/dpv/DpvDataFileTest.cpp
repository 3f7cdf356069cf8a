// The DPV data file: signed headers of either digest kind, the checks that
// clear the data set's validity, the statuses and their texts, direct and
// deferred loads, loads that stay on the stream, and positioned reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "addons/dpv/data_file.h"
#include "addons/dpv/data_set_checks.h"
#include "addons/dpv/pending_file_texts.h"
#include "database/open/deferred_reads.h"
#include "database/open/directory_errors.h"
#include "platform/memory_status.h"
#include "testing/addon_header_writer.h"
#include "testing/tempdir.h"

namespace {

using testkit::AddonDigest;
using testkit::AddonHeader;

// Writes small data files with chosen headers into a temporary folder, loads or opens them through
// dpv::DataFile, and checks the status, header length, date and loaded or registered bytes. The
// checks compare a header with globals in dpv: the validity flag, the check date and the digest
// kind. A failed check can clear the flag, and later loads then end early, so the order of loads
// within a test matters. The fixture sets these globals before and after a test, and afterwards
// also empties the deferred-read table, the memory figure and the directory error state.
AddonHeader DigestHeader(AddonDigest digest, const std::string& date = "20240115") {
  AddonHeader header;
  header.digest = digest;
  header.date = date;
  return header;
}

// With no header the data starts at byte 0 of the file, so tests expect a header length of 0 and
// an empty date.
AddonHeader Headless() {
  AddonHeader header;
  header.present = false;
  return header;
}

// Digest and date stay at their defaults, so the signature is the one thing that can make such a
// header differ from an accepted one.
AddonHeader Signed(const std::string& signature) {
  AddonHeader header;
  header.signature = signature;
  return header;
}

// Gives 3, 10, 17 and so on, cut to a byte. Because 7 is odd, 256 neighbouring values all differ
// before the pattern repeats, so a read that is off by a few bytes, or by the 24 of a header,
// shows up as a wrong value.
std::vector<std::uint8_t> CountingFileBytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return bytes;
}

class DpvDataFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetChecks(); }
  // The deferred-read table is keyed by block address, and a test's local images are already
  // destroyed when this runs. Its entries must not reach the next test, nor may a lowered memory
  // figure, which would keep later loads on the stream.
  void TearDown() override {
    ResetChecks();
    LoadedFileTable.Clear();
    platform::ClearAvailablePhysicalMemory();
    directoryErrorState = {};
  }
  // The date is the same as the default of DigestHeader, so a header built without a date of its
  // own matches the set. Static and separate from SetUp because a test that loads several files
  // calls it between them.
  static void ResetChecks() {
    dpv::DpvFilesValid = true;
    dpv::DpvCheckDate = "20240115";
    dpv::DpvUsesSha256 = false;
  }
  // The range constructor takes the length from the iterators, so zero bytes in the data do not
  // end the string early.
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return dir_.WriteFile(name, std::string(bytes.begin(), bytes.end()));
  }
  testkit::TempDir dir_;
};

// usesSha256 is the digest kind of the data set, not of the file. validAfter is listed apart from
// status because a failure need not clear the flag: the empty file fails with kBadFileLength and
// leaves it true.
struct HeaderCase {
  const char* what;
  std::vector<std::uint8_t> bytes;
  bool usesSha256;
  std::uint32_t status;
  std::uint32_t headerLength;
  bool validAfter;
  std::string date;
};

TEST_F(DpvDataFileTest, HeadersAreCheckedAgainstTheDataSet) {
  const std::vector<std::uint8_t> data = CountingFileBytes(40);
  // A header without data, 24 bytes long. The last case keeps 20 of them, so the signature is
  // recognised and the length is still 24, but the date is incomplete and is reported as empty.
  const std::vector<std::uint8_t> headed = testkit::AddonHeaderBytes(AddonHeader{});
  const std::vector<HeaderCase> cases = {
      {"SHA-1 header, same date", testkit::AddonFileBytes({}, data), false, dpv::kReadOk, 24, true, "20240115"},
      {"SHA-2 header, same date", testkit::AddonFileBytes(DigestHeader(AddonDigest::kSha256), data), true, dpv::kReadOk,
       24, true, "20240115"},
      {"SHA-2 header on a SHA-1 set", testkit::AddonFileBytes(DigestHeader(AddonDigest::kSha256), data), false,
       dpv::kShaMismatch, 24, false, "20240115"},
      {"SHA-1 header on a SHA-2 set", testkit::AddonFileBytes({}, data), true, dpv::kShaMismatch, 24, false,
       "20240115"},
      {"other date", testkit::AddonFileBytes(DigestHeader(AddonDigest::kSha1, "20231231"), data), false, dpv::kNotDone, 24, false,
       "20231231"},
      {"no header", testkit::AddonFileBytes(Headless(), data), true, dpv::kReadOk, 0, true, ""},
      {"signature cut by a letter", testkit::AddonFileBytes(Signed("ZAWK KORVEN+TASX"), data), false,
       dpv::kReadOk, 0, true, ""},
      {"fewer than 16 bytes", CountingFileBytes(15), false, dpv::kDiskReadFailed, 0, false, ""},
      {"empty", {}, false, dpv::kBadFileLength, 0, true, ""},
      {"header cut inside its date", std::vector<std::uint8_t>(headed.begin(), headed.begin() + 20), false,
       dpv::kNotDone, 24, false, ""},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, one case that clears the flag would make the following ones end as files not
    // valid.
    ResetChecks();
    // Has to follow ResetChecks, which puts the digest kind back to SHA-1.
    dpv::DpvUsesSha256 = c.usesSha256;
    const std::string path = Write("dph.hsc", c.bytes);
    dpv::ImageBlocks image;
    dpv::DataFile file(path, image, 1, false);
    EXPECT_EQ(file.Status(), c.status);
    EXPECT_EQ(file.HeaderLength(), c.headerLength);
    EXPECT_EQ(dpv::DpvFilesValid.load(), c.validAfter);
    EXPECT_EQ(file.Date(), c.date);
    if (c.status == dpv::kReadOk) {
      // With a header, 64 bytes on disk load as 40. A signature that is not recognised is no
      // header, so its bytes count as data and the whole file is loaded.
      EXPECT_EQ(file.LoadedLength(), c.bytes.size() - c.headerLength);
    } else {
      EXPECT_EQ(file.LoadedLength(), 0u);
    }
  }
}

TEST_F(DpvDataFileTest, AFailedCheckMakesTheNextLoadEndWithFilesNotValid) {
  // The date differs from the check date, so loading this file clears the flag. Nothing in this
  // test sets it again.
  const std::string other = Write("dph.hsc", testkit::AddonFileBytes(DigestHeader(AddonDigest::kSha1, "19991231"), CountingFileBytes(8)));
  const std::string good = Write("dph.hsp", testkit::AddonFileBytes({}, CountingFileBytes(8)));
  dpv::ImageBlocks image;
  { dpv::DataFile file(other, image, 1, false); }
  // This file matches the data set and would load on its own. It is turned away for the flag
  // alone, before a block is added to the image.
  dpv::DataFile next(good, image, 1, false);
  std::string text;
  EXPECT_EQ(next.StatusText(text), dpv::kFilesNotValid);
  EXPECT_EQ(text, "Files not valid");
  EXPECT_TRUE(image.empty());
  // Opening without a load obeys the same flag, so there is no stream.
  dpv::DataFile opened(good);
  EXPECT_EQ(opened.File(), nullptr);
}

TEST_F(DpvDataFileTest, EveryStatusHasItsText) {
  // The position in this list is the numeric status code, from 0 for a good read to 7 for the
  // digest mismatch, so the order must follow the codes.
  const std::vector<std::string> texts = {"Read Ok",      "Bad file length", "Could not open file",
                                          "Disk read failed", "Files not valid", "Memory error",
                                          "Not done",     "DPV SHA mismatch error"};
  for (std::uint32_t code = 0; code < texts.size(); ++code) EXPECT_EQ(dpv::DataFileStatusText(code), texts[code]);
  // 8 is the first code past the list and gives an empty text instead of a read beyond it.
  EXPECT_EQ(dpv::DataFileStatusText(8), "");
  dpv::DataFile unopened;
  std::string text = "kept";
  EXPECT_EQ(unopened.StatusText(text), dpv::kNotDone);
  EXPECT_EQ(text, "Not done");
  EXPECT_FALSE(unopened.IsOk());
  EXPECT_FALSE(unopened.Open());
  // The string only lends an address here: with no stream the read returns 0 and must not write to
  // it.
  EXPECT_EQ(unopened.Read(&text, 1), 0);
  EXPECT_FALSE(unopened.Seek(0));
}

TEST_F(DpvDataFileTest, AFileThatDoesNotOpenLeavesItsPendingTexts) {
  // The folder is never created, so the open fails. The path is long enough for its last 26
  // characters to begin inside the folder name, at "ame-of-some-length/dph.hsc".
  const std::string path = dir_.Join("a-folder-name-of-some-length/dph.hsc");
  dpv::ImageBlocks image;
  dpv::DataFile file(path, image, 1, false);
  EXPECT_EQ(file.Status(), dpv::kCouldNotOpen);
  EXPECT_TRUE(file.OpenFailed());
  const dpv::FileTexts pending = dpv::PendingFileTexts();
  EXPECT_EQ(pending.fileName, path.substr(path.size() - 26));
  EXPECT_EQ(pending.diagnostic, "Full File Pathname: " + path + "\n");
  EXPECT_EQ(directoryErrorState.errorKind, kErrorFileOpen);
  // The error kind is set by the failed load itself, but the name waits in the pending texts until
  // ReportPendingFileTexts hands it over.
  EXPECT_EQ(directoryErrorState.fileName, "");
  dpv::ReportPendingFileTexts();
  EXPECT_EQ(directoryErrorState.fileName, pending.fileName);
}

TEST_F(DpvDataFileTest, LongPathsAreCutInTheDiagnostic) {
  const std::string path = "/" + std::string(400, 'p');
  // The label takes 20 characters and the line break 1, which leaves 279 for the path in a text of
  // 300.
  EXPECT_EQ(dpv::PathDiagnostic(path), "Full File Pathname: " + path.substr(0, 279) + "\n");
  EXPECT_EQ(dpv::PathDiagnostic(path).size(), 300u);
  // A path shorter than the 26 characters of a tail comes back whole.
  EXPECT_EQ(dpv::PathTail("short"), "short");
}

TEST_F(DpvDataFileTest, TwoDigitNamesAreReadAtOnceAndOthersAreRegistered) {
  const std::vector<std::uint8_t> data = CountingFileBytes(200000);
  // Two digits after "hs" make the load read at once; the "hs9" file below, with the same content,
  // is put in the table instead.
  const std::string direct = Write("rts.hs11", testkit::AddonFileBytes({}, data));
  dpv::ImageBlocks image;
  dpv::DataFile read(direct, image, 1, false);
  ASSERT_EQ(read.Status(), dpv::kReadOk);
  ASSERT_EQ(image.size(), 1u);
  EXPECT_EQ(read.LoadedLength(), data.size());
  EXPECT_EQ(std::vector<std::uint8_t>(image[0].get(), image[0].get() + data.size()), data);
  // Once the bytes are in the image the stream is closed, and nothing remains for the table to do.
  EXPECT_EQ(read.File(), nullptr);
  EXPECT_TRUE(LoadedFileTable.Empty());

  const std::string deferred = Write("rts.hs9", testkit::AddonFileBytes({}, data));
  dpv::ImageBlocks later;
  dpv::DataFile registered(deferred, later, 1, false);
  ASSERT_EQ(registered.Status(), dpv::kReadOk);
  ASSERT_EQ(later.size(), 1u);
  // A registered load reports kReadOk and has its block, but the bytes are still to be read. The
  // test therefore checks the entry, not the content: which block, how many bytes, and from where
  // in which file.
  const DeferredReadRegistry::Entries entries = LoadedFileTable.Snapshot();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries.begin()->first, later[0].get());
  EXPECT_EQ(entries.begin()->second.size, data.size());
  // Counted from the start of the file, so the header is skipped by whoever reads the block later.
  EXPECT_EQ(entries.begin()->second.offset, 24u);
  EXPECT_EQ(entries.begin()->second.path, deferred);
  EXPECT_EQ(registered.File(), nullptr);
}

TEST_F(DpvDataFileTest, SixteenPartsAreRegisteredAtTheirOffsets) {
  const std::uint32_t part = 1000;
  // The 5 extra bytes do not divide among 16 parts. They belong to no entry: each part stays at
  // 1000 bytes and the last one starts at 24 + 15000.
  const std::string path = Write("dph.hsa", testkit::AddonFileBytes({}, CountingFileBytes(16 * part + 5)));
  dpv::ImageBlocks image;
  dpv::DataFile file(path, image, 16, false);
  ASSERT_EQ(file.Status(), dpv::kReadOk);
  ASSERT_EQ(image.size(), 16u);
  const DeferredReadRegistry::Entries entries = LoadedFileTable.Snapshot();
  ASSERT_EQ(entries.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) {
    // Looked up by address because the table's order is that of the blocks in memory, not that of
    // the parts.
    const auto found = entries.find(image[i].get());
    ASSERT_NE(found, entries.end());
    EXPECT_EQ(found->second.size, part);
    EXPECT_EQ(found->second.offset, 24 + part * i);
  }
}

TEST_F(DpvDataFileTest, WithoutMemoryForTheImageTheStreamStaysOpen) {
  const std::vector<std::uint8_t> data = CountingFileBytes(4096);
  const std::string path = Write("dph.hsx", testkit::AddonFileBytes({}, data));
  // Memory equal to the size of the data is not enough for an image. The load still succeeds, but
  // leaves the image empty and keeps the stream.
  platform::SetAvailablePhysicalMemory(data.size());
  dpv::ImageBlocks image;
  std::FILE* stream = nullptr;
  {
    dpv::DataFile file(path, image, 1, false);
    EXPECT_EQ(file.Status(), dpv::kReadOk);
    EXPECT_EQ(file.LoadedLength(), data.size());
    EXPECT_TRUE(image.empty());
    // Kept outside the block so that the stream can be used after the data file is destroyed.
    stream = file.File();
    ASSERT_NE(stream, nullptr);
  }
  // An "hsx" file's stream outlives its data file, for the table to read.
  EXPECT_EQ(testkit::OpenDescriptorsOf(path), 1);
  // This is the bare stream, without the data file's own positioning, so the 24 header bytes are
  // added by hand.
  ASSERT_EQ(std::fseek(stream, 24 + 100, SEEK_SET), 0);
  EXPECT_EQ(std::fgetc(stream), data[100]);
  // The destructor left the stream to its holder, so it is closed here or the descriptor would
  // leak.
  std::fclose(stream);
}

TEST_F(DpvDataFileTest, OtherFilesCloseTheirStreamWhenDestroyed) {
  const std::string path = Write("dph.hsp", testkit::AddonFileBytes({}, CountingFileBytes(64)));
  // One byte available forces the load to stay on the stream, which gives the destructor something
  // to close.
  platform::SetAvailablePhysicalMemory(1);
  {
    dpv::ImageBlocks image;
    dpv::DataFile file(path, image, 1, false);
    ASSERT_NE(file.File(), nullptr);
    EXPECT_EQ(testkit::OpenDescriptorsOf(path), 1);
  }
  EXPECT_EQ(testkit::OpenDescriptorsOf(path), 0);
}

TEST_F(DpvDataFileTest, PositionsCountFromTheEndOfTheHeader) {
  const std::vector<std::uint8_t> data = CountingFileBytes(300);
  for (const bool headed : {true, false}) {
    SCOPED_TRACE(headed);
    const std::string path = Write("dph.hsa", testkit::AddonFileBytes(headed ? AddonHeader{} : Headless(), data));
    // The constructor with a path alone opens the file and checks its header without loading an
    // image.
    dpv::DataFile file(path);
    ASSERT_NE(file.File(), nullptr);
    EXPECT_EQ(file.DataSize(), data.size());
    std::uint8_t byte = 0;
    // Byte 274 of the file with a header and byte 250 without one; the caller passes the same
    // number for both.
    ASSERT_TRUE(file.Seek(250));
    EXPECT_EQ(file.Read(&byte, 1), 1);
    EXPECT_EQ(byte, data[250]);
    ASSERT_TRUE(file.Seek(0));
    EXPECT_EQ(file.Read(&byte, 1), 1);
    EXPECT_EQ(byte, data[0]);
    // The end of the data is a valid position, and it is the read there that returns 0.
    ASSERT_TRUE(file.Seek(static_cast<std::uint32_t>(data.size())));
    EXPECT_EQ(file.Read(&byte, 1), 0);
    EXPECT_GT(file.CreationTime(), 0);
    file.Close();
    EXPECT_EQ(file.File(), nullptr);
    EXPECT_FALSE(file.Seek(0));
  }
}

TEST_F(DpvDataFileTest, ACallersImageTooSmallForTheFileIsNotWritten) {
  const std::string path = Write("dph.hsa.z07", testkit::AddonFileBytes({}, CountingFileBytes(100)));
  dpv::ImageBlocks image;
  image.emplace_back(64);
  // Zeroed so that a write would show: the first data byte is 3.
  std::memset(image[0].get(), 0, 64);
  // The fourth argument says that the caller supplies the block and the fifth gives its size. 100
  // data bytes do not fit in 64, so the load stops before it writes.
  dpv::DataFile tooLarge(path, image, 1, true, 64);
  EXPECT_EQ(tooLarge.Status(), dpv::kBadFileLength);
  EXPECT_EQ(tooLarge.LoadedLength(), 0u);
  EXPECT_EQ(image[0].get()[0], 0);
  image[0] = platform::LargeBlock(100);
  // An exact fit is accepted, with the header not counted: the file is 124 bytes long, the data
  // 100.
  dpv::DataFile fits(path, image, 1, true, 100);
  EXPECT_EQ(fits.Status(), dpv::kReadOk);
  EXPECT_EQ(image[0].get()[99], CountingFileBytes(100)[99]);
}

TEST_F(DpvDataFileTest, FoldersAndPipesAreNotOpened) {
  dpv::ImageBlocks image;
  // On Linux fopen can open a folder for reading and only the read fails, so this status shows
  // that the folder is refused at the opening.
  dpv::DataFile folder(dir_.MakeDir("dph.hsc"), image, 1, false);
  EXPECT_EQ(folder.Status(), dpv::kCouldNotOpen);
}

}  // namespace
