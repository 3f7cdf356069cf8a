// DPV confirmation of an answer: the adapter onto the DPV and DSF2 readers
// over written DPV.cas and DSF.cas files, field by field; the withdrawal of
// the ZIP+4 and the fallback to the input by confirmation letter and logic
// level through a scripted lookup; the query built from an answer with its
// own unit and PMB or with the secondary given.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CandidateFixtures.h"
#include "datafiles/DPVFile.h"
#include "matchinglogic/DPVConfirmation.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "platform/text.h"
#include "testing/dpv_cas.h"
#include "testing/sha256.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
namespace DF = AddressMatching::DataFiles;
using candidate_fixtures::Candidate;
using candidate_fixtures::CleanMatch;
using candidate_fixtures::FakeLastLine;
using Matcher = ML::CZip4CandidateMatcher;

// The delivery-point key of primary number n (three digits) at 12345-6789.
std::uint64_t KeyOfPrimary(int n) { return 1234567890000000000ull + static_cast<std::uint64_t>(n) * 1000; }

// Record flag bits in the order of the reader's twelve flags: {byte, bit}.
constexpr int kFlagBits[12][2] = {{1, 4}, {0, 2}, {0, 4}, {0, 5}, {0, 6}, {0, 7},
                                  {1, 0}, {1, 2}, {1, 3}, {1, 5}, {1, 6}, {1, 7}};
// Both are masks for flags0, while kFlagBits holds bit positions. They take bits 0 and 1 of that
// byte, which no entry of kFlagBits uses, so a record with one more flag can be told from one that
// is merely confirmed.
constexpr std::uint8_t kConfirmedBit = 0x01;
constexpr std::uint8_t kCmraBit = 0x02;

// A confirmed street output at 12345-6789 with primary number n.
ML::CMatchingOutput StreetOutput(int n) {
  // Match type 10 together with a carrier route is what makes the query's record letter 'S'. Type
  // 2 gives 'H' and an empty route gives a blank letter, so tests change these two fields to reach
  // the other cases.
  ML::CMatchingOutput output;
  output.ZipCode = "12345";
  output.AddOn = "6789";
  output.PrimaryNumber = std::to_string(n);
  output.CarrierRoute = "C001";
  output.MatchType = 10;
  return output;
}

// Writes records to a file and opens a reader on it, so the adapter is tested over the file format
// and not over a fake. The directory is a member of the fixture and therefore outlives the
// readers, which are locals of the test bodies.
class DPVReaderAdapterTest : public ::testing::Test {
 protected:
  // Records of primary 100 (confirmed, CMRA only) and 101-112 (confirmed,
  // one flag each); 13-byte records so that the count is kept.
  testkit::DpvCas OneHotRecords(const char* kind) {
    testkit::DpvCas cas;
    // The kind goes with the reader that opens the file: "SDSF" for the DSF2 reader, "SDPV" for
    // the DPV reader. The records are the same for both, so differences in the output come from
    // the lookup used.
    cas.kind = kind;
    cas.versionCode = 3566;
    testkit::DpvRecord cmra;
    cmra.zip = 12345;
    // The record holds a digest of the key, not the address. For primary 100 the key is
    // 1234567890000100000: 12345, 6789, then 0000100 and 000. StreetOutput(100) is found only if
    // the reader builds the same number from its fields.
    cmra.digest = testkit::KeyDigest(KeyOfPrimary(100));
    cmra.flags0 = kConfirmedBit | kCmraBit;
    // Code and count differ from those of the other records so that they can be followed to the
    // output: 5 arrives as no-stat reason "05" and 3 as delivery type 3.
    cmra.code = 5;
    cmra.count = 3;
    cas.records.push_back(cmra);
    // Primary 101 + i carries entry i of kFlagBits. For i = 2 that is primary 103 with {0, 4}, so
    // flags0 becomes 0x01 | 0x10 = 0x11. For i = 6 it is primary 107 with {1, 0}, so flags1
    // becomes 0x01 and flags0 stays 0x01.
    for (int i = 0; i < 12; ++i) {
      testkit::DpvRecord r;
      r.zip = 12345;
      r.digest = testkit::KeyDigest(KeyOfPrimary(101 + i));
      // Must come before the flag is merged in: five of the twelve flags sit in this same byte,
      // and a later assignment would wipe them out.
      r.flags0 = kConfirmedBit;
      (kFlagBits[i][0] == 0 ? r.flags0 : r.flags1) |= static_cast<std::uint8_t>(1u << kFlagBits[i][1]);
      r.count = 1;
      cas.records.push_back(r);
    }
    return cas;
  }

