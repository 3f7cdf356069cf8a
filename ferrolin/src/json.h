#pragma once
// RapidJSON as the library uses it: a broken precondition raises an error
// that the loader reports, instead of stopping the process.

#include <stdexcept>

#ifndef RAPIDJSON_ASSERT
#define RAPIDJSON_ASSERT(x)                                          \
  do {                                                               \
    if (!(x)) throw std::logic_error("json precondition failed: " #x); \
  } while (0)
#endif
#include <rapidjson/document.h>
