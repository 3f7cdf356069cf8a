// The fixed-width record and table-file templates: record layouts and key
// fields, record reads by number and in sequence, and the search by key on
// memory images and on streamed files, over files written from the
// layouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "addons/lacslink/char_field.h"
#include "addons/lacslink/record_tables.h"
#include "database/data_files/file_mapper.h"
#include "ncla_files.h"
#include "testing/tarnwick_record_files.h"

namespace {

using ncla::FileMapper;
using tarnwicktest::kUrbanizationNumber;

// A memory image and a streamed file take different paths through the mapper, so tests that loop
// over both modes hold them to the same results.
constexpr std::int32_t kModes[] = {FileMapper::kMemoryImage, FileMapper::kStreamReads};

// Offset and width are in bytes, with the offset counted from the start of the record.
struct Slot {
  std::string name;
  std::int32_t offset;
  std::int32_t width;
};

// Each real field's kind selects a key field at its offset and width.
template <class Table>
void ExpectLayout(std::uint32_t number, std::int32_t width, const std::vector<Slot>& slots) {
  // These checks read no record: widths, offsets and kind names follow from the record type alone.
  Table table(number, FileMapper::kProcessDefault);
  EXPECT_EQ(table.GetWidth(), width);
  EXPECT_EQ(table.GetTypeWidth(), width);
  EXPECT_EQ(table.GetFieldCount(), static_cast<std::int32_t>(slots.size()));
  EXPECT_EQ(table.GetTypeFieldCount(), static_cast<std::int32_t>(slots.size()));
  // The first slot is told apart by its address, as its name equals itself and it would otherwise
  // be skipped too.
  for (const Slot& slot : slots) {
    // A repeated kind is found in its first slot.
    if (&slot != &slots.front() && slot.name == slots.front().name) continue;
    SCOPED_TRACE(slot.name);
    // ASSERT_TRUE leaves only this helper, so the layouts listed after a failing one are still
    // checked.
    ASSERT_TRUE(table.SelectKeyField(slot.name));
    EXPECT_EQ(table.GetKeyOffset(), slot.offset);
    EXPECT_EQ(table.GetKeyLength(), slot.width);
    EXPECT_EQ(table.GetKeyFieldName(), slot.name);
  }
}

// Key fields are chosen by the text of their kind. Plain character fields differ only in width, so
// the width in the name is what selects them.
const std::string kChars1 = "ncla::Field<msc::CharField<1>>";
const std::string kChars3 = "ncla::Field<msc::CharField<3>>";
const std::string kChars4 = "ncla::Field<msc::CharField<4>>";
const std::string kChars5 = "ncla::Field<msc::CharField<5>>";
const std::string kChars6 = "ncla::Field<msc::CharField<6>>";
const std::string kChars9 = "ncla::Field<msc::CharField<9>>";
const std::string kChars28 = "ncla::Field<msc::CharField<28>>";
const std::string kLineFeed = "ncla::LineFeedField";

// The fields lie without gaps: each offset is the sum of the widths before it, and the last field
// ends at the record width. For the urbanization record that is 9 + 28 + 1 = 38. A changed width
// therefore moves all the fields behind it.
TEST(RecordLayoutTest, EveryTableHasItsLayout) {
  ExpectLayout<lacs::LlkHsl>(51, 1, {{kChars1, 0, 1}});
  ExpectLayout<ncla::Clk>(3, 1, {{kChars1, 0, 1}});
  ExpectLayout<lacs::StreetName>(36, 42,
                                 {{kChars5, 0, 5}, {"ncla::PreDirectionalField", 5, 2}, {"ncla::StreetNameField", 7, 28},
                                  {kChars4, 35, 4}, {"ncla::PostDirectionalField", 39, 2}, {kLineFeed, 41, 1}});
  ExpectLayout<ncla::Urbanization>(30, 38, {{kChars9, 0, 9}, {"ncla::UrbanizationField", 9, 28}, {kLineFeed, 37, 1}});
  ExpectLayout<ncla::ElevenDigitZipTranslation>(9, 24,
                                                {{"ncla::ElevenDigitZipField", 0, 11},
                                                 {"ncla::ElevenDigitCodeField", 11, 1},
                                                 {"ncla::ElevenDigitZipTranslationField", 12, 11},
                                                 {kLineFeed, 23, 1}});
  // Numbers are stored in binary here. Nine digits fit in four bytes because 999999999 is below
  // 2^32, and four digits fit in two because 9999 is below 65536.
  ExpectLayout<ncla::Lcd>(16, 6, {{"ncla::NineDigitField", 0, 4}, {"ncla::FourDigitField", 4, 2}});
  ExpectLayout<ncla::BinaryStreetName>(1, 19, {{"ncla::BinaryStreetNameField", 0, 19}});
  ExpectLayout<ncla::BinaryCarrierRoute>(4, 3, {{kChars3, 0, 3}});
  ExpectLayout<ncla::BinaryStreetSuffix>(2, 3, {{kChars3, 0, 3}});
  ExpectLayout<ncla::BinarySecondaryDescriptor>(25, 3, {{"ncla::BinarySecondaryDescriptorField", 0, 3}});
  ExpectLayout<ncla::LastLineNumber>(14, 4, {{kChars4, 0, 4}});
  ExpectLayout<ncla::BinaryPrimary>(23, 7, {{"ncla::BinaryPrimaryField", 0, 7}});
  ExpectLayout<ncla::BinarySecondary>(26, 6, {{"ncla::BinarySecondaryField", 0, 6}});
  ExpectLayout<ncla::LastLineCityState>(13, 49,
                                        {{kChars6, 0, 6}, {"ncla::StateCodeField", 6, 2},
                                         {"ncla::CityAbbreviationField", 8, 13}, {kChars28, 21, 28}});
  ExpectLayout<ncla::ZipCrossCityState>(32, 48,
                                        {{kChars5, 0, 5}, {"ncla::StateCodeField", 5, 2}, {kChars28, 7, 28},
                                         {"ncla::CityAbbreviationField", 35, 13}});
  ExpectLayout<ncla::LeftRight>(15, 11, {{kChars9, 0, 9}, {"ncla::LeftRightField", 9, 1}, {kLineFeed, 10, 1}});
  ExpectLayout<lacs::Hint>(12, 9, {{"ncla::HintField", 0, 8}, {kLineFeed, 8, 1}});
  using Reverse9Esd = ncla::FileByNumber<ncla::Reverse9EsdRecord>;
  ExpectLayout<Reverse9Esd>(24, 26,
                            {{kChars4, 0, 4}, {"ncla::ComponentAField", 4, 8}, {"ncla::ComponentBField", 12, 8},
                             {kChars6, 20, 6}});
}

TEST(RecordLayoutTest, KeyFieldSelection) {
  ncla::Urbanization table(0, FileMapper::kProcessDefault);
  EXPECT_FALSE(table.HasKeyField());
  EXPECT_EQ(table.GetKeyOffset(), -1);
  EXPECT_EQ(table.GetKeyLength(), -1);
  EXPECT_EQ(table.GetKeyFieldName(), "");
  // Without a key field any key compares as equal, so a result of 0 means a match only while
  // HasKeyField() is true.
  EXPECT_EQ(table.CompareKey("anything"), 0);
  // A placeholder lies at the record's end and has no bytes.
  ASSERT_TRUE(table.SelectKeyField("ncla::NullF6"));
  // 38 is the record width, one past the last byte. NullF4 below lies at the same place because
  // placeholders take no room.
  EXPECT_EQ(table.GetKeyOffset(), 38);
  EXPECT_EQ(table.GetKeyLength(), 0);
  ASSERT_TRUE(table.SelectKeyField("ncla::NullF4"));
  EXPECT_EQ(table.GetKeyOffset(), 38);
  ASSERT_TRUE(table.SelectKeyField(kChars9));
  // Selecting the same kind again gives the same field and does not move on to a later one.
  ASSERT_TRUE(table.SelectKeyField(kChars9));
  EXPECT_EQ(table.GetKeyOffset(), 0);
  EXPECT_EQ(table.GetKeyLength(), 9);
  // A kind the record lacks leaves no key field.
  EXPECT_FALSE(table.SelectKeyField("ncla::HintField"));
  EXPECT_FALSE(table.HasKeyField());
  EXPECT_EQ(table.GetKeyOffset(), -1);
  EXPECT_EQ(table.GetKeyLength(), -1);
  EXPECT_EQ(table.GetKeyFieldName(), "");
}

TEST(RecordLayoutTest, ANewRecordIsBlank) {
  const ncla::Urbanization table(0, FileMapper::kProcessDefault);
  // FieldText counts fields from one. The line feed field is blank as well until a record has been
  // read, and field 4 is a placeholder without bytes.
  EXPECT_EQ(table.FieldText<1>(), std::string(9, ' '));
  EXPECT_EQ(table.FieldText<2>(), std::string(28, ' '));
  EXPECT_EQ(table.FieldText<3>(), " ");
  EXPECT_EQ(table.FieldText<4>(), "");
}

TEST(CharFieldTest, AssignedTextIsCutOrFilledWithBlanks) {
  msc::CharField<4> field;
  EXPECT_EQ(field.View(), "    ");
  // The same object is assigned again and again, longer text before shorter, so characters left
  // over from an earlier value would show up.
  field = "AB";
  EXPECT_EQ(field.View(), "AB  ");
  field = "ABCDEF";
  EXPECT_EQ(field.View(), "ABCD");
  field = "";
  EXPECT_EQ(field.View(), "    ");
}

std::string Urb(const std::string& key, const std::string& name) { return testkit::UrbanizationRecord(key, name); }

// A nine-digit key.
std::string Key9(int value) {
  // Leading zeros give the keys equal length, so their order as text is their order as numbers,
  // which the search by key relies on.
  char text[16];
  std::snprintf(text, sizeof text, "%09d", value);
  return text;
}

class RecordTableTest : public tarnwicktest::LacsLinkFilesTest {
 protected:
  // Writes the urbanization table and opens it in the mode, keyed by its
  // first field.
  std::unique_ptr<ncla::Urbanization> Table(const std::vector<std::string>& records, std::int32_t mode,
                                            const std::string& tail = "") {
    // Images are dropped before the file is rewritten, so a table opened in memory does not get
    // the content of an earlier call.
    ncla::ClearFileImages();
    // The tail is added after sorting and so always lies behind the last whole record.
    Write("llk_urbx.lst", testkit::SortedTable(records, 0, 9) + tail);
    auto table = std::make_unique<ncla::Urbanization>(kUrbanizationNumber, mode);
    if (!records.empty()) {
      EXPECT_EQ(table->IsInMemory(), mode == FileMapper::kMemoryImage);
    }
    EXPECT_TRUE(table->SelectKeyField(kChars9));
    return table;
  }
  // Copies the table's own record buffer, 38 bytes for this layout. Reads into a caller's buffer
  // do not show up here.
  static std::string Image(const ncla::Urbanization& table) {
    return std::string(reinterpret_cast<const char*>(table.Image()), 38);
  }
};

TEST_F(RecordTableTest, RecordsAreReadByNumberAndInSequence) {
  for (const std::int32_t mode : kModes) {
    SCOPED_TRACE(mode);
    auto table = Table({Urb("000000001", "ONE"), Urb("000000002", "TWO"), Urb("000000003", "THREE")}, mode);
    EXPECT_EQ(table->GetFileSize(), 114u);
    EXPECT_EQ(table->GetFileNumber(), kUrbanizationNumber);
    EXPECT_EQ(table->GetPath(), folder.path() + "/llk_urbx.lst");
    // Records count from one, and a null target means the table's own buffer. The read also sets
    // the position, so ReadNext goes on with record 3.
    EXPECT_EQ(table->ReadRecord(2, nullptr), 38u);
    EXPECT_EQ(Image(*table), Urb("000000002", "TWO"));
    EXPECT_EQ(table->ReadNext(nullptr), 38u);
    EXPECT_EQ(table->FieldText<2>(), testkit::FixedText("THREE", 28));
    EXPECT_EQ(table->ReadNext(nullptr), 0u);
    std::string own(38, '\0');
    // Given a buffer of its own, the caller gets record 1 there while the table's buffer keeps
    // THREE from the read before.
    EXPECT_EQ(table->ReadRecord(1, own.data()), 38u);
    EXPECT_EQ(own, Urb("000000001", "ONE"));
    EXPECT_EQ(Image(*table), Urb("000000003", "THREE"));
    // A number outside 1 to 3 returns 0 bytes and leaves the buffer as it was, so a caller must
    // look at the result and not at the fields.
    EXPECT_EQ(table->ReadRecord(0, nullptr), 0u);
    EXPECT_EQ(table->ReadRecord(4, nullptr), 0u);
    EXPECT_EQ(Image(*table), Urb("000000003", "THREE"));
    EXPECT_FALSE(table->SeekRecord(0));
    EXPECT_FALSE(table->SeekRecord(4));
    // Seeking places the position in front of the record, so the next read returns record 3
    // itself.
    ASSERT_TRUE(table->SeekRecord(3));
    EXPECT_EQ(table->ReadNext(own.data()), 38u);
    EXPECT_EQ(own, Urb("000000003", "THREE"));
  }
}

TEST_F(RecordTableTest, ATailShorterThanARecordIsNeverARecord) {
  for (const std::int32_t mode : kModes) {
    SCOPED_TRACE(mode);
    auto table = Table({Urb("000000001", "ONE"), Urb("000000002", "TWO")}, mode, "000000009TAIL");
    // Two records of 38 bytes and the 13 bytes of the tail make 89. The tail begins with a
    // complete key, so Find would hit it if it were counted as a record.
    EXPECT_EQ(table->GetFileSize(), 76u + 13u);
    EXPECT_EQ(table->ReadRecord(3, nullptr), 0u);
    // The buffer is still blank: the partial bytes must not get into it, whichever mode read them.
    EXPECT_EQ(Image(*table), std::string(38, ' '));
    EXPECT_FALSE(table->Find("000000009"));
    // The seek succeeds because byte 76 lies inside the 89 bytes of the file. Only the read that
    // follows shows that no whole record is there, so a successful seek does not promise one.
    ASSERT_TRUE(table->SeekRecord(3));
    EXPECT_EQ(table->ReadNext(nullptr), 0u);
  }
}

TEST_F(RecordTableTest, FindOverOneRecord) {
  for (const std::int32_t mode : kModes) {
    SCOPED_TRACE(mode);
    auto table = Table({Urb("000000005", "FIVE")}, mode);
    EXPECT_TRUE(table->Find("000000005"));
    EXPECT_EQ(table->CurrentRecord(), 1u);
    EXPECT_EQ(Image(*table), Urb("000000005", "FIVE"));
    // One key below and one above the only record, so the search must end on either side. After a
    // miss the current record is 0, which is no valid record number.
    for (const char* key : {"000000004", "000000006"}) {
      EXPECT_FALSE(table->Find(key)) << key;
      EXPECT_EQ(table->CurrentRecord(), 0u);
    }
  }
}

TEST_F(RecordTableTest, FindMissesKeysOutsideAndBetweenTheRecords) {
  std::vector<std::string> records;
  // The keys are the even numbers 2 to 14, which leaves a gap between any two neighbours.
  for (int i = 1; i <= 7; ++i) records.push_back(Urb(Key9(2 * i), "EVEN"));
  for (const std::int32_t mode : kModes) {
    SCOPED_TRACE(mode);
    auto table = Table(records, mode);
    // 0 and 1 lie below the first key, 15 and 99 above the last, and 3, 7, 9 and 13 in the gaps.
    for (const int missing : {0, 3, 7, 9, 1, 13, 15, 99}) EXPECT_FALSE(table->Find(Key9(missing).c_str())) << missing;
    // Looks up each record, so that both ends are reached too, on a table that has just had a run
    // of misses.
    for (int i = 1; i <= 7; ++i) {
      const std::string key = Key9(2 * i);
      EXPECT_TRUE(table->Find(key.c_str())) << key;
      EXPECT_EQ(Image(*table), records[static_cast<std::size_t>(i - 1)]);
    }
  }
}

TEST_F(RecordTableTest, FindOfAnEmptyTableFails) {
  for (const std::int32_t mode : kModes) {
    auto table = Table({}, mode);
    EXPECT_FALSE(table->Find("000000001")) << mode;
    EXPECT_EQ(table->CurrentRecord(), 0u);
  }
}

TEST_F(RecordTableTest, FindSettlesOnTheFirstOfEqualKeysUnlessToldToStay) {
  // Records 1 to 3 share the key; both searches hit record 3 of five and
  // record 2 of three.
  const struct {
    std::vector<std::string> records;
    // The record the halving search meets first: the middle of 1 to 5 is 3 and the middle of 1 to
    // 3 is 2.
    std::uint32_t hit;
  } cases[] = {
      {{Urb("000000005", "FIRST"), Urb("000000005", "SECOND"), Urb("000000005", "THIRD"), Urb("000000007", "X"),
        Urb("000000008", "Y")},
       3},
      {{Urb("000000005", "FIRST"), Urb("000000005", "SECOND"), Urb("000000005", "THIRD")}, 2},
  };
  for (const auto& c : cases) {
    for (const std::int32_t mode : kModes) {
      SCOPED_TRACE(std::to_string(c.records.size()) + " records, mode " + std::to_string(mode));
      auto table = Table(c.records, mode);
      // With true the search stays on the record it hit, so the number and the buffer agree.
      ASSERT_TRUE(table->Find("000000005", true));
      EXPECT_EQ(table->CurrentRecord(), c.hit);
      EXPECT_EQ(Image(*table), c.records[c.hit - 1]);
      ASSERT_TRUE(table->Find("000000005"));
      // Without it the buffer moves back to the first of the equal keys, but CurrentRecord() keeps
      // the number of the hit. The two then name different records, so the number must not be used
      // to read the first one again.
      EXPECT_EQ(table->CurrentRecord(), c.hit);
      EXPECT_EQ(Image(*table), Urb("000000005", "FIRST"));
      // The read position lies just behind the first record.
      ASSERT_EQ(table->ReadNext(nullptr), 38u);
      EXPECT_EQ(Image(*table), Urb("000000005", "SECOND"));
    }
  }
}

TEST_F(RecordTableTest, WalkingBackStopsBehindTheLastSmallerKey) {
  const std::vector<std::string> records = {Urb("000000001", "A"), Urb("000000005", "FIRST"),
                                            Urb("000000005", "SECOND"), Urb("000000005", "THIRD"),
                                            Urb("000000009", "B")};
  for (const std::int32_t mode : kModes) {
    SCOPED_TRACE(mode);
    auto table = Table(records, mode);
    ASSERT_TRUE(table->Find("000000005"));
    EXPECT_EQ(table->CurrentRecord(), 3u);
    // Walking back from record 3 passes record 2 and reaches record 1, whose key is smaller. The
    // buffer must then hold FIRST and not the smaller record that ended the walk.
    EXPECT_EQ(Image(*table), Urb("000000005", "FIRST"));
    // The position must be behind record 2 as well, or this read would return FIRST again.
    ASSERT_EQ(table->ReadNext(nullptr), 38u);
    EXPECT_EQ(Image(*table), Urb("000000005", "SECOND"));
  }
}

TEST_F(RecordTableTest, TheRecordAfterAHitDependsOnHowItWasFound) {
  const std::vector<std::string> records = {Urb("000000001", "A"), Urb("000000002", "B"), Urb("000000003", "C")};
  // Read from the stream, the position lies behind the record found.
  auto streamed = Table(records, FileMapper::kStreamReads);
  ASSERT_TRUE(streamed->Find("000000002"));
  ASSERT_EQ(streamed->ReadNext(nullptr), 38u);
  EXPECT_EQ(Image(*streamed), Urb("000000003", "C"));
  // Found in memory and staying, the position is at its start.
  auto mapped = Table(records, FileMapper::kMemoryImage);
  ASSERT_TRUE(mapped->Find("000000002", true));
  // The same record comes a second time, unlike the streamed case above. Code that walks on with
  // ReadNext after such a search must not assume that the hit has already been passed.
  ASSERT_EQ(mapped->ReadNext(nullptr), 38u);
  EXPECT_EQ(Image(*mapped), Urb("000000002", "B"));
}

TEST_F(RecordTableTest, AKeyOfNoBytesMatchesTheFirstRecordRead) {
  const std::vector<std::string> records = {Urb("000000001", "A"), Urb("000000002", "B"), Urb("000000003", "C")};
  for (const std::int32_t mode : kModes) {
    SCOPED_TRACE(mode);
    auto table = Table(records, mode);
    ASSERT_TRUE(table->SelectKeyField("ncla::NullF6"));
    // With no bytes to compare each record matches, so the search ends at its first probe, the
    // middle record 2 of three.
    ASSERT_TRUE(table->Find("", true));
    EXPECT_EQ(table->CurrentRecord(), 2u);
    EXPECT_EQ(Image(*table), Urb("000000002", "B"));
    // Walking back finds no smaller key to stop at and so ends at the first record of the table.
    ASSERT_TRUE(table->Find(""));
    EXPECT_EQ(Image(*table), Urb("000000001", "A"));
  }
}

TEST_F(RecordTableTest, FindNeedsAKeyFieldAndAnOpenFile) {
  for (const std::int32_t mode : kModes) {
    ncla::ClearFileImages();
    Write("llk_urbx.lst", Urb("000000001", "A"));
    ncla::Urbanization table(kUrbanizationNumber, mode);
    // The file is open and holds this key, so the missing key field alone makes the search fail.
    EXPECT_FALSE(table.Find("000000001")) << mode;
  }
  // No file is written for this number here, so the table stays closed. The key field can still be
  // selected, as it depends on the layout only, and reads and searches then report nothing found.
  ncla::Urbanization missing(tarnwicktest::kLcdNumber, FileMapper::kMemoryImage);
  ASSERT_TRUE(missing.SelectKeyField(kChars9));
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.GetFileSize(), 0u);
  EXPECT_EQ(missing.ReadRecord(1, nullptr), 0u);
  EXPECT_EQ(missing.ReadNext(nullptr), 0u);
  EXPECT_FALSE(missing.Find("000000001"));
}