  // Takes the DPV reader by reference, which the DSF2 reader can be passed as too. ASSERT_FALSE
  // needs a function returning void, and on failure it ends this helper, not the test that called
  // it.
  void Open(DF::CDPVFileInterface& reader, const testkit::DpvCas& cas, const char* name) {
    FileHandling::CFileLocation location;
    location.SetFullPath(platform::NarrowToWide(dir_.WriteFile(name, testkit::WriteDpvCas(cas).bytes)));
    const auto error = reader.Open(location);
    ASSERT_FALSE(error.IsError()) << error.message;
  }

  testkit::TempDir dir_;
};

// The output's indicator characters in the order the test names them.
std::vector<char> Indicators(const ML::CMatchingOutput& o) {
  // The positions matter: the table of reached fields and the special case for index 2 (DPVNoStat)
  // in the test below count on this order, so a field added or moved here has to be followed
  // there.
  return {o.DPVCMRA,  o.DPVVacant,   o.DPVNoStat, o.DPVNonDeliveryDay, o.DPVDrop, o.DPVPBSA, o.DPVThrowback,
          o.DPVDoorNotAccessible, o.DPVNoSecureLocation, o.DPVIndicator10, o.DSFEducational, o.DSFBusiness,
          o.DSFSeasonal, o.DSFLACS};
}

// Sends each record through the whole confirmation and expects its one flag in exactly one output
// field. For i = 6, primary 106 carries {0, 7}; reached[6] is 10, so DSFEducational must be 'Y'
// and the other compared fields 'N'.
TEST_F(DPVReaderAdapterTest, ResultFieldsReachTheirOutputFields) {
  DF::CDSFFileInterface reader;
  Open(reader, OneHotRecords("SDSF"), "DSF.cas");
  ML::CDPVReaderAdapter adapter(reader);
  ML::CDPVLookups lookups;
  lookups.dsf2 = &adapter;
  ML::CMatchingPrefs prefs;
  prefs.dsf2Enabled = true;
  // Position in Indicators() of the output field each record's flag reaches:
  // CMRA, then flags 1-12.
  const int reached[13] = {0, 6, 1, 5, 3, 4, 10, 11, 13, 12, 7, 8, 9};
  FakeLastLine lastLine;
  const AddressMatching::Parsing::CAddressBlockParser parser;
  for (int i = 0; i < 13; ++i) {
    // A new output for each record, so an indicator set by the record before cannot pass for one
    // set by this record.
    ML::CMatchingOutput output = StreetOutput(100 + i);
    ML::CAnswerCandidate answer = Candidate();
    Matcher::ConfirmDPVWithSecondary(ML::CMatchingInput(), prefs, answer, parser, lastLine, output, output, false,
                                     lookups, "");
    EXPECT_EQ(output.DPVConfirmation, 'Y') << i;
    const std::vector<char> got = Indicators(output);
    for (int k = 0; k < static_cast<int>(got.size()); ++k) {
      // The no-stat indicator follows from the record's reason code and not from one of the twelve
      // flags. That is why 2 does not occur in the table of reached fields and the field is
      // checked apart.
      if (k == 2) {
        // Only the CMRA record carries a no-stat reason.
        EXPECT_EQ(got[k], i == 0 ? 'Y' : 'N') << "no-stat, record " << i;
        continue;
      }
      EXPECT_EQ(got[k], k == reached[i] ? 'Y' : 'N') << "record " << i << " field " << k;
    }
    EXPECT_EQ(output.DSFDeliveryType, i == 0 ? 3 : 1) << i;
    // The reason is text of two digits, padded with a zero, and a record without a code gives an
    // empty string, not "00".
    EXPECT_EQ(output.DPVNoStatReason, i == 0 ? "05" : "") << i;
  }
}

