// The generic loader of directory files and the services it is built from:
// the size-list test, the buffer allocation, the open and the read (at once
// or registered for the loader), each reporting its own failure.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "database/open/ams_database.h"
#include "database/open/deferred_reads.h"
#include "database/open/directory_data.h"
#include "database/open/directory_path.h"
#include "database/open/size_list.h"
#include "lookup/lookup_options.h"
#include "platform/memory_status.h"
#include "support/regular_file.h"

namespace {

constexpr std::size_t kReadChunk = 65536;
constexpr std::uint32_t kProfileWithMissingLines = 11;

// The error state of a failed file load: kind, file code, name, path.
void RecordLoadFailure(std::string_view name, const std::string& path, std::int32_t status, std::int32_t kind,
                       bool setFileCode) {
  DatabaseStatus.store(status);
  directoryErrorState.errorKind = kind;
  if (setFileCode) directoryErrorState.fileCode = kFileIdDirectory;
  SetErrorFileName(name);
  SetErrorDiagnostic(path);
}

// Reads size bytes at the offset, in chunks; false on any short read.
bool ReadChunks(std::FILE* file, std::uint8_t* buffer, std::uint32_t size, std::uint32_t offset) {
  if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return false;
  std::size_t done = 0;
  while (done < size) {
    const std::size_t piece = std::min<std::size_t>(kReadChunk, size - done);
    if (std::fread(buffer + done, 1, piece, file) != piece) return false;
    done += piece;
  }
  return true;
}

std::string StreetDataFileName(int file) {
  char name[32];
  std::snprintf(name, sizeof name, "\\str\\strbin.%3.3d", file);
  return name;
}

// Cuts every part that reaches past the file's end back to that end.
void ClampStreetParts(StreetDataFile& file) {
  for (int j = 0; j < kStreetDataGroups; ++j) {
    const auto size = static_cast<std::int64_t>(file.size);
    if (file.segmentSize[j] > size) file.segmentSize[j] = static_cast<std::int32_t>(std::max<std::int64_t>(size - file.segmentStart[j], 0));
  }
}

}  // namespace

bool AmsDatabase::CheckFileSize(const std::string& path, FileStatusEntry& row) {
  if (VerifyListedSize(directoryData.folder, path)) return true;
  SetRowStatus(row, kRowSizeIncorrect);
  DatabaseStatus.store(kStatusSizeMismatch);
  DatabaseErrorText = "checksum Error on  " + path;
  return false;
}

FileImage AmsDatabase::AllocateFileBuffer(std::uint32_t size, FileStatusEntry& row) {
  FileImage image;
  if (size == 0) return image;
  if (size < platform::AvailablePhysicalMemory()) {
    // Left unfilled: every load reads the whole buffer before any lookup
    // may see it, and a load that falls short fails the open.
    image.bytes.reset(new (std::nothrow) std::uint8_t[size]);
    image.size = image.bytes ? size : 0;
  }
  if (image) return image;
  SetRowStatus(row, kRowNoBuffer);
  DatabaseErrorText = std::string("buffer Error on  ") + row.name;
  directoryErrorState.errorKind = kErrorMemory;
  directoryErrorState.fileCode = kFileIdDirectory;
  SetErrorFileName(row.name);
  SetErrorDiagnostic(directoryData.folder + row.name);
  DatabaseStatus.store(kStatusNoMemory);
  return image;
}

std::FILE* AmsDatabase::OpenFileForRead(const std::string& path, FileStatusEntry& row) {
  CurrentLoadPath = path;
  struct stat status {};
  std::FILE* file = OpenRegularFile(path, status);
  if (file != nullptr) return file;
  SetRowStatus(row, kRowReadFailed);
  DatabaseErrorText = "read Error on  " + path;
  DatabaseStatus.store(kStatusReadError);
  return nullptr;
}

bool AmsDatabase::ReadFileInto(std::FILE* file, std::uint8_t* buffer, std::uint32_t size, FileStatusEntry& row,
                               std::uint32_t offset) {
  if (deferReads_) {
    LoadedFileTable.Register(buffer, DeferredRead{size, offset, CurrentLoadPath});
    return true;
  }
  if (ReadChunks(file, buffer, size, offset)) {
    SetRowStatus(row, kRowLoaded);
    return true;
  }
  SetRowStatus(row, kRowReadFailed);
  DatabaseErrorText = std::string("read Error on  ") + row.name;
  DatabaseStatus.store(kStatusReadError);
  return false;
}

// The steps every load shares: the row, the path, the size, the missing-file
// and size-list reports. Gives the size, 0 when the load ends here.
static std::uint32_t PrepareLoad(AmsDatabase& database, std::string_view name, FileStatusEntry& row, bool sizeTest,
                                 std::string& path) {
  SetRowName(row, name);
  path = MakeDirectoryPath(directoryData.folder, name);
  const std::uint32_t size = DirectoryFileSize(path);
  if (size == 0) {
    if (static_cast<std::uint32_t>(lookupOptions.Profile()) == kProfileWithMissingLines) {
      LogDirectoryError(name, "File Missing error\r\n");
    }
    RecordLoadFailure(name, path, kStatusFileMissing, kErrorFileFind, true);
    return 0;
  }
  SetRowSize(row, size);
  if (sizeTest && !database.CheckFileSize(path, row)) {
    // A list that cannot be read is the fault of the file that holds it,
    // not of the file whose size was looked up.
    const std::string list = UnreadableSizeList(directoryData.folder);
    const std::string blamed = list.empty() ? std::string(name) : list;
    LogDirectoryError(blamed, list.empty() ? "Checksum error" : "Checksum error: no size list");
    RecordLoadFailure(blamed, list.empty() ? path : MakeDirectoryPath(directoryData.folder, list),
                      kStatusSizeMismatch, kErrorFileSync, false);
    return 0;
  }
  return size;
}

