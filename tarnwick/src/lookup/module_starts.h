#pragma once
// The add-on modules on top of the directory: DPV and SuiteLink belong to
// one directory database (AmsDatabase::StartDpv, StartSuiteLink), LACSLink
// to the process. Each start decides from the option set whether its
// module is wanted, records a status text ("uninitalized", "disabled",
// "initialized" or a failure text) and, on failure, fills the directory
// error state and, for DPV, appends a line to ErrorLogDpv.txt in the log
// folder.

#include <string>

#include "database/open/module_state.h"

// The folders of the DPV and SuiteLink files, set by the configuration
// open before the directory opens.
void SetDpvDirectory(const std::string& path);
void SetSuiteLinkDirectory(const std::string& path);
// Forgets the SuiteLink and LACSLink folders an open named or chose, so that
// the next open starts from its own block and directory.
void ForgetAddOnFolders();

// Appends a line to ErrorLogDpv.txt in the log folder; the line is dropped
// without one or when the file cannot be opened.
void AppendErrorLogDpvLine(const std::string& line);
