#pragma once
// Read errors the browse drops so that browsing goes on with what was read:
// each is logged as an error of the browser's log domain.

namespace AddressBrowsing {

// Logs the exception being handled; call only inside a catch block. what
// names the reading that stopped.
void LogDroppedReadError(const char* what) noexcept;

}  // namespace AddressBrowsing
