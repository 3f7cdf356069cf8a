// The interface layer's process-wide objects, in the order they are made at
// load. The directory interface and the last lookup data are held by the
// directory holder (database/open/library_directory.h), the DPV interfaces and the
// reload event by the DPV pool (lookup/dpv_pool.h), the record cache by
// result/inquiry/record_cache.h and the mutex "zip4" by the loaded module itself.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "exports/open_state.h"
#include "exports/pool_semaphore.h"
#include "lookup/address_lookup_interface.h"

namespace {


std::shared_ptr<vqm::AddressLookupInterface> sharedLookupInterface;
std::mutex singleLookupMutex;
std::vector<std::unique_ptr<vqm::AddressLookupInterface>> lookupInterfacePool;
std::mutex crossReferenceMutex;
// Held by a close for its whole run (one close at a time) and tried by the
// cross-reference inquiry.
std::mutex closeGateMutex;

// The inquiry gate: the closed flag, the held flag and the count of running
// inquiries in one word, so that an inquiry enters and leaves with one
// atomic step each and takes no lock; a close or a reload waits on the word
// until the count is 0, and new inquiries wait on it while it is held.
constexpr std::uint32_t kGateClosed = 0x80000000u;
constexpr std::uint32_t kGateHeld = 0x40000000u;
constexpr std::uint32_t kGateCount = ~(kGateClosed | kGateHeld);

std::atomic<std::uint32_t> inquiryGate{0};

// Waits until the word counts no inquiry; gate is its value now.
void WaitForNoInquiry(std::uint32_t gate) {
  while ((gate & kGateCount) != 0) {
    inquiryGate.wait(gate);
    gate = inquiryGate.load();
  }
}

PoolSemaphore lookupPoolSemaphore;
std::mutex lookupPoolMutex;

std::atomic<std::int32_t> lookupInterfaceCount{0};
std::atomic<std::uint32_t> inquirySequence{0};
std::atomic<bool> dpvAllowed{true};
std::atomic<bool> loadAllScf{false};
std::mutex keptEnvironmentMutex;
KeptEnvironment keptEnvironment{};

// Every interface built gives the pool one unit.
void ReleasePoolUnit() { lookupPoolSemaphore.Release(); }

[[maybe_unused]] const bool poolHookSet = [] {
  vqm::SetLookupPoolHook(ReleasePoolUnit);
  return true;
}();

bool PoolMode() { return lookupInterfaceCount.load() > 1; }

vqm::AddressLookupInterface* AcquireSingle() {
  singleLookupMutex.lock();
  if (sharedLookupInterface != nullptr) return sharedLookupInterface.get();
  singleLookupMutex.unlock();
  return nullptr;
}

// Marks the interface at index busy and tells the slot where it is.
vqm::AddressLookupInterface* TakePooled(std::size_t index, std::int32_t* slot, bool clearReservation) {
  vqm::AddressLookupInterface& lookup = *lookupInterfacePool[index];
  lookup.busy = 1;
  if (clearReservation) lookup.reserved = 0;
  if (slot != nullptr && *slot != 0) *slot = static_cast<std::int32_t>(index + 1);
  return &lookup;
}

// Under the pool mutex: the preferred interface, else the first free and
// unreserved one, else the first free one (its reservation cleared).
vqm::AddressLookupInterface* ScanPool(std::int32_t* slot, std::size_t reach) {
  const std::int32_t wanted = slot != nullptr ? *slot : 0;
  if (wanted >= 1 && static_cast<std::size_t>(wanted) <= reach &&
      lookupInterfacePool[static_cast<std::size_t>(wanted) - 1]->busy == 0) {
    return TakePooled(static_cast<std::size_t>(wanted) - 1, nullptr, false);
  }
  for (std::size_t n = 0; n < reach; ++n) {
    if (lookupInterfacePool[n]->busy == 0 && lookupInterfacePool[n]->reserved == 0) return TakePooled(n, slot, false);
  }
  for (std::size_t n = 0; n < reach; ++n) {
    if (lookupInterfacePool[n]->busy == 0) return TakePooled(n, slot, true);
  }
  return nullptr;
}

vqm::AddressLookupInterface* AcquirePooled(std::int32_t* slot) {
  {
    const std::lock_guard<std::mutex> hold(lookupPoolMutex);
    // Without interfaces no unit will ever come: none at once.
    if (lookupInterfacePool.empty()) return nullptr;
  }
  lookupPoolSemaphore.Acquire();
  const std::lock_guard<std::mutex> hold(lookupPoolMutex);
  const std::size_t reach = std::min(lookupInterfacePool.size(), static_cast<std::size_t>(lookupInterfaceCount.load()));
  vqm::AddressLookupInterface* lookup = ScanPool(slot, reach);
  // A unit without a free interface (one left over from interfaces gone)
  // goes back, so that the units keep counting the free interfaces.
  if (lookup == nullptr) lookupPoolSemaphore.Release();
  return lookup;
}

}  // namespace

