// Arbitrary address blocks of up to twelve lines through the engine's
// address processing (ZIP5::ProcessAddress: first control step, nine-digit
// path, format analysis with its early stop, urbanization step, second
// control step with the wired kind searches, directory facts) over one
// written directory that joins street, PO Box, rural-route,
// highway-contract, general-delivery, military and Puerto Rico
// urbanization data.
// The first byte sets options 13, 25, 26, 31, 38, 63, 64 and 72 (one bit
// each); the second, when not 0, is the number of time-limit checks after
// which the time limit strikes; the rest is the block, its lines split at
// '\n' with the last line first. A matched block (a record type) then has
// its parsed input recorded. Whatever the block holds, the steps close
// their timers, the control kind is one of the kinds, the result's codes
// stay in range, the extraneous text holds at most 63 characters, and
// nothing reads or writes outside a buffer.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "address_block_driver.h"
#include "control/format_analyzer.h"
#include "database/access/street_sections.h"
#include "database/open/ams_database.h"
#include "database/open/block_caches.h"
#include "database/open/directory_data.h"
#include "database/open/state_city_name_index.h"
#include "database/open/unit_word_list.h"
#include "database/open/word_lists.h"
#include "fuzz_setup.h"
#include "joined_delivery_directory.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "support/mail_processing_timeout.h"
#include "support/file_image.h"
#include "support/fixed_text.h"
#include "testing/directory_writer.h"
#include "written_images.h"

namespace {

constexpr int kMostLines = 12;
constexpr Option kOptionBits[8] = {Option::kKeepInputAddOn, Option::kZipMove, Option::kStreetMatchRules, Option::kEarlyWarning, Option::kProfileNineRules, Option::kInputAddOnRules, Option::kCycleNRules, Option::kNineDigitRules};
constexpr std::int32_t kHighestZip = 99999;

using fuzzing::Check;

// The joined directory's images, placed once for the whole run, exact in
// size so that a read past an end is seen.
void PlaceJoinedDirectory() {
  static const bool placed = [] {
    const testkit::DirectoryDescription d = tarnwicktest::JoinedDeliveryDirectory();
    const std::map<std::string, testkit::ByteVector> files = testkit::DirectoryWriter(d).Files();
    tarnwicktest::PlaceWrittenImages(files, tarnwicktest::ImageEnd::kExact);
    DirectoryData& dd = directoryData;
    dd.cycle = static_cast<std::int8_t>(d.cycle);
    dd.formatVersion = static_cast<std::int8_t>(d.format);
    dd.newFormat = d.cycle >= 4;
    dd.cycle7 = d.cycle >= 7;
    AmsDatabase::MapDirectorySections();
    BuildStateCityIndexAndSegmentMap();
    BuildWordGroupMap();
    const auto fileName = [](int file) { return "str/strbin.00" + std::to_string(file); };
    MapStreetSections([&](int file) -> std::uint64_t {
      const auto found = files.find(fileName(file));
      return found == files.end() ? 0 : found->second.size();
    });
    for (int file = 0; file < kStreetDataFiles; ++file) {
      const auto found = files.find(fileName(file));
      if (found != files.end())
        tarnwicktest::LoadStreetParts(found->second, dd.streetFiles[static_cast<std::size_t>(file)],
                                      tarnwicktest::ImageEnd::kExact);
    }
    MakeBlockCacheSlots(4);
    MakeBlockCacheLocks();
    AmsDatabase database(nullptr);
    AllocateBlockCaches(database.ScfList());
    RecordPuertoRicoStateNumber();
    return true;
  }();
  (void)placed;
}

int timeChecksLeft = 0;
std::int32_t TimeUp() { return --timeChecksLeft == 0 ? 1 : 0; }

void CheckResult(const tarnwicktest::AddressBlockDriver& driver) {
  const LookupResult& r = driver.Result();
  Check(driver.lookupContext.stepTimer.Depth() == 0);
  const std::int32_t kind = driver.lookupContext.lacsConversionKind;
  Check(kind == 0 || kind == 1 || kind == 2 || kind == 4 || kind == 8);
  Check(r.assignedCodes.zip >= 0 && r.assignedCodes.zip <= kHighestZip);
  Check(r.assignedCodes.deliveryPoint >= -1 && r.assignedCodes.deliveryPoint <= 99);
  Check(r.terminationCode >= 0 && r.terminationCode < 256);
}

// The parsed input of a matched block: every field keeps its terminator.
void CheckParsedInput(tarnwicktest::AddressBlockDriver& driver) {
  if (driver.Result().recordTypeCode == 0) return;
  driver.SetTheParsedInput(driver.data.get());
  Check(driver.lookupContext.stepTimer.Depth() == 0);
  const ParsedParts& p = driver.Result().parsed;
  Check(FixedText(p.parsedSecondaryText).size() <= 63);
  Check(FixedText(p.parsedStreetName).size() < p.parsedStreetName.size());
  Check(FixedText(p.parsedPrimaryNumber).size() < p.parsedPrimaryNumber.size());
  Check(FixedText(p.parsedCity).size() < p.parsedCity.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  lookupOptions = LookupOptions{};
  for (int bit = 0; bit < 8; ++bit) lookupOptions.Set(kOptionBits[bit], (data[0] >> bit) & 1);
  PlaceJoinedDirectory();
  tarnwicktest::AddressBlockDriver driver(
      {tarnwicktest::JoinedDeliveryStateNames(), tarnwicktest::JoinedDeliverySpecialNames()});
  timeChecksLeft = data[1];
  driver.lookupContext.timeoutCheck = timeChecksLeft != 0 ? TimeUp : nullptr;
  bool timedOut = false;
  try {
    driver.Run(fuzzing::Lines(data + 2, size - 2, kMostLines));
  } catch (const MailProcessingTimeoutException&) {
    timedOut = true;
  }
  driver.lookupContext.timeoutCheck = nullptr;
  if (!timedOut) {
    CheckResult(driver);
    CheckParsedInput(driver);
  }
  return 0;
}
