/*
 * Abstract interface through which the exported C functions drive the plug-in. The host keeps the
 * object as a void pointer made from an IRack pointer, and FinalizeAPI deletes it through this
 * base, hence the virtual destructor.
 */
#pragma once
// The plug-in object of the host protocol.

#include <cstdint>

#include "strandel/strandel.h"

namespace ytcore {

class IRack {
 public:
  virtual std::int32_t init(std::int32_t reserved, void* userData, WorkCallback callback,
                            char** result) = 0;
  virtual std::int32_t discover(std::int32_t reserved, char** result) = 0;
  virtual std::int32_t getInfo(std::int32_t reserved, char** result) = 0;
  virtual std::int32_t doWork(std::int32_t reserved, const char* service, const char* input,
                              char** result) = 0;
  virtual std::int32_t finalize(std::int32_t reserved, char** result) = 0;
  virtual ~IRack() = default;
};

}  // namespace ytcore
