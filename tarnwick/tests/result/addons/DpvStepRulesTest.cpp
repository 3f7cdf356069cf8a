// The DPV step's text rules: which carrier routes go into the request, the
// trailing letter dropped from a primary number, the secondary words that
// need no designator, and the delivery point derived from a secondary.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "result/addons/dpv_step_rules.h"
#include "result/standardization/designator_free_secondaries.h"

namespace {

TEST(DpvStepRulesTest, OnlyRoutesC770ToC779GoIntoTheRequest) {
  struct RouteCase {
    const char* route;
    bool taken;
  };
  // The text needs at least four characters and only those count: "C77" is too short, while
  // "C7751" passes on its "C775". The fourth must be a digit, so "C7A5" fails as well.
  for (const RouteCase c : {RouteCase{"C775", true}, RouteCase{"C770", true}, RouteCase{"C779", true},
                            RouteCase{"C780", false}, RouteCase{"C769", false}, RouteCase{"C77", false},
                            RouteCase{"R777", false}, RouteCase{"C7A5", false}, RouteCase{"C7751", true},
                            RouteCase{"", false}}) {
    EXPECT_EQ(IsDpvRequestCarrierRoute(c.route), c.taken) << c.route;
  }
}

TEST(DpvStepRulesTest, TrailingLetters) {
  struct DropCase {
    std::string primary;
    bool dropped;
    std::string after;
  };
  // The cases mark the edges. A text of ten characters may lose its letter, one of eleven may not.
  // Two letters after digits keep "123AB" whole, yet "AB" gives "A", and a lone letter leaves an
  // empty text. Lower case does not count as a letter. When nothing is dropped, the text stays
  // unchanged.
  for (const DropCase& c : std::vector<DropCase>{{"123A", true, "123"}, {"123AB", false, "123AB"},
                                                 {"A", true, ""}, {"AB", true, "A"}, {"1234567890A", false, "1234567890A"},
                                                 {"123456789A", true, "123456789"}, {"123", false, "123"},
                                                 {"", false, ""}, {"12a", false, "12a"}}) {
    std::string primary = c.primary;
    EXPECT_EQ(DropTrailingLetter(primary), c.dropped) << c.primary;
    EXPECT_EQ(primary, c.after);
  }
}

TEST(DpvStepRulesTest, SeventeenWordsNeedNoDesignator) {
  // The count and the seventeen different words below pin the set together: a word added to it
  // fails here, a word taken out fails in both places.
  EXPECT_EQ(kDesignatorFreeSecondaryWords.size(), 17u);
  for (const char* word : {"BACK", "C/O", "FRONT", "FRNT", "LOBBY", "LOBB", "LOB", "MEZZANINE", "MEZ", "OFFICE",
                           "OFC", "OFF", "OFFC", "PMB", "REAR", "SIDE", "SID"}) {
    EXPECT_TRUE(IsDesignatorFreeSecondary(word)) << word;
  }
  // Words must match in full and in upper case, so "rear" and "LOBBYS" are refused, and so is the
  // empty text.
  for (const char* word : {"APT", "rear", "LOBBYS", "", "BSMT", "UPPR"}) EXPECT_FALSE(IsDesignatorFreeSecondary(word)) << word;
}

TEST(DpvStepRulesTest, TheCodeTextOfASecondaryDeliveryPoint) {
  struct CodeCase {
    char confirmation;
    const char* secondary;
    const char* designator;
    const char* primary;
    std::optional<std::string> text;
  };
  // With 'Y' the secondary comes first, then the designator, then the part of the primary number
  // that starts at a letter, as in "12 B7". An empty text and no text differ: "12-3" gives an
  // empty one, which still leads to a delivery point, while 'S' with a secondary gives none at
  // all.
  const std::vector<CodeCase> cases = {
      {'Y', "1B", "APT", "12", "1B"},     {'Y', "", "APT", "12", "APT"},    {'S', "1B", "APT", "12", std::nullopt},
      {'D', "", "", "12C", "C"},          {'Y', "", "", "12 B7", "B7"},     {'Y', "", "", "12-3", ""},
      {'S', "", "", "1/2", ""},
  };
  for (const CodeCase& c : cases) {
    EXPECT_EQ(DeliveryPointCodeText(c.confirmation, c.secondary, c.designator, c.primary), c.text)
        << c.confirmation << c.secondary << c.primary;
  }
}

TEST(DpvStepRulesTest, DeliveryPointsFromSecondaries) {
  struct PointCase {
    int old;
    const char* code;
    int point;
  };
  // "1B": X = 2001, 2001 mod 47 = 27; "5" reads as V: X = 22000, mod 47 = 4;
  // "A": X = 1000, mod 47 = 13; "ABCD" keeps D, C, B: X = 1,543,000, mod 47
  // = 37; "0" reads as Q: X = 17000, mod 47 = 33; "987": X = 987 = 21 x 47.
  for (const PointCase c : {PointCase{45, "1B", -1}, PointCase{46, "1B", 1}, PointCase{10, "5", 19},
                            PointCase{0, "", 1}, PointCase{-1, "A", 26}, PointCase{3, "ABCD", 78},
                            PointCase{0, "0", 67}, PointCase{0, "987", 1}}) {
    EXPECT_EQ(SecondaryDeliveryPoint(c.old, c.code), c.point) << c.old << " " << c.code;
  }
}

}  // namespace