// Calls the adapter directly, without the matcher, to check what it puts into the result block
// before anything is copied to an output. One block serves all three lookups.
TEST_F(DPVReaderAdapterTest, BlockTakesTheReadersFieldsInOrder) {
  DF::CDPVFileInterface reader;
  Open(reader, OneHotRecords("SDPV"), "DPV.cas");
  ML::CDPVReaderAdapter adapter(reader);
  ML::CDPVQuery query;
  query.zip = "12345";
  query.addOn = "6789";
  query.primary = "100";
  query.recordLetter = 'S';
  query.hasCarrierRoute = true;
  query.pmbNumber = "7";
  ML::CDPVResultBlock block;
  adapter.LookupDPV(ML::CMatchingInput(), query, block);
  EXPECT_EQ(block.confirmation, 'Y');
  EXPECT_EQ(block.enhancedIndicator, 'Y');
  EXPECT_EQ(block.indicators1to6[0], 'Y');  // CMRA
  EXPECT_EQ(block.noStatReason, 5);         // the record's code
  EXPECT_EQ(block.dsf2Value, 3);            // its count
  EXPECT_EQ(block.dsf2Number, 0);
  EXPECT_EQ(block.footnotes, "AABBRR");     // CMRA with a PMB number
  EXPECT_EQ(block.indicators7to10[3], 'Y');  // read with a no-stat reason
  query.primary = "101";
  adapter.LookupDPV(ML::CMatchingInput(), query, block);
  EXPECT_EQ(block.indicators7to10[3], 'N');  // read without one
  // No record exists for this primary. The block still holds 'N' from the lookup before, so the
  // blank expected below also shows that a lookup which reads nothing resets the field.
  query.primary = "999";
  adapter.LookupDPV(ML::CMatchingInput(), query, block);
  EXPECT_EQ(block.confirmation, 'N');
  EXPECT_EQ(block.indicators7to10[3], ' ');  // nothing read
  // Puts back the primary that the conversion below expects. The ZIP Code, add-on, record letter
  // and PMB number are still those set at the start.
  query.primary = "100";

  // The query's flags reach the reader's input.
  query.military = true;
  query.uniqueZip = true;
  query.addOnSuppressed = true;
  query.unitNumber = "4";
  query.unitDesignator = "APT";
  const DF::DPVLookupInput in = ML::CDPVReaderAdapter::ToLookupInput(query);
  EXPECT_EQ(in.zip, "12345");
  EXPECT_EQ(in.addon, "6789");
  EXPECT_EQ(in.primary, "100");
  EXPECT_EQ(in.secondary, "4");
  EXPECT_EQ(in.designator, "APT");
  EXPECT_EQ(in.pmb, "7");
  EXPECT_EQ(in.recordType, 'S');
  EXPECT_TRUE(in.matched && in.military && in.uniqueZip && in.phantomRoute && in.allowTrailingAlpha);
}

TEST_F(DPVReaderAdapterTest, WithoutDsf2TheDsf2FieldsStayEmpty) {
  DF::CDPVFileInterface reader;
  Open(reader, OneHotRecords("SDPV"), "DPV.cas");
  ML::CDPVReaderAdapter adapter(reader);
  ML::CDPVLookups lookups;
  lookups.dpv = &adapter;
  ML::CMatchingPrefs prefs;
  prefs.dpvEnabled = true;
  // Primary 106 is the record whose flag reaches DSFEducational when the DSF2 lookup is used. Here
  // that field must stay blank and the delivery type 0, although the record is found and
  // confirmed.
  ML::CMatchingOutput output = StreetOutput(106);
  FakeLastLine lastLine;
  const AddressMatching::Parsing::CAddressBlockParser parser;
  Matcher::ConfirmDPVWithSecondary(ML::CMatchingInput(), prefs, Candidate(), parser, lastLine, output, output, false,
                                   lookups, "");
  EXPECT_EQ(output.DPVConfirmation, 'Y');
  EXPECT_EQ(output.DSFEducational, ' ');
  EXPECT_EQ(output.DSFDeliveryType, 0);
}

