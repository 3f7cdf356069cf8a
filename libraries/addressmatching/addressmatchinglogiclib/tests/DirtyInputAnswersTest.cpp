// Dirty input through the matching module's pipeline that once gave another
// address's ZIP+4, a garbled line or a result text the input contradicts:
// two cities whose names differ only by an abbreviation, a street whose
// name holds another street's name with a suffix word inside, a suffix
// written in a short form the word table lacks, words glued to the suffix,
// a last line with an unknown city or ZIP Code, a last line written after
// a comma on the delivery line, a box number outside the box ranges, a firm
// line above the delivery line of a block, and rural routes in every
// spelling of their route words.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "PipelineFixtures.h"
#include "testing/sample_dictionary.h"
#include "testing/sample_states.h"

namespace {

using namespace pipeline_fixtures;

constexpr std::int32_t kSuffixChanged = 0x04;

// APACHE JCT (85219) files NW SUNSET AVE, APACHE JUNCTION (85220) files NW
// SUNSET CIR; each has boxes 1-99. In SPRINGFIELD 62704: UNION CREEK CT,
// UNION CREEK CHERRY CT and OLD MILL CT.
void AddDirtyInputStreets(testkit::StreetCorpus& corpus) {
  testkit::AddressCas& cas = corpus.cas;
  const std::int32_t arizona = testkit::SampleStateOf("AZ").wordId;
  const auto addCity = [&](const char* name, std::int32_t zip) {
    const auto area = static_cast<std::int32_t>(cas.financeAreas.size());
    cas.financeAreas.push_back({});
    testkit::CasCity city;
    city.name = name;
    city.stateId = arizona;
    city.stateNames = {{name, false, 'A'}};
    city.zips = {{zip, true, area, 0}};
    cas.cities.push_back(city);
    cas.zipCodes.push_back({zip, area, 0, 0, false, false, arizona, -1});
  };
  addCity("APACHE JCT", 85219);
  addCity("APACHE JUNCTION", 85220);
  const auto addStreet = [&](std::int32_t zip, const char* name, const char* suffix, const char* predir,
                             const char* low, const char* high, std::int32_t addOn, const std::string& line) {
    testkit::CasLocation location = CorpusLocation(
        zip, testkit::SampleSemanticId(suffix), {testkit::StreetCorpusRecord('S', low, high, 2, addOn, "C001")});
    if (std::string(predir) == "NW") location.wordCode1 = 7;
    testkit::AddCorpusStreet(corpus, name, {location});
    const std::string zipText = std::to_string(zip);
    corpus.addresses.push_back({line, "", "", zipText, std::to_string(addOn), "C001", 'S'});
  };
  addStreet(85219, "SUNSET", "AVENUE", "NW", "101", "199", 1234, "101 NW SUNSET AVE");
  addStreet(85220, "SUNSET", "CIRCLE", "NW", "101", "199", 5678, "101 NW SUNSET CIR");
  addStreet(62704, "UNION CREEK", "COURT", "", "101", "199", 6185, "111 UNION CREEK CT");
  addStreet(62704, "UNION CREEK CHERRY", "COURT", "", "101", "199", 7337, "111 UNION CREEK CHERRY CT");
  addStreet(62704, "OLD MILL", "COURT", "", "201", "299", 7401, "229 OLD MILL CT");
  for (const std::int32_t zip : {85219, 85220}) {
    testkit::CasPlus4Record box = testkit::StreetCorpusRecord('P', "1", "99", 0, zip == 85219 ? 4001 : 7001, "B001");
    box.addOnHigh = box.addOnLow + 98;
    testkit::AddCorpusStreet(corpus, "PO BOX", {CorpusLocation(zip, -1, {box})});
    corpus.addresses.push_back({"PO BOX 5", "", "", std::to_string(zip), zip == 85219 ? "4005" : "7005", "B001", 'P'});
  }
}

struct AnswerRow {
  std::string line1;
  const char* lastLine;
  const char* zip4;     // the ZIP+4 the answer must give
  const char* written;  // its address line 1
  std::int32_t code;
};

class DirtyInputAnswersTest : public PipelineTest {
 protected:
  DirtyInputAnswersTest() : PipelineTest(AddDirtyInputStreets) {}

