/*
 * Serves reads of a read-only file from stretches held in memory and goes to the file for the
 * rest. parts_ is sorted by start, which lets Seek and Read stop at the first part beyond the
 * position. A Seek into a loaded part sets only cachedPosition_ and leaves the file's own position
 * behind; while it is set, it is the true position. Read brings the two together before it turns
 * to the file.
 */
#include "filehandling/OstrelCacheFile.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/errors.h"

namespace FileHandling {

using ErrorHandling::CGenericError;

namespace {

// Shared by all cache files of the process, so ids differ between files too; the first is 1.
std::atomic<std::int32_t> lastPartId{0};

void RaiseIfError(const CGenericError& error) {
  if (error.IsError()) {
    error.ThrowIfError();
  }
}

}  // namespace

CGenericError COstrelAdvancedFile::Open(const CFileLocation& location, const CFileAccess& access) {
  if (access.write || access.truncateExisting || access.createIfMissing) {
    CGenericError error = CGenericError::CGenericErrorWithTextAndCode(
        ErrorHandling::ErrorType::InvalidArgument, "OpenFile only accepts the read property", platform::E_FAIL);
    error.result = platform::E_FAIL;
    return error;
  }
  return COstrelFile::Open(location, access);
}

CGenericError COstrelAdvancedFile::Close() {
  // The result is dropped: closing a file that is not open counts as success here, unlike in
  // COstrelFile.
  COstrelFile::Close();
  return CGenericError::NoError();
}

COstrelCacheFile::~COstrelCacheFile() {
  cachedPosition_.reset();
  parts_.clear();
  try {
    COstrelAdvancedFile::Close();
  } catch (...) {
  }
}

CGenericError COstrelCacheFile::Close() {
  cachedPosition_.reset();
  parts_.clear();
  return COstrelAdvancedFile::Close();
}

CGenericError COstrelCacheFile::Seek(FilePosition position) {
  for (const auto& part : parts_) {
    if (part->start > position) break;
    // The end itself is accepted, though a read of one byte or more from there finds nothing in
    // this part.
    if (part->loaded && position <= part->end) {
      cachedPosition_ = position;
      return CGenericError::NoError();
    }
  }
  cachedPosition_.reset();
  return COstrelAdvancedFile::Seek(position);
}

CGenericError COstrelCacheFile::SeekToStart() {
  cachedPosition_.reset();
  return COstrelAdvancedFile::SeekToStart();
}

CGenericError COstrelCacheFile::SeekToEnd() {
  cachedPosition_.reset();
  return COstrelAdvancedFile::SeekToEnd();
}

std::uint32_t COstrelCacheFile::Read(void* buffer, std::uint32_t count) {
  if (buffer == nullptr) return COstrelAdvancedFile::Read(buffer, count);  // raises "Buffer is invalid."
  const FilePosition position = GetPosition();
  for (const auto& part : parts_) {
    if (part->start > position) break;
    // Only a read that lies wholly in one part is copied. With a part from 100 to 200 and the
    // position at 150, 50 bytes come from memory, but 51 are all read from the file.
    if (part->loaded && position + count <= part->end) {
      if (count != 0) std::memcpy(buffer, part->data.data() + (position - part->start), count);
      cachedPosition_ = position + count;
      return count;
    }
  }
  if (cachedPosition_) {
    const FilePosition wanted = *cachedPosition_;
    cachedPosition_.reset();
    // The file's own position may differ from the cached one; reading from
    // the wrong place would hand out wrong bytes, so a failure here raises.
    if (COstrelAdvancedFile::GetPosition() != wanted) RaiseIfError(COstrelAdvancedFile::Seek(wanted));
  }
  return COstrelAdvancedFile::Read(buffer, count);
}

// A closed file has position 0 and size 0, which would pass for its end without the IsOpen test.
bool COstrelCacheFile::IsEOF() { return IsOpen() && GetPosition() >= GetSize(); }

FilePosition COstrelCacheFile::GetPosition() {
  return cachedPosition_ ? *cachedPosition_ : COstrelAdvancedFile::GetPosition();
}

std::int32_t COstrelCacheFile::AddCachedPart(FilePosition start, std::uint32_t length) {
  auto part = std::make_shared<COstrelCacheFilePart>();
  part->id = ++lastPartId;
  LoadPart(*part, start, length);
  // A part goes after those with the same start, which keeps the order. It is inserted only once
  // loaded, so an exception from LoadPart leaves parts_ as it was.
  const auto at = std::find_if(parts_.begin(), parts_.end(),
                               [&part](const auto& other) { return other->start > part->start; });
  parts_.insert(at, part);
  return part->id;
}

void COstrelCacheFile::LoadPart(COstrelCacheFilePart& part, FilePosition start, std::uint32_t length) {
  part.start = 0;
  part.length = 0;
  part.end = 0;
  part.loaded = false;
  part.data.clear();

  const FilePosition remembered = GetPosition();
  if (start != remembered && Seek(start).IsError()) {
    // The stretch begins beyond the end of the file: nothing is cached, and
    // no bytes of another place are taken for it.
    part.start = start;
    part.end = start;
    return;
  }
  part.data.resize(length);
  // An empty vector may have a null data pointer, which Read would refuse, so a length of 0 skips
  // the call.
  const std::uint32_t n = length == 0 ? 0 : Read(part.data.data(), length);
  part.data.resize(n);
  part.start = start;
  // The count read is kept, not the one asked for: 50 bytes from 100 in a file of 120 give a
  // length of 20 and an end of 120.
  part.length = n;
  part.end = start + n;
  part.loaded = true;
  // Loading moved the position, so it is put back for the caller's next read.
  RaiseIfError(Seek(remembered));
}

}  // namespace FileHandling
