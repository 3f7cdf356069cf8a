#pragma once
// A mutex named across processes. Its name is a set of lock files in the
// user's private temporary folder: each mutex object holds a shared lock on
// the first while it exists, and the owner holds an exclusive lock on the
// second; a third lets makers take turns. The system drops the locks of a process that ends, so a name never
// outlives its holders.

#include <cstdint>
#include <string>

// The time-out that waits without end.
constexpr std::uint32_t INFINITE = 0xFFFFFFFFu;

class NamedMutex {
 public:
  // Makes the mutex of that name, or opens it when some holder (in this or
  // another process) has it already; asked for initial ownership, waits for
  // it up to the time-out (milliseconds).
  NamedMutex(const char* name, bool initialOwner, std::uint32_t timeout);
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;
  // Releases the ownership it was given, then lets the name go.
  ~NamedMutex();

  // A name could be taken; an invalid mutex does nothing.
  bool IsValid() const { return valid_; }
  // The mutex existed before this object was made.
  bool Existed() const { return existed_; }
  // This object owns the mutex (it asked for initial ownership and got it
  // within the time-out).
  bool Owns() const { return owns_; }

 private:
  bool TakePresence(const std::string& base);
  bool AcquireOwnership();
  bool Release();

  int presence_ = -1;
  int owner_ = -1;
  std::uint32_t timeout_;
  bool valid_ = false;
  std::int32_t holdCount_ = 0;
  bool existed_ = false;
  bool owns_ = false;
};
