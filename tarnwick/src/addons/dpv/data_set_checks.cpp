/*
 * Defines the shared check state, which starts valid, undated and not SHA-256.
 */
#include "addons/dpv/data_set_checks.h"

namespace dpv {

std::atomic<bool> DpvFilesValid{true};
std::string DpvHeaderDate;
std::atomic<bool> DpvUsesSha256{false};

}  // namespace dpv
