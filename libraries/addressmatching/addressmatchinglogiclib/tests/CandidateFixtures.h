/*
 * Supplies test input for candidate matching in two ways: values set by hand and text run through
 * the parser. On the hand-built side the helpers stack up: number texts become ranges, a range and
 * a full-score location match go into a street candidate, and the high-rise candidate starts from
 * that one. The fake last line answers from its public fields, so a test changes an answer by
 * assigning a field before the code under test asks. The fixture class instead keeps sample data,
 * token processor and harness together for one test and hands back the parser after each parse.
 */
#pragma once
// Hand-built answer candidates and location matches, a last line whose
// answers the tests set, and parses of the real parser over the sample
// dictionary and City-State data.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "datafiles/LastLineInfo.h"
#include "datafiles/Plus4Data.h"
#include "matchinglogic/AnswerCandidate.h"
#include "matchinglogic/LocationMatch.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/TokenListProcessor.h"
#include "testing/parser_harness.h"

namespace candidate_fixtures {

namespace DF = AddressMatching::DataFiles;
namespace ML = AddressMatching::MatchingLogic;

// A last line whose tests answer what the test set.
class FakeLastLine : public DF::CLastLineInterface {
 public:
  // Feeds the single ZIP, ZIP text and ZIP value answers alike. It is independent of cityZips:
  // setting 99999 here without inserting it there makes HasZipInKeySet false.
  std::int32_t zip = 62704;
  // Two entries, so HasSingleZip is false by default; a test that needs it true must cut the set
  // to one.
  std::set<std::int32_t> cityZips{62704, 62701};
  bool financeMismatch = false;
  bool puertoRico = false;
  bool military = false;
  bool uniqueZip = false;
  // -1 stands for no city found: the key count drops to 0 and GetKeys carries no ZIP Codes.
  // ContainsZip still reads cityZips, so a test may have to clear that set too.
  std::int32_t keyId = 7;
  bool cityEmpty = false;
  bool stateEmpty = false;
  // The two state ids are only handed back, never compared here; IsStateMismatch stays false even
  // when they differ.
  std::int32_t parsedStateId = 100;
  std::int32_t zipStateId = 100;
  // Splits between 3 and 4: a 4 makes IsBestScoreAbove3 true and IsBestScoreBelow4 false, a 3 the
  // reverse. GetBestScore does not follow it.
  std::int32_t cityGrade = 5;
  // Text and number are not derived from each other, so a test with an add-on sets both.
  // HasUnsetAddOnKey looks at the text alone.
  std::string addOnText;
  std::int32_t addOn = 0;

