// The DPV.cas and DSF.cas reader on written files: opening and its errors,
// the ZIP+4 map, the record table's search and the extra tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>

#include "ReaderTestSupport.h"
#include "AddressCasSample.h"
#include "datafiles/DPVFile.h"
#include "testing/dpv_cas.h"
#include "testing/tempdir.h"

namespace {

using readertest::kCorrupt;

namespace DF = AddressMatching::DataFiles;
using DF::CDPVFileInterface;
using DF::CDSFFileInterface;
using DF::DPVDigest;
using ErrorHandling::CGenericError;

constexpr std::int32_t kFail = static_cast<std::int32_t>(0x80004005u);

// A digest whose first eight bytes are the value, the rest from the seed.
DPVDigest MakeDigest(std::uint64_t value, std::uint8_t seed = 0x5A) {
  DPVDigest d{};
  for (int i = 0; i < 8; ++i) d[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (56 - 8 * i));
  for (std::size_t i = 8; i < d.size(); ++i) d[i] = static_cast<std::uint8_t>(seed + i * 29);
  return d;
}

testkit::DpvRecord Record(std::uint32_t zip, const DPVDigest& digest, std::uint8_t flags0, std::uint8_t flags1 = 0,
                          std::uint8_t code = 0, std::uint8_t count = 0) {
  testkit::DpvRecord r;
  r.zip = zip;
  r.digest = digest;
  r.flags0 = flags0;
  r.flags1 = flags1;
  r.code = code;
  r.count = count;
  return r;
}

class DPVFileTest : public ::testing::Test {
 protected:
  std::string Write(const testkit::DpvCas& cas, const char* name = "DPV.cas") {
    written = testkit::WriteDpvCas(cas);
    return dir.WriteFile(name, written.bytes);
  }
  CGenericError OpenWritten(CDPVFileInterface& reader, const testkit::DpvCas& cas, const char* name = "DPV.cas") {
    return reader.Open(sample::LocationOf(Write(cas, name)));
  }
  CGenericError OpenBytes(CDPVFileInterface& reader, const std::vector<std::uint8_t>& bytes) {
    return reader.Open(sample::LocationOf(dir.WriteFile("DPV.cas", bytes)));
  }
  const DF::DPVRecordFields& Find(CDPVFileInterface& reader, std::uint64_t zip4, const DPVDigest& digest) {
    lookup = reader.GetTable()->CreateLookup(zip4, digest);
    return lookup->Fields();
  }

