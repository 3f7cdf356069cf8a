/*
 * Checks the state names, the address vocabulary and the constant texts. State names and
 * vocabulary exist only between their load and unload calls, which the fixture or the test itself
 * makes; the constant texts are read without loading. The sort index and the multi-word references
 * both point back to state rows by number, so adding, removing or moving a row changes the
 * expected numbers in several tests at once.
 */
#include "plenzor/modules/reference_lists.h"

#include <ostream>

#include <gtest/gtest.h>

#include "platform/text.h"

namespace plenzor::shared {
namespace {

class StateNames : public ::testing::Test {
 protected:
  void SetUp() override { LoadStateNames(); }
  void TearDown() override { UnloadStateNames(); }

  // Compares with exact case, although the list is ordered without regard to case. The pointer
  // leads into the loaded list, so use it before TearDown, and check for null when the word may be
  // absent.
  static const TMultiWordRef* RefOf(const std::string& word) {
    for (const TMultiWordRef& ref : MultiWordRefs()) {
      if (ref.Word == word) return &ref;
    }
    return nullptr;
  }
};

TEST_F(StateNames, RowsCodesAndBounds) {
  ASSERT_EQ(StateInfos().size(), 185u);
  ASSERT_EQ(StateCodes().Count(), 74);
  EXPECT_EQ(StateCodes().Strings(0), "AA");
  EXPECT_EQ(StateCodes().Strings(73), "YT");
  EXPECT_EQ(StateInfos()[0].Name, "ALA");
  EXPECT_EQ(StateInfos()[184].Name, "YUKON");
  EXPECT_EQ(StateInfos()[184].Code, "YT");
}

struct RowCase {
  int row;
  const char* code;
  const char* name;
};

void PrintTo(const RowCase& c, std::ostream* out) { *out << c.row; }

// WithParamInterface adds the parameter without the second Test base that TestWithParam would
// bring, so the load and unload of StateNames run around every row.
class StateRows : public StateNames, public ::testing::WithParamInterface<RowCase> {};

TEST_P(StateRows, AsStored) {
  const auto& info = StateInfos().at(static_cast<std::size_t>(GetParam().row));
  EXPECT_EQ(info.Code, GetParam().code);
  EXPECT_EQ(info.Name, GetParam().name);
}

// Misspelled names such as "PENSYLVANIA" are part of the data and lead to the right code;
// correcting them in the table breaks these cases. Rows 77 and 105 hold the same name twice, so a
// name does not identify a single row.
INSTANTIATE_TEST_SUITE_P(Cases, StateRows,
                         ::testing::Values(RowCase{77, "NC", "N CAR"}, RowCase{105, "NC", "N CAR"},
                                           RowCase{79, "ND", "N DAK"}, RowCase{109, "ND", "N DAK"},
                                           RowCase{16, "BC", "British Columbia"}, RowCase{2, "AL", "ALABAMBA"},
                                           RowCase{20, "CO", "COLARADO"}, RowCase{26, "CT", "CONNETICUT"},
                                           RowCase{72, "MS", "MISSIPPI"}, RowCase{130, "PA", "PENSYLVANIA"},
                                           RowCase{146, "SK", "SASKATCHUAN"}, RowCase{153, "TN", "TENESEE"},
                                           RowCase{178, "WV", "WEST VIRGINA"}, RowCase{133, "QC", "PQ"}));

TEST_F(StateNames, SortIndexOrdersNamesIgnoringCase) {
  const auto& index = StateSortIndex();
  ASSERT_EQ(index.size(), 185u);
  // With 185 entries, all 185 bits can only be set if each row occurs exactly once. A row number
  // of 185 or more makes set() throw.
  std::bitset<185> seen;
  for (std::size_t i = 0; i < index.size(); ++i) {
    seen.set(index[i]);
    if (i > 0) {
      // Equal neighbours are allowed because names such as "N CAR" occur more than once.
      EXPECT_LE(platform::CompareNoCaseAscii(StateInfos()[index[i - 1]].Name, StateInfos()[index[i]].Name), 0) << i;
    }
  }
  EXPECT_TRUE(seen.all());
  EXPECT_EQ(StateInfos()[index[0]].Name, "ALA");
  // Equal names: both copies of "N CAR" stand next to each other.
  std::vector<int> nCar;
  for (std::uint8_t row : index) {
    if (StateInfos()[row].Name == "N CAR") nCar.push_back(row);
  }
  EXPECT_EQ(nCar.size(), 2u);
}

TEST_F(StateNames, MultiWordReferences) {
  const auto& refs = MultiWordRefs();
  ASSERT_EQ(refs.size(), 31u);
  EXPECT_EQ(refs.front().Word, "AMERICAS");
  EXPECT_EQ(refs.back().Word, "YORK");
  // The strict comparison also rules out two entries that differ only in case.
  for (std::size_t i = 1; i < refs.size(); ++i) EXPECT_LT(platform::CompareNoCaseAscii(refs[i - 1].Word, refs[i].Word), 0);

  const TMultiWordRef* car = RefOf("CAR");
  ASSERT_NE(car, nullptr);
  // Bit n stands for row n. The 192 bits exceed the 185 rows, so the top seven stay clear.
  // Comparing whole sets also catches a row too many, which testing single bits would miss.
  std::bitset<192> expected;
  for (int row : {77, 105, 106, 140, 147}) expected.set(static_cast<std::size_t>(row));
  EXPECT_EQ(car->States, expected);

  const TMultiWordRef* dak = RefOf("DAK");
  ASSERT_NE(dak, nullptr);
  EXPECT_TRUE(dak->States.test(79) && dak->States.test(109));

  // Spelled as in the first name that ends in it.
  EXPECT_EQ(RefOf("COLUMBIA"), nullptr);
  // Row 16, "British Columbia", sets the spelling, so the search in capitals above finds nothing.
  // Rows 31 and 32 share this one entry.
  const TMultiWordRef* columbia = RefOf("Columbia");
  ASSERT_NE(columbia, nullptr);
  EXPECT_TRUE(columbia->States.test(16) && columbia->States.test(31) && columbia->States.test(32));
  EXPECT_EQ(columbia->States.count(), 3u);

  const TMultiWordRef* americas = RefOf("AMERICAS");
  EXPECT_EQ(americas->States.count(), 1u);
  EXPECT_TRUE(americas->States.test(11));
  // Row 1 must be in no set, as a name of one word has no last word to refer to.
  for (const TMultiWordRef& ref : refs) EXPECT_FALSE(ref.States.test(1)) << ref.Word;  // ALABAMA
}

TEST(StateNamesLifecycle, EmptyAfterUnload) {
  LoadStateNames();
  UnloadStateNames();
  EXPECT_TRUE(StateInfos().empty());
  EXPECT_TRUE(MultiWordRefs().empty());
  EXPECT_EQ(StateCodes().Count(), 0);
}

TEST(VocabularyTest, CountsAndLengthsDerivedAtLoad) {
  LoadVocabulary();
  const AddressVocabulary& v = Vocabulary();
  EXPECT_EQ(v.streetWordCount, 9);
  EXPECT_EQ(v.streetTypeCount, 15);
  ASSERT_EQ(v.abbreviationPairs.size(), 63u);
  ASSERT_EQ(v.abbreviationLengths.size(), 63u);
  EXPECT_STREQ(v.abbreviationPairs[0].shortForm, " PKY ");
  // Lengths include the surrounding blanks: " PKY " counts 5. The difference is long minus short,
  // here 9 - 5 = 4.
  EXPECT_EQ(v.abbreviationLengths[0].shortLength, 5);
  EXPECT_EQ(v.abbreviationLengths[0].longLength, 9);
  EXPECT_EQ(v.abbreviationLengths[0].difference, 4);
  // " CIRCE" has a blank before it only.
  for (std::size_t i = 0; i < v.abbreviationPairs.size(); ++i) {
    if (std::string(v.abbreviationPairs[i].shortForm) == " CIRCE") {
      // " CIRCE" counts 6, so a difference of 2 means a long form of 8 characters.
      EXPECT_EQ(v.abbreviationLengths[i].difference, 2);
    }
  }
  // "BOX #": a longer short form gives a negative difference.
  EXPECT_EQ(v.abbreviationLengths[9].difference, -2);
  EXPECT_EQ(v.namePlacePairs.size(), 13u);
  EXPECT_EQ(v.unitWords.size(), 43u);
  EXPECT_EQ(v.unitsWithNumber.size(), 14u);
  EXPECT_EQ(v.unitsWithoutNumber.size(), 10u);
  UnloadVocabulary();
  EXPECT_EQ(Vocabulary().streetWordCount, 0);
  EXPECT_TRUE(Vocabulary().abbreviationPairs.empty());
}

TEST(ConstantTextsTest, ListSizesAndEnds) {
  const TextLists& t = ConstantTexts();
  EXPECT_EQ(t.footnoteTexts.size(), 26u);
  EXPECT_STREQ(t.footnoteTexts[25], "ZIP Move Match");
  EXPECT_EQ(t.hashErrors.size(), 14u);
  EXPECT_STREQ(t.hashErrors[0], "");
  EXPECT_EQ(t.mailCategories.size(), 18u);
  EXPECT_EQ(t.fieldTypeNames.size(), 14u);
  EXPECT_STREQ(t.fieldTypeShortNames[13], "AUTOINC");
  EXPECT_EQ(t.dpvFootnoteCodes.size(), 13u);
  EXPECT_EQ(t.returnTexts.size(), 11u);
  EXPECT_EQ(t.recordTypes.size(), 9u);
}

}  // namespace
}  // namespace plenzor::shared