// A lookup that answers what the test scripted and keeps the query.
class ScriptedLookup : public ML::IDPVConfirmationLookup {
 public:
  void LookupDPV(const ML::CMatchingInput&, const ML::CDPVQuery& query, ML::CDPVResultBlock& result) override {
    ++calls;
    // A copy, because the caller may write its query over for the next lookup. It stays a default
    // query if the lookup was never called, so tests that depend on it can check the call count
    // first.
    last = query;
    result = answer;
  }
  ML::CDPVResultBlock answer;
  ML::CDPVQuery last;
  int calls = 0;
};

// One run of the confirmation: a test changes the preferences, answer, output or scripted reply
// and then calls Run. Left alone, it is a clean candidate and a street output with DPV enabled at
// logic level 1. The confirmation letter is left to the test.
struct Confirmation {
  ML::CMatchingPrefs prefs;
  ML::CAnswerCandidate answer = Candidate();
  ML::CMatchingOutput output = StreetOutput(123);
  ScriptedLookup dpv;
  ScriptedLookup dsf2;
  std::string leftover;
  std::optional<ML::CMatchingOutput> plain;  // the output itself unless set

  Confirmation() {
    prefs.dpvEnabled = true;
    prefs.MATCHING_LOGIC_LEVEL = 1;
    dpv.answer.footnotes = "AABB";
  }
  void Run(const AddressMatching::Parsing::CAddressBlockParser& parser) {
    // Both lookups are handed over in each run, so the preferences alone decide which is called.
    // The initializer goes by position, DPV first.
    ML::CDPVLookups lookups{&dpv, &dsf2};
    FakeLastLine lastLine;
    // A copy taken before the call, since the call writes to output. Without it the answer without
    // secondary would change while the confirmation still reads it.
    const ML::CMatchingOutput withoutSecondary = plain.value_or(output);
    Matcher::ConfirmDPVWithSecondary(ML::CMatchingInput(), prefs, answer, parser, lastLine, withoutSecondary, output,
                                     false, lookups, leftover);
  }
};

class ConfirmDPVTest : public candidate_fixtures::ParsedFixture {};

TEST_F(ConfirmDPVTest, WithdrawalByConfirmationLetter) {
  // The failure preference matters for 'S' and 'D' on a high-rise, where it turns a confirming
  // letter into a withdrawal; 'Y' is kept even then. 'P', 'R' and 'T' lie between: the ZIP+4
  // stays, but the answer does not count as coded.
  struct Row {
    char letter;
    bool failurePref;
    bool highRise;
    bool withdrawn;
    bool confirmed;
  };
  const std::vector<Row> rows = {
      {'Y', false, false, false, true}, {'D', false, false, false, true}, {'S', false, false, false, true},
      {'P', false, false, false, false}, {'R', false, false, false, false}, {'T', false, false, false, false},
      {'N', false, false, true, false}, {' ', false, false, true, false},  {'E', false, false, true, false},
      {'S', true, true, true, true},    {'S', true, false, false, true},   {'D', true, true, true, true},
      {'Y', true, true, false, true},
  };
  const auto& parser = Parse("123 MAIN ST");
  for (const Row& row : rows) {
    Confirmation c;
    c.prefs.DPVFailurePref = row.failurePref;
    // Type 2 makes the output a high-rise; otherwise it keeps type 10 from StreetOutput.
    if (row.highRise) c.output.MatchType = 2;
    c.dpv.answer.confirmation = row.letter;
    c.Run(parser);
    EXPECT_EQ(c.output.ZipPlus4Withdrawn, row.withdrawn ? 1 : 0) << row.letter << row.failurePref << row.highRise;
    EXPECT_EQ(c.output.AddOn.empty(), row.withdrawn) << row.letter;
    // A withdrawal overrides the letter: 'S' with the preference on a high-rise would confirm, yet
    // DPVCoded must be 0 because the add-on is gone.
    EXPECT_EQ(c.output.DPVCoded, row.confirmed && !row.withdrawn ? 1 : 0) << row.letter;
    EXPECT_EQ(c.output.DPVFallback, 0) << row.letter;
  }
}

