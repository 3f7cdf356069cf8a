/*
 * Checks the id, key and record types behind the data-file lookups, working on values in memory
 * without opening a data file. Ids and forms make up keys, keys make up lists, and a list can also
 * be filled from words through a normalizer registered for the whole process. Records and alias
 * blocks are written with a test-side byte writer and then decoded, so the helpers have to keep
 * the decoders' field order. The road type test depends on its order of calls: it asks for a list
 * before a table is registered and takes its local table out again at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>

#include "datafiles/BaseToAliasData.h"
#include "datafiles/DataKeys.h"
#include "datafiles/NormStringKey.h"
#include "errorhandling/GenericError.h"
#include "testing/bytes.h"

namespace {

using namespace AddressMatching::DataFiles;

TEST(NormStringIdTest, ConversionsFollowTheIdRanges) {
  struct Row {
    // In the expected columns -1 means that the id lies outside that range. The rows sit on the
    // borders: 1000000 still decodes as a number, 1000001 to 1000500 are ordinals 0 to 499,
    // 1000501 is table index 0, 0xFFFFFE is the last table index, and 0xFFFFFF belongs to no
    // range.
    std::int32_t id;
    std::int32_t number, ordinal, index;
  };
  const Row rows[] = {
      {999999, 999999, -1, -1},  {1000000, 1000000, -1, -1}, {1000001, -1, 0, -1},
      {1000500, -1, 499, -1},    {1000501, -1, -1, 0},        {0xFFFFFE, -1, -1, 0xFFFFFE - 1000501},
      {0xFFFFFF, -1, -1, -1},    {-1, -1, -1, -1},            {INT32_MIN, -1, -1, -1},
      {INT32_MIN + 5, -1, -1, -1}, {INT32_MAX, -1, -1, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    // Starts at a value that no row expects, so a failed conversion has to write -1 itself;
    // leaving the output alone would show up as 7.
    std::int32_t v = 7;
    EXPECT_EQ(NormStringIdToNumber(r.id, v), r.number >= 0);
    EXPECT_EQ(v, r.number);
    EXPECT_EQ(NormStringIdToOrdinal(r.id, v), r.ordinal >= 0);
    EXPECT_EQ(v, r.ordinal);
    EXPECT_EQ(NormStringIdToTableIndex(r.id, v), r.index >= 0);
    EXPECT_EQ(v, r.index);
  }
  std::int32_t id = 0;
  EXPECT_TRUE(NumberToNormStringId(999999, id));
  // Encoding is stricter than decoding here: 1000000 reads back as a number but cannot be made
  // from one. The failure also replaces the 999999 left by the call before.
  EXPECT_FALSE(NumberToNormStringId(1000000, id));
  EXPECT_EQ(id, -1);
  EXPECT_TRUE(OrdinalToNormStringId(499, id));
  EXPECT_EQ(id, 1000500);
  EXPECT_FALSE(OrdinalToNormStringId(500, id));
  EXPECT_FALSE(OrdinalToNormStringId(INT32_MAX, id));
  EXPECT_TRUE(TableIndexToNormStringId(0xFFFFFE - 1000501, id));
  // One index further would give 1000501 + 15776714 = 0xFFFFFF, an id that the table above decodes
  // as nothing.
  EXPECT_FALSE(TableIndexToNormStringId(0xFFFFFE - 1000500, id));
  EXPECT_FALSE(TableIndexToNormStringId(-1, id));
}

TEST(NormStringKeyTest, KeysSortByIdThenFormWithNoneFirst) {
  // Id 0x800000 is 8388608, which has the top bit of 24 set; it has to sort last and not as a
  // negative number. Form 255 means no form and comes before form 3 of the same id.
  std::vector<CNormStringKey> keys = {{5, 0}, {-1, 255}, {0, 3}, {0, 255}, {5, 254}, {static_cast<std::int32_t>(0x800000), 1}};
  std::sort(keys.begin(), keys.end());
  const std::vector<CNormStringKey> sorted = {{-1, 255}, {0, 255}, {0, 3}, {5, 0}, {5, 254},
                                              {static_cast<std::int32_t>(0x800000), 1}};
  EXPECT_EQ(keys, sorted);

  // Form byte 255 reads as -1, 254 reads as 0, and 9 stands for itself.
  EXPECT_EQ(CSemanticFormKey(255).GetFormNumber(), -1);
  EXPECT_EQ(CSemanticFormKey(254).GetFormNumber(), 0);
  EXPECT_EQ(CSemanticFormKey(9).GetFormNumber(), 9);
  EXPECT_TRUE(CNormStringKey().IsEmpty());
  // The id takes the upper 24 bits and the form the lowest byte, so 0x12345607 splits into
  // 0x123456 and 7.
  const CNormStringKey packed = CNormStringKey::FromPacked(0x12345607u);
  EXPECT_EQ(packed.GetId(), 0x123456);
  EXPECT_EQ(packed.GetForm().GetByte(), 7);
}

CNormStringKeyList List(std::initializer_list<CNormStringKey> keys) {
  CNormStringKeyList l;
  for (const CNormStringKey& k : keys) l.Add(k);
  return l;
}

TEST(NormStringKeyListTest, EqualityOrderAndAccess) {
  const CNormStringKeyList a = List({{10, 255}, {20, 1}});
  // Differs from the first list in one form only. The id comparisons therefore see two equal
  // lists, with LessIds false both ways, while Less puts the missing form 255 before form 3.
  const CNormStringKeyList b = List({{10, 3}, {20, 1}});
  EXPECT_TRUE(a.EqualIds(b));
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a.Less(b));
  EXPECT_FALSE(a.LessIds(b));
  EXPECT_FALSE(b.LessIds(a));

  const CNormStringKeyList shorter = List({{10, 255}});
  // A list that is the beginning of a longer one sorts before it.
  EXPECT_TRUE(shorter.LessIds(a));
  EXPECT_FALSE(a.LessIds(shorter));
  EXPECT_TRUE(List({{-1, 255}}).LessIds(List({{0, 255}})));
  // The id order is not plain signed order: -1 comes before 0, yet the most negative 32-bit id
  // comes after 1.
  EXPECT_TRUE(List({{1, 255}}).LessIds(List({{static_cast<std::int32_t>(0x80000000u), 255}})));

  // A position outside the list, negative or past the end, gives an empty key instead of an error.
  EXPECT_TRUE(CNormStringKeyList().GetAt(0).IsEmpty());
  EXPECT_TRUE(a.GetAt(-1).IsEmpty());
  EXPECT_TRUE(a.GetAt(2).IsEmpty());
  EXPECT_EQ(a.GetAt(1).GetId(), 20);

  CNormStringKeyList joined = a;
  joined.AppendList(shorter);
  EXPECT_EQ(joined.GetCount(), 3);
  joined.Clear();
  EXPECT_TRUE(joined.IsEmpty());
}

// A semantic table that knows a few words.
class WordNormalizer : public ISemanticKeyNormalizer {
 public:
  // Splits at single spaces and looks up each piece. One unknown word empties the list and fails
  // the whole text, so a caller gets keys for every word or none. For "STATE ROUTE" the pieces are
  // 0 to 5 and 6 to 11. An empty text succeeds with an empty list, while a doubled space gives an
  // empty piece, which is not in the map and fails.
  bool NormalizeToKeyList(const std::string& text, CNormStringKeyList& keys) const override {
    keys.Clear();
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = std::min(text.find(' ', at), text.size());
      const auto it = ids.find(text.substr(at, end - at));
      if (it == ids.end()) {
        keys.Clear();
        return false;
      }
      keys.Add({it->second, 0});
      at = end + 1;
    }
    return true;
  }
  std::int32_t GetDirectionalId(std::string_view) const override { return -1; }
  std::int32_t GetSuffixId(std::string_view) const override { return -1; }
  // Public and changeable so that a test can alter a word after the lists were built and see
  // whether they follow.
  std::map<std::string, std::int32_t> ids = {{"US", 1000600}, {"HIGHWAY", 1000601}, {"HWY", 1000602},
                                             {"STATE", 1000603}, {"ROUTE", 1000604}};
};

TEST(RoadTypeListTest, ListsAreBuiltOnceATableIsLoaded) {
  EXPECT_TRUE(GetRoadTypeKeyListUS_HIGHWAY().IsEmpty());  // no table yet: nothing is kept

  WordNormalizer table;
  SetSemanticKeyNormalizer(&table);
  // Sized before the threads start, so each one writes its own element and the vector does not
  // move. The elements are read only after the joins.
  std::vector<const const_CNormStringKeyList*> seen(4);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // The index is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([&seen, i] { seen[i] = &GetRoadTypeKeyListUS_HIGHWAY(); });
  }
  for (std::thread& t : threads) t.join();
  // Compares addresses, not contents: the threads have to end up with one shared list even when
  // they ask for it at the same moment.
  EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [&](auto* l) { return l == seen[0]; }));
  EXPECT_EQ(*seen[0], List({{1000600, 0}, {1000601, 0}}));
  EXPECT_EQ(GetRoadTypeKeyListHWY(), List({{1000602, 0}}));
  EXPECT_TRUE(GetRoadTypeKeyListCOUNTY_ROAD().IsEmpty());  // a word the table does not know

  table.ids["HIGHWAY"] = 5;
  EXPECT_EQ(GetRoadTypeKeyListUS_HIGHWAY().GetAt(1).GetId(), 1000601);  // built once

  CNormStringKeyList phrase;
  phrase.AddSemanticString("STATE ROUTE");
  EXPECT_EQ(phrase, List({{1000603, 0}, {1000604, 0}}));
  // The table is a local of this test, so it has to be taken out before it goes out of scope.
  // Without a table the next call also drops the two keys that the phrase held.
  SetSemanticKeyNormalizer(nullptr);
  phrase.AddSemanticString("STATE ROUTE");
  EXPECT_TRUE(phrase.IsEmpty());
}

// Writes one record in stored order, low byte first: 4 + 4 + 2 + 1 + 1 + 2 + 1 + 3 = 18 bytes.
testkit::ByteWriter LocationRecord(std::uint32_t first, std::uint32_t second, std::uint16_t number,
                                   std::uint8_t code1, std::uint8_t code2, std::uint16_t n16, std::uint8_t form,
                                   std::uint32_t n24) {
  testkit::ByteWriter w;
  w.U32LE(first).U32LE(second).U16LE(number).U8(code1).U8(code2).U16LE(n16).U8(form).U24LE(n24);
  return w;
}

TEST(LocationMinusDataTest, DecodesTheEighteenByteRecord) {
  CLocationMinusData d;
  // The top bit of the first word is a flag and the rest is an id: 0x80000010 gives flag 1 and id
  // 0x10. The second word has the type in its top three bits and an id in the other 29. Code 8 and
  // the 16-bit value 0xFFFF both decode to -1.
  const auto zip4 = LocationRecord(0x80000010u, 0xE0000020u, 7, 0, 8, 0xFFFF, 4, 0x012345);
  d.ReadFromRecord(zip4.bytes().data(), 36);
  EXPECT_EQ(d.highBit, 1);
  EXPECT_EQ(d.locationType, 0);  // all three top bits read as type 0
  EXPECT_EQ(d.locationKey.firstId, 0x10);
  EXPECT_EQ(d.locationKey.secondId, 0x20);
  EXPECT_EQ(d.recordNumber, 7);
  EXPECT_EQ(d.firstWordId, 1826);
  EXPECT_EQ(d.secondWordId, -1);
  EXPECT_EQ(d.number16, -1);
  EXPECT_EQ(d.formByte, 4);
  EXPECT_EQ(d.number24, 0x012345);
  EXPECT_EQ(d.source, 36);

  // Type 2 sends the two ids to idPair and leaves the location key unset, whereas type 0 above
  // filled the key.
  const auto alias = LocationRecord(0x30, (2u << 29) | 0x40, 1, 7, 3, 12, 255, 99999);
  d.SetFinanceKey({3, 4});
  d.ReadFromRecord(alias.bytes().data(), 54);
  EXPECT_EQ(d.financeCode, -1);  // decoding starts from a cleared record
  EXPECT_EQ(d.locationType, 2);
  EXPECT_TRUE(d.locationKey.IsUnset());
  EXPECT_EQ(d.idPair[0], 0x30);
  EXPECT_EQ(d.idPair[1], 0x40);
  EXPECT_EQ(d.firstWordId, 1832);
  EXPECT_EQ(d.secondWordId, 2267);
  EXPECT_EQ(d.number16, 12);

  d.SetFinanceKey({3, 4});
  EXPECT_EQ(d.locationKey.financeCode, -1);  // an unset key keeps no finance key
  CLocationMinusData e = d;
  EXPECT_TRUE(e == d);
  e.recordNumber = 2;
  EXPECT_TRUE(d < e);
  // The record number takes part in the order of records but not in the question whether two of
  // them are on the same street.
  EXPECT_TRUE(d.SameStreet(e));
  // Goes from a word id back to its code; an id that has no code gives 0xFF.
  EXPECT_EQ(CodeFromWordId(2552), 6);
  EXPECT_EQ(CodeFromWordId(1), 0xFF);
}

TEST(FinanceKeysTest, StreetKeyKeepsTheLowByteAndComparesTheCode) {
  CFinPlusStreetKey a;
  EXPECT_TRUE(a.IsUnset());
  a.Set(100, 0x1FF);
  EXPECT_EQ(a.value, 0xFF);
  a.SetFinanceKey({2, 10});
  CFinPlusStreetKey b = a;
  // Position and flag are changed to show that equality ignores them; the finance code set next
  // does count.
  b.financePosition = 11;
  b.flag = 1;
  EXPECT_TRUE(a == b);
  b.SetFinanceKey({3, 10});
  EXPECT_FALSE(a == b);
  a.Clear();
  EXPECT_TRUE(a.IsUnset());
  EXPECT_EQ(a.financeCode, -1);

  CLocationMinusKey k;
  k.SetFinanceKey({4, 5});
  k.SetIds(1, 2);
  // Clearing this key drops the ids but keeps the finance code, unlike the street key above, whose
  // code goes back to -1.
  k.Clear();
  EXPECT_TRUE(k.IsUnset());
  EXPECT_EQ(k.financeCode, 4);
}

TEST(LastLineKeysTest, SetsAnswerInOrderAndNothingOutsideThem) {
  CLastLineKeys keys;
  // 0xFFF0 is -16 as a signed 16-bit code. Compared unsigned it is 65520, so it has to come after
  // code 2.
  keys.InsertFinanceKey({static_cast<std::int16_t>(0xFFF0), 1});
  keys.InsertFinanceKey({2, 3});
  keys.InsertZip(12346);
  keys.InsertZip(12345);
  EXPECT_EQ(keys.GetFinanceKeyAt(0), (CFinanceKeyEntry{2, 3}));  // unsigned order of the codes
  EXPECT_EQ(keys.GetFinanceKeyAt(2), (CFinanceKeyEntry{-1, 0}));
  EXPECT_EQ(keys.GetFinanceKeyAt(-1), (CFinanceKeyEntry{-1, 0}));
  EXPECT_EQ(keys.GetZipAt(0), 12345);
  EXPECT_EQ(keys.GetZipAt(2), 0);
  keys.Clear();
  EXPECT_EQ(keys.keyId, -1);
  EXPECT_EQ(keys.GetZipCount(), 0);
}

// A repeated ZIP Code is held once; a finance key whose code is held keeps
// the first position; Clear forgets every key and flag.
TEST(LastLineKeysTest, RepeatsAreHeldOnceAndClearForgetsAll) {
  CLastLineKeys keys;
  for (const std::int32_t zip : {12347, 12345, 12347, 12346, 12345}) keys.InsertZip(zip);
  keys.InsertMarkedZip(12346);
  keys.InsertMarkedZip(12346);
  keys.InsertFinanceKey({7, 1});
  keys.InsertFinanceKey({7, 2});
  keys.InsertFinanceKey({3, 4});
  EXPECT_EQ(keys.zips, (std::vector<std::int32_t>{12345, 12346, 12347}));
  EXPECT_EQ(keys.markedZips, (std::vector<std::int32_t>{12346}));
  EXPECT_EQ(keys.financeKeys, (std::vector<CFinanceKeyEntry>{{3, 4}, {7, 1}}));
  EXPECT_TRUE(keys.ContainsZip(12347));
  EXPECT_FALSE(keys.ContainsZip(12348));
  // 12345 is among the plain ZIP Codes but not among the marked ones: the two sets are kept apart.
  EXPECT_FALSE(keys.ContainsMarkedZip(12345));
  keys.keyId = 5;
  keys.loaded = keys.headerFlag7 = keys.headerFlag6 = keys.hasMarkedZip = 1;
  keys.headerValue = 9;
  keys.Clear();
  EXPECT_EQ(keys.keyId, -1);
  EXPECT_TRUE(keys.zips.empty() && keys.markedZips.empty() && keys.financeKeys.empty());
  EXPECT_EQ(keys.loaded + keys.headerFlag7 + keys.headerFlag6 + keys.hasMarkedZip + keys.headerValue, 0);
}

// Builds a block as a 32-bit element count followed, for each element, by a 32-bit base id, a
// 16-bit alias count and the 32-bit alias ids.
testkit::ByteWriter Block(std::initializer_list<std::pair<std::int32_t, std::vector<std::int32_t>>> elements) {
  testkit::ByteWriter w;
  w.I32LE(static_cast<std::int32_t>(elements.size()));
  for (const auto& [base, ids] : elements) {
    w.I32LE(base).U16LE(static_cast<std::uint16_t>(ids.size()));
    for (const std::int32_t id : ids) w.I32LE(id);
  }
  return w;
}

TEST(BaseToAliasTableTest, EachElementKeepsItsOwnBaseAndAliases) {
  const auto block = Block({{18, {90, 108}}, {36, {126}}, {56916, {200, 218, 236}}});
  CBaseLocationToAliasLocationTable table;
  table.Decode(block.bytes().data(), block.size(), {4, 9});
  ASSERT_EQ(table.GetElements().size(), 3u);
  EXPECT_EQ(table.GetElements()[1].baseId, 36);
  EXPECT_EQ(table.GetElements()[2].financeCode, 4);

  std::vector<std::int32_t> out = {1};
  // Found aliases are appended behind what the vector already holds, so a caller who wants just
  // one answer clears it first.
  table.GetAliases(36, out);
  EXPECT_EQ(out, (std::vector<std::int32_t>{1, 126}));
  table.GetAliases(20, out);  // between two stored ids
  EXPECT_EQ(out.size(), 2u);
  out.clear();
  // 56934 is not stored, yet it is answered with the aliases of 56916, while the unstored 20 above
  // gave nothing. Once the table is decoded again without 56916, the same question finds nothing.
  table.GetAliases(56934, out);
  EXPECT_EQ(out, (std::vector<std::int32_t>{200, 218, 236}));

  const auto without = Block({{18, {90}}});
  table.Decode(without.bytes().data(), without.size(), {4, 9});
  out.clear();
  table.GetAliases(56934, out);
  EXPECT_TRUE(out.empty());

  const auto empty = Block({});
  table.Decode(empty.bytes().data(), empty.size(), {4, 9});
  EXPECT_TRUE(table.IsEmpty());
}

TEST(BaseToAliasTableTest, ABlockThatDoesNotHoldItsElementsIsCorrupt) {
  const auto block = Block({{18, {90, 108}}, {36, {126}}});
  // The full block has 4 + 14 + 10 = 28 bytes. Sizes 0 and 3 cut the element count, 9 cuts the
  // head of the first element, and 27 cuts the last alias id.
  for (const std::size_t size : {std::size_t{0}, std::size_t{3}, std::size_t{9}, block.size() - 1}) {
    SCOPED_TRACE(size);
    CBaseLocationToAliasLocationTable table;
    try {
      table.Decode(block.bytes().data(), size, {0, 0});
      ADD_FAILURE() << "nothing raised";
    } catch (const ErrorHandling::CGenericError& e) {
      EXPECT_EQ(e.code, static_cast<std::int32_t>(0x8004040Eu));
    }
    // Decoding fills the table completely or not at all: at 27 bytes the first element was intact,
    // and still it must not be left behind.
    EXPECT_TRUE(table.IsEmpty());
  }
  testkit::ByteWriter negative;
  // A count of -1 has to be refused, not turned into a huge unsigned size.
  negative.I32LE(-1);
  CBaseLocationToAliasLocationTable table;
  EXPECT_THROW(table.Decode(negative.bytes().data(), negative.size(), {0, 0}), ErrorHandling::CGenericError);
}

}  // namespace
