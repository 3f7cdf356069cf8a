// The ZIP+4 assignment over street records of every type damaged by the
// input. The input's first 48 bytes (zeros past its end) are the inquiry:
// byte 0 switches (bit 0 option 34 with DPV, bit 1 option 63, bit 2 a
// rematch pass, bit 3 a unit designator, bit 4 an add-on read from the
// input, bit 5 the input add-on check, bit 6 the second pass), byte 1 the
// cursor's round (rounds 1 and 2 also its form) and the number of
// readings (bits 4-5), bytes 2-25 up to
// three readings (digit count with unreadable-digit count, alternative
// count; four BCD bytes and the second alternative's distance), bytes 26-29 the fraction
// word, number-absent flag, minimum length and more-forms byte (bit 1: the
// forms are not counted), bytes
// 30-31 the input add-on, byte 32 the grid reading count and byte 33 its
// length, bytes 34-47 grid nibbles and the grid digit statistics. The
// text form of the number for the type-2 records reads the same bytes: the
// positions from byte 1's low nibble, the letter reading from byte 2 on,
// the digit reading from byte 8 on (both raw, groups unclosed or not), the
// class bytes from byte 2, the suffix mark and the kept zeros from bit 1
// of bytes 26 and 27; bits 1-3 of byte 29 switch options 26, 35 and 38,
// bit 7 of byte 0 and bit 4 of byte 29 the conflict-listing and 9998
// switches. The rest damages the ZIP Code's strbin.001 (testkit::DamageFile, its regions
// every 64th part). Every record of every street is then assigned in each
// round with the readings, every street is selected and assigned as the
// current street, every record resolved through its base record and as a
// two-slot record, and the firm records the inquiry names chosen among;
// the images are exact, so a read past the written data is caught.
// Finally every street is walked by the binary street match (including a
// street whose records differ only in suffix and directionals, with
// two-slot and base-record flags), with suffix and directional
// alternatives, threshold, names weighed, a ZIP list and a time-out at a
// record taken from the inquiry (bytes 40-45 and 26-29), and the firm-name
// search after the street keeps word results and chooses among scored firm
// records of the damaged firm-name data (bytes 30-39).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "binary_walk_streets.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "street/assignment/firm_name_search.h"
#include "street/assignment/firm_search_area.h"
#include "street/assignment/street_record_detail.h"
#include "street/assignment/zip4_assignment.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/process_street_binary.h"
#include "street/binary/street_candidate_pool.h"
#include "street/binary/street_record_candidate.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "support/mail_processing_timeout.h"
#include "testing/damage.h"
#include "testing/directory_writer.h"
#include "zip4_assignment_streets.h"

