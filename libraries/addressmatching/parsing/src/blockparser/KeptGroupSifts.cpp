#include "parsing/KeptGroupSifts.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

namespace AddressMatching::Parsing {

namespace {

// The marks that are not 0, eight bytes at a time: the low seven bits of a
// byte plus 0x7F reach its top bit, with no carry into the next byte,
// exactly when they are not all 0, so that sum or the byte itself has its
// top bit set exactly when the byte is not 0. The top bits moved to the
// bottom of their bytes add up in the top byte of their product with
// 0x01.., at most 8.
std::size_t CountMarked(const std::vector<std::uint8_t>& marks) {
  constexpr std::uint64_t kEachByte = 0x0101010101010101ULL;
  constexpr std::uint64_t kLowBits = 0x7F * kEachByte;
  std::size_t count = 0;
  std::size_t i = 0;
  for (; i + 8 <= marks.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, marks.data() + i, 8);
    const std::uint64_t topBits = (((word & kLowBits) + kLowBits) | word) & ~kLowBits;
    count += static_cast<std::size_t>(((topBits >> 7) * kEachByte) >> 56);
  }
  for (; i < marks.size(); ++i) count += marks[i] != 0 ? 1 : 0;
  return count;
}

}  // namespace

bool CKeptGroupSifts::SameWord(const CParseToken& a, const CParseToken& b) {
  return a.IsEqual(b) && a.GetClassBits() == b.GetClassBits() &&
         a.GetAssignedSuffixId() == b.GetAssignedSuffixId();
}

// Only the texts of the words are mixed in. Inputs that differ just in class bits or suffix id
// therefore share a hash, and Matches has to tell them apart.
std::uint64_t CKeptGroupSifts::Hash(const Key& key, const CAvailableTokenList& input) {
  std::uint64_t hash = key.group * 0x9E3779B97F4A7C15ULL;
  hash ^= (key.table + static_cast<std::uint64_t>(key.compareType) * 0x100000001B3ULL) + (hash << 6) + (hash >> 2);
  for (int i = 0; i < input.GetCount(); ++i) {
    const std::uint64_t text = std::hash<std::string_view>()(input.GetAt(i).GetText());
    hash ^= text + 0x9E3779B97F4A7C15ULL + (hash << 6) + (hash >> 2);
  }
  return hash;
}

bool CKeptGroupSifts::SameKey(const Key& a, const Key& b) {
  return a.group == b.group && a.compareType == b.compareType && a.table == b.table;
}

bool CKeptGroupSifts::Matches(const Sift& sift, const Key& key, const CAvailableTokenList& input) {
  if (!SameKey(sift.key, key) || sift.words.size() != static_cast<std::size_t>(input.GetCount())) return false;
  for (int i = 0; i < input.GetCount(); ++i) {
    if (!SameWord(sift.words[static_cast<std::size_t>(i)], input.GetAt(i))) return false;
  }
  return true;
}

bool CKeptGroupSifts::LastMatches(const Key& key, const CAvailableTokenList& input, std::uint64_t inputSerial) {
  if (last_ == nullptr) return false;
  // Equal serials other than 0 stand for the same words, so the key alone decides. This holds only
  // while a serial is never reused for changed words; 0 means no serial and forces the full check.
  if (inputSerial != 0 && inputSerial == lastSerial_) return SameKey(last_->key, key);
  if (!Matches(*last_, key, input)) return false;
  lastSerial_ = inputSerial;
  return true;
}

std::uint64_t CKeptGroupSifts::HashOf(const Key& key, const CAvailableTokenList& input, std::uint64_t inputSerial) {
  if (inputSerial != 0 && inputSerial == hashedSerial_ && SameKey(hashedKey_, key)) return hashed_;
  const std::uint64_t hash = Hash(key, input);
  hashedKey_ = key;
  hashedSerial_ = inputSerial;
  hashed_ = hash;
  return hash;
}

const std::vector<std::uint8_t>* CKeptGroupSifts::Find(const Key& key, const CAvailableTokenList& input,
                                                       std::uint64_t inputSerial) {
  const auto found = sifts_.find(HashOf(key, input, inputSerial));
  // An entry under the hash may belong to another key or input, so it counts only after the full
  // comparison.
  if (found == sifts_.end() || !Matches(found->second, key, input)) return nullptr;
  last_ = &found->second;
  lastSerial_ = inputSerial;
  return &found->second.marks;
}

std::size_t CKeptGroupSifts::Weight(const CAvailableTokenList& input, std::size_t marks) {
  std::size_t weight = marks + sizeof(Sift);
  for (int i = 0; i < input.GetCount(); ++i) {
    const CParseToken& word = input.GetAt(i);
    weight += sizeof(CParseToken) + word.GetText().size() + word.GetInputText().size();
  }
  return weight;
}

void CKeptGroupSifts::DropAll() {
  dropped_.reserve(dropped_.size() + sifts_.size());
  while (!sifts_.empty()) dropped_.push_back(sifts_.extract(sifts_.begin()));
  marks_ = 0;
}

CKeptGroupSifts::Sift& CKeptGroupSifts::NewSift(std::uint64_t hash) {
  if (dropped_.empty()) return sifts_[hash];
  auto node = std::move(dropped_.back());
  dropped_.pop_back();
  node.key() = hash;
  return sifts_.insert(std::move(node)).position->second;
}

void CKeptGroupSifts::Keep(const Key& key, const CAvailableTokenList& input, const std::vector<std::uint8_t>& marks,
                           std::uint64_t inputSerial) {
  const std::size_t weight = Weight(input, marks.size());
  if (weight > markLimit_) return;
  const std::uint64_t hash = HashOf(key, input, inputSerial);
  auto at = sifts_.find(hash);
  last_ = nullptr;
  lastSerial_ = 0;
  // A sift kept under the same hash is written over, its storage serving
  // the new one.
  if (at != sifts_.end()) marks_ -= at->second.weight + at->second.scores.size() * sizeof(KeptScore);
  if (marks_ + weight > markLimit_) {
    DropAll();
    at = sifts_.end();
  }
  Sift& sift = at != sifts_.end() ? at->second : NewSift(hash);
  sift.key = key;
  sift.words.resize(static_cast<std::size_t>(input.GetCount()));
  for (int i = 0; i < input.GetCount(); ++i) sift.words[static_cast<std::size_t>(i)] = input.GetAt(i);
  sift.marks.assign(marks.begin(), marks.end());
  sift.scores.clear();
  // Room for a score of each marked street, which is what the walk compares.
  sift.scores.reserve(CountMarked(marks));
  sift.weight = weight;
  marks_ += weight;
  last_ = &sift;
  lastSerial_ = inputSerial;
}

}  // namespace AddressMatching::Parsing
