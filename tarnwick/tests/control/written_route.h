// A route of the written ZIP-block table for route tests.
#pragma once

#include <cstdint>
#include <vector>

#include "testing/directory_writer.h"

namespace tarnwicktest {

// A route: the top bit of its number word (set: a highway contract), its
// number, its add-on as the two bytes it is stored in, its box records.
inline testkit::DirectoryRoute RouteOf(bool contract, std::uint16_t number, std::uint8_t addOnHigh,
                                       std::uint8_t addOnLow, const std::vector<testkit::ByteVector>& boxes = {}) {
  testkit::DirectoryRoute route;
  route.rural = contract;
  route.number = number;
  // The writer stores the route-level word low byte first.
  route.routeLevel = static_cast<std::uint16_t>(addOnLow << 8 | addOnHigh);
  for (const testkit::ByteVector& b : boxes) route.boxEntries.insert(route.boxEntries.end(), b.begin(), b.end());
  route.boxes = static_cast<std::uint16_t>(boxes.size());
  return route;
}

}  // namespace tarnwicktest