  std::string GetCityText() const override { return "SPRINGFIELD"; }
  std::string GetStateText() const override { return "IL"; }
  std::int32_t GetParsedStateId() const override { return parsedStateId; }
  bool IsCityEmpty() const override { return cityEmpty; }
  bool IsStateEmpty() const override { return stateEmpty; }
  std::uint8_t GetChosenFlag() const override { return 0; }
  bool IsCityFound() const override { return keyId != -1; }
  std::int32_t GetFinanceKeyCount() const override { return keyId == -1 ? 0 : 1; }
  DF::CFinanceKeyEntry GetFinanceKeyAt(std::int32_t) const override { return {}; }
  std::int32_t GetKeyId() const override { return keyId; }
  // Built afresh on each call, so later changes to keyId or cityZips show up in the next result
  // but not in one already returned.
  DF::CLastLineKeys GetKeys() const override {
    DF::CLastLineKeys keys;
    keys.keyId = keyId;
    if (keyId != -1) {
      for (const std::int32_t z : cityZips) keys.InsertZip(z);
    }
    return keys;
  }
  DF::CityStateZipRecord GetZipRecord() const override { return {}; }
  bool ContainsZip(std::int32_t z) const override { return cityZips.count(z) != 0; }
  bool ContainsMarkedZip(std::int32_t) const override { return false; }
  std::int32_t GetBestScoreKind() const override { return cityGrade; }
  std::int32_t GetSingleZip() const override { return zip; }
  std::string GetRemainderText() const override { return {}; }
  // No zero padding: a zip of 501 gives "501", not "00501".
  std::string GetZipText() const override { return std::to_string(zip); }
  std::int32_t GetZipValue() const override { return zip; }
  std::string GetAddOnText() const override { return addOnText; }
  std::int32_t GetAddOnNumber() const override { return addOn; }
  DF::CFinanceKeyEntry GetZipFinanceKey() const override { return {}; }
  std::int32_t GetStateId() const override { return zipStateId; }
  bool HasUnsetZipKey() const override { return false; }
  bool HasUnsetAddOnKey() const override { return addOnText.empty(); }
  bool HasLocationFlag() const override { return true; }
  bool IsZipRecordType3() const override { return uniqueZip; }
  bool GetZipRecordFlag() const override { return false; }
  bool GetZipRecordFlagB() const override { return false; }
  bool IsUnfoundNonNumericZip() const override { return false; }
  bool IsUnfoundNonNumericZipWithoutState() const override { return false; }
  bool HasNameEntryWithValue(std::int32_t) const override { return false; }
  void CopyNameEntriesWithValue(std::int32_t, DF::CLastLineNameEntries&) const override {}
  bool HasNameEntryOfKind(std::int32_t) const override { return false; }
  bool HasZipInKeySet() const override { return ContainsZip(zip); }
  bool HasSingleZip() const override { return cityZips.size() == 1; }
  bool IsBestScoreAbove3() const override { return cityGrade > 3; }
  bool IsBestScoreSingleWord() const override { return true; }
  bool IsState166To168() const override { return military; }
  bool IsPuertoRico() const override { return puertoRico; }
  bool IsState1313() const override { return false; }
  bool HasSeveralFinanceKeys() const override { return false; }
  bool HasFinanceMismatch() const override { return financeMismatch; }
  bool IsStateMismatch() const override { return false; }
  bool HasOwnStateMatch() const override { return false; }
  bool GetUserFlag() const override { return false; }
  bool IsBestScoreBelow4() const override { return cityGrade < 4; }
  AddressMatching::DataTypes::CStreetMatchScore GetBestScore() const override { return {}; }
  void SetUserFlag() override {}
};

inline AddressMatching::DataTypes::CAddressNumber Number(const std::string& text) {
  AddressMatching::DataTypes::CAddressNumber n;
  n.Parse(text);
  return n;
}

// The ends are stored as given, with no check that low is not above high.
inline AddressMatching::DataTypes::CAddressRange Range(const std::string& low, const std::string& high,
                                                       int oddEven = AddressMatching::DataTypes::CAddressRange::Both) {
  AddressMatching::DataTypes::CAddressRange r;
  r.low = Number(low);
  r.high = Number(high);
  r.oddEvenCode = oddEven;
  return r;
}

// A location match of the given grade that is clean (every component equal,
// ZIP Code equal and in the city) unless the test changes it.
inline ML::CLocationMatch CleanMatch(int grade = 5) {
  ML::CLocationMatch m;
  m.Score.kind = grade;
  m.Score.wordCount = 1;
  m.PredirMatched = m.SuffixMatched = m.PostdirMatched = 1;
  m.ZipMatchesInput = m.ZipInInputCity = 1;
  m.CityScore = 5;
  return m;
}

// A street candidate in ZIP Code 62704 on street 'streetKey' with primary
// number 'number' matched against 100-199, add-on low and high 'addOn'.
inline ML::CAnswerCandidate Candidate(int recordType = DF::CPlus4Data::TypeS, std::int32_t addOn = 1234,
                                      std::int32_t streetKey = 5001, const std::string& number = "123") {
  ML::CAnswerCandidate c;
  c.number24 = 62704;
  c.number16 = 1500;   // suffix
  c.recordNumber = 7;  // city id
  c.locationKey.SetIds(10, 2);
  c.StreetKeys.AddId(streetKey);
  c.Record.recordType = recordType;
  // Equal ends make the add-on a single value; a test that wants a span must move one end
  // afterwards.
  c.Record.addOnLow = c.Record.addOnHigh = addOn;
  c.Record.primaryRange = Range("100", "199");
  c.Record.carrierRoute = "C001";
  c.LocationMatch = CleanMatch();
  // Must come after primaryRange is set, since the match is computed from it. A test that later
  // changes the range has to call MatchNumber again, or PrimaryMatch keeps the result for 100-199.
  c.Record.primaryRange.MatchNumber(Number(number), c.PrimaryMatch);
  c.LinePosition = {0, 0};
  return c;
}

// A high-rise candidate: exact with the unit range given, default without.
inline ML::CAnswerCandidate HighRise(const std::string& unitLow, const std::string& unitHigh, std::int32_t addOn) {
  ML::CAnswerCandidate c = Candidate(DF::CPlus4Data::TypeH, addOn);
  if (!unitLow.empty()) {
    c.Record.secondaryRange = Range(unitLow, unitHigh);
    c.Record.secondaryCode = 1125;
    // Same id as in the record, to agree with DesignatorMatched below.
    c.UnitDesignatorId = 1125;
    c.DesignatorMatched = 1;
  }
  return c;
}

// The sample data set and a parser over it, read by the tests' parses.
class ParsedFixture : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running. A derived fixture with its own SetUp
  // must call this one to keep the check.
  void SetUp() override { ASSERT_TRUE(data.Loaded()); }

  AddressMatching::Parsing::CAddressBlockParser& Parse(const std::string& line1,
                                                       const std::string& lastLine = "SPRINGFIELD IL 62704") {
    testkit::ParserFields fields;
    fields.line1 = line1;
    fields.lastLine = lastLine;
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. A failed parse is
    // therefore reported with its line, yet the parser is still returned and the test goes on.
    EXPECT_TRUE(harness.ParseFields(fields)) << line1;
    return harness.Parser();
  }

  // Order matters: the harness is constructed from the processor and the address of
  // data.cityState, so both must be declared before it. Destruction runs in reverse, so the
  // harness goes first.
  testkit::SampleAddressData data;
  AddressMatching::Parsing::CTokenListProcessor processor;
  testkit::ParserHarness harness{processor, &data.cityState};
};

}  // namespace candidate_fixtures
