/*
 * Turns the DPV folder and the reserved bytes of an open block into settings of the DPV module and
 * of the shared lookupOptions. It loads no tables itself, so both the DPV-only open and the reload
 * run it before they open them.
 */
#include "exports/dpv_open_options.h"

#include <array>
#include <cstddef>

#include "lookup/lookup_options.h"
#include "lookup/module_starts.h"

namespace {

struct TableSwitch {
  std::size_t byte;
  Option option;
};

// The table bytes in the order they are applied; the dph.hsx byte also
// opens dph.hsr.
constexpr std::array<TableSwitch, 10> kDpvTableSwitches{{
    {Z4OPEN_RSVD2_TWDPVHSX, Option::kDpvTableHsx},
    {Z4OPEN_RSVD2_TWDPVHSX, Option::kDpvTableHsr},
    {Z4OPEN_RSVD2_TWDPVHSV, Option::kDpvTableHsv},
    {Z4OPEN_RSVD2_TWDPVHSC, Option::kDpvTableHsc},
    {Z4OPEN_RSVD2_TWDPVHSP, Option::kDpvTableHsp},
    {Z4OPEN_RSVD2_TWDPVHSU, Option::kDpvTableHsu},
    {Z4OPEN_RSVD2_TWDPVHSN, Option::kDpvTableHsn},
    {Z4OPEN_RSVD2_TWDPVHST, Option::kDpvTableHst},
    {Z4OPEN_RSVD2_TWDPVHSY, Option::kDpvTableHsy},
    {Z4OPEN_RSVD2_TWDPVHSD, Option::kDpvTableHsd},
}};

}  // namespace

void ApplyDpvOpenBytes(const Z4OPEN_PARM& parm) {
  SetDpvDirectory(parm.config.dpvpath != nullptr ? parm.config.dpvpath : "");
  lookupOptions.Set(Option::kDpv, 1);
  const char mode = parm.rsvd2[Z4OPEN_RSVD2_TWDPVMEMORY];
  // This mode leaves the module's disk mode as it stood, while the two branches below set it.
  if (mode == '1') {
    lookupOptions.Set(Option::kDpvSplit, 1);
  } else if (mode == '2') {
    SetDpvDiskMode(false);
  } else {
    SetDpvDiskMode(true);
    lookupOptions.Set(Option::kDpvFromDisk, 1);
  }
  for (const TableSwitch& table : kDpvTableSwitches) {
    // A byte other than 'Y' leaves its option unchanged; nothing here clears one.
    if (parm.rsvd2[table.byte] == 'Y') lookupOptions.Set(table.option, 1);
  }
}
