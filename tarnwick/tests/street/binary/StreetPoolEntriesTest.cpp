// Pool entries of the binary street match over written street data: the
// range class letter of byte 16, the copy of the working candidate with the
// assignment's answer, records and base records as headers, the ranges of
// related streets by class letter, the ZIP text by mode and format, and the
// test for a record that repeats the first entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "database/open/ams_database.h"
#include "street/binary/street_pool_entries.h"
#include "street_data_fixture.h"

namespace tarnwicktest {
namespace {

using testkit::GrossNumbers0;
using testkit::StreetRecord;

// Each constant names one entry of EntryDirectory. The street and record numbers in the tests
// count within the ZIP Code last passed to SelectZipStreetHeader, so a test selects one of these
// before it asks for a record.
constexpr std::int32_t kEntryZip = 15201, kClassZip = 15202, kWideZip = 15203, kLoneZip = 15204;

// Only the kWideZip entry passes wide as true; the flag goes on the block before the block is
// copied into the returned data.
testkit::DirectoryStreetData PoolStreetsOf(std::vector<testkit::DirectoryStreet> streets, bool wide = false) {
  testkit::DirectoryStreetBlock block;
  block.streets = std::move(streets);
  block.wide = wide;
  return {.block = block};
}

// 15201: MAIN's first record (N, suffix 1, linked to ELM) and a record of
// its ranges with suffix 2 (linked to ASH); ONE; ELM's 'P' record of MAIN's
// ranges; ASH's own range; REF's record (S, suffix 3, post E),
// cross-referenced to MAIN's second.
testkit::DirectoryStreetData EntryStreets() {
  // primaryName counts streets from 0 in the list returned below: 2 is ELM, and the 3 in MAIN's
  // second record is ASH. Inserting or reordering streets would silently redirect these links and
  // the street numbers the tests expect.
  const StreetRecord main{.suffix = 1, .preDirectional = 1, .flags = 0x02, .primaryName = 2,
                          .ranges = {{.numbers = GrossNumbers0(0x100, 0x199)}}};
  // primaryName 0 with baseFirst 1 selects record 1 of street 0, MAIN's suffix-2 record. The codes
  // here (suffix 3, pre 2, post 3) all differ from that record's (2, 1, 0), so a test can tell
  // which of the two was read.
  const StreetRecord referring{.suffix = 3, .preDirectional = 2, .postDirectional = 3, .baseFirst = 1,
                               .flags = 0x80, .primaryName = 0, .rangesOf = 0};
  return PoolStreetsOf({{{{"MAIN"}}, {main, {.suffix = 2, .preDirectional = 1, .primaryName = 3, .rangesOf = 0}}},
                    {{{"ONE"}}, {{.suffix = 1, .preDirectional = 1, .rangesOf = 0}}},
                    {{{"ELM"}}, {{.flags = 0x08, .primaryName = 3, .nameType = 4, .rangesOf = 0}}},
                    {{{"ASH"}}, {{.ranges = {{.numbers = GrossNumbers0(0x900, 0x999)}}}}},
                    {{{"REF"}}, {referring}}});
}

// 15202: one record per byte-16 value (name type in the top three bits,
// the name reference's top five bits below them), and 'O' records with
// codes (pre, post, suffix) of (1, 2, 3), (1, 5, 3) and (4, 2, 3).
testkit::DirectoryStreetData ClassStreets() {
  std::vector<StreetRecord> records;
  // The values are paired around the class boundaries. 95 is name type 2 with all five low bits
  // set and 96 is type 3 with none; 159 and 160 are types 4 and 5, 223 and 224 types 6 and 7. A
  // letter influenced by the low bits would show at one of these edges.
  for (const int byte16 : {95, 96, 159, 160, 223, 224}) {
    // For 159 the low five bits are 31, stored as 31 << 24 so that they land in the top of the
    // name reference, and 159 >> 5 gives name type 4.
    records.push_back({.primaryName = static_cast<std::uint32_t>(byte16 & 0x1F) << 24,
                       .nameType = static_cast<std::uint8_t>(byte16 >> 5)});
  }
  // These become records 6, 7 and 8. The second differs from the first only in its
  // post-directional and the third only in its pre-directional, so each comparison is tested by
  // itself.
  records.push_back({.suffix = 3, .preDirectional = 1, .postDirectional = 2, .nameType = 6});
  records.push_back({.suffix = 3, .preDirectional = 1, .postDirectional = 5, .nameType = 6});
  records.push_back({.suffix = 3, .preDirectional = 4, .postDirectional = 2, .nameType = 6});
  return PoolStreetsOf({{{{"CLASS"}}, records}});
}

testkit::DirectoryDescription EntryDirectory() {
  testkit::DirectoryDescription d;
  // The streets of kLoneZip share no ranges and A has no link, which is what makes the search for
  // related streets answer -1 there.
  d.zips = {{.zip = kEntryZip, .streets = EntryStreets()},
            {.zip = kClassZip, .streets = ClassStreets()},
            {.zip = kWideZip, .streets = PoolStreetsOf({{{{"WIDE"}}, {{.suffix = 4, .lastLine = "AB12CD"}}}}, true)},
            {.zip = kLoneZip, .streets = PoolStreetsOf({{{{"A"}}, {{.suffix = 1}}}, {{{"B"}}, {{.flags = 0x40}}}})}};
  return d;
}

// The count that the call fills is dropped, since k is a place among the records and not a
// position within that count. Tests compare the returned pointers by address, so repeated lookups
// of one record must give the same address in both modes.
const std::uint8_t* PoolRecordOf(AmsDatabase& e, std::int32_t street, std::int32_t k) {
  std::int32_t count = 0;
  return e.GetStreetListRecord(street, count, k);
}

// The body runs once per storage mode, each time with newly written data and a new engine, so
// nothing one run selects or loads can carry over into the other.
template <typename Body>
void ForPoolEntriesInBothModes(Body body) {
  for (const bool onDemand : {false, true}) {
    SCOPED_TRACE(onDemand ? "on demand" : "in memory");
    // The data is declared before the engine so that it is in place when the engine is
    // constructed, and, as locals are destroyed in reverse order, it outlives the engine.
    const WrittenStreetData data(EntryDirectory(), onDemand);
    AmsDatabase engine(nullptr);
    body(engine);
  }
}

// The record a header locates from the ZIP Code's street-name list.
const std::uint8_t* PoolLocated(AmsDatabase& e, std::int32_t zip, const std::shared_ptr<vqm::HeaderInfo>& header) {
  // A header stores an offset and not a pointer, so the list's start is added back to compare it
  // with a record's address. An empty slot gives nullptr, which fails a comparison with a real
  // record instead of crashing the test.
  if (!header) return nullptr;
  return e.GetZipStreetNames(zip, false, false) + header->dataOffset;
}

// The length is capped at 16 because a completely filled block need not hold a terminating zero.
std::string PoolTextOf(const std::uint8_t (&block)[16]) {
  return std::string(reinterpret_cast<const char*>(block), strnlen(reinterpret_cast<const char*>(block), 16));
}

TEST(StreetPoolEntriesTest, RangeClassLettersOfByteSixteen) {
  ForPoolEntriesInBothModes([](AmsDatabase& e) {
    ASSERT_NE(e.SelectZipStreetHeader(kClassZip), nullptr);
    const char expected[] = {'D', 'A', 'P', 'C', 'O', 'D'};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(RecordRangeClassLetter(e, PoolRecordOf(e, 0, k)), expected[k]) << k;
    // A null record gets the same letter as name types 2 and 7, so 'D' also serves as the answer
    // when there is no class to read.
    EXPECT_EQ(RecordRangeClassLetter(e, nullptr), 'D');
  });
}

TEST(StreetPoolEntriesTest, CopyTakesTheWorkingAnswerAndTheChosenResult) {
  // The number decides the text of the entry's primary block: 0 leaves the working candidate's
  // "kept", and another value replaces it with lowercase hex without prefix or padding, so 255
  // becomes "ff".
  const struct {
    std::uint32_t number;
    std::string secondaryText;
  } cases[] = {{0, "kept"}, {255, "ff"}, {0x1234, "1234"}};
  ForPoolEntriesInBothModes([&](AmsDatabase& e) {
    ASSERT_NE(e.SelectZipStreetHeader(kClassZip), nullptr);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.number);
      StreetRecordCandidate working;
      working.grade = 18;
      working.zip = kClassZip;
      LocateRecord(working.primaryRange, PoolRecordOf(e, 0, 1), 7);
      working.SetPrimaryText("kept");
      working.detail.addOn = 77;  // the working detail's answer wins
      StreetRecordDetail detail;
      detail.addOn = 1234;
      detail.deliveryPoint = 56;
      detail.roomDeliveryPoint = 99;
      detail.designatorCode = 8;
      detail.defaultFlag = 1;
      detail.inputConfirmed = 1;
      detail.addOnLow = 1200;
      detail.addOnHigh = 1299;
      detail.numberText = "123";
      BinaryMatchWorkspace workspace;
      // The assignment result and the copy flag are read from the workspace's chosen candidate,
      // not from the working candidate.
      workspace.ChosenCandidate().assignmentResult = 49;
      workspace.ChosenCandidate().copyToSecondary = 1;
      StreetRecordCandidate entry;
      // A stale 5 is put in first so that the 49 checked below can only have come from the copy.
      entry.assignmentResult = 5;
      CopyCandidateToEntry(working, detail, entry, workspace, e, c.number);
      EXPECT_EQ(entry.grade, 18);
      EXPECT_EQ(entry.zip, kClassZip);
      EXPECT_EQ(entry.primaryRange.recordPointer, PoolRecordOf(e, 0, 1));
      EXPECT_EQ(entry.primaryRange.number, 7);
      // 1234 is the value of the separate detail argument; the 77 set in the working candidate's
      // own detail does not reach the entry.
      EXPECT_EQ(entry.detail.addOn, 1234u);
      EXPECT_EQ(entry.detail.deliveryPoint, 56);
      EXPECT_EQ(entry.detail.roomDeliveryPoint, 99);
      EXPECT_EQ(entry.detail.designatorCode, 8);
      EXPECT_EQ(entry.detail.defaultFlag, 1);
      EXPECT_EQ(entry.detail.inputConfirmed, 1);
      EXPECT_EQ(entry.detail.addOnLow, 1200);
      EXPECT_EQ(entry.detail.addOnHigh, 1299);
      EXPECT_EQ(entry.detail.numberText, "123");
      EXPECT_EQ(entry.assignmentResult, 49);
      EXPECT_EQ(entry.copyToSecondary, 1);
      // The letter is worked out from the located record: record 1 has 96 in byte 16, which is
      // name type 3 and so 'A'.
      EXPECT_EQ(entry.rangeClassLetter, 'A');
      EXPECT_EQ(PoolTextOf(entry.primaryRange.block), c.secondaryText);
    }
  });
}