TEST_F(ConfirmDPVTest, FallbackByLetterPreferenceAndLevel) {
  const auto& parser = Parse("123 MAIN ST");
  // A weak location match: a dropped word and another ZIP Code.
  const auto weak = [](Confirmation& c) {
    // The two defects together cause the fallback at levels 0, 1 and 2, but not at level 3 or in a
    // unique ZIP.
    c.answer.LocationMatch.Score.droppedWord = 1;
    c.answer.LocationMatch.ZipMatchesInput = 0;
  };
  struct Row {
    const char* what;
    std::function<void(Confirmation&)> change;
    bool fallback;
  };
  const std::vector<Row> rows = {
      {"N with the preference, doubtful grade",
       [](Confirmation& c) {
         // Fallback by letter takes all three conditions: this preference, a failing letter and a
         // doubtful match. The next two rows each take one away, the low grade and then the
         // preference, and expect no fallback.
         c.prefs.ReturnInputAddressOnUnconfirmedDPV = true;
         c.answer.LocationMatch.Score.kind = 3;
         c.dpv.answer.confirmation = 'N';
       },
       true},
      {"N with the preference, clean match", [](Confirmation& c) {
         c.prefs.ReturnInputAddressOnUnconfirmedDPV = true;
         c.dpv.answer.confirmation = 'N';
       },
       false},
      {"N without the preference", [](Confirmation& c) {
         c.answer.LocationMatch.Score.kind = 3;
         c.dpv.answer.confirmation = 'N';
       },
       false},
      {"S on a high-rise with the preference", [](Confirmation& c) {
         c.prefs.ReturnInputAddressOnUnconfirmedDPV = true;
         c.answer.LocationMatch.Score.kind = 3;
         c.output.MatchType = 3;
         c.dpv.answer.confirmation = 'S';
       },
       true},
      {"weak at level 0", [&](Confirmation& c) { weak(c); c.prefs.MATCHING_LOGIC_LEVEL = 0; }, true},
      {"weak at level 1", [&](Confirmation& c) { weak(c); }, true},
      {"weak at level 2", [&](Confirmation& c) { weak(c); c.prefs.MATCHING_LOGIC_LEVEL = 2; }, true},
      {"weak at another level", [&](Confirmation& c) { weak(c); c.prefs.MATCHING_LOGIC_LEVEL = 3; }, false},
      {"weak in a unique ZIP", [&](Confirmation& c) { weak(c); c.output.LastLineFlag = 1; }, false},
      {"doubtful only: a dropped word with a mismatch", [](Confirmation& c) {
         // The ZIP Code still matches here, unlike in the weak match. A dropped word with only a
         // suffix mismatch is enough for the fallback at level 0, as the last row shows, but not
         // at level 2.
         c.answer.LocationMatch.Score.droppedWord = 1;
         c.answer.LocationMatch.SuffixMatched = 0;
         c.prefs.MATCHING_LOGIC_LEVEL = 2;
       },
       false},
      {"doubtful at level 0", [](Confirmation& c) {
         c.answer.LocationMatch.Score.droppedWord = 1;
         c.answer.LocationMatch.SuffixMatched = 0;
         c.prefs.MATCHING_LOGIC_LEVEL = 0;
       },
       true},
  };
  for (const Row& row : rows) {
    Confirmation c;
    // Set before the row's change so that a row can replace it. Rows that keep 'Y' show that a
    // poor match falls back to the input even when the lookup confirms the address.
    c.dpv.answer.confirmation = 'Y';
    row.change(c);
    c.Run(parser);
    EXPECT_EQ(c.output.DPVFallback, row.fallback ? 1 : 0) << row.what;
    // A fallback must take the ZIP+4 with it. The reverse does not hold, so other rows are not
    // checked: 'N' without the preference withdraws the ZIP+4 and does not fall back.
    if (row.fallback) {
      EXPECT_EQ(c.output.ZipPlus4Withdrawn, 1) << row.what;
    }
  }
}

