// Runs fuzz-chosen input fields of a ZIP4_PARM through the address inquiry
// (with its LACSLink conversion), SuiteLink's step after it (z4SLNKQuery),
// the paging of its candidates, the
// standardization of one candidate, the address key, the delivery point
// code lookup and (city line, state and ZIP Code moved into the output
// city, state and ZIP Code) the last-line inquiry, over a small written
// data set (Springfield with streets in two directions, a street of 23
// ranges, a high-rise, PO Boxes, a rural route, a ZIP Code whose records
// moved, the default-ZIP pair, a LACSLink directory and SuiteLink files
// with the suite of ACME WIDGETS at 600 OAK ST). The first byte
// chooses the candidate index and how many pages to read; the rest is
// copied over the input fields as it is, so fields may be unterminated.
// Every text field of the output must be terminated within its width.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "addons/suitelink/suitelink_query.h"
#include "data/keys.h"
#include "exports/engine_frame.h"
#include "exports/inquiry_frame.h"
#include "exports/lookup_frame.h"
#include "fuzz_setup.h"
#include "lookup/last_line_inquiry.h"
#include "support/config.h"
#include "testing/ams_dataset.h"
#include "testing/dpv_keys.h"
#include "testing/lacslink_files.h"
#include "testing/slk_files.h"
#include "testing/tempdir.h"
#include "tests/inquiry_test_data.h"
#include "z4/z4.h"