TEST(StreetPoolEntriesTest, RecordsAndTheirBaseRecordsBecomeHeaders) {
  ForPoolEntriesInBothModes([](AmsDatabase& e) {
    ASSERT_NE(e.SelectZipStreetHeader(kEntryZip), nullptr);
    const std::uint8_t* referring = PoolRecordOf(e, 4, 0);
    const std::uint8_t* base = PoolRecordOf(e, 0, 1);
    StreetRecordCandidate entry;
    entry.zip = kEntryZip;
    LocateRecord(entry.primaryRange, referring, 0);
    // The cross-reference is followed here, so the 'D' header and the secondary range describe
    // MAIN's second record, while the primary range was located on REF's.
    SetEntryRecord(referring, "12A", entry, e);
    const auto& d = entry.Header(StreetRecordCandidate::kSlotD);
    ASSERT_TRUE(d);
    EXPECT_EQ(PoolLocated(e, kEntryZip, d), base);
    // 3 is the base record's own primaryName, the link to ASH; it is neither the base's street
    // number (0) nor its record number (1).
    EXPECT_EQ(d->number, 3);  // the base record's street-name index
    EXPECT_EQ(entry.secondaryRange.recordPointer, base);
    EXPECT_EQ(entry.secondaryRange.number, 3);
    // Suffix 2, pre-directional 1 and post-directional 0 are the base record's codes; REF's record
    // would have given 3, 2 and 3.
    EXPECT_EQ(entry.secondaryRange.firstByte, 2);
    EXPECT_EQ(entry.secondaryRange.lowNibble2, 1);
    EXPECT_EQ(entry.secondaryRange.lowNibble3, 0);
    EXPECT_EQ(PoolTextOf(entry.secondaryRange.block), "12A");

    // The entry's own record, with the text suppressed and then not.
    SetEntryRecordOffset(entry, e, "7", true);
    EXPECT_EQ(PoolLocated(e, kEntryZip, entry.Header(StreetRecordCandidate::kSlotD)), referring);
    EXPECT_EQ(entry.Header(StreetRecordCandidate::kSlotD)->number, 0);
    // With the last argument true the header is replaced but the block is left alone, so "12A"
    // from the earlier SetEntryRecord call is still there. This check depends on that order of
    // calls.
    EXPECT_EQ(PoolTextOf(entry.secondaryRange.block), "12A");
    SetEntryRecordOffset(entry, e, "7", false);
    EXPECT_EQ(PoolTextOf(entry.secondaryRange.block), "7");
  });
}