// Asks the level 1 decision directly, without a lookup, so the result depends on the location
// match alone.
TEST_F(ConfirmDPVTest, LevelOneRules) {
  const auto& parser = Parse("123 MAIN ST");
  struct Row {
    const char* what;
    std::function<void(ML::CLocationMatch&)> change;
    bool returnsInput;
  };
  const std::vector<Row> rows = {
      {"clean", [](ML::CLocationMatch&) {}, false},
      {"other ZIP and suffix", [](ML::CLocationMatch& m) {
         m.ZipMatchesInput = 0;
         m.SuffixMatched = 0;
       },
       true},
      {"suffix missing in the input", [](ML::CLocationMatch& m) {
         m.ZipMatchesInput = 0;
         m.SuffixMatched = 0;
         // The same two mismatches as in the row before, but a suffix the input never had does not
         // count against the match. Only the other ZIP Code remains, which is not enough.
         m.SuffixMissingInInput = 1;
       },
       false},
      {"grade 3, one mismatch", [](ML::CLocationMatch& m) {
         m.Score.kind = 3;
         m.PredirMatched = 0;
       },
       false},
      {"grade 2, no differing words", [](ML::CLocationMatch& m) {
         m.Score.kind = 2;
         m.PredirMatched = 0;
       },
       false},
      {"grade 2, more differing than matched words", [](ML::CLocationMatch& m) {
         m.Score.kind = 2;
         m.PredirMatched = 0;
         // The two rows with distances share grade, predirectional mismatch and code distance 3.
         // The text distance decides: 5 returns the input, 2 keeps the answer.
         m.Score.codeDistance.distance = 3;
         m.Score.textDistance.distance = 5;
       },
       true},
      {"grade 2, close spelling", [](ML::CLocationMatch& m) {
         m.Score.kind = 2;
         m.PredirMatched = 0;
         m.Score.codeDistance.distance = 3;
         m.Score.textDistance.distance = 2;
       },
       false},
  };
  ML::CMatchingPrefs prefs;
  prefs.MATCHING_LOGIC_LEVEL = 1;
  FakeLastLine lastLine;
  for (const Row& row : rows) {
    // Each row starts from a fresh candidate, so the defects of earlier rows do not add up.
    ML::CAnswerCandidate answer = Candidate();
    row.change(answer.LocationMatch);
    EXPECT_EQ(Matcher::ShouldReturnInput(prefs, ML::CMatchingOutput(), answer, lastLine, parser), row.returnsInput)
        << row.what;
  }
}

TEST_F(ConfirmDPVTest, QueryOfAHighRiseAnswerWithAPoundSign) {
  const auto& parser = Parse("123 MAIN ST");
  Confirmation single;
  single.output.MatchType = 2;
  single.leftover = "# 12";
  single.Run(parser);
  EXPECT_EQ(single.dpv.last.pmbDesignator, "#");
  // The number is passed on with its pound sign, not as a bare "12". It goes into the query alone:
  // the output's PMB number must stay empty.
  EXPECT_EQ(single.dpv.last.pmbNumber, "# 12");
  EXPECT_FALSE(single.dpv.last.twoPoundSigns);
  EXPECT_TRUE(single.output.PMBNumber.empty());

  Confirmation two;
  two.output.MatchType = 2;
  two.leftover = "# 12 # 14";
  two.Run(parser);
  // With two pound signs it is open which one names the mailbox, so none is passed as PMB; the
  // flag is set in both the query and the output instead.
  EXPECT_EQ(two.dpv.last.pmbDesignator, "");
  EXPECT_TRUE(two.dpv.last.twoPoundSigns);
  EXPECT_EQ(two.output.TwoPoundSigns, 1);

  // The same leftover text on a street record (type 10) is not taken as a PMB, so the rule depends
  // on the match type.
  Confirmation street;
  street.leftover = "# 12";
  street.Run(parser);
  EXPECT_EQ(street.dpv.last.pmbDesignator, "");
}

