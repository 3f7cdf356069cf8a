// The change table, the last-line table and the DPV failure codes.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "matchinglogic/ResultCodeTables.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
using Status = ML::LastLinePartStatus;

struct ChangeRow {
  const char* changed;  // letters s(treet) x (suffix) d(irectional) c(ity) t (state) z(ip)
  int code;
};

// Letters are searched for anywhere in the text, so their order does not matter: "dctz" sets
// directional, city, state and zip.
ML::CChangeRecord RecordOf(const std::string& changed) {
  ML::CChangeRecord record;
  record.streetName = changed.find('s') != std::string::npos;
  record.suffix = changed.find('x') != std::string::npos;
  record.directional = changed.find('d') != std::string::npos;
  record.city = changed.find('c') != std::string::npos;
  record.state = changed.find('t') != std::string::npos;
  record.zip = changed.find('z') != std::string::npos;
  // A value outside the table, so the check of record.code after the lookup shows that the code
  // was written into the record, even when it is 0 for no change.
  record.code = -7;
  return record;
}

TEST(ResultCodeTablesTest, ChangeCodesOfNamedCombinations) {
  const std::vector<ChangeRow> rows = {
      {"", 0},     {"c", 21},   {"ctz", 24}, {"tz", 26},  {"t", 27},   {"z", 25},   {"cz", 23},
      {"s", 31},   {"sc", 35},  {"sxtz", 47}, {"xc", 65}, {"x", 63},   {"xd", 64},  {"d", 79},
      {"dctz", 83}, {"sxd", 34}, {"sxdctz", 59}, {"sdt", 55}, {"xdt", 78}, {"dtz", 85}, {"sct", 36},
  };
  for (const ChangeRow& row : rows) {
    ML::CChangeRecord record = RecordOf(row.changed);
    EXPECT_EQ(ML::LookUpChangeCode(record), row.code) << row.changed;
    EXPECT_EQ(record.code, row.code) << row.changed;
  }
}

TEST(ResultCodeTablesTest, EveryCombinationHasItsOwnCode) {
  std::set<int> codes;
  // The six flags are unpacked from six bits, street name highest and ZIP lowest: 37 is 100101,
  // which changes street name, city and ZIP.
  for (int bits = 0; bits < 64; ++bits) {
    ML::CChangeRecord record;
    record.streetName = (bits >> 5) & 1;
    record.suffix = (bits >> 4) & 1;
    record.directional = (bits >> 3) & 1;
    record.city = (bits >> 2) & 1;
    record.state = (bits >> 1) & 1;
    record.zip = bits & 1;
    const int code = ML::LookUpChangeCode(record);
    // The allowed values number 1 + 7 + 56 = 64, as many as the combinations, so 64 distinct codes
    // mean that each allowed code is used exactly once.
    EXPECT_TRUE(code == 0 || (code >= 21 && code <= 27) || (code >= 31 && code <= 86)) << bits;
    codes.insert(code);
  }
  EXPECT_EQ(codes.size(), 64u);
}

TEST(ResultCodeTablesTest, LastLineTable) {
  struct Row {
    Status city, state, zip;
    int code;
  };
  const Status M = Status::Missing, V = Status::Valid, I = Status::Invalid;
  // -1 means that the table has no code for the combination. That covers a fully valid last line,
  // but also some with an invalid part, such as valid city and state with an invalid ZIP.
  const std::vector<Row> rows = {
      {M, M, M, 111}, {M, V, I, 215}, {M, V, M, 112}, {I, M, M, 211}, {I, I, M, 212}, {M, M, I, 213},
      {I, I, I, 214}, {I, M, I, 217}, {I, V, M, 220}, {I, V, I, 218}, {V, M, M, 219},
      {V, V, V, -1},  {V, V, I, -1},  {M, I, M, -1},  {V, I, V, -1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ML::LastLineErrorCode(row.city, row.state, row.zip), row.code)
        << static_cast<int>(row.city) << static_cast<int>(row.state) << static_cast<int>(row.zip);
  }
}

TEST(ResultCodeTablesTest, DPVFailureCodes) {
  // The leading pair need not be "AA": "A1M1" gives 491 as "AAM1" does. With both C1 and CC
  // present the result is that of CC, 492 rather than 496. A half pair as in "AAC" gives -1.
  const std::vector<std::pair<std::string, int>> rows = {
      {"AAM1", 491}, {"AAC1", 496}, {"AACC", 492}, {"AAN1", 493}, {"AAP1", 494}, {"AA", -1},
      {"", -1},      {"AABB", -1},  {"A1M1", 491}, {"AAC1CC", 492}, {"AAC", -1},
  };
  for (const auto& [footnotes, code] : rows) EXPECT_EQ(ML::DPVFailureCode(footnotes), code) << footnotes;
}

}  // namespace