FileImage AmsDatabase::LoadDataFile(std::string_view name, FileStatusEntry& row, bool sizeTest) {
  std::string path;
  const std::uint32_t size = PrepareLoad(*this, name, row, sizeTest, path);
  if (size == 0) return {};
  FileImage image = AllocateFileBuffer(size, row);
  if (!image) return {};
  std::FILE* file = OpenFileForRead(path, row);
  if (file == nullptr) {
    LogDirectoryError(name, "File open error");
    RecordLoadFailure(name, path, kStatusFileMissing, kErrorFileOpen, true);
    return {};
  }
  const bool read = ReadFileInto(file, image.bytes.get(), size, row, 0);
  std::fclose(file);
  if (read) return image;
  LogDirectoryError(name, "File read error");
  RecordLoadFailure(name, path, kStatusReadError, kErrorFileRead, true);
  return {};
}

bool AmsDatabase::LoadStreetDataParts(std::string_view name, FileStatusEntry& row, bool sizeTest, int index) {
  std::string path;
  const std::uint32_t size = PrepareLoad(*this, name, row, sizeTest, path);
  if (size == 0) return false;
  std::FILE* file = OpenFileForRead(path, row);
  if (file == nullptr) {
    LogDirectoryError(name, "File open error");
    RecordLoadFailure(name, path, kStatusFileMissing, kErrorFileOpen, true);
    return false;
  }
  StreetDataFile& data = directoryData.streetFiles[static_cast<std::size_t>(index)];
  bool read = true;
  for (int j = 0; j < kStreetDataGroups && read; ++j) {
    // A part that reaches past the file's end takes the rest of the file.
    const std::int64_t start = data.segmentStart[j];
    const std::int64_t n = std::min<std::int64_t>(data.segmentSize[j], static_cast<std::int64_t>(size) - start);
    if (n <= 0) continue;
    FileImage part = AllocateFileBuffer(static_cast<std::uint32_t>(n), row);
    if (!part) {
      std::fclose(file);
      return false;
    }
    // Each part is read from its group's own start in the file.
    read = ReadFileInto(file, part.bytes.get(), part.size, row, static_cast<std::uint32_t>(data.segmentStart[j]));
    if (read) data.segments[j] = std::move(part);
  }
  std::fclose(file);
  if (read) return true;
  LogDirectoryError(name, "File read error");
  RecordLoadFailure(name, path, kStatusReadError, kErrorFileRead, true);
  return false;
}

bool AmsDatabase::OpenStreetDataFiles(std::size_t& rowNumber, bool sizeTest) {
  bool ready = true;
  for (int i = 0; i < kStreetDataFiles; ++i) {
    const std::string name = StreetDataFileName(i);
    StreetDataFile& data = directoryData.streetFiles[static_cast<std::size_t>(i)];
    FileStatusEntry& row = FileStatusRow(rowNumber);
    if (memoryMode_) {
      ++rowNumber;
      const bool loaded = LoadStreetDataParts(name, row, sizeTest, i);
      data.size = static_cast<std::uint32_t>(std::strtoul(row.size, nullptr, 10));
      ClampStreetParts(data);
      ready = loaded && ready;
      continue;
    }
    const std::string path = MakeDirectoryPath(directoryData.folder, name);
    SetRowName(row, name);
    if (sizeTest && !VerifyListedSize(directoryData.folder, path)) {
      SetRowStatus(row, kRowSizeIncorrect);
      // The error names the first file that failed.
      if (ready) RecordLoadFailure(name, path, kStatusSizeMismatch, kErrorFileSync, true);
      ready = false;
      continue;
    }
    data.size = DirectoryFileSize(path);
    ClampStreetParts(data);
    SetRowSize(row, data.size);
    struct stat status {};
    data.handle = OpenRegularFile(path, status);
    if (data.handle == nullptr) {
      SetRowStatus(row, kRowOpenFailed);
      if (ready) RecordLoadFailure(name, path, kStatusFileMissing, kErrorFileOpen, true);
      ready = false;
      continue;
    }
    SetRowStatus(row, kRowLoaded);
    ++rowNumber;
  }
  return ready;
}

bool AmsDatabase::OpenDirectoryStream(std::string_view name, bool sizeTest, FileStatusEntry& row) {
  SetRowName(row, name);
  const std::string path = MakeDirectoryPath(directoryData.folder, name);
  SetRowSize(row, DirectoryFileSize(path));
  if (sizeTest && !VerifyListedSize(directoryData.folder, path)) {
    SetRowStatus(row, kRowSizeIncorrect);
    DatabaseStatus.store(kStatusSizeMismatch);
    DatabaseErrorText = "Csm Error on  " + path;
    return false;
  }
  struct stat status {};
  directoryData.strfrmStream.reset(OpenRegularFile(path, status));
  if (!directoryData.strfrmStream) {
    SetRowStatus(row, kRowOpenFailed);
    DatabaseStatus.store(kStatusFileMissing);
    DatabaseErrorText = "open Error on  " + path;
    return false;
  }
  SetRowStatus(row, kRowLoaded);
  return true;
}
