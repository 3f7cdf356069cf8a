#pragma once
// The marks of the street group sifts a thread ran, kept by what decides
// them: the group (its serial number, which no other group of the process
// gets), the compare type, the word table (its serial number) and every
// field of the input's words. The addresses of one street, in a batch or
// in the readings of one address, sift the same groups with the same words
// again, and a kept sift is copied instead of run. The scores of the
// streets a sift marked are kept with it, by the score the comparison
// started from: the comparison of a street under the same key and words,
// from an equal score, ends in an equal score.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "datatypes/StreetMatchScore.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/ParseToken.h"

namespace AddressMatching::Parsing {

class CKeptGroupSifts {
 public:
  // What a sift is kept by, besides its input words.
  struct Key {
    std::uint64_t group = 0;
    int compareType = 0;
    std::uint64_t table = 0;
  };

  // All kept sifts are dropped once their weights (Weight, and the size of
  // each kept score) would pass this many bytes.
  static constexpr std::size_t kDefaultMarkLimit = std::size_t{1} << 22;

  explicit CKeptGroupSifts(std::size_t markLimit = kDefaultMarkLimit) : markLimit_(markLimit) {}

  // What a sift of these input words with this many marks weighs: its
  // marks, its own size and its copies of the words with their texts.
  static std::size_t Weight(const CAvailableTokenList& input, std::size_t marks);

  // inputSerial, where not 0, names the input words: a number given to no
  // other words (CPhoneticTokenGroup::AvailableTokensSerial). Words met
  // again under the number the last sift was found or kept with are taken
  // as that sift's words without comparing them.

  // The marks of the sift kept under the key with these input words, or
  // null; valid until the next Keep. A sift found becomes the last sift.
  const std::vector<std::uint8_t>* Find(const Key& key, const CAvailableTokenList& input,
                                        std::uint64_t inputSerial = 0);
  // Keeps the marks of a sift under the key and input words; it becomes the
  // last sift.
  void Keep(const Key& key, const CAvailableTokenList& input, const std::vector<std::uint8_t>& marks,
            std::uint64_t inputSerial = 0);

  // Scores the street at index of the last sift (under the key and input
  // words) from score: the score kept for it from an equal score, or what
  // compare(score) makes of it, then kept (unless the last sift is another
  // or the limit is met). compare must not sift.
  template <class Compare>
  void ScoreStreet(const Key& key, const CAvailableTokenList& input, std::size_t index,
                   DataTypes::CStreetMatchScore& score, Compare compare, std::uint64_t inputSerial = 0);

  std::size_t GetCount() const { return sifts_.size(); }

  // Every field of two words alike (the character tests found from the
  // text aside).
  static bool SameWord(const CParseToken& a, const CParseToken& b);

 private:
  struct KeptScore {
    std::size_t index = 0;
    DataTypes::CStreetMatchScore incoming;
    DataTypes::CStreetMatchScore result;
  };
  struct Sift {
    Key key;
    std::vector<CParseToken> words;
    std::vector<std::uint8_t> marks;
    std::vector<KeptScore> scores;
    // Its weight without the scores.
    std::size_t weight = 0;
  };

  static std::uint64_t Hash(const Key& key, const CAvailableTokenList& input);
  // Hash, kept for the last key and input words named by a number: a sift
  // looked up in vain is kept next under the same hash.
  std::uint64_t HashOf(const Key& key, const CAvailableTokenList& input, std::uint64_t inputSerial);
  static bool SameKey(const Key& a, const Key& b);
  static bool Matches(const Sift& sift, const Key& key, const CAvailableTokenList& input);
  // Drops every kept sift.
  void DropAll();
  // A new sift under hash, in the storage of a dropped one where there is
  // one.
  Sift& NewSift(std::uint64_t hash);
  // Whether the last sift is under key with these input words; remembers
  // the words' number when it is.
  bool LastMatches(const Key& key, const CAvailableTokenList& input, std::uint64_t inputSerial);

  std::size_t markLimit_;
  std::size_t marks_ = 0;
  // By a hash of the key and the words' texts; a sift whose key or words
  // differ from those looked up is replaced in place.
  std::unordered_map<std::uint64_t, Sift> sifts_;
  // The sifts dropped at the limit, their storage serving the sifts kept
  // next.
  std::vector<std::unordered_map<std::uint64_t, Sift>::node_type> dropped_;
  // The sift last found or kept (null after the sifts are dropped).
  Sift* last_ = nullptr;
  // The number of the input words last_ was found, kept or matched with (0:
  // none).
  std::uint64_t lastSerial_ = 0;
  // The last hash HashOf found, of this key and these numbered words (0:
  // none).
  Key hashedKey_;
  std::uint64_t hashedSerial_ = 0;
  std::uint64_t hashed_ = 0;
};

template <class Compare>
void CKeptGroupSifts::ScoreStreet(const Key& key, const CAvailableTokenList& input, std::size_t index,
                                  DataTypes::CStreetMatchScore& score, Compare compare,
                                  std::uint64_t inputSerial) {
  Sift* sift = LastMatches(key, input, inputSerial) ? last_ : nullptr;
  if (sift != nullptr) {
    for (const KeptScore& kept : sift->scores) {
      if (kept.index == index && kept.incoming == score) {
        score = kept.result;
        return;
      }
    }
  }
  const DataTypes::CStreetMatchScore incoming = score;
  compare(score);
  if (sift == nullptr || marks_ + sizeof(KeptScore) > markLimit_) return;
  sift->scores.push_back(KeptScore{index, incoming, score});
  marks_ += sizeof(KeptScore);
}

}  // namespace AddressMatching::Parsing
