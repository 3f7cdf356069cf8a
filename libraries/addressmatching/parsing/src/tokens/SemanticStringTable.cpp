/*
 * Loads the sorted word table of a data file into memory and answers lookups from text to key,
 * from key to text, and from word to semantic id by class. Texts lie in one blob; each entry
 * points into it and carries the index of its semantic entry, whose forms and class bits are held
 * in forms_. A text lookup narrows the entries to a prefix bucket and then searches by halving,
 * while a key lookup turns the word id into an entry index. Parse tokens built for keys are shared
 * through two caches, each with its own lock. One table per process is loaded under a lock and
 * published through an atomic pointer; later callers are only checked against its release.
 */
#include "parsing/SemanticStringTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "datafiles/StringTableFile.h"
#include "errorhandling/ResultCodes.h"
#include "generalcode/LoadTimeConstants.h"
#include "platform/ascii.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace ascii = platform::ascii;

namespace AddressMatching::Parsing {

using DataFiles::CNormStringKey;
using DataFiles::CNormStringKeyList;
using DataFiles::CSemanticFormKey;
using DataFiles::CSemanticInfoKey;
using ErrorHandling::CGenericError;
namespace ErrorType = ErrorHandling::ErrorType;
namespace NormStringIds = DataFiles::NormStringIds;

namespace {

// Idle number tokens are dropped after a minute (in 100-ns ticks).
constexpr std::int64_t kNumberCacheIdleTicks = 600000000;
// Alias entries point at other entries; a chain longer than this is taken
// as a loop in damaged data.
constexpr int kMaxAliasDepth = 8;
// Texts beyond this count would have ids outside the id space.
constexpr std::int64_t kMaxTexts = std::int64_t{NormStringIds::LastTableId} - NormStringIds::FirstTableId + 1;

// Does not own the table: semanticStringTableHolder does. Null until a load has succeeded and
// again once DestroyTable has withdrawn the table.
std::atomic<CSemanticStringTable*> publishedTable{nullptr};
// Tables made in this process so far (their serial numbers).
std::atomic<std::uint64_t> tablesMade{0};

// Gives every kind of damage the same error type and code, so that only the message tells them
// apart.
CGenericError Corrupted(const char* message) {
  return CGenericError::CGenericErrorWithTextAndCode(ErrorType::DataFileCorrupt, message, platform::E_FAIL);
}

CGenericError CountMismatch() {
  return Corrupted(
      "The datafile is corrupted.  The number of actual string entries does not match the expected amount listed "
      "in the header.");
}

// Pads with zeros so that all parts keep their width: year 2024, month 3, day 7 gives
// "2024/03/07".
std::string DateText(const DataFiles::CPackedDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04u/%02u/%02u", static_cast<unsigned>(date.year),
                static_cast<unsigned>(date.month), static_cast<unsigned>(date.day));
  return text;
}

// The first part that differs decides: 2023/12/31 is before 2024/01/01 by its year alone, whatever
// the month and day say. Equal dates are not before each other.
bool DateBefore(const DataFiles::CPackedDate& a, const DataFiles::CPackedDate& b) {
  if (a.year != b.year) return a.year < b.year;
  if (a.month != b.month) return a.month < b.month;
  return a.day < b.day;
}

// The code tells which side is newer. With equal release dates neither comparison holds and E_FAIL
// stays, which happens when the releases differ in another field, such as a count.
CGenericError ReleaseMismatch(const CStringTableRelease& loaded, const CStringTableRelease& opened) {
  std::int32_t code = platform::E_FAIL;
  if (DateBefore(loaded.releaseDate, opened.releaseDate)) code = ErrorHandling::ResultCode::DatafileNewer;
  if (DateBefore(opened.releaseDate, loaded.releaseDate)) code = ErrorHandling::ResultCode::DatafileOlder;
  return CGenericError::CGenericErrorWithStringAndCode(
      ErrorType::DataFileCorrupt,
      "The word table of these data files (release " + DateText(opened.releaseDate) +
          ") is not the one already loaded in this process (release " + DateText(loaded.releaseDate) +
          "). A process can use one release of the address data only; restart it to use another.",
      code);
}

// The prefix bucket of a text: its first three characters (padded with "@"),
// clamped to "@".."Z" as signed bytes.
std::size_t PrefixBucket(std::string_view text) {
  // Signed bytes put characters from 0x80 up below zero, so they fall under "@" in the test below.
  signed char c[3] = {'@', '@', '@'};
  for (std::size_t i = 0; i < 3 && i < text.size(); ++i) c[i] = static_cast<signed char>(text[i]);
  for (int i = 0; i < 3; ++i) {
    // A character under the range sorts before every letter at its place, so the rest is filled
    // with "Z": the text goes into the last bucket before the next letter. "5TH" becomes "@ZZ",
    // bucket 728, just before "A" at 729.
    if (c[i] < '@') {
      c[i] = '@';
      for (int j = i + 1; j < 3; ++j) c[j] = 'Z';
      break;
    }
    // The mirror case: a character above "Z" sorts after the letters, so the rest is filled with
    // the lowest value. "Z_" becomes "ZZ@".
    if (c[i] > 'Z') {
      c[i] = 'Z';
      for (int j = i + 1; j < 3; ++j) c[j] = '@';
      break;
    }
  }
  // Three digits to base 27. "MAIN" uses M=13, A=1, I=9 and gives 13*729 + 1*27 + 9 = 9513. The
  // largest result is 19682 for "ZZZ", and FindEntry also reads the value one past the bucket.
  return static_cast<std::size_t>((c[0] - 64) * 729 + (c[1] - 64) * 27 + (c[2] - 64));
}


// Maps a semantic entry's index to its id, which is the same number, or to -1 when it is negative
// or above kLargestSemanticId. Callers take -1 as "no id".
int SemanticIdOfIndex(int index) { return index >= 0 && index <= kLargestSemanticId ? index : -1; }

// Deleter of the table's holder. The pointer and the key normalizer are withdrawn before the
// delete, so that new lookups do not reach a freed table; a table that is not the published one
// leaves both alone.
void DestroyTable(CSemanticStringTable* table) {
  if (table == nullptr) return;
  // A failed exchange overwrites its expected value, so a copy is passed and table stays intact
  // for the delete.
  CSemanticStringTable* expected = table;
  if (publishedTable.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel)) {
    if (DataFiles::GetSemanticKeyNormalizer() == table) DataFiles::SetSemanticKeyNormalizer(nullptr);
  }
  delete table;
}

}  // namespace