namespace {

constexpr std::size_t kInquiryBytes = 48;
constexpr std::int32_t kMostRecordsPerStreet = 4;

testkit::StreetGrossRange Numeric(std::uint32_t low, std::uint32_t high, std::uint16_t addOn, std::uint8_t flags) {
  return {.numbers = testkit::GrossNumbers0(low, high), .addOn = addOn, .flags = flags};
}

testkit::StreetRecord Typed(std::uint8_t type, std::vector<testkit::StreetGrossRange> ranges, std::uint8_t flags = 0) {
  testkit::StreetRecord record{};
  record.grossType = type;
  record.flags = flags;
  record.ranges = std::move(ranges);
  return record;
}

testkit::StreetGrossRange TextRange(const char* low, const char* high, std::uint16_t addOn, char pad = ' ') {
  return {.numbers = testkit::TextRangeNumbers(low, high, pad), .addOn = addOn, .flags = 0x30};
}

// Text ranges of every bound pattern, blank bounds, hyphens and absorbed
// zeros, with secondary lists of both parities and methods.
std::vector<testkit::StreetGrossRange> TextRanges() {
  testkit::StreetGrossRange lettered{.numbers = testkit::TextRangeNumbers("N100", "N199", ' '), .flags = 0x07};
  lettered.subRanges = {{0x120, 0x139, 0x30, 0, 0x05}, {0x120, 0x129, 0x20, 0x40, 0x06}};
  testkit::StreetGrossRange listed{.numbers = testkit::TextRangeNumbers("100", "199", ' '), .flags = 0x01};
  listed.subRanges = {{0x100, 0x198, 0x10, 0, 0x01}, {0x121, 0x125, 0x30, 0x40, 0x02}, {0x150, 0x199, 0x20, 0x10, 0x03}};
  return {TextRange("", "", 0x0900),       lettered,
          listed,                          TextRange("A", "Z", 0x0901),
          TextRange("AA", "AZ", 0x0902),   TextRange("1A", "9Z", 0x0903),
          TextRange("120-01", "120-99", 0x0904, '0'), TextRange("-0A100", "-0A199", 0x0905),
          TextRange("-0100", "-0199", 0x0906), TextRange("0", "99", 0x0907, '0'),
          TextRange("1N", "99N", 0x12E4)};
}

// Room records among text ranges: with a room list and a unit range, and
// without a list.
std::vector<testkit::StreetGrossRange> TextRoomRanges() {
  testkit::StreetGrossRange room{.numbers = testkit::TextRangeNumbers("200", "299", ' '), .frm = true,
                                 .extensionBytes = testkit::RangeExtension(1, 20)};
  room.holdouts = {{.addOn = 0x0401, .designator = 5}, {.addOn = 0x0403, .secondaryLow = "1", .secondaryHigh = "20"},
                   {.addOn = 0x0400, .addOnHigh = 0x0410}};
  testkit::StreetGrossRange bare{.numbers = testkit::TextRangeNumbers("300", "399", ' '), .addOn = 0x0500, .frm = true};
  return {room, bare, TextRange("12A", "12F", 0x0501, '0')};
}

// Records of each type: lists of both parities and methods, conflicts,
// marker codes, default records with designator, default, firm and
// ranged entries and extensions, fraction marks, grid lists, text ranges,
// two-slot and cross-referenced flags.
testkit::DirectoryDescription FuzzAssignmentDirectory() {
  testkit::StreetGrossRange listed = Numeric(0x100, 0x198, 0, 0x01);
  listed.subRanges = {{0x100, 0x198, 0x10, 0, 0x01}, {0x121, 0x125, 0x30, 0x40, 0x02},
                      {0x150, 0x199, 0x20, 0x10, 0x03}, {0x160, 0x170, 0x30, 0x20, 0x04}};
  testkit::StreetGrossRange room{.numbers = testkit::GrossNumbers0(0x200, 0x298), .frm = true,
                                 .extensionBytes = testkit::RangeExtension(1, 20)};
  room.holdouts = {{.addOn = 0x0401, .designator = 5},
                   {.addOn = 0x0402, .firm = true, .addOnHigh = 0x0409, .firmName = "ACME"},
                   {.addOn = 0x0403, .secondaryLow = "1", .secondaryHigh = "20"},
                   {.addOn = 0x0400, .addOnHigh = 0x0410}};
  testkit::StreetGrossRange bare{.numbers = testkit::GrossNumbers0(0x300, 0x398), .addOn = 0x0500, .frm = true};
  testkit::StreetGrossRange gridListed{
      .numbers = testkit::GrossNumbers1(testkit::GridNumber("N123W400"), testkit::GridNumber("N123W498")),
      .flags = 0x07};
  gridListed.subRanges = {{0x400, 0x498, 0x30, 0, 0x01}, {0x450, 0x460, 0x30, 0, 0x02}};
  testkit::StreetGrossRange gridRoom{
      .numbers = testkit::GrossNumbers1(testkit::GridNumber("S10E100"), testkit::GridNumber("S10E100")),
      .frm = true};
  gridRoom.holdouts = {{.addOn = 0x0600}};
  testkit::DirectoryDescription d = tarnwicktest::AssignmentDirectory(
      {Typed(0, {Numeric(0x100, 0x198, 0x0101, 0x10), Numeric(0x101, 0x199, 0x0102, 0x14),
                 Numeric(0x1000, 0x1998, 0x12E4, 0x35), Numeric(0x2000, 0x2999, 0x0200, 0x26)}),
       Typed(0, {listed, room, bare, Numeric(0x400, 0x498, 0x0700, 0x3C)}),
       Typed(3, {{.numbers = testkit::GrossNumbers3(1, 0x12, 0, 0x14), .addOn = 0x0700, .flags = 0x30},
                 {.numbers = testkit::GrossNumbers3(0, 0x15, 1, 0x15), .addOn = 0x0701, .flags = 0x16}}),
       Typed(1, {{.numbers = testkit::GrossNumbers1(testkit::GridNumber("N123W400"), testkit::GridNumber("N123W498")),
                  .addOn = 0x0500, .flags = 0x30},
                 gridListed, gridRoom}),
       Typed(2, {{.numbers = testkit::GrossNumbers2("12A", "12F"), .addOn = 0x0800, .flags = 0x30}}),
       Typed(2, TextRanges()), Typed(2, TextRoomRanges()),
       Typed(0, {Numeric(0x100, 0x198, 0x0101, 0x30)}, 0x10), Typed(0, {Numeric(0x100, 0x198, 0x0101, 0x30)}, 0x80)},
      {{100, 199, 7}, {200, 299, 8}});
  // A street whose records differ only in suffix and directionals.
  using tarnwicktest::WalkRecord;
  d.zips[0].streets->block->streets.push_back(
      {{{"WALK"}},
       {WalkRecord(tarnwicktest::kWalkSt, 0, 0, 0x100, 0x198, 0x1001),
        WalkRecord(tarnwicktest::kWalkAve, 0, 0, 0x100, 0x198, 0x1002),
        WalkRecord(tarnwicktest::kWalkSt, tarnwicktest::kWalkN, 0, 0x100, 0x198, 0x1003),
        WalkRecord(tarnwicktest::kWalkSt, 0, tarnwicktest::kWalkN, 0x200, 0x298, 0x1004),
        WalkRecord(tarnwicktest::kWalkSt, tarnwicktest::kWalkNe, 0, 0x100, 0x198, 0x1005, 0x10),
        WalkRecord(tarnwicktest::kWalkSt, 0, 0, 0x100, 0x198, 0x1006, 0x10),
        WalkRecord(6, 0, 0, 0x300, 0x398, 0x1007, 0x20), {.suffix = tarnwicktest::kWalkSt, .flags = 0x80}}});
  return d;
}

const std::map<std::string, testkit::ByteVector>& WrittenFiles() {
  static const std::map<std::string, testkit::ByteVector> files =
      testkit::DirectoryWriter(FuzzAssignmentDirectory()).Files();
  return files;
}

std::vector<std::size_t> AssignmentRegions(std::size_t size) {
  std::vector<std::size_t> regions;
  for (std::size_t i = 0; i < 64; ++i) regions.push_back(size * i / 64);
  return regions;
}

std::uint32_t Packed(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
         static_cast<std::uint32_t>(at[2]) << 8 | at[3];
}

// Up to three readings, each with one or two alternatives.
StreetSearchInput InquiryInput(const std::array<std::uint8_t, kInquiryBytes>& q) {
  StreetSearchInput input;
  const int forms = 1 + (q[1] >> 4 & 3) % 3;
  for (int f = 0; f < forms; ++f) {
    const std::uint8_t* at = q.data() + 2 + 8 * f;
    const std::int32_t digits = 1 + (at[0] & 0x0F) % 10;
    const std::uint32_t value = Packed(at + 2);
    NumberReading reading = tarnwicktest::HouseNumberReading(digits, {value, value + (at[6] << 8 | at[7])});
    if ((at[1] & 1) == 0) reading.alternatives.pop_back();
    reading.unknownCount = at[0] >> 4 & 3;
    reading.absent = (at[1] & 0x80) != 0 ? 1 : 0;
    input.readings.push_back(reading);
  }
  input.formCount = (q[29] & 2) != 0 ? 0 : forms;
  input.fractionWord = q[26] & 1;
  input.fractionText = "1/2";
  input.numberAbsent = q[27] & 1;
  input.minimumLength = q[28] % 12;
  input.moreForms = q[29] & 1;
  input.gridReadingCount = q[32] % 6;
  input.gridLength = q[33] % 12;
  for (std::size_t g = 0; g < 4; ++g)
    for (std::size_t i = 0; i < 5; ++i) input.gridReadings[g][i] = q[34 + (g * 3 + i) % 12];
  input.statistics.gridLeastDigits = q[46] % 11;
  input.statistics.gridMostDigits = q[47] % 11;
  // The text form for the type-2 records, its readings raw from the inquiry.
  input.positionCount = q[1] & 0x0F;
  std::copy_n(q.begin() + 2, input.textReadings.size(), input.textReadings.begin());
  std::copy_n(q.begin() + 8, input.textDigitReadings.size(), input.textDigitReadings.begin());
  std::copy_n(q.begin() + 2, input.textClasses.size(), input.textClasses.begin());
  input.suffixPresent = q[26] >> 1 & 1;
  input.noTrim = q[27] >> 1 & 1;
  return input;
}

void PrepareEngine(ZIP5& engine, LookupResult& result, const std::array<std::uint8_t, kInquiryBytes>& q) {
  engine.lookupContext.currentResult = &result;
  engine.lookupContext.dpvThisCall = 1;
  result.pipeline.secondPass = (q[0] & 4) != 0 ? 1 : 0;
  BinaryMatchWorkspace& workspace = engine.BinaryWorkspace();
  workspace.designatorCode = (q[0] & 8) != 0 ? 5 : 0;
  workspace.inputAddonCheck = (q[0] & 32) != 0 ? 1 : 0;
  workspace.pass = (q[0] & 64) != 0 ? 1 : 0;
  workspace.roomDefaultMark = 0;
  engine.Bfbuf().conflictListing = q[0] >> 7 & 1;
  engine.Bfbuf().keep9998Switch = q[29] >> 4 & 1;
  AFBUF& afbuf = engine.Afbuf();
  afbuf.addon_count = (q[0] & 16) != 0 ? 1 : 0;
  afbuf.addon_packed[0][0] = q[30];
  afbuf.addon_packed[0][1] = q[31];
  engine.Database().SelectZipStreetHeader(99999);
  engine.Database().SelectZipStreetHeader(tarnwicktest::kAssignmentZip);
  engine.CandidatePool().header.zip = tarnwicktest::kAssignmentZip;
}

void AssignEveryRecord(ZIP5& engine, const std::array<std::uint8_t, kInquiryBytes>& q) {
  LookupResult result;
  PrepareEngine(engine, result, q);
  const StreetSearchInput inquiry = InquiryInput(q);
  StreetRecordCandidate candidate;
  for (std::int32_t street = 0; street < 10; ++street) {
    std::int32_t count = 0;
    engine.Database().GetStreetListRecord(street, count, 0);
    for (std::int32_t k = 0; k < std::min(count, kMostRecordsPerStreet); ++k) {
      std::int32_t records = 0;
      const std::uint8_t* record = engine.Database().GetStreetListRecord(street, records, k);
      for (std::int32_t round = 0; round < 3; ++round) {
        StreetSearchInput input = inquiry;
        StreetRecordDetail detail;
        // Rounds 1 and 2 also try the number's joined and split forms.
        const std::int32_t cursorRound = (q[1] + round) % 4;
        NumberFormCursor cursor{.current = cursorRound % 3, .round = cursorRound};
        std::uint8_t moreForms = 0;
        // Each assignment starts from an empty choice list, as a lookup's
        // does: choices kept from earlier records would be extended by every
        // matching entry of the next ones.
        engine.CandidateMatcher().ClearCandidates();
        engine.Zip4Assignment().AssignZip4(record, detail, input, moreForms, nullptr, &cursor,
                                           round == 0 ? &candidate : nullptr);
      }
    }
  }
  engine.lookupContext.currentResult = nullptr;
}

// The street steps around the assignment: each street selected and
// assigned as the current street, each record resolved through its base
// record and as a two-slot record, and the firm records chosen among
// (numbers and accepted references from the inquiry).
void RunStreetSteps(ZIP5& engine, const std::array<std::uint8_t, kInquiryBytes>& q) {
  LookupResult result;
  PrepareEngine(engine, result, q);
  const StreetSearchInput inquiry = InquiryInput(q);
  BinaryMatchWorkspace& workspace = engine.BinaryWorkspace();
  for (std::int32_t street = 0; street < 8; ++street) {
    StreetSearchInput input = inquiry;
    input.numberLength = q[28] % 12;
    input.packedNumberText.assign(q.begin() + 34, q.begin() + 34 + q[29] % 13);
    workspace.zip = tarnwicktest::kAssignmentZip;
    workspace.streetIndex = street;
    engine.CandidateMatcher().ClearCandidates();
    if (engine.Zip4Assignment().SelectStreetRecord(input) == 0)
      engine.Zip4Assignment().AssignZip4ForCurrentStreet(input);
    std::int32_t count = 0;
    const std::uint8_t* record = engine.Database().GetStreetListRecord(street, count, 0);
    if (record == nullptr) continue;
    StreetRecordDetail detail;
    std::string text;
    engine.Zip4Assignment().ResolveCrossReferencedRecord(record, tarnwicktest::kAssignmentZip, text, detail, input);
    StreetRecordCandidate candidate;
    candidate.zip = tarnwicktest::kAssignmentZip;
    std::int32_t kept = q[2] % 3;
    engine.Zip4Assignment().ResolveSecondSlot(record, detail, input, &kept, &candidate, q[3]);
  }
  workspace.selectedRecords.clear();
  for (int i = 0; i < (q[1] & 3); ++i) workspace.selectedRecords.push_back(q[30 + i] % 4);
  AFBUF& afbuf = engine.Afbuf();
  afbuf.addon_read = (q[0] & 16) != 0 ? 1 : 0;
  afbuf.addon_count = 1;
  afbuf.addon_packed[0][0] = q[30];
  afbuf.addon_packed[0][1] = q[31];
  workspace.firmCounts = {q[46] % 16, q[47] % 16};
  StreetCandidatePool& pool = engine.CandidatePool();
  pool.keyCount = 0;
  for (int i = 0; i < (q[26] & 3); ++i) pool.AddKey(q[40 + i]);
  engine.Zip4Assignment().ChooseStreetRecord(pool);
  engine.lookupContext.currentResult = nullptr;
}

// The time-out check answers true at the inquiry's chosen call.
int walkChecksLeft = 0;
std::int32_t WalkTimeUp() { return --walkChecksLeft == 0 ? 1 : 0; }

// Every street walked by the binary street match after its profile scan.
void WalkEveryStreet(ZIP5& engine, const std::array<std::uint8_t, kInquiryBytes>& q) {
  LookupResult result;
  PrepareEngine(engine, result, q);
  const StreetSearchInput inquiry = InquiryInput(q);
  BinaryMatchWorkspace& workspace = engine.BinaryWorkspace();
  for (std::int32_t street = 0; street < 11; ++street) {
    StreetSearchInput input = inquiry;
    const std::vector<std::uint8_t> suffixes(q[40] % 3, static_cast<std::uint8_t>(q[41] % 2 != 0 ? tarnwicktest::kWalkSt : q[41]));
    const std::vector<std::int32_t> pre(q[42] % 3, q[42] >> 2 & 0x1F);
    const std::vector<std::int32_t> post(q[43] % 3, q[43] >> 2 & 0x1F);
    input.suffixCodeCount = static_cast<std::int32_t>(suffixes.size());
    std::copy(suffixes.begin(), suffixes.end(), input.suffixCodes.begin());
    input.preDirectionalAlternativeCount = static_cast<std::int32_t>(pre.size());
    std::copy(pre.begin(), pre.end(), input.preDirectionalAlternatives.begin());
    input.postDirectionalAlternativeCount = static_cast<std::int32_t>(post.size());
    std::copy(post.begin(), post.end(), input.postDirectionalAlternatives.begin());
    input.strictDirectional = q[44] & 1;
    input.preDirectionalKeepOut = q[44] >> 1 & 1;
    input.numberMissing = q[44] >> 2 & 1;
    tarnwicktest::PrepareWalk(engine, input, street, q[45] % 19);
    engine.CandidatePool().namesWeighed = q[44] >> 3 & 3;
    workspace.zipList.clear();
    if ((q[44] & 0x20) != 0) workspace.zipList.push_back({"15201", static_cast<std::uint8_t>(q[44] >> 6 & 1)});
    workspace.alternativeFlag = q[44] >> 7 & 1;
    engine.StreetWorkspace().suffixSixWatch = q[26] >> 2 & 1;
    engine.lookupContext.acceptAlternatives = q[26] >> 3 & 1;
    walkChecksLeft = q[27] >> 2;
    engine.lookupContext.timeoutCheck = walkChecksLeft != 0 ? WalkTimeUp : nullptr;
    try {
      ProcessStreetBinary walk(engine, input, workspace, engine.CandidatePool(), engine.Database());
    } catch (const MailProcessingTimeoutException&) {
    }
    engine.lookupContext.timeoutCheck = nullptr;
  }
  workspace.zipList.clear();
  engine.CandidatePool().namesWeighed = 0;
  engine.lookupContext.currentResult = nullptr;
}

// The firm-name search's word results and its choice among scored firm
// records, over the damaged firm-name data.
void SearchFirmNames(ZIP5& engine, const std::array<std::uint8_t, kInquiryBytes>& q) {
  LookupResult result;
  PrepareEngine(engine, result, q);
  result.namesWanted = q[30] & 1;
  BinaryMatchWorkspace& workspace = engine.BinaryWorkspace();
  workspace.zip = tarnwicktest::kAssignmentZip;
  workspace.firmMode = q[30] >> 1 & 1;
  workspace.firstFirmRecord = q[31] % 4;
  workspace.lastFirmRecord = q[32] % 6;
  workspace.firmCounts = {q[33] % 16, q[34] % 16};
  FirmSearchArea& area = engine.firmSearchArea;
  area.words.assign(1, FirmSearchWord{});
  area.control.results.clear();
  for (std::size_t i = 0; i < 4; ++i)
    area.control.results.push_back({.reached = q[35 + i] % 40, .ideal = q[36 + i] % 40, .length = q[37 + i] % 9,
                                    .flags = q[35 + i] >> 6 & 4, .record = q[36 + i] % 6});
  area.scored.clear();
  for (std::size_t i = 0; i < (q[39] & 3); ++i)
    area.scored.push_back({.score = 88 + q[40 + i] % 12, .record = q[41 + i] % 6});
  StreetSearchInput input = InquiryInput(q);
  FirmNameSearch search(1, engine, input, engine.Database());
  search.CollectWordMatches(0);
  search.SelectBestRecords();
  workspace.selectedRecords.clear();
  engine.lookupContext.currentResult = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ZIP5* engine = new ZIP5();
  std::array<std::uint8_t, kInquiryBytes> q{};
  std::copy_n(data, std::min(size, kInquiryBytes), q.begin());
  // Only strbin.001 is damaged: the other written files are read in place.
  const std::map<std::string, testkit::ByteVector>& files = WrittenFiles();
  const testkit::ByteVector& written = files.at("str/strbin.001");
  const testkit::ByteVector streets =
      size > kInquiryBytes
          ? testkit::DamageFile(written, AssignmentRegions(written.size()), data + kInquiryBytes, size - kInquiryBytes)
          : written;
  lookupOptions.Set(Option::kDpv, static_cast<std::uint8_t>(q[0] & 1));
  lookupOptions.Set(Option::kInputAddOnRules, static_cast<std::uint8_t>(q[0] >> 1 & 1));
  lookupOptions.Set(Option::kStreetMatchRules, static_cast<std::uint8_t>(q[29] >> 1 & 1));
  lookupOptions.Set(Option::kSuffixAndUnitRules, static_cast<std::uint8_t>(q[29] >> 2 & 1));
  lookupOptions.Set(Option::kProfileNineRules, static_cast<std::uint8_t>(q[29] >> 3 & 1));
  for (const Option option : {Option::kDirectionalConflicts, Option::kZipMove, Option::kWordSpanPenalties, Option::kCycleNRules})
    lookupOptions.Set(option, static_cast<std::uint8_t>(q[28] >> (static_cast<int>(option) % 8) & 1));
  tarnwicktest::PlaceAssignmentStreets(files, streets, tarnwicktest::ImageEnd::kExact);
  AssignEveryRecord(*engine, q);
  RunStreetSteps(*engine, q);
  WalkEveryStreet(*engine, q);
  SearchFirmNames(*engine, q);
  tarnwicktest::ClearAssignmentStreets();
  return 0;
}
