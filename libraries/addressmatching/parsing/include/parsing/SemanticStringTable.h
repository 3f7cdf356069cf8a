#pragma once
// The engine's dictionary of address words: every word the ZIP+4 data and
// the parser know is stored once as a text; each text may be linked to a
// semantic entry with its word-class bits and alternative forms. The table
// turns words into normalised-string keys (id and form), classifies parse
// tokens, turns keys back into texts and caches one looked-up token per word.
//
// There is one table per process, created from the string-table file by
// CreateSemanticStringTable and read-only afterwards; GetSemanticStringTable
// gives it (null before). A process works with one release of the address
// data: opening the string table of another release while a table is loaded
// is refused with an error (the loaded table keeps serving the data already
// open).
//
// Ids: 0..999,999 numbers; 1,000,001 + n the ordinal n (0..499);
// 1,000,501 + i the text i of the table; -1 none. Semantic id of a word: its
// semantic index when at most 2582, else -1.

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "datafiles/DataFileHeader.h"
#include "datafiles/NormStringKey.h"
#include "datafiles/NormStringKeyListMap.h"
#include "errorhandling/GenericError.h"
#include "parsing/ParseToken.h"
#include "parsing/SemanticFormMgr.h"

namespace AddressMatching::DataFiles {
class CStringTableFile;
}

namespace AddressMatching::Parsing {

struct CSemanticStringEntry {
  const char* text = nullptr;  // inside the table's blob, ended by a zero byte
  std::uint32_t length = 0;
  DataFiles::CSemanticInfoKey key;

  std::string_view Text() const { return std::string_view(text, length); }
};

// Two header words (first index 0, string count N), then 19,683 bucket starts
// and the closing value N. Bucket k covers the string indexes value[k] up to
// value[k + 1].
struct CStringPrefixIndex {
  static constexpr std::size_t kBuckets = 19683;

  std::int32_t first = 0;
  std::int32_t count = 0;
  std::array<std::int32_t, kBuckets + 1> values{};
};

// What tells two releases of the string table apart.
struct CStringTableRelease {
  DataFiles::CPackedDate dataDate;
  DataFiles::CPackedDate releaseDate;
  std::int32_t stringCount = 0;
  std::int32_t blobLength = 0;
  std::int32_t semanticCount = 0;
  std::int32_t formTotal = 0;

  static CStringTableRelease Of(const DataFiles::CStringTableFile& file);
  friend bool operator==(const CStringTableRelease&, const CStringTableRelease&) = default;
};

// Turns a number or ordinal text into its key (id only, no form): digits up
// to 999,999, or digits up to 499 followed by TH, ST, ND or RD. False (and an
// empty key) for anything else.
bool ParseNumberOrOrdinalKey(std::string_view text, DataFiles::CNormStringKey& key);

class CSemanticStringTable final : public DataFiles::ISemanticKeyNormalizer {
 public:
  CSemanticStringTable();
  ~CSemanticStringTable();
  CSemanticStringTable(const CSemanticStringTable&) = delete;
  CSemanticStringTable& operator=(const CSemanticStringTable&) = delete;

  // Loads everything from the open string-table file; a failure leaves the
  // table empty.
  ErrorHandling::CGenericError Load(DataFiles::CStringTableFile& file);
  void Reset();

  int GetStringCount() const { return stringCount_; }
  const CStringTableRelease& GetRelease() const { return release_; }
  // A number no other table of this process has, before or after: what a
  // thread remembers of a table's words belongs to this number, since
  // another table may later stand at the same address.
  std::uint64_t GetSerial() const { return serial_; }
  const CSemanticFormMgr& GetFormMgr() const { return forms_; }
  const DataFiles::CNormStringKeyListMap& GetMultiWordMap() const { return multiWords_; }
  const DataFiles::CNormStringKeyListMap& GetUrbanizationSet() const { return urbanizations_; }

  // Lookups by text.
  const CSemanticStringEntry* FindEntry(std::string_view text) const;
  std::int32_t FindTextId(std::string_view text) const;
  bool LookupWordKey(const std::string& word, DataFiles::CNormStringKey& key) const;
  bool NormalizeToKeyList(const std::string& text, DataFiles::CNormStringKeyList& keys) const override;
  std::int32_t GetDirectionalId(std::string_view text) const override;
  int GetClass13Id(std::string_view text) const;
  std::int32_t GetSuffixId(std::string_view text) const override;
  int GetUnitDesignatorId(std::string_view text) const;
  std::int32_t FindMultiWordId(const DataFiles::CNormStringKeyList& keys) const;
  bool IsUrbanizationName(const DataFiles::CNormStringKeyList& keys) const;

