/*
 * Loads the block index once and turns a block number into a byte range of the data file: entry b
 * is where block b starts, entry b + 1 where it ends. In memory mode ReadBlock answers straight
 * from the image. On demand it looks in the cache first, and otherwise sends a request through one
 * queue to the worker thread, which fills the same object and hands it back through a second
 * queue. The index and the data length are settled before the worker starts, so both threads read
 * them without a lock.
 */
#include "database/access/location_file_reader.h"

#include <sys/stat.h>

#include <cstring>

#include "platform/fileio.h"
#include "support/regular_file.h"

namespace dgu {

std::mutex LocationLookupMutex;

namespace {

constexpr int kLocationReadAttempts = 3;

// Puts the word together byte by byte, so the host's byte order and the alignment of the bytes do
// not matter: 10 27 00 00 gives 0x2710 = 10,000.
std::uint32_t LittleEndianWord(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

}  // namespace

std::string LocationFilePath(const std::string& folder, bool olderSet, const char* extension) {
  return folder + "/str/" + (olderSet ? "rlu_loc" : "rlu_plus4_loc") + extension;
}

LocationFileReader::LocationFileReader(const std::string& folder, bool olderSet, bool onDemand,
                                       std::span<const std::uint8_t> image)
    : onDemand_(onDemand), olderSet_(olderSet), image_(image), dataPath_(LocationFilePath(folder, olderSet, ".bin")) {
  if (onDemand_) {
    struct stat status{};
    data_.reset(OpenRegularFile(dataPath_, status));
    if (data_) dataLength_ = static_cast<std::uint64_t>(status.st_size);
  } else {
    dataLength_ = image_.size();
  }
  const bool dataOpen = onDemand_ ? data_ != nullptr : image_.data() != nullptr;
  // Entries past a short index file keep the data's length: those blocks
  // are empty and the last block listed runs to the end of the data.
  const std::uint32_t end = dataLength_ > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(dataLength_);
  index_.assign(kLocationIndexEntries, end);
  indexPath_ = LocationFilePath(folder, olderSet, ".ndx");
  // The index is not read at all when the data is not open. Damage found by CheckIndex does not
  // clear usable_, so such a reader still serves the blocks it can.
  usable_ = dataOpen && LoadIndex(indexPath_);
  // Set after LoadIndex so that a problem with the data file replaces one found in the index.
  if (!dataOpen || dataLength_ == 0) damage_ = {dataPath_, "Could not open file or file empty"};
  if (onDemand_ && usable_) {
    // Must be true before the thread starts, or Work could find it false and end at once.
    running_ = true;
    worker_ = std::thread([this] { Work(); });
  }
}

LocationFileReader::~LocationFileReader() {
  if (worker_.joinable()) {
    // The flag falls before the null request goes in: the worker that takes the null then sees it
    // and leaves its loop. The other way round it could go back to wait for a request that never
    // comes.
    running_ = false;
    requests_.Push(nullptr);
    worker_.join();
  }
}

bool LocationFileReader::LoadIndex(const std::string& path) {
  struct stat status{};
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenRegularFile(path, status), &std::fclose);
  if (!file) {
    damage_ = {path, "Could not open file"};
    return false;
  }
  std::vector<std::uint8_t> bytes(kLocationIndexBytes);
  const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file.get());
  // Bytes of an entry cut off at the end of the file are not used; that entry keeps the data's
  // length filled in by the constructor.
  const std::size_t count = read / 4;
  for (std::size_t b = 0; b < count; ++b) index_[b] = LittleEndianWord(bytes.data() + b * 4);
  // Trying one byte more tells an index that is too long from a full one: 976,564 bytes are a full
  // index, 976,565 are reported as damage.
  CheckIndex(path, read + (std::fgetc(file.get()) == EOF ? 0 : 1));
  return true;
}

void LocationFileReader::CheckIndex(const std::string& path, std::size_t indexBytes) {
  // An index may end early (the blocks past it are empty), but only after
  // a whole entry, and it holds one at least.
  if (indexBytes == 0 || indexBytes % 4 != 0 || indexBytes > kLocationIndexBytes) {
    damage_ = {path, "Bad file length: " + std::to_string(indexBytes) + " bytes is no whole number of entries"};
    return;
  }
  // The blocks lie back to back within the data: every offset lies within
  // it, and none before the one of the block ahead.
  const std::string dataName = dataPath_.substr(dataPath_.find_last_of("/\\") + 1);
  // Equal offsets pass, since they mark an empty block. So do the filled-in entries past a short
  // index, which all equal the data's length.
  std::uint32_t previous = 0;
  for (std::size_t b = 0; b < kLocationIndexEntries; ++b) {
    const std::uint32_t start = index_[b];
    if (start > dataLength_) {
      damage_ = {path, "Index lists a block past the end of " + dataName};
      return;
    }
    if (start < previous) {
      damage_ = {path, "Index lists block " + std::to_string(b) + " before the block ahead of it in " + dataName};
      return;
    }
    previous = start;
  }
}

