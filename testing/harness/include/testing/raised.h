#pragma once
// The exception of a type that a call raises, for tests that look into it.
// Include only from test programs (it reports through GoogleTest).

#include <gtest/gtest.h>

namespace testkit {

// Runs f and returns the E it raised; a call that raises nothing is a test
// failure and gives a default E.
template <typename E, typename F>
E Raised(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e;
  }
  ADD_FAILURE() << "nothing was raised";
  return E();
}

}  // namespace testkit
