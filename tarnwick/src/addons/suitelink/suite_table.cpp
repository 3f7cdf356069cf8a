/*
 * Finds the suite for an address digest by binary search over sorted fixed-length records, held in
 * process-wide vectors or read from the file. The constructor with a path sets the table up for
 * all objects; the default constructor joins it, with a stream of its own when the table is on
 * disk. FindUnique accepts a suite only from a key that occurs once, while Vote counts the suites
 * found under several digests. Both reach the records through CompareAt and ReadRecord, which hide
 * where they are stored.
 */
#include "addons/suitelink/suite_table.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <string>

#include "addons/suitelink/suitelink_files.h"
#include "database/open/directory_data.h"
#include "database/open/directory_errors.h"
#include "platform/memory_status.h"
#include "platform/path.h"
#include "result/addons/suitelink_detail.h"

std::mutex SuiteLinkFileMutex;
// The directory's format decides which of the two vectors is filled; the other stays empty.
std::vector<SuiteTextRecord> SuiteLinkRecords22;
std::vector<SuitePackedRecord> SuiteLinkRecords16;
std::string SuiteLinkFilePathText;

namespace {

constexpr int kPackedSuiteFormat = 5;
constexpr std::size_t kSuiteDesignatorAt = 8;
constexpr std::size_t kSuiteTextNumberAt = 12;
constexpr std::size_t kSuitePackedNumberAt = 10;
constexpr std::size_t kSuiteKeyDesignator = 4;
constexpr std::size_t kSuiteKeyNumber = 8;
constexpr int kSuiteReadFailed = 2;
constexpr std::size_t kSuiteDigestKeyAt = 8;  // the digest's place in the key area

// Changed and read under SuiteLinkFileMutex. The two flags below are atomic because Loaded and
// OnDisk read them without the lock.
int suiteTableUsers = 0;
std::atomic<bool> suiteTableLoaded{false};
std::atomic<bool> suiteTableOnDisk{false};

// Only a regular file is opened: a pipe could make the open wait for ever.
std::FILE* OpenSuiteTableFile(const std::string& path) {
  return platform::IsRegularFile(path) ? std::fopen(path.c_str(), "rb") : nullptr;
}

// Asked anew at each use, so the format version must not change while a table is loaded: record
// length, field places and the vector in use all follow from it.
bool PackedSuiteFormat() { return directoryData.formatVersion >= kPackedSuiteFormat; }

// The characters of a field up to its first zero byte, blank-filled.
void CopySuiteText(char* out, const std::uint8_t* field, std::size_t width) {
  std::fill_n(out, width, ' ');
  for (std::size_t i = 0; i < width && field[i] != 0; ++i) out[i] = static_cast<char>(field[i]);
}

// The packed number alphabet marks its unused places with '~'.
constexpr char kNoSuiteCharacter = '~';

// What breaks the records of the table: keys out of order, or a packed
// number with a character the alphabet does not hold. Empty for a whole
// table. (Bytes past the last whole record are not read.)
template <typename Record>
std::string SuiteRecordsProblem(const std::vector<Record>& records, bool packed) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Bytes compare as unsigned values, the same order FindRecord searches by. Equal neighbours
    // pass, since several records may share a key. The message counts from one: a break between
    // elements 1 and 2 is reported as record 3.
    if (i > 0 && std::memcmp(records[i - 1].data(), records[i].data(), kSuiteRecordKeyLength) > 0) {
      return "Record " + std::to_string(i + 1) + " is out of key order";
    }
    if (packed && DecodeSuiteLinkNumber(records[i].data() + kSuitePackedNumberAt).find(kNoSuiteCharacter) !=
                      std::string::npos) {
      return "Record " + std::to_string(i + 1) + " holds a suite number the alphabet does not spell";
    }
  }
  return {};
}

}  // namespace

// Orders suites by their raw bytes, designator before number. CountRecord fills both fields to
// full width, so the same suite always gives the same key.
bool SuiteKeyLess::operator()(const SuiteKey& a, const SuiteKey& b) const {
  return std::memcmp(a.data(), b.data(), a.size()) < 0;
}

