#include "exports/dpv_open_options.h"

#include <array>
#include <cstddef>

#include "lookup/lookup_options.h"
#include "lookup/module_starts.h"

namespace {

constexpr int kDpvOption = 34;
constexpr int kDpvDiskOption = 36;
constexpr int kDpvSharedOption = 37;

struct TableSwitch {
  std::size_t byte;
  int option;
};

// The table bytes in the order they are applied; the dph.hsx byte also
// opens dph.hsr.
constexpr std::array<TableSwitch, 10> kDpvTableSwitches{{
    {Z4OPEN_RSVD2_TWDPVHSX, 53},
    {Z4OPEN_RSVD2_TWDPVHSX, 61},
    {Z4OPEN_RSVD2_TWDPVHSV, 54},
    {Z4OPEN_RSVD2_TWDPVHSC, 55},
    {Z4OPEN_RSVD2_TWDPVHSP, 56},
    {Z4OPEN_RSVD2_TWDPVHSU, 57},
    {Z4OPEN_RSVD2_TWDPVHSN, 58},
    {Z4OPEN_RSVD2_TWDPVHST, 59},
    {Z4OPEN_RSVD2_TWDPVHSY, 60},
    {Z4OPEN_RSVD2_TWDPVHSD, 62},
}};

}  // namespace

void ApplyDpvOpenBytes(const Z4OPEN_PARM& parm) {
  SetDpvDirectory(parm.config.dpvpath != nullptr ? parm.config.dpvpath : "");
  lookupOptions.Set(kDpvOption, 1);
  const char mode = parm.rsvd2[Z4OPEN_RSVD2_TWDPVMEMORY];
  if (mode == '1') {
    lookupOptions.Set(kDpvSharedOption, 1);
  } else if (mode == '2') {
    SetDpvDiskMode(false);
  } else {
    SetDpvDiskMode(true);
    lookupOptions.Set(kDpvDiskOption, 1);
  }
  for (const TableSwitch& table : kDpvTableSwitches) {
    if (parm.rsvd2[table.byte] == 'Y') lookupOptions.Set(table.option, 1);
  }
}
