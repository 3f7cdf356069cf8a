#pragma once
// The LACSLink engine: the files of the directory named by LLKPATH, opened
// together and closed together; the per-prefix indexes and group caches of
// the three grouped text files; the hint words; the header's data date; and
// the probe through the six hash tables along a chain of digests. There is
// one engine per process, called directly (it has no numbered entry).

#include <cstddef>
#include <cstdint>

namespace zemmitt {

inline constexpr std::size_t LLK_ERROR_TEXT_MAX = 256;
inline constexpr std::size_t LLK_FOOTNOTE_MAX = 8;
inline constexpr int LLK_HASH_TABLES = 6;
inline constexpr std::size_t LLK_DIGEST_SIZE = 20;
inline constexpr int LLK_HINT_WORDS_MAX = 255;
inline constexpr std::size_t LLK_HINT_WORD_MAX = 8;

// The query of one conversion.
struct LLK_QUERY {
  char dline[65];   // the delivery line the key is built from
  char marked[65];  // the delivery line with its unit designator replaced by "#"
  char zip[6];
  char key[56];
};

// Result flags of a conversion.
enum LlkResultFlag : std::uint32_t {
  LLK_FLAG_NO_RECORD = 0x0008,      // no ZIP+4 record for the new code
  LLK_FLAG_VALUE_NINE = 0x0020,     // the record carries 9 instead of a new address
  LLK_FLAG_NOT_CHOSEN = 0x0040,     // several records and none could be chosen
  LLK_FLAG_NOT_SUBMITTED = 0x0080,  // no attempt was possible
  LLK_FLAG_SECONDARY_DROPPED = 0x0200,
  LLK_FLAG_CHOSEN_BY_SECONDARY = 0x0400,
  LLK_FLAG_TRANSLATED = 0x0800,     // the new code went through llk_x11
  LLK_FLAG_FOUND = 0x8000,
};

// The result of one conversion.
struct LLK_RESULT {
  std::uint8_t verify;  // the street name must be checked first
  std::uint32_t flags;  // LlkResultFlag
  std::uint8_t digests[LLK_HASH_TABLES][LLK_DIGEST_SIZE];  // digest 0 set before a probe
  std::uint8_t probe[LLK_HASH_TABLES];                     // one result byte per table
  std::uint8_t hint_code;
  char hint[LLK_HINT_WORD_MAX + 1];  // the new secondary number or hint text
  char new_code[12];                 // the new delivery-point code, 11 digits
  char translated[12];               // the new code as llk_x11 translates it
  std::uint64_t value;
};

// A record of llk_strname.txt as the group cache holds it: each field
// terminated, trailing white space removed.
struct LLK_STREET {
  char zip[6];
  char predir[3];
  char name[29];
  char suffix[5];
  char postdir[3];
};
static_assert(sizeof(LLK_STREET) == 46, "a cached street record is 46 bytes");

// Opens every file of the engine from LLKPATH and builds its indexes; 0
// opened, -1 failed with the error text set. A failed open leaves the files
// opened so far to the next open or close.
int llk_open();
// Closes the files and forgets what the open read and the last lookup's
// footnote; the error text stays for the host to read.
int llk_close();
const char* llk_error_text();
void llk_set_error_text(const char* text);
// 1 when the engine is open and the first six characters of its data date
// equal those of text.
int llk_data_date_matches(const char* text);
const char* llk_data_date();
int llk_is_unavailable();
void llk_set_unavailable(int flag);
int llk_is_open();
// Copies the footnote text with its terminator; -1 for a null destination.
int llk_copy_footnote(char* destination);
void llk_set_footnote(const char* text);

// The process-wide query and result records.
LLK_QUERY& llk_query();
LLK_RESULT& llk_result();

// Probes the six tables with the digest chain of the result record (digest
// 0 set by the caller): 1 found with the six result bytes set, 0 not (also
// after a failed read, with the error text set).
int llk_probe();
// The placement code of a nine-character ZIP+4 key, 0 when none.
int llk_leftrite_code(const char* key);
// Translates the first 11 characters of the result's new code into its
// translated code; 0 when stored, 1 when not.
int llk_translate_x11();
// The street-list comparison over the group of the query's ZIP Code; 0 when
// its prefix has no records or the group cannot be read.
int llk_load_strname_group(const LLK_QUERY& query);
// Hint word code (1-based), null when there is none.
const char* llk_hint_word(int code);
int llk_hint_count();

// 1 when each of the first length characters is a letter, a digit, a blank
// (length 0 gives 1; a null text gives 0).
int llk_all_letters(const char* text, int length);
int llk_all_digits(const char* text, int length);
int llk_all_blanks(const char* text, int length);
// The start of the next line (after the next line feed), or the end of text.
const char* llk_next_line(const char* text);

}  // namespace zemmitt
