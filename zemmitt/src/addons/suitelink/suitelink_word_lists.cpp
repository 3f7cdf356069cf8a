// The SuiteLink word lists: the noise list and the normal list, both
// loaded at open into a word trie whose childless rows are stored once.
#include <cstring>
#include <new>

#include "addons/dpv/dpv_data_file.h"
#include "addons/suitelink/suitelink_modules.h"
#include "platform/ascii.h"

namespace zemmitt {
namespace {

constexpr std::uint32_t kSlkNoiseMinimum = 22;
constexpr std::uint32_t kSlkNormalMinimum = 42;
// A value's number is stored as the 16-bit mark of its word, and mark 0 means no word, so 65,535
// distinct values are the most a list can name.
constexpr std::uint32_t kSlkMaxValueNumber = 65535;

// Works from the end backwards, so blanks inside the text stay; an all-blank field gives 0.
std::size_t slk_words_trimmed_length(const unsigned char* text, std::size_t length) {
  while (length > 0 && platform::ascii::IsSpace(static_cast<char>(text[length - 1]))) --length;
  return length;
}

// The pointer goes straight into the rows vector, so a later slk_trie_reserve can leave it
// dangling: take the row again after any growth.
std::uint16_t* slk_trie_row(word_trie* trie, std::uint32_t row) {
  return trie->rows.data() + std::size_t{row} * kSlkTrieSymbols;
}

// Raises the capacity to hold wanted nodes, in steps of 1,024, at most
// 65,536 nodes; new places are zero.
bool slk_trie_reserve(word_trie* trie, std::uint32_t wanted) {
  if (wanted <= trie->capacity) return true;
  // Rounds up to a whole step: 1 wanted node gives 1,024 places, 1,025 give 2,048.
  std::uint32_t capacity = (wanted + kSlkTrieGrowth - 1) / kSlkTrieGrowth * kSlkTrieGrowth;
  if (capacity > kSlkTrieMaxNodes) capacity = kSlkTrieMaxNodes;
  try {
    trie->rows.resize(std::size_t{capacity} * kSlkTrieSymbols, 0);
    trie->map.resize(capacity, 0);
    trie->marks.resize(capacity, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Set only once all three tables have grown, so a failed growth leaves the old capacity in force
  // and the next call tries again.
  trie->capacity = capacity;
  return true;
}

// Called by slk_module_load for a record, with the list as owner. The mark 1 only has to differ
// from 0; a failed insert shows up in the frame's status, which slk_noise_open tests after the
// load.
void slk_noise_load_record(void* owner, const unsigned char* record, std::uint32_t length) {
  auto* list = static_cast<noise_list*>(owner);
  const std::size_t word = slk_words_trimmed_length(record, length);
  if (!slk_trie_insert(&list->trie, reinterpret_cast<const char*>(record), word, 1))
    list->frame.status = kEngineNoMemory;
}

// The number of the value entry holding form (20 bytes, zero-padded):
// an equal entry from the last one down, else a new entry; 0 when the
// table is full.
std::uint32_t slk_normal_value_number(normal_list* list, const char* form) {
  for (std::uint32_t n = list->value_count; n > 0; --n) {
    // Entry n lies at index n - 1, because number 0 is kept for failure. Only the form's width is
    // compared, which works because callers pad it with zeros.
    if (std::memcmp(list->values.data() + std::size_t{n - 1} * kSlkNormalFormSize, form, kSlkNormalWidth) == 0)
      return n;
  }
  const std::size_t at = std::size_t{list->value_count} * kSlkNormalFormSize;
  // The table was sized for one entry per announced record, so the second test stops a load that
  // delivers more distinct forms than that.
  if (list->value_count >= kSlkMaxValueNumber || at + kSlkNormalFormSize > list->values.size()) return 0;
  std::memcpy(list->values.data() + at, form, kSlkNormalWidth);
  return ++list->value_count;
}

void slk_normal_load_record(void* owner, const unsigned char* record, std::uint32_t length) {
  auto* list = static_cast<normal_list*>(owner);
  // The word takes the first 20 bytes and its form the next 20; later bytes are ignored. A 33-byte
  // record has a 20-byte word field and a 13-byte form field, while a 12-byte record has a short
  // word and an all-zero form.
  const std::size_t line = length < 2 * kSlkNormalWidth ? length : 2 * kSlkNormalWidth;
  const std::size_t word_width = line < kSlkNormalWidth ? line : kSlkNormalWidth;
  const std::size_t word = slk_words_trimmed_length(record, word_width);
  char form[kSlkNormalWidth] = {};
  if (line > kSlkNormalWidth) {
    const std::size_t form_length = slk_words_trimmed_length(record + kSlkNormalWidth, line - kSlkNormalWidth);
    std::memcpy(form, record + kSlkNormalWidth, form_length);
  }
  // The form gets its number first, since that number is the mark stored for the word. When a word
  // comes twice, the later record's mark replaces the earlier one.
  const std::uint32_t number = slk_normal_value_number(list, form);
  if (number == 0 ||
      !slk_trie_insert(&list->trie, reinterpret_cast<const char*>(record), word, static_cast<std::uint16_t>(number)))
    list->frame.status = kEngineNoMemory;
}

void slk_normal_free_tables(normal_list* list) {
  slk_trie_clear(&list->trie);
  list->values.clear();
  list->values.shrink_to_fit();
  list->value_count = 0;
  // found points into values, so it must not outlive them.
  list->found = nullptr;
}

}  // namespace

// ---- the trie ----

int slk_trie_symbol(char c) {
  // Digits take symbols 1 to 10 and letters 11 to 36 in either case: '7' is 8, 'C' and 'c' are
  // both 13. Other characters share symbol 0, so words that differ only in punctuation follow the
  // same path.
  if (platform::ascii::IsDigit(c)) return 1 + (c - '0');
  if (platform::ascii::IsUpper(c)) return 11 + (c - 'A');
  if (platform::ascii::IsLower(c)) return 11 + (c - 'a');
  return 0;
}

void slk_trie_clear(word_trie* trie) { *trie = word_trie{}; }

bool slk_trie_insert(word_trie* trie, const char* word, std::size_t length, std::uint16_t mark) {
  // Once rows are shared, a node's number no longer tells where its row lies, and a write into the
  // common childless row would give many nodes the same child.
  if (trie->shared) return false;
  // Makes sure that the root, node 0, has a row before the walk reads it.
  if (!slk_trie_reserve(trie, 1)) return false;
  std::uint32_t node = 0;
  std::size_t at = 0;
  for (; at < length; ++at) {
    const std::uint16_t child = slk_trie_row(trie, node)[slk_trie_symbol(word[at])];
    // Zero can mean "no child" because the root is never a child.
    if (child == 0) break;
    node = child;
  }
  // Node numbers are 16 bits: a list that would need more nodes fails.
  const std::uint64_t last = std::uint64_t{trie->node_count} + (length - at);
  if (last >= kSlkTrieMaxNodes) return false;
  // Counts the whole word, not just its new tail, plus one for the root, which node_count leaves
  // out: 10 nodes and a 3-letter word ask for 14 places.
  const std::uint64_t wanted = std::uint64_t{trie->node_count} + length + 1;
  if (!slk_trie_reserve(trie, static_cast<std::uint32_t>(wanted < kSlkTrieMaxNodes ? wanted : kSlkTrieMaxNodes)))
    return false;
  for (; at < length; ++at) {
    const std::uint32_t child = ++trie->node_count;
    slk_trie_row(trie, node)[slk_trie_symbol(word[at])] = static_cast<std::uint16_t>(child);
    node = child;
  }
  // Only the last node is marked, so a prefix of a word is not itself found unless it was inserted
  // too.
  trie->marks[node] = mark;
  return true;
}

// Every node but the root is the child of exactly one row entry, so two
// rows with a child are never equal: the equal rows are the childless ones,
// which end up as one stored row.
void slk_trie_share_rows(word_trie* trie) {
  if (trie->capacity == 0 || trie->shared) return;
  std::uint32_t stored = 0;
  std::int64_t empty_row = -1;
  for (std::uint32_t node = 0; node <= trie->node_count; ++node) {
    const std::uint16_t* row = slk_trie_row(trie, node);
    bool childless = true;
    for (int s = 0; s < kSlkTrieSymbols && childless; ++s) childless = row[s] == 0;
    if (childless && empty_row >= 0) {
      trie->map[node] = static_cast<std::uint16_t>(empty_row);
      continue;
    }
    // stored never passes node, so moving a row down overwrites only rows that were already
    // handled.
    if (stored != node) std::memmove(slk_trie_row(trie, stored), row, sizeof(std::uint16_t) * kSlkTrieSymbols);
    if (childless) empty_row = stored;
    // With AT and AN inserted, the nodes are root, A, T and N. T's row is kept as the common
    // childless row 2 and N is mapped to it: three rows serve four nodes. Marks stay per node, so
    // T and N remain distinct words.
    trie->map[node] = static_cast<std::uint16_t>(stored);
    ++stored;
  }
  trie->rows.resize(std::size_t{stored} * kSlkTrieSymbols);
  trie->rows.shrink_to_fit();
  trie->shared = true;
}

// Leaves the trimmed, upper-case word in work, which must have room for kSlkWordSize bytes; a
// longer word is cut, not refused. Returns the word's mark, or 0 when it is not in the list.
std::uint16_t slk_trie_lookup(const word_trie* trie, const char* word, char* work) {
  std::memset(work, 0, kSlkWordSize);
  if (word == nullptr) word = "";
  while (platform::ascii::IsSpace(*word)) ++word;
  std::size_t n = 0;
  for (; n < kSlkWordSize - 1 && word[n] != '\0'; ++n)
    work[n] = platform::ascii::IsLower(word[n]) ? static_cast<char>(word[n] - 'a' + 'A') : word[n];
  while (n > 0 && platform::ascii::IsSpace(work[n - 1])) work[--n] = '\0';
  // Tested only after work is filled, because slk_normal_form hands out work even when the trie is
  // empty.
  if (trie->capacity == 0) return 0;
  std::uint32_t node = 0;
  for (std::size_t at = 0; at < n; ++at) {
    const std::uint32_t row = trie->shared ? trie->map[node] : node;
    const std::uint16_t child = trie->rows[std::size_t{row} * kSlkTrieSymbols + slk_trie_symbol(work[at])];
    if (child == 0) return 0;
    node = child;
  }
  return trie->marks[node];
}

// ---- noise list ----

bool slk_noise_open(noise_list* list) {
  if (list->frame.file != nullptr) return true;
  if (!slk_module_open_file(&list->frame, SlkMember::kNoise)) return false;
  slk_module_load(&list->frame, kSlkNoiseMinimum, slk_noise_load_record, list);
  slk_trie_share_rows(&list->trie);
  if (list->frame.status == kEngineOk) return true;
  // Kept across the close, so that the caller can still read why the open failed.
  const std::int32_t status = list->frame.status;
  slk_noise_close(list);
  list->frame.status = status;
  return false;
}

void slk_noise_close(noise_list* list) {
  slk_module_close(&list->frame);
  slk_trie_clear(&list->trie);
}

int slk_is_noise(noise_list* list, const char* word) {
  // A null word repeats the answer for the last word asked about.
  if (word == nullptr) return list->answer;
  list->answer = slk_trie_lookup(&list->trie, word, list->work) != 0 ? 1 : 0;
  return list->answer;
}

// ---- normal list ----

bool slk_normal_open(normal_list* list) {
  if (list->frame.file != nullptr) return true;
  if (!slk_module_open_file(&list->frame, SlkMember::kNormal)) return false;
  try {
    // One entry per record is the upper bound, reached when no two records share a form; the
    // unused rest is cut off after the load.
    list->values.assign(std::size_t{list->frame.record_count} * kSlkNormalFormSize, 0);
  } catch (const std::bad_alloc&) {
    list->frame.status = kEngineNoMemory;
  }
  list->value_count = 0;
  if (list->frame.status == kEngineOk) slk_module_load(&list->frame, kSlkNormalMinimum, slk_normal_load_record, list);
  if (list->frame.status == kEngineOk) {
    list->values.resize(std::size_t{list->value_count} * kSlkNormalFormSize);
    list->values.shrink_to_fit();
    slk_trie_share_rows(&list->trie);
    return true;
  }
  const std::int32_t status = list->frame.status;
  slk_normal_close(list);
  list->frame.status = status;
  return false;
}

void slk_normal_close(normal_list* list) {
  slk_module_close(&list->frame);
  slk_normal_free_tables(list);
}

// Each call looks the word up afresh and overwrites work and found. Selector 1 gives the listed
// form, or null when the word has none, and 0 gives the cleaned word; both point into the list and
// last no longer than its next lookup or close.
const char* slk_normal_form(normal_list* list, int which, const char* word) {
  const std::uint16_t number = slk_trie_lookup(&list->trie, word, list->work);
  list->found = number != 0 && number <= list->value_count
                    ? list->values.data() + (std::size_t{number} - 1) * kSlkNormalFormSize
                    : nullptr;
  if (which == 1) return list->found;
  if (which == 0) return list->work;
  return "";
}

}  // namespace zemmitt
