#pragma once
// Helpers of the SOFL tests: files from written bytes, streams over them,
// memory cursors over a block, and the message a read raises.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "filehandling/SOFLException.h"
#include "suitelink/SoflIntegers.h"
#include "testing/tempdir.h"

namespace sofltest {

using Ostrel::FileHandling::SOFL::BitCursor;
using Ostrel::FileHandling::SOFL::BitInputStream;
using Ostrel::FileHandling::SOFL::SOFLException;
using Ostrel::FileHandling::SOFL::StreamPtr;

inline StreamPtr StreamOver(const testkit::TempDir& dir, const std::vector<std::uint8_t>& bytes,
                            std::int32_t window = 8192, const std::string& name = "data.sofl") {
  const std::string path = dir.WriteFile(name, std::string(bytes.begin(), bytes.end()));
  return std::make_shared<BitInputStream>(path, window);
}

inline BitCursor CursorOver(const std::vector<std::uint8_t>& bytes, unsigned offset = 0) {
  return BitCursor{bytes.data(), offset, bytes.data() + bytes.size()};
}

// The message of the SOFLException that f raises; "no exception" otherwise.
template <class F>
std::string SoflMessage(F&& f) {
  try {
    f();
  } catch (const SOFLException& e) {
    return e.what();
  }
  return "no exception";
}

}  // namespace sofltest
