#pragma once
// A six-character directory key, kept as key text or in the five-byte packed
// form of the six-bit code (so packed keys compare byte by byte), and the
// reference to one city entry of the directory with its key.

#include <cstdint>

class DirectoryAccess;

// A fixed field of 15 bytes: the key (bytes 0-6), the six codes last packed
// (7-12), a zero byte (13) and a flag (14).
struct PackedCode {
  // Copies key text or a packed key as given: at most six bytes, up to the
  // first zero byte, the rest of the six zero-filled; byte 6 is left alone.
  // A null source clears bytes 0-6. The flag is stored either way.
  PackedCode& Init(const void* source, std::uint8_t flagByte);
  // Bytes 0-4 := the packed key of the city entry, its last four bits
  // cleared; all five zero when the directory holds no such entry.
  void Load(const DirectoryAccess* database, std::int32_t cityEntry, std::int32_t stateIndex);
  // Packs six one-byte codes (flag bits ignored) into bytes 0-4, keeping
  // them in bytes 7-12; byte 5 and byte 13 become zero.
  void Pack(const std::uint8_t* sixCodes);

  std::uint8_t code[7] = {};
  std::uint8_t codes[6] = {};
  std::uint8_t terminator = 0;
  std::uint8_t flag = 0;
};

class RecordLocator {
 public:
  RecordLocator() { Init(-1, -1); }
  // Stores both numbers and clears the key and the pointer.
  RecordLocator& Init(std::int32_t city, std::int32_t state);
  // Stores both numbers; with a directory also loads the entry's key.
  void Set(std::int32_t city, std::int32_t state, const DirectoryAccess* database);
  // Both numbers -1 and the key cleared; the pointer stays.
  void Clear();

  std::int32_t CityEntry() const { return cityEntry_; }
  void SetCityEntry(std::int32_t city) { cityEntry_ = city; }
  std::int32_t StateIndex() const { return stateIndex_; }
  void SetStateIndex(std::int32_t state) { stateIndex_ = state; }
  PackedCode& Key() { return key_; }
  const PackedCode& Key() const { return key_; }
  // A pointer the engine keeps beside the reference.
  const void* entryPointer = nullptr;

 private:
  std::int32_t cityEntry_ = -1;
  std::int32_t stateIndex_ = -1;
  PackedCode key_;
};