// Collects what identifies a release from the file's prefix and directory. Both callers have the
// file read its directory first, because the counts come from there.
CStringTableRelease CStringTableRelease::Of(const DataFiles::CStringTableFile& file) {
  CStringTableRelease release;
  release.dataDate = file.GetPrefix().head.dataDate;
  release.releaseDate = file.GetPrefix().head.releaseDate;
  const DataFiles::CStringTableDirectory& directory = file.GetDirectory();
  release.stringCount = directory.stringCount;
  release.blobLength = directory.stringSize;
  release.semanticCount = directory.semanticCount;
  release.formTotal = directory.formTotal;
  return release;
}

// Recognises plain numbers and ordinals in capitals, whose ids are computed instead of looked up.
// The key is left reset when the result is false. The ending is not matched to the number, so
// "22TH" gives the same key as "22ND"; "5th" in small letters is refused.
bool ParseNumberOrOrdinalKey(std::string_view text, CNormStringKey& key) {
  key.Reset();
  if (text.empty() || !ascii::IsDigit(text[0])) return false;
  // The limit is tested after each digit, so a long run of digits stops early instead of
  // overflowing the 32-bit value.
  auto digitsValue = [](std::string_view digits, std::int32_t limit, std::int32_t& value) {
    value = 0;
    for (const char c : digits) {
      if (!ascii::IsDigit(c)) return false;
      value = value * 10 + (c - '0');
      if (value > limit) return false;
    }
    return true;
  };
  std::int32_t value = 0;
  if (std::all_of(text.begin(), text.end(), ascii::IsDigit)) {
    // Leading zeros do not count: "007" gets the key of 7. A number above LargestNumber is refused
    // and can then still be looked up as a word.
    if (!digitsValue(text, NormStringIds::LargestNumber, value)) return false;
    key.SetId(value);
    return true;
  }
  // One digit and a two-letter ending is the shortest ordinal.
  if (text.size() < 3) return false;
  const std::string_view suffix = text.substr(text.size() - 2);
  if (suffix != "TH" && suffix != "ST" && suffix != "ND" && suffix != "RD") return false;
  // Ordinals run from 0 to 499: "21ST" gets the id FirstOrdinal + 21, while "500TH" is no ordinal
  // here. A letter left before the ending, as in "1A2TH", is refused as well.
  if (!digitsValue(text.substr(0, text.size() - 2), 499, value)) return false;
  key.SetId(NormStringIds::FirstOrdinal + value);
  return true;
}

// The serial number is raised before it is used, so the first table gets 1 and 0 is free to mean
// "no table" for caches kept per table. Reset and Load do not change it.
CSemanticStringTable::CSemanticStringTable() : serial_(++tablesMade) { prefix_.values.back() = 0; }

CSemanticStringTable::~CSemanticStringTable() = default;

// Returns the table to its empty state. Swapping with empty vectors gives the memory back, which
// clear would not. The locks cover the token caches alone, so no other thread may use the table
// meanwhile; entry pointers handed out before become invalid.
void CSemanticStringTable::Reset() {
  std::vector<CSemanticStringEntry>().swap(entries_);
  std::vector<char>().swap(blob_);
  {
    std::lock_guard<std::mutex> guard(tokenLock_);
    std::vector<std::shared_ptr<CParseToken>>().swap(tokenSlots_);
    tokenFilled_.reset();
  }
  prefix_ = CStringPrefixIndex();
  multiWords_.Clear();
  singleWordIds_.clear();
  urbanizations_.Clear();
  classWordEdges_ = {};
  forms_.Clear();
  stringCount_ = 0;
  {
    std::lock_guard<std::mutex> guard(numberLock_);
    numberCache_.clear();
    lastPurge_ = 0;
  }
  release_ = CStringTableRelease();
}

