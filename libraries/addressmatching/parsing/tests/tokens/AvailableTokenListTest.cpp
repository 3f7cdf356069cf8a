#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "parsing/AvailableTokenList.h"
#include "parsing/PhoneticTokenGroup.h"

namespace {

using namespace AddressMatching::Parsing;
using AddressMatching::DataFiles::CNormStringKey;
using AddressMatching::DataFiles::CNormStringKeyList;

// An id of -1 leaves the token without a key, a state GetStringKey treats differently from a keyed
// token.
std::shared_ptr<CParseToken> Shared(const std::string& text, std::int32_t id = -1) {
  auto t = std::make_shared<CParseToken>();
  t->SetText(text);
  if (id != -1) t->SetKey(CNormStringKey(id, 255));
  return t;
}

// Ids count up from 1000501 by position, whatever the word, so two lists of equal length carry
// equal keys slot by slot. The third word, for example, gets 1000503, which is what lets
// TokensEqual hold between separately built lists.
CAvailableTokenList ListOfTexts(std::initializer_list<const char*> texts) {
  CAvailableTokenList list;
  // Has to come before the loop, since Append drops a token that finds no free slot. It also makes
  // the capacity equal to the number of words, which later tests count on.
  list.Reserve(static_cast<int>(texts.size()));
  std::int32_t id = 1000501;
  for (const char* text : texts) list.Append(Shared(text, id++));
  return list;
}

// Joins the words as typed, so "Main" stays "Main" here, whereas ConcatTexts gives the capitals.
std::string ListTexts(const CAvailableTokenList& list) { return list.JoinInputTexts(' '); }

// The exception's text, or "none".
template <typename F>
std::string RangeError(F f) {
  // Other exception types are not caught here and reach the calling test.
  try {
    f();
  } catch (const std::out_of_range& e) {
    return e.what();
  }
  return "none";
}

// These tokens get no keys. Each one is destroyed at the end of its loop pass, so the group has to
// hold a copy of its own.
CPhoneticTokenGroup GroupOfTexts(std::initializer_list<const char*> texts) {
  CPhoneticTokenGroup group;
  for (const char* text : texts) {
    CParseToken token;
    token.SetText(text);
    group.AddToken(token);
  }
  return group;
}

// An assignment writes over the token copies of the one before only once no
// other list shares them: tokens another list still holds keep their words.
TEST(AvailableTokenListTest, AssignmentsLeaveTokensSharedElsewhereAlone) {
  const CPhoneticTokenGroup first = GroupOfTexts({"MAIN", "ST"});
  const CPhoneticTokenGroup second = GroupOfTexts({"OAK", "AVE"});
  CAvailableTokenList list;
  list.AssignFrom(first, nullptr);
  CAvailableTokenList kept;
  list.CopyAllTo(kept);
  // The address is kept as well as the words: the later check shows that the other list still
  // holds this very object, not an equal replacement.
  const CParseToken* keptToken = &kept.GetAt(0);
  list.AssignFrom(second, nullptr);
  EXPECT_EQ(ListTexts(kept), "MAIN ST");
  EXPECT_EQ(&kept.GetAt(0), keptToken);
  EXPECT_EQ(ListTexts(list), "OAK AVE");
  // Drops the shares the other list held, so the next assignment meets tokens that this list alone
  // owns, the case in which they may be written over.
  kept = CAvailableTokenList();
  list.AssignFrom(first, nullptr);
  EXPECT_EQ(ListTexts(list), "MAIN ST");
  // The group is a temporary that dies with this statement, so the check after it depends on the
  // list having its own copies. Leaving out the hash turns two group tokens into one list token.
  list.AssignFrom(GroupOfTexts({"#", "5"}), IsHashToken);
  EXPECT_EQ(ListTexts(list), "5");
  EXPECT_EQ(first.GetAt(0).GetText(), "MAIN");
}

// A list made of a group shares the group's own words (leaving out what the
// predicate holds for); the words outlive the group, and a later assignment
// into the list leaves the group and the words shared from it alone.
TEST(AvailableTokenListTest, AListOfAGroupSharesTheGroupsOwnWordsThatOutliveIt) {
  CAvailableTokenList list;
  list.AssignFrom(GroupOfTexts({"OLD", "WORDS", "HERE"}), nullptr);
  auto group = std::make_unique<CPhoneticTokenGroup>(GroupOfTexts({"#", "MAIN", "#", "ST"}));
  list.AssignFrom(*group, IsHashToken);
  ASSERT_EQ(ListTexts(list), "MAIN ST");
  EXPECT_EQ(&list.GetAt(0), &group->GetAt(1));
  EXPECT_EQ(&list.GetAt(1), &group->GetAt(3));
  CPhoneticTokenGroup copied;
  list.CopyAllTo(copied);
  EXPECT_EQ(&copied.GetAt(0), &group->GetAt(1));
  list.AssignFrom(GroupOfTexts({"OAK", "AVE"}), nullptr);
  EXPECT_EQ(ListTexts(list), "OAK AVE");
  EXPECT_EQ(group->GetText(), "# MAIN # ST");
  list.AssignFrom(*group, nullptr);
  EXPECT_EQ(ListTexts(list), "# MAIN # ST");
  list.AssignFrom(*group, IsHashToken);
  group.reset();
  EXPECT_EQ(ListTexts(list), "MAIN ST");
  EXPECT_EQ(copied.GetText(), "MAIN ST");
}

// A view points at the group's own handles; tokens appended to it, and every
// token of a copy of it, are held by the list. Each step moves slots (a
// removal, a move to the front, growing room), and the words read after it
// are those the slots held; the copies give theirs also once the group is
// gone.
TEST(AvailableTokenListTest, AViewReadsTheGroupsHandlesAndHoldsWhatIsAddedToIt) {
  auto group = std::make_unique<CPhoneticTokenGroup>(GroupOfTexts({"#", "N", "MAIN", "ST"}));
  CAvailableTokenList view;
  view.AssignViewOf(*group, IsHashToken);
  ASSERT_EQ(ListTexts(view), "N MAIN ST");
  EXPECT_EQ(&view.GetSharedAt(0), &group->GetSharedAt(1));
  EXPECT_EQ(group->GetSharedAt(1).use_count(), 1);  // the view takes no share

  struct Step {
    const char* what;
    void (*apply)(CAvailableTokenList&);
    const char* words;
  };
  const Step steps[] = {
      {"append", [](CAvailableTokenList& l) { l.Reserve(4); l.Append(Shared("APT")); }, "N MAIN ST APT"},
      {"remove the front", [](CAvailableTokenList& l) { l.RemoveRange(0, 0); }, "MAIN ST APT"},
      {"grow", [](CAvailableTokenList& l) { l.Reserve(64); l.Append(Shared("5")); }, "MAIN ST APT 5"},
      {"range to the front", [](CAvailableTokenList& l) { l.CopyRangeTo(l, 2, 3); }, "APT 5"},
  };
  for (const Step& step : steps) {
    step.apply(view);
    EXPECT_EQ(ListTexts(view), step.words) << step.what;
  }

  CAvailableTokenList mixed;
  mixed.AssignViewOf(*group, IsHashToken);
  mixed.Reserve(8);
  mixed.Append(Shared("E"));
  const CAvailableTokenList copy = mixed;
  CAvailableTokenList assigned;
  assigned = mixed;
  const CAvailableTokenList moved = std::move(mixed);
  EXPECT_EQ(mixed.GetCount(), 0);
  EXPECT_EQ(ListTexts(moved), "N MAIN ST E");  // still a view of the group
  EXPECT_EQ(&moved.GetSharedAt(0), &group->GetSharedAt(1));
  EXPECT_NE(&copy.GetSharedAt(0), &group->GetSharedAt(1));
  EXPECT_EQ(&copy.GetAt(0), &group->GetAt(1));  // the same token, its own share
  // The views are not read once the group is gone; the copies are.
  group.reset();
  EXPECT_EQ(ListTexts(copy), "N MAIN ST E");
  EXPECT_EQ(ListTexts(assigned), "N MAIN ST E");
}

// A renewed list is as a new one: no tokens and no room for any.
TEST(AvailableTokenListTest, ARenewedListIsAsANewOne) {
  CAvailableTokenList list = ListOfTexts({"A", "B", "C"});
  // Unlike RemoveRange, which keeps the slots, this gives them up too, so an Append needs a new
  // Reserve or an assignment first.
  list.Renew();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetCapacity(), 0);
  list.Append(Shared("D"));
  EXPECT_EQ(list.GetCount(), 0);  // no slot
  // An assignment makes its own room: two group tokens give a capacity of 2 without any Reserve.
  list.AssignFrom(GroupOfTexts({"E", "F"}), nullptr);
  EXPECT_EQ(ListTexts(list), "E F");
  EXPECT_EQ(list.GetCapacity(), 2);
}

