#pragma once
// The candidate groups of secondary records of an address: each a block of
// records of the street data of its ZIP Code, with the record count.

#include <cstdint>
#include <vector>

struct SecondaryGroupEntry {
  const std::uint8_t* records = nullptr;
  std::int32_t count = 0;
  std::int32_t zip = 0;
};

using SecondaryGroupList = std::vector<SecondaryGroupEntry>;