TEST(StreetPoolEntriesTest, RelatedRangesGoToTheSlotOfTheirClassLetter) {
  ForPoolEntriesInBothModes([](AmsDatabase& e) {
    ASSERT_NE(e.SelectZipStreetHeader(kEntryZip), nullptr);
    const std::uint8_t* main = PoolRecordOf(e, 0, 0);
    StreetRecordCandidate entry;
    entry.zip = kEntryZip;
    LocateRecord(entry.primaryRange, main, 0);
    // Related, closest first: MAIN's second record (10), ASH (10, street 3),
    // ELM's 'P' record (14), MAIN's first record (18): the last 'D' is
    // MAIN's first record.
    AddEntryRanges(0, main, entry, e, "150", 0);
    // Records of one class share a slot and a later one overwrites an earlier one. Three 'D'
    // records pass through in rising score, 10, 10 and 18, so the best-scored one remains.
    EXPECT_EQ(PoolLocated(e, kEntryZip, entry.Header(StreetRecordCandidate::kSlotD)), main);
    EXPECT_EQ(PoolLocated(e, kEntryZip, entry.Header(StreetRecordCandidate::kSlotP)), PoolRecordOf(e, 2, 0));
    // 2 is ELM's street number, which is passed along with the related record.
    EXPECT_EQ(entry.Header(StreetRecordCandidate::kSlotP)->number, 2);
    // The secondary range and the kind letter follow the record handled last, whatever its slot,
    // so here both describe MAIN's first record.
    EXPECT_EQ(entry.secondaryRange.recordPointer, main);
    EXPECT_EQ(entry.rangeKindLetter, 'D');
    EXPECT_EQ(entry.rangeKindSet, 1);
    EXPECT_EQ(PoolTextOf(entry.secondaryRange.block), "150");

    // The database reports -1 (though it listed A's own record): nothing
    // is added.
    ASSERT_NE(e.SelectZipStreetHeader(kLoneZip), nullptr);
    // A fresh candidate is needed: the slots filled above would otherwise hide whether this call
    // added anything.
    StreetRecordCandidate lone;
    lone.zip = kLoneZip;
    AddEntryRanges(0, PoolRecordOf(e, 0, 0), lone, e, nullptr, 0);
    for (int slot = 0; slot < StreetRecordCandidate::kHeaderSlots; ++slot)
      EXPECT_FALSE(lone.Header(static_cast<StreetRecordCandidate::HeaderSlot>(slot))) << slot;
    EXPECT_EQ(lone.rangeKindSet, 0);
  });
}

