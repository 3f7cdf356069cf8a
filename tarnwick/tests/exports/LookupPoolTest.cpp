// The lookup-interface pool: which interface a call gets for its affinity
// slot and the reserved flags, the units of the pool semaphore, and the
// answers without interfaces.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "exports/open_state.h"
#include "lookup/address_lookup_interface.h"

namespace {

// The pool outlives a single test, so the destructor releases it and the next test starts without
// interfaces, also when an assertion ended the body early.
class LookupPoolTest : public ::testing::Test {
 protected:
  ~LookupPoolTest() override { ReleaseLookupInterfaces(); }

  // Positions count from 1, and 0 means not in the pool. Use it with two or more interfaces: a
  // single one is not listed by position, so it would give 0.
  static std::int32_t PositionOf(const vqm::AddressLookupInterface* lookup) {
    for (std::int32_t n = 1; n <= LookupInterfaceCount(); ++n) {
      if (PooledLookupInterface(n) == lookup) return n;
    }
    return 0;
  }
};

TEST_F(LookupPoolTest, BuildingGivesOneUnitPerInterface) {
  // Nothing is released between the builds. Units must be replaced, not added up: after 3 and then
  // 1 the pool has 1 unit, not 4.
  for (const std::int32_t count : {3, 1, 5}) {
    BuildLookupInterfaces(count);
    EXPECT_EQ(LookupInterfaceCount(), count);
    EXPECT_EQ(LookupPoolUnits(), count);
  }
  ReleaseLookupInterfaces();
  EXPECT_EQ(LookupPoolUnits(), 0);
}

TEST_F(LookupPoolTest, WithoutAffinityTheFreeInterfacesGoInListOrder) {
  BuildLookupInterfaces(3);
  std::int32_t slot = 0;
  std::vector<vqm::AddressLookupInterface*> taken;
  for (int call = 0; call < 3; ++call) {
    taken.push_back(AcquireLookupInterface(&slot));
    // A slot of 0 asks for no affinity, and the call leaves it at 0 instead of writing the
    // position taken.
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(PositionOf(taken.back()), call + 1);
  }
  EXPECT_EQ(LookupPoolUnits(), 0);
  for (auto* lookup : taken) ReleaseLookupInterface(lookup);
  EXPECT_EQ(LookupPoolUnits(), 3);
}

// Positions in busy and reserved count from 1. The field slot is what the caller passes in,
// slotAfter what it must hold afterwards, and taken the position handed out.
struct SlotCase {
  const char* name;
  std::set<std::int32_t> busy;
  std::set<std::int32_t> reserved;
  std::int32_t slot;
  std::int32_t taken;
  std::int32_t slotAfter;
  bool reservedAfter;
};

TEST_F(LookupPoolTest, TheSlotAndTheReservationsChooseTheInterface) {
  // With 3 busy and slot 3, the call falls back to interface 1 and rewrites the slot to 1. With
  // only reserved ones free it takes 1 and clears its reservation; slot 0 stays 0, while -1
  // becomes 1. Only a caller whose slot names the reserved interface keeps the flag.
  const SlotCase cases[] = {
      {"first request", {}, {}, -1, 1, 1, false},
      {"first request past a reservation", {}, {1}, -1, 2, 2, false},
      {"first request past a busy one", {1}, {}, -1, 2, 2, false},
      {"own reserved interface", {}, {2}, 2, 2, 2, true},
      {"preferred interface busy", {3}, {}, 3, 1, 1, false},
      {"slot outside the count", {}, {}, 9, 1, 1, false},
      {"only reserved ones free", {3}, {1, 2}, 0, 1, 0, false},
      {"only reserved ones free, first request", {3}, {1, 2}, -1, 1, 1, false},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    BuildLookupInterfaces(3);
    std::vector<vqm::AddressLookupInterface*> held;
    for (std::int32_t position : c.busy) {
      // The call may rewrite its slot, so it gets a copy and position stays intact for the check.
      std::int32_t own = position;
      held.push_back(AcquireLookupInterface(&own));
      ASSERT_EQ(PositionOf(held.back()), position);
    }
    // Set once the busy ones are held, because a call can clear a reservation and these must stand
    // for the call under test.
    for (std::int32_t position : c.reserved) PooledLookupInterface(position)->reserved = 1;
    std::int32_t slot = c.slot;
    vqm::AddressLookupInterface* lookup = AcquireLookupInterface(&slot);
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(PositionOf(lookup), c.taken);
    EXPECT_EQ(slot, c.slotAfter);
    EXPECT_EQ(lookup->reserved != 0, c.reservedAfter);
    EXPECT_EQ(lookup->busy, 1);
    ReleaseLookupInterface(lookup);
    EXPECT_EQ(lookup->busy, 0);
    for (auto* other : held) ReleaseLookupInterface(other);
    EXPECT_EQ(LookupPoolUnits(), 3);
  }
}

TEST_F(LookupPoolTest, AnInterfaceOutsideThePoolIsIgnoredOnRelease) {
  BuildLookupInterfaces(3);
  vqm::AddressLookupInterface outside(0, 0);
  // Read after the outside interface is built, since building it adds a unit as well: the baseline
  // is 4, not 3.
  const std::int64_t units = LookupPoolUnits();
  ReleaseLookupInterface(&outside);
  EXPECT_EQ(LookupPoolUnits(), units);
  ReleaseLookupInterface(nullptr);
  EXPECT_EQ(LookupPoolUnits(), units);
}

// A unit left over while every interface is busy finds none; the unit goes
// back, so that the units keep counting the free interfaces.
TEST_F(LookupPoolTest, AUnitThatFindsNoFreeInterfaceIsGivenBack) {
  BuildLookupInterfaces(3);
  std::int32_t slot = 0;
  std::vector<vqm::AddressLookupInterface*> held;
  for (int call = 0; call < 3; ++call) held.push_back(AcquireLookupInterface(&slot));
  ASSERT_EQ(LookupPoolUnits(), 0);
  // Every interface built gives a unit, this one too.
  const vqm::AddressLookupInterface surplus(0, 0);
  ASSERT_EQ(LookupPoolUnits(), 1);
  EXPECT_EQ(AcquireLookupInterface(&slot), nullptr);
  EXPECT_EQ(LookupPoolUnits(), 1);
  // The surplus unit is still there, so three releases bring the count from 1 to 4.
  for (auto* lookup : held) ReleaseLookupInterface(lookup);
  EXPECT_EQ(LookupPoolUnits(), 4);
}

TEST_F(LookupPoolTest, WithoutInterfacesEveryCallGetsNoneAtOnce) {
  for (const std::int32_t count : {1, 3}) {
    SCOPED_TRACE(count);
    BuildLookupInterfaces(count);
    ReleaseLookupInterfaces();
    std::int32_t slot = -1;
    EXPECT_EQ(AcquireLookupInterface(&slot), nullptr);
    // A null slot pointer is accepted here too.
    EXPECT_EQ(AcquireLookupInterface(nullptr), nullptr);
    EXPECT_EQ(slot, -1);
  }
}

TEST_F(LookupPoolTest, OneInterfaceServesEveryCallAndIgnoresTheSlot) {
  BuildLookupInterfaces(1);
  std::int32_t slot = -1;
  vqm::AddressLookupInterface* first = AcquireLookupInterface(&slot);
  ASSERT_NE(first, nullptr);
  // A larger pool would turn -1 into the position taken; with one interface the slot is left
  // alone.
  EXPECT_EQ(slot, -1);
  ReleaseLookupInterface(first);
  slot = 7;
  vqm::AddressLookupInterface* second = AcquireLookupInterface(&slot);
  EXPECT_EQ(second, first);
  EXPECT_EQ(slot, 7);
  ReleaseLookupInterface(second);
  EXPECT_EQ(PooledLookupInterface(1), nullptr);
}

TEST_F(LookupPoolTest, TheLeaseGivesTheInterfaceBack) {
  BuildLookupInterfaces(2);
  std::int32_t slot = -1;
  {
    // The inner scope ends the lease before the last checks: one of two units is gone while it
    // lives, and its destructor brings the count back to 2.
    const LookupInterfaceLease lease(&slot);
    ASSERT_NE(lease.Get(), nullptr);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(LookupPoolUnits(), 1);
  }
  EXPECT_EQ(LookupPoolUnits(), 2);
  EXPECT_EQ(PooledLookupInterface(1)->busy, 0);
}

}  // namespace
