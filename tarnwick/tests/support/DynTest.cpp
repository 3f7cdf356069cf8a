// Dynamic value nodes: their values, keys and paths, their indexes, and
// tearing trees down.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "support/blob.h"
#include "support/dyn.h"
#include "support/exception.h"
#include "test_texts.h"
#include "testing/raised.h"

namespace {

using tarnwicktest::Text;

// A tree whose top node is a structure: a.b[3] = 'x', m[1,2] = 5.
class DynTree : public ::testing::Test {
 protected:
  // The key's type picks the AddChild overload: a String makes a named member, a number an array
  // element. The two numbered levels under m are what give a path with two indexes.
  DynTree() {
    top.MakeStructure();
    a = Dyn::AddChild(&top, dx::String("a"));
    a->MakeStructure();
    b = Dyn::AddChild(a, dx::String("b"));
    b->MakeArray();
    three = Dyn::AddChild(b, 3);
    three->SetText(dx::String("x"));
    m = Dyn::AddChild(&top, dx::String("m"));
    m->MakeArray();
    one = Dyn::AddChild(m, 1);
    one->MakeArray();
    two = Dyn::AddChild(one, 2);
    two->SetWholeNumber(5);
  }

  // The top node is held by value and the pointers below refer to nodes of its tree, so the tests
  // use them without releasing them.
  Dyn top{dx::String("top")};
  Dyn* a;
  Dyn* b;
  Dyn* three;
  Dyn* m;
  Dyn* one;
  Dyn* two;
};

TEST_F(DynTree, PathsReadAsMemberAndIndexExpressions) {
  const struct {
    Dyn* node;
    const char* path;
    const char* keysOnly;
  } cases[] = {
      {three, "a.b[3] = 'x'", "a.b[3]"}, {two, "m[1,2] = 5", "m[1,2]"}, {b, "a.b[]", "a.b[]"},
      {one, "m[1,]", "m[1,]"},           {a, "a", "a"},
  };
  // Numbered levels that follow each other share one pair of brackets, as in m[1,2]. An array's
  // own path leaves the place of the next index open: b reads a.b[] and one reads m[1,]. The top
  // node's key is in none of the paths.
  for (const auto& c : cases) {
    EXPECT_EQ(Text(c.node->PathText(false)), c.path);
    EXPECT_EQ(Text(c.node->PathText(true)), c.keysOnly);
  }
  EXPECT_EQ(Text(top.PathText(false)), "");
}

TEST_F(DynTree, KeysOfTheOtherKindAreAssertionFailures) {
  // KeyAsString turns a numeric key into text, while KeyString and KeyLong accept only a key of
  // their own kind.
  EXPECT_EQ(Text(two->KeyAsString()), "2");
  EXPECT_EQ(two->KeyLong(), 2);
  const auto raised = testkit::Raised<dx::Exception>([&] { two->KeyString(); });
  // The message ends with the node's full path and value, so a change to how paths render changes
  // this text too.
  EXPECT_EQ(raised.Message(), "Attempt to access String key for a Long keyed object: m[1,2] = 5");
  EXPECT_EQ(raised.Function(), "Dyn::KeyString");
  EXPECT_EQ(raised.Scope(), "Dyn");
  EXPECT_EQ(raised.File(), "msc_dyn");
  EXPECT_EQ(raised.Kind(), 1);
  EXPECT_EQ(raised.Reason(), 34);
  EXPECT_EQ(Text(a->KeyString()), "a");
  const auto longKey = testkit::Raised<dx::Exception>([&] { a->KeyLong(); });
  EXPECT_EQ(longKey.Function(), "Dyn::KeyLong");
  EXPECT_EQ(longKey.Reason(), 34);
  EXPECT_NE(longKey.Message().find(": a"), std::string::npos);
}

TEST(DynTest, ValuesRenderByKind) {
  // One node serves all the cases, since each setter replaces both the kind and the value of the
  // one before.
  Dyn node{dx::String("v")};
  const struct {
    const char* text;
    // Single quotes are the default; a text with an apostrophe switches to double quotes, and
    // nothing inside is escaped.
    const char* rendered;
  } texts[] = {{"plain", "'plain'"}, {"O'Brien", "\"O'Brien\""}, {"say \"hi\"", "'say \"hi\"'"}, {"", "''"}};
  for (const auto& c : texts) {
    node.SetText(dx::String(c.text));
    EXPECT_EQ(Text(node.ValueAsString()), c.rendered);
  }
  node.SetWholeNumber(-12);
  EXPECT_EQ(Text(node.ValueAsString()), "-12");
  node.SetReal(2.5);
  EXPECT_EQ(Text(node.ValueAsString()), "2.5");
  node.MakeStructure();
  EXPECT_EQ(Text(node.ValueAsString()), "");
  EXPECT_EQ(Text(NotFoundNode.ValueAsString()), "");
}

TEST(DynTest, ATextWithBothQuotesIsAValueError) {
  Dyn node{dx::String("v")};
  // Either quote character would end this text early, so rendering raises instead, with the text
  // itself after the line break in the message.
  node.SetText(dx::String("it's \"both\""));
  const auto raised = testkit::Raised<dx::Exception>([&] { node.ValueAsString(); });
  EXPECT_EQ(raised.Message(), "String has both a quote and a double quote in it\nit's \"both\"");
  EXPECT_EQ(raised.Function(), "ValueAsString");
  EXPECT_EQ(raised.Kind(), 9);
  EXPECT_EQ(raised.Reason(), 28);
}

TEST(DynTest, TimesRenderAsQuotedLocalTime) {
  // The rendered time depends on the process's time zone, so the zone is fixed before the expected
  // text can be known.
  platform::SetTimeZone("UTC");
  Dyn node{dx::String("t")};
  node.SetTime(1700000000);  // 2023-11-14 22:13:20 UTC
  EXPECT_EQ(Text(node.ValueAsString()), "\"2023/11/14 22:13:20\"");
  platform::SetTimeZone("");
}

TEST(DynTest, TheNotFoundNodeIsASentinel) {
  EXPECT_EQ(NotFoundNode.Kind(), kDynNotFound);
  EXPECT_EQ(Text(NotFoundNode.KeyString()), "*NotFound*");
  EXPECT_EQ(NotFoundNode.Parent(), nullptr);
  EXPECT_EQ(NotFoundNode.ChildCount(), 0u);
  EXPECT_EQ(NotFoundNode.References(), 1);
}

TEST(DynTest, ChildrenShareOneKeyKindAndOneChildAKey) {
  Dyn top{dx::String("top")};
  ASSERT_NE(Dyn::AddChild(&top, dx::String("x")), nullptr);
  // A refused child comes back as null and leaves the parent unchanged: first a key already taken,
  // then a number beside a named child, then no parent at all. The count of 1 below confirms that
  // nothing was added.
  EXPECT_EQ(Dyn::AddChild(&top, dx::String("x")), nullptr);
  EXPECT_EQ(Dyn::AddChild(&top, 1), nullptr);
  EXPECT_EQ(Dyn::AddChild(nullptr, 1), nullptr);
  EXPECT_EQ(top.ChildCount(), 1u);
}

TEST(DynTest, ALeafLeavesItsArraysFirstIndex) {
  Dyn list{dx::String("list")};
  list.MakeArray();
  DynIndex* index = list.AddIndex(dx::String(""), kDynIndexWholeNumbers);
  Dyn* first = Dyn::AddChild(&list, 0);
  first->SetWholeNumber(10);
  Dyn* second = Dyn::AddChild(&list, 1);
  second->SetWholeNumber(20);
  index->Insert(first);
  index->Insert(second);
  // This drops the only reference to the element, which takes it out of both the index and its
  // parent; the second element stays in both.
  first->Release();
  EXPECT_EQ(index->Size(), 1u);
  EXPECT_FALSE(index->Holds(first));
  EXPECT_TRUE(index->Holds(second));
  EXPECT_EQ(list.ChildCount(), 1u);
}

TEST(DynTest, AMemberLeavesTheIndexesOfItsFieldAndKind) {
  Dyn people{dx::String("people")};
  people.MakeArray();
  // Two indexes name the same field but differ in kind, so the release of age below can tell a
  // match on field alone from a match on both.
  DynIndex* byAge = people.AddIndex(dx::String("age"), kDynIndexWholeNumbers);
  DynIndex* byName = people.AddIndex(dx::String("name"), kDynIndexTexts);
  DynIndex* ageAsText = people.AddIndex(dx::String("age"), kDynIndexTexts);
  Dyn* person = Dyn::AddChild(&people, 0);
  person->MakeStructure();
  Dyn* age = Dyn::AddChild(person, dx::String("age"));
  age->SetWholeNumber(42);
  Dyn* name = Dyn::AddChild(person, dx::String("name"));
  name->SetText(dx::String("Ann"));
  byAge->Insert(age);
  ageAsText->Insert(age);
  byName->Insert(name);
  // The node leaves an index only when field and kind both fit: byAge goes from 1 entry to 0, and
  // byName is untouched because its field differs.
  age->Release();
  EXPECT_EQ(byAge->Size(), 0u);
  // An index over texts keeps a whole number that its field names.
  EXPECT_EQ(ageAsText->Size(), 1u);
  EXPECT_EQ(byName->Size(), 1u);
  // Releasing the person tears down its members too, so name leaves the index of the array two
  // levels above it.
  person->Release();
  EXPECT_EQ(byName->Size(), 0u);
  EXPECT_EQ(people.ChildCount(), 0u);
}

// A parent torn down while one of its children is held elsewhere lets that
// child go; the child lives on, without a parent, until its holder is done.
TEST(DynTest, TearingDownLetsGoOfAChildHeldElsewhere) {
  // The parent is made with new because its last Release destroys it; a node held by value could
  // not be torn down in the middle of the test.
  auto* parent = new Dyn(dx::String("parent"));
  parent->MakeStructure();
  Dyn* kept = Dyn::AddChild(parent, dx::String("kept"));
  kept->SetText(dx::String("still here"));
  Dyn* dropped = Dyn::AddChild(parent, dx::String("dropped"));
  Dyn::AddChild(dropped, dx::String("grandchild"));
  // Kept now has two references, the tree's and this test's, while dropped has only the tree's and
  // goes with its own child.
  kept->Hold();
  EXPECT_EQ(kept->References(), 2);
  // Teardown gives up the tree's reference, so kept falls from 2 to 1. Its parent link is cleared
  // as well, since it would otherwise point to a destroyed node; its value survives, but its path
  // becomes empty.
  parent->Release();
  EXPECT_EQ(kept->Parent(), nullptr);
  EXPECT_EQ(kept->References(), 1);
  EXPECT_EQ(Text(kept->ValueAsString()), "'still here'");
  EXPECT_EQ(Text(kept->PathText(false)), "");
  // The test's own reference is the last one, so this call ends the node's life.
  kept->Release();
}

TEST(DynTest, ABlobRendersAsItsDump) {
  std::string bytes(100, 'b');
  Dyn node{dx::String("blob")};
  node.SetBlob(Blob(bytes.data(), bytes.size()));
  const std::string text = Text(node.ValueAsString());
  // A search from the back that may start only at position 0 is a prefix test. The address after
  // 0x varies, so the heading is checked in two pieces around it.
  EXPECT_EQ(text.rfind("\n---------------- Blob data 0x", 0), 0u);
  EXPECT_NE(text.find(" : len = 100 ----------------\n"), std::string::npos);
  // The tail is 68 characters: a line break, 66 dashes and a final line break.
  EXPECT_EQ(text.substr(text.size() - 68), "\n" + std::string(66, '-') + "\n");
}

}  // namespace
