/*
 * Keeps a per-thread table of word pairs, keyed by two small numbers that stand for the words'
 * texts. A group numbers its distinct words first and notes the epoch; Pair then finds or adds the
 * slot for an input and a candidate number. StartSift has to run between sifts, since it is what
 * empties full tables. When it renumbers the texts, a group's noted epoch no longer matches and
 * its words must be numbered again.
 */
#include "comparisons/WordPairStore.h"

#include <atomic>

#include "parsing/PreparedName.h"

namespace AddressMatching::Parsing {

namespace {

// Epochs of every thread's store, never reused; 0 is no epoch.
std::atomic<std::uint64_t> wordPairEpochs{0};

std::uint64_t NextWordPairEpoch() { return wordPairEpochs.fetch_add(1, std::memory_order_relaxed) + 1; }

// The shift by 46 keeps the top 18 bits of the product, so the result is below 2^18, the slot
// count.
std::size_t PairSlot(std::uint32_t input, std::uint32_t candidate) {
  const std::uint64_t key = (std::uint64_t{input} << 32) | candidate;
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 46);
}

}  // namespace

static_assert(CWordPairStore::kSlots == std::size_t{1} << (64 - 46), "PairSlot spreads keys over the slots");

CWordPairStore::CWordPairStore() : epoch_(NextWordPairEpoch()) {}

std::uint32_t CWordPairStore::NumberText(std::string_view text) {
  const auto found = texts_.find(text);
  if (found != texts_.end()) return found->second;
  const auto number = static_cast<std::uint32_t>(texts_.size() + 1);
  texts_.emplace(std::string(text), number);
  return number;
}

void CWordPairStore::StartSift() {
  if (texts_.size() >= kTextLimit) {
    texts_.clear();
    epoch_ = NextWordPairEpoch();
    // Texts number from 1 again, so a pair kept from before would answer for two other texts.
    DropPairs();
  } else if (pairs_ >= kPairLimit) {
    DropPairs();
  }
}

void CWordPairStore::DropPairs() {
  if (pairs_ == 0) return;
  slots_.assign(kSlots, CKeptWordPair());
  pairs_ = 0;
}

CKeptWordPair* CWordPairStore::Pair(std::uint32_t input, std::uint32_t candidate) {
  if (slots_.empty()) slots_.resize(kSlots);
  // Probes onward and wraps at the table's end; the three-quarter limit leaves free slots, so the
  // search ends. Numbers must be 1 or more, as input 0 marks a free slot.
  for (std::size_t slot = PairSlot(input, candidate);; slot = (slot + 1) & (kSlots - 1)) {
    CKeptWordPair& pair = slots_[slot];
    if (pair.input == input && pair.candidate == candidate) return &pair;
    if (pair.input != 0) continue;
    if (pairs_ >= kPairLimit) return nullptr;
    ++pairs_;
    pair.input = input;
    pair.candidate = candidate;
    return &pair;
  }
}

CWordPairStore& ThreadWordPairStore() {
  thread_local CWordPairStore store;
  return store;
}

void CPreparedGroup::NumberWordTexts() {
  CWordPairStore& store = ThreadWordPairStore();
  wordTexts.assign(distinctWords, 0);
  for (std::size_t i = 0; i < names.size() && i < firstWord.size(); ++i) {
    const CAvailableTokenList& tokens = names[i].tokens;
    for (int w = 0; w < tokens.GetCount(); ++w) {
      const std::size_t at = firstWord[i] + static_cast<std::size_t>(w);
      if (at >= wordNumbers.size() || wordNumbers[at] >= wordTexts.size()) continue;
      std::uint32_t& number = wordTexts[wordNumbers[at]];
      if (number == 0) number = store.NumberText(tokens.GetAt(w).GetText());
    }
  }
  wordTextsEpoch = store.Epoch();
}

bool CPreparedGroup::WordTextsCurrent() const {
  return wordTextsEpoch == ThreadWordPairStore().Epoch() && wordTexts.size() == distinctWords;
}

}  // namespace AddressMatching::Parsing
