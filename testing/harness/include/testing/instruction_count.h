#pragma once
// Instructions a stretch of work executes, for the benchmarks that print
// them beside their rates: from this thread's hardware counter where the
// machine has one, else from a counted run (the program run again under
// callgrind, which counts inside one function only and is not swayed by
// the machine's load).

#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

// This thread's count of instructions executed in user space.
class HardwareInstructionCounter {
 public:
  HardwareInstructionCounter();
  ~HardwareInstructionCounter();
  HardwareInstructionCounter(const HardwareInstructionCounter&) = delete;
  HardwareInstructionCounter& operator=(const HardwareInstructionCounter&) = delete;

  // False where the machine (or the process's rights) give no counter.
  bool Available() const { return descriptor_ >= 0; }
  // Starts counting from 0.
  void Start();
  // The instructions since Start (0 without a counter).
  std::uint64_t Stop();

 private:
  int descriptor_ = -1;
};

// Where the counted runs find valgrind.
inline constexpr const char* kValgrindProgram = "/usr/bin/valgrind";

// The instructions command (a path and its arguments) executes inside
// function (a name as callgrind shows it, e.g. "Space::Class::Method()"),
// counted by callgrind; -1 when valgrind cannot run the command or the run
// fails.
std::int64_t CountedRunInstructions(const std::vector<std::string>& command, const std::string& function);

// The path of the running program, for a counted run of itself.
std::string OwnProgramPath();

}  // namespace testkit
