#pragma once
// What the name word map knows about one key: its kinds (several after
// merging), the entry id shared by the spellings of a title or suffix, the
// business class, and whether the key opens longer keys.

#include <cstdint>

namespace NameParsingModule {

// Word-kind bits.
enum NameWordKind : std::uint32_t {
  TitleWord = 1,
  SuffixWord = 2,
  BusinessWord = 4,
  AttentionWord = 16,
  MaleFirstName = 32,
  ParticleWord = 64,
  FemaleFirstName = 128,
  NeutralFirstName = 256,
  AbsentWord = 512,
};

class CNameWordInfo {
 public:
  CNameWordInfo() = default;
  CNameWordInfo(const CNameWordInfo&) = default;
  CNameWordInfo& operator=(const CNameWordInfo&) = default;
  virtual ~CNameWordInfo() = default;

  void Clear() { *this = CNameWordInfo(); }
  // True when every bit of the mask is set.
  bool HasKinds(std::uint32_t mask) const { return (kinds & mask) == mask; }
  void AddKinds(std::uint32_t mask) { kinds |= mask; }

  std::uint32_t kinds = 0;
  std::int32_t entryId = 0;
  // The key is the first word of a multi-word key, or was added twice.
  bool continuesEntry = false;
  bool multiWordKey = false;
  bool abbreviated = false;
  std::int32_t businessClass = 0;
};

}  // namespace NameParsingModule