TEST(StreetPoolEntriesTest, OtherRangesNeedCodesOfTheHeaderOrTheEntry) {
  ForPoolEntriesInBothModes([](AmsDatabase& e) {
    ASSERT_NE(e.SelectZipStreetHeader(kClassZip), nullptr);
    const std::uint8_t* first = PoolRecordOf(e, 0, 6);   // (1, 2, 3)
    const std::uint8_t* post5 = PoolRecordOf(e, 0, 7);   // (1, 5, 3)
    const std::uint8_t* pre4 = PoolRecordOf(e, 0, 8);    // (4, 2, 3)
    // The 'O' slot already holds the codes (1, 2, 3) when each record is tried. The suffix is 3
    // throughout, so only the directionals decide. For example, the record (4, 2, 3) is refused
    // while the entry's pre-directional is 1 and accepted once it is 4.
    const struct {
      const std::uint8_t* record;
      std::int32_t entryPre, entryPost;
      bool added;
    } cases[] = {
        {post5, 1, 2, false},  // post 5: neither the header's 2 nor the entry's 2
        {post5, 1, 5, true},   // the entry's post
        {pre4, 1, 2, false},
        {pre4, 4, 2, true},    // the entry's pre
        {first, 9, 9, true},   // the header's codes
    };
    for (const auto& c : cases) {
      // Each case starts with an empty entry, because a header left from the previous case would
      // change which codes the next record is compared with.
      StreetRecordCandidate entry;
      entry.zip = kClassZip;
      entry.primaryRange.lowNibble2 = c.entryPre;
      entry.primaryRange.lowNibble3 = c.entryPost;
      entry.primaryRange.firstByte = 3;
      entry.notContinuationRecord = 1;
      AddRecordRange(first, 4, nullptr, entry, e);  // no header yet: always added
      ASSERT_EQ(PoolLocated(e, kClassZip, entry.Header(StreetRecordCandidate::kSlotO)), first);
      AddRecordRange(c.record, 5, "x", entry, e);
      // A refused record leaves the earlier header in place; the slot is not cleared.
      EXPECT_EQ(PoolLocated(e, kClassZip, entry.Header(StreetRecordCandidate::kSlotO)), c.added ? c.record : first)
          << static_cast<int>(c.record - first);
      EXPECT_EQ(entry.secondaryRange.recordPointer, c.record);  // located either way
      EXPECT_EQ(entry.rangeKindSet, 0);                         // a continuation flag is set
    }
    // The other letters, each into its own slot.
    StreetRecordCandidate entry;
    entry.zip = kClassZip;
    // Records 0 to 3 carry 95, 96, 159 and 160 in byte 16, which gives the letters D, A, P and C
    // in that order.
    const struct {
      int record;
      StreetRecordCandidate::HeaderSlot slot;
    } letters[] = {{0, StreetRecordCandidate::kSlotD}, {1, StreetRecordCandidate::kSlotA},
                   {2, StreetRecordCandidate::kSlotP}, {3, StreetRecordCandidate::kSlotC}};
    for (const auto& l : letters) {
      AddRecordRange(PoolRecordOf(e, 0, l.record), l.record, nullptr, entry, e);
      EXPECT_EQ(PoolLocated(e, kClassZip, entry.Header(l.slot)), PoolRecordOf(e, 0, l.record));
      EXPECT_EQ(entry.Header(l.slot)->number, l.record);
    }
    // The letter is overwritten by each added record, so it ends as that of record 3.
    EXPECT_EQ(entry.rangeKindLetter, 'C');
  });
}

