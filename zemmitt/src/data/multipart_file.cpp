/*
 * Presents several files on disk as one continuous read-only file. Opening gathers the parts in
 * the order of the settings list and gives each its start in the whole; reading maps the current
 * position to a part and runs on into the next ones. Requests that fit go through a cache refilled
 * from aligned positions, the others straight to the parts. The position lives in MULTIPART_FILE
 * alone, since the descriptors are read at explicit offsets, and each read or seek starts from
 * what the last one left.
 */
#include "data/multipart_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/path.h"
#include "support/config.h"
#include "support/errors.h"

namespace zemmitt {

namespace {

constexpr std::size_t kSettingsListMax = 127;
constexpr std::int32_t kCacheAlignment = 512;

void CloseMultipartParts(MULTIPART_FILE* file) {
  for (int i = 0; i < file->part_count; ++i) ::close(file->parts[i].descriptor);
  file->part_count = 0;
}

// Opens one part; false (with the open failure recorded) when it cannot be
// opened or is no regular file.
bool OpenMultipartPart(MULTIPART_PART* part, const char* path) {
  const int fd = ::open(platform::ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  // Sizes must fit 32 bits because starts, sizes and positions are stored that way. A descriptor
  // that was opened is closed again on refusal.
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > INT32_MAX) {
    if (fd >= 0) ::close(fd);
    set_last_error(Z4ERR_OPEN, FILE_AMS_DATABASE, path);
    return false;
  }
  part->descriptor = fd;
  part->size = static_cast<std::int32_t>(st.st_size);
  return true;
}

// Reads count bytes at byte offset at of the concatenation straight from the
// parts; the number read, 0 when a part fails.
std::int32_t ReadMultipartParts(const MULTIPART_FILE* file, std::uint8_t* buffer, std::int32_t at, std::int32_t count) {
  int index = -1;
  // The last part starting at or before the offset wins, which passes over empty parts sharing its
  // start. With parts of 1000 and 500 bytes, 200 bytes at 900 come as 100 from the first part and
  // 100 from the start of the second.
  for (int i = 0; i < file->part_count; ++i) {
    if (file->parts[i].start <= at) index = i;
  }
  if (index < 0) return 0;
  std::int32_t done = 0;
  std::int64_t inPart = static_cast<std::int64_t>(at) - file->parts[index].start;
  while (done < count && index < file->part_count) {
    const ssize_t got = ::pread(file->parts[index].descriptor, buffer + done, static_cast<std::size_t>(count - done),
                                static_cast<off_t>(inPart));
    if (got < 0) return 0;
    // An empty part or an offset past the part's end moves on to the next part; after the last one
    // the loop ends with what was read so far.
    if (got == 0) {
      ++index;
      inPart = 0;
      continue;
    }
    done += static_cast<std::int32_t>(got);
    inPart += got;
    if (inPart >= file->parts[index].size) {
      ++index;
      inPart = 0;
    }
  }
  return done;
}

}  // namespace

MULTIPART_FILE* open_multipart_file(const char* file_name, const char* settings_list, int cache_size) {
  if (file_name == nullptr || settings_list == nullptr) return nullptr;
  char list[kSettingsListMax + 1];
  // strtok_r writes into its input, so the list is split in a local copy.
  std::strncpy(list, settings_list, kSettingsListMax);
  list[kSettingsListMax] = '\0';

  auto* file = new (std::nothrow) MULTIPART_FILE{};
  if (file == nullptr) return nullptr;
  file->cache_start = -1;
  std::int64_t total = 0;
  char* save = nullptr;
  for (char* name = strtok_r(list, ",", &save); name != nullptr; name = strtok_r(nullptr, ",", &save)) {
    const char* folder = config_get(name, -1);
    if (folder == nullptr || folder[0] == '\0') continue;
    char path[CONFIG_PATH_MAX + 1];
    if (file->part_count == MULTIPART_PARTS_MAX ||
        config_build_path(path, sizeof path, name, file_name, nullptr) == nullptr ||
        !OpenMultipartPart(&file->parts[file->part_count], path)) {
      CloseMultipartParts(file);
      delete file;
      return nullptr;
    }
    // The count rises only after the part is open, so when a later part fails, CloseMultipartParts
    // closes exactly the opened ones.
    MULTIPART_PART& part = file->parts[file->part_count++];
    part.start = static_cast<std::int32_t>(total);
    total += part.size;
    if (total > INT32_MAX) {
      CloseMultipartParts(file);
      delete file;
      return nullptr;
    }
  }
  if (file->part_count == 0) {
    delete file;
    return nullptr;
  }
  file->total_size = static_cast<std::int32_t>(total);
  if (cache_size > 0) {
    file->cache = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(cache_size), 1));
    if (file->cache != nullptr) file->cache_capacity = cache_size;
  }
  return file;
}