SuiteLinkTable::SuiteLinkTable(const std::string& path, bool onDisk) {
  {
    std::lock_guard<std::mutex> lock(SuiteLinkFileMutex);
    // Counted before anything can fail, because the destructor counts down for an object whose
    // table did not load as well.
    ++suiteTableUsers;
    suiteTableOnDisk = onDisk;
    SuiteLinkFilePathText = path;
  }
  stream_ = OpenSuiteTableFile(path);
  if (stream_ == nullptr) {
    suiteTableLoaded = false;
    RecordSuiteLinkError(kErrorFileOpen, path, path);
    return;
  }
  long size = -1;
  if (std::fseek(stream_, 0, SEEK_END) == 0) size = std::ftell(stream_);
  if (size >= 0 && std::fseek(stream_, 0, SEEK_SET) == 0) {
    // The division drops a partial record at the end of the file.
    recordCount_ = static_cast<std::uint32_t>(static_cast<std::uint64_t>(size) / RecordLength());
    if (onDisk) {
      suiteTableLoaded = true;
      return;
    }
    // LoadRecords also succeeds when it leaves the table on disk for lack of memory. OnDisk is
    // therefore asked again afterwards: in that case there are no records in memory to check.
    if (LoadRecords(recordCount_)) {
      // A table held in memory is held to its format.
      const std::string problem = OnDisk() ? std::string() : LoadedRecordsProblem();
      // A table with a problem keeps its records until the last user goes, but FindUnique and Vote
      // refuse it because it is not loaded.
      suiteTableLoaded = problem.empty();
      if (problem.empty()) return;
      RecordSuiteLinkError(kErrorFileRead, path, path);
      // Must follow the call above, so that the problem stands in front of the diagnostic as that
      // call leaves it.
      directoryErrorState.diagnostic = problem + ": " + directoryErrorState.diagnostic;
      return;
    }
  }
  suiteTableLoaded = false;
  RecordSuiteLinkError(kErrorFileRead, path, path);
}

// Joins the table another object has set up. A table in memory needs nothing more. For one on disk
// the path is copied under the lock and the file opened after it, on a separate stream, so that
// objects do not move each other's file position.
SuiteLinkTable::SuiteLinkTable() {
  std::string path;
  bool readsFile = false;
  {
    std::lock_guard<std::mutex> lock(SuiteLinkFileMutex);
    ++suiteTableUsers;
    readsFile = suiteTableOnDisk && suiteTableLoaded && !SuiteLinkFilePathText.empty();
    path = SuiteLinkFilePathText;
  }
  if (readsFile) OpenStream(path);
}

SuiteLinkTable::~SuiteLinkTable() {
  if (stream_ != nullptr) std::fclose(stream_);
  std::lock_guard<std::mutex> lock(SuiteLinkFileMutex);
  // A living object keeps the count above zero, so its records are not freed here by another one
  // going. The path and the disk flag stay set, but with the loaded flag off a later
  // default-constructed object opens no file.
  if (--suiteTableUsers == 0) {
    SuiteLinkRecords22.clear();
    SuiteLinkRecords16.clear();
    suiteTableLoaded = false;
  }
}

bool SuiteLinkTable::Loaded() { return suiteTableLoaded; }
bool SuiteLinkTable::OnDisk() { return suiteTableOnDisk; }
int SuiteLinkTable::Users() {
  std::lock_guard<std::mutex> lock(SuiteLinkFileMutex);
  return suiteTableUsers;
}

void SuiteLinkTable::OpenStream(const std::string& path) {
  stream_ = OpenSuiteTableFile(path);
  // A failed open leaves stream_ null. RecordCount then gives 0 for a table on disk, and searches
  // find nothing.
  if (stream_ == nullptr) return;
  long size = -1;
  if (std::fseek(stream_, 0, SEEK_END) == 0) size = std::ftell(stream_);
  // The stream is left at its end; ReadRecord seeks before every read.
  if (size > 0) streamRecords_ = static_cast<std::uint64_t>(size) / RecordLength();
}

