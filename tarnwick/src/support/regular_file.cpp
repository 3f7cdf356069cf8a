/*
 * Opens a path without blocking, checks through the descriptor that it is a regular file, and
 * wraps it in a stream. Checking the open descriptor ties the status to the very file that is
 * read.
 */
#include "support/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/path.h"

std::FILE* OpenRegularFile(const std::string& path, struct stat& status) {
  const int descriptor = ::open(platform::ResolvePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
      ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(descriptor);
    // On success the stream owns the descriptor, so fclose ends both.
    return nullptr;
  }
  std::FILE* stream = ::fdopen(descriptor, "rb");
  if (stream == nullptr) ::close(descriptor);
  return stream;
}
