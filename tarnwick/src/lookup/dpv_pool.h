#pragma once
// The process's pool of DPV lookup objects. With a count of 1 every
// inquiry shares one object; with a count of 2 to 9 an inquiry waits until
// one of the first count objects of the list is free and marks it busy
// under the pool mutex. A reload sets the reload flag, under which new inquiries wait for
// the reload event.

#include <cstdint>
#include <memory>
#include <shared_mutex>

namespace vqm {
class DpvLookupInterface;
}

// The number of objects an inquiry may take from; 0 before a DPV open.
std::int32_t DpvInterfaceCount();
void SetDpvInterfaceCount(std::int32_t count);
// Count 1: the shared object replaces the held one. Count above 1: count
// new objects are appended to the list (objects of an earlier open stay in
// front).
void BuildDpvInterfaces(std::int32_t count);
// Drops the shared object and empties the list; inquiries in flight keep
// the objects they took.
void ReleaseDpvLookupInterfaces();

// What an inquiry took: null when the list is empty. Giving it back clears
// the busy flag and wakes a waiting inquiry, on every way out.
class DpvPoolLease {
 public:
  DpvPoolLease();
  ~DpvPoolLease();
  DpvPoolLease(const DpvPoolLease&) = delete;
  DpvPoolLease& operator=(const DpvPoolLease&) = delete;

  vqm::DpvLookupInterface* Get() const { return lookup_.get(); }

 private:
  std::shared_ptr<vqm::DpvLookupInterface> lookup_;
  bool pooled_ = false;
};

// The reload flag and event.
bool DpvReloadRunning();
void BeginDpvReload();
void EndDpvReload();
// Returns at once without a reload, else when the reload ends.
void WaitForDpvReload();

// Held shared by each inquiry for its whole run and exclusively by reload
// and close while they release and reopen the directory: an inquiry that
// passed the reload flag just before it was set finishes first, and one
// that passes it while they run waits for them here.
std::shared_mutex& DpvInquiryGate();