  testkit::TempDir dir;
  testkit::WrittenDpvCas written;
  std::shared_ptr<DF::TDPVTable::Lookup> lookup;
};

TEST_F(DPVFileTest, OpensEachKindAndReadsTheHeaderBlock) {
  for (const char* kind : {"SDPV", "SDSF", "DPVC"}) {
    testkit::DpvCas cas;
    cas.kind = kind;
    cas.trailingBytes = 100;  // after a "DPVC" data area, not part of it
    cas.year = 2023;
    cas.month = 11;
    cas.day = 30;
    cas.flag = 't';
    cas.records = {Record(12345, MakeDigest(1ull << 63), 0x01)};
    CDPVFileInterface reader;
    ASSERT_FALSE(OpenWritten(reader, cas).IsError()) << kind;
    EXPECT_EQ(reader.GetDataDate(), (DF::CDataFileDate{30, 11, 2023})) << kind;
    EXPECT_EQ(reader.GetHeaderFlag(), 't');
    EXPECT_EQ(Find(reader, 123450000, MakeDigest(1ull << 63)).flags0, 0x01) << kind;
  }
}

TEST_F(DPVFileTest, AnUnopenedReaderHasNoDateAndAFalseFlag) {
  CDPVFileInterface reader;
  EXPECT_EQ(reader.GetDataDate(), DF::CDataFileDate());
  EXPECT_EQ(reader.GetHeaderFlag(), 'f');
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_EQ(CDSFFileInterface().GetDefaultFileName(), "DSF.cas");
}

TEST_F(DPVFileTest, AMissingFileIsReturnedAsAnError) {
  CDPVFileInterface reader;
  FileHandling::CFileLocation location;
  location.SetDirectory(platform::NarrowToWide(dir.path()));
  const CGenericError error = reader.Open(location);  // no file name: "DPV.cas"
  EXPECT_EQ(error.type, 2);
  EXPECT_NE(error.message.find("DPV.cas'\tFile does not exist."), std::string::npos) << error.message;
  EXPECT_FALSE(reader.IsOpen());
}

TEST_F(DPVFileTest, RefusesUnknownKindsVersionsAndDataFileTypes) {
  struct Case {
    const char* what;
    std::function<void(testkit::DpvCas&)> change;
    std::int32_t type;
    std::int32_t code;
    std::string message;
  };
  const Case cases[] = {
      {"kind", [](testkit::DpvCas& c) { c.kind = "XDPV"; }, 8, kFail, "Invalid version number"},
      {"version code", [](testkit::DpvCas& c) { c.versionCode = 1234; }, 7, kFail,
       "Unknown code number encountered in DPV.cas: 1234"},
      {"data-file type", [](testkit::DpvCas& c) { c.dataFileType = 5; }, 8, kFail, "Invalid version number"},
  };
  for (const Case& c : cases) {
    testkit::DpvCas cas;
    cas.records = {Record(12345, MakeDigest(42), 0x01)};
    c.change(cas);
    CDPVFileInterface reader;
    const CGenericError error = OpenWritten(reader, cas);
    EXPECT_EQ(error.type, c.type) << c.what;
    EXPECT_EQ(error.code, c.code) << c.what;
    EXPECT_EQ(error.message, c.message) << c.what;
    EXPECT_FALSE(reader.IsOpen()) << c.what;
  }
}

TEST_F(DPVFileTest, EveryCutOfTheFileGivesAClearError) {
  testkit::DpvCas cas;
  cas.kind = "DPVC";
  cas.records = {Record(12345, MakeDigest(42), 0x01), Record(12346, MakeDigest(43), 0x01)};
  cas.map = {{123456789, 42}};
  const std::vector<std::uint8_t> whole = testkit::WriteDpvCas(cas).bytes;
  for (std::size_t cut : {std::size_t{0}, std::size_t{10}, std::size_t{19}, std::size_t{30}, std::size_t{60},
                          whole.size() - 1249, whole.size() - 1}) {
    CDPVFileInterface reader;
    const CGenericError error = OpenBytes(reader, std::vector<std::uint8_t>(whole.begin(), whole.begin() + cut));
    EXPECT_EQ(error.type, 8) << cut;
    EXPECT_FALSE(error.message.empty()) << cut;
    EXPECT_FALSE(reader.IsOpen()) << cut;
  }
}

TEST_F(DPVFileTest, StructuresOutsideTheirBoundsAreCorrupt) {
  testkit::DpvCas cas;
  cas.records = {Record(12345, MakeDigest(42), 0x01), Record(12346, MakeDigest(43), 0x01)};
  cas.map = {{123456789, 42}};
  cas.extraTables = true;
  cas.extraCodes = {255, 255};
  cas.extraValues = {255, 255};
  const testkit::WrittenDpvCas good = testkit::WriteDpvCas(cas);
  const std::size_t block = good.layout.headerBlock;
  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    bool byte;
  };
  const Case cases[] = {
      {"index offset", block + 32, 0xFFFFFF00u, false},
      {"record-number width", good.layout.zipIndex, 0, true},
      {"record number beyond the area", good.layout.zipIndex + 4, 9, true},
      {"record area length", block + 428, 0x7FFFFFFFu, false},
      {"map length", block + 8, 0x7FFFFFFFu, false},
      {"map byte count", good.layout.map, 60, false},
      {"map bucket count", good.layout.map + 4 + 6 + 4, 5, true},
      {"odd extra value table", block + 604, 3, false},
  };
  for (const Case& c : cases) {
    testkit::ByteWriter w;
    w.Bytes(good.bytes);
    if (c.byte) {
      w.PatchU8(c.at, static_cast<std::uint8_t>(c.value));
    } else {
      w.PatchU32LE(c.at, c.value);
    }
    CDPVFileInterface reader;
    const CGenericError error = OpenBytes(reader, w.bytes());
    EXPECT_EQ(error.type, 8) << c.what;
    EXPECT_EQ(error.code, kCorrupt) << c.what;
    EXPECT_EQ(error.message, "DPV.cas has been corrupted.") << c.what;
  }
}

TEST_F(DPVFileTest, MapZip4GivesTheMappedAddOnOrTheTextsOwn) {
  testkit::DpvCas cas;
  cas.map = {{123456789, 42}, {123450001, 7}, {987654321, 12345}};
  cas.mapBuckets = 3;
  CDPVFileInterface reader;
  ASSERT_FALSE(OpenWritten(reader, cas).IsError());
  EXPECT_EQ(reader.MapZip4("123456789"), "0042");
  EXPECT_EQ(reader.MapZip4("123450001"), "0007");
  EXPECT_EQ(reader.MapZip4("987654321"), "12345");
  EXPECT_EQ(reader.MapZip4("123450002"), "0002");  // absent
  EXPECT_EQ(reader.MapZip4("12345678"), "0000");   // eight characters
  EXPECT_EQ(reader.MapZip4("1234A6789"), "0000");  // a letter
}

