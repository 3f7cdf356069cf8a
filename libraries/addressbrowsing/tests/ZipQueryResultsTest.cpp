/*
 * Checks how a query's result list is built, ordered, limited and read back. A test sets up a
 * source (a top item with children, a selected leaf, a ZIP tree or a state tree), calls Build,
 * then reads m_items or steps through HasNext and Next. Build collects from the source only while
 * m_filledBySearch is true; otherwise it just sorts what AddItem put there. Sorting splits texts
 * into fields at "|" and compares numbers by value, and the maximum is applied after it. The two
 * comparison functions are also tested directly, without a query.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "ResultItems.h"
#include "addressbrowsing/BrowsingOutput.h"
#include "addressbrowsing/StateCityItems.h"
#include "addressbrowsing/ZipQuery.h"
#include "addressbrowsing/ZipQueryResults.h"
#include "matchinglogic/MatchingInput.h"

namespace {

namespace AB = AddressBrowsing;
using result_items::Item;
using result_items::ScriptedItem;

// A query without a module, and its results filled by a search from a top
// item whose children are the given texts.
class ZipQueryResultsTest : public ::testing::Test {
 protected:
  AB::CZipQueryResults& Results() { return *query->GetResults(); }

  // Returns the top item so that a test can still give it a selection or other children before
  // Build.
  std::shared_ptr<ScriptedItem> TopWithChildren(const std::vector<std::string>& texts) {
    auto top = Item("top");
    for (const std::string& text : texts) top->children.push_back(Item(text));
    Results().m_topItem = top;
    // Without this flag Build would not read the top item's children at all.
    Results().m_filledBySearch = true;
    return top;
  }

  // Reads m_items directly and leaves the Next position alone. It asks each item for its text
  // again, so it can't be used where texts are counted or fail.
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& item : Results().m_items) texts.push_back(item->GetText(*query).str());
    return texts;
  }

  // Held by shared_ptr because FillOutput and FillInput take the query in that form.
  std::shared_ptr<AB::CZipQuery> query = std::make_shared<AB::CZipQuery>(nullptr);
};

// The empty text leads, 9 precedes 10 by value, and 10 precedes 10A because it ends first.
// CITY|ST1 and CITY|ST10 tie on the first field, so the second decides by 1 against 10.
TEST_F(ZipQueryResultsTest, SortIsDigitAwareFieldByField) {
  TopWithChildren({"10", "9", "10A", "A", "", "CITY|ST10", "CITY|ST1", "APT 10", "APT 9", "S MAIN", "N MAIN"});
  Results().Build(*query);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"", "9", "10", "10A", "A", "APT 9", "APT 10", "CITY|ST1", "CITY|ST10",
                                               "N MAIN", "S MAIN"}));
  EXPECT_EQ(Results().m_count, 11);
}

struct FieldCase {
  const char* x;
  const char* y;
  bool less;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.x << " < " << c.y; }

class FieldOrderTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldOrderTest, OrdersTwoFields) {
  EXPECT_EQ(AB::CZipQueryResults::IsFieldLess(GetParam().x, GetParam().y), GetParam().less);
}

// Most pairs appear in both directions, since a sort needs a strict order: two equal fields must
// give false, and x < y rules out y < x. 007 and 7 have the same value but still get a fixed
// order, with 007 first.
INSTANTIATE_TEST_SUITE_P(Fields, FieldOrderTest,
                         ::testing::Values(FieldCase{"9", "10", true}, FieldCase{"10", "9", false},
                                           FieldCase{"10", "10A", true}, FieldCase{"10A", "10", false},
                                           FieldCase{"APT 9", "APT 10", true}, FieldCase{"APT 10", "APT 9", false},
                                           FieldCase{"N MAIN", "S MAIN", true}, FieldCase{"", "A", true},
                                           FieldCase{"", "", false}, FieldCase{"A", "", false},
                                           // Different words before the numbers: byte order.
                                           FieldCase{"APT 10", "STE 9", true}, FieldCase{"STE 1", "APT 9", false},
                                           FieldCase{"007", "7", true}, FieldCase{"7", "007", false}));

struct TextCase {
  const char* a;
  const char* b;
  bool less;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.a << " < " << c.b; }

class TextOrderTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextOrderTest, OrdersTwoTexts) {
  EXPECT_EQ(AB::CZipQueryResults::IsTextLess(GetParam().a, GetParam().b), GetParam().less);
}

// A||C precedes A|B|C because its empty second field sorts before B; the third field is not
// reached. A and A|B give false both ways, so neither comes before the other.
INSTANTIATE_TEST_SUITE_P(Texts, TextOrderTest,
                         ::testing::Values(TextCase{"CITY|ST1", "CITY|ST10", true},
                                           TextCase{"CITY|ST10", "CITY|ST1", false},
                                           // Texts that agree as far as the shorter goes are equal.
                                           TextCase{"A", "A|B", false}, TextCase{"A|B", "A", false},
                                           TextCase{"A||B", "A||C", true}, TextCase{"A||C", "A|B|C", true},
                                           TextCase{"", "9", true}, TextCase{"9", "", false}));

// A maximum of -1 means no limit, while 0 is a real limit that leaves the list empty.
struct MaximumCase {
  int maximum;
  int count;
  std::vector<std::string> texts;
};

void PrintTo(const MaximumCase& c, std::ostream* os) { *os << "max " << c.maximum; }

class MaximumTest : public ZipQueryResultsTest, public ::testing::WithParamInterface<MaximumCase> {};

TEST_P(MaximumTest, KeepsTheFirstEntriesAfterSorting) {
  // Descending on purpose: with a maximum of 5, cutting before the sort would leave 3 to 7, but 1
  // to 5 is expected.
  TopWithChildren({"7", "6", "5", "4", "3", "2", "1"});
  Results().m_maxCount = GetParam().maximum;
  Results().Build(*query);
  EXPECT_EQ(Results().m_count, GetParam().count);
  EXPECT_EQ(Texts(), GetParam().texts);
  EXPECT_EQ(Results().HasNext(), GetParam().count > 0);
}

INSTANTIATE_TEST_SUITE_P(Maximums, MaximumTest,
                         ::testing::Values(MaximumCase{0, 0, {}},
                                           MaximumCase{-1, 7, {"1", "2", "3", "4", "5", "6", "7"}},
                                           MaximumCase{5, 5, {"1", "2", "3", "4", "5"}},
                                           MaximumCase{7, 7, {"1", "2", "3", "4", "5", "6", "7"}}));

// Next returns the current entry and moves on, so HasNext is asked before each call.
TEST_F(ZipQueryResultsTest, NextWalksTheEntriesInOrder) {
  TopWithChildren({"B", "A"});
  Results().Build(*query);
  ASSERT_TRUE(Results().HasNext());
  EXPECT_EQ(Results().Next()->GetText(*query).str(), "A");
  ASSERT_TRUE(Results().HasNext());
  EXPECT_EQ(Results().Next()->GetText(*query).str(), "B");
  EXPECT_FALSE(Results().HasNext());
}

// With a selection below the top item, the list comes from the selected leaf. A leaf without
// children still gives one entry, so the list is not empty.
TEST_F(ZipQueryResultsTest, ALeafWithoutChildrenListsOnePlaceholder) {
  auto top = TopWithChildren({});
  auto leaf = Item("leaf");
  top->selection = leaf;
  Results().Build(*query);
  ASSERT_EQ(Results().m_items.size(), 1u);
  const AB::CItemInfo& placeholder = *Results().m_items.front();
  // typeid on a reference to a polymorphic object gives its real type, so an entry of a derived
  // class would fail here.
  EXPECT_EQ(typeid(placeholder), typeid(AB::CItemInfo));
  EXPECT_FALSE(placeholder.HasSelection());
}

TEST_F(ZipQueryResultsTest, RepeatedKeysOfTheTopItemsChildrenAreDropped) {
  auto top = TopWithChildren({});
  // The second argument is the key. B, A and D share 50 and the first to come stays, which leaves
  // B and C. D goes although C stands between, so repeats need not be neighbours; A would have
  // stayed had the sort run first.
  top->children = {Item("B", 50), Item("A", 50), Item("C", 51), Item("D", 50)};
  Results().Build(*query);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"B", "C"}));
  // Below a selection the leaf's children keep their repeats.
  auto leaf = Item("leaf");
  leaf->children = {Item("B", 60), Item("A", 60)};
  top->selection = leaf;
  Results().Build(*query);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"A", "B"}));
}

// The ZIP text works as a prefix: 627 keeps 62701 and 62704 and drops 53703. The city text SPR
// filters nothing, because Build empties it when a ZIP text is present.
TEST_F(ZipQueryResultsTest, AZipTextFiltersAndEmptiesTheCityText) {
  TopWithChildren({"62704", "62701", "53703"});
  Results().m_criteria->m_zipText = "627";
  Results().m_criteria->m_cityText = "SPR";
  Results().Build(*query);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"62701", "62704"}));
  EXPECT_TRUE(Results().m_criteria->m_cityText.IsEmpty());
}

TEST_F(ZipQueryResultsTest, TheNationListsTheCitiesOfItsZipNodeOnce) {
  auto nation = std::make_shared<AB::CStateInfo>("nation", "nation", AB::kNationStateId);
  auto zipIndex = AB::WalkNode<AB::CCityInfo>::MakeRoot();
  auto city = std::make_shared<AB::CCityInfo>();
  city->keyId = 7;
  auto other = std::make_shared<AB::CCityInfo>();
  other->keyId = 8;
  // Under 627 the walk meets city 7 twice and city 8 once, so two entries must remain. The copy of
  // city 8 under 53703 lies outside the subtree.
  zipIndex->Insert("62701", city);
  zipIndex->Insert("62704", city);
  zipIndex->Insert("62704", other);
  zipIndex->Insert("53703", other);
  AB::CString path;
  bool exact = false;
  Results().m_topItem = nation;
  Results().SetCityTree(zipIndex->Find("627", path, exact));
  Results().m_filledBySearch = true;
  Results().Build(*query);
  ASSERT_EQ(Results().m_items.size(), 2u);
  // The sum avoids relying on order: 7 + 8 is 15, while a repeated city would give 14 or 16.
  EXPECT_EQ(Results().m_items.front()->GetKey() + Results().m_items.back()->GetKey(), 15);
}

TEST_F(ZipQueryResultsTest, AStateTreeNeverListsTheNation) {
  auto states = AB::WalkNode<AB::CStateInfo>::MakeRoot();
  // The empty key puts the nation on the root itself, so a walk of the whole tree does meet it and
  // the list has to leave it out.
  states->Insert("", std::make_shared<AB::CStateInfo>("nation", "nation", AB::kNationStateId));
  states->Insert("WI", std::make_shared<AB::CStateInfo>("WISCONSIN", "WI", 10));
  states->Insert("IL", std::make_shared<AB::CStateInfo>("ILLINOIS", "IL", 11));
  Results().SetStateTree(states);
  Results().m_filledBySearch = true;
  Results().Build(*query);
  // The texts are the short forms, and sorting puts IL before WI although WI was inserted first.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"IL", "WI"}));
  // An empty node forgets the tree.
  Results().SetStateTree(states->FindChild('X'));
  EXPECT_EQ(Results().m_stateTree, nullptr);
}

TEST_F(ZipQueryResultsTest, TheParseStateOnlySortsAndFillsNothingThroughTheChain) {
  auto top = TopWithChildren({"X"});
  top->selection = Item("sel");
  // From here Build must leave the top item alone: neither its child X nor its selection may reach
  // the list. EmptyItems comes before AddItem so that the parsed entry is the only one.
  Results().m_filledBySearch = false;
  Results().EmptyItems();
  Results().AddItem(Item("parsed"));
  Results().Build(*query);
  ASSERT_EQ(Texts(), (std::vector<std::string>{"parsed"}));
  EXPECT_TRUE(Results().HasNext());
  AB::CBrowsingOutput output;
  Results().FillOutput(output, query);
  EXPECT_EQ(output.GetBrowseLevel(), 1);
  AddressMatching::MatchingLogic::CMatchingInput input;
  Results().FillInput(input, query);
  EXPECT_TRUE(input.StreetName.empty());
}

TEST_F(ZipQueryResultsTest, EachTextIsAskedOncePerSort) {
  auto top = TopWithChildren({});
  std::vector<std::shared_ptr<ScriptedItem>> items;
  // 7 and 40 share no factor, so this gives each of the texts 0 to 39 once, in mixed order.
  for (int i = 0; i < 40; ++i) items.push_back(Item(std::to_string((i * 7) % 40)));
  top->children.assign(items.begin(), items.end());
  Results().Build(*query);
  // A comparison that asked the items itself would ask many times over 40 entries; a count of 1
  // means the texts are fetched once, ahead of the sort.
  for (const auto& item : items) EXPECT_EQ(item->textsAsked, 1);
}

TEST_F(ZipQueryResultsTest, AnItemWhoseTextFailsKeepsEveryEntry) {
  auto top = TopWithChildren({"3", "1", "2"});
  auto failing = Item("0");
  failing->throwsText = true;
  // Placed between 3 and 1, so the failure comes while other texts are still to be fetched.
  top->children.insert(top->children.begin() + 1, failing);
  Results().Build(*query);
  EXPECT_EQ(Results().m_count, 4);
  int seen = 0;
  // Compared by pointer, because asking this item for its text would throw.
  for (const auto& item : Results().m_items) seen += item == failing ? 1 : 0;
  EXPECT_EQ(seen, 1);
}

// Entries whose text fails go first, in the order they came; the others
// keep their own order after them.
struct FailedTextCase {
  std::vector<std::string> texts;  // "!" marks an item whose text fails
  std::vector<std::string> sorted;
};

void PrintTo(const FailedTextCase& c, std::ostream* os) {
  for (const std::string& text : c.texts) *os << text << ' ';
}

class FailedTextOrderTest : public ZipQueryResultsTest, public ::testing::WithParamInterface<FailedTextCase> {};

TEST_P(FailedTextOrderTest, FailedEntriesGoFirstInTheirOwnOrder) {
  auto top = TopWithChildren({});
  for (std::size_t i = 0; i < GetParam().texts.size(); ++i) {
    const bool fails = GetParam().texts[i] == "!";
    // The index keeps failing items apart: B, !, A, ! becomes !1 and !3, so their order among
    // themselves can be checked.
    auto item = Item(fails ? "!" + std::to_string(i) : GetParam().texts[i]);
    item->throwsText = fails;
    top->children.push_back(item);
  }
  Results().Build(*query);
  std::vector<std::string> names;
  for (const auto& item : Results().m_items) {
    auto* scripted = dynamic_cast<result_items::ScriptedItem*>(item.get());
    ASSERT_NE(scripted, nullptr);
    // Name can be read even where GetText throws.
    names.push_back(scripted->throwsText ? scripted->Name() : scripted->GetText(*query).str());
  }
  EXPECT_EQ(names, GetParam().sorted);
}

INSTANTIATE_TEST_SUITE_P(
    FailedTexts, FailedTextOrderTest,
    ::testing::Values(FailedTextCase{{"3", "!", "1", "2"}, {"!1", "1", "2", "3"}},
                      FailedTextCase{{"B", "!", "A", "!"}, {"!1", "!3", "A", "B"}},
                      FailedTextCase{{"!", "!", "!"}, {"!0", "!1", "!2"}},
                      FailedTextCase{{"C", "B", "A", "!"}, {"!3", "A", "B", "C"}},
                      FailedTextCase{{"!", "B", "!", "A", "!", "C"}, {"!0", "!2", "!4", "A", "B", "C"}}));

// Clear drops the top item, the entries and the count. The maximum, the fill flag and the very
// same criteria object stay, so the next search runs under the same settings.
TEST_F(ZipQueryResultsTest, ClearForgetsTreesAndEntriesButKeepsMaximumAndCriteria) {
  TopWithChildren({"A"});
  Results().m_maxCount = 3;
  const auto criteria = Results().m_criteria;
  Results().Build(*query);
  Results().Clear();
  EXPECT_EQ(Results().m_topItem, nullptr);
  EXPECT_FALSE(Results().HasNext());
  EXPECT_EQ(Results().m_count, 0);
  EXPECT_EQ(Results().m_maxCount, 3);
  EXPECT_EQ(Results().m_criteria, criteria);
  EXPECT_TRUE(Results().m_filledBySearch);
}

}  // namespace
