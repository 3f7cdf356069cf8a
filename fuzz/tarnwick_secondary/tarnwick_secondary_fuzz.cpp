// Secondary numbers over arbitrary input. The first byte picks the part:
// formatting (any mode, flags, range texts of any count, input readings
// with any flag bits, the workspace's input secondary), the decoding of a
// record's packed low and high texts, the decoding of one packed text, or
// the secondary walk and the SuiteLink suite assignment over written
// blocks of secondary records that the rest of the input damages, with
// readings, options, input add-ons and a suite taken from the input.
// Packed texts are exactly 8 bytes, the most ten characters take, so a
// read past them is seen. In modes 0 to 2 the text handed on never holds
// more than ten codes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "database/access/street_sections.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "fuzz_setup.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "placed_street_directory.h"
#include "street/candidates/street_choice.h"
#include "street/secondary/secondary_stage.h"
#include "street/secondary/secondary_number_format.h"
#include "testing/damage.h"
#include "testing/directory_writer.h"
#include "written_images.h"

namespace {

// Drives the secondary-number code with bytes read in a fixed order, so moving a read changes what
// every later byte of an input means. Formatting and record decoding share one engine that lives
// as long as the process, while the walk builds an engine of its own over a freshly placed street
// file. Most results are dropped: a run fails by a bad memory access or by the aborts that guard
// text and key limits. Options and directory images are process-wide, so the walk sets its options
// on every run and resets its images at the end.
constexpr std::size_t kPackedBytes = 8;

using SecondaryInput = fuzzing::ByteReader;

// Built on first use and then kept, so what one input leaves in it is still there for the next.
// Format therefore writes the padding fields and the input secondary before its call.
ZIP5& Engine() {
  static ZIP5 engine;
  return engine;
}

void Format(SecondaryInput& in) {
  ZIP5& engine = Engine();
  const std::int32_t mode = in.Byte() % 4;
  const std::uint8_t flags = in.Byte();
  // Counts run from 0 to 15, so 11 to 15 go past the ten characters a text holds.
  const std::int32_t lowCount = in.Byte() % 16;
  const std::int32_t highCount = in.Byte() % 16;
  // The counts are clamped to ten, so ten bytes a text are enough.
  std::vector<std::uint8_t> low = in.Bytes(10);
  std::vector<std::uint8_t> high = in.Bytes(10);
  StreetChoice choice;
  choice.text = in.Text(40);
  // Set apart from the text just read: byte 0 gives -8 and byte 255 gives 247, so negative lengths
  // and lengths beyond the text both reach the formatter.
  choice.length = static_cast<std::int32_t>(in.Byte()) - 8;
  SecondaryOutputRecord record{in.Text(20), ""};
  engine.lookupContext.secondaryPaddingFlag = flags & 0x10;
  engine.lookupContext.secondaryPaddingCount = in.Byte() % 24;
  auto& tail = engine.BinaryWorkspace().tailArea;
  tail[kWorkspaceInputSecondaryLength] = in.Byte();
  for (int i = 0; i < kWorkspaceInputSecondaryRoom; ++i) tail[kWorkspaceInputSecondary + i] = in.Byte();
  const bool useChoice = (flags & 0x08) != 0;
  engine.Secondary().FormatSecondaryNumber(mode, lowCount, highCount, low.data(), high.data(), (flags & 1) != 0,
                               (flags & 2) != 0, (flags & 4) != 0, useChoice ? &choice : nullptr, &record, in.Byte());
  // The limit is checked only when a choice was passed and bit 2 of the flags was set; other calls
  // are watched for bad accesses alone.
  if (useChoice && (flags & 4) != 0 && choice.spareText.size() > kSecondaryCharacters) std::abort();
}

void DecodeRecord(SecondaryInput& in) {
  const std::uint8_t flags = in.Byte();
  std::vector<std::uint8_t> low = in.Bytes(kPackedBytes);
  std::vector<std::uint8_t> high = in.Bytes(kPackedBytes);
  StreetChoice choice;
  choice.text = in.Text(40);
  choice.length = static_cast<std::int32_t>(choice.text.size());
  // The remainder and the three flag bits come from one byte yet vary freely, as 3 and 8 share no
  // factor: flags 1 gives remainder 1 with the high text, flags 9 gives remainder 0 with the same
  // bits.
  Engine().Secondary().DecodeRecordSecondary(low.data(), (flags & 1) != 0 ? high.data() : nullptr, flags % 3, (flags & 2) != 0,
                                 (flags & 4) != 0, true, 0, &choice, nullptr);
  if (choice.spareText.size() > kSecondaryCharacters) std::abort();
}

void DecodeText(SecondaryInput& in) {
  std::vector<std::uint8_t> packed = in.Bytes(kPackedBytes);
  char out[16];
  // The fill holds no zero, so a terminator found below must have been written by the decoder.
  std::fill(std::begin(out), std::end(out), 'x');
  DecodePackedSecondary(packed.data(), out);
  // Ten characters put the terminator at index 10 at the latest, so the search covers 11 places.
  // The array has 16, which lets a slightly longer text land inside it and be caught here.
  if (std::find(std::begin(out), std::begin(out) + 11, '\0') == std::begin(out) + 11) std::abort();
}

// Groups of secondary records: unit ranges 0100-0199, A-F and 12A-12F,
// single units, designator-only (PH, BSMT) and plain records, designator
// 149, a default record and more than 64 units.
testkit::DirectoryDescription WalkDirectory() {
  std::vector<testkit::StreetHoldout> many;
  for (std::uint16_t k = 0; k < 70; ++k) many.push_back({.addOn = static_cast<std::uint16_t>(0x3000 + k), .secondaryLow = "5"});
  const std::vector<std::vector<testkit::StreetHoldout>> groups = {
      {{.addOn = 0x0101, .secondaryLow = "0100", .secondaryHigh = "0199", .designator = 0x80 | 41},
       {.addOn = 0x0102, .secondaryLow = "A", .secondaryHigh = "F", .addOnHigh = 0x0109},
       {.addOn = 0x0103, .secondaryLow = "12A", .secondaryHigh = "12F", .otherFlags = 0x80},
       {.addOn = 0x0104, .firm = true, .secondaryLow = "1", .secondaryHigh = "9"},
       {.addOn = 0x0105, .secondaryLow = "5", .designator = 149},
       {.addOn = 0x0106, .designator = 0x40 | 7},
       {.addOn = 0x0107, .designator = 0x40 | 2},
       {.addOn = 0x0108}},
      many};
  testkit::StreetRecord record{};
  // Each group becomes the holdouts of one range of a single record, so the undamaged file gives
  // Walk two groups.
  for (const auto& group : groups) {
    record.ranges.push_back({.numbers = testkit::GrossNumbers0(0x500, 0x500), .flags = 0x10, .frm = true,
                             .holdouts = group});
  }
  testkit::DirectoryStreetBlock block;
  block.wide = true;
  block.streets = {{{{"TOWER"}}, {record}}};
  testkit::DirectoryDescription d;
  d.cycle = 11;
  d.zips = {{.zip = 15201, .streets = testkit::DirectoryStreetData{.block = block}}};
  return d;
}

StreetChoice WalkReading(SecondaryInput& in) {
  StreetChoice choice;
  choice.text = in.Text(12);
  choice.secondText = in.Text(12);
  choice.thirdText = in.Text(12);
  choice.length = in.Byte() % 14;
  choice.leadingZeros = in.Byte() % 4;
  choice.designatorCode = in.Byte();
  const std::uint8_t flags = in.Byte();
  choice.preferable = flags & 1;
  choice.spareByte = flags & 2;
  choice.spareFlag = flags & 4;
  choice.inputFlag = flags & 8;
  return choice;
}

void Walk(const std::uint8_t* data, std::size_t size) {
  // A fixed split keeps the damage bytes at the same place however many readings the settings ask
  // for. Inputs of 96 bytes or fewer walk the blocks undamaged.
  constexpr std::size_t kWalkSettings = 96;
  SecondaryInput in(data, std::min(size, kWalkSettings));
  static const std::map<std::string, testkit::ByteVector> written = testkit::DirectoryWriter(WalkDirectory()).Files();
  // The written files are made once and copied for each run, so damage never carries over to the
  // next input.
  std::map<std::string, testkit::ByteVector> files = written;
  testkit::ByteVector& damaged = files["str/strbin.001"];
  std::vector<std::size_t> regions;
  for (std::size_t i = 0; i < 64; ++i) regions.push_back(damaged.size() * i / 64);
  // The test also keeps the unsigned subtraction from wrapping on short inputs.
  if (size > kWalkSettings) damaged = testkit::DamageFile(damaged, regions, data + kWalkSettings, size - kWalkSettings);
  tarnwicktest::PlaceStreetFileOne(files, tarnwicktest::ImageEnd::kExact);
  DirectoryData& dd = directoryData;
  StreetDataFile& street = dd.streetFiles[1];
  {
    // The inner block ends the engine before the images it reads are reset.
    ZIP5 engine;
    LookupResult result;
    engine.lookupContext.currentResult = &result;
    const std::uint8_t options = in.Byte();
    lookupOptions.Set(Option::kPartialProfileRules, options & 1);
    lookupOptions.Set(Option::kStreetMatchRules, options & 2);
    lookupOptions.Set(Option::kSuffixAndUnitRules, options & 4);
    AFBUF& afbuf = engine.Afbuf();
    afbuf.addon_read = options & 8;
    afbuf.addon_count = in.Byte() % 10;
    // Every entry is filled whatever the count above, so the settings that follow stay at the same
    // input bytes.
    for (auto& reading : afbuf.addon_packed) reading[0] = in.Byte(), reading[1] = in.Byte();
    engine.BinaryWorkspace().designatorCode = in.Byte();
    std::vector<StreetChoice> readings;
    for (int k = in.Byte() % 4; k > 0; --k) readings.push_back(WalkReading(in));
    std::string suite = in.Text(12);
    const std::string designator = in.Text(5);
    AmsDatabase& database = engine.Database();
    SecondaryGroupList groups;
    if (database.SelectZipStreetHeader(15201) != nullptr) {
      std::int32_t n = 0, ranges = 0;
      const std::uint8_t* first = database.GetDetailRecord(database.GetStreetListRecord(0, n, 0), ranges);
      // The range count comes from a block that may be damaged, so the walk stops at four.
      for (std::int32_t g = 0; first != nullptr && g < ranges && g < 4; ++g) {
        std::int32_t count = 0;
        // Ranges are taken as 12 bytes apart, so range 2 starts at byte 24; a change to the range
        // layout in WalkDirectory must keep this stride right.
        const std::uint8_t* group = database.GetStreetRecordSlot(first + 12 * g, count);
        if (group != nullptr) groups.push_back({group, count, 15201});
      }
    }
    for (const SecondaryGroupEntry& group : groups) {
      engine.Secondary().HasSecondaryRecords(group.records, group.count);
      // Set anew for each group, so every group starts from the same readings.
      engine.CandidateMatcher().choices = readings;
      std::int32_t found = 0, defaulted = 0;
      StreetCandidate best;
      const StreetRecordDetail detail =
          engine.Secondary().process_room_binary(group.records, group.count, 15201, found, defaulted, "123", best);
      if (engine.CandidatePool().keyCount > StreetCandidatePool::kKeys) std::abort();
      if (detail.remainderText.size() > kSecondaryCharacters) std::abort();
    }
    // Also runs with an empty list, when the ZIP Code or its groups could not be read.
    engine.AssignSuiteLinkSecondary(groups, suite, designator);
  }
  for (FileImage& part : street.segments) part.Reset();
  dd.strrefNdx.Reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SecondaryInput in(data, size);
  // The size test comes first because an empty input has no byte to look at.
  if (size > 0 && data[0] % 4 == 3) {
    Walk(data + 1, size - 1);
    return 0;
  }
  // Reads the same first byte again: 7 has gone to Walk (7 % 4 is 3), while 6 comes here and picks
  // Format (6 % 3 is 0).
  switch (in.Byte() % 3) {
    case 0:
      Format(in);
      break;
    case 1:
      DecodeRecord(in);
      break;
    default:
      DecodeText(in);
      break;
  }
  return 0;
}