// Append does not grow the list, and a token without a slot is dropped silently, with no
// exception. Reserve sets a minimum, so asking for 1 when there are 2 changes nothing.
TEST(AvailableTokenListTest, SlotsAreReservedAndReused) {
  CAvailableTokenList list;
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetCapacity(), 0);
  list.Append(Shared("A"));
  EXPECT_EQ(list.GetCount(), 0);  // no slot
  list.Reserve(2);
  list.Append(Shared("A"));
  list.Append(Shared("B"));
  list.Append(Shared("C"));  // full
  EXPECT_EQ(ListTexts(list), "A B");
  list.Reserve(1);  // never shrinks
  EXPECT_EQ(list.GetCapacity(), 2);
  // Growing keeps the tokens already held: A and B stay in place and the new third slot takes C.
  list.Reserve(3);
  list.Append(Shared("C"));
  EXPECT_EQ(ListTexts(list), "A B C");
  list.AppendUnless(Shared("#"), IsHashToken);
  EXPECT_EQ(list.GetCount(), 3);
}

// Ranges are zero-based and include both ends, so with three tokens the last valid index is 2. A
// reversed range such as 2 to 1 is refused, not taken as empty.
TEST(AvailableTokenListTest, RangesAreChecked) {
  CAvailableTokenList list = ListOfTexts({"A", "B", "C"});
  CAvailableTokenList other;
  CPhoneticTokenGroup group;
  CNormStringKeyList keys;
  EXPECT_EQ(RangeError([&] { list.CopyRangeTo(other, 2, 1); }),
            "Out of range value in \"CAvailableTokenList::CopyRangeTo\".");
  EXPECT_EQ(RangeError([&] { list.CopyRangeTo(group, 0, 3); }),
            "Out of range value in \"CAvailableTokenList::CopyRangeTo\".");
  EXPECT_EQ(RangeError([&] { list.GetAt(3); }), "Out of range value in \"CAvailableTokenList::GetAt\".");
  // The message names GetAt although GetSharedAt was called, so the text alone does not tell the
  // two apart.
  EXPECT_EQ(RangeError([&] { list.GetSharedAt(-1); }), "Out of range value in \"CAvailableTokenList::GetAt\".");
  EXPECT_EQ(RangeError([&] { list.GetStringKey(-1, 0, keys, nullptr); }),
            "Out of range value in \"CAvailableTokenList::GetStringKey\".");
  EXPECT_EQ(RangeError([&] { list.PrependRangeTo(group, 1, 5); }),
            "Out of range value in \"CAvailableTokenList::PrependRangeTo\".");
  // The range must be checked before any token moves, because the list has to read A B C after the
  // exception.
  EXPECT_EQ(RangeError([&] { list.RemoveRange(0, 3); }),
            "Out of range value in \"CAvailableTokenList::RemoveRange\".");
  EXPECT_EQ(ListTexts(list), "A B C");  // nothing changed
}