namespace {

using fuzzing::Check;
using fuzzing::CheckTerminated;
using zemmitt::inquirytest::Street;

std::vector<testkit::AmsAddressRecord> InquiryFuzzRecords() {
  std::vector<testkit::AmsAddressRecord> records;
  testkit::AmsAddressRecord north = Street("MAIN", "100", "198", 1000);
  north.preDir1 = "N";
  records.push_back(north);
  testkit::AmsAddressRecord south = Street("MAIN", "100", "198", 1001);
  south.preDir1 = "S";
  records.push_back(south);
  for (int i = 1; i <= 23; ++i) {
    records.push_back(Street("CEDAR", std::to_string(100 * i).c_str(), std::to_string(100 * i + 98).c_str(),
                             static_cast<std::uint16_t>(1999 + i)));
  }
  testkit::AmsAddressRecord highRise = Street("OAK", "500", "500", 1200);
  highRise.typeBits = 64;
  highRise.unit = "APT";
  highRise.secondaryLow = "1";
  highRise.secondaryHigh = "40";
  highRise.secondaryParity = 3;
  records.push_back(highRise);
  // A building matched to its default record, whose firm's suite the
  // SuiteLink files hold.
  testkit::AmsAddressRecord building = Street("OAK", "600", "600", 1600);
  building.typeBits = 64;
  building.groupToggle = true;
  records.push_back(building);
  testkit::AmsAddressRecord suites = Street("OAK", "600", "600", 1601);
  suites.typeBits = 64;
  suites.unit = "STE";
  suites.secondaryLow = "200";
  suites.secondaryHigh = "298";
  suites.secondaryParity = 3;
  records.push_back(suites);
  testkit::AmsAddressRecord shared = Street("ELM", "1", "99", 1300);
  shared.flagsE = 0x80;
  records.push_back(shared);
  testkit::AmsAddressRecord box = Street("PO BOX", "1", "99", 1400);
  box.typeBits = 4;
  box.streetKey = {0x99, 0x99, 0x99, 0x99};
  box.suffix2.clear();
  records.push_back(box);
  testkit::AmsAddressRecord route = Street("RR 1", "1", "50", 1500);
  route.typeBits = 16;
  route.streetKey = {0xFF, 0x00, 0x00, 0x01};
  route.suffix2.clear();
  records.push_back(route);
  std::sort(records.begin(), records.end(), [](const testkit::AmsAddressRecord& a, const testkit::AmsAddressRecord& b) {
    return testkit::AmsAddressSearchKey(a) < testkit::AmsAddressSearchKey(b);
  });
  return records;
}

testkit::LacsLinkHashKey InquiryFuzzLacsKey(const std::string& line, std::uint64_t code, std::uint8_t hint) {
  return testkit::LacsLinkConversionKey("62701", line, code, hint);
}

testkit::AmsDataSet InquiryFuzzSet() {
  testkit::AmsDataSet set = zemmitt::inquirytest::SpringfieldSet(InquiryFuzzRecords());
  set.defaultZips = std::vector<testkit::AmsDefaultZip>{{"IL", "SPRINGFIELD", "62701", {}}};
  testkit::LacsLinkDataSet llk;
  llk.hints = {"5", "A", "1/2", "BSMT"};
  llk.keys = {InquiryFuzzLacsKey("120 MAIN ST", 62701100024ULL, 254), InquiryFuzzLacsKey("122 MAIN ST", 9, 254),
              InquiryFuzzLacsKey("124 MAIN ST", 62701120005ULL, 1), InquiryFuzzLacsKey("126 MAIN ST", 62701130007ULL, 2),
              InquiryFuzzLacsKey("128 MAIN ST", 62701100126ULL, 3), InquiryFuzzLacsKey("130 MAIN ST", 62701999900ULL, 4)};
  llk.translations = {{"62701999900", "62701100028"}};
  llk.placements = {{"627011000", 'R'}};
  llk.streets = {{"62701", "", "MAIN", "ST", ""}, {"62701", "", "CEDAR", "ST", ""}};
  set.lacsLink = llk;
  testkit::SlkDataSet slk;
  slk.nines = {"627011600"};
  slk.noise = {"THE", "INC"};
  slk.normals = {{"COMPANY", "CO"}};
  slk.suites = {{testkit::SlkHashInput(testkit::DeliveryPointKey({"627011600", "600", "", ""}), "ACME WIDGETS"), "STE",
                 "0210"}};
  set.suiteLink = slk;
  return set;
}

// The data set is written and the library opened once.
bool OpenInquiryFuzzData() {
  static testkit::TempDir dir;
  static int state = 0;  // 0 not tried, 1 open, 2 failed
  if (state != 0) return state == 1;
  for (const auto& [name, folder] : testkit::WriteAmsDataSet(dir, "data", InquiryFuzzSet())) {
    zemmitt::config_set(name.c_str(), -1, folder.c_str(), -1);
  }
  for (const char* flag : {"EWSFLAG", "ORAFLAG", "ELOTFLAG", "DPVFLAG", "ABRSTFLAG"}) {
    zemmitt::config_set(flag, -1, "N", -1);
  }
  zemmitt::config_set("LLKFLAG", -1, "Y", -1);
  zemmitt::config_set("SLNKFLAG", -1, "Y", -1);
  state = zemmitt::frame_open() == 0 ? 1 : 2;
  Check(state == 1);  // a set-up that does not open would test nothing
  return true;
}

void CheckOutput(const ZIP4_PARM& p) {
  CheckTerminated(p.dadl1, p.dadl2, p.dadl3, p.dlast, p.dprurb, p.dctys, p.dstas, p.dctya, p.abcty, p.dstaa, p.zipc,
                  p.addon, p.dpbc, p.cris, p.county, p.misc, p.ppnum, p.psnum, p.prote, p.punit, p.ppre1, p.ppre2,
                  p.psuf1, p.psuf2, p.ppst1, p.ppst2, p.ppnam, p.mpnum, p.msnum, p.pmb, p.pmbnum, p.footnotes, p.punit2,
                  p.psnum2);
  Check(p.respn >= 0 && p.respn <= 128);
}

// The last line of the input's city line, state and ZIP Code, copied raw
// (unterminated when the input is) into the fields z4lline reads.
void CheckLastLine(ZIP4_PARM* parm) {
  std::memcpy(parm->dctya, parm->ictyi, sizeof parm->dctya);
  std::memcpy(parm->dstaa, parm->istai, sizeof parm->dstaa);
  std::memcpy(parm->zipc, parm->izipc, sizeof parm->zipc);
  char out[zemmitt::LAST_LINE_OUT_SIZE + 8];
  std::memset(out, 'X', sizeof out);
  const int answer = zemmitt::last_line_inquiry(parm, out);
  Check(answer == 0 || answer == 1);
  if (answer == 0) {
    Check(strnlen(out, sizeof out) < zemmitt::LAST_LINE_OUT_SIZE);
    Check(out[sizeof out - 1] == 'X');
  }
  CheckOutput(*parm);
}

// The input area of the block: from line 1 up to the first output field.
constexpr std::size_t kInputStart = offsetof(ZIP4_PARM, iadl1);
constexpr std::size_t kInputEnd = offsetof(ZIP4_PARM, rsvd1);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || !OpenInquiryFuzzData()) return 0;
  const std::uint8_t control = data[0];
  auto parm = std::make_unique<ZIP4_PARM>();
  const std::size_t take = std::min(size - 1, kInputEnd - kInputStart);
  std::memcpy(reinterpret_cast<std::uint8_t*>(parm.get()) + kInputStart, data + 1, take);

  Check(zemmitt::frame_address_inquiry(parm.get()) != 2);
  CheckOutput(*parm);
  const int suite = zemmitt::slnk_apply_to_inquiry(parm.get());
  Check(suite >= -1 && suite <= 1);
  CheckOutput(*parm);
  const int pages = control & 0x03;
  for (int i = 0; i < pages; ++i) {
    Check(zemmitt::frame_scroll(parm.get()) != 2);
    CheckOutput(*parm);
  }
  const int index = static_cast<int>(control >> 2) - 4;  // -4 to 59
  const int answer = zemmitt::frame_standardize_entry(parm.get(), index);
  Check(answer == 0 || answer == 1);
  if (index < 0) Check(answer == 1);
  CheckOutput(*parm);
  std::memcpy(reinterpret_cast<std::uint8_t*>(parm.get()) + kInputStart, data + 1, take);
  Check(zemmitt::frame_address_key(parm.get()) != 2);
  CheckOutput(*parm);
  std::memcpy(reinterpret_cast<std::uint8_t*>(parm.get()) + kInputStart, data + 1, take);
  const int code = zemmitt::frame_dpc_inquiry(parm.get());
  Check(code == 0 || code == 1);
  CheckOutput(*parm);
  CheckLastLine(parm.get());
  return 0;
}
