/*
 * Holds the pending reads in a map keyed by buffer address, each operation keeping one lock for
 * its whole body.
 */
#include "database/open/deferred_reads.h"

#include <utility>

DeferredReadRegistry LoadedFileTable;

void DeferredReadRegistry::Register(void* buffer, DeferredRead read) {
  const std::lock_guard<std::mutex> hold(lock_);
  entries_[buffer] = std::move(read);
}

std::size_t DeferredReadRegistry::Size() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return entries_.size();
}

DeferredReadRegistry::Entries DeferredReadRegistry::Snapshot() const {
  const std::lock_guard<std::mutex> hold(lock_);
  // The copy is complete before the lock is released, so a caller can walk it while other threads
  // erase entries.
  return entries_;
}

bool DeferredReadRegistry::EraseFirst() {
  const std::lock_guard<std::mutex> hold(lock_);
  if (entries_.empty()) return false;
  entries_.erase(entries_.begin());
  return true;
}

void DeferredReadRegistry::Erase(const void* buffer) {
  const std::lock_guard<std::mutex> hold(lock_);
  entries_.erase(buffer);
}

void DeferredReadRegistry::Clear() {
  const std::lock_guard<std::mutex> hold(lock_);
  entries_.clear();
}
