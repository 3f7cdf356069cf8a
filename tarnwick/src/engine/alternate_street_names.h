#pragma once
// The street-name entry an alternate-name record of a lookup result refers
// to: its suffix and directional codes and its name, read from the ZIP
// Code's street-name list.

#include <cstdint>
#include <string>

class AmsDatabase;
namespace vqm {
class HeaderInfo;
}

struct StreetNameEntryCodes {
  std::int32_t suffix = 0;
  std::int32_t preDirectional = 0;
  std::int32_t postDirectional = 0;
};

// The codes of the record's entry (first byte the suffix, the low four
// bits of the next two the pre- and post-directional); the record is
// pointed at the entry. The codes the record holds when the entry does not
// lie within the ZIP's list.
StreetNameEntryCodes PointAtStreetNameEntry(vqm::HeaderInfo& record, std::int32_t zip, AmsDatabase& database);
// The name of the record's entry; empty when the ZIP has no list or the
// entry does not lie within it.
std::string StreetNameOfRecord(const vqm::HeaderInfo& record, std::int32_t zip, AmsDatabase& database);
