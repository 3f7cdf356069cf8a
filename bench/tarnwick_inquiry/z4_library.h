#pragma once
// One z4 engine library's address exports, loaded once through dlopen.

#include "tarnwick/tarnwick.h"
#include "testing/environment.h"

struct Z4Library {
  explicit Z4Library(const char* path)
      : library(path),
        open(library.Function<int(Z4OPEN_PARM*)>("z4opencfg")),
        close(library.Function<int()>("z4close")),
        inquire(library.Function<int(ZIP4_PARM*)>("z4adrinq")) {}
  testkit::LoadedLibrary library;
  int (*open)(Z4OPEN_PARM*);
  int (*close)();
  int (*inquire)(ZIP4_PARM*);
};
