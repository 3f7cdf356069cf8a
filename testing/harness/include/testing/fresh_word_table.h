#pragma once
// The address parser's process-wide word table (the semantic string table)
// dropped the way unloading the engine library drops it. A process keeps the
// first table it loads until then and refuses a table of other data, so a
// test program whose cases load dictionaries of their own drops it after
// every case: each case then finds no table, as a process of its own would.
// For test programs that link the address parser; include only from them
// (it reports through GoogleTest).

#include <gtest/gtest.h>

#include <mutex>

#include "generalcode/LoadTimeConstants.h"

namespace testkit {

inline void DropWordTable() {
  std::lock_guard<std::mutex> lock(semanticStringTableLock);
  semanticStringTableHolder.reset();
}

// Drops the table when a case ends, after its fixture has gone. Installed
// once by a program, before its cases run:
//   const bool installed = testkit::WordTablePerCase::Install();
class WordTablePerCase : public ::testing::EmptyTestEventListener {
 public:
  static bool Install() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new WordTablePerCase);
    return true;
  }

  void OnTestEnd(const ::testing::TestInfo&) override { DropWordTable(); }
};

}  // namespace testkit