// Replaces the whole content. A failure at any point, running out of memory included, ends in a
// second Reset, so the table is either complete or empty and never half loaded.
CGenericError CSemanticStringTable::Load(DataFiles::CStringTableFile& file) {
  Reset();
  CGenericError error;
  try {
    error = LoadParts(file);
  } catch (const std::bad_alloc&) {
    error = CGenericError::CGenericErrorWithTextAndCode(ErrorType::OutOfMemory, "Out of Memory",
                                                        ErrorHandling::ResultCode::OutOfMemory);
  }
  if (error.IsError()) Reset();
  return error;
}

// The order matters: the texts must be split and checked before semantic entries are linked to
// them, and the count must be set before ids can be resolved. Errors leave partial data behind,
// which Load clears.
CGenericError CSemanticStringTable::LoadParts(DataFiles::CStringTableFile& file) {
  CGenericError error;
  std::int32_t count = 0;
  std::int32_t blobLength = 0;
  if (file.ReadDirectory(error, count, blobLength).IsError()) return error;
  // Every text takes at least its ending zero byte.
  if (count < 0 || blobLength < 0 || count > blobLength) return CountMismatch();
  // A text's id is FirstTableId plus its index, so this limit keeps the last one at or below
  // LastTableId.
  if (count > kMaxTexts) {
    return Corrupted("The datafile is corrupted.  The string table holds more entries than word ids can name.");
  }
  const auto n = static_cast<std::size_t>(count);
  const auto length = static_cast<std::size_t>(blobLength);

  // One zero byte beyond the texts, so that the buffer exists for an empty
  // blob and every text pointer stays inside it.
  blob_.assign(length + 1, '\0');
  entries_.assign(n, CSemanticStringEntry());
  if (file.LoadStringBlob(error, blob_.data()).IsError()) return error;

  DataFiles::CStringTableFile::PrefixTable values{};
  if (file.LoadPrefixTable(error, values).IsError()) return error;
  prefix_.first = 0;
  prefix_.count = count;
  std::copy(values.begin(), values.end(), prefix_.values.begin());

  // The texts, one after the other, each ended by a zero byte inside the
  // blob.
  std::size_t at = 0;
  std::size_t found = 0;
  while (found < n && at < length) {
    // The search is confined to the bytes not yet read, so a text without its ending zero is not
    // completed by the extra byte added to the buffer. For the five bytes of "A", zero, "BC",
    // zero, the texts start at 0 and 2 and the position ends at 5.
    const void* end = std::memchr(blob_.data() + at, '\0', length - at);
    if (end == nullptr) break;
    const auto textLength = static_cast<std::size_t>(static_cast<const char*>(end) - (blob_.data() + at));
    entries_[found].text = blob_.data() + at;
    entries_[found].length = static_cast<std::uint32_t>(textLength);
    ++found;
    at += textLength + 1;
  }
  // Both must come out even: too few texts fail the first test, bytes left over after the last
  // text fail the second.
  if (found != n || at != length) return CountMismatch();

  // Lookups search the texts by halving; they must be strictly ascending.
  for (std::size_t i = 1; i < n; ++i) {
    // The strict comparison refuses duplicates too, so a text has exactly one id.
    if (!(entries_[i - 1].Text() < entries_[i].Text())) {
      return Corrupted("The datafile is corrupted.  The string entries are out of order.");
    }
  }
  // The buckets must stay inside the texts and must not run backwards.
  std::int32_t previous = 0;
  for (const std::int32_t value : prefix_.values) {
    // FindEntry adds these values to the start of the entries without further checks, so a value
    // outside 0 to count would lead it out of the vector.
    if (value < previous || value > count) {
      return Corrupted("The datafile is corrupted.  The string prefix index does not match the string entries.");
    }
    previous = value;
  }
  // The last value closes the last bucket; a smaller one would leave texts at the end that no
  // bucket reaches.
  if (prefix_.values.back() != count) {
    return Corrupted("The datafile is corrupted.  The string prefix index does not match the string entries.");
  }

  // Must precede the linking below, which walks the entries and forms read here.
  error = forms_.Load(file);
  if (error.IsError()) return error;

  // Link the texts to their semantic entries; a text listed by several
  // entries keeps the last. Form ids that name no text of the table are
  // left alone; an id outside the word-id space is damaged data.
  auto link = [this, count](std::int32_t id, int semanticIndex) {
    if (id < 0 || id > DataFiles::NormStringIds::LastTableId) return false;
    std::int32_t index = 0;
    if (DataFiles::NormStringIdToTableIndex(id, index) && index < count) {
      entries_[static_cast<std::size_t>(index)].key.SetSemanticIndex(semanticIndex);
    }
    return true;
  };
  const char* const outsideIdSpace = "The datafile is corrupted.  A semantic entry names a word id outside the id space.";
  for (int s = 0; s < forms_.GetEntryCount(); ++s) {
    CSemanticInfoKey info;
    info.SetSemanticIndex(s);
    // An alias is linked from its own text alone. Its further forms belong to the entries it
    // stands for; linking them here could replace their own entry with the alias and make
    // SemanticIdInClass run in a circle.
    if (forms_.IsAlias(info)) {
      std::int32_t id = -1;
      if (forms_.GetFormIdWithBit(info, CSemanticFormMgr::kAliasTargetRole, id) && !link(id, s)) {
        return Corrupted(outsideIdSpace);
      }
      continue;
    }
    for (int f = 0; f < forms_.GetFormCount(info); ++f) {
      std::int32_t id = -1;
      if (forms_.GetFormAt(info, f, id) && !link(id, s)) return Corrupted(outsideIdSpace);
    }
  }

  // The two word-sequence maps are optional.
  CGenericError ignored;
  // A failed read leaves the map empty and the load goes on: sequences of that kind are then
  // simply not found.
  if (file.LoadUrbanizationMap(ignored, urbanizations_).IsError()) urbanizations_.Clear();
  if (file.LoadMultiWordMap(ignored, multiWords_).IsError()) multiWords_.Clear();
  // Built from multiWords_, so it has to follow the read above.
  IndexSingleWordSequences();

  tokenSlots_.assign(n, nullptr);
  // One flag per text, all false at first, telling whether its token slot has been filled.
  tokenFilled_ = std::make_unique<std::atomic<bool>[]>(n);
  // Until now GetEntryOfId found nothing, because Reset had left the count at 0.
  stringCount_ = count;
  // After the count: a class reached through an alias looks its target up by id.
  IndexClassWordEdges();
  release_ = CStringTableRelease::Of(file);
  return CGenericError();
}

