/*
 * Covers what browse items share: keys from one running counter, comparison by key, joining of
 * text fields, release of a chain of selections, and the fill methods of a plain item. A logging
 * item class makes the order of selection calls visible, since the end state alone would not show
 * it. The key test expects absolute numbers and so depends on the counter standing at its start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "addressbrowsing/BrowsingOutput.h"
#include "addressbrowsing/ItemInfo.h"
#include "addressbrowsing/StateCityItems.h"
#include "addressbrowsing/ZipQuery.h"
#include "matchinglogic/MatchingInput.h"

namespace {

namespace AB = AddressBrowsing;
using platform::CString;

// An item that records its ClearSelection calls in a shared log.
class LoggedItem : public AB::CItemInfo {
 public:
  // The log is held by reference and shared by the items of a test, so it must outlive them.
  LoggedItem(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  // This query is not logged, so the log shows only the calls that fetch or clear a selection.
  bool HasSelection() const override { return selection != nullptr; }
  AB::ItemPtr GetSelection() override {
    log_.push_back("get " + name_);
    return selection;
  }
  void ClearSelection() override {
    log_.push_back("clear " + name_);
    selection.reset();
  }
  AB::ItemPtr selection;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

// Holds only if no key was given out before the first item asks for its own. The state item draws
// from the same counter as the plain ones, and a plain item's text is its key.
TEST(ItemInfoTest, KeysCountFromOneAcrossItemClasses) {
  AB::CZipQuery query(nullptr);
  AB::CItemInfo first;
  EXPECT_EQ(first.GetKey(), 1);
  EXPECT_EQ(first.GetText(query).str(), "1");
  AB::CStateInfo second("ILLINOIS", "IL", 5);
  EXPECT_EQ(second.GetKey(), 2);
  // A plain item's selection is a new plain item with the next key.
  EXPECT_EQ(first.GetSelection()->GetKey(), 3);
  EXPECT_EQ(AB::PeekNextItemKey(), 4);
}

TEST(ItemInfoTest, EqualityAndOrderFollowTheKeys) {
  AB::CItemInfo a;
  AB::CItemInfo b;
  EXPECT_FALSE(a.IsEqual(b));
  EXPECT_TRUE(a.IsEqual(a));
  EXPECT_TRUE(a.IsLess(b));
  EXPECT_FALSE(b.IsLess(a));
  AB::CCityInfo c1;
  AB::CCityInfo c2;
  // Two separate objects with the same key count as equal, so identity plays no part.
  c1.keyId = 40;
  c2.keyId = 40;
  EXPECT_TRUE(c1.IsEqual(c2));
}

struct AppendCase {
  const char* text;
  const char* field;
  const char* result;
};

void PrintTo(const AppendCase& c, std::ostream* os) {
  *os << (c.text ? c.text : "") << " + " << (c.field ? c.field : "null");
}

class AppendFieldTest : public ::testing::TestWithParam<AppendCase> {};

TEST_P(AppendFieldTest, JoinsWithOneSeparator) {
  CString text(GetParam().text);
  AB::CItemInfo::AppendField(text, GetParam().field);
  EXPECT_EQ(text.str(), GetParam().result);
}

// The separator depends on the text already there, not on the new field: an empty text takes A
// without one, while A joined with an empty or null field still becomes "A|", which keeps the
// field's place.
INSTANTIATE_TEST_SUITE_P(Fields, AppendFieldTest,
                         ::testing::Values(AppendCase{"", "A", "A"}, AppendCase{"A", "B", "A|B"},
                                           AppendCase{"A", "", "A|"}, AppendCase{"CITY", "ST", "CITY|ST"},
                                           AppendCase{"A", nullptr, "A|"}, AppendCase{"", "", ""}));

TEST(ItemInfoTest, ClearSelectionChainReleasesFromTheLeafUp) {
  std::vector<std::string> log;
  auto state = std::make_shared<LoggedItem>("state", log);
  auto city = std::make_shared<LoggedItem>("city", log);
  auto street = std::make_shared<LoggedItem>("street", log);
  auto variant = std::make_shared<LoggedItem>("variant", log);
  state->selection = city;
  city->selection = street;
  street->selection = variant;
  // The walk goes down through state, city and street and stops at the variant, which has no
  // selection and so appears nowhere in the log. Clearing then runs backwards, so each item drops
  // its child only after that child has dropped its own.
  state->ClearSelectionChain();
  EXPECT_EQ(log, (std::vector<std::string>{"get state", "get city", "get street", "clear street", "clear city",
                                           "clear state"}));
  EXPECT_FALSE(state->HasSelection());
  log.clear();
  variant->ClearSelectionChain();
  EXPECT_TRUE(log.empty());
}

TEST(ItemInfoTest, APlainItemFillsNothing) {
  AB::CItemInfo item;
  AB::CBrowsingOutput output;
  // A value set beforehand shows that the fill leaves it alone; a null query is accepted here.
  output.City = "X";
  item.FillOutput(output, nullptr);
  EXPECT_EQ(output.City, "X");
  EXPECT_EQ(output.GetBrowseLevel(), 2);
  AddressMatching::MatchingLogic::CMatchingInput input;
  input.StreetName = "MAIN";
  item.FillInput(input, nullptr);
  EXPECT_EQ(input.StreetName, "MAIN");
}

}  // namespace
