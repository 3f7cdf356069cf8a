#pragma once
// The records of one reverse-nine lookup, in lookup order. The list owns its
// records; an item read from it must not outlive it.

#include <cstdint>
#include <memory>

#include "moravex/IKvReverse9Info.h"
#include "moravex/MoravexApi.h"

class MORAVEX_API IKvReverse9List {
 public:
  IKvReverse9List() = default;
  IKvReverse9List(const IKvReverse9List&) {}
  IKvReverse9List& operator=(const IKvReverse9List&) { return *this; }
  virtual ~IKvReverse9List() = default;

  virtual std::uint32_t GetCount() = 0;
  // A new view of the record at the index (0 first); null at or past the
  // count.
  virtual std::unique_ptr<IKvReverse9Info> GetItem(std::uint32_t index) = 0;
};