TEST_F(ConfirmDPVTest, QueryTakesTheUnitOfTheAnswerWithoutTheSecondary) {
  const auto& parser = Parse("123 MAIN ST");
  Confirmation c;
  c.output.UnitDesignator = "APT";
  c.output.UnitNumber = "5";
  c.output.PMBDesignator = "PMB";
  c.output.PMBNumber = "12";
  // The two answers get different units so that the source shows: the unit must come from this one
  // (STE 9), while the PMB comes from the output (PMB 12), as this one has none.
  c.plain = StreetOutput(123);
  c.plain->UnitDesignator = "STE";
  c.plain->UnitNumber = "9";
  c.Run(parser);
  ASSERT_EQ(c.dpv.calls, 1);
  EXPECT_EQ(c.dpv.last.unitDesignator, "STE");
  EXPECT_EQ(c.dpv.last.unitNumber, "9");
  EXPECT_EQ(c.dpv.last.pmbDesignator, "PMB");
  EXPECT_EQ(c.dpv.last.pmbNumber, "12");
}

TEST_F(ConfirmDPVTest, LookupChoiceAndOutputFlags) {
  const auto& parser = Parse("123 MAIN ST");
  Confirmation dsf;
  // DPV is still enabled by the constructor. With both on, DSF2 is asked and the DPV lookup is not
  // called at all.
  dsf.prefs.dsf2Enabled = true;
  dsf.dsf2.answer.confirmation = 'Y';
  dsf.Run(parser);
  EXPECT_EQ(dsf.dsf2.calls, 1);
  EXPECT_EQ(dsf.dpv.calls, 0);

  Confirmation off;
  off.prefs.dpvEnabled = false;
  off.Run(parser);
  EXPECT_EQ(off.dpv.calls, 0);
  // With confirmation off the missing letter has no effect, whereas a blank letter from a lookup
  // withdraws the ZIP+4.
  EXPECT_EQ(off.output.ZipPlus4Withdrawn, 0);

  Confirmation suppressed;
  suppressed.output.AddOnSuppressed = 1;
  suppressed.dpv.answer.confirmation = 'Y';
  suppressed.Run(parser);
  EXPECT_EQ(suppressed.output.DPVCoded, 0);

  Confirmation f1;
  f1.output.MatchedToDefault = 1;
  f1.dpv.answer.confirmation = 'Y';
  f1.dpv.answer.footnotes = "AAF1";
  f1.Run(parser);
  EXPECT_EQ(f1.output.MatchedToDefault, 0);
  EXPECT_EQ(f1.output.DPVFootnotes, "AAF1");

  Confirmation x;
  // A letter 'X' already in the output is final: the scripted 'N' would otherwise replace it and
  // withdraw the ZIP+4.
  x.output.DPVConfirmation = 'X';
  x.dpv.answer.confirmation = 'N';
  x.Run(parser);
  EXPECT_EQ(x.output.DPVConfirmation, 'X');
  EXPECT_EQ(x.output.ZipPlus4Withdrawn, 0);
}

