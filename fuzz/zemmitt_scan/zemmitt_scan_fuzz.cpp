// Standardizes fuzz-chosen delivery lines and scans the result over a small
// written ZIP+4 data set (streets with and without directionals, a PO Box,
// a high-rise, a firm and a rural route). The first byte chooses the match
// context: a unique ZIP Code, a second finance number (no ZIP Code), the
// run-time ignore switch for firms, and a stack-less context; the rest holds
// line 1, line 2 and the secondary line. The result state is one of 21, 22,
// 31 and 32, the response stack holds at most 128 entries, and every slot
// state is '0', '1' or '2'.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/address_file.h"
#include "data/keys.h"
#include "data/zip5_file.h"
#include "fuzz_setup.h"
#include "lookup/engine_records.h"
#include "lookup/engine_state.h"
#include "rules/standardize.h"
#include "scan/record_scan.h"
#include "scan/scan_state.h"
#include "support/config.h"
#include "support/strutil.h"
#include "testing/ams_dataset.h"
#include "testing/tempdir.h"
#include "tests/inquiry_test_data.h"

namespace {

using fuzzing::Check;
using fuzzing::CopyToField;
using fuzzing::NextLine;

// Starts from the inquiry tests' street record and overrides only its type bits. Callers then edit
// the returned copy for whatever else sets a record apart.
testkit::AmsAddressRecord ScanFuzzRecord(const char* street, const char* low, const char* high, std::uint8_t type) {
  testkit::AmsAddressRecord r = zemmitt::inquirytest::Street(street, low, high, 1000);
  r.typeBits = type;
  return r;
}

std::vector<testkit::AmsAddressRecord> ScanFuzzRecords() {
  std::vector<testkit::AmsAddressRecord> records;
  records.push_back(ScanFuzzRecord("MAIN", "100", "198", 32));
  // The two plain MAIN ranges do not overlap: 150 falls in the record without a directional, 250
  // only in the one with N.
  testkit::AmsAddressRecord north = ScanFuzzRecord("MAIN", "200", "298", 32);
  north.preDir1 = "N";
  records.push_back(north);
  // Low and high are both 300, so one building number carries the secondary range APT 1 to 20.
  testkit::AmsAddressRecord highRise = ScanFuzzRecord("MAIN", "300", "300", 64);
  highRise.secondaryLow = "1";
  highRise.secondaryHigh = "20";
  highRise.secondaryParity = 3;
  highRise.unit = "APT";
  records.push_back(highRise);
  testkit::AmsAddressRecord firm = ScanFuzzRecord("MAIN", "400", "400", 128);
  firm.secondaryName = "ACME BAKERY";
  records.push_back(firm);
  records.push_back(ScanFuzzRecord("OAK", "1", "99", 32));
  records.push_back(ScanFuzzRecord("BROADWAY", "1", "99", 32));
  // MAIN is only a starting value here. The street key is replaced and the name and suffix are
  // emptied, so the record does not pass for a street.
  testkit::AmsAddressRecord box = ScanFuzzRecord("MAIN", "1", "99", 4);
  box.streetKey = {0x99, 0x99, 0x99, 0x99};
  box.streetName.clear();
  box.suffix2.clear();
  records.push_back(box);
  testkit::AmsAddressRecord route = ScanFuzzRecord("MAIN", "1", "50", 16);
  route.streetKey = {0xFF, 0x00, 0x01, 0x00};
  route.streetName = "RR 1";
  route.suffix2.clear();
  records.push_back(route);
  // Sorting comes last because the search key is computed from the finished record; a later change
  // to a directional or street key could leave the list out of order.
  std::sort(records.begin(), records.end(), [](const testkit::AmsAddressRecord& a, const testkit::AmsAddressRecord& b) {
    return testkit::AmsAddressSearchKey(a) < testkit::AmsAddressSearchKey(b);
  });
  return records;
}

struct ScanFuzzData {
  testkit::TempDir dir;
  bool open = false;
};

// The data set is written and opened once.
bool OpenScanFuzzData() {
  // Being static, the directory outlives each input that reads from it. Only success is
  // remembered: after a failed open the next input writes the set and tries again.
  static ScanFuzzData data;
  if (data.open) return true;
  testkit::AmsDataSet set;
  set.addresses = ScanFuzzRecords();
  set.zips = {zemmitt::enginetest::Zip5Record(zemmitt::enginetest::kZip)};
  set.zips[0].entries[0].facility = 'P';
  set.cities = zemmitt::enginetest::SampleDataSet().cities;
  // Each pair is a setting name and its folder, and all are registered before the opens below.
  for (const auto& [name, folder] : testkit::WriteAmsDataSet(data.dir, "data", set)) {
    zemmitt::config_set(name.c_str(), -1, folder.c_str(), -1);
  }
  data.open = zemmitt::address_file_op('O', nullptr, nullptr) == 0 && zemmitt::zip5_file_op('O', nullptr, nullptr) == 0;
  // The two files are opened directly above, so the engine's open count is set by hand to agree.
  zemmitt::engine_state().open_count = data.open ? 1 : 0;
  return data.open;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || !OpenScanFuzzData()) return 0;
  // Each choice has its own bits and they combine freely: 0x0A, for example, gives two finance
  // numbers, an empty ZIP Code and no response stack.
  const std::uint8_t control = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  // These blocks are allocated anew for every input, so no candidate or stack entry carries over
  // from the previous one.
  auto parsed = std::make_unique<zemmitt::PARSED_ADDR>();
  auto match = std::make_unique<zemmitt::MATCH_CTX>();
  auto slots = std::make_unique<zemmitt::CANDIDATE_REC[]>(zemmitt::CANDIDATE_SLOTS);
  auto stack = std::make_unique<zemmitt::STACK_ENTRY[]>(zemmitt::RESPONSE_STACK_SIZE);
  parsed->mode = '3';
  parsed->addon = (control & 0x10) != 0 ? 1000 : -1;
  CopyToField(parsed->adl1, NextLine(rest));
  CopyToField(parsed->adl2, NextLine(rest));
  CopyToField(parsed->secline, NextLine(rest));
  zemmitt::standardize_address(parsed.get());
  // Filled in after standardization, so the scan gets these values whatever the pass left in the
  // two fields.
  zemmitt::bounded_copy(parsed->zip, "62701", sizeof parsed->zip);
  zemmitt::pack_bcd(parsed->finance, 3, "171234", 6);