bool BeginInquiry() {
  std::uint32_t gate = inquiryGate.load();
  for (;;) {
    if ((gate & kGateClosed) != 0) return false;
    if ((gate & kGateHeld) != 0) {
      // A reload runs: wait until it lets inquiries in again (or a close
      // closes the gate).
      inquiryGate.wait(gate);
      gate = inquiryGate.load();
      continue;
    }
    if (inquiryGate.compare_exchange_weak(gate, gate + 1)) return true;
  }
}

void EndInquiry() {
  // The last inquiry out wakes a close that waits (the wake costs no call
  // when nothing waits). An open may clear the closed flag meanwhile, so
  // the flag does not decide it.
  if ((inquiryGate.fetch_sub(1) & kGateCount) == 1) inquiryGate.notify_all();
}

std::int32_t ActiveInquiryCount() { return static_cast<std::int32_t>(inquiryGate.load() & kGateCount); }

bool LibraryClosed() { return (inquiryGate.load() & kGateClosed) != 0; }

void SetLibraryClosed(bool closed) {
  if (closed) {
    inquiryGate.fetch_or(kGateClosed);
  } else {
    inquiryGate.fetch_and(~kGateClosed);
  }
}

void CloseGateAndWait() {
  const std::uint32_t gate = inquiryGate.fetch_or(kGateClosed) | kGateClosed;
  // Inquiries held back by a reload see the gate closed.
  inquiryGate.notify_all();
  WaitForNoInquiry(gate);
}

void HoldInquiries() { WaitForNoInquiry(inquiryGate.fetch_or(kGateHeld) | kGateHeld); }

void ReleaseInquiries() {
  inquiryGate.fetch_and(~kGateHeld);
  inquiryGate.notify_all();
}

bool TryCloseGate() {
  std::uint32_t gate = inquiryGate.load();
  do {
    if ((gate & kGateCount) != 0) return false;
  } while (!inquiryGate.compare_exchange_weak(gate, gate | kGateClosed));
  return true;
}

std::uint32_t NextInquirySequence() { return inquirySequence.fetch_add(1) + 1; }

std::uint32_t CurrentInquirySequence() { return inquirySequence.load(); }

std::int32_t LookupInterfaceCount() { return lookupInterfaceCount.load(); }

vqm::AddressLookupInterface* AcquireLookupInterface(std::int32_t* slot) {
  const std::int32_t count = lookupInterfaceCount.load();
  if (count < 1) return nullptr;
  return count == 1 ? AcquireSingle() : AcquirePooled(slot);
}

