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

// The codes of the record the header points at (first byte the suffix, the
// low four bits of the next two the pre- and post-directional); the header
// is pointed at the record. Its offset is signed: the records lie in the
// list's section before or after the list. The codes the header holds when
// the record does not lie within that section.
StreetNameEntryCodes PointAtStreetNameEntry(vqm::HeaderInfo& record, std::int32_t zip, AmsDatabase& database);
// The name the record carries: its street-name number in the ZIP's list (a
// group of the compact list, a name of the plain one); a record without a
// number names the compact list's group at its offset. Empty when the ZIP
// has no list or the name is not in it.
std::string StreetNameOfRecord(const vqm::HeaderInfo& record, std::int32_t zip, AmsDatabase& database);
