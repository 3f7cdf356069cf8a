/*
 * Keeps recent candidate lists in a map by key, with a queue of the keys in the order they were
 * first stored, which decides what is dropped. Put, Get and Clear hold the mutex and fix the
 * capacity on first use; map and queue must change together under that lock.
 */
#include "result/inquiry/record_cache.h"

#include <utility>

void RecordCache::SetCapacityOnFirstUse() {
  if (capacity_ == kCapacityUnset) capacity_ = kDefaultCapacity;
}

void RecordCache::Put(std::uint32_t key, std::shared_ptr<vqm::AddressRecordList> list) {
  // Declared before the lock, so it is destroyed after the unlock: freeing a long list doesn't
  // hold up other threads.
  std::shared_ptr<vqm::AddressRecordList> dropped;
  const std::lock_guard<std::mutex> hold(mutex_);
  SetCapacityOnFirstUse();
  auto found = entries_.find(key);
  if (found == entries_.end()) {
    if (order_.size() >= capacity_ && !order_.empty()) {
      const auto oldest = entries_.find(order_.front());
      if (oldest != entries_.end()) {
        dropped = std::move(oldest->second);
        entries_.erase(oldest);
      }
      order_.pop_front();
    }
    order_.push_back(key);
    entries_.emplace(key, std::move(list));
    return;
  }
  // The old list leaves in the parameter, which outlives the lock. The key's place in the queue is
  // unchanged.
  found->second.swap(list);
}

std::shared_ptr<vqm::AddressRecordList> RecordCache::Get(std::uint32_t key) {
  const std::lock_guard<std::mutex> hold(mutex_);
  SetCapacityOnFirstUse();
  const auto found = entries_.find(key);
  return found != entries_.end() ? found->second : nullptr;
}

void RecordCache::Clear() {
  decltype(entries_) dropped;
  const std::lock_guard<std::mutex> hold(mutex_);
  SetCapacityOnFirstUse();
  order_.clear();
  dropped.swap(entries_);
}

std::uint32_t RecordCache::Capacity() {
  const std::lock_guard<std::mutex> hold(mutex_);
  return capacity_;
}

std::size_t RecordCache::Size() {
  const std::lock_guard<std::mutex> hold(mutex_);
  return entries_.size();
}

namespace {

// Made at load with the library's other process-wide objects.
RecordCache addressRecordCache;

}  // namespace

RecordCache& AddressRecordCache() { return addressRecordCache; }

void PutSharedCacheEntry(std::uint32_t key, std::shared_ptr<vqm::AddressRecordList> list) {
  AddressRecordCache().Put(key, std::move(list));
}

std::shared_ptr<vqm::AddressRecordList> GetSharedCacheEntry(std::uint32_t key) { return AddressRecordCache().Get(key); }

void ClearSharedCache() { AddressRecordCache().Clear(); }