TEST(StreetPoolEntriesTest, ZipTextByModeAndFormat) {
  ForPoolEntriesInBothModes([](AmsDatabase& e) {
    // List mode stores the first seven characters of the given text, so "GIVEN1234" becomes
    // "GIVEN12". Outside list mode the text is emptied, except for a wide record with an empty ZIP
    // list, which supplies its own five bytes.
    const struct {
      std::int32_t zip;
      bool listMode, listed;
      bool own;  // the record's own text, else "given" or empty
      std::string expected;
    } cases[] = {
        {kEntryZip, true, true, false, "GIVEN12"}, {kEntryZip, false, false, false, ""},
        {kWideZip, false, false, true, ""},        {kWideZip, false, true, false, ""},
        {kWideZip, true, true, false, "GIVEN12"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.zip) + (c.listMode ? " list mode" : "") + (c.listed ? " listed" : ""));
      ASSERT_NE(e.SelectZipStreetHeader(c.zip), nullptr);
      const std::uint8_t* record = PoolRecordOf(e, 0, 0);
      // The workspace is rebuilt for each case so that a ZIP pushed for one case does not make the
      // next one count as listed.
      BinaryMatchWorkspace workspace;
      if (c.listed) workspace.zipList.push_back({"15299AB", 0});
      StreetRecordCandidate entry;
      // Old text is stored first, so the cases that expect an empty result prove that it was
      // cleared and not merely never written.
      entry.SetZipText("OLD");
      SetEntryZipText(c.listMode, entry, "GIVEN1234", c.zip, record, e, workspace);
      std::string expected = c.expected;
      // The expected text is taken from the record's bytes 17 to 21 as written, and is cut at the
      // first zero below because the entry's text is read as a C string.
      if (c.own) expected.assign(reinterpret_cast<const char*>(record) + 17, 5);
      EXPECT_EQ(std::string(entry.zipText.data()), expected.substr(0, expected.find('\0')));
    }
  });
}

