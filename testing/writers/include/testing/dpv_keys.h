#pragma once
// Delivery-point keys as DPV.cas stores them, built from the key rules with
// this file's own copies of the word lists: test data sets name delivery
// points by their address fields and get the record digest from here.

#include <cstdint>
#include <map>
#include <string>

#include "testing/sha256.h"

namespace testkit {

struct DeliveryPointFields {
  std::string zip4;  // nine digits: ZIP Code and add-on
  std::string primary;
  std::string designator;
  std::string secondary;
};

// zip4Map: the data set's add-on map (nine-digit ZIP+4 -> stored add-on);
// a ZIP+4 absent from it keeps its own add-on.
std::uint64_t DeliveryPointKey(const DeliveryPointFields& fields,
                               const std::map<std::uint32_t, std::uint32_t>& zip4Map = {});

inline Sha256Digest DeliveryPointDigest(const DeliveryPointFields& fields,
                                        const std::map<std::uint32_t, std::uint32_t>& zip4Map = {}) {
  return KeyDigest(DeliveryPointKey(fields, zip4Map));
}

}  // namespace testkit
