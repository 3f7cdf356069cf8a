#pragma once
// The candidate records of recent inquiries, kept under the inquiry's
// sequence number: the inquiry stores an empty list before its lookup, the
// engine's candidate steps append records to it and the response stack
// reads it back. The cache bounds itself to its capacity (16) of the most
// recently stored numbers, dropping the oldest first; one mutex guards it
// all. The lists are shared: a list lives as long as its entry or any holder
// of a copy of its pointer.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "result/inquiry/address_record.h"

class RecordCache {
 public:
  // The mark of a capacity not yet set; every use replaces it by 16.
  static constexpr std::uint32_t kCapacityUnset = 0xFFFFFFFFu;
  static constexpr std::uint32_t kDefaultCapacity = 16;

  // Stores list under key. A new key goes to the back of the queue, after
  // the oldest key made room when the cache is full; a key already present
  // keeps its place and gets the new list.
  void Put(std::uint32_t key, std::shared_ptr<vqm::AddressRecordList> list);
  // A copy of the list stored under key, or null.
  std::shared_ptr<vqm::AddressRecordList> Get(std::uint32_t key);
  // Removes every key and entry; the capacity stays.
  void Clear();

  std::uint32_t Capacity();
  std::size_t Size();

 private:
  void SetCapacityOnFirstUse();

  std::map<std::uint32_t, std::shared_ptr<vqm::AddressRecordList>> entries_;
  std::deque<std::uint32_t> order_;
  std::uint32_t capacity_ = kCapacityUnset;
  std::mutex mutex_;
};

// The process's one cache.
RecordCache& AddressRecordCache();

void PutSharedCacheEntry(std::uint32_t key, std::shared_ptr<vqm::AddressRecordList> list);
std::shared_ptr<vqm::AddressRecordList> GetSharedCacheEntry(std::uint32_t key);
void ClearSharedCache();
