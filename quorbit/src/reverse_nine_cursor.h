#pragma once
// Each host thread's place in its reverse ZIP+4 lookup: the list of its
// last z4xrfinq and how many records of it were delivered. A cursor is
// released when its thread ends, and every cursor when the bridge unloads
// (before the NCOALink engine goes, whose objects the lists are).

#include <cstdint>
#include <memory>

#include "moravex/IKvReverse9List.h"
#include "platform/thread_slots.h"

namespace quorbit {

struct ReverseNineCursor {
  std::unique_ptr<IKvReverse9List> list;
  std::uint32_t position = 0;
};

using ReverseNineCursors = platform::ThreadSlots<ReverseNineCursor>;

}  // namespace quorbit
