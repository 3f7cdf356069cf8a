#pragma once
// The optional list of standard city names per ZIP Code,
// "standard_cities.txt": one record per read of at most 34 characters of a
// text line (the ZIP Code in its first 5 characters, the city name from the
// 6th on), normalised and kept in memory in ascending ZIP order. A missing
// or unreadable file is no error: the object keeps why in its state and
// message and every question is answered "not loaded".
//
// The object is built and released by its owner; in between it is read
// only, so any number of threads may call Check on one object.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class StandardCitiesFile {
 public:
  enum State : std::int32_t {
    kNotStarted = 0,
    kNotAvailable = 1,
    kOpening = 2,
    kReading = 3,
    kLoaded = 4,
    kCannotOpen = 5,
    kCannotDetermineSize = 6,
    kCannotAllocate = 7,
  };

  // Answers of Check.
  static constexpr int kNotLoaded = 0;
  static constexpr int kNotListed = 1;
  static constexpr int kListed = 2;

  static constexpr const char* kFileName = "standard_cities.txt";
  // Characters kept of a record, and the slot holding them with the
  // terminator.
  static constexpr std::size_t kRecordLength = 33;
  static constexpr std::size_t kRecordSlot = kRecordLength + 1;
  // Characters one read takes at most, its line end included.
  static constexpr std::size_t kReadLength = 34;
  // The longest path tried; a longer one counts as a file that is missing.
  static constexpr std::size_t kPathLimit = 255;

  // Locates and loads the file for the directory (null or empty: only the
  // working folder is tried). Never fails: see state() and message().
  explicit StandardCitiesFile(const char* directory);
  ~StandardCitiesFile();
  StandardCitiesFile(const StandardCitiesFile&) = delete;
  StandardCitiesFile& operator=(const StandardCitiesFile&) = delete;

  // 0 when the file is not loaded; 2 when a record carries the first 5
  // characters of zip and exactly the city; 1 otherwise.
  int Check(const char* zip, const char* city) const;

  // Frees the records and returns to state 0 without a message.
  void Release();

  State state() const { return state_; }
  // The reason of a failure state, else null.
  const char* message() const { return message_; }
  // The located path; empty when none was found.
  const std::string& path() const { return path_; }
  std::int64_t fileLength() const { return fileLength_; }
  std::int32_t recordCount() const { return recordCount_; }
  // Record i (0 <= i < recordCount()), terminated.
  const char* Record(std::int32_t i) const { return &records_[static_cast<std::size_t>(i) * kRecordSlot]; }

 private:
  bool Locate(const char* directory);
  void Load();
  void Fail(State state, const char* message);

  std::unique_ptr<char[]> records_;
  State state_ = kNotStarted;
  const char* message_ = nullptr;
  std::string path_;
  std::int64_t fileLength_ = 0;
  std::int32_t recordCount_ = 0;
};

// Compares the first 5 characters of two texts, stopping at a terminator,
// as strncmp does: the order of the records.
int CompareZipPrefix(const char* a, const char* b);