TEST_F(DPVFileTest, ABlockIsFoundByItsZipCodeAndTheLastUsesTheRestOfTheArea) {
  testkit::DpvCas cas;
  cas.records = {Record(12345, MakeDigest(100), 0x01), Record(12345, MakeDigest(200), 0x03),
                 Record(23456, MakeDigest(100), 0x11), Record(23456, MakeDigest(300), 0x21),
                 Record(99950, MakeDigest(500), 0x41)};
  cas.emptyZips = {20000};
  CDPVFileInterface reader;
  ASSERT_FALSE(OpenWritten(reader, cas).IsError());
  EXPECT_EQ(Find(reader, 123450001, MakeDigest(200)).flags0, 0x03);
  EXPECT_EQ(Find(reader, 234569999, MakeDigest(100)).flags0, 0x11);
  EXPECT_EQ(Find(reader, 234560000, MakeDigest(200)).flags0, 0);  // in another block only
  EXPECT_EQ(Find(reader, 999501234, MakeDigest(500)).flags0, 0x41);
  EXPECT_EQ(Find(reader, 200000000, MakeDigest(100)).flags0, 0);  // listed without records
  EXPECT_EQ(Find(reader, 543210000, MakeDigest(100)).flags0, 0);  // not listed
}

TEST_F(DPVFileTest, EveryRecordOfALargeBlockIsFoundAndNothingOutsideIt) {
  // 3,000 records, a third crowded at the bottom of the digest range and a
  // third at its top: the expected place is often wrong, so the searches
  // before and after the window are needed; digests at the very ends too.
  std::mt19937_64 random(7);
  std::vector<std::uint64_t> values{0, ~0ull};
  for (int i = 0; i < 3000; ++i) {
    const std::uint64_t v = random();
    values.push_back(i % 3 == 0 ? v >> 8 : (i % 3 == 1 ? v | (0xFFull << 56) : v));
  }
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  testkit::DpvCas cas;
  for (std::size_t i = 0; i < values.size(); ++i) {
    cas.records.push_back(Record(12345, MakeDigest(values[i]), 0x01, static_cast<std::uint8_t>(i)));
  }
  CDPVFileInterface reader;
  ASSERT_FALSE(OpenWritten(reader, cas).IsError());
  std::size_t missed = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto& f = Find(reader, 123456789, MakeDigest(values[i]));
    if (f.flags0 != 0x01 || f.flags1 != static_cast<std::uint8_t>(i)) ++missed;
  }
  EXPECT_EQ(missed, 0u);
  EXPECT_EQ(Find(reader, 123456789, MakeDigest(values[5] + 1)).flags0, 0);
}

TEST_F(DPVFileTest, DigestsBeyondEitherEndOfABlockAreNotFound) {
  testkit::DpvCas cas;
  for (std::uint64_t v = 1; v <= 50; ++v) cas.records.push_back(Record(12345, MakeDigest(v << 56), 0x01));
  CDPVFileInterface reader;
  ASSERT_FALSE(OpenWritten(reader, cas).IsError());
  EXPECT_EQ(Find(reader, 123456789, MakeDigest(0)).flags0, 0);
  EXPECT_EQ(Find(reader, 123456789, MakeDigest(~0ull)).flags0, 0);
  EXPECT_EQ(Find(reader, 123456789, MakeDigest(50ull << 56)).flags0, 0x01);
}

