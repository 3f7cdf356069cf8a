#pragma once
// Runs another program of the build as a child process, the way tests,
// tools and benchmarks start the sample writers and example hosts.

#include <string>
#include <vector>

namespace testkit {

// Runs command[0] (a path) with the rest as its arguments and waits for it.
// Its standard output goes to the output file (created or emptied), or is
// dropped when output is empty. The exit status, or -1 when the program
// could not be started or did not end normally.
int RunProgram(const std::vector<std::string>& command, const std::string& output = std::string());

}  // namespace testkit
