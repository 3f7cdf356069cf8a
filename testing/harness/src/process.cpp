/*
 * Forks, sends the child's standard output to a file or to /dev/null, executes the command and
 * waits for its exit status.
 */
#include "testing/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testkit {

int RunProgram(const std::vector<std::string>& command, const std::string& output) {
  if (command.empty()) return -1;
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const char* target = output.empty() ? "/dev/null" : output.c_str();
  const pid_t child = ::fork();
  if (child == 0) {
    const int file = ::open(target, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child leaves with _exit so that it does not flush stdio buffers copied from the parent.
    // 126 means no output file, 127 a failed exec.
    if (file < 0 || ::dup2(file, STDOUT_FILENO) < 0) ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (child == -1 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace testkit
