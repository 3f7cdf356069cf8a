#pragma once
// The SuiteLink suite table: records sorted by the first 8 bytes of a key
// digest, each giving a secondary designator and number. Directory formats
// below 5 read "slk.asc" (22-byte text records), later ones "slk.bin"
// (16-byte packed records).
//
// The table is process-wide: the loading object (one per slk::PreloadData
// that found it not loaded) reads it into memory, or leaves it on disk;
// every query builds a reader object, which on disk opens its own stream.
// The user count, the loaded and on-disk flags and the path change only
// under SuiteLinkFileMutex; the record vectors are filled by the loading
// object and emptied (storage kept) by the last object to go, both while no
// query runs, and read without a lock in between.

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "addons/dpv/key_digest.h"

class SuiteLinkDetail;

inline constexpr std::size_t kSuiteTextRecordLength = 22;
inline constexpr std::size_t kSuitePackedRecordLength = 16;
inline constexpr std::size_t kSuiteRecordKeyLength = 8;

using SuiteTextRecord = std::array<std::uint8_t, kSuiteTextRecordLength>;
using SuitePackedRecord = std::array<std::uint8_t, kSuitePackedRecordLength>;

extern std::mutex SuiteLinkFileMutex;
extern std::vector<SuiteTextRecord> SuiteLinkRecords22;
extern std::vector<SuitePackedRecord> SuiteLinkRecords16;
extern std::string SuiteLinkFilePathText;

// Designator (4) and number (8), ordered as unsigned bytes.
using SuiteKey = std::array<char, 12>;
struct SuiteKeyLess {
  bool operator()(const SuiteKey& a, const SuiteKey& b) const;
};

class SuiteLinkTable {
 public:
  // Loads the table at path into memory, or with onDisk only notes it for
  // reads from the file. A failure leaves the table not loaded and is
  // recorded in the error state.
  SuiteLinkTable(const std::string& path, bool onDisk);
  // A reader of the loaded table.
  SuiteLinkTable();
  ~SuiteLinkTable();
  SuiteLinkTable(const SuiteLinkTable&) = delete;
  SuiteLinkTable& operator=(const SuiteLinkTable&) = delete;

  static bool Loaded();
  static bool OnDisk();
  static int Users();

  // The one record whose key is the first 8 bytes of the query's digest
  // gives the query its suite; nothing when no record or several carry it.
  bool FindUnique(SuiteLinkDetail& query);
  // Every record of each digest's key counts for its suite; the suite with
  // the single largest count k is stored when k meets the threshold of the
  // number n of digests (k = n for n up to 2, else k = n - 1).
  bool Vote(SuiteLinkDetail& query, const std::vector<KeyDigestBytes>& digests);

 private:
  std::size_t RecordLength() const;
  std::size_t RecordCount() const;
  // Copies record i into buffer; false when it cannot be read.
  bool ReadRecord(std::size_t i, std::uint8_t* buffer);
  // -1, 0 or 1 as key is below, equal to or above record i's key; a record
  // that cannot be read counts as different.
  int CompareAt(const std::uint8_t* key, std::size_t i, std::uint8_t* buffer);
  // Some record carrying key; false when none does.
  bool FindRecord(const std::uint8_t* key, std::size_t& index);
  void CountRecord(const std::uint8_t* record);
  bool LoadRecords(std::size_t count);
  // What breaks the records loaded; empty when they are whole.
  std::string LoadedRecordsProblem() const;
  void OpenStream(const std::string& path);

  SuiteTextRecord textRecord_{};
  SuitePackedRecord packedRecord_{};
  std::map<SuiteKey, std::int32_t, SuiteKeyLess> votes_;
  std::uint32_t recordCount_ = 0;
  std::FILE* stream_ = nullptr;
  std::uint64_t streamRecords_ = 0;
};