  // Lookups by key.
  const CSemanticStringEntry* GetEntryOfId(std::int32_t id) const;
  bool GetSemanticIndexOfId(std::int32_t id, DataFiles::CSemanticInfoKey& info) const;
  std::string GetIdText(const DataFiles::CNormStringKey& key) const;
  std::string GetKeyText(const DataFiles::CNormStringKey& key) const;
  // The id of the text GetKeyText shows (None when it shows none). Unlike
  // GetFormTextId, a key of form zero gives the id of its alias target's
  // text, so two keys with the same id here stand for the same text.
  std::int32_t GetKeyTextId(const DataFiles::CNormStringKey& key) const;
  std::string GetFormText(const DataFiles::CNormStringKey& key) const;
  std::int32_t GetFormTextId(const DataFiles::CNormStringKey& key) const;
  void GetAllFormTexts(const DataFiles::CNormStringKey& key, std::vector<std::string>& texts) const;
  std::string GetWordForm(int semanticIndex, int roleBit) const;
  std::string GetKeyListText(const DataFiles::CNormStringKeyList& keys) const;
  // The same text written over text (its storage kept).
  void GetKeyListText(const DataFiles::CNormStringKeyList& keys, std::string& text) const;
  int GetSemanticIdInClass(const CSemanticStringEntry* entry, int bit) const;
  // Whether some word of the class (WordClass::Suffix, Unit or Directional)
  // starts, or ends, with the character: a text whose first (last)
  // character no word of the class starts (ends) with has no word of the
  // class at its front (end). Always true for any other class.
  bool MayStartClassWord(int bit, char c) const;
  bool MayEndClassWord(int bit, char c) const;

  // Tokens.
  bool LookupToken(CParseToken& token, bool preferNormalised) const;
  int GetTokenDirectionalId(const CParseToken& token) const;
  int GetTokenSuffixId(const CParseToken& token) const;
  int GetTokenUnitDesignatorId(const CParseToken& token) const;
  int GetTokenMailstopId(const CParseToken& token) const;
  bool TokensSemanticallyEqual(const CParseToken& a, const CParseToken& b) const;
  // A fully looked-up token for the key, shared by every caller: once per
  // process for a text, kept while used within a minute for a number or an
  // ordinal. Never null.
  std::shared_ptr<CParseToken> GetTokenForKey(const DataFiles::CNormStringKey& key) const;

 private:
  struct NumberCacheEntry {
    std::int64_t lastUse = 0;
    std::shared_ptr<CParseToken> token;
  };

  ErrorHandling::CGenericError LoadParts(DataFiles::CStringTableFile& file);
  std::string IdText(std::int32_t id) const;
  int SemanticIdInClass(const CSemanticStringEntry* entry, int bit, int depth) const;
  std::shared_ptr<CParseToken> BuildToken(const DataFiles::CNormStringKey& key) const;
  // Fills singleWordIds_ from the word-sequence map.
  void IndexSingleWordSequences();
  // Fills classWordEdges_ from the texts and their classes.
  void IndexClassWordEdges();

  std::vector<CSemanticStringEntry> entries_;
  std::vector<char> blob_;
  // One slot per text; filled[i] is set (release) once slot i holds its token
  // and never changes afterwards, so a reader that sees it set may use the
  // slot without the lock.
  mutable std::vector<std::shared_ptr<CParseToken>> tokenSlots_;
  mutable std::unique_ptr<std::atomic<bool>[]> tokenFilled_;
  mutable std::mutex tokenLock_;
  CStringPrefixIndex prefix_;
  DataFiles::CNormStringKeyListMap multiWords_;
  // The sequences of one word of multiWords_ as (word id, sequence id),
  // sorted by word id; for a word named by several, the first in the map's
  // order (the one its search answers). Most sequence searches are of one
  // word (a state, a route word).
  std::vector<std::pair<std::int32_t, std::int32_t>> singleWordIds_;
  DataFiles::CNormStringKeyListMap urbanizations_;
  // The first and last characters of the words of each class a run-together
  // word is cut at (suffix, unit, directional, in that order).
  struct ClassWordEdges {
    std::bitset<256> first;
    std::bitset<256> last;
  };
  std::array<ClassWordEdges, 3> classWordEdges_{};
  CSemanticFormMgr forms_;
  std::int32_t stringCount_ = 0;
  mutable std::map<DataFiles::CNormStringKey, NumberCacheEntry> numberCache_;
  mutable std::mutex numberLock_;
  mutable std::int64_t lastPurge_ = 0;  // 0 until the number cache is first used
  CStringTableRelease release_;
  std::uint64_t serial_;
};

// Creates, loads and publishes the process-wide table from the open file.
// With a table loaded already: no error when the file holds the same release,
// otherwise the release-mismatch error and the loaded table stays.
ErrorHandling::CGenericError& CreateSemanticStringTable(DataFiles::CStringTableFile& file,
                                                        ErrorHandling::CGenericError& error);
// The process-wide table; null until it is loaded.
CSemanticStringTable* GetSemanticStringTable();

}  // namespace AddressMatching::Parsing