  ML::CMatchingOutput ProcessBlock(const std::string& block) {
    ML::CMatchingInput input;
    input.AddressBlock = block;
    return Process(input);
  }

  // Each row's lines as address line 1 and last line.
  void ExpectAnswers(std::initializer_list<AnswerRow> rows) {
    for (const AnswerRow& row : rows) {
      SCOPED_TRACE(row.line1.substr(0, 40) + " | " + row.lastLine);
      const ML::CMatchingOutput out = Process(PipelineInput(row.line1, row.lastLine));
      EXPECT_FALSE(error.IsError()) << error.message;
      EXPECT_EQ(out.GetZipPlus4Text(), row.zip4);
      EXPECT_EQ(out.AddressLine1, row.written);
      EXPECT_EQ(out.ResultCode, row.code);
    }
  }
};

// The city written APACHE JCT is the city filed so, not APACHE JUNCTION,
// whose name JCT also abbreviates; and with the ZIP Code outside the city
// written, that ZIP Code's exact record beats the city's record of another
// suffix.
TEST_F(DirtyInputAnswersTest, ACityOneAbbreviationFromAnotherKeepsItsOwnZipCode) {
  ExpectAnswers({
      {"101 NW SUNSET AVE", "APACHE JCT AZ 85219", "85219-1234", "101 NW SUNSET AVE", 0},
      {"101 NW SUNSET AVE", "APACHE JCT AZ", "85219-1234", "101 NW SUNSET AVE", 25},
      {"101 NW SUNSET AVE", "APACHE JUNCTION AZ 85219", "85219-1234", "101 NW SUNSET AVE", 21},
      {"101 NW SUNSET CIR", "APACHE JUNCTION AZ 85220", "85220-5678", "101 NW SUNSET CIR", 0},
      {"PO BOX 5", "APACHE JCT AZ 85219", "85219-4005", "PO BOX 5", 0},
      {"PO BOX 5", "APACHE JUNCTION AZ 85220", "85220-7005", "PO BOX 5", 0},
  });
  const ML::CMatchingOutput out = Process(PipelineInput("PO BOX 5", "APACHE JCT AZ 85219"));
  EXPECT_EQ(out.City, "APACHE JCT");
}

// A last word that shortens a suffix the word table does not list (CRT for
// COURT) is the suffix, not an extra word: the suffix word before it (CREEK)
// belongs to the street's name, and the answer is the street of all the
// name's words, without the short form kept beside the suffix.
TEST_F(DirtyInputAnswersTest, AShortenedSuffixEndsTheStreetItFollows) {
  ExpectAnswers({
      {"111 UNION CRK CHERRY CRT", "SPRINGFIELD IL 62704", "62704-7337", "111 UNION CREEK CHERRY CT", 0},
      {"111 UNION CREEK CHERRY CRT", "SPRINGFIELD IL 62704", "62704-7337", "111 UNION CREEK CHERRY CT", 32},
      {"229 OLD MILL CRT", "SPRINGFIELD IL 62704", "62704-7401", "229 OLD MILL CT", 0},
      {"111 UNION CREEK CT", "SPRINGFIELD IL 62704", "62704-6185", "111 UNION CREEK CT", 0},
      // Words after the suffix are kept, in the order written.
      {"111 UNION CREEK CHERRY XYZ", "SPRINGFIELD IL 62704", "62704-6185", "111 UNION CREEK CT CHERRY XYZ", 63},
  });
}

// The corpus's RR 2 BOX 17 (62701-5001) in the spellings of its route words
// that the word table holds: the words of RURAL ROUTE and the letters of RR
// written apart read as RR does.
TEST_F(DirtyInputAnswersTest, EverySpellingOfTheRuralRouteIsTheRoute) {
  ExpectAnswers({
      {"RR 2 BOX 17", "SPRINGFIELD IL 62701", "62701-5001", "RR 2 BOX 17", 0},
      {"RURAL ROUTE 2 BOX 17", "SPRINGFIELD IL 62701", "62701-5001", "RR 2 BOX 17", 0},
      {"R R 2 BOX 17", "SPRINGFIELD IL 62701", "62701-5001", "RR 2 BOX 17", 0},
      {"RR 2 BX 17", "SPRINGFIELD IL 62701", "62701-5001", "RR 2 BOX 17", 0},
      {"RR2 BOX 17", "SPRINGFIELD IL 62701", "62701-5001", "RR 2 BOX 17", 0},
      {"RFD 2 BOX 17", "SPRINGFIELD IL 62701", "62701-5001", "RR 2 BOX 17", 0},
  });
}

// Letters glued to the suffix that no reading keeps are a change of the
// suffix, reported as such; letters kept as extra words change nothing.
TEST_F(DirtyInputAnswersTest, TextGluedToTheSuffixAndDroppedIsReported) {
  ExpectAnswers({
      {"151 MAIN STXXX", "SPRINGFIELD IL 62704", "62704-1002", "151 MAIN ST", 63},
      {"151 MAIN STREETWISE", "SPRINGFIELD IL 62704", "62704-1002", "151 MAIN ST", 63},
      {"151 MAIN ST" + std::string(10000, 'A'), "SPRINGFIELD IL 62704", "62704-1002", "151 MAIN ST", 63},
      {"151 MAIN ST XXX", "SPRINGFIELD IL 62704", "62704-1002", "151 MAIN ST XXX", 0},
  });
  const ML::CMatchingOutput out = Process(PipelineInput("151 MAIN STXXX", "SPRINGFIELD IL 62704"));
  EXPECT_EQ(out.JobFileStatusCode & kSuffixChanged, kSuffixChanged);
}

// An unmatched address gets the text of what its last line does give: a
// city the data does not know is invalid, not missing; a ZIP Code given but
// unknown is invalid, not missing; a box number outside the box ranges of a
// PO Box found is an invalid primary number.
TEST_F(DirtyInputAnswersTest, ErrorTextsFollowTheInput) {
  ExpectAnswers({
      {"1600 PENNSYLVANIA AVE NW", "WASHINGTON DC 20500", "20500", "1600 PENNSYLVANIA AVE NW", 218},
      {"151 MAIN ST", "WASHINGTON DC", "", "151 MAIN ST", 220},
      {"151 MAIN ST", "XYZ IL", "", "151 MAIN ST", 220},
      {"PO BOX 123", "SPRINGFIELD IL 62704", "62704", "PO BOX 123", 411},
      {"PO BOX 123", "SPRINGFIELD IL 62701", "62701", "PO BOX 123", 411},
  });
}

// A last line written after a comma on the one delivery line, as a block of
// one line or as address line 1 alone, is read as the last line; a block of
// one line without it cannot be cut (114), whatever its words.
TEST_F(DirtyInputAnswersTest, ALastLineAfterACommaOnTheDeliveryLine) {
  for (const bool block : {true, false}) {
    SCOPED_TRACE(block ? "block" : "fields");
    const ML::CMatchingOutput out = block ? ProcessBlock("151 MAIN ST, SPRINGFIELD IL 62704")
                                          : Process(PipelineInput("151 MAIN ST, SPRINGFIELD IL 62704", ""));
    EXPECT_EQ(out.GetZipPlus4Text(), "62704-1002");
    EXPECT_EQ(out.AddressLine1, "151 MAIN ST");
    EXPECT_EQ(out.ResultCode, 0);
  }
  EXPECT_EQ(ProcessBlock("151 MAIN ST SPRINGFIELD IL 62704").ResultCode, 114);
}

// A block's firm line above its delivery line is kept as the firm, as
// field input keeps it.
TEST_F(DirtyInputAnswersTest, ABlockKeepsItsFirmLine) {
  const ML::CMatchingOutput out = ProcessBlock("ACME CORP\r\n151 MAIN ST\r\nSPRINGFIELD IL 62704");
  EXPECT_EQ(out.GetZipPlus4Text(), "62704-1002");
  EXPECT_EQ(out.AddressLine1, "151 MAIN ST");
  EXPECT_EQ(out.Business, "ACME CORP");
}

}  // namespace
