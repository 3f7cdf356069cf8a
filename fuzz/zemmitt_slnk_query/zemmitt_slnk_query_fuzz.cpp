// Runs a fuzz-chosen ZIP4_PARM through SuiteLink's step after an inquiry,
// over a small written data set: the inquiry tests' Springfield with a building at 600 OAK AVE
// whose firm ACME WIDGETS has suite STE 0210 in the SuiteLink files. The
// first byte chooses the starting block (zeros, or the result of the
// building's default inquiry) and which qualifying fields are forced; the
// second byte times 16 is the offset where the rest of the input is copied
// over the block as it is, so fields may be unterminated. The answer must
// be -1, 0 or 1, the block's bytes from 3,096 on stay untouched, and an
// answer of 1 leaves terminated output lines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "addons/dpv/dpv_key.h"
#include "addons/suitelink/suitelink_query.h"
#include "exports/engine_frame.h"
#include "exports/inquiry_frame.h"
#include "fuzz_setup.h"
#include "support/config.h"
#include "testing/ams_dataset.h"
#include "testing/slk_files.h"
#include "testing/tempdir.h"
#include "tests/inquiry_test_data.h"
#include "z4/z4.h"

namespace {

using fuzzing::Check;

std::string SlnkFuzzSuiteInput() {
  zemmitt::dp_key* key = zemmitt::dp_key_create();
  zemmitt::dp_key_set_zip4(key, "627011500");
  zemmitt::dp_key_set_primary(key, "600");
  zemmitt::dp_key_build(key);
  const std::uint64_t value = zemmitt::dp_key_value(key);
  zemmitt::dp_key_destroy(key);
  return testkit::SlkHashInput(value, "ACME WIDGETS");
}

testkit::AmsDataSet SlnkFuzzSet() {
  std::vector<testkit::AmsAddressRecord> records = zemmitt::inquirytest::SpringfieldRecords();
  records.push_back(zemmitt::inquirytest::GroupedWithNext(zemmitt::inquirytest::HighRise("600", "", "", "", 1500)));
  records.push_back(zemmitt::inquirytest::HighRise("600", "STE", "200", "298", 1501));
  testkit::AmsDataSet set = zemmitt::inquirytest::SpringfieldSet(records);
  testkit::SlkDataSet slk;
  slk.nines = {"627011500"};
  slk.noise = {"THE", "INC"};
  slk.normals = {{"COMPANY", "CO"}};
  slk.suites = {{SlnkFuzzSuiteInput(), "STE", "0210"}};
  set.suiteLink = slk;
  return set;
}

// The data set is written and the library opened once.
bool OpenSlnkFuzzData() {
  static testkit::TempDir dir;
  static int state = 0;  // 0 not tried, 1 open, 2 failed
  if (state != 0) return state == 1;
  for (const auto& [name, folder] : testkit::WriteAmsDataSet(dir, "data", SlnkFuzzSet())) {
    zemmitt::config_set(name.c_str(), -1, folder.c_str(), -1);
  }
  for (const char* flag : {"EWSFLAG", "ORAFLAG", "ELOTFLAG", "LLKFLAG", "DPVFLAG", "ABRSTFLAG"}) {
    zemmitt::config_set(flag, -1, "N", -1);
  }
  zemmitt::config_set("SLNKFLAG", -1, "Y", -1);
  state = zemmitt::frame_open() == 0 ? 1 : 2;
  Check(state == 1);  // a set-up that does not open would test nothing
  return true;
}

void SlnkFuzzStart(ZIP4_PARM* parm, std::uint8_t choice) {
  if ((choice & 0x01) != 0) {
    zemmitt::inquirytest::SetField(parm->iadl1, sizeof parm->iadl1, "600 OAK AVE");
    zemmitt::inquirytest::SetField(parm->iadl2, sizeof parm->iadl2, "ACME WIDGETS");
    zemmitt::inquirytest::SetField(parm->ictyi, sizeof parm->ictyi, "SPRINGFIELD");
    zemmitt::inquirytest::SetField(parm->istai, sizeof parm->istai, "IL");
    zemmitt::inquirytest::SetField(parm->izipc, sizeof parm->izipc, "62701");
    zemmitt::frame_address_inquiry(parm);
  }
}

void SlnkFuzzForce(ZIP4_PARM* parm, std::uint8_t choice) {
  if ((choice & 0x02) != 0) parm->retcc = 32;
  if ((choice & 0x04) != 0) parm->stack[0].rec_type = 'H';
  if ((choice & 0x08) != 0) zemmitt::inquirytest::SetField(parm->dadl2, sizeof parm->dadl2, "ACME WIDGETS");
  if ((choice & 0x10) != 0) zemmitt::inquirytest::SetField(parm->mpnum, sizeof parm->mpnum, "600");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || !OpenSlnkFuzzData()) return 0;
  auto parm = std::make_unique<ZIP4_PARM>();
  SlnkFuzzStart(parm.get(), data[0]);
  const std::size_t offset = std::min<std::size_t>(std::size_t{data[1]} * 16, zemmitt::kInquiryBlockUsed);
  const std::size_t length = std::min(size - 2, zemmitt::kInquiryBlockUsed - offset);
  std::memcpy(reinterpret_cast<unsigned char*>(parm.get()) + offset, data + 2, length);
  SlnkFuzzForce(parm.get(), data[0]);
  auto* tail = reinterpret_cast<unsigned char*>(parm.get()) + zemmitt::kInquiryBlockUsed;
  const std::size_t tail_size = sizeof(ZIP4_PARM) - zemmitt::kInquiryBlockUsed;
  std::memset(tail, 0xA5, tail_size);
  const int answer = zemmitt::slnk_apply_to_inquiry(parm.get());
  Check(answer >= -1 && answer <= 1);
  for (std::size_t i = 0; i < tail_size; ++i) Check(tail[i] == 0xA5);
  if (answer == 1) {
    Check(strnlen(parm->dadl1, sizeof parm->dadl1) < sizeof parm->dadl1);
    Check(std::memcmp(parm->stelnkfoot, "A ", 3) == 0);
  }
  return 0;
}
