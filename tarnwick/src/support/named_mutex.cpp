#include "support/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/fileio.h"
#include "platform/path.h"
#include "platform/win_files.h"

namespace {

constexpr auto kOwnershipPoll = std::chrono::milliseconds(2);

// A name as a file name: letters, digits, '-', '_' and '.' stay, every other
// byte (separators among them) is written as %XX, so no name leaves the
// folder.
std::string FileNameOf(const std::string& name) {
  std::string file;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || c == '-' ||
        c == '_' || (c == '.' && !file.empty())) {
      file += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      file += escaped;
    }
  }
  return file;
}

int OpenLockFile(const std::string& path) {
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

}  // namespace

NamedMutex::NamedMutex(const char* name, bool initialOwner, std::uint32_t timeout) : timeout_(timeout) {
  // The private folder (made, mode 0700) with a trailing separator; empty
  // when it cannot be made private.
  const std::string folder = platform::GetTempPathA();
  if (name == nullptr || folder.empty()) return;
  const std::string base = platform::NativePath(folder) + FileNameOf(name);
  if (!TakePresence(base)) return;
  valid_ = true;
  if (initialOwner) {
    owner_ = OpenLockFile(base + ".owner");
    owns_ = owner_ >= 0 && AcquireOwnership();
    holdCount_ = 1;
  }
}

bool NamedMutex::TakePresence(const std::string& base) {
  // Makers take turns on the gate, so that the test for other holders and
  // the change of the lock that follows it are one step.
  const int gate = OpenLockFile(base + ".gate");
  presence_ = OpenLockFile(base + ".mutex");
  bool taken = gate >= 0 && presence_ >= 0 && platform::LockWhole(gate, LOCK_EX);
  if (taken) {
    // Every holder keeps a shared lock: an exclusive one is refused while any
    // other holder exists.
    existed_ = !platform::LockWhole(presence_, LOCK_EX | LOCK_NB);
    taken = platform::LockWhole(presence_, LOCK_SH);
  }
  if (gate >= 0) ::close(gate);
  if (!taken && presence_ >= 0) {
    ::close(presence_);
    presence_ = -1;
  }
  return taken;
}

bool NamedMutex::AcquireOwnership() {
  if (timeout_ == INFINITE) return platform::LockWhole(owner_, LOCK_EX);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_);
  for (;;) {
    if (platform::LockWhole(owner_, LOCK_EX | LOCK_NB)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kOwnershipPoll);
  }
}

bool NamedMutex::Release() {
  if (!owns_) return false;
  owns_ = false;
  return platform::LockWhole(owner_, LOCK_UN);
}

NamedMutex::~NamedMutex() {
  if (!valid_) return;
  while (holdCount_ > 0 && Release()) --holdCount_;
  if (owner_ >= 0) ::close(owner_);
  ::close(presence_);
}
