#pragma once
// The location file reader: hands out the numbered blocks of the location
// data file (rlu_loc or rlu_plus4_loc) that its index file lists. In memory
// mode a block points into the loaded image; on demand a worker thread reads
// each missing block from the file and the last five blocks read stay
// cached, dropped in the order they were read.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <list>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "database/access/block_queue.h"

namespace dgu {

inline constexpr std::uint32_t kLocationIndexEntries = 244141;
inline constexpr std::uint32_t kLastLocationBlock = 244139;
inline constexpr std::size_t kLocationIndexBytes = std::size_t{kLocationIndexEntries} * 4;
inline constexpr std::size_t kCachedLocationBlocks = 5;

// One block; its bytes live as long as the object.
struct CongressionalDistrictFile {
  explicit CongressionalDistrictFile(std::uint32_t number) : key(number), block(number) {}
  std::unique_ptr<std::uint8_t[]> data;
  std::uint32_t length = 0;
  std::uint32_t key = 0;
  std::uint32_t block = 0;
};

// The location file pair of a directory: "<folder>/str/<name>.ndx" and
// ".bin", rlu_loc below data revision 5, rlu_plus4_loc from it on.
std::string LocationFilePath(const std::string& folder, bool olderSet, const char* extension);

class LocationFileReader {
 public:
  // folder: the directory path. Memory mode reads its blocks from image,
  // which must outlive the reader; on demand opens the data file of the
  // set and starts the worker.
  LocationFileReader(const std::string& folder, bool olderSet, bool onDemand,
                     std::span<const std::uint8_t> image = {});
  ~LocationFileReader();
  LocationFileReader(const LocationFileReader&) = delete;
  LocationFileReader& operator=(const LocationFileReader&) = delete;

  // The block's first byte with its length stored in length; null (length
  // untouched) for a block above the last one, a block that cannot be read,
  // an empty block on demand, or a reader whose files could not be opened.
  // On demand the bytes stay valid until five more blocks have been read;
  // callers hold LocationLookupMutex while they use them.
  const std::uint8_t* ReadBlock(std::uint32_t block, std::uint32_t& length);

  // The block numbers cached, oldest first, and the blocks read from the
  // file so far.
  std::vector<std::uint32_t> CachedBlocks() const;
  std::uint64_t FileReads() const { return fileReads_.load(); }

  // What keeps the pair from being read whole: its data file missing or
  // empty, its index missing, empty, ending inside an entry, or listing a
  // block past the end of the data or before the block ahead of it. Empty
  // for a whole pair; path names the file at fault.
  struct Problem {
    std::string path;
    std::string reason;
  };
  const Problem& Damage() const { return damage_; }
  // The index file the reader read, and the data file.
  const std::string& IndexPath() const { return indexPath_; }
  const std::string& DataPath() const { return dataPath_; }
  bool OlderSet() const { return olderSet_; }
  bool OnDemand() const { return onDemand_; }

 private:
  void CheckIndex(const std::string& path, std::size_t indexBytes);
  bool LoadIndex(const std::string& path);
  const std::uint8_t* ReadFromImage(std::uint32_t block, std::uint32_t& length) const;
  std::shared_ptr<CongressionalDistrictFile> FindCached(std::uint32_t block) const;
  void AddToCache(std::shared_ptr<CongressionalDistrictFile> block);
  void Work();
  bool ReadFromFile(CongressionalDistrictFile& block);

  const bool onDemand_;
  const bool olderSet_;
  std::span<const std::uint8_t> image_;
  std::string dataPath_;
  std::string indexPath_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> data_{nullptr, &std::fclose};
  std::uint64_t dataLength_ = 0;
  bool usable_ = false;
  Problem damage_;
  std::vector<std::uint32_t> index_;
  BlockQueue<CongressionalDistrictFile> requests_, answers_;
  std::mutex requestMutex_;
  mutable std::mutex cacheMutex_;
  std::list<std::shared_ptr<CongressionalDistrictFile>> cache_;
  std::atomic<bool> running_{false};
  std::atomic<std::uint64_t> fileReads_{0};
  std::thread worker_;
};

// The mutex that the location look-ups hold from before a block read until
// they are done with its bytes.
extern std::mutex LocationLookupMutex;

}  // namespace dgu
