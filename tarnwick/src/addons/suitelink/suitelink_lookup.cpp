/*
 * Runs one lookup in two stages: first the key of the address with the whole firm name, then, if
 * that finds no single record, one key per firm word whose suites vote. The query object carries
 * the state between the steps, so BuildKey must fill the address value, firm text and words before
 * anything is hashed. Both stages use the same reader and the same digest function.
 */
#include "addons/suitelink/suitelink_lookup.h"

#include <algorithm>
#include <cstring>

#include "addons/dpv/sha1.h"
#include "addons/dpv/sha256.h"
#include "addons/suitelink/suitelink_files.h"
#include "addons/suitelink/suitelink_key.h"
#include "addons/suitelink/suitelink_query.h"
#include "result/addons/suitelink_detail.h"

namespace {

constexpr std::size_t kLookupAddOnAt = 5;

// Writes the most significant byte first whatever the machine's byte order, as the hashed bytes
// must be the same everywhere: 258 ends in the bytes 1 and 2.
void PutAddressValue(std::uint64_t value, char* out) {
  for (std::size_t i = 0; i < kSuiteLinkAddressValueLength; ++i)
    out[i] = static_cast<char>((value >> (8 * (kSuiteLinkAddressValueLength - 1 - i))) & 0xFF);
}

}  // namespace

// The key holds binary bytes, zeros included, so its length is passed and never measured. A
// SHA-256 digest is computed in full and then cut to the digest size.
KeyDigestBytes SuiteLinkKeyDigest(const char* key48) {
  KeyDigestBytes digest{};
  if (SuiteLinkUsesSha256()) {
    std::uint8_t full[kSha256DigestLength];
    sha256Digest(static_cast<int>(kSuiteLinkKeyLength), key48, full);
    std::copy_n(full, digest.size(), digest.begin());
  } else {
    shaDigest(static_cast<int>(kSuiteLinkKeyLength), key48, digest.data());
  }
  return digest;
}

bool SuiteLinkLookup::Lookup(SuiteLinkDetail& query, const std::string& firm) {
  const auto zip4 = SuiteLinkQueryZip4(query);
  if (std::find(zip4.begin(), zip4.end(), ' ') != zip4.end()) return false;
  Search(query, firm);
  return true;
}

bool SuiteLinkLookup::BuildKey(SuiteLinkDetail& query, const std::string& firm) {
  if (Translation() == nullptr) return false;
  const auto zip4 = SuiteLinkQueryZip4(query);
  char addOn[4];
  const bool translated = Translation()->TranslateAddOn(zip4.data(), addOn);
  const std::uint64_t value =
      SuiteLinkAddressValue(std::string_view(zip4.data(), kLookupAddOnAt), std::string_view(addOn, sizeof addOn),
                            std::string_view(query.code10.data(), query.code10.size()));
  // The value goes to firmText to be hashed and to keyArea, from where VariantDigests copies it
  // for the word keys.
  PutAddressValue(value, query.firmText.data());
  PutAddressValue(value, query.keyArea.data());
  SplitFirmWords(firm, query.words);
  ApplyNormalWords(query.words);
  DropNoiseWords(query.words);
  std::string joined;
  JoinSortedWords(query.words, joined);
  // Joined text beyond 40 characters is cut here, so words sorted late may not count in the
  // whole-name key.
  const std::string entry = SuiteLinkWordEntry(joined);
  std::copy(entry.begin(), entry.end(), query.resultArea.begin());
  std::copy(entry.begin(), entry.end(), query.firmText.begin() + kSuiteLinkAddressValueLength);
  return translated;
}

bool SuiteLinkLookup::Search(SuiteLinkDetail& query, const std::string& firm) {
  BuildKey(query, firm);
  const KeyDigestBytes digest = SuiteLinkKeyDigest(query.firmText.data());
  std::copy(digest.begin(), digest.end(), query.keyArea.begin() + kSuiteLinkAddressValueLength);
  // Cleared before searching, so that a suite from an earlier search is not taken for this one's.
  query.matched = 0;
  SuiteLinkTable reader;
  if (reader.FindUnique(query)) return true;
  VariantDigests(query);
  return reader.Vote(query, digests_);
}

// Each variant pairs the address value with one word's full 40-character entry. For a firm of one
// word the variant equals the whole-name key; with no words left, digests_ stays empty.
void SuiteLinkLookup::VariantDigests(SuiteLinkDetail& query) {
  query.wordRecords.clear();
  for (const std::string& word : query.words) {
    std::array<char, kSuiteLinkKeyLength> variant{};
    std::copy_n(query.keyArea.begin(), kSuiteLinkAddressValueLength, variant.begin());
    std::copy_n(word.begin(), kSuiteLinkKeyLength - kSuiteLinkAddressValueLength,
                variant.begin() + kSuiteLinkAddressValueLength);
    query.wordRecords.push_back(variant);
  }
  digests_.clear();
  for (const auto& variant : query.wordRecords) digests_.push_back(SuiteLinkKeyDigest(variant.data()));
}