void ReleaseLookupInterface(vqm::AddressLookupInterface* lookup) {
  if (lookup == nullptr) return;
  if (!PoolMode()) {
    singleLookupMutex.unlock();
    return;
  }
  const std::lock_guard<std::mutex> hold(lookupPoolMutex);
  const std::size_t reach = std::min(lookupInterfacePool.size(), static_cast<std::size_t>(lookupInterfaceCount.load()));
  for (std::size_t n = 0; n < reach; ++n) {
    if (lookupInterfacePool[n].get() != lookup) continue;
    lookup->busy = 0;
    lookupPoolSemaphore.Release();
    return;
  }
}

void BuildLookupInterfaces(std::int32_t count) {
  count = std::clamp(count, 1, kMaximumLookupInterfaces);
  // Units of interfaces built elsewhere, or of earlier ones, go first: the
  // units count the interfaces built here.
  lookupPoolSemaphore.WithdrawAll();
  vqm::SetLookupPoolHook(ReleasePoolUnit);
  if (count == 1) {
    auto single = std::make_shared<vqm::AddressLookupInterface>(0, 0);
    sharedLookupInterface.swap(single);
  } else {
    std::vector<std::unique_ptr<vqm::AddressLookupInterface>> built;
    {
      const std::lock_guard<std::mutex> hold(lookupPoolMutex);
      built.swap(lookupInterfacePool);
    }
    built.clear();
    for (std::int32_t n = 0; n < count; ++n) built.push_back(std::make_unique<vqm::AddressLookupInterface>(0, 0));
    const std::lock_guard<std::mutex> hold(lookupPoolMutex);
    lookupInterfacePool.swap(built);
  }
  lookupInterfaceCount.store(count);
}

void LearnSharedLookupWords() {
  if (lookupInterfaceCount.load() == 1) {
    if (sharedLookupInterface) sharedLookupInterface->LearnSharedWordData();
    return;
  }
  const std::lock_guard<std::mutex> hold(lookupPoolMutex);
  if (!lookupInterfacePool.empty()) lookupInterfacePool.front()->LearnSharedWordData();
}

void ReleaseLookupInterfaces() {
  sharedLookupInterface.reset();
  std::vector<std::unique_ptr<vqm::AddressLookupInterface>> released;
  {
    const std::lock_guard<std::mutex> hold(lookupPoolMutex);
    released.swap(lookupInterfacePool);
  }
  // In list order.
  for (auto& lookup : released) lookup.reset();
  lookupPoolSemaphore.WithdrawAll();
}

std::int64_t LookupPoolUnits() { return lookupPoolSemaphore.Units(); }

vqm::AddressLookupInterface* PooledLookupInterface(std::int32_t position) {
  const std::lock_guard<std::mutex> hold(lookupPoolMutex);
  if (!PoolMode() || position < 1 || static_cast<std::size_t>(position) > lookupInterfacePool.size()) return nullptr;
  return lookupInterfacePool[static_cast<std::size_t>(position) - 1].get();
}

void ForEachLookupInterface(const std::function<void(vqm::AddressLookupInterface&)>& visit) {
  if (sharedLookupInterface != nullptr) visit(*sharedLookupInterface);
  const std::lock_guard<std::mutex> hold(lookupPoolMutex);
  for (const auto& lookup : lookupInterfacePool) {
    if (lookup != nullptr) visit(*lookup);
  }
}

std::mutex& CrossReferenceMutex() { return crossReferenceMutex; }

std::mutex& CloseGateMutex() { return closeGateMutex; }

KeptEnvironment KeptEnvironmentCopy() {
  const std::lock_guard<std::mutex> hold(keptEnvironmentMutex);
  return keptEnvironment;
}

void StoreKeptEnvironment(const KeptEnvironment& environment) {
  const std::lock_guard<std::mutex> hold(keptEnvironmentMutex);
  keptEnvironment = environment;
}

bool DpvAllowed() { return dpvAllowed.load(); }

void DisallowDpv() { dpvAllowed.store(false); }

bool LoadAllScfRequested() { return loadAllScf.load(); }

void RequestLoadAllScf() { loadAllScf.store(true); }