// Removal shifts the later tokens down and leaves the freed slots at the end for Append, so the
// capacity stays at 3 throughout.
TEST(AvailableTokenListTest, RemovingKeepsTheSlots) {
  CAvailableTokenList list = ListOfTexts({"A", "B", "C"});
  list.RemoveRange(2, 2);
  EXPECT_EQ(ListTexts(list), "A B");
  EXPECT_EQ(list.GetCapacity(), 3);
  list.Append(Shared("D"));
  EXPECT_EQ(ListTexts(list), "A B D");
  // Taking index 0 out of A B D moves B to 0 and D to 1, which frees the last slot for E.
  list.RemoveRange(0, 0);
  EXPECT_EQ(ListTexts(list), "B D");
  EXPECT_EQ(list.GetCapacity(), 3);
  list.Append(Shared("E"));
  EXPECT_EQ(ListTexts(list), "B D E");
}

// The flag says whether the predicate should hold or fail, and the number is the index the search
// starts from. A start outside the list is not an error here, unlike in the range methods.
TEST(AvailableTokenListTest, FindingTokens) {
  const CAvailableTokenList list = ListOfTexts({"#", "A", "#", "B"});
  EXPECT_EQ(list.FindFirst(IsHashToken, true, 0), 0);
  EXPECT_EQ(list.FindFirst(IsHashToken, true, 1), 2);
  // The negative start counts as 0. Index 0 is a hash and the search wants a token that is not, so
  // it stops at 1.
  EXPECT_EQ(list.FindFirst(IsHashToken, false, -5), 1);
  EXPECT_EQ(list.FindFirst(IsHashToken, true, 3), -1);
  // The start of 99 falls back to index 3, which is B, and the search walks down to the hash at 2.
  EXPECT_EQ(list.FindLast(IsHashToken, true, 99), 2);  // from the last token
  EXPECT_EQ(list.FindLast(IsHashToken, false, 2), 1);
  EXPECT_EQ(list.FindLast(IsHashToken, true, -1), -1);
}