TEST_F(DPVFileTest, AWindowTooLargeToReadAtOnceIsProbedRecordByRecord) {
  // About 300,000 records in one block make the window wider than 32 KiB.
  testkit::DpvCas cas;
  const std::uint64_t n = 300000;
  const std::uint64_t step = ~0ull / n;
  cas.records.reserve(n);
  for (std::uint64_t i = 0; i < n; ++i) {
    cas.records.push_back(Record(12345, MakeDigest(i * step + (i % 7) * 1000), 0x01, static_cast<std::uint8_t>(i)));
  }
  const std::string path = Write(cas);
  CDPVFileInterface reader;
  ASSERT_FALSE(reader.Open(sample::LocationOf(path)).IsError());
  // A file object of the same path on this thread shares the reader's
  // position: after a lookup it stands where the reader's last read ended.
  FileHandling::COstrelFile observer;
  ASSERT_FALSE(observer.Open(sample::LocationOf(path), FileHandling::kReadAccess).IsError());
  const std::uint64_t recordSize = 12;
  const auto endOfRecord = [&](std::uint64_t i) { return written.layout.records + (i + 1) * recordSize; };

  // Probed record by record, the last read is the record found: in the
  // middle of the block the window (ten standard deviations of the
  // expected place) is wider than 32 KiB, and at the very ends no window is
  // left, so the whole block is searched. Next to the ends the expected
  // place is known to a record or two and the window, one page, is read at
  // once: the last read ends at the window's end. Only the record is
  // checked a third of the way in, where the window is within a few bytes of
  // the limit, and for the last record, which ends where a read of the whole
  // block ends too.
  struct Case {
    std::uint64_t record;
    std::optional<bool> recordByRecord;
  };
  const Case cases[] = {{0, true},      {1, false},     {n / 3, std::nullopt},
                        {n / 2, true}, {n - 2, false}, {n - 1, std::nullopt}};
  for (const Case& c : cases) {
    const std::uint64_t i = c.record;
    const auto& f = Find(reader, 123450000, MakeDigest(i * step + (i % 7) * 1000));
    EXPECT_EQ(f.flags0, 0x01) << i;
    EXPECT_EQ(f.flags1, static_cast<std::uint8_t>(i)) << i;
    if (c.recordByRecord) {
      EXPECT_EQ(observer.GetPosition() == endOfRecord(i), *c.recordByRecord) << i << ": " << observer.GetPosition();
    }
  }
  EXPECT_EQ(Find(reader, 123450000, MakeDigest((n / 2) * step + 1)).flags0, 0);
}

TEST_F(DPVFileTest, LongRecordsCarryACountAndShortOnesNone) {
  for (std::uint32_t version : {2566u, 3566u}) {
    testkit::DpvCas cas;
    cas.versionCode = version;
    cas.records = {Record(12345, MakeDigest(77), 0xA5, 0x5A, 5, 3)};
    CDPVFileInterface reader;
    ASSERT_FALSE(OpenWritten(reader, cas).IsError());
    EXPECT_EQ(reader.GetTable()->HasLongRecords(), version == 3566);
    const auto& f = Find(reader, 123450000, MakeDigest(77));
    EXPECT_EQ(f.flags0, 0xA5);
    EXPECT_EQ(f.flags1, 0x5A);
    EXPECT_EQ(f.code, 5);
    EXPECT_EQ(f.count, version == 3566 ? 3 : 0);
    EXPECT_EQ(f.value, 0u);
  }
}

TEST_F(DPVFileTest, ExtraTablesFillTheCodeTheValueAndTheListBit) {
  const DPVDigest listed = MakeDigest(0x1122334455667788ull);
  const DPVDigest other = MakeDigest(0x8877665544332211ull);
  testkit::DpvCas cas;
  cas.versionCode = 3566;
  cas.extraTables = true;
  cas.extraCodes.assign(97, 255);
  cas.extraValues.assign(98, 255);
  testkit::PlaceDpvExtraCode(cas.extraCodes, listed, 0x80 | 0x25);  // the low seven bits count
  testkit::PlaceDpvExtraValue(cas.extraValues, listed, 0x2AB);
  cas.byteList = {0x00, listed[0]};
  // Confirmed, list bit set in the data but replaced by the byte list; bit 7
  // of flags1 asks for the extra code, bit 2 of flags0 for the value.
  cas.records = {Record(12345, listed, 0x05, 0x81), Record(12345, other, 0x05, 0x83)};
  CDPVFileInterface reader;
  ASSERT_FALSE(OpenWritten(reader, cas).IsError());
  auto* table = dynamic_cast<DF::TDPVTableFlat*>(reader.GetTable());
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->HasExtraTables());

  const auto& found = Find(reader, 123450000, listed);
  EXPECT_EQ(found.extraCode, 0x25);
  EXPECT_EQ(found.value, 0x2ABu);
  EXPECT_EQ(found.flags1, 0x83);  // its first byte is listed
  const auto& unlisted = Find(reader, 123450000, other);
  EXPECT_EQ(unlisted.flags1, 0x81);  // its first byte is not
  // All 17 cells that the other digest probes are empty.
  EXPECT_EQ(table->LookupExtraCode(other), 255);
  EXPECT_EQ(table->LookupExtraValue(other), 0);
}

}  // namespace
