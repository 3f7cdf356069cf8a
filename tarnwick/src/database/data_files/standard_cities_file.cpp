#include "database/data_files/standard_cities_file.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "platform/memory_status.h"
#include "platform/path.h"
#include "support/regular_file.h"

namespace {

constexpr const char* kCitiesNotAvailable = "Standard Cities Info File <STANDARD_CITIES.txt> is not available";
constexpr const char* kCitiesCannotOpen = "Cannot open the Standard Cities Info File <STANDARD_CITIES.txt>";
constexpr const char* kCitiesNoSize =
    "Cannot determine the size of the Standard Cities Info File <STANDARD_CITIES.txt>";
constexpr const char* kCitiesNoMemory = "Cannot allocate memory for Standard Cities Info File <STANDARD_CITIES.txt>";

constexpr std::size_t kCitiesZipLength = 5;

bool IsCitiesBlank(char ch) { return ch == ' ' || ch == '\r' || ch == '\n'; }

// The path when it fits the path limit and names something; empty
// otherwise, so a path too long is as if missing.
std::string ExistingCitiesPath(std::string path) {
  if (path.size() > StandardCitiesFile::kPathLimit) return {};
  if (!platform::PathExists(platform::ResolvePath(path))) return {};
  return path;
}

// The next read of a text line as a read of at most kReadLength characters
// through a buffer of 35 gives it: up to and including the line end. A CR
// before an LF is read as the LF alone, as text mode reads it. Answers the
// characters taken, 0 at the end of the file. The stream is the reader's
// alone, so its characters are taken without the stream's lock.
std::size_t NextCitiesRead(std::FILE* stream, char* out) {
  std::size_t taken = 0;
  while (taken < StandardCitiesFile::kReadLength) {
    int ch = ::getc_unlocked(stream);
    if (ch == EOF) break;
    if (ch == '\r') {
      const int next = ::getc_unlocked(stream);
      if (next == '\n') {
        ch = '\n';
      } else if (next != EOF) {
        std::ungetc(next, stream);
      }
    }
    out[taken++] = static_cast<char>(ch);
    if (ch == '\n') break;
  }
  return taken;
}

// The record of one read: its first kRecordLength characters (up to a zero
// byte) with line ends as blanks, leading blanks dropped, runs of blanks
// made one and trailing blanks dropped. slot holds kRecordSlot zero bytes.
void NormaliseCitiesRead(const char* read, std::size_t length, char* slot) {
  if (length > StandardCitiesFile::kRecordLength) length = StandardCitiesFile::kRecordLength;
  std::size_t written = 0;
  bool blankPending = false;
  for (std::size_t k = 0; k < length && read[k] != '\0'; ++k) {
    if (IsCitiesBlank(read[k])) {
      blankPending = written > 0;
      continue;
    }
    if (blankPending) slot[written++] = ' ';
    blankPending = false;
    slot[written++] = read[k];
  }
  slot[written] = '\0';
}

std::int64_t CountCitiesReads(std::FILE* stream) {
  char read[StandardCitiesFile::kReadLength + 1];
  std::int64_t count = 0;
  while (NextCitiesRead(stream, read) > 0) ++count;
  return count;
}

// The city text of a record: from its 6th character to its end.
const char* CitiesRecordCity(const char* record) {
  return std::strlen(record) > kCitiesZipLength ? record + kCitiesZipLength : "";
}

}  // namespace

int CompareZipPrefix(const char* a, const char* b) { return std::strncmp(a, b, kCitiesZipLength); }

StandardCitiesFile::StandardCitiesFile(const char* directory) {
  if (Locate(directory)) Load();
}

StandardCitiesFile::~StandardCitiesFile() { Release(); }

bool StandardCitiesFile::Locate(const char* directory) {
  if (directory != nullptr && directory[0] != '\0') {
    path_ = ExistingCitiesPath(std::string(directory) + "//out//" + kFileName);
    if (path_.empty()) path_ = ExistingCitiesPath(std::string(directory) + "//" + kFileName);
  }
  if (path_.empty()) path_ = ExistingCitiesPath(kFileName);
  if (path_.empty()) {
    Fail(kNotAvailable, kCitiesNotAvailable);
    return false;
  }
  return true;
}

void StandardCitiesFile::Fail(State state, const char* message) {
  state_ = state;
  message_ = message;
}

void StandardCitiesFile::Load() {
  state_ = kOpening;
  struct stat status {};
  std::FILE* stream = OpenRegularFile(path_, status);
  if (stream == nullptr) return Fail(kCannotOpen, kCitiesCannotOpen);
  fileLength_ = static_cast<std::int64_t>(status.st_size);
  if (fileLength_ <= 0) {
    std::fclose(stream);
    return Fail(kCannotDetermineSize, kCitiesNoSize);
  }
  // The area is sized by the reads the file gives, not by its lines: a
  // line of 34 characters or more gives several records.
  const std::int64_t reads = CountCitiesReads(stream);
  const std::uint64_t bytes = static_cast<std::uint64_t>(reads) * kRecordSlot;
  if (reads > std::numeric_limits<std::int32_t>::max() || bytes >= platform::AvailablePhysicalMemory()) {
    std::fclose(stream);
    return Fail(kCannotAllocate, kCitiesNoMemory);
  }
  records_.reset(new (std::nothrow) char[bytes + 1]());
  if (!records_) {
    std::fclose(stream);
    return Fail(kCannotAllocate, kCitiesNoMemory);
  }
  state_ = kReading;
  std::rewind(stream);
  char read[kReadLength + 1];
  std::int32_t filled = 0;
  for (std::size_t length = 0; filled < reads && (length = NextCitiesRead(stream, read)) > 0; ++filled) {
    NormaliseCitiesRead(read, length, &records_[static_cast<std::size_t>(filled) * kRecordSlot]);
  }
  std::fclose(stream);
  recordCount_ = filled;
  state_ = kLoaded;
}

int StandardCitiesFile::Check(const char* zip, const char* city) const {
  if (state_ != kLoaded) return kNotLoaded;
  if (zip == nullptr || city == nullptr) return kNotListed;
  std::int32_t low = 0;
  std::int32_t high = recordCount_ - 1;
  std::int32_t found = -1;
  while (low <= high && found < 0) {
    const std::int32_t middle = low + (high - low) / 2;
    const int order = CompareZipPrefix(Record(middle), zip);
    if (order == 0) {
      found = middle;
    } else if (order < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  if (found < 0) return kNotListed;
  // The current record stays local, so concurrent checks share nothing.
  std::int32_t current = found;
  while (current > 0 && CompareZipPrefix(Record(current - 1), zip) == 0) --current;
  for (; current < recordCount_ && CompareZipPrefix(Record(current), zip) == 0; ++current) {
    if (std::strcmp(CitiesRecordCity(Record(current)), city) == 0) return kListed;
  }
  return kNotListed;
}

void StandardCitiesFile::Release() {
  records_.reset();
  recordCount_ = 0;
  state_ = kNotStarted;
  message_ = nullptr;
}