// Every field of a query, in the order the query keeps them.
std::string QueryFields(const ML::CDPVQuery& q) {
  // Each text field ends in a bar, so an empty field or a value in its neighbour's place changes
  // the result. The record letter and seven flag digits follow: "S1000000" is a street record with
  // just the carrier route flag set.
  std::string text;
  for (const std::string* field : {&q.zip, &q.addOn, &q.primary, &q.predirectional, &q.street, &q.suffix,
                                   &q.postdirectional, &q.unitNumber, &q.unitDesignator, &q.pmbDesignator,
                                   &q.pmbNumber}) {
    text += *field + '|';
  }
  text += q.recordLetter;
  for (const bool flag : {q.hasCarrierRoute, q.twoPoundSigns, q.uniqueZip, q.military, q.addOnSuppressed,
                          q.secondaryLineTest, q.passThrough}) {
    text += flag ? '1' : '0';
  }
  return text;
}

TEST(DPVQueryTest, FieldsFromTheAnswerAndFromTheSecondaryGiven) {
  // The order here is designator, then number, while QueryFields writes the unit's number first.
  // "STE", "9" therefore appears as "9|STE" in the expected text, but the PMB keeps its order as
  // "#|# 14".
  const ML::CDPVQuerySecondary given{"STE", "9", "#", "# 14"};
  struct Row {
    const char* what;
    std::function<void(ML::CMatchingOutput&, FakeLastLine&)> change;
    bool answersOwnSecondary;
    bool secondaryLineTest;
    const char* fields;
  };
  const std::vector<Row> rows = {
      {"the answer's own unit and PMB", [](ML::CMatchingOutput&, FakeLastLine&) {}, true, false,
       "12345|6789|123|N|MAIN|ST|SW|5|APT|PMB|12|S1000000"},
      {"the secondary given", [](ML::CMatchingOutput&, FakeLastLine&) {}, false, false,
       "12345|6789|123|N|MAIN|ST|SW|9|STE|#|# 14|S1000000"},
      {"every flag set, high-rise",
       [](ML::CMatchingOutput& o, FakeLastLine& lastLine) {
         o.MatchType = 2;
         o.TwoPoundSigns = 1;
         o.LastLineFlag = 1;
         o.AddOnSuppressed = 1;
         o.MatchedToDefault = 1;
         lastLine.military = true;
       },
       false, true, "12345|6789|123|N|MAIN|ST|SW|9|STE|#|# 14|H1111111"},
      {"no carrier route: no record letter",
       [](ML::CMatchingOutput& o, FakeLastLine&) { o.CarrierRoute.clear(); }, true, false,
       "12345|6789|123|N|MAIN|ST|SW|5|APT|PMB|12| 0000000"},
  };
  // One query written over row after row (as the engine keeps one per
  // thread) holds each row's fields alone: the flags of the row before go.
  ML::CDPVQuery kept;
  // The order of the rows counts for the kept query: the row without a carrier route comes right
  // after the one with all flags set, so a flag or the letter 'H' left over would show.
  for (const Row& row : rows) {
    ML::CMatchingOutput answer = StreetOutput(123);
    answer.PreDirectional = "N";
    answer.StreetName = "MAIN";
    answer.Suffix = "ST";
    answer.PostDirectional = "SW";
    answer.UnitDesignator = "APT";
    answer.UnitNumber = "5";
    answer.PMBDesignator = "PMB";
    answer.PMBNumber = "12";
    FakeLastLine lastLine;
    // Has to run after the fields are filled, since a row may clear one of them, and before the
    // secondary is taken from the answer.
    row.change(answer, lastLine);
    const ML::CDPVQuerySecondary secondary = row.answersOwnSecondary ? ML::CDPVQuerySecondary::Of(answer) : given;
    EXPECT_EQ(QueryFields(ML::BuildDPVQuery(answer, secondary, lastLine, row.secondaryLineTest)), row.fields)
        << row.what;
    // The second form writes into a query the caller owns. It must give the same text as the form
    // above that returns a new one.
    ML::BuildDPVQuery(answer, secondary, lastLine, row.secondaryLineTest, kept);
    EXPECT_EQ(QueryFields(kept), row.fields) << row.what << ", written over the query of the row before";
  }
}

}  // namespace