const std::uint8_t* LocationFileReader::ReadBlock(std::uint32_t block, std::uint32_t& length) {
  // The bound also protects the reads of index_[block + 1]: block 244,139 uses the last entry,
  // 244,140, as its end.
  if (block > kLastLocationBlock || !usable_) return nullptr;
  if (!onDemand_) return ReadFromImage(block, length);
  std::shared_ptr<CongressionalDistrictFile> answer = FindCached(block);
  if (!answer) {
    // Empty or backward ranges never reach the worker, so the subtraction in ReadFromFile cannot
    // wrap around.
    if (index_[block + 1] <= index_[block]) return nullptr;
    {
      // Held over both the push and the pop, so one request is under way at a time and a caller
      // cannot take the answer to another's request.
      const std::lock_guard<std::mutex> hold(requestMutex_);
      requests_.Push(std::make_shared<CongressionalDistrictFile>(block));
      answer = answers_.Pop();
    }
    // A failed read is not cached, so the next call for this block tries the file again.
    if (!answer || !answer->data) return nullptr;
    AddToCache(answer);
  }
  if (!answer->data || answer->length == 0) return nullptr;
  length = answer->length;
  // The cache's share of the block keeps these bytes alive once the local pointer is gone.
  return answer->data.get();
}

const std::uint8_t* LocationFileReader::ReadFromImage(std::uint32_t block, std::uint32_t& length) const {
  const std::uint32_t start = index_[block];
  const std::uint32_t next = index_[block + 1];
  // A start equal to the image size is let through: it is an empty block at the end, answered with
  // a non-null pointer and length 0.
  if (start > image_.size()) return nullptr;
  if (next <= start) {
    length = 0;
  } else {
    if (next > image_.size()) return nullptr;
    length = next - start;
  }
  return image_.data() + start;
}

std::shared_ptr<CongressionalDistrictFile> LocationFileReader::FindCached(std::uint32_t block) const {
  const std::lock_guard<std::mutex> hold(cacheMutex_);
  for (const auto& cached : cache_)
    if (cached->key == block) return cached;
  return nullptr;
}

void LocationFileReader::AddToCache(std::shared_ptr<CongressionalDistrictFile> block) {
  const std::lock_guard<std::mutex> hold(cacheMutex_);
  // A cache hit does not move a block back in the list, so even a block in constant use is dropped
  // when its turn comes.
  if (cache_.size() >= kCachedLocationBlocks) cache_.pop_front();
  cache_.push_back(std::move(block));
}

std::vector<std::uint32_t> LocationFileReader::CachedBlocks() const {
  const std::lock_guard<std::mutex> hold(cacheMutex_);
  std::vector<std::uint32_t> keys;
  for (const auto& cached : cache_) keys.push_back(cached->key);
  return keys;
}

void LocationFileReader::Work() {
  while (running_) {
    std::shared_ptr<CongressionalDistrictFile> request = requests_.Pop();
    if (!request) continue;
    // A failed read is answered as well, without bytes, because ReadBlock takes one answer for
    // each request it pushes.
    if (!ReadFromFile(*request)) request->data.reset();
    answers_.Push(std::move(request));
  }
}

// Reads the block at its position, reopening the data file before each
// further attempt; a block read short or not at all gets no bytes.
bool LocationFileReader::ReadFromFile(CongressionalDistrictFile& block) {
  const std::uint32_t start = index_[block.block];
  const std::uint32_t length = index_[block.block + 1] - start;
  // Added in 64 bits, as a start and length near 4 GB would wrap in 32 and pass the test.
  if (std::uint64_t{start} + length > dataLength_) return false;
  block.data = std::make_unique_for_overwrite<std::uint8_t[]>(length);
  block.length = length;
  // Counts blocks, not attempts: a block that needs three tries adds one.
  fileReads_.fetch_add(1);
  for (int attempt = 0; attempt < kLocationReadAttempts; ++attempt) {
    if (attempt > 0) {
      struct stat status{};
      // Only the worker thread touches data_ once it runs, so the file can be swapped without a
      // lock.
      data_.reset(OpenRegularFile(dataPath_, status));
    }
    // A reopening that fails uses up its attempt; the next one opens the file again.
    if (!data_) continue;
    if (platform::ReadFullyAt(fileno(data_.get()), block.data.get(), length, start) == length) return true;
  }
  return false;
}

}  // namespace dgu