  zemmitt::MATCH_CTX& k = *match;
  k.slots = slots.get();
  k.stack = (control & 0x08) != 0 ? nullptr : stack.get();
  zemmitt::pack_bcd(k.finlist[0], 3, "171234", 6);
  // Stored in either case; nfinance decides whether the second number counts.
  zemmitt::pack_bcd(k.finlist[1], 3, "171235", 6);
  k.nfinance = (control & 0x02) != 0 ? 2 : 1;
  if ((control & 0x02) == 0) zemmitt::bounded_copy(k.zip, "62701", sizeof k.zip);
  zemmitt::bounded_copy(k.ziplist[0], "62701", sizeof k.ziplist[0]);
  k.zipcount = 1;
  zemmitt::bounded_copy(k.citykey, "C00001", sizeof k.citykey);
  k.zipscope = (control & 0x20) != 0 ? 'N' : 'Y';
  k.ctlflags = (control & 0x01) != 0 ? 0x40 : 0;
  k.llmatch = static_cast<std::uint8_t>((control >> 6) & 0x03);
  // The switches outlast a single input, so they are cleared first; otherwise an F set earlier
  // would still be on.
  zemmitt::rtswitch_clear(nullptr);
  if ((control & 0x04) != 0) zemmitt::rtswitch_set(nullptr, 'F', true);

  zemmitt::scan_address_records(parsed.get(), match.get());
  Check(k.retcc == 21 || k.retcc == 22 || k.retcc == 31 || k.retcc == 32);
  Check(k.respn >= 0 && k.respn <= zemmitt::RESPONSE_STACK_SIZE);
  Check(zemmitt::scan_state().stack_count >= 0 && zemmitt::scan_state().stack_count <= zemmitt::RESPONSE_STACK_SIZE);
  // Every slot is checked, used or not, and a zero byte fails too, so each needs a valid state
  // even when nothing matches.
  for (int i = 0; i < zemmitt::CANDIDATE_SLOTS; ++i) {
    const char state = slots[i].slotstate;
    Check(state == '0' || state == '1' || state == '2');
  }
  return 0;
}
