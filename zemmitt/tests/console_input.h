#pragma once
// The console routines read standard input and write standard output: a
// call runs with a text fed to standard input through a pipe and its output
// captured. Afterwards standard input is the process's own again, with
// nothing of the text left in its buffer for a later reader.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace zemmitt::consoletest {

template <typename Call>
std::string RunWithStandardInput(const std::string& text, Call call) {
  int in[2] = {-1, -1};
  EXPECT_EQ(::pipe(in), 0);
  EXPECT_EQ(::write(in[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(in[1]);
  const int saved = ::dup(0);
  EXPECT_EQ(::dup2(in[0], 0), 0);
  ::close(in[0]);
  std::clearerr(stdin);
  ::testing::internal::CaptureStdout();
  call();
  const std::string out = ::testing::internal::GetCapturedStdout();
  while (std::getchar() != EOF) {
  }
  ::dup2(saved, 0);
  ::close(saved);
  std::clearerr(stdin);
  return out;
}

}  // namespace zemmitt::consoletest