TEST(AvailableTokenListTest, KeysTextsAndComparisons) {
  CAvailableTokenList list = ListOfTexts({"12", "#", "Main"});
  CNormStringKeyList keys;
  // The hash is skipped, so the second key comes from the third token: 1000503, not 1000502.
  list.GetStringKey(0, 2, keys, IsHashToken);
  ASSERT_EQ(keys.GetCount(), 2);
  EXPECT_EQ(keys.GetAt(1).GetId(), 1000503);
  CAvailableTokenList withUnknown;
  withUnknown.Reserve(2);
  withUnknown.Append(Shared("A", 1000501));
  withUnknown.Append(Shared("B"));  // no key
  // One token without a key empties the whole result, including the two keys left from the call
  // before, so a partial key list is not returned.
  withUnknown.GetStringKey(0, 1, keys, nullptr);
  EXPECT_TRUE(keys.IsEmpty());

  EXPECT_EQ(list.JoinInputTexts('-'), "12-#-Main");
  EXPECT_EQ(list.ConcatInputTexts(), "12#Main");
  EXPECT_EQ(list.ConcatTexts(), "12#MAIN");
  EXPECT_EQ(CAvailableTokenList().JoinInputTexts(' '), "");

  // Equal although one list was typed "Main" and the other "MAIN": the comparison uses the
  // capitals, and the keys match by position.
  const CAvailableTokenList same = ListOfTexts({"12", "#", "MAIN"});
  EXPECT_TRUE(list.TextsEqual(same));
  EXPECT_TRUE(list.TokensEqual(same));
  EXPECT_FALSE(list.TextsEqual(ListOfTexts({"12", "#"})));
  CAvailableTokenList other = ListOfTexts({"12", "#"});
  // The two-word list has exactly two slots, so without this the third token would be dropped and
  // the lengths would differ.
  other.Reserve(3);
  other.Append(Shared("MAIN", 1000999));
  EXPECT_TRUE(list.TextsEqual(other));
  EXPECT_FALSE(list.TokensEqual(other));  // same texts, other key
}

