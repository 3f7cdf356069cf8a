// The hashed delivery point of an output and the DPV footnotes of an
// address without ZIP+4.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CandidateFixtures.h"
#include "matchinglogic/DeliveryPointDigits.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/ParsedInputTerms.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
using Matcher = ML::CZip4CandidateMatcher;
using candidate_fixtures::ParsedFixture;

TEST(DeliveryPointOfOutputTest, ComputeDeliveryPoint) {
  struct Row {
    const char* footnotes;
    const char* primary;
    const char* designator;
    const char* unit;
    // What the hash is expected to read.
    const char* hashedPrimary;
    const char* hashedDesignator;
    const char* hashedUnit;
  };
  const std::vector<Row> rows = {
      {"AABB", "123", "APT", "4B", "123", "APT", "4B"},   // AABB without C keeps the secondary
      {"AABBCC", "123", "APT", "4B", "123", "", ""},      // with C it is dropped
      {"AAC1", "123", "APT", "4B", "123", "", ""},
      {"AABB", "123", "APT", "0", "123", "", ""},         // unit 0 after an all-digit primary
      {"AABB", "12A", "APT", "0", "12A", "APT", "0"},
      {"AABBTA", "123A", "", "", "123", "", ""},          // TA: the primary loses its letter
      {"TAAA", "123A", "", "", "123A", "", ""},           // TA first does not count
      {"", "7 1/2", "", "", "7 1/2", "", ""},
  };
  for (const Row& row : rows) {
    ML::CMatchingOutput output;
    output.DeliveryPointNumber = 23;
    output.DPVFootnotes = row.footnotes;
    output.PrimaryNumber = row.primary;
    output.UnitDesignator = row.designator;
    output.UnitNumber = row.unit;
    EXPECT_EQ(Matcher::ComputeDeliveryPoint(output),
              ML::HashedDeliveryPoint(23, row.hashedPrimary, row.hashedUnit, row.hashedDesignator))
        << row.footnotes << ' ' << row.primary << ' ' << row.unit;
  }
  // An all-digit primary without secondary leaves the number as it is.
  ML::CMatchingOutput plain;
  plain.DeliveryPointNumber = 23;
  plain.PrimaryNumber = "123";
  EXPECT_EQ(Matcher::ComputeDeliveryPoint(plain), 23);
}

class NoMatchFootnotesTest : public ParsedFixture {};

TEST_F(NoMatchFootnotesTest, FootnotesByReadingAndPrimary) {
  auto& street = Parse("MAIN ST");
  ASSERT_EQ(ML::ParsedTerms::GetParseForm(street), 1);
  struct Row {
    bool dpv, dsf;
    const char* primary;
    const char* footnotes;
  };
  const std::vector<Row> streetRows = {
      {true, false, "", "A1M1"}, {false, true, "ABC", "A1M1"}, {true, true, "12", "A1"}, {false, false, "", "keep"},
  };
  for (const Row& row : streetRows) {
    ML::CMatchingPrefs prefs;
    prefs.dpvEnabled = row.dpv;
    prefs.dsf2Enabled = row.dsf;
    ML::CMatchingOutput output;
    output.DPVFootnotes = "keep";
    output.PrimaryNumber = row.primary;
    Matcher::SetNoMatchDPVFootnotes(prefs, street, output);
    EXPECT_EQ(output.DPVFootnotes, row.footnotes) << row.primary;
  }
  auto& box = Parse("PO BOX");
  ASSERT_EQ(ML::ParsedTerms::GetParseForm(box), 5);
  ML::CMatchingPrefs prefs;
  prefs.dpvEnabled = true;
  for (const auto& [primary, footnotes] :
       std::vector<std::pair<std::string, std::string>>{{"", "A1P1"}, {"A", "A1P3"}, {"12", "A1"}}) {
    ML::CMatchingOutput output;
    output.PrimaryNumber = primary;
    Matcher::SetNoMatchDPVFootnotes(prefs, box, output);
    EXPECT_EQ(output.DPVFootnotes, footnotes) << primary;
  }
}

}  // namespace
