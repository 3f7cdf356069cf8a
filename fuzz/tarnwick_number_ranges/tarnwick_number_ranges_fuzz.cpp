// Number ranges over arbitrary input. The first byte picks the part (bits
// 0-1): 0 the range comparison, 1 the secondary number text and its
// delivery code, 2 and 3 the street profile scan and the completion of
// unknown digits over written street data whose strbin.001 (2) or
// strref.ndx (3) the rest damages. For the first
// two the rest is cut into packed fields of exactly 8 bytes and readings
// of exactly 40 bytes, unterminated, so that any read past them is seen;
// then come the lengths, counts and switches.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/access/street_sections.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "fuzz_setup.h"
#include "lookup/lookup_options.h"
#include "placed_street_directory.h"
#include "street/binary/street_profile_scan.h"
#include "street/numbers/unknown_digits.h"
#include "street/ranges/number_range_matcher.h"
#include "street/ranges/street_candidate.h"
#include "street/secondary/text_pair_table.h"
#include "testing/damage.h"
#include "testing/directory_writer.h"
#include "written_images.h"

namespace {

constexpr std::size_t kField = 8;
constexpr std::size_t kReading = kInputReadingBytes;

// Takes the next n bytes of the input, zero-filled past its end.
class Input : public fuzzing::ByteReader {
 public:
  using ByteReader::ByteReader;
  std::unique_ptr<std::uint8_t[]> Take(std::size_t n) {
    auto bytes = std::make_unique<std::uint8_t[]>(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = Byte();
    return bytes;
  }
};

void Compare(Input& in) {
  const std::uint8_t switches = in.Byte();
  auto low = in.Take(kField);
  auto high = in.Take(kField);
  auto letters = in.Take(kReading);
  auto digits = in.Take(kReading);
  // Runs from 0 to 47, so the length can exceed the 40 bytes of a reading and the comparison has
  // to stop by itself.
  const std::int32_t length = in.Byte() % 48;
  const std::int32_t extra = in.Byte() % 4;
  // These options are global, so both are set back to 0 at the end; otherwise the next input would
  // run under this one's rules.
  lookupOptions.Set(Option::kStreetMatchRules, switches & 1);
  lookupOptions.Set(Option::kProfileNineRules, (switches >> 1) & 1);
  StreetCandidate candidate;
  candidate.low.Attach(low.get());
  candidate.high.Attach((switches & 4) != 0 ? high.get() : nullptr);
  std::uint8_t slash = 0;
  const NumberRangeMatcher matcher;
  const bool matched = matcher.Match(candidate, length, letters.get(), digits.get(), extra, slash);
  std::uint8_t chosen = 0;
  // Bits 3 and 4 of the switches feed this call: 0x1D gives true and 1 + 1 = 2, while 0x05 gives
  // false and 1. The mask holds the first argument to 0 to 63, and slash still holds what Match
  // left in it.
  const int compared = NumberRangeMatcher::ComparePosition(low[1] & 0x3F, letters.get(), (switches & 8) != 0,
                                                           1 + (switches >> 4 & 1), length, chosen, slash);
  InputPositionClass classes[kPackedFieldCharacters];
  NumberRangeMatcher::BuildPositionClasses(letters.get(), digits.get(), length, classes);
  if (matched && compared == 99 && classes[0].positionClass == 9) std::abort();
  lookupOptions.Set(Option::kStreetMatchRules, 0);
  lookupOptions.Set(Option::kProfileNineRules, 0);
}

void BuildText(Input& in) {
  const std::uint8_t switches = in.Byte();
  auto low = in.Take(kField);
  auto high = in.Take(kField);
  auto text = in.Take(kReading);
  const std::int32_t count = in.Byte() % 48;
  const std::int32_t capacity = in.Byte() % 16;
  // The cast makes the byte signed and the remainder keeps the sign, so the end runs from -15 to
  // 15: 0xEF is -17 and gives -1.
  const std::int32_t end = static_cast<std::int8_t>(in.Byte()) % 16;
  const std::uint8_t flags = in.Byte();
  lookupOptions.Set(Option::kOpenSegmentLimit, switches & 1);
  CandidateRangeSide lowSide, highSide;
  lowSide.Attach(low.get());
  lowSide.SplitSegments();
  highSide.Attach(high.get());
  highSide.SplitSegments();
  const RangeEnd highEnd = (switches & 2) != 0 ? RangeEnd{high.get(), &highSide} : RangeEnd{};
  // The shift keeps bits 2 to 7, so the remainder depends on all of them: 0x1C gives 7 % 3 = 1.
  // The upper four bits serve again below as an argument of ResolveAlternative.
  TextPairTable table(text.get(), count, capacity, {low.get(), &lowSide}, highEnd, end, (switches >> 2) % 3, 0);
  std::int32_t length = 0;
  char out[10];
  const std::uint8_t code = table.DeliveryDigits(flags, length, out);
  // Holds the count to 0 to 40, within the reading: 0 becomes 1, 40 stays, 41 wraps to 0 and 47 to
  // 6. The high field is passed here even when the table got no high end.
  const std::uint8_t resolved =
      TextPairTable::ResolveAlternative(text.get(), std::max(count, 1) % 41, switches >> 4, low.get(), high.get());
  if (code == 254 && resolved == 254) std::abort();
  lookupOptions.Set(Option::kOpenSegmentLimit, 0);
}

// Streets of every record type, with cross-referenced, two-slot and
// filler records.
testkit::DirectoryDescription ScanDirectory() {
  testkit::StreetRecord numeric{.suffix = 5, .preDirectional = 1, .postDirectional = 2};
  numeric.ranges = {{.numbers = testkit::GrossNumbers0(0x101, 0x199)},
                    {.numbers = testkit::GrossNumbers0(0x201, 0x299), .subRanges = {{0x201, 0x249, 0x10, 0x20, 5}}}};
  testkit::StreetRecord fraction{.grossType = 3};
  fraction.ranges = {{.numbers = testkit::GrossNumbers3(0, 0x10, 1, 0x25), .extension = 0}};
  testkit::StreetRecord grid{.grossType = 1, .flags = 0x10};
  grid.ranges = {{.numbers = testkit::GrossNumbers1(testkit::GridNumber("N1W5"), testkit::GridNumber("S12W99"))}};
  testkit::StreetRecord text{.grossType = 2};
  text.ranges = {{.numbers = testkit::GrossNumbers2("12A", "12F"), .extensionBytes = testkit::RangeExtension(1, 5)}};
  testkit::StreetRecord filler{};
  filler.ranges = {{.numbers = testkit::FillerNumbers0(), .extension = 0x1C}};
  testkit::StreetRecord referenced{.suffix = 9, .flags = 0x40};
  testkit::DirectoryStreetBlock block;
  block.streets = {{{{"NUM"}}, {numeric, fraction}},
                   {{{"GRID"}}, {grid, {.suffix = 2}, text}, 2},
                   {{{"FILL"}}, {filler}},
                   {{{"XREF"}}, {referenced, numeric}},
                   {{{"BASE"}}, {{.grossType = 1, .flags = 0x80}, {.grossType = 2, .baseFirst = 2, .flags = 0x80}}}};
  testkit::DirectoryDescription d;
  // The only ZIP Code written; Scan also asks for 15200 and 0, which this description does not
  // hold.
  d.zips = {{.zip = 15201, .streets = testkit::DirectoryStreetData{.block = block}}};
  return d;
}

// A reading of the digits with one alternative.
NumberReading ReadingOf(std::int32_t digits, std::uint32_t value) {
  NumberReading reading;
  reading.digitCount = digits;
  NumberAlternative alternative;
  // Packs two digits to a byte, the highest pair first, with a leading zero for an odd count:
  // three digits of 0x1F5 give 0x01, 0xF5. The count must not exceed 8, since a ninth digit would
  // shift the 32-bit value by 32.
  for (int i = (digits + 1) / 2 - 1; i >= 0; --i)
    alternative.bcd.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  reading.alternatives.push_back(alternative);
  return reading;
}

// Numbers with unknown digits against each street's first record's
// entries and their secondary ranges.
void ResolveDigits(AmsDatabase& engine) {
  for (std::int32_t street = 0; street < 7; ++street) {
    std::int32_t records = 0, entries = 0;
    const std::uint8_t* record = engine.GetStreetListRecord(street, records, 0);
    // A street without a record leaves first null and entries 0, and the numbers are still tried,
    // so the completion has to cope with that too.
    const std::uint8_t* first = record != nullptr ? engine.GetDetailRecord(record, entries) : nullptr;
    // The digit F marks an unknown place: the middle digit of 0x1F5, the first of 0xF150, the last
    // two of 0x2FF.
    for (const auto& [digits, value] : {std::pair{3, 0x1F5u}, std::pair{4, 0xF150u}, std::pair{3, 0x2FFu}}) {
      StreetSearchInput input;
      input.readings = {ReadingOf(digits, value)};
      StreetPoolHeader span;
      span.lowest = 0x100;
      span.highest = 0x9999;
      HouseNumberWithinStreet(input, span);
      std::uint32_t completed = value;
      std::uint8_t lowUnknown = 0;
      ResolveUnknownDigits(engine, completed, first, entries, 0, lowUnknown, input);
    }
  }
}

void Scan(const std::uint8_t* data, std::size_t size, bool index) {
  // Written once and copied for each input, so damage never builds up from one run to the next.
  static const std::map<std::string, testkit::ByteVector> written = testkit::DirectoryWriter(ScanDirectory()).Files();
  std::map<std::string, testkit::ByteVector> files = written;
  testkit::ByteVector& damaged = files[index ? "str/strref.ndx" : "str/strbin.001"];
  std::vector<std::size_t> regions;
  // Offsets at equal steps through the file: 6400 bytes give 0, 100 and so on up to 6300. A file
  // under 64 bytes repeats some of them.
  for (std::size_t i = 0; i < 64; ++i) regions.push_back(damaged.size() * i / 64);
  damaged = testkit::DamageFile(damaged, regions, data, size);
  tarnwicktest::PlaceStreetFileOne(files, tarnwicktest::ImageEnd::kExact);
  DirectoryData& dd = directoryData;
  StreetDataFile& street = dd.streetFiles[1];
  {
    // The inner block destroys the engine and the scan before the images are reset below, so
    // neither outlives the data placed for it.
    AmsDatabase engine(nullptr);
    StreetSearchInput input;
    StreetCandidatePool pool;
    std::int32_t code = 0;
    StreetProfileScan scan;
    scan.Init(input, engine, pool, code);
    // Street -1 asks for an index below the first. The written ZIP Code comes last, so
    // ResolveDigits gets the engine as the scans of 15201 left it.
    for (const std::int32_t zip : {15200, 0, 15201})
      for (std::int32_t street = -1; street < 7; ++street) scan.Run(zip, street);
    ResolveDigits(engine);
  }
  // directoryData is global, so the placed images are dropped here, before the next input places
  // its own.
  for (FileImage& part : street.segments) part.Reset();
  dd.strrefNdx.Reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  Input in(data + 1, size - 1);
  // Bits 2 to 7 of the first byte have no effect, so 0x07 runs the same part as 0x03.
  switch (data[0] & 3) {
    case 0:
      Compare(in);
      break;
    case 1:
      BuildText(in);
      break;
    default:
      Scan(data + 1, size - 1, (data[0] & 3) == 3);
      break;
  }
  return 0;
}
