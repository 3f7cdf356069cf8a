/*
 * Lends DPV lookup objects out of one process-wide state and makes callers wait for a running
 * reload. A DpvPoolLease takes its object on construction and gives it back on destruction, and
 * its shared pointer keeps the object alive even if the pool is emptied meanwhile. The pool mutex
 * guards the object pointers and busy flags; the reload flag has a mutex and event of its own.
 */
#include "lookup/dpv_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "lookup/dpv_lookup_interface.h"

namespace {

struct DpvPoolState {
  std::atomic<std::int32_t> count{0};
  std::shared_ptr<vqm::DpvLookupInterface> single;
  std::vector<std::shared_ptr<vqm::DpvLookupInterface>> list;
  std::mutex mutex;
  // Signalled when an object comes free or the list changes.
  std::condition_variable freed;
  std::atomic<bool> reloading{false};
  std::mutex reloadMutex;
  std::condition_variable reloadEvent;
  std::shared_mutex inquiryGate;
};

DpvPoolState& Pool() {
  // Made on first use, after the library's other globals, so it goes
  // before them when the library is unloaded.
  static DpvPoolState state;
  return state;
}

}  // namespace

std::int32_t DpvInterfaceCount() { return Pool().count.load(); }

void SetDpvInterfaceCount(std::int32_t count) { Pool().count.store(count); }

void BuildDpvInterfaces(std::int32_t count) {
  DpvPoolState& pool = Pool();
  if (count == 1) {
    // Built before the mutex is taken, so that leases are not held up by the construction.
    auto single = std::make_shared<vqm::DpvLookupInterface>();
    const std::lock_guard<std::mutex> hold(pool.mutex);
    pool.single = std::move(single);
    return;
  }
  std::vector<std::shared_ptr<vqm::DpvLookupInterface>> added;
  for (std::int32_t n = 0; n < count; ++n) added.push_back(std::make_shared<vqm::DpvLookupInterface>());
  const std::lock_guard<std::mutex> hold(pool.mutex);
  pool.list.insert(pool.list.end(), added.begin(), added.end());
}

void ReleaseDpvLookupInterfaces() {
  DpvPoolState& pool = Pool();
  // Declared outside the locked block so that the pool's references are dropped after the mutex is
  // released. Waiters woken below find the list empty and leave with null.
  std::shared_ptr<vqm::DpvLookupInterface> single;
  std::vector<std::shared_ptr<vqm::DpvLookupInterface>> list;
  {
    const std::lock_guard<std::mutex> hold(pool.mutex);
    single.swap(pool.single);
    list.swap(pool.list);
  }
  pool.freed.notify_all();
}

namespace {

// The first free object among the first count of the list, or null.
std::shared_ptr<vqm::DpvLookupInterface> FreeDpvInterface(DpvPoolState& pool, std::int32_t count) {
  // The caller holds the pool mutex and passes a positive count. With four objects in the list and
  // a count of 2, only the first two are considered.
  const std::size_t reach = std::min(pool.list.size(), static_cast<std::size_t>(count));
  for (std::size_t n = 0; n < reach; ++n) {
    if (!pool.list[n]->busy) return pool.list[n];
  }
  return nullptr;
}

}  // namespace

DpvPoolLease::DpvPoolLease() {
  DpvPoolState& pool = Pool();
  const std::int32_t count = pool.count.load();
  std::unique_lock<std::mutex> hold(pool.mutex);
  if (count == 1) {
    // The shared object is never marked busy, and pooled_ stays false so that the destructor
    // leaves it alone. It is null if none was built.
    lookup_ = pool.single;
    return;
  }
  if (count < 1) return;
  // Waits while every object within reach is busy; an empty list gives
  // none.
  pool.freed.wait(hold, [&] { return pool.list.empty() || FreeDpvInterface(pool, count) != nullptr; });
  // Searched again under the same lock the wait returned with, so no other lease can take the
  // object in between. Null here means the list was emptied.
  lookup_ = FreeDpvInterface(pool, count);
  if (lookup_ == nullptr) return;
  lookup_->busy = true;
  pooled_ = true;
}

DpvPoolLease::~DpvPoolLease() {
  // The decision rests on what this lease took, not on the current count, which may have changed
  // since.
  if (!pooled_) return;
  DpvPoolState& pool = Pool();
  {
    const std::lock_guard<std::mutex> hold(pool.mutex);
    // Cleared under the mutex because waiting leases read the flag in their wait condition.
    lookup_->busy = false;
  }
  pool.freed.notify_one();
}

bool DpvReloadRunning() { return Pool().reloading.load(); }

void BeginDpvReload() {
  DpvPoolState& pool = Pool();
  const std::lock_guard<std::mutex> hold(pool.reloadMutex);
  pool.reloading.store(true);
}

void EndDpvReload() {
  DpvPoolState& pool = Pool();
  {
    // Although the flag is atomic, it is cleared under the mutex: otherwise a waiter that had just
    // seen it set, but was not yet asleep, could miss the notification and sleep on.
    const std::lock_guard<std::mutex> hold(pool.reloadMutex);
    pool.reloading.store(false);
  }
  pool.reloadEvent.notify_all();
}

void WaitForDpvReload() {
  DpvPoolState& pool = Pool();
  // Spares the mutex when no reload is running; the wait tests the flag again under the lock.
  if (!pool.reloading.load()) return;
  std::unique_lock<std::mutex> hold(pool.reloadMutex);
  pool.reloadEvent.wait(hold, [&pool] { return !pool.reloading.load(); });
}

std::shared_mutex& DpvInquiryGate() { return Pool().inquiryGate; }
