// The secondary-unit and street-form patterns inside the record scan: on
// a written address file, the input form each pattern reads is answered by
// the record it stands for, and the parse comes back with that pattern's
// rewrite.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scan/record_scan.h"
#include "scan/search_patterns.h"
#include "support/strutil.h"
#include "written_scan_fixture.h"

namespace zemmitt::pattern_scan_cases {

using testkit::AmsAddressRecord;

// Seven written records are scanned as an address file, and each input form must be answered by
// the one record meant for it, with the parse rewritten to match. The records have distinct add-on
// numbers, from 2000 to 2300, so the add-on in slot 0 tells which record won even where several
// share a street and number.
std::vector<AmsAddressRecord> PatternScanRecords() {
  AmsAddressRecord road = written_scan::WrittenStreet("COUNTY RD 12", "100", "198", 2300, "");
  // The input writes "12NE" as one word; the pattern has to cut it so that NE lands in ppst2 and
  // meets this directional.
  road.postDir2 = "NE";
  AmsAddressRecord fifth = written_scan::WrittenHighRise("5", "100", 2200, "", "", "");
  AmsAddressRecord fifthUnits = written_scan::WrittenHighRise("5", "100", 2201, "APT", "10", "20");
  // Both records of street 5 lose their suffix, because the input "5 12" has none and the parse
  // afterwards shows an empty suffix too.
  fifth.suffix2.clear();
  fifthUnits.suffix2.clear();
  return {
      written_scan::WrittenHighRise("MAIN", "100", 2000, "", "", ""),
      written_scan::WrittenHighRise("MAIN", "100", 2001, "APT", "1", "9"),
      written_scan::WrittenHighRise("MAIN", "100", 2002, "PH", "1", "9"),
      written_scan::WrittenStreet("CALLE 5", "100", "198", 2100, ""),
      fifth,
      fifthUnits,
      road,
  };
}

class PatternScan : public written_scan::WrittenScanFixture {
 protected:
  std::vector<AmsAddressRecord> Records() const override { return PatternScanRecords(); }
  // Joins the fields with bars, so empty ones stay visible by position: "100|5||||12" has a
  // number, a name and a secondary number, and nothing in the three fields between.
  std::string Shown() const {
    const PARSED_ADDR& p = *parsed_;
    return std::string(p.ppnum) + "|" + p.ppnam + "|" + p.psuf2 + "|" + p.ppst2 + "|" + p.punit + "|" + p.psnum;
  }
};

namespace {

TEST_F(PatternScan, EachFormFindsItsRecordUnderItsPattern) {
  const struct {
    const char* name;
    const char* ppnum;
    const char* ppnam;
    const char* psuf2;
    // An extra change to the parsed input, applied after Input and before the scan; empty where
    // the plain fields are enough. The short form "C 5" needs it to set the state to PR.
    std::function<void(PARSED_ADDR&)> tweak;
    int retcc;
    int pattern;
    // Tells apart records that share street and number: "APT 5" must find 2001, not the PH record
    // 2002 or the building's own record 2000.
    int addon;
    const char* shown;  // ppnum|ppnam|psuf2|ppst2|punit|psnum afterwards
  } cases[] = {
      {"unit inside the name", "100", "MAIN ST APT 5", "", nullptr, 31, 8, 2001, "100|MAIN|ST||APT|5"},
      {"bare unit and number", "100", "MAIN ST PH 2", "", nullptr, 31, 37, 2002, "100|MAIN|ST||PH|2"},
      {"Spanish short form", "150", "C 5", "", [](PARSED_ADDR& p) { bounded_copy(p.state, "PR", sizeof p.state); }, 31,
       18, 2100, "150|CALLE 5||||"},
      {"two-number street", "100", "5 12", "", nullptr, 31, 39, 2201, "100|5||||12"},
      {"road directional", "150", "COUNTY RD 12NE", "", nullptr, 31, 50, 2300, "150|COUNTY RD 12||NE||"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Input(c.ppnum, c.ppnam, c.psuf2);
    if (c.tweak) c.tweak(*parsed_);
    Renew();
    EXPECT_EQ(Scan(), c.retcc);
    EXPECT_EQ(ctx_->pattern, c.pattern);
    EXPECT_EQ(slots_[0].detail.addon_high, c.addon);
    EXPECT_EQ(Shown(), c.shown);
  }
}

}  // namespace
}  // namespace zemmitt::pattern_scan_cases