// The joined texts compare equal however the words are split.
TEST(AvailableTokenListTest, ConcatenatedTextsCompareWithoutJoining) {
  struct Case {
    std::initializer_list<const char*> a;
    std::initializer_list<const char*> b;
    bool equal;
  };
  // Word boundaries may fall anywhere: NO, RTH, PARK breaks after 2 and 5 letters, NORTHP, ARK
  // after 6, so each side has to step through its tokens on its own. Empty tokens are stepped
  // over, and a side that runs out of letters first is unequal.
  const Case cases[] = {
      {{"NORTH", "PARK"}, {"NORTHPARK"}, true},   {{"NORTHPARK"}, {"NORTH", "PARK"}, true},
      {{"NO", "RTH", "PARK"}, {"NORTHP", "ARK"}, true}, {{"NORTH", "PARK"}, {"NORTHPARKS"}, false},
      {{"NORTH", "PARKS"}, {"NORTHPARK"}, false}, {{"NORTH", "PARK"}, {"NORTHPORK"}, false},
      {{}, {}, true},                             {{}, {"A"}, false},
      {{""}, {}, true},                           {{"A", "", "B"}, {"AB"}, true},
  };
  for (const Case& c : cases) {
    const CAvailableTokenList a = ListOfTexts(c.a);
    const CAvailableTokenList b = ListOfTexts(c.b);
    EXPECT_EQ(a.ConcatTextsEqual(b), c.equal) << ListTexts(a) << " / " << ListTexts(b);
    // Ties the comparison to the plain one on joined strings, so the two must agree whatever the
    // table expects.
    EXPECT_EQ(a.ConcatTextsEqual(b), a.ConcatTexts() == b.ConcatTexts()) << ListTexts(a) << " / " << ListTexts(b);
  }
}

// A text joined into a string that held an earlier one replaces it.
TEST(AvailableTokenListTest, JoiningIntoAUsedTextReplacesIt) {
  std::string out = "SOUTHERN OAKS LANE";
  ListOfTexts({"NORTH", "PARK"}).JoinInputTextsInto(out, ' ');
  EXPECT_EQ(out, "NORTH PARK");
  ListOfTexts({"ELM"}).JoinInputTextsInto(out, '-');
  EXPECT_EQ(out, "ELM");
  // With no tokens to write, the string must still be cleared, or ELM would remain.
  ListOfTexts({}).JoinInputTextsInto(out, ' ');
  EXPECT_EQ(out, "");
}

TEST(AvailableTokenListTest, CopiesShareTokens) {
  const CAvailableTokenList list = ListOfTexts({"A", "B", "C", "D"});
  CAvailableTokenList target = ListOfTexts({"X"});
  // The target has a single slot, so the copy has to make room for two tokens and drop X.
  list.CopyRangeTo(target, 1, 2);
  EXPECT_EQ(ListTexts(target), "B C");
  // Compares the pointers, not the words: both lists hold the same object.
  EXPECT_EQ(target.GetSharedAt(0), list.GetSharedAt(1));
  list.CopyAllTo(target);
  EXPECT_EQ(ListTexts(target), "A B C D");
  CAvailableTokenList().CopyAllTo(target);
  EXPECT_EQ(target.GetCount(), 0);

  // A list may copy a range into itself.
  CAvailableTokenList self = ListOfTexts({"A", "B", "C"});
  // Source and target are one list, so clearing the target first would lose the tokens to copy. B
  // moves from 1 to 0 and C from 2 to 1.
  self.CopyRangeTo(self, 1, 2);
  EXPECT_EQ(ListTexts(self), "B C");
}