std::int32_t read_multipart_file(MULTIPART_FILE* file, void* buffer, std::int32_t count) {
  if (file == nullptr || buffer == nullptr || count <= 0 || file->position < 0) return 0;
  auto* out = static_cast<std::uint8_t*>(buffer);
  const std::int64_t position = file->position;
  // The bypass flag is not looked at here: it prevents refills, but bytes already in the cache are
  // still served from it.
  if (file->cache != nullptr && file->cache_start >= 0 && position >= file->cache_start &&
      position + count <= static_cast<std::int64_t>(file->cache_start) + file->cache_fill) {
    std::memcpy(out, file->cache + (position - file->cache_start), static_cast<std::size_t>(count));
    file->position += count;
    return count;
  }
  // A miss refills from the 512-byte boundary below the position. With a capacity of 4096, 100
  // bytes at 1300 have aligned 276 and load from 1024; with a capacity of 512, 300 bytes there
  // would need 576 and are read directly.
  const std::int32_t aligned = file->position % kCacheAlignment;
  std::int32_t delivered;
  if (file->cache != nullptr && (file->flags & MULTIPART_BYPASS_CACHE) == 0 &&
      static_cast<std::int64_t>(aligned) + count <= file->cache_capacity) {
    const std::int32_t start = file->position - aligned;
    file->cache_fill = ReadMultipartParts(file, file->cache, start, file->cache_capacity);
    file->cache_start = file->cache_fill > 0 ? start : -1;
    // Near the end the fill can stop before the position; nothing is then delivered and the
    // position stays.
    delivered = file->cache_fill > aligned ? file->cache_fill - aligned : 0;
    if (delivered > count) delivered = count;
    if (delivered > 0) std::memcpy(out, file->cache + aligned, static_cast<std::size_t>(delivered));
  } else {
    delivered = ReadMultipartParts(file, out, file->position, count);
  }
  file->position += delivered;
  return delivered;
}

std::int32_t seek_multipart_file(MULTIPART_FILE* file, std::int32_t offset, int whence) {
  if (file == nullptr) return -1;
  // An unknown whence keeps the position. Whence 2 counts back from the end: offset 10 in 1500
  // bytes gives 1490. A negative result is stored too, and reads deliver 0 until another seek.
  std::int64_t position = file->position;
  switch (whence) {
    case 0:
      position = offset;
      break;
    case 1:
      position += offset;
      break;
    case 2:
      position = static_cast<std::int64_t>(file->total_size) - offset;
      break;
    default:
      break;
  }
  // Positions are 32-bit; one that would leave that range reads nothing.
  file->position = (position < INT32_MIN || position > INT32_MAX) ? -1 : static_cast<std::int32_t>(position);
  return file->position;
}

int close_multipart_file(MULTIPART_FILE* file) {
  if (file == nullptr) return 0;
  int result = 0;
  for (int i = 0; i < file->part_count; ++i) {
    if (::close(file->parts[i].descriptor) != 0) result = 1;
  }
  std::free(file->cache);
  delete file;
  return result;
}

}  // namespace zemmitt
