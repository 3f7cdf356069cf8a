/*
 * Checks how filter criteria decide which city names and ZIP Codes pass. Plain city text is
 * compared by its letters, while a sounds-like search compares phonetic codes made by the matching
 * module. Setting a text does not by itself give a code, so the tests set the module and the text
 * first, then call the update method, and only then match or read the code. ZIP text takes no such
 * step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "addressbrowsing/FilterCriteria.h"
#include "matchinglogic/MatchingModule.h"

namespace {

namespace AB = AddressBrowsing;

struct NameCase {
  const char* typed;
  bool soundsLike;
  bool withModule;
  const char* name;
  bool passes;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.typed << (c.soundsLike ? " like " : " ") << c.name; }

class CityNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CityNameTest, NamesPassWhenTheyBeginLikeTheTypedText) {
  AB::CFilterCriteria criteria;
  if (GetParam().withModule) criteria.m_module = std::make_shared<AddressMatching::MatchingLogic::CMatchingModule>();
  criteria.m_soundsLike = GetParam().soundsLike ? 1 : 0;
  criteria.m_cityText = GetParam().typed;
  // The code is derived from the text through the module, so this call has to follow both
  // assignments.
  criteria.UpdateCityCode();
  EXPECT_EQ(criteria.MatchesCityName(GetParam().name), GetParam().passes) << GetParam().name;
}

// The typed text must be a prefix of the name, whatever the case: SPR passes springfield but
// neither WEST SPRINGFIELD, where it stands later, nor SP, which is shorter. Codes follow the same
// prefix rule, so FILADELFIANS fails against PHIL because the typed code runs on past the code of
// the name.
INSTANTIATE_TEST_SUITE_P(Names, CityNameTest,
                         ::testing::Values(NameCase{"", false, false, "ANYTHING", true},
                                           NameCase{"SPR", false, true, "SPRINGFIELD", true},
                                           NameCase{"SPR", false, true, "WEST SPRINGFIELD", false},
                                           NameCase{"SPR", false, true, "SP", false},
                                           NameCase{"SPR", false, true, "springfield", true},
                                           // Sounds-like: the codes decide, not the letters.
                                           NameCase{"FILA", true, true, "PHILADELPHIA", true},
                                           NameCase{"FILA", true, true, "SPRINGFIELD", false},
                                           NameCase{"FILADELFIANS", true, true, "PHIL", false},
                                           // Without a module both codes are empty: every name passes.
                                           NameCase{"FILA", true, false, "SPRINGFIELD", true}));

struct ZipCase {
  const char* typed;
  const char* zip;
  bool passes;
};

void PrintTo(const ZipCase& c, std::ostream* os) { *os << c.typed << " " << c.zip; }

class ZipTextTest : public ::testing::TestWithParam<ZipCase> {};

TEST_P(ZipTextTest, ZipCodesPassWhenTheyBeginWithTheTypedText) {
  AB::CFilterCriteria criteria;
  criteria.m_zipText = GetParam().typed;
  EXPECT_EQ(criteria.MatchesZip(GetParam().zip), GetParam().passes);
}

// Digits are compared as text from the left: 021 fits 02134 but not 20134, and 021345 fails
// because it is longer than the ZIP Code. Empty text passes.
INSTANTIATE_TEST_SUITE_P(Zips, ZipTextTest,
                         ::testing::Values(ZipCase{"", "02134", true}, ZipCase{"021", "02134", true},
                                           ZipCase{"021", "20134", false}, ZipCase{"021345", "02134", false},
                                           ZipCase{"02134", "02134", true}));

TEST(FilterCriteriaTest, CodesAreEmptyForEmptyTextsAndTheStreetCodeIsInCapitals) {
  AB::CFilterCriteria criteria;
  criteria.m_module = std::make_shared<AddressMatching::MatchingLogic::CMatchingModule>();
  criteria.UpdateCityCode();
  criteria.UpdateStreetCode();
  EXPECT_TRUE(criteria.m_cityPhoneticCode.IsEmpty());
  EXPECT_TRUE(criteria.m_streetPhoneticCode.IsEmpty());
  // CH and TH have lower-case codes of their own.
  criteria.m_cityText = "CHATHAM";
  criteria.m_streetText = "CHATHAM";
  criteria.UpdateCityCode();
  criteria.UpdateStreetCode();
  // An upper-case copy that differs from the city code proves that the code holds lower-case
  // letters, and the street code must equal that copy.
  platform::CString upper = criteria.m_cityPhoneticCode;
  upper.MakeUpper();
  EXPECT_NE(criteria.m_cityPhoneticCode.str(), upper.str());
  EXPECT_EQ(criteria.m_streetPhoneticCode.str(), upper.str());
  // Emptying the text and updating again must also empty the code, so that no code of the former
  // text is left over.
  criteria.m_cityText.Empty();
  criteria.UpdateCityCode();
  EXPECT_TRUE(criteria.m_cityPhoneticCode.IsEmpty());
}

}  // namespace
