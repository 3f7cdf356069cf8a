#pragma once
// The five SuiteLink data-file modules besides the LCD table: the frame they
// share (path, file, sizes, option word, status) and what each member adds.
// The nine list and the suite file are searched in their files (through an
// optional record cache); the two word lists and the header are loaded
// whole at open.

#include <cstdint>
#include <cstdio>
#include <vector>

namespace zemmitt {

inline constexpr std::size_t kSlkPathSize = 1024;

// Option word bits of modules 1-5.
inline constexpr std::uint32_t kSlkUseCache = 0x1;
inline constexpr std::uint32_t kSlkPathValid = 0x2;

// Frame flags.
inline constexpr std::uint32_t kSlkSettingAll = 0x4;
inline constexpr std::uint32_t kSlkSearchPending = 0x10;
inline constexpr std::uint32_t kSlkRecordFound = 0x20;

struct slk_module {
  std::int32_t status = 0;
  std::uint32_t flags = 0;
  char path[kSlkPathSize] = {};
  std::FILE* file = nullptr;
  std::vector<unsigned char> cache;
  std::uint32_t record_length = 0;
  std::uint32_t record_count = 0;
  std::uint64_t file_size = 0;
  std::uint32_t options = 0;
};

// The word trie of the two word lists: 37 children per row, 16-bit node
// numbers, rows shared once loading ends.
inline constexpr int kSlkTrieSymbols = 37;
inline constexpr std::uint32_t kSlkTrieMaxNodes = 65536;  // node numbers 0-65,535
inline constexpr std::uint32_t kSlkTrieGrowth = 1024;

struct word_trie {
  std::vector<std::uint16_t> rows;   // kSlkTrieSymbols children per row
  std::vector<std::uint16_t> map;    // row of each node
  std::vector<std::uint16_t> marks;  // per node: 1 (noise) or a value number (normal)
  std::uint32_t node_count = 0;      // highest node number in use
  std::uint32_t capacity = 0;
  bool shared = false;               // rows shared: walk through the map
};

inline constexpr std::size_t kSlkWordSize = 32;       // at most 31 characters asked
inline constexpr std::size_t kSlkNormalFormSize = 32;  // at most 20 characters kept
inline constexpr std::size_t kSlkNormalWidth = 20;

struct nine_list {
  slk_module frame;
  char text[10] = {};  // the 9-digit search text
};

struct noise_list {
  slk_module frame;
  word_trie trie;
  char work[kSlkWordSize] = {};
  int answer = 0;
};

struct normal_list {
  slk_module frame;
  word_trie trie;
  std::vector<char> values;  // kSlkNormalFormSize bytes per entry
  std::uint32_t value_count = 0;
  char work[kSlkWordSize] = {};
  const char* found = nullptr;
};

inline constexpr std::uint32_t kSlkSuiteRecordLength = 22;

struct suite_file {
  slk_module frame;
  unsigned char key[16] = {};
  std::uint32_t first_hit = 0;
  std::uint32_t hit_count = 0;
  char unit[5] = {};
  char secondary[9] = {};
};

inline constexpr int kSlkHeaderSlots = 14;
inline constexpr int kSlkHeaderLineWidth = 80;
inline constexpr int kSlkHeaderFields = 20;
inline constexpr int kSlkHeaderDataFiles = 6;

struct header_file {
  slk_module frame;
  char lines[kSlkHeaderSlots][kSlkHeaderLineWidth] = {};
  const char* fields[kSlkHeaderFields] = {};
  std::int32_t widths[kSlkHeaderFields] = {};
  bool fields_set = false;
};

// The kinds of member, which differ in file name, default record length,
// chunk minimum and what open loads.
enum class SlkMember { kNine, kNoise, kNormal, kSuite, kHeader };

// ---- the frame ----

// Builds and checks the path of the member's file in directory; an open
// module keeps its path. With kSlkSettingAll in the frame's flags a missing
// file empties the path, else the path is cut back to the directory. A
// composed path of 1,024 characters or more is refused the same way.
void slk_module_set_path(slk_module* module, SlkMember member, const char* directory);
void slk_module_set_options(slk_module* module, std::uint32_t options);
bool slk_module_is_open(const slk_module* module);
// Closes the file and frees the cache; the path and option word stay, the
// status and flags are cleared.
void slk_module_close(slk_module* module);
// Opens the file, learns its size and record length and, for the nine
// list and the suite file, sets up the cache. True when the file is open.
// An attempt on a closed module replaces the status of an earlier one.
bool slk_module_open_file(slk_module* module, SlkMember member);
// Reads record n into out (at least the record length): from the cache
// when it holds the record, else from the file (filling the cache). False
// when the record lies past the file or the read fails.
bool slk_module_read_record(slk_module* module, std::uint32_t n, unsigned char* out);
// Loads the whole file chunk by chunk, handing each whole record to load.
// Status 7 when a chunk yields fewer whole-record bytes than minimum.
void slk_module_load(slk_module* module, std::uint32_t minimum, void (*load)(void* owner, const unsigned char* record,
                                                                            std::uint32_t length),
                     void* owner);

// The default record length of a member and its file name.
const char* slk_member_file_name(SlkMember member);

// ---- nine list ----

bool slk_nine_open(nine_list* list);
void slk_nine_close(nine_list* list);
// Sets the 9-digit text from at most the first 9 input characters and
// searches the file when the text changed; 1 when the ZIP+4 is listed.
int slk_nine_set_and_search(nine_list* list, const char* text);

// ---- suite file ----

bool slk_suite_open(suite_file* file);
void slk_suite_close(suite_file* file);
// The number of records whose first 8 bytes equal key.
std::uint32_t slk_suite_find(suite_file* file, const unsigned char* key);
// Unit and secondary of hit n (0 to count - 1); false when it cannot be read.
bool slk_suite_hit(suite_file* file, std::uint32_t n);

// ---- header ----

bool slk_header_open(header_file* header);
void slk_header_close(header_file* header);
// Points fields 17-19 at the line of data file (0-5; another number gives
// the empty slot 0).
void slk_header_view(header_file* header, std::int64_t data_file);
const char* slk_header_field_name(std::int64_t field);
// The number of the tag a line starts with (1-13), 0 for none.
int slk_header_tag(const unsigned char* line, std::size_t length);

// ---- word lists ----

bool slk_noise_open(noise_list* list);
void slk_noise_close(noise_list* list);
// 1 when word is in the list; a null word answers the last answer again.
int slk_is_noise(noise_list* list, const char* word);

bool slk_normal_open(normal_list* list);
void slk_normal_close(normal_list* list);
// which 1: the normal form of word or null; 0: the upper-cased work copy;
// another: an empty text.
const char* slk_normal_form(normal_list* list, int which, const char* word);

// The trie itself (for the word lists and their tests).
void slk_trie_clear(word_trie* trie);
// False (status 11 for the caller) when the trie cannot grow: memory, or
// more nodes than 16-bit numbers can name.
bool slk_trie_insert(word_trie* trie, const char* word, std::size_t length, std::uint16_t mark);
// Stores identical rows once and maps each node to its row.
void slk_trie_share_rows(word_trie* trie);
// The mark of the node that word (at most 31 characters after the work-copy
// rules, written into work) reaches, 0 when the walk ends early.
std::uint16_t slk_trie_lookup(const word_trie* trie, const char* word, char* work);
int slk_trie_symbol(char c);

}  // namespace zemmitt
