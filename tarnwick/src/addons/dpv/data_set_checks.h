#pragma once
// The checks every DPV data file is held to: the data date and digest kind
// that the header of "dph.hsf" gives, and whether every file so far agreed.
// Written while the table set opens or closes, read by the file loads and
// by the queries, which pick their digest by the kind.

#include <atomic>
#include <string>

namespace dpv {

// True until a file fails a check; the last user of the table set sets it
// back.
extern std::atomic<bool> DpvFilesValid;
// The DPV data date, 8 characters, taken from the header of "dph.hsf";
// every file's header date must equal it. The module's settings know it as
// DpvHeaderDate.
extern std::string DpvHeaderDate;
inline std::string& DpvCheckDate = DpvHeaderDate;
// The header of "dph.hsf" names SHA-256: every key is digested with it.
extern std::atomic<bool> DpvUsesSha256;

}  // namespace dpv
