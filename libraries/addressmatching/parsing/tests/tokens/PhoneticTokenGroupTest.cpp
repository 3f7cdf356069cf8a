/*
 * Checks that a token group's derived values, namely its key list, available tokens and phonetic
 * key, always match its present words. The group keeps these values once asked for, so the tests
 * ask first, then change, copy or move the group and ask again, which would expose a stale answer.
 * LoadSample has to run before GroupOf, since tokens get their keys from the loaded table when
 * they are built. The available tokens also carry a serial number, by which a caller can see that
 * the list may have changed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <utility>

#include "SampleTable.h"
#include "parsing/PhoneticTokenGroup.h"

namespace {

using namespace AddressMatching::Parsing;
using AddressMatching::DataFiles::CNormStringKey;
using AddressMatching::DataFiles::CNormStringKeyList;
using sampletable::LoadSample;

CPhoneticTokenGroup GroupOf(std::initializer_list<const char*> words) {
  CPhoneticTokenGroup group;
  for (const char* word : words) group.AddToken(CParseToken(word));
  return group;
}

// Works out the expected key from the text directly, so a group's key is compared with one that
// never passed through a group or its caches.
char KeyOf(const char* text) { return AddressMatching::DataTypes::CPhoneticKey(text).GetKeyChar(); }

// Keeps the order but drops each key's form, so "ST" can be compared with the id of "STREET".
std::vector<std::int32_t> Ids(const CNormStringKeyList& keys) {
  std::vector<std::int32_t> ids;
  for (const CNormStringKey& k : keys.GetKeys()) ids.push_back(k.GetId());
  return ids;
}

TEST(PhoneticTokenGroupTest, KeyListsLeaveOutHashesAndFailOnUnknownWords) {
  const auto& file = LoadSample();
  const CPhoneticTokenGroup group = GroupOf({"123", "#", "A", "MAIN"});
  // A number needs no table entry looked up by the test: "123" is expected to have the id 123.
  EXPECT_EQ(Ids(group.GetKeyList()), (std::vector<std::int32_t>{123, file.Id("A"), file.Id("MAIN")}));
  EXPECT_EQ(group.GetAllKeys().GetCount(), 0);  // "#" has no key and is kept there

  const CPhoneticTokenGroup unknown = GroupOf({"MAIN", "XYZZY", "ST"});
  // A single word without a key empties the whole list, so a caller never gets a partial one. The
  // second request checks that this failure is repeated when asked again.
  EXPECT_TRUE(unknown.GetKeyList().IsEmpty());
  EXPECT_TRUE(unknown.GetKeyList().IsEmpty());
  CNormStringKeyList keys;
  // A true result leaves the token out, so the unknown word no longer spoils the list and the
  // other two keys come through.
  unknown.GetKeyListSkipping(keys, [](const CParseToken& t) { return t.GetText() == "XYZZY"; });
  EXPECT_EQ(Ids(keys), (std::vector<std::int32_t>{file.Id("MAIN"), file.Id("STREET")}));

  EXPECT_EQ(group.GetAvailableTokens().JoinInputTexts(' '), "123 A MAIN");
  EXPECT_EQ(group.GetText(), "123 # A MAIN");
  // GetText joins the words as supplied, with a blank unless another separator is given;
  // GetNormalizedText joins the normalised ones.
  EXPECT_EQ(GroupOf({"n", "Main"}).GetText('+'), "n+Main");
  EXPECT_EQ(GroupOf({"n", "Main"}).GetNormalizedText(), "N MAIN");
  EXPECT_EQ(CPhoneticTokenGroup().GetText(), "");
}

TEST(PhoneticTokenGroupTest, ChangesDropTheCaches) {
  LoadSample();
  CPhoneticTokenGroup from = GroupOf({"OAK", "ELM"});
  CPhoneticTokenGroup to = GroupOf({"MAIN"});
  // These requests fill the caches on purpose; without them the moves below would have nothing
  // stale to leave behind.
  EXPECT_EQ(from.GetPhoneticKey().GetKeyChar(), KeyOf("OAK ELM"));
  EXPECT_EQ(from.GetKeyList().GetCount(), 2);
  EXPECT_TRUE(to.GetPhoneticKey().HasKey());

  // The token leaves the front of the first group and joins the end of the second, so both groups
  // must drop their caches.
  MoveFirstToken(from, to);
  EXPECT_EQ(from.GetText(), "ELM");
  EXPECT_EQ(to.GetText(), "MAIN OAK");
  EXPECT_EQ(from.GetPhoneticKey().GetKeyChar(), KeyOf("ELM"));
  EXPECT_EQ(from.GetKeyList().GetCount(), 1);
  EXPECT_EQ(to.GetKeyList().GetCount(), 2);

  // The mirror image of MoveFirstToken: the last token goes to the front of the other group, which
  // brings "OAK" back before "ELM".
  MoveLastToken(to, from);
  EXPECT_EQ(to.GetText(), "MAIN");
  EXPECT_EQ(from.GetText(), "OAK ELM");
  EXPECT_EQ(to.GetAvailableTokens().GetCount(), 1);

  // Both ends of the range are included, so 0 to 0 appends one token.
  from.AppendRange(to, 0, 0);
  EXPECT_EQ(from.GetText(), "OAK ELM MAIN");
  // A range outside the other group is ignored as a whole: with one token there, last may be 0 but
  // not 1, and a negative first is refused too.
  from.AppendRange(to, 0, to.GetCount());  // last must be below the other's count
  from.AppendRange(to, -1, 0);
  EXPECT_EQ(from.GetText(), "OAK ELM MAIN");
  // Source and target are the same group, so the tokens must be read correctly while the storage
  // grows: tokens 0 and 1 of three are repeated, giving five.
  from.AppendRange(from, 0, 1);
  EXPECT_EQ(from.GetText(), "OAK ELM MAIN OAK ELM");
  // Index 9 is beyond the five tokens and changes nothing; unlike GetAt, removal does not throw.
  from.RemoveTokenAt(9);
  from.RemoveTokenAt(0);
  EXPECT_EQ(from.GetText(), "ELM MAIN OAK ELM");
  // The search starts at index 1, so the "ELM" at 0 is passed over and the one at 3 is found. A
  // negative start, as in the next line, is accepted.
  EXPECT_EQ(from.FindToken([](const CParseToken& t) { return t.GetText() == "ELM"; }, 1), 3);
  EXPECT_EQ(from.FindToken([](const CParseToken& t) { return t.GetText() == "X"; }, -4), -1);
}

// A group emptied after its caches were made, or given an empty group,
// answers as a new group; a copy takes the other's words and drops its own
// caches.
TEST(PhoneticTokenGroupTest, EmptiedAndCopiedGroupsAnswerAsNewOnes) {
  LoadSample();
  const CPhoneticTokenGroup fresh;
  const auto expectNew = [&fresh](const CPhoneticTokenGroup& group, const char* how) {
    EXPECT_TRUE(group.IsEmpty()) << how;
    EXPECT_TRUE(group.KeyList().IsEmpty()) << how;
    EXPECT_EQ(group.AvailableTokens().GetCount(), 0) << how;
    EXPECT_EQ(group.GetPhoneticKey(), CPhoneticTokenGroup().GetPhoneticKey()) << how;
    EXPECT_TRUE(group == fresh) << how;
  };
  // Fills all three caches before handing the group out. Returning by value keeps them, because a
  // move carries the caches along.
  const auto withCaches = [](std::initializer_list<const char*> words) {
    CPhoneticTokenGroup group = GroupOf(words);
    EXPECT_FALSE(group.KeyList().IsEmpty());
    EXPECT_GT(group.AvailableTokens().GetCount(), 0);
    EXPECT_TRUE(group.GetPhoneticKey().HasKey());
    return group;
  };

  CPhoneticTokenGroup cleared = withCaches({"OAK", "ELM"});
  cleared.Clear();
  expectNew(cleared, "cleared");
  cleared.Clear();
  expectNew(cleared, "cleared twice");

  CPhoneticTokenGroup assigned = withCaches({"MAIN"});
  assigned = fresh;
  expectNew(assigned, "given an empty group");
  // This group is empty but has already been asked for its derived values, so assigning it also
  // tests caches made from no words.
  CPhoneticTokenGroup empty;
  (void)empty.GetPhoneticKey();
  empty.KeyList();
  empty.AvailableTokens();
  assigned = empty;
  expectNew(assigned, "an empty group given an empty group");

  // The target has caches of its own for "MAIN"; if they outlived the assignment, it would show
  // "OAK ELM" as text and still answer with the old keys.
  CPhoneticTokenGroup copy = withCaches({"MAIN"});
  const CPhoneticTokenGroup source = withCaches({"OAK", "ELM"});
  copy = source;
  EXPECT_EQ(copy.GetText(), "OAK ELM");
  EXPECT_EQ(Ids(copy.KeyList()), Ids(source.KeyList()));
  EXPECT_EQ(copy.AvailableTokens().JoinInputTexts(' '), "OAK ELM");
  EXPECT_EQ(copy.GetPhoneticKey(), source.GetPhoneticKey());
  copy = fresh;
  expectNew(copy, "a copy given an empty group");

  EXPECT_THROW(fresh.GetAt(0), std::out_of_range);
  EXPECT_THROW(fresh.GetFirstToken(), std::out_of_range);
  EXPECT_THROW(fresh.GetLastToken(), std::out_of_range);
  // The group has two tokens, so 2 is the first index past the end; -1 is refused as well.
  EXPECT_THROW(source.GetAt(2), std::out_of_range);
  EXPECT_THROW(source.GetAt(-1), std::out_of_range);
  EXPECT_EQ(source.GetFirstToken().GetText(), "OAK");
  EXPECT_EQ(source.GetLastToken().GetText(), "ELM");
}

TEST(PhoneticTokenGroupTest, MovedGroupKeepsItsCachesAndLeavesAnEmptyGroup) {
  LoadSample();
  // The "#" makes the word count differ from the derived ones: three words, but two available
  // tokens and two keys.
  CPhoneticTokenGroup from = GroupOf({"OAK", "#", "ELM"});
  // Fill every cache before the move.
  EXPECT_EQ(from.GetAvailableTokens().GetCount(), 2);
  EXPECT_EQ(from.GetKeyList().GetCount(), 2);
  const char key = from.GetPhoneticKey().GetKeyChar();
  EXPECT_NE(key, 0);

  CPhoneticTokenGroup to = std::move(from);
  EXPECT_EQ(to.GetText(), "OAK # ELM");
  EXPECT_EQ(to.GetAvailableTokens().JoinInputTexts(' '), "OAK ELM");
  EXPECT_EQ(to.GetKeyList().GetCount(), 2);
  EXPECT_EQ(to.GetPhoneticKey().GetKeyChar(), key);

  // The moved-from group is empty and builds its caches afresh once refilled.
  EXPECT_TRUE(from.IsEmpty());  // NOLINT(bugprone-use-after-move)
  // Asking while the group is empty matters for what follows: neither the old lists nor an empty
  // one remembered from here may hide "MAIN" once it is added.
  EXPECT_EQ(from.GetAvailableTokens().GetCount(), 0);
  EXPECT_TRUE(from.GetKeyList().IsEmpty());
  from.AddToken(CParseToken("MAIN"));
  EXPECT_EQ(from.GetAvailableTokens().JoinInputTexts(' '), "MAIN");
  EXPECT_EQ(from.GetKeyList().GetCount(), 1);
  EXPECT_EQ(from.GetPhoneticKey().GetKeyChar(), KeyOf("MAIN"));

  CPhoneticTokenGroup assigned = GroupOf({"PINE"});
  // Gives the target a filled cache, which the move assignment has to replace with that of the
  // source.
  EXPECT_EQ(assigned.GetAvailableTokens().GetCount(), 1);
  assigned = std::move(to);
  EXPECT_EQ(assigned.GetAvailableTokens().JoinInputTexts(' '), "OAK ELM");
  EXPECT_TRUE(to.IsEmpty());  // NOLINT(bugprone-use-after-move)
  to.AddToken(CParseToken("ELM"));
  EXPECT_EQ(to.GetAvailableTokens().JoinInputTexts(' '), "ELM");
}

// The number of a group's available tokens stays while the words stay and
// is one never given before after every change; a moved list keeps its
// number, a copy gets its own.
TEST(PhoneticTokenGroupTest, AvailableTokensGetANewNumberWhenTheWordsMayHaveChanged) {
  LoadSample();
  CPhoneticTokenGroup other = GroupOf({"PINE", "#"});
  const CNormStringKeyList keys = GroupOf({"MAIN"}).GetKeyList();
  // The changes run in this order on one group and build on each other, with "other" changing too.
  // After the range is appended the group is OAK ELM PINE #. Moving its first token makes it ELM
  // PINE # and "other" PINE # OAK; moving the last token back restores both, so the later copy
  // gives PINE. Reordering the entries would break the expected words.
  const struct {
    const char* what;
    std::function<void(CPhoneticTokenGroup&)> change;
    const char* words;
  } changes[] = {
      {"a token added", [](CPhoneticTokenGroup& g) { g.AddToken(CParseToken("ELM")); }, "OAK ELM"},
      {"a token put first", [](CPhoneticTokenGroup& g) { g.PrependToken(CParseToken("N")); }, "N OAK ELM"},
      {"a token removed", [](CPhoneticTokenGroup& g) { g.RemoveTokenAt(0); }, "OAK ELM"},
      {"a range appended", [&](CPhoneticTokenGroup& g) { g.AppendRange(other, 0, 1); }, "OAK ELM PINE"},
      {"the first token moved away", [&](CPhoneticTokenGroup& g) { MoveFirstToken(g, other); }, "ELM PINE"},
      {"a token moved in", [&](CPhoneticTokenGroup& g) { MoveLastToken(other, g); }, "OAK ELM PINE"},
      {"rebuilt from keys", [&](CPhoneticTokenGroup& g) { g.RebuildFromKeys(keys); }, "MAIN"},
      {"given a copy", [&](CPhoneticTokenGroup& g) { g = other; }, "PINE"},
      {"cleared", [](CPhoneticTokenGroup& g) { g.Clear(); }, ""},
      {"refilled", [](CPhoneticTokenGroup& g) { g.AddToken(CParseToken("OAK")); }, "OAK"},
  };
  CPhoneticTokenGroup group = GroupOf({"OAK"});
  // Collects the numbers given so far, so a repeat of any earlier one is caught, not just of the
  // latest.
  std::set<std::uint64_t> seen{group.AvailableTokensSerial()};
  EXPECT_EQ(group.AvailableTokensSerial(), *seen.begin()) << "unchanged";
  for (const auto& c : changes) {
    c.change(group);
    const std::uint64_t serial = group.AvailableTokensSerial();
    EXPECT_NE(serial, 0u) << c.what;
    // Inserting fails if the number is already in the set, which turns the insertion itself into
    // the test for a new number.
    EXPECT_TRUE(seen.insert(serial).second) << c.what;
    EXPECT_EQ(group.AvailableTokens().JoinInputTexts(' '), c.words) << c.what;
    // An empty list is made again at every request, under a new number.
    if (*c.words != '\0') {
      EXPECT_EQ(group.AvailableTokensSerial(), serial) << c.what << ", asked again";
    }
  }

  const std::uint64_t before = group.AvailableTokensSerial();
  CPhoneticTokenGroup moved = std::move(group);
  EXPECT_EQ(moved.AvailableTokensSerial(), before);
  EXPECT_EQ(moved.AvailableTokens().JoinInputTexts(' '), "OAK");
  const CPhoneticTokenGroup copy = moved;
  EXPECT_TRUE(seen.insert(copy.AvailableTokensSerial()).second) << "a copy";
  CPhoneticTokenGroup assigned;
  // The list has now been moved twice, once by construction and once by assignment, and still has
  // its first number.
  assigned = std::move(moved);
  EXPECT_EQ(assigned.AvailableTokensSerial(), before);
}

TEST(PhoneticTokenGroupTest, RebuiltFromKeysAndCompared) {
  LoadSample();
  const CPhoneticTokenGroup original = GroupOf({"N", "MAIN", "AVE"});
  CPhoneticTokenGroup rebuilt;
  rebuilt.RebuildFromKeys(original.GetKeyList());
  // "AVE" returns as written although its id is the one for avenue, so a key preserves the
  // spelling as well as the word.
  EXPECT_EQ(rebuilt.GetText(), "N MAIN AVE");
  EXPECT_EQ(rebuilt.GetFirstToken().GetSemanticId(), testkit::sample_ids::kNorth);
  EXPECT_EQ(rebuilt.GetLastToken().GetSemanticId(), testkit::sample_ids::kAvenue);
  EXPECT_TRUE(rebuilt == original);
  // Equality needs the same number of tokens, so a group is not equal to its own beginning.
  EXPECT_FALSE(rebuilt == GroupOf({"N", "MAIN"}));
  EXPECT_FALSE(rebuilt == GroupOf({"N", "MAIN", "ST"}));

  EXPECT_THROW(CPhoneticTokenGroup().GetFirstToken(), std::out_of_range);
  EXPECT_THROW(original.GetAt(3), std::out_of_range);
}

TEST(PhoneticTokenGroupTest, TokenTests) {
  LoadSample();
  EXPECT_TRUE(GroupOf({"PO", "BOX"}).ContainsBoxToken());
  // "BX" is a box word to IsBoxWord, but it does not count as a box token here.
  EXPECT_FALSE(GroupOf({"PO", "BX"}).ContainsBoxToken());
  EXPECT_TRUE(GroupOf({"A1", "MAIN"}).AllTokensAlphanumeric());
  EXPECT_FALSE(GroupOf({"A-1", "MAIN"}).AllTokensAlphanumeric());

  CAvailableTokenList tokens;
  // With no skip test given, the list takes over both tokens.
  tokens.AssignFrom(GroupOf({"A", "B"}), nullptr);
  EXPECT_TRUE(SameTokensSkipping(tokens, GroupOf({"#", "A", "B"}), IsHashToken));
  EXPECT_FALSE(SameTokensSkipping(tokens, GroupOf({"A", "B", "C"}), IsHashToken));
  // Without a skip test "#" counts as an ordinary word, and the same pair that matched above now
  // differs.
  EXPECT_FALSE(SameTokensSkipping(tokens, GroupOf({"#", "A", "B"}), nullptr));
  // A skipped token may also stand at the end, so what is left of the group after the list runs
  // out must still be looked at: "#" is harmless there, "C" is not.
  EXPECT_TRUE(SameTokensSkipping(tokens, GroupOf({"A", "B", "#"}), IsHashToken));
  EXPECT_TRUE(IsHashToken(CParseToken("#")));
  EXPECT_FALSE(IsHashToken(CParseToken("#1")));
}

}  // namespace