// The copy methods replace what the group holds, while the prepend and append methods add to it
// and keep the list's order, so X Y goes before Z and not Y X.
TEST(AvailableTokenListTest, TokensGoIntoGroups) {
  const CAvailableTokenList list = ListOfTexts({"X", "Y"});
  CPhoneticTokenGroup group;
  group.AddToken(*Shared("Z"));
  list.PrependRangeTo(group, 0, 1);
  EXPECT_EQ(group.GetText(), "X Y Z");
  list.AppendAllTo(group);
  EXPECT_EQ(group.GetText(), "X Y Z X Y");
  list.CopyRangeTo(group, 1, 1);
  EXPECT_EQ(group.GetText(), "Y");
  list.CopyAllTo(group);
  EXPECT_EQ(group.GetText(), "X Y");
  // Prepending an empty list leaves the group alone, whereas copying an empty list, further down,
  // clears it.
  CAvailableTokenList().PrependAllTo(group);
  EXPECT_EQ(group.GetText(), "X Y");
  list.PrependAllTo(group);
  EXPECT_EQ(group.GetText(), "X Y X Y");
  CAvailableTokenList().CopyAllTo(group);
  EXPECT_TRUE(group.IsEmpty());

  // AssignFrom makes copies, leaving out what the predicate holds for.
  group.AddToken(*Shared("A"));
  group.AddToken(*Shared("#"));
  group.AddToken(*Shared("B"));
  CAvailableTokenList assigned;
  assigned.AssignFrom(group, IsHashToken);
  EXPECT_EQ(ListTexts(assigned), "A B");
  // Capacity follows the group's three tokens, counted before the hash is left out, not the two
  // that were kept.
  EXPECT_EQ(assigned.GetCapacity(), 3);
  assigned.AssignFrom(group, nullptr);
  EXPECT_EQ(ListTexts(assigned), "A # B");
}

// Copying a range over a group's own tokens (fewer, as many, more) leaves
// each token equal to the list's, its word as typed included, and the
// group's cached keys, phonetic key and word list follow the new words.
TEST(AvailableTokenListTest, ARangeCopiedOverAGroupReplacesItsTokensWhole) {
  const CAvailableTokenList list = ListOfTexts({"Oak", "AVE", "N.", "APT", "12"});
  for (const int held : {0, 1, 3, 6}) {
    // The ranges span 2, 1, 5 and 3 tokens. Against groups of 0, 1, 3 and 6 this covers growing,
    // shrinking and equal sizes, such as 3 tokens over 1..3.
    for (const auto& [first, last] : {std::pair{0, 1}, std::pair{2, 2}, std::pair{0, 4}, std::pair{1, 3}}) {
      CPhoneticTokenGroup group;
      for (int i = 0; i < held; ++i) {
        // These ids start at 1000600, apart from the list's 1000501 to 1000505, so a key left over
        // from an old token shows.
        CParseToken token = *Shared("old" + std::to_string(i), 1000600 + i);
        group.AddToken(token);
      }
      // These three calls fill the group's caches before the copy. Without them the later checks
      // would compute fresh values and could not show a stale one.
      static_cast<void>(group.KeyList());
      static_cast<void>(group.GetPhoneticKey());
      static_cast<void>(group.AvailableTokens());
      list.CopyRangeTo(group, first, last);
      const std::string name = std::to_string(held) + " over " + std::to_string(first) + ".." + std::to_string(last);
      ASSERT_EQ(group.GetCount(), last - first + 1) << name;
      CNormStringKeyList expected;
      for (int i = first; i <= last; ++i) {
        EXPECT_TRUE(group.GetAt(i - first).IsEqual(list.GetAt(i))) << name << " token " << i;
        EXPECT_EQ(group.GetAt(i - first).GetInputText(), list.GetAt(i).GetInputText()) << name;
        expected.Add(list.GetAt(i).GetKey());
      }
      EXPECT_EQ(group.KeyList(), expected) << name;
      // Built token by token from the same range, this group supplies the expected phonetic key
      // and word list, so no literal values are needed.
      CPhoneticTokenGroup fresh;
      for (int i = first; i <= last; ++i) fresh.AddToken(list.GetAt(i));
      EXPECT_TRUE(group.GetPhoneticKey() == fresh.GetPhoneticKey()) << name;
      EXPECT_EQ(group.AvailableTokens().JoinInputTexts(' '), fresh.AvailableTokens().JoinInputTexts(' ')) << name;
    }
  }
}

}  // namespace