// Lookups by text.

const CSemanticStringEntry* CSemanticStringTable::FindEntry(std::string_view text) const {
  // An empty table may have no usable prefix values, so it is answered before they are read.
  if (entries_.empty()) return nullptr;
  const std::size_t bucket = PrefixBucket(text);
  auto first = entries_.begin() + prefix_.values[bucket];
  auto last = entries_.begin() + prefix_.values[bucket + 1];
  if (first >= last) return nullptr;
  // Compares bytes as they are, without changing case. The caller gets a pointer into entries_,
  // which holds until the next Reset or Load.
  const auto it = std::lower_bound(first, last, text,
                                   [](const CSemanticStringEntry& e, std::string_view t) { return e.Text() < t; });
  if (it == last || it->Text() != text) return nullptr;
  return &*it;
}

std::int32_t CSemanticStringTable::FindTextId(std::string_view text) const {
  const CSemanticStringEntry* entry = FindEntry(text);
  if (entry == nullptr) return NormStringIds::None;
  // The distance from the first entry is the index: the entry at index 4 has the id FirstTableId +
  // 4.
  return NormStringIds::FirstTableId + static_cast<std::int32_t>(entry - entries_.data());
}

// Searches the capitals of the input first, then the token's normalised text. When nothing is
// found the key is left as it was.
bool CSemanticStringTable::LookupWordKey(const std::string& word, CNormStringKey& key) const {
  CParseToken token;
  token.SetText(word);
  if (!LookupToken(token, false)) return false;
  key = token.GetKey();
  return true;
}

// All or nothing: one unknown word empties the list and gives false. Runs of blanks count as one
// separator, and an empty or blank text succeeds with an empty list.
bool CSemanticStringTable::NormalizeToKeyList(const std::string& text, CNormStringKeyList& keys) const {
  keys.Clear();
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    // Reached after trailing blanks, where no word is left.
    if (i == start) break;
    CParseToken token;
    token.SetText(text.substr(start, i - start));
    if (!LookupToken(token, false)) {
      keys.Clear();
      return false;
    }
    keys.Add(token.GetKey());
  }
  return true;
}

// This and the next three lookups take the text as it stands, without the capitals or number
// handling of LookupToken, and give -1 when the text is unknown or not of the class.
std::int32_t CSemanticStringTable::GetDirectionalId(std::string_view text) const {
  return GetSemanticIdInClass(FindEntry(text), WordClass::Directional);
}

int CSemanticStringTable::GetClass13Id(std::string_view text) const {
  return GetSemanticIdInClass(FindEntry(text), WordClass::Class13);
}

std::int32_t CSemanticStringTable::GetSuffixId(std::string_view text) const {
  return GetSemanticIdInClass(FindEntry(text), WordClass::Suffix);
}

int CSemanticStringTable::GetUnitDesignatorId(std::string_view text) const {
  return GetSemanticIdInClass(FindEntry(text), WordClass::Unit);
}