// The whole table into memory, when the memory can be had; otherwise the
// table is left on disk and read from the file.
bool SuiteLinkTable::LoadRecords(std::size_t count) {
  const std::size_t width = RecordLength();
  bool room = static_cast<std::uint64_t>(count) * width < platform::AvailablePhysicalMemory();
  SuiteLinkRecords22.clear();
  SuiteLinkRecords16.clear();
  try {
    // Reserving the full count up front brings an allocation failure here, where it only means
    // falling back to the disk.
    if (room && PackedSuiteFormat()) SuiteLinkRecords16.reserve(count);
    if (room && !PackedSuiteFormat()) SuiteLinkRecords22.reserve(count);
  } catch (const std::bad_alloc&) {
    room = false;
  }
  if (!room) {
    // The constructor has released this mutex by now. It is not recursive, so calling LoadRecords
    // with the lock held would hang.
    std::lock_guard<std::mutex> lock(SuiteLinkFileMutex);
    suiteTableOnDisk = true;
    return true;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (PackedSuiteFormat()) {
      if (std::fread(packedRecord_.data(), width, 1, stream_) != 1) break;
      SuiteLinkRecords16.push_back(packedRecord_);
    } else {
      if (std::fread(textRecord_.data(), width, 1, stream_) != 1) break;
      SuiteLinkRecords22.push_back(textRecord_);
    }
  }
  // A file without one whole record leaves the vector empty and counts as a failed load.
  return PackedSuiteFormat() ? !SuiteLinkRecords16.empty() : !SuiteLinkRecords22.empty();
}

std::string SuiteLinkTable::LoadedRecordsProblem() const {
  return PackedSuiteFormat() ? SuiteRecordsProblem(SuiteLinkRecords16, true)
                             : SuiteRecordsProblem(SuiteLinkRecords22, false);
}

std::size_t SuiteLinkTable::RecordLength() const {
  return PackedSuiteFormat() ? kSuitePackedRecordLength : kSuiteTextRecordLength;
}

std::size_t SuiteLinkTable::RecordCount() const {
  if (OnDisk()) return stream_ == nullptr ? 0 : static_cast<std::size_t>(streamRecords_);
  return PackedSuiteFormat() ? SuiteLinkRecords16.size() : SuiteLinkRecords22.size();
}

// The buffer must hold a record of the current format. An index past the end is refused before the
// stream is touched, which also covers a null stream.
bool SuiteLinkTable::ReadRecord(std::size_t i, std::uint8_t* buffer) {
  if (i >= RecordCount()) return false;
  const std::size_t width = RecordLength();
  if (OnDisk()) {
    return std::fseek(stream_, static_cast<long>(i * width), SEEK_SET) == 0 &&
           std::fread(buffer, width, 1, stream_) == 1;
  }
  const std::uint8_t* record = PackedSuiteFormat() ? SuiteLinkRecords16[i].data() : SuiteLinkRecords22[i].data();
  std::memcpy(buffer, record, width);
  return true;
}

int SuiteLinkTable::CompareAt(const std::uint8_t* key, std::size_t i, std::uint8_t* buffer) {
  if (!ReadRecord(i, buffer)) return kSuiteReadFailed;
  const int c = std::memcmp(key, buffer, kSuiteRecordKeyLength);
  // Reduces the result to -1, 0 or 1, so that 2 is free to report a failed read.
  return (c > 0) - (c < 0);
}

// Searches the half-open range from low to high. With duplicate keys it may stop at any record of
// the run, so callers look at the neighbours themselves. A failed read ends the search as not
// found.
bool SuiteLinkTable::FindRecord(const std::uint8_t* key, std::size_t& index) {
  std::size_t low = 0, high = RecordCount();
  std::array<std::uint8_t, kSuiteTextRecordLength> buffer{};
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const int c = CompareAt(key, middle, buffer.data());
    if (c == kSuiteReadFailed) return false;
    if (c == 0) {
      index = middle;
      return true;
    }
    if (c < 0) high = middle;
    else low = middle + 1;
  }
  return false;
}

