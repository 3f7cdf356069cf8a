/*
 * Follows location records into a street: Filter sorts them into variants, one for each
 * combination of predirectional, suffix and postdirectional, and each variant holds items for its
 * ZIP Codes. Typed word ids then select a variant or narrow the list, and ZIP text filters
 * streets, variants and items. The last tests check what is written to the matching input,
 * including when the fill fails. Variants keep the order in which their first record arrived, and
 * several expectations rely on that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "addressbrowsing/FilterCriteria.h"
#include "addressbrowsing/LocationItems.h"
#include "addressbrowsing/StateCityItems.h"
#include "addressbrowsing/StreetInfo.h"
#include "addressbrowsing/ZipQuery.h"
#include "matchinglogic/MatchingInput.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/SemanticStringTable.h"

namespace {

namespace AB = AddressBrowsing;
namespace DF = AddressMatching::DataFiles;

// Word ids of the records below (any ids do: the street compares them).
constexpr int kNorth = 11;
constexpr int kSouth = 12;
constexpr int kStreet = 21;
constexpr int kAvenue = 22;

// Gives the record's fields the meaning that the variants read from them: number24 is the ZIP
// Code, number16 the suffix, and the two word ids the directionals before and after the name. An
// id of -1 stands for no word.
DF::CLocationMinusData Location(int zip, int preDir, int suffix, int postDir, int kind = 0, int record = 0) {
  DF::CLocationMinusData location;
  location.number24 = zip;
  location.firstWordId = preDir;
  location.number16 = suffix;
  location.secondWordId = postDir;
  location.locationType = kind;
  location.recordNumber = record;
  return location;
}

std::shared_ptr<AB::CCityInfo> CityWithZips(std::initializer_list<int> zips) {
  auto city = std::make_shared<AB::CCityInfo>();
  for (int zip : zips) city->InsertZip(zip);
  return city;
}

// Makes one row for each variant: its three word ids, then the ZIP Codes of its items in stored
// order. Comparing rows checks the grouping and the order at once.
std::vector<std::vector<int>> VariantShape(const AB::CStreetInfo& street) {
  std::vector<std::vector<int>> shape;
  for (const auto& variant : street.m_variants) {
    std::vector<int> zips = {variant->m_preDirId, variant->m_suffixId, variant->m_postDirId};
    for (const auto& item : variant->m_items) zips.push_back(item->GetZip());
    shape.push_back(zips);
  }
  return shape;
}

TEST(StreetItemsTest, RecordsAreFiledIntoVariantsByTheirThreeWords) {
  auto city = CityWithZips({62701, 62704});
  // The street receives a plain pointer, so the city is created first and outlives it.
  AB::CStreetInfo street({}, {}, city.get());
  street.Filter(Location(62701, kNorth, kStreet, -1));
  street.Filter(Location(62704, kNorth, kStreet, -1));
  street.Filter(Location(62704, -1, kAvenue, -1));
  // The same record again, and one of a ZIP Code of another city.
  street.Filter(Location(62701, kNorth, kStreet, -1));
  street.Filter(Location(53703, -1, kAvenue, -1));
  // Five records leave three items: the repeated one adds nothing, and 53703 is not among the
  // city's ZIP Codes. The two North Street records share a variant because only their ZIP Codes
  // differ.
  EXPECT_EQ(VariantShape(street),
            (std::vector<std::vector<int>>{{kNorth, kStreet, -1, 62701, 62704}, {-1, kAvenue, -1, 62704}}));
  for (const auto& variant : street.m_variants)
    for (const auto& item : variant->m_items) EXPECT_EQ(item->m_street, &street);
}

// The last two fields are the expected sizes of the variant list and of the pending alias list.
struct KindCase {
  int kind;
  bool withCity;
  std::size_t variants;
  std::size_t pending;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << "kind " << c.kind << (c.withCity ? " in city" : ""); }

class StreetKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(StreetKindTest, TheKindDecidesWhereARecordGoes) {
  auto city = CityWithZips({62704});
  AB::CStreetInfo street({}, {}, GetParam().withCity ? city.get() : nullptr);
  // The ZIP Code is deliberately not one of the city's, so the cases show which kinds are held to
  // that test.
  street.Filter(Location(53703, -1, kStreet, -1, GetParam().kind));
  EXPECT_EQ(street.m_variants.size(), GetParam().variants);
  EXPECT_EQ(street.m_pendingAliases.size(), GetParam().pending);
}

// Kind 0 is dropped when a city is given that lacks the ZIP Code, but filed when there is no city
// to ask. Kind 2 is filed either way. Kind 1 goes to the pending aliases instead of a variant, and
// kind 3 to neither.
INSTANTIATE_TEST_SUITE_P(Kinds, StreetKindTest,
                         ::testing::Values(KindCase{0, true, 0, 0}, KindCase{2, true, 1, 0}, KindCase{0, false, 1, 0},
                                           KindCase{2, false, 1, 0}, KindCase{1, true, 0, 1}, KindCase{1, false, 0, 1},
                                           KindCase{3, true, 0, 0}));

struct SelectCase {
  int preDir, suffix, postDir;  // typed ids, -1 none
  bool takeFirstExact;
  bool selected;
  std::vector<int> listed;  // indexes of the variants listed
};

void PrintTo(const SelectCase& c, std::ostream* os) {
  *os << c.preDir << "," << c.suffix << "," << c.postDir << (c.takeFirstExact ? " first exact" : "");
}

class StreetSelectTest : public ::testing::TestWithParam<SelectCase> {};

TEST_P(StreetSelectTest, ExactAndPartialMatchesOfTheTypedWords) {
  AB::CStreetInfo street;
  street.Filter(Location(62704, -1, kStreet, -1));
  street.Filter(Location(62704, kNorth, kStreet, -1));
  street.Filter(Location(62704, kNorth, kAvenue, -1));
  street.Filter(Location(62704, kSouth, kStreet, -1));
  // The copy fixes the index of each variant before the selection runs, so the listed items can be
  // traced back by pointer.
  std::vector<std::shared_ptr<AB::CMinusCollection>> variants(street.m_variants.begin(), street.m_variants.end());
  AB::CZipQuery query(nullptr);
  query.m_preDirId = GetParam().preDir;
  query.m_suffixId = GetParam().suffix;
  query.m_postDirId = GetParam().postDir;
  auto criteria = std::make_shared<AB::CFilterCriteria>();
  criteria->m_takeFirstExact = GetParam().takeFirstExact ? 1 : 0;
  // The variants' own answer is false: their items read no ZIP+4 records.
  EXPECT_FALSE(street.SelectFromInput(query, criteria));
  EXPECT_EQ(street.HasSelection(), GetParam().selected);
  AB::ItemList list;
  street.CollectChildren(list, criteria);
  std::vector<int> listed;
  for (const auto& item : list)
    for (std::size_t i = 0; i < variants.size(); ++i)
      if (item == variants[i]) listed.push_back(static_cast<int>(i));
  EXPECT_EQ(listed, GetParam().listed);
}

// An untyped word fits any variant, but an exact match needs all three ids equal. Street alone
// fits variant 0 exactly and 1 and 3 partly, so nothing is selected and those three are listed;
// with takeFirstExact variant 0 is selected. North Avenue fits only variant 2, which is selected
// at once. After a selection all four are listed again, and South Avenue, which fits none, leaves
// the list empty.
INSTANTIATE_TEST_SUITE_P(Words, StreetSelectTest,
                         ::testing::Values(SelectCase{-1, -1, -1, false, false, {0, 1, 2, 3}},
                                           // The first variant matches exactly, two others partly.
                                           SelectCase{-1, kStreet, -1, false, false, {0, 1, 3}},
                                           SelectCase{-1, kStreet, -1, true, true, {0, 1, 2, 3}},
                                           SelectCase{kNorth, -1, -1, false, false, {1, 2}},
                                           SelectCase{kNorth, kAvenue, -1, false, true, {0, 1, 2, 3}},
                                           SelectCase{kSouth, kAvenue, -1, false, false, {}}));

// One fitting variant is enough: 627 is met by 62704 although 53703 comes first. A street without
// variants fails on any typed digits and passes only when the text is empty.
TEST(StreetItemsTest, AZipTextNeedsAVariantWithThatZipCode) {
  auto criteria = std::make_shared<AB::CFilterCriteria>();
  criteria->m_zipText = "627";
  AB::CStreetInfo empty;
  EXPECT_FALSE(empty.Matches(criteria));
  AB::CStreetInfo street;
  street.Filter(Location(53703, -1, kStreet, -1));
  street.Filter(Location(62704, -1, kAvenue, -1));
  EXPECT_TRUE(street.Matches(criteria));
  criteria->m_zipText = "9";
  EXPECT_FALSE(street.Matches(criteria));
  criteria->m_zipText.Empty();
  EXPECT_TRUE(empty.Matches(criteria));
}

TEST(StreetItemsTest, AVariantTakesOnlyItsOwnWordsAndTestsTheQueryIds) {
  auto first = std::make_shared<AB::CMinusInfo>(Location(62704, kNorth, kStreet, -1));
  AB::CMinusCollection variant(first);
  EXPECT_TRUE(variant.AddItem(first));
  EXPECT_TRUE(variant.AddItem(std::make_shared<AB::CMinusInfo>(Location(62701, kNorth, kStreet, -1))));
  EXPECT_FALSE(variant.AddItem(std::make_shared<AB::CMinusInfo>(Location(62704, -1, kStreet, -1))));
  // The item given to the constructor and then added counts once, next to the one for 62701; the
  // refused item leaves no trace.
  EXPECT_EQ(variant.m_items.size(), 2u);
  EXPECT_TRUE(variant.HoldsRecord(Location(62704, kNorth, kStreet, -1)));
  // Only the record number differs, 9 against 0, and that is enough to make it another record.
  EXPECT_FALSE(variant.HoldsRecord(Location(62704, kNorth, kStreet, -1, 0, 9)));
  AB::CZipQuerySource source;
  source.m_suffixId = kStreet;
  // The source names only the suffix, which is enough to match but not to be equal, since the
  // variant also has a predirectional. A null source matches nothing.
  EXPECT_TRUE(variant.MatchesQueryIds(&source));
  EXPECT_FALSE(variant.EqualsQueryIds(&source));
  EXPECT_FALSE(variant.MatchesQueryIds(nullptr));
  source.m_preDirId = kNorth;
  EXPECT_TRUE(variant.EqualsQueryIds(&source));
  EXPECT_FALSE(variant.MatchesIds(kSouth, -1, -1));
}

TEST(StreetItemsTest, FilterContentsDropsItemsOutsideTheZipTextForGood) {
  auto first = std::make_shared<AB::CMinusInfo>(Location(2134, -1, kStreet, -1));
  AB::CMinusCollection variant(first);
  variant.AddItem(first);
  variant.AddItem(std::make_shared<AB::CMinusInfo>(Location(12345, -1, kStreet, -1)));
  auto criteria = std::make_shared<AB::CFilterCriteria>();
  criteria->m_zipText = "021";
  EXPECT_TRUE(variant.MatchesZipText(criteria));
  EXPECT_TRUE(first->Matches(criteria));
  // 2134 is compared as 02134 and stays, while 12345 is removed from m_items itself, not merely
  // hidden. The result tells whether items remain, so the second call, with 9, removes the last
  // one and returns false.
  EXPECT_TRUE(variant.FilterContents(criteria));
  ASSERT_EQ(variant.m_items.size(), 1u);
  EXPECT_EQ(variant.m_items.front(), first);
  criteria->m_zipText = "9";
  EXPECT_FALSE(variant.FilterContents(criteria));
  EXPECT_TRUE(variant.m_items.empty());
  AB::CZipQuery query(nullptr);
  // A variant emptied by the filter can still be asked for its text.
  EXPECT_TRUE(variant.GetText(query).IsEmpty());
}

TEST(StreetItemsTest, AVariantWithoutSelectionFillsItsFirstItemWithoutZip) {
  auto first = std::make_shared<AB::CMinusInfo>(Location(501, -1, -1, -1));
  AB::CMinusCollection variant(first);
  variant.AddItem(first);
  auto query = std::make_shared<AB::CZipQuery>(nullptr);
  query->SetPrefs(std::make_shared<AddressMatching::MatchingLogic::CMatchingPrefs>());
  AddressMatching::MatchingLogic::CMatchingInput input;
  // The old ZIP Code must be cleared, not kept: with no item selected the variant does not settle
  // on one ZIP Code. The item itself does write its own, padded to five digits.
  input.ZipCode = "99999";
  variant.FillInput(input, query);
  EXPECT_TRUE(input.ZipCode.empty());
  first->FillInput(input, query);
  EXPECT_EQ(input.ZipCode, "00501");
}

TEST(StreetItemsTest, TheFillGuardIsReleasedWhenTheFillFails) {
  // No string table is loaded: the predirectional's text cannot be made.
  if (AddressMatching::Parsing::GetSemanticStringTable() != nullptr) GTEST_SKIP() << "a string table is loaded";
  AB::CStreetInfo street;
  street.Filter(Location(62704, kNorth, kStreet, -1));
  // Variant and item are selected by hand so that the fill has a full path to follow and reaches
  // the text of the North predirectional.
  street.m_selectedVariant = street.m_variants.front();
  street.m_selectedVariant->m_selectedItem = street.m_selectedVariant->m_items.front();
  auto query = std::make_shared<AB::CZipQuery>(nullptr);
  AddressMatching::MatchingLogic::CMatchingInput input;
  EXPECT_ANY_THROW(street.FillInput(input, query));
  // The exception leaves FillInput early, so m_busy returns to 0 only if the guard is released on
  // that path too.
  EXPECT_EQ(street.m_busy, 0);
}

}  // namespace