namespace {

// The classes a run-together word is cut at, in the order of the table's
// class word edges.
constexpr std::array<int, 3> kEdgeClasses = {WordClass::Suffix, WordClass::Unit, WordClass::Directional};

// The position of a class bit in kEdgeClasses, which is also its position in classWordEdges_; -1
// for a class without edge sets.
int EdgeClassIndex(int bit) {
  for (std::size_t i = 0; i < kEdgeClasses.size(); ++i) {
    if (kEdgeClasses[i] == bit) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// Notes, per class, the characters its words begin and end with. A suffix STREET, for example,
// sets S among the first characters and T among the last. The word splitter uses this to skip
// lookups that cannot succeed.
void CSemanticStringTable::IndexClassWordEdges() {
  classWordEdges_ = {};
  for (const CSemanticStringEntry& entry : entries_) {
    const std::string_view text = entry.Text();
    if (text.empty()) continue;
    for (std::size_t i = 0; i < kEdgeClasses.size(); ++i) {
      // The same test as the lookups by class use, aliases included, so a word they can find is
      // not missing from the edge sets.
      if (GetSemanticIdInClass(&entry, kEdgeClasses[i]) == -1) continue;
      classWordEdges_[i].first.set(static_cast<unsigned char>(text.front()));
      classWordEdges_[i].last.set(static_cast<unsigned char>(text.back()));
    }
  }
}

// May say yes for a character that leads to no word, but a no is certain. Classes without edge
// sets get yes, so that nothing is ruled out without knowledge.
bool CSemanticStringTable::MayStartClassWord(int bit, char c) const {
  const int i = EdgeClassIndex(bit);
  return i < 0 || classWordEdges_[static_cast<std::size_t>(i)].first.test(static_cast<unsigned char>(c));
}

bool CSemanticStringTable::MayEndClassWord(int bit, char c) const {
  const int i = EdgeClassIndex(bit);
  return i < 0 || classWordEdges_[static_cast<std::size_t>(i)].last.test(static_cast<unsigned char>(c));
}

// Draws the sequences of one word out of the map into a vector sorted by word id. Entries (7,3),
// (5,1), (7,9) become (5,1), (7,3).
void CSemanticStringTable::IndexSingleWordSequences() {
  singleWordIds_.clear();
  for (const DataFiles::CNormStringToId& entry : multiWords_.GetEntries()) {
    if (entry.keys.GetCount() == 1) singleWordIds_.emplace_back(entry.keys.GetKeys().front().GetId(), entry.id);
  }
  const auto byWord = [](const std::pair<std::int32_t, std::int32_t>& a,
                         const std::pair<std::int32_t, std::int32_t>& b) { return a.first < b.first; };
  // Stable, so that the first of a word's entries stays first and is kept.
  std::stable_sort(singleWordIds_.begin(), singleWordIds_.end(), byWord);
  const auto sameWord = [](const std::pair<std::int32_t, std::int32_t>& a,
                           const std::pair<std::int32_t, std::int32_t>& b) { return a.first == b.first; };
  singleWordIds_.erase(std::unique(singleWordIds_.begin(), singleWordIds_.end(), sameWord), singleWordIds_.end());
}

// One-word sequences are answered from the sorted vector by the key's id, without regard to its
// form; longer ones and the empty list go to the map. The result is -1 when a single word has no
// entry.
std::int32_t CSemanticStringTable::FindMultiWordId(const CNormStringKeyList& keys) const {
  if (keys.GetCount() == 1) {
    const std::int32_t word = keys.GetKeys().front().GetId();
    const auto at = std::lower_bound(
        singleWordIds_.begin(), singleWordIds_.end(), word,
        [](const std::pair<std::int32_t, std::int32_t>& entry, std::int32_t id) { return entry.first < id; });
    return at != singleWordIds_.end() && at->first == word ? at->second : -1;
  }
  std::int32_t id = -1;
  multiWords_.FindId(keys, id);
  return id;
}

bool CSemanticStringTable::IsUrbanizationName(const CNormStringKeyList& keys) const {
  std::int32_t id = -1;
  return urbanizations_.FindId(keys, id);
}

// Lookups by key.

const CSemanticStringEntry* CSemanticStringTable::GetEntryOfId(std::int32_t id) const {
  std::int32_t index = 0;
  if (!DataFiles::NormStringIdToTableIndex(id, index) || index >= stringCount_) return nullptr;
  return &entries_[static_cast<std::size_t>(index)];
}

// True means that the id names a text of the table, not that the text has a semantic entry: the
// key handed out may be none.
bool CSemanticStringTable::GetSemanticIndexOfId(std::int32_t id, CSemanticInfoKey& info) const {
  const CSemanticStringEntry* entry = GetEntryOfId(id);
  if (entry == nullptr) {
    info.Reset();
    return false;
  }
  info = entry->key;
  return true;
}

std::string CSemanticStringTable::IdText(std::int32_t id) const {
  std::string text;
  // The bound on the id sends anything above LargestNumber on to the ordinal and table lookups,
  // even if a number text was made for it. An id unknown to all three gives an empty string.
  if (DataFiles::NormStringIdToNumberText(id, text) && id <= NormStringIds::LargestNumber) return text;
  if (DataFiles::NormStringIdToOrdinalText(id, text)) return text;
  const CSemanticStringEntry* entry = GetEntryOfId(id);
  return entry != nullptr ? std::string(entry->Text()) : std::string();
}

std::string CSemanticStringTable::GetIdText(const CNormStringKey& key) const { return IdText(key.GetId()); }

std::string CSemanticStringTable::GetKeyText(const CNormStringKey& key) const {
  if (key.IsEmpty()) return std::string();
  const std::int32_t id = GetKeyTextId(key);
  return id != NormStringIds::None ? IdText(id) : std::string();
}

// Chooses the text a key stands for. Without a form it is the key's own word, with form zero the
// entry's form in the alias target role, and otherwise the form with that number. None means that
// the entry or the form does not exist.
std::int32_t CSemanticStringTable::GetKeyTextId(const CNormStringKey& key) const {
  const CSemanticFormKey& form = key.GetForm();
  if (form.IsUnset()) return key.GetId();
  const CSemanticStringEntry* entry = GetEntryOfId(key.GetId());
  if (entry == nullptr) return NormStringIds::None;
  std::int32_t id = -1;
  const bool found = form.IsFormZero()
                         ? forms_.GetFormIdWithBit(entry->key, CSemanticFormMgr::kAliasTargetRole, id)
                         : forms_.GetFormAt(entry->key, form.GetByte(), id);
  return found ? id : NormStringIds::None;
}

// Differs from GetKeyText in the forms it picks: form zero gives the entry's form 0, and any other
// set form gives the one in the representative role, whatever its number.
std::string CSemanticStringTable::GetFormText(const CNormStringKey& key) const {
  const CSemanticFormKey& form = key.GetForm();
  if (form.IsUnset()) return IdText(key.GetId());
  const CSemanticStringEntry* entry = GetEntryOfId(key.GetId());
  if (entry == nullptr) return std::string();
  std::int32_t id = -1;
  const bool found = form.IsFormZero()
                         ? forms_.GetFormAt(entry->key, 0, id)
                         : forms_.GetFormIdWithBit(entry->key, CSemanticFormMgr::kRepresentativeRole, id);
  return found ? IdText(id) : std::string();
}

// Here form zero stands for the key's own word, unlike in GetKeyTextId; other set forms are taken
// by their number.
std::int32_t CSemanticStringTable::GetFormTextId(const CNormStringKey& key) const {
  const CSemanticFormKey& form = key.GetForm();
  if (form.IsUnset() || form.IsFormZero()) return key.GetId();
  const CSemanticStringEntry* entry = GetEntryOfId(key.GetId());
  std::int32_t id = -1;
  if (entry == nullptr || !forms_.GetFormAt(entry->key, form.GetByte(), id)) return NormStringIds::None;
  return id;
}

// A key without a form yields just its own text, otherwise every form of its entry is listed in
// order. The vector is emptied first, so an unknown key leaves it empty.
void CSemanticStringTable::GetAllFormTexts(const CNormStringKey& key, std::vector<std::string>& texts) const {
  texts.clear();
  if (key.IsEmpty()) return;
  if (key.GetForm().IsUnset()) {
    texts.push_back(IdText(key.GetId()));
    return;
  }
  const CSemanticStringEntry* entry = GetEntryOfId(key.GetId());
  if (entry == nullptr) return;
  for (int f = 0; f < forms_.GetFormCount(entry->key); ++f) {
    std::int32_t id = -1;
    if (forms_.GetFormAt(entry->key, f, id)) texts.push_back(IdText(id));
  }
}

std::string CSemanticStringTable::GetWordForm(int semanticIndex, int roleBit) const {
  CSemanticInfoKey info;
  std::int32_t id = -1;
  if (!forms_.IsValidIndex(semanticIndex, info) || !forms_.GetFormIdWithBit(info, roleBit, id)) return std::string();
  return IdText(id);
}

std::string CSemanticStringTable::GetKeyListText(const CNormStringKeyList& keys) const {
  std::string text;
  GetKeyListText(keys, text);
  return text;
}

// Joins the texts with single blanks. A key without text adds nothing, but its blank remains, so
// the result can hold two blanks in a row.
void CSemanticStringTable::GetKeyListText(const CNormStringKeyList& keys, std::string& text) const {
  text.clear();
  for (int i = 0; i < keys.GetCount(); ++i) {
    if (i > 0) text += ' ';
    text += GetKeyText(keys.GetAt(i));
  }
}

int CSemanticStringTable::GetSemanticIdInClass(const CSemanticStringEntry* entry, int bit) const {
  return SemanticIdInClass(entry, bit, 0);
}

// Finds the entry that carries the class. A plain entry answers with its own id; an alias is
// followed through its forms from 1 on, and the first that leads to an id in the class wins. The
// start depth is 0, so a chain may visit nine entries before it is given up.
int CSemanticStringTable::SemanticIdInClass(const CSemanticStringEntry* entry, int bit, int depth) const {
  if (entry == nullptr || entry->key.IsNone() || depth > kMaxAliasDepth) return -1;
  std::uint32_t bits = 0;
  // The range of the bit is tested before the shift, which would be undefined for a negative count
  // or one above 31.
  if (!forms_.GetClassBits(entry->key, bits) || bit < 0 || bit > 31 || (bits & (1u << bit)) == 0) return -1;
  if ((bits & CSemanticFormMgr::kAliasBit) == 0) return SemanticIdOfIndex(entry->key.GetSemanticIndex());
  for (int f = 1; f < forms_.GetFormCount(entry->key); ++f) {
    std::int32_t id = -1;
    if (!forms_.GetFormAt(entry->key, f, id)) continue;
    const int result = SemanticIdInClass(GetEntryOfId(id), bit, depth + 1);
    if (result != -1) return result;
  }
  return -1;
}

// Tokens.

bool CSemanticStringTable::LookupToken(CParseToken& token, bool preferNormalised) const {
  token.SetLookedUp(true);
  // The input in capitals is made only when it is searched: the normalised
  // text is found first (or is a number) for most words.
  std::string upperInput;
  if (!preferNormalised) upperInput = platform::ToUpperAscii(token.GetInputText());
  const std::string& text = preferNormalised ? token.GetText() : upperInput;

  CNormStringKey numberKey;
  // Numbers come before the table and are recognised in the first spelling alone. The class bit is
  // added to those the token already has.
  if (ParseNumberOrOrdinalKey(text, numberKey)) {
    token.SetKey(numberKey);
    const int bit = numberKey.GetId() <= NormStringIds::LargestNumber ? WordClass::Number : WordClass::Ordinal;
    token.SetClassBits(token.GetClassBits() | (1u << bit));
    return true;
  }

  const CSemanticStringEntry* entry = FindEntry(text);
  if (entry == nullptr) {
    if (preferNormalised) upperInput = platform::ToUpperAscii(token.GetInputText());
    const std::string& other = preferNormalised ? upperInput : token.GetText();
    // Equal spellings would repeat the search that has just failed.
    if (other != text) entry = FindEntry(other);
  }
  if (entry == nullptr) return false;

  const std::int32_t id = NormStringIds::FirstTableId + static_cast<std::int32_t>(entry - entries_.data());
  // A word known to the table but without a valid semantic entry still counts as found. Its key
  // has no form, so GetKeyTextId leads back to the word itself.
  if (entry->key.IsNone() || !forms_.IsValid(entry->key)) {
    token.SetKey(CNormStringKey(id, CSemanticFormKey::Unset));
    return true;
  }
  std::uint32_t bits = 0;
  forms_.GetClassBits(entry->key, bits);
  token.SetInfo(entry->key);
  token.SetSemanticId(SemanticIdOfIndex(entry->key.GetSemanticIndex()));
  token.SetClassBits(bits);
  token.SetSeveralForms(forms_.HasSeveralForms(entry->key));
  // With several forms the key is worked out by forms_ from the entry and the word's id; with a
  // single form the word's id and form 0 are enough.
  if (token.HasSeveralForms()) {
    CNormStringKey key;
    forms_.NormalizeKey(entry->key, id, key);
    token.SetKey(key);
  } else {
    token.SetKey(CNormStringKey(id, 0));
  }
  return true;
}

int CSemanticStringTable::GetTokenDirectionalId(const CParseToken& token) const {
  if (!token.HasClassBit(WordClass::MayBeDirectional)) return -1;
  // The id on the token can be used directly for a plain word. An alias carries the id of the
  // alias entry, not of the word it stands for, so it is resolved in the class by its text. The
  // suffix and unit lookups below work the same way.
  if (!token.IsAlias() && token.GetSemanticId() != -1) return token.GetSemanticId();
  return GetSemanticIdInClass(FindEntry(token.GetText()), WordClass::Directional);
}

int CSemanticStringTable::GetTokenSuffixId(const CParseToken& token) const {
  if (!token.HasClassBit(WordClass::MayBeSuffix)) return -1;
  if (!token.IsAlias() && token.GetSemanticId() != -1) return token.GetSemanticId();
  return GetSemanticIdInClass(FindEntry(token.GetText()), WordClass::Suffix);
}

int CSemanticStringTable::GetTokenUnitDesignatorId(const CParseToken& token) const {
  if (!token.IsBoxOrUpWord()) return -1;
  if (!token.IsAlias() && token.GetSemanticId() != -1) return token.GetSemanticId();
  return GetSemanticIdInClass(FindEntry(token.GetText()), WordClass::Unit);
}

// Unlike the three lookups above, this does not resolve an alias through the table; two fixed
// texts get the id directly and any other alias gives -1.
int CSemanticStringTable::GetTokenMailstopId(const CParseToken& token) const {
  if (!token.IsMailstopWord()) return -1;
  if (!token.IsAlias() && token.GetSemanticId() != -1) return token.GetSemanticId();
  if (token.GetText() == "MAILSTOP" || token.GetText() == "MSC") return 1627;
  return -1;
}

// Two aliases or two plain words are compared by their keys. With one of each, they are equal when
// a form of the alias leads to the semantic entry of the plain word.
bool CSemanticStringTable::TokensSemanticallyEqual(const CParseToken& a, const CParseToken& b) const {
  if (a.IsAlias() == b.IsAlias()) return TokenKeysEqual(a, b);
  const CParseToken& alias = a.IsAlias() ? a : b;
  const CParseToken& plain = a.IsAlias() ? b : a;
  // Without this test a form whose entry has no id, also -1, would match a plain word that has
  // none.
  if (plain.GetSemanticId() == -1) return false;
  for (int f = 0; f < forms_.GetFormCount(alias.GetInfo()); ++f) {
    std::int32_t id = -1;
    if (!forms_.GetFormAt(alias.GetInfo(), f, id)) continue;
    const CSemanticStringEntry* entry = GetEntryOfId(id);
    if (entry != nullptr && SemanticIdOfIndex(entry->key.GetSemanticIndex()) == plain.GetSemanticId()) return true;
  }
  return false;
}

// Makes the token from the key's text alone, so keys with the same text give equal tokens. A
// failed lookup is not an error: the token then has its text but no key from the table.
std::shared_ptr<CParseToken> CSemanticStringTable::BuildToken(const CNormStringKey& key) const {
  auto token = std::make_shared<CParseToken>();
  token->SetText(GetKeyText(key));
  LookupToken(*token, false);
  // Shared tokens are read by many threads: fill the character caches now,
  // so that nobody writes into them later.
  token->FillCharacterTests();
  return token;
}

// Numbers and ordinals go to a map that is purged of idle tokens; words of the table get one
// lasting slot each; anything else is built anew on each call. BuildToken runs with a lock held,
// so it must not come back to this method.
std::shared_ptr<CParseToken> CSemanticStringTable::GetTokenForKey(const CNormStringKey& key) const {
  const std::int32_t id = key.GetId();
  if (id >= 0 && id <= NormStringIds::LastOrdinal) {
    std::lock_guard<std::mutex> guard(numberLock_);
    const std::int64_t now = platform::SystemTime100ns();
    const auto found = numberCache_.find(key);
    if (found != numberCache_.end()) {
      found->second.lastUse = now;
      return found->second.token;
    }
    if (lastPurge_ == 0) lastPurge_ = now;
    // Purging happens on a miss and at most about once a minute. A token last used 61 seconds ago
    // is dropped then, but callers that still hold it keep it alive through their shared pointer.
    if (now - kNumberCacheIdleTicks > lastPurge_) {
      std::erase_if(numberCache_, [now](const auto& entry) { return entry.second.lastUse <= now - kNumberCacheIdleTicks; });
      lastPurge_ = now;
    }
    auto token = BuildToken(key);
    numberCache_[key] = NumberCacheEntry{now, token};
    return token;
  }

  std::int32_t index = 0;
  // The slot belongs to the text the key stands for, not to the key's own id, so different keys
  // with one text share a token.
  if (!DataFiles::NormStringIdToTableIndex(GetKeyTextId(key), index) || index >= stringCount_) {
    return BuildToken(key);
  }
  const auto slot = static_cast<std::size_t>(index);
  // A flag seen as set guarantees that the slot's pointer is visible too, because it is stored
  // after the slot is written. The slot then stays unchanged until Reset, so it can be read
  // without the lock.
  if (tokenFilled_[slot].load(std::memory_order_acquire)) return tokenSlots_[slot];
  std::lock_guard<std::mutex> guard(tokenLock_);
  // Another thread may have filled the slot while this one waited. The lock already orders the
  // two, so a relaxed read is enough.
  if (!tokenFilled_[slot].load(std::memory_order_relaxed)) {
    tokenSlots_[slot] = BuildToken(key);
    tokenFilled_[slot].store(true, std::memory_order_release);
  }
  return tokenSlots_[slot];
}

// The process-wide table.

CGenericError& CreateSemanticStringTable(DataFiles::CStringTableFile& file, CGenericError& error) {
  error = CGenericError();
  CSemanticStringTable* loaded = publishedTable.load(std::memory_order_acquire);
  if (loaded == nullptr) {
    std::lock_guard<std::mutex> guard(semanticStringTableLock);
    // Checked again under the lock, since another thread may have finished loading meanwhile. This
    // thread then goes on to the release check below.
    loaded = publishedTable.load(std::memory_order_acquire);
    if (loaded == nullptr) {
      std::unique_ptr<CSemanticStringTable> table;
      try {
        table = std::make_unique<CSemanticStringTable>();
      } catch (const std::bad_alloc&) {
        error = CGenericError::CGenericErrorWithTextAndCode(ErrorType::OutOfMemory, "Out of Memory",
                                                            ErrorHandling::ResultCode::OutOfMemory);
        return error;
      }
      error = table->Load(file);
      // Nothing has been published yet: the table is freed here and a later call can try again.
      if (error.IsError()) return error;
      CSemanticStringTable* raw = table.release();
      semanticStringTableHolder = SemanticStringTableHolder(raw, SemanticStringTableDeleter{&DestroyTable});
      // Stored after the load is complete, so a thread that sees the pointer also sees the full
      // content. The holder has taken ownership just before.
      publishedTable.store(raw, std::memory_order_release);
      DataFiles::SetSemanticKeyNormalizer(raw);
      return error;
    }
  }
  // A table is loaded: it must be the one of the file's release.
  std::int32_t count = 0;
  std::int32_t blobLength = 0;
  // The file's directory has to be read for its counts, although its texts are not needed.
  if (file.ReadDirectory(error, count, blobLength).IsError()) return error;
  const CStringTableRelease opened = CStringTableRelease::Of(file);
  if (!(opened == loaded->GetRelease())) error = ReleaseMismatch(loaded->GetRelease(), opened);
  return error;
}

// Gives null when no table is loaded. The caller does not own the result and must not delete it.
CSemanticStringTable* GetSemanticStringTable() { return publishedTable.load(std::memory_order_acquire); }

}  // namespace AddressMatching::Parsing
