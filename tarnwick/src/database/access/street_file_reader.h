#pragma once
// The street section reader: hands out the street data of the hundred ZIP
// Codes of one three-digit prefix (a section) from the open strbin files. A
// worker thread reads the requested sections; the nine sections used last
// stay cached; with read-ahead on the section after the one read is asked
// for in advance. Callers that miss the cache go to the worker one at a
// time, so that no caller takes an answer another one waits for.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "database/access/block_queue.h"

namespace dgu {

inline constexpr std::int32_t kLastStreetSection = 999;
inline constexpr std::size_t kCachedStreetSections = 9;

// One section; its bytes live as long as the object. data stays null when
// the section could not be read whole.
struct StreetFile {
  std::uint32_t fileOffset = 0;
  std::unique_ptr<std::uint8_t[]> data;
  std::FILE* file = nullptr;
  std::uint32_t useStamp = 0;
  std::uint32_t length = 0;
  std::int32_t section = 0;
  // Per ZIP Code of the section (its last two digits): whether its
  // street-name list was checked (0 not yet, 1 whole, 2 damaged), by the
  // first lookup that read it.
  std::array<std::atomic<std::uint8_t>, 100> listChecks{};
};

// Where a section lies: its strbin file, position and length.
struct SectionPlace {
  std::FILE* file = nullptr;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

class StreetFileReader {
 public:
  explicit StreetFileReader(bool readAhead);
  ~StreetFileReader();
  StreetFileReader(const StreetFileReader&) = delete;
  StreetFileReader& operator=(const StreetFileReader&) = delete;

  // The section of the ZIP Code (zip / 100), or an empty pointer for a ZIP
  // Code of 100,000 or above. next, when its file is given, is the section
  // after it, asked for in advance with read-ahead on.
  std::shared_ptr<StreetFile> ReadSection(std::int32_t zip, const SectionPlace& place,
                                          const SectionPlace& next = {});

  // The section numbers cached, in list order, and the sections read from
  // the files so far.
  std::vector<std::int32_t> CachedSections() const;
  std::uint64_t FileReads() const { return fileReads_.load(); }

 private:
  std::shared_ptr<StreetFile> FindSection(std::int32_t section) const;
  bool RequestSection(std::int32_t section, const SectionPlace& place);
  std::shared_ptr<StreetFile> RequestAndWait(std::int32_t section, const SectionPlace& place);
  std::shared_ptr<StreetFile> TakeReadAhead();
  void AddToCache(const std::shared_ptr<StreetFile>& section);
  void ReadFromFile(StreetFile& section);
  void Work();

  mutable std::mutex mutex_;
  // Held by a caller from taking the read-ahead answer to asking for the
  // next section.
  std::mutex workerTurn_;
  std::list<std::shared_ptr<StreetFile>> cache_;
  std::uint32_t useCounter_ = 0;
  std::atomic<bool> readAheadOutstanding_{false};
  const bool readAhead_;
  std::atomic<bool> running_{true};
  std::atomic<std::uint64_t> fileReads_{0};
  BlockQueue<StreetFile> answers_, requests_;
  std::thread worker_;
};

}  // namespace dgu