// Fills the query only when exactly one record has its key; a key shared by several records names
// no single suite.
bool SuiteLinkTable::FindUnique(SuiteLinkDetail& query) {
  if (!Loaded()) return false;
  std::uint8_t key[kSuiteRecordKeyLength];
  std::memcpy(key, query.keyArea.data() + kSuiteDigestKeyAt, sizeof key);
  std::size_t i = 0;
  if (!FindRecord(key, i)) return false;
  std::array<std::uint8_t, kSuiteTextRecordLength> record{};
  // Equal keys lie next to each other in the sorted table, so looking one record to each side is
  // enough to detect a duplicate.
  if (i > 0 && CompareAt(key, i - 1, record.data()) == 0) return false;
  if (i + 1 < RecordCount() && CompareAt(key, i + 1, record.data()) == 0) return false;
  // Needed although the record was found already: FindRecord used its own buffer, and the
  // neighbour checks have overwritten this one.
  if (!ReadRecord(i, record.data())) return false;
  const char* bytes = reinterpret_cast<const char*>(record.data());
  const std::size_t numberAt = PackedSuiteFormat() ? kSuitePackedNumberAt : kSuiteTextNumberAt;
  // Passes the raw field bytes in the table's own format with the flag true; Vote passes
  // blank-filled text with the flag false.
  query.SetSecondary(bytes + kSuiteDesignatorAt, bytes + numberAt, true);
  query.matched = 1;
  return true;
}

void SuiteLinkTable::CountRecord(const std::uint8_t* record) {
  SuiteKey suite;
  if (PackedSuiteFormat()) {
    const std::string_view designator = SuiteLinkDesignatorText(static_cast<std::int8_t>(record[kSuiteDesignatorAt]));
    const std::string number = DecodeSuiteLinkNumber(record + kSuitePackedNumberAt);
    // Copies fixed widths, so the designator text must have at least 4 characters and the decoded
    // number at least 8.
    std::copy_n(designator.data(), kSuiteKeyDesignator, suite.data());
    std::copy_n(number.data(), kSuiteKeyNumber, suite.data() + kSuiteKeyDesignator);
  } else {
    CopySuiteText(suite.data(), record + kSuiteDesignatorAt, kSuiteKeyDesignator);
    CopySuiteText(suite.data() + kSuiteKeyDesignator, record + kSuiteTextNumberAt, kSuiteKeyNumber);
  }
  // A suite not seen before starts at zero and becomes 1.
  ++votes_[suite];
}

bool SuiteLinkTable::Vote(SuiteLinkDetail& query, const std::vector<KeyDigestBytes>& digests) {
  if (!Loaded()) return false;
  votes_.clear();
  std::array<std::uint8_t, kSuiteTextRecordLength> record{};
  for (const KeyDigestBytes& digest : digests) {
    const std::uint8_t* key = digest.data();
    std::size_t found = 0;
    if (!FindRecord(key, found)) continue;
    // Walks down from the found record, itself included, and the next loop goes up from the one
    // after it, so each record of the run is counted once. A failed read ends the walk, since 2 is
    // not 0.
    for (std::size_t i = found + 1; i-- > 0 && CompareAt(key, i, record.data()) == 0;) CountRecord(record.data());
    for (std::size_t i = found + 1; i < RecordCount() && CompareAt(key, i, record.data()) == 0; ++i)
      CountRecord(record.data());
  }
  if (votes_.empty()) return false;
  auto candidate = votes_.begin();
  bool tie = false;
  for (auto it = std::next(votes_.begin()); it != votes_.end(); ++it) {
    // A new highest count clears an earlier tie: counts 2, 2, 3 end with the third suite and no
    // tie, while 3, 2, 3 end in one.
    if (it->second > candidate->second) {
      candidate = it;
      tie = false;
    } else if (it->second == candidate->second) {
      tie = true;
    }
  }
  if (tie) return false;
  const auto n = static_cast<std::int64_t>(digests.size());
  // One or two digests need as many votes as there are digests, more need one fewer: 2 of 2, 2 of
  // 3, 4 of 5.
  const std::int64_t wanted = n <= 2 ? n : n - 1;
  if (candidate->second != wanted) return false;
  query.SetSecondary(candidate->first.data(), candidate->first.data() + kSuiteKeyDesignator, false);
  query.matched = 1;
  return true;
}
