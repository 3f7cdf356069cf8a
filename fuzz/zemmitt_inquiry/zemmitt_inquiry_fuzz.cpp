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
#include "lookup/last_line_inquiry.h"
#include "support/config.h"
#include "testing/ams_dataset.h"
#include "testing/dpv_keys.h"
#include "testing/lacslink_files.h"
#include "testing/slk_files.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

constexpr std::uint32_t kInquiryFuzzFinance = 171234;

testkit::AmsAddressRecord InquiryFuzzRecord(const char* street, const char* low, const char* high,
                                            std::uint16_t addon) {
  testkit::AmsAddressRecord r;
  r.finance = kInquiryFuzzFinance;
  std::uint8_t key[4];
  zemmitt::name_key(street, key);
  std::copy(key, key + 4, r.streetKey.begin());
  r.zip = "62701";
  r.primaryLow = low;
  r.primaryHigh = high;
  r.primaryParity = 3;
  r.streetName = street;
  r.suffix2 = "ST";
  r.addonHigh = addon;
  r.carrierRoute = "C001";
  r.county = "167";
  r.lastLine = "C00001";
  return r;
}

std::vector<testkit::AmsAddressRecord> InquiryFuzzRecords() {
  std::vector<testkit::AmsAddressRecord> records;
  testkit::AmsAddressRecord north = InquiryFuzzRecord("MAIN", "100", "198", 1000);
  north.preDir1 = "N";
  records.push_back(north);
  testkit::AmsAddressRecord south = InquiryFuzzRecord("MAIN", "100", "198", 1001);
  south.preDir1 = "S";
  records.push_back(south);
  for (int i = 1; i <= 23; ++i) {
    records.push_back(InquiryFuzzRecord("CEDAR", std::to_string(100 * i).c_str(), std::to_string(100 * i + 98).c_str(),
                                        static_cast<std::uint16_t>(1999 + i)));
  }
  testkit::AmsAddressRecord highRise = InquiryFuzzRecord("OAK", "500", "500", 1200);
  highRise.typeBits = 64;
  highRise.unit = "APT";
  highRise.secondaryLow = "1";
  highRise.secondaryHigh = "40";
  highRise.secondaryParity = 3;
  records.push_back(highRise);
  // A building matched to its default record, whose firm's suite the
  // SuiteLink files hold.
  testkit::AmsAddressRecord building = InquiryFuzzRecord("OAK", "600", "600", 1600);
  building.typeBits = 64;
  building.groupToggle = true;
  records.push_back(building);
  testkit::AmsAddressRecord suites = InquiryFuzzRecord("OAK", "600", "600", 1601);
  suites.typeBits = 64;
  suites.unit = "STE";
  suites.secondaryLow = "200";
  suites.secondaryHigh = "298";
  suites.secondaryParity = 3;
  records.push_back(suites);
  testkit::AmsAddressRecord shared = InquiryFuzzRecord("ELM", "1", "99", 1300);
  shared.flagsE = 0x80;
  records.push_back(shared);
  testkit::AmsAddressRecord box = InquiryFuzzRecord("PO BOX", "1", "99", 1400);
  box.typeBits = 4;
  box.streetKey = {0x99, 0x99, 0x99, 0x99};
  box.suffix2.clear();
  records.push_back(box);
  testkit::AmsAddressRecord route = InquiryFuzzRecord("RR 1", "1", "50", 1500);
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
  testkit::AmsDataSet set;
  set.addresses = InquiryFuzzRecords();
  testkit::AmsZip5Record zip;
  zip.zip = 62701;
  zip.finance = kInquiryFuzzFinance;
  testkit::AmsZip5Entry entry;
  entry.name = "SPRINGFIELD";
  entry.mailingName = true;
  entry.state = "IL";
  entry.lastLineKey = "C00001";
  zip.entries = {entry};
  set.zips = {zip};
  testkit::AmsCityRecord city;
  city.state = "IL";
  std::uint8_t sound[4];
  zemmitt::name_key("SPRINGFIELD", sound);
  city.soundCode = {sound[0], sound[1], sound[2], sound[3]};
  city.name = "SPRINGFIELD";
  city.cityKey = "C00001";
  city.zips = {62701};
  city.finances = {kInquiryFuzzFinance};
  set.cities = {city};
  testkit::AmsXrefStream stream;
  for (const testkit::AmsAddressRecord& r : set.addresses) stream.entries.push_back({0, r.addonHigh, r.addonHigh});
  set.xref = {{62701, stream}};
  set.cityValues = {{"DBDATE_C", "20240115"}, {"FILEDATE_C", "20240101"}};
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

template <std::size_t N>
void CheckTerminated(const char (&field)[N]) {
  Check(strnlen(field, N) < N);
}

void CheckOutput(const ZIP4_PARM& p) {
  CheckTerminated(p.dadl1);
  CheckTerminated(p.dadl2);
  CheckTerminated(p.dadl3);
  CheckTerminated(p.dlast);
  CheckTerminated(p.dprurb);
  CheckTerminated(p.dctys);
  CheckTerminated(p.dstas);
  CheckTerminated(p.dctya);
  CheckTerminated(p.abcty);
  CheckTerminated(p.dstaa);
  CheckTerminated(p.zipc);
  CheckTerminated(p.addon);
  CheckTerminated(p.dpbc);
  CheckTerminated(p.cris);
  CheckTerminated(p.county);
  CheckTerminated(p.misc);
  CheckTerminated(p.ppnum);
  CheckTerminated(p.psnum);
  CheckTerminated(p.prote);
  CheckTerminated(p.punit);
  CheckTerminated(p.ppre1);
  CheckTerminated(p.ppre2);
  CheckTerminated(p.psuf1);
  CheckTerminated(p.psuf2);
  CheckTerminated(p.ppst1);
  CheckTerminated(p.ppst2);
  CheckTerminated(p.ppnam);
  CheckTerminated(p.mpnum);
  CheckTerminated(p.msnum);
  CheckTerminated(p.pmb);
  CheckTerminated(p.pmbnum);
  CheckTerminated(p.footnotes);
  CheckTerminated(p.punit2);
  CheckTerminated(p.psnum2);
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