TEST_F(RecordTableTest, ATextKeyIsItsCharacters) {
  for (const std::int32_t mode : kModes) {
    auto table = Table({Urb("000000001", "A"), Urb("00000002", "B")}, mode);
    // A std::string key takes an overload of its own, which knows the length of the text. This one
    // fills the nine bytes of the field exactly.
    EXPECT_TRUE(table->Find(std::string("000000001"))) << mode;
    // A shorter text is followed by NUL bytes, which no blank equals.
    EXPECT_FALSE(table->Find(std::string("00000002"))) << mode;
  }
}

TEST_F(RecordTableTest, BinaryKeysSortAsUnsignedBytes) {
  ncla::ClearFileImages();
  // Compared as signed bytes, 0x80 and 0xFF would sort below 0x7F and the search would turn the
  // wrong way. Stored highest byte first, the numbers have the same order as their bytes.
  Write("llk_lcd", testkit::SortedTable({testkit::LcdRecord(123456789, 1234), testkit::LcdRecord(0x7FFFFFFF, 1),
                                         testkit::LcdRecord(0x80000000u, 2), testkit::LcdRecord(0xFFFFFFFFu, 3)},
                                        0, 4));
  for (const std::int32_t mode : kModes) {
    ncla::ClearFileImages();
    ncla::Lcd table(tarnwicktest::kLcdNumber, mode);
    ASSERT_TRUE(table.SelectKeyField("ncla::NineDigitField"));
    for (const std::uint32_t value : {123456789u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
      const std::string key = testkit::BigEndianField(value, 4);
      // The key is passed as raw bytes. 0x80000000 contains zero bytes, so the comparison must run
      // over the width of the key field and not stop at a NUL.
      ASSERT_TRUE(table.Find(key.data())) << value;
      EXPECT_EQ(table.FieldText<1>(), key);
    }
    // The last value searched was 0xFFFFFFFF, whose record holds 3 in its two-byte second field.
    EXPECT_EQ(table.FieldText<2>(), testkit::BigEndianField(3, 2));
  }
}

}  // namespace
