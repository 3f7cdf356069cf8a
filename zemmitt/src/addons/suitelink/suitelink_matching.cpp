// SuiteLink matching: the firm name cut into sorted tokens, the ZIP+4
// checked in the nine list and mapped through the LCD table, the digest of
// the delivery-point key and a 40-character name looked up in the suite
// file, and the vote of the single tokens when the whole name gives no
// single answer.
#include <cstdio>
#include <cstring>

#include "addons/suitelink/suitelink_engine.h"
#include "platform/ascii.h"

namespace zemmitt {
namespace {

// The values are the column numbers of kSlkScanNext, so their order must match the table.
enum SlkCharClass { kSlkWhite, kSlkDigitClass, kSlkLetterClass, kSlkOther };

SlkCharClass slk_char_class(char c) {
  if (platform::ascii::IsSpace(c)) return kSlkWhite;
  if (platform::ascii::IsDigit(c)) return kSlkDigitClass;
  if (platform::ascii::IsLetter(c)) return kSlkLetterClass;
  return kSlkOther;
}

// Scanner states 1-6 (0 = start); -1 ends the token.
constexpr int kSlkScanNext[7][4] = {
    // white, digit, letter, other
    {4, 3, 2, 1},     // start
    {-1, -1, -1, 1},  // 1 SYMBOL
    {-1, 5, 2, -1},   // 2 ALPHA
    {-1, 3, 6, -1},   // 3 DIGIT
    {4, -1, -1, -1},  // 4 WSPACE
    {-1, 5, 6, -1},   // 5 ALPHANUM
    {-1, 6, 6, -1},   // 6 ALPHANUM
};
// Indexed by scanner state. States 5 and 6 differ only in whether the token mixed letters first or
// digits first, and give the same type.
constexpr SlkTokenType kSlkStateType[7] = {SLK_NONE,  SLK_SYMBOL,   SLK_ALPHA,   SLK_DIGIT,
                                           SLK_WSPACE, SLK_ALPHANUM, SLK_ALPHANUM};

// Position and length refer to the upper-cased work buffer. The single flag stays true while
// further single characters are joined on, so length can grow past 1.
struct SlkStoredToken {
  std::size_t position;
  std::size_t length;
  bool single;  // counts as a one-character token
};

char slk_upper_char(char c) { return platform::ascii::IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// Writes text into the name field of the hash input, blank-padded, never
// past its 40 columns.
void slk_put_name(unsigned char* field, const char* text, std::size_t* column) {
  for (; *text != '\0' && *column < kSlkNameFieldWidth; ++text) field[(*column)++] = static_cast<unsigned char>(*text);
}

// Fills bytes 8 to 47 of the hash input, behind the 8 key bytes. A negative only_token writes all
// tokens with one blank between them; since the tokens are kept sorted, "SMITH BAKER" and "BAKER
// SMITH" give the same field. The blanks are set first, so nothing of an earlier, longer name
// remains to change the digest.
void slk_fill_name_field(slk_engine* engine, std::int64_t only_token) {
  unsigned char* field = engine->hash_input + 8;
  std::memset(field, ' ', kSlkNameFieldWidth);
  std::size_t column = 0;
  if (only_token >= 0) {
    slk_put_name(field, engine->tokens[only_token], &column);
    return;
  }
  for (std::uint32_t t = 0; t < engine->token_count; ++t) {
    if (t > 0) slk_put_name(field, " ", &column);
    slk_put_name(field, engine->tokens[t], &column);
  }
}

// Digests the hash input and looks the first 8 digest bytes up; the number
// of hits.
std::uint32_t slk_look_up_hash(slk_engine* engine) {
  sha256_object_update(&engine->digest, engine->hash_input, kSlkHashInputSize);
  const std::uint8_t* digest = sha256_object_digest(&engine->digest);
  return slk_suite_find(&engine->suites, digest);
}

// The slots point into the candidate, not to copies, so they hold only until the candidate list
// changes. Null clears both, which slk_found reads as no answer.
void slk_answer(slk_engine* engine, const slk_candidate* candidate) {
  engine->slots[kSlkUnitSlot] = candidate != nullptr ? candidate->unit : nullptr;
  engine->slots[kSlkSecondarySlot] = candidate != nullptr ? candidate->secondary : nullptr;
}

// The votes a pair needs: 2 for two or three tokens, 3 for four, 4 for five or more. The query
// does not vote with fewer than two tokens, so the zeros are not used there.
std::uint32_t slk_threshold(std::uint32_t tokens) {
  constexpr std::uint32_t kThresholds[6] = {0, 0, 2, 2, 3, 4};
  return kThresholds[tokens > 5 ? 5 : tokens];
}

// Looks up each token alone with the same key, and every hit adds one vote for its unit and
// secondary pair. A word that occurs twice in the firm name is stored twice and so votes twice.
// The answer is picked only after all insertions, because an insertion can shift the entries it
// would point to.
void slk_vote_by_token(slk_engine* engine) {
  for (std::uint32_t t = 0; t < engine->token_count; ++t) {
    slk_fill_name_field(engine, t);
    const std::uint32_t hits = slk_look_up_hash(engine);
    for (std::uint32_t n = 0; n < hits; ++n)
      if (slk_suite_hit(&engine->suites, n)) slk_add_candidate(engine, engine->suites.unit, engine->suites.secondary);
  }
  const std::uint32_t threshold = slk_threshold(engine->token_count);
  std::uint32_t best = 0;
  const slk_candidate* answer = nullptr;
  for (std::uint32_t c = 0; c < engine->candidate_count; ++c) {
    const slk_candidate& candidate = engine->candidates[c];
    if (candidate.count < threshold) continue;
    if (candidate.count > best) {
      answer = &candidate;
      best = candidate.count;
    } else {
      answer = nullptr;
    }
  }
  slk_answer(engine, answer);
}

// Builds the key from the primary number and the LCD text already set, so both inputs must be in
// place before the query. Without an LCD text the key is built from an empty one.
void slk_write_key(slk_engine* engine) {
  const char* lcd = engine->slots[kSlkLcdSlot];
  dp_key_set_zip4(&engine->key, lcd != nullptr ? lcd : "");
  dp_key_build(&engine->key);
  std::memcpy(engine->hash_input, dp_key_bytes(&engine->key)->value, 8);
  // Each call writes two digits and a null that the next call overwrites; the last null lands in
  // key_hex[16].
  for (int i = 0; i < 8; ++i) std::snprintf(engine->key_hex + 2 * i, 3, "%02X", engine->hash_input[i]);
}

}  // namespace

// Runs the state table until a character has no next state, so an unbroken run of letters and
// digits is one token. "1ST AVE" goes through states 3, 6, 6 and stops at the blank: SLK_ALPHANUM,
// length 3. An empty text gives SLK_NONE and length 0.
SlkTokenType slk_scan_token(const char* text, std::size_t length, std::size_t* token_length) {
  int state = 0;
  SlkTokenType type = SLK_NONE;
  std::size_t at = 0;
  *token_length = 0;
  while (at < length) {
    const int next = kSlkScanNext[state][slk_char_class(text[at])];
    if (next < 0) break;
    state = next;
    ++at;
    type = kSlkStateType[state];
    *token_length = at;
  }
  return type;
}

// Inserts in strcmp order, searching from the end, and keeps duplicates. Empty texts and tokens
// beyond the 1024th are dropped.
void slk_add_token(slk_engine* engine, const char* text) {
  if (text[0] == '\0' || engine->token_count >= kSlkMaxTokens) return;
  std::uint32_t place = engine->token_count;
  while (place > 0 && std::strcmp(engine->tokens[place - 1], text) > 0) --place;
  std::memmove(engine->tokens[place + 1], engine->tokens[place], (engine->token_count - place) * kSlkTokenSize);
  std::memset(engine->tokens[place], 0, kSlkTokenSize);
  // The slot was zeroed and the copy stops at 31 characters, so the token stays null-terminated.
  std::strncpy(engine->tokens[place], text, kSlkTokenSize - 1);
  ++engine->token_count;
}

// Cuts the name into upper-case words, drops noise words, replaces words by their normal form and
// stores them sorted. The firm slot keeps the name in its own case, trimmed and cut to 1023
// characters. A null name counts as empty and leaves no tokens.
void slk_tokenize(slk_engine* engine, const char* name) {
  engine->slots[kSlkFirmSlot] = engine->firm;
  engine->token_count = 0;
  std::memset(engine->tokens, 0, sizeof engine->tokens);
  std::memset(engine->firm, 0, sizeof engine->firm);
  char work[kSlkFirmSize] = {};
  if (name == nullptr) name = "";
  while (platform::ascii::IsSpace(*name)) ++name;
  std::size_t length = strnlen(name, kSlkFirmSize - 1);
  for (std::size_t i = 0; i < length; ++i) {
    engine->firm[i] = name[i];
    work[i] = slk_upper_char(name[i]);
  }
  while (length > 0 && platform::ascii::IsSpace(work[length - 1])) {
    --length;
    work[length] = '\0';
    engine->firm[length] = '\0';
  }
  // At most one stored token per two characters.
  SlkStoredToken stored[kSlkFirmSize / 2 + 1];
  std::size_t stored_count = 0;
  // In "A & B CO" the blanks and '&' become nulls, B moves next to A to form "AB", and "CO" is
  // stored by itself. In "AT&T" the T follows a longer word, so it starts a token of its own. The
  // nulls end each word in the buffer.
  for (std::size_t at = 0; at < length;) {
    std::size_t token_length = 0;
    const SlkTokenType type = slk_scan_token(work + at, length - at, &token_length);
    SlkStoredToken* last = stored_count > 0 ? &stored[stored_count - 1] : nullptr;
    if (type == SLK_WSPACE || type == SLK_SYMBOL) {
      std::memset(work + at, 0, token_length);
    } else if (token_length == 1 && last != nullptr && last->single) {
      // Runs of single characters join into one word.
      work[last->position + last->length] = work[at];
      work[at] = '\0';
      ++last->length;
    } else {
      stored[stored_count++] = {at, token_length, token_length == 1};
    }
    at += token_length;
  }
  for (std::size_t t = 0; t < stored_count; ++t) {
    // A single character that found no neighbour to join is dropped, like the T of "AT&T".
    if (stored[t].length == 1) continue;
    // A token longer than a token slot is cut to 31 characters.
    char token[kSlkTokenSize] = {};
    std::memcpy(token, work + stored[t].position, stored[t].length < kSlkTokenSize ? stored[t].length : kSlkTokenSize - 1);
    // The noise test sees the word as written, before its normal form is taken; a word with no
    // normal form is stored unchanged.
    if (slk_is_noise(&engine->noise, token) != 0) continue;
    const char* normal = slk_normal_form(&engine->normal, 1, token);
    slk_add_token(engine, normal != nullptr && normal[0] != '\0' ? normal : token);
  }
}

// Counts one vote for the pair. The list is sorted by secondary, then unit, so an equal pair can
// only sit just before the insertion place; it is counted there even when the list is full.
void slk_add_candidate(slk_engine* engine, const char* unit, const char* secondary) {
  auto greater = [&](const slk_candidate& c) {
    const int order = std::strcmp(c.secondary, secondary);
    return order > 0 || (order == 0 && std::strcmp(c.unit, unit) > 0);
  };
  std::uint32_t place = engine->candidate_count;
  while (place > 0 && greater(engine->candidates[place - 1])) --place;
  if (place > 0) {
    slk_candidate& before = engine->candidates[place - 1];
    if (std::strcmp(before.secondary, secondary) == 0 && std::strcmp(before.unit, unit) == 0) {
      ++before.count;
      return;
    }
  }
  // The list holds 512 pairs; further pairs are ignored.
  if (engine->candidate_count >= kSlkMaxCandidates) return;
  std::memmove(&engine->candidates[place + 1], &engine->candidates[place],
               (engine->candidate_count - place) * sizeof(slk_candidate));
  slk_candidate& entry = engine->candidates[place];
  std::memset(&entry, 0, sizeof entry);
  entry.count = 1;
  std::strncpy(entry.unit, unit, sizeof entry.unit - 1);
  std::strncpy(entry.secondary, secondary, sizeof entry.secondary - 1);
  ++engine->candidate_count;
}

void slk_set_primary(slk_engine* engine, const char* text) {
  dp_key_set_primary(&engine->key, text != nullptr ? text : "");
  engine->slots[kSlkPrimarySlot] = dp_key_primary(&engine->key);
}

// The nine list decides the flag that lets slk_query search. A listed ZIP+4 is looked up in the
// LCD table, an unlisted one is only set there. The LCD slot is read last, after the table has
// taken the new value.
void slk_set_zip(slk_engine* engine, const char* text) {
  if (slk_nine_set_and_search(&engine->nine, text) != 0) {
    engine->flags |= kSlkZipListed;
    lcd_interface(&engine->lcd, kLcdLookup, reinterpret_cast<std::intptr_t>(engine->nine.text), -1);
  } else {
    engine->flags &= ~kSlkZipListed;
    lcd_interface(&engine->lcd, kLcdSetZip4, reinterpret_cast<std::intptr_t>(engine->nine.text), -1);
  }
  engine->slots[kSlkZipSlot] = engine->nine.text;
  engine->slots[kSlkLcdSlot] = reinterpret_cast<const char*>(lcd_interface(&engine->lcd, kLcdText, 1, 0));
}

bool slk_found(const slk_engine* engine) {
  return engine->slots[kSlkUnitSlot] != nullptr && engine->slots[kSlkSecondarySlot] != nullptr;
}

// Returns 1 when a suite was found, else 0. The old answer is cleared and the key is written
// before the ZIP+4 check, so the key slots are filled even for an unlisted ZIP+4.
int slk_query(slk_engine* engine) {
  engine->candidate_count = 0;
  engine->slots[kSlkKeySlot] = reinterpret_cast<const char*>(engine->hash_input);
  engine->slots[kSlkEmdpSlot] = engine->key_hex;
  slk_answer(engine, nullptr);
  slk_write_key(engine);
  if ((engine->flags & kSlkZipListed) == 0) return 0;
  slk_fill_name_field(engine, -1);
  // Only exactly one hit for the whole name is taken as the answer; none or several lead to the
  // vote.
  if (slk_look_up_hash(engine) == 1 && slk_suite_hit(&engine->suites, 0)) {
    slk_add_candidate(engine, engine->suites.unit, engine->suites.secondary);
    slk_answer(engine, &engine->candidates[0]);
  } else if (engine->token_count >= 2) {
    // With one token the vote would repeat the lookup just made, since the name field would be
    // identical.
    slk_vote_by_token(engine);
  }
  return slk_found(engine) ? 1 : 0;
}

}  // namespace zemmitt
