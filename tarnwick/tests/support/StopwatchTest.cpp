// Step timers: wall and processor time, and their tree.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/stopwatch.h"

namespace {

TEST(StopwatchTest, AFreshTimerShowsNearlyNoTime) {
  const SWTIMER timer("step");
  EXPECT_LT(timer.ElapsedMicroseconds(), 100000u);
  EXPECT_EQ(timer.Name(), "step");
  EXPECT_EQ(timer.Parent(), nullptr);
  EXPECT_EQ(timer.FirstChild(), nullptr);
}

TEST(StopwatchTest, StopMeasuresWallAndThreadTime) {
  SWTIMER timer("work");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto busyUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
  volatile unsigned spin = 0;
  while (std::chrono::steady_clock::now() < busyUntil) spin = spin + 1;
  timer.Stop();
  EXPECT_GE(timer.ElapsedMicroseconds(), 50000u);
  // Sleeping costs no processor time; spinning does (clock ticks are coarse).
  EXPECT_LE(timer.UserTime100ns(), timer.ElapsedMicroseconds() * 10);
  const auto first = timer.ElapsedMicroseconds();
  timer.Stop();
  EXPECT_GE(timer.ElapsedMicroseconds(), first);
}

TEST(StopwatchTest, ChildrenLinkInTheOrderAdded) {
  SWTIMER parent("parent");
  SWTIMER first("first");
  SWTIMER second("second");
  SWTIMER third("third");
  parent.AddChild(&first);
  parent.AddChild(&second);
  parent.AddChild(&third);
  EXPECT_EQ(parent.FirstChild(), &first);
  EXPECT_EQ(first.NextSibling(), &second);
  EXPECT_EQ(second.NextSibling(), &third);
  EXPECT_EQ(third.NextSibling(), nullptr);
  EXPECT_EQ(parent.LastChild(), &third);
  for (const SWTIMER* child : {&first, &second, &third}) EXPECT_EQ(child->Parent(), &parent);
}

// Linking a child twice (or a timer to itself) would close the sibling chain
// into a loop.
TEST(StopwatchTest, ALinkedChildIsNotLinkedAgain) {
  SWTIMER parent("parent");
  SWTIMER child("child");
  parent.AddChild(&child);
  parent.AddChild(&child);
  parent.AddChild(&parent);
  EXPECT_EQ(child.NextSibling(), nullptr);
  EXPECT_EQ(parent.LastChild(), &child);
  EXPECT_EQ(parent.Parent(), nullptr);
}

}  // namespace
