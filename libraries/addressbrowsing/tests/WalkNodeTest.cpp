/*
 * Checks a prefix tree that keeps a shared stretch of text in one node and stores each item at the
 * node where its key ends. Trees are grown by calling Insert on the root, then compared as text
 * through Shape, searched with Find and FindChild, or walked with VisitSubtree. The items are
 * states that differ only in their id, so an expected value can name them by number. Children stay
 * in the order they were inserted, and the expected shapes and visits rely on that.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "addressbrowsing/StateCityItems.h"
#include "addressbrowsing/WalkNode.h"

namespace {

using AddressBrowsing::CStateInfo;
using StateNode = AddressBrowsing::WalkNode<CStateInfo>;
using platform::CString;

std::shared_ptr<CStateInfo> State(int id) { return std::make_shared<CStateInfo>("", "", id); }

// The tree as text: each node's label (the root as "^"), its item ids in
// brackets, its children in parentheses.
std::string Shape(const StateNode& node) {
  std::string text = node.IsRoot() ? "^" : node.GetLabel().str();
  if (!node.GetItems().empty()) {
    text += "[";
    for (std::size_t i = 0; i < node.GetItems().size(); ++i)
      text += (i > 0 ? "," : "") + std::to_string(node.GetItems()[i]->m_stateId);
    text += "]";
  }
  if (!node.GetChildren().empty()) {
    // MA and MD give ^(M(A[1] D[2])): M holds no item and so has no brackets, and a blank parts
    // its two children.
    text += "(";
    for (std::size_t i = 0; i < node.GetChildren().size(); ++i)
      text += (i > 0 ? " " : "") + Shape(*node.GetChildren()[i]);
    text += ")";
  }
  return text;
}

struct InsertCase {
  std::vector<std::string> keys;  // item i gets id i + 1
  std::string shape;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case with it
// when a test fails.
void PrintTo(const InsertCase& c, std::ostream* os) { *os << "keys " << c.shape; }

class WalkNodeInsertTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(WalkNodeInsertTest, BuildsTheTree) {
  auto root = StateNode::MakeRoot();
  int id = 0;
  for (const std::string& key : GetParam().keys) root->Insert(key, State(++id));
  EXPECT_EQ(Shape(*root), GetParam().shape);
}

// ABC, A, AB: A cuts ABC into A and BC, then AB cuts BC into B and C, so ids 2, 3, 1 lie along one
// chain. MAINE and MAPLE part after MA, where no key ends, so that node stays without items.
INSTANTIATE_TEST_SUITE_P(Keys, WalkNodeInsertTest,
                         ::testing::Values(InsertCase{{"MA", "MD"}, "^(M(A[1] D[2]))"},
                                           // A key that ends inside a label splits the node; the
                                           // tail keeps the old items and children.
                                           InsertCase{{"MAINE", "MAINEX", "MAI"}, "^(MAI[3](NE[1](X[2])))"},
                                           InsertCase{{"MAINE", "MAPLE"}, "^(MA(INE[1] PLE[2]))"},
                                           InsertCase{{"", "A"}, "^[1](A[2])"}, InsertCase{{"A", "A"}, "^(A[1,2])"},
                                           InsertCase{{"ABC", "A", "AB"}, "^(A[2](B[3](C[1])))"},
                                           InsertCase{{"B", "A", "C"}, "^(B[1] A[2] C[3])"}));

// Sameness goes by id, not by pointer: the second State(7) is a new object, yet the first one
// stays.
TEST(WalkNodeTest, ASameItemIsStoredOnce) {
  auto root = StateNode::MakeRoot();
  auto first = State(7);
  root->Insert("IL", first);
  auto node = root->Insert("IL", State(7));
  ASSERT_EQ(node->GetItems().size(), 1u);
  EXPECT_EQ(node->GetItems().front(), first);
  EXPECT_EQ(node->FindOrMakeItem(*State(7)), first);
  // An id the node lacks gives a fresh item with id -1 that is not stored, as the unchanged size
  // shows.
  EXPECT_EQ(node->FindOrMakeItem(*State(8))->m_stateId, -1);
  EXPECT_EQ(node->GetItems().size(), 1u);
}

struct FindCase {
  std::vector<std::string> keys;
  std::string key;
  std::string label;  // of the node reached, "^" for the root
  std::string path;
  bool exact;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.key << " in " << c.keys.size() << " keys"; }

class WalkNodeFindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(WalkNodeFindTest, ReachesTheDeepestNode) {
  auto root = StateNode::MakeRoot();
  int id = 0;
  for (const std::string& key : GetParam().keys) root->Insert(key, State(++id));
  // The leading "<" shows that Find appends to the path and does not replace it.
  CString path("<");
  // Starts as the opposite of the expected value, so the check fails if Find leaves it unwritten.
  bool exact = !GetParam().exact;
  auto node = root->Find(GetParam().key, path, exact);
  EXPECT_EQ(node->IsRoot() ? std::string("^") : node->GetLabel().str(), GetParam().label);
  EXPECT_EQ(path.str(), "<" + GetParam().path);
  EXPECT_EQ(exact, GetParam().exact);
}

// MX stops at M because neither A nor D starts with X: path M, not exact. An empty key is an exact
// match of the root.
INSTANTIATE_TEST_SUITE_P(
    Keys, WalkNodeFindTest,
    ::testing::Values(FindCase{{"MA", "MD"}, "M", "M", "M", true}, FindCase{{"MA", "MD"}, "MX", "M", "M", false},
                      FindCase{{"MA", "MD"}, "MA", "A", "MA", true}, FindCase{{"MA", "MD"}, "MAX", "A", "MA", false},
                      // The key ends inside a label: that child, path without it.
                      FindCase{{"UT"}, "U", "UT", "", false}, FindCase{{"MAINE", "MAPLE"}, "MAI", "INE", "MA", false},
                      FindCase{{"UT"}, "", "^", "", true}, FindCase{{}, "X", "^", "", false}));

TEST(WalkNodeTest, FindChildOfALeafIsAnEmptyNodeOfNoTree) {
  auto root = StateNode::MakeRoot();
  auto child = root->FindChild('A');
  EXPECT_TRUE(child->IsEmptyNode());
  EXPECT_TRUE(child->GetLabel().IsEmpty());
  EXPECT_TRUE(root->GetChildren().empty());
}

// M arrives after MD and MA but takes the node they share, so its item 3 comes first. Then D, A
// and E follow in insertion order: 3, 1, 2, 4.
TEST(WalkNodeTest, SubtreeVisitGivesItemsBeforeChildrenInOrder) {
  auto root = StateNode::MakeRoot();
  root->Insert("MD", State(1));
  root->Insert("MA", State(2));
  root->Insert("M", State(3));
  root->Insert("ME", State(4));
  std::vector<int> ids;
  root->VisitSubtree([&ids](const std::shared_ptr<CStateInfo>& s) { ids.push_back(s->m_stateId); });
  EXPECT_EQ(ids, (std::vector<int>{3, 1, 2, 4}));
}

}  // namespace
