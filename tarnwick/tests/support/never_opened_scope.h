#pragma once
// The library as before any open, for the length of a test: not closed, no
// directory, no lookup interface. The closed flag is put back afterwards.

#include "exports/open_state.h"

namespace tarnwicktest {

class NeverOpenedScope {
 public:
  NeverOpenedScope() : closed_(LibraryClosed()) { SetLibraryClosed(false); }
  ~NeverOpenedScope() { SetLibraryClosed(closed_); }
  NeverOpenedScope(const NeverOpenedScope&) = delete;
  NeverOpenedScope& operator=(const NeverOpenedScope&) = delete;

 private:
  bool closed_;
};

}  // namespace tarnwicktest