TEST(StreetPoolEntriesTest, ARecordRepeatsTheFirstEntryOnlyWhenEveryAnswerAgrees) {
  ForPoolEntriesInBothModes([](AmsDatabase& e) {
    ASSERT_NE(e.SelectZipStreetHeader(kEntryZip), nullptr);
    const std::uint8_t* main = PoolRecordOf(e, 0, 0);  // suffix 1, pre 1, post 0
    StreetRecordDetail detail;
    detail.addOn = 1234;
    detail.deliveryPoint = 5;
    BinaryMatchWorkspace workspace;
    workspace.ChosenCandidate().assignmentResult = 17;
    StreetRecordCandidate first;
    first.zip = kEntryZip;
    LocateRecord(first.primaryRange, main, 0);
    first.detail = detail;
    first.assignmentResult = 17;
    // This is the baseline in which everything agrees; without it the refusals below could pass
    // for an unrelated reason.
    EXPECT_TRUE(IsSameAsFirstEntry(main, kEntryZip, detail, first, workspace));
    EXPECT_FALSE(IsSameAsFirstEntry(main, kEntryZip + 1, detail, first, workspace));
    EXPECT_FALSE(IsSameAsFirstEntry(PoolRecordOf(e, 0, 1), kEntryZip, detail, first, workspace));  // suffix 2
    // Each change alters one compared value and leaves the rest equal, so a failure's index k
    // names the comparison that was missed.
    const std::vector<void (*)(StreetRecordDetail&, BinaryMatchWorkspace&)> changes = {
        [](StreetRecordDetail& d, BinaryMatchWorkspace&) { d.addOn = 1235; },
        [](StreetRecordDetail& d, BinaryMatchWorkspace&) { d.deliveryPoint = 6; },
        [](StreetRecordDetail& d, BinaryMatchWorkspace&) { d.roomDeliveryPoint = 99; },
        [](StreetRecordDetail& d, BinaryMatchWorkspace&) { d.defaultFlag = 1; },
        [](StreetRecordDetail&, BinaryMatchWorkspace& w) { w.ChosenCandidate().assignmentResult = 49; },
        [](StreetRecordDetail&, BinaryMatchWorkspace& w) { w.ChosenCandidate().copyToSecondary = 1; },
    };
    for (std::size_t k = 0; k < changes.size(); ++k) {
      StreetRecordDetail changed = detail;
      BinaryMatchWorkspace w;
      // The matching result 17 has to be set before the change is applied, since one change
      // replaces it with 49, and the others must differ from the first entry in their own value
      // alone.
      w.ChosenCandidate().assignmentResult = 17;
      changes[k](changed, w);
      EXPECT_FALSE(IsSameAsFirstEntry(main, kEntryZip, changed, first, w)) << k;
    }
    // A null record is never a repeat, even when the ZIP Code, detail and result all agree.
    EXPECT_FALSE(IsSameAsFirstEntry(nullptr, kEntryZip, detail, first, workspace));
  });
}

}  // namespace
}  // namespace tarnwicktest
