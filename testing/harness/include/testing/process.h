#pragma once
// Runs another program of the build as a child process, the way tests,
// tools and benchmarks start the sample writers and example hosts.

#include <string>
#include <vector>

namespace testkit {

// Runs command[0] (a path) with the rest as its arguments and waits for it.
// Its standard output goes to the output file (created or emptied), or is
// dropped when output is empty. The exit status (127 when the program could
// not be run, 126 when the output file could not be opened), or -1 when no
// child could be made or it did not end by exiting.
int RunProgram(const std::vector<std::string>& command, const std::string& output = std::string());

}  // namespace testkit
