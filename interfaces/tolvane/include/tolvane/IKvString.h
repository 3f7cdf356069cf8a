#pragma once
// A text returned by the engine. The caller owns it and releases it with
// delete, which runs inside the engine.

#include "tolvane/TolvaneApi.h"

class TOLVANE_API IKvString {
 public:
  IKvString() = default;
  IKvString(const IKvString&) {}
  IKvString& operator=(const IKvString&) { return *this; }
  virtual ~IKvString() = default;
  // The text, NUL-terminated, valid until the object is destroyed.
  virtual const char* GetString() = 0;
};
