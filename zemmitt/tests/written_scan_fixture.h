/*
 * Gives scan tests a complete data set on disk and the two structures a scan works on. A derived
 * class supplies the records; SetUp sorts, writes and opens them, and TearDown closes the files
 * again. A test then calls Input, changes the parse or context if it needs to, calls Renew when it
 * changed a field the keys depend on, and ends with Scan. The configuration, the open files and
 * the engine's open count are shared by the whole process, so only one such fixture can be active
 * at a time.
 */
#pragma once
// A record scan over a small written ZIP+4 address file: street and
// high-rise records built field by field, the files written and opened
// (with a cross-reference stream naming each record's add-on), and a parse
// and match context in ZIP Code 62701 as the standardization pass and the
// last-line validation leave them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/address_file.h"
#include "data/keys.h"
#include "data/xref_file.h"
#include "data/zip5_file.h"
#include "engine_test_data.h"
#include "fresh_library.h"
#include "lookup/engine_state.h"
#include "scan/record_scan.h"
#include "support/config.h"
#include "support/strutil.h"

namespace written_scan {

using namespace zemmitt;
using testkit::AmsAddressRecord;

// The search key is derived from the name with the same name_key that Renew uses for the input, so
// that equal names meet in the scan. ZIP Code and last-line key likewise equal the values Input
// sets; changing one side alone would part the records from the input.
inline AmsAddressRecord WrittenStreet(const char* name, const char* low, const char* high, std::uint16_t addon,
                                      const char* suffix) {
  AmsAddressRecord r;
  r.finance = enginetest::kFinance;
  std::uint8_t key[4];
  name_key(name, key);
  std::copy(key, key + 4, r.streetKey.begin());
  r.zip = "62701";
  r.primaryLow = low;
  r.primaryHigh = high;
  r.primaryParity = 3;
  r.streetName = name;
  r.suffix2 = suffix;
  r.addonHigh = addon;
  r.carrierRoute = "C001";
  r.county = "167";
  r.lastLine = "C00001";
  return r;
}

// The building has one street number, which serves as both ends of the primary range, and its
// suffix is fixed as "ST". An empty secLow makes a record without a secondary range, whose parity
// is then 0; secLow must not be null, as its first character is read.
inline AmsAddressRecord WrittenHighRise(const char* name, const char* number, std::uint16_t addon, const char* unit,
                                        const char* secLow, const char* secHigh) {
  AmsAddressRecord r = WrittenStreet(name, number, number, addon, "ST");
  r.typeBits = REC_HIGH_RISE;
  r.unit = unit;
  r.secondaryLow = secLow;
  r.secondaryHigh = secHigh;
  r.secondaryParity = secLow[0] != '\0' ? 3 : 0;
  r.groupToggle = true;  // the building's records are read as one range
  return r;
}

class WrittenScanFixture : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  // Calls Records() here and not in a constructor, where the derived class's override could not be
  // reached yet.
  void SetUp() override {
    testkit::AmsDataSet set = enginetest::SampleDataSet();
    set.addresses = Records();
    // The file must be in search-key order. The sort is stable, so records with equal keys stay in
    // the order Records() gave them and a test can rely on it.
    std::stable_sort(set.addresses.begin(), set.addresses.end(),
                     [](const AmsAddressRecord& a, const AmsAddressRecord& b) {
                       return testkit::AmsAddressSearchKey(a) < testkit::AmsAddressSearchKey(b);
                     });
    testkit::AmsXrefStream stream;
    // Each add-on becomes a range of one number in block 0, which holds only while all records fit
    // one block.
    for (const AmsAddressRecord& r : set.addresses) stream.entries.push_back({0, r.addonHigh, r.addonHigh});
    std::sort(stream.entries.begin(), stream.entries.end(),
              [](const testkit::AmsXrefEntry& a, const testkit::AmsXrefEntry& b) { return a.low < b.low; });
    set.xref = {{enginetest::kZip, stream}};
    testkit::AmsAddressFileStats stats;
    // The folders must be in the configuration before the files are opened below, since the open
    // calls are given no path.
    for (const auto& [name, folder] : testkit::WriteAmsDataSet(dir_, "data", set, &stats)) {
      config_set(name.c_str(), -1, folder.c_str(), -1);
    }
    ASSERT_EQ(stats.blocks, 1);  // the stream names block 0 for every add-on
    ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
    ASSERT_EQ(zip5_file_op('O', nullptr, nullptr), 0);
    ASSERT_EQ(xref_file_op('O', nullptr, nullptr, nullptr, nullptr), 0);
    // The files were opened one by one, so the count is set by hand.
    engine_state().open_count = 1;
    // Takes abort requests until none is left, so that one from an earlier test cannot reach this
    // scan.
    while (engine_take_abort()) {
    }
  }
  // GoogleTest also runs this after a failed assertion in SetUp, so the closes can meet a file
  // that was never opened.
  void TearDown() override {
    engine_state().open_count = 0;
    xref_file_op('C', nullptr, nullptr, nullptr, nullptr);
    zip5_file_op('C', nullptr, nullptr);
    address_file_op('C', nullptr, nullptr);
  }
  // The records of the written file, in any order.
  virtual std::vector<AmsAddressRecord> Records() const = 0;
  // A parse of ppnum ppnam psuf2 in 62701, line 1 written the same way.
  void Input(const char* ppnum, const char* ppnam, const char* psuf2) {
    PARSED_ADDR& p = *parsed_;
    // Wipes the whole parse, and the context is wiped below as well, so a test must make its own
    // changes after Input.
    std::memset(&p, 0, sizeof p);
    bounded_copy(p.ppnum, ppnum, sizeof p.ppnum);
    bounded_copy(p.ppnam, ppnam, sizeof p.ppnam);
    bounded_copy(p.psuf2, psuf2, sizeof p.psuf2);
    bounded_copy(p.zip, "62701", sizeof p.zip);
    bounded_copy(p.state, "IL", sizeof p.state);
    // The blanks depend on their neighbours: "100", "OAK", "ST" give "100 OAK ST", and without a
    // number the line starts at "OAK".
    const std::string line =
        std::string(ppnum) + (ppnum[0] != '\0' ? " " : "") + ppnam + (psuf2[0] != '\0' ? " " : "") + psuf2;
    bounded_copy(p.adl1, line.c_str(), sizeof p.adl1);
    p.addon = -1;
    pack_bcd(p.finance, 3, "171234", 6);
    MATCH_CTX& k = *ctx_;
    std::memset(&k, 0, sizeof k);
    // The wipe has cleared these pointers, so both arrays are attached again; their contents are
    // not reset here.
    k.slots = slots_.get();
    k.stack = stack_.get();
    pack_bcd(k.finlist[0], 3, "171234", 6);
    k.nfinance = 1;
    bounded_copy(k.zip, "62701", sizeof k.zip);
    bounded_copy(k.ziplist[0], "62701", sizeof k.ziplist[0]);
    k.zipcount = 1;
    bounded_copy(k.citykey, "C00001", sizeof k.citykey);
    bounded_copy(k.vstate, "IL", sizeof k.vstate);
    k.zipscope = 'Y';
    Renew();
  }
  // The keys and presence bits as the standardization pass leaves them.
  void Renew() {
    PARSED_ADDR& p = *parsed_;
    name_key(p.ppnam, p.namekey);
    number_key(p.ppnum, p.numkey);
    p.have = static_cast<std::uint8_t>((p.ppnum[0] != '\0' ? 0x80 : 0) | (p.ppnam[0] != '\0' ? 0x40 : 0) |
                                       (p.psnum[0] != '\0' ? 0x20 : 0) | (p.secline[0] != '\0' ? 0x01 : 0));
  }
  // Returns the code the scan left in the context; ctx_ stays as it is for further checks.
  int Scan() {
    scan_address_records(parsed_.get(), ctx_.get());
    return ctx_->retcc;
  }
  // Destroyed only after TearDown has closed the files in it.
  testkit::TempDir dir_;
  std::unique_ptr<PARSED_ADDR> parsed_ = std::make_unique<PARSED_ADDR>();
  std::unique_ptr<MATCH_CTX> ctx_ = std::make_unique<MATCH_CTX>();
  std::unique_ptr<CANDIDATE_REC[]> slots_ = std::make_unique<CANDIDATE_REC[]>(CANDIDATE_SLOTS);
  std::unique_ptr<STACK_ENTRY[]> stack_ = std::make_unique<STACK_ENTRY[]>(RESPONSE_STACK_SIZE);
};

}  // namespace written_scan
