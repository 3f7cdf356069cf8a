/*
 * Counts executed instructions in two ways: a hardware counter placed around code of the calling
 * thread, and a separate program run under callgrind, whose total is read back from a file in a
 * temporary folder. Where counting is not possible the counter answers 0 and the callgrind run
 * answers -1, so callers can tell that there is no figure.
 */
#include "testing/instruction_count.h"

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <sstream>

#include "testing/process.h"
#include "testing/tempdir.h"

namespace testkit {

HardwareInstructionCounter::HardwareInstructionCounter() {
  perf_event_attr attributes{};
  attributes.type = PERF_TYPE_HARDWARE;
  attributes.size = sizeof attributes;
  attributes.config = PERF_COUNT_HW_INSTRUCTIONS;
  // The counter stays still until Start enables it; kernel and hypervisor work is left out of the
  // count.
  attributes.disabled = 1;
  attributes.exclude_kernel = 1;
  attributes.exclude_hv = 1;
  // Pid 0 with CPU -1 follows the calling thread on whichever CPU it runs. A refused call leaves
  // -1, which the other methods check before using the descriptor.
  descriptor_ = static_cast<int>(::syscall(SYS_perf_event_open, &attributes, 0, -1, -1, 0));
}

HardwareInstructionCounter::~HardwareInstructionCounter() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void HardwareInstructionCounter::Start() {
  if (descriptor_ < 0) return;
  ::ioctl(descriptor_, PERF_EVENT_IOC_RESET, 0);
  ::ioctl(descriptor_, PERF_EVENT_IOC_ENABLE, 0);
}

std::uint64_t HardwareInstructionCounter::Stop() {
  if (descriptor_ < 0) return 0;
  ::ioctl(descriptor_, PERF_EVENT_IOC_DISABLE, 0);
  std::uint64_t count = 0;
  if (::read(descriptor_, &count, sizeof count) != static_cast<ssize_t>(sizeof count)) return 0;
  return count;
}

namespace {

// The "summary:" figure of a callgrind output file; -1 without one.
std::int64_t CallgrindSummary(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("summary:", 0) != 0) continue;
    std::istringstream figures(line.substr(std::strlen("summary:")));
    // Only the first figure counts: "summary: 1200 7" gives 1200, and a line without a number
    // keeps -1.
    std::int64_t count = -1;
    return figures >> count ? count : -1;
  }
  return -1;
}

}  // namespace

std::int64_t CountedRunInstructions(const std::vector<std::string>& command, const std::string& function) {
  if (command.empty() || ::access(kValgrindProgram, X_OK) != 0) return -1;
  TempDir dir;
  const std::string counts = dir.Join("callgrind.out");
  // Collection is switched on entering and leaving the function, so the total covers what runs
  // inside it, callees included.
  std::vector<std::string> counted = {kValgrindProgram, "--tool=callgrind", "--log-file=" + dir.Join("valgrind.log"),
                                      "--callgrind-out-file=" + counts, "--toggle-collect=" + function};
  counted.insert(counted.end(), command.begin(), command.end());
  if (RunProgram(counted) != 0) return -1;
  return CallgrindSummary(ReadFile(counts));
}

std::string OwnProgramPath() {
  std::string path(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0) return std::string();
  path.resize(static_cast<std::size_t>(length));
  return path;
}

}  // namespace testkit
