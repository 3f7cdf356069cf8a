#pragma once
// The address inquiry: the caller's block becomes one input record of a
// shared batch task (set up once, on first use), and the task's output
// record is written back into the block.

#include <string>

#include "z4/z4.h"

namespace quorbit {

// No batch task: the bridge was not opened.
inline constexpr int kNoBatchTask = -3;

// Runs one record through the batch task the block selects (the second
// when abadl_pref is 'Y'), setting the task up first when it is not. 0 with
// the output record, kNoBatchTask, or the engine's nonzero result.
// geocodeListed tells whether the task's output list has the geocode
// fields.
int ProcessInquiryRecord(const ZIP4_PARM& parm, const std::string& input, std::string& output,
                         bool& geocodeListed);

// The whole inquiry; 1 when a failure interrupted it.
int RunAddressInquiry(ZIP4_PARM* parm);

}  // namespace quorbit
