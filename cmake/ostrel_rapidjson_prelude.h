// Included before every source that uses RapidJSON: a failed precondition
// inside RapidJSON raises an exception that the caller handles, instead of
// ending the process.
#pragma once
#include <stdexcept>
#define RAPIDJSON_HAS_STDSTRING 1
#define RAPIDJSON_ASSERT(x)                                       \
  do {                                                            \
    if (!(x)) throw std::logic_error("JSON precondition: " #x);   \
  } while (false)
