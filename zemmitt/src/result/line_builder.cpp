// The line builder's state, the word-appending rule, the token machinery
// and the street-name build.
#include "result/line_builder.h"

#include <cstring>

#include "platform/ascii.h"
#include "rules/word_tables.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

// The one builder of the library.
struct LineBuilderState {
  // Both stay null until build_address_lines sets them. expand_number_tokens copes with a null
  // line, build_street_name does not.
  PARSED_ADDR* parsed = nullptr;
  LINE_REC* line = nullptr;
  // The first token of kind None marks the end of the table, so entries in use must follow one
  // another without a gap.
  LINE_TOKEN tokens[LINE_TOKEN_COUNT] = {};
  TokenMode mode = TokenMode::Street;
  bool truncate = false;
};

// A function-local static, built on first use; every caller gets the same object, which is how
// mode, tokens and current records carry over from one call to the next.
LineBuilderState& line_builder() {
  static LineBuilderState state;
  return state;
}

// The splitter's position: the token being filled and its length.
struct LineSplitCursor {
  int index = 0;
  std::size_t length = 0;
  // True while the current token holds the rest of a word that overran the token before it.
  bool continuation = false;
};

// Valid only while the index is below LINE_TOKEN_COUNT, so callers stop as soon as line_next_token
// returns false.
LINE_TOKEN& line_current_token(const LineSplitCursor& cursor) { return line_builder().tokens[cursor.index]; }

// Closes the current token and starts the next; false when the table is full.
bool line_next_token(LineSplitCursor& cursor, bool close) {
  // The flag belongs to the token being left, so it is set before the index moves. join_tokens
  // writes a blank only after closed tokens.
  if (close) line_current_token(cursor).closed = true;
  ++cursor.index;
  cursor.length = 0;
  cursor.continuation = false;
  return cursor.index < LINE_TOKEN_COUNT;
}

// Adds c to the current token; a full token continues in the next one.
bool line_add_char(LineSplitCursor& cursor, char c) {
  // The 21st character of a word goes to the next token and the full one stays open, so
  // join_tokens puts the two pieces together again without a blank.
  if (cursor.length == LINE_TOKEN_TEXT) {
    if (!line_next_token(cursor, false)) return false;
    cursor.continuation = true;
  }
  LINE_TOKEN& token = line_current_token(cursor);
  const std::size_t kindPosition = cursor.continuation ? 1 : 0;
  if (cursor.length == kindPosition) {
    // The first character of a word decides its kind: "5TH" is numeric, "A5" is a word.
    token.kind = platform::ascii::IsDigit(c) ? TokenKind::Numeric : TokenKind::Word;
  }
  token.text[cursor.length++] = c;
  // The text is terminated after each character; the extra byte of the text array makes room for
  // this at length 20.
  token.text[cursor.length] = '\0';
  return true;
}

// A '#', '&' or '+': a closed one-character word of its own.
bool line_add_sign(LineSplitCursor& cursor, char c) {
  // Pending characters are closed off first, so "APT#5" splits into "APT", "#" and "5".
  if (cursor.length > 0) {
    if (!line_next_token(cursor, true)) return false;
  } else {
    line_current_token(cursor).closed = true;
  }
  LINE_TOKEN& token = line_current_token(cursor);
  token.kind = TokenKind::Word;
  token.text[0] = c;
  token.text[1] = '\0';
  return line_next_token(cursor, true);
}

// The ending of an ordinal number by its last two characters.
const char* line_ordinal_ending(const char* text, std::size_t length) {
  // Needs a length of at least 1, which line_expand_token checks before the call.
  const char last = text[length - 1];
  // A '1' before the last digit makes it a teen: 11, 12 and 112 take "TH", while 21 gives "ST" and
  // 102 gives "ND".
  if (length >= 2 && text[length - 2] == '1') return "TH";
  if (last == '1') return "ST";
  if (last == '2') return "ND";
  if (last == '3') return "RD";
  return "TH";
}

void line_expand_token(LINE_TOKEN& token, bool ordinals, bool words) {
  const std::size_t length = std::strlen(token.text);
  // A token such as "1/2" is left out by its second character, and one such as "5TH" because it
  // does not end in a digit.
  if (ordinals && length > 0 && token.text[1] != '/' && platform::ascii::IsDigit(token.text[length - 1])) {
    bounded_append(token.text, line_ordinal_ending(token.text, length), LINE_TOKEN_TEXT);
  }
  if (words) {
    // The look-up sees the text after the ordinal step: with both switches on, "5" is looked up as
    // "5TH". A text without a row keeps its digits.
    const NUMBER_TEXT_ROW* row = number_to_words(token.text);
    if (row != nullptr) bounded_copy(token.text, row->words, sizeof token.text);
  }
}

}  // namespace

// Re-standardizes text into out (emptied first) with the given join limit.
void line_restandardize(const char* text, TokenMode mode, char* out, std::size_t limit) {
  char source[64];
  bounded_copy(source, text, sizeof source);
  // Splitting writes only the tokens it needs, so without this the remains of a longer earlier
  // text would be joined behind the new one.
  clear_tokens();
  set_token_mode(mode);
  split_line_tokens(source);
  expand_number_tokens();
  // Emptied only now, when the text is already in the tokens; that lets text and out be the same
  // field, as with the secondary text in build_street_name. join_tokens appends, so out must be
  // empty here.
  out[0] = '\0';
  join_tokens(out, limit);
}

void set_line_truncation(bool on) { line_builder().truncate = on; }
bool line_truncation() { return line_builder().truncate; }
void set_token_mode(TokenMode mode) { line_builder().mode = mode; }
const LINE_TOKEN* line_tokens() { return line_builder().tokens; }
LINE_REC* line_builder_line() { return line_builder().line; }
PARSED_ADDR* line_builder_parsed() { return line_builder().parsed; }

int append_word(const char* word, char* line, std::size_t limit) {
  const std::size_t used = std::strlen(line);
  std::size_t wordLength = std::strlen(word);
  // An empty word is refused before a blank is written, so callers can pass optional parts without
  // testing them.
  if (used >= limit || wordLength == 0) return -1;
  const std::size_t space = used > 0 ? 1 : 0;
  // With limit 28, 25 characters in line and the word "STREET", 25 + 1 + 6 = 32 does not fit. The
  // word is refused or, with truncation on, cut to 28 - 25 - 1 = 2 characters, "ST".
  if (used + space + wordLength > limit) {
    // When only the blank would fit, nothing is appended even with truncation on, so no line ends
    // in a blank for that reason.
    if (!line_builder().truncate || used + space >= limit) return -1;
    wordLength = limit - used - space;
  }
  if (space != 0) line[used] = ' ';
  std::memcpy(line + used + space, word, wordLength);
  // The terminator can land at index limit, so line needs limit + 1 bytes.
  line[used + space + wordLength] = '\0';
  return 0;
}

void clear_tokens() {
  for (LINE_TOKEN& token : line_builder().tokens) token = LINE_TOKEN{};
}

void split_line_tokens(const char* text) {
  LineSplitCursor cursor;
  for (const char* p = text; *p != '\0'; ++p) {
    const char c = *p;
    bool more = true;
    if (c == ' ' || c == ',') {
      more = line_next_token(cursor, true);
    } else if (c == '#' || c == '&' || c == '+') {
      more = line_add_sign(cursor, c);
      // The sign has already opened a fresh token. A blank handled as a separator here would leave
      // that token empty, and its kind None would end the later scans.
      if (p[1] == ' ') ++p;
    } else if (c == '\'') {
      // Apostrophes vanish without splitting the word: "O'NEIL" becomes "ONEIL".
      continue;
    } else if (c == '-') {
      // A hyphen is kept only inside a token and before further text; a leading or final one is
      // dropped, so "12-" gives "12".
      if (cursor.length > 0 && p[1] != '\0') more = line_add_char(cursor, c);
    } else if (c == '.' || c == '/') {
      // Between a numeric token and a digit the sign is part of the number, as in "1/2" or "12.5".
      // Elsewhere it separates words: "ST.JOHN" gives "ST" and "JOHN".
      const bool inNumber = cursor.length > 0 && line_current_token(cursor).kind == TokenKind::Numeric &&
                            platform::ascii::IsDigit(p[1]);
      more = inNumber ? line_add_char(cursor, c) : line_next_token(cursor, true);
    } else {
      more = line_add_char(cursor, c);
    }
    // The table is full and the rest of the text is dropped. Returning here also keeps the closing
    // step below from indexing past the last token.
    if (!more) return;
  }
  line_current_token(cursor).closed = true;
}

void expand_number_tokens() {
  LineBuilderState& b = line_builder();
  // Without a current line no switch is on, and the tokens pass through unchanged.
  const std::uint8_t flags = b.line != nullptr ? b.line->flags1 : 0;
  const bool street = b.mode == TokenMode::Street;
  const bool ordinals = (flags & (street ? LINE_F1_STREET_ORDINALS : LINE_F1_SECONDARY_ORDINALS)) != 0;
  const bool words = (flags & (street ? LINE_F1_STREET_WORDS : LINE_F1_SECONDARY_WORDS)) != 0;
  for (LINE_TOKEN& token : b.tokens) {
    if (token.kind == TokenKind::None) return;
    if (token.kind != TokenKind::Numeric) continue;
    line_expand_token(token, ordinals, words);
    // In secondary mode only the first numeric token is expanded; in street mode the loop goes on
    // to the others.
    if (!street) return;
  }
}

std::size_t join_tokens(char* out, std::size_t limit) {
  // Starts behind whatever out already holds; line_restandardize empties it beforehand.
  std::size_t length = std::strlen(out);
  for (const LINE_TOKEN& token : line_builder().tokens) {
    if (token.kind == TokenKind::None) break;
    const std::size_t tokenLength = std::strlen(token.text);
    if (tokenLength == 0) continue;
    // Room for a following blank is counted even for the last token: with limit 28 and 20
    // characters joined, a token of 7 fits and one of 8 does not. The first that does not fit ends
    // the join, and shorter ones after it are not tried.
    if (length + tokenLength + 1 > limit) break;
    std::memcpy(out + length, token.text, tokenLength + 1);
    length += tokenLength;
    // No blank follows "#", so "#" and "5" join as "#5", nor an open token, whose word goes on in
    // the next one.
    if (token.closed && std::strcmp(token.text, "#") != 0) {
      out[length++] = ' ';
      out[length] = '\0';
    }
  }
  if (length > 0 && out[length - 1] == ' ') out[--length] = '\0';
  return length;
}

// Returns a literal or the argument itself, so the result may point into the caller's record. An
// empty abbreviation comes back empty.
const char* directional_word(const char* abbreviation) {
  switch (abbreviation[0]) {
    case 'E': return "EAST";
    case 'W': return "WEST";
    case 'N': return abbreviation[1] == 'E' ? "NORTHEAST" : abbreviation[1] == 'W' ? "NORTHWEST" : "NORTH";
    case 'S': return abbreviation[1] == 'E' ? "SOUTHEAST" : abbreviation[1] == 'W' ? "SOUTHWEST" : "SOUTH";
    default: return abbreviation;
  }
}

namespace {

// The long forms of the street-name parts, shortened to abbreviations
// (post, pre, then suffix) while the whole exceeds the street width.
struct LineStreetParts {
  char name[LINE_STREET_MAX + 1];
  // Points to a literal or into the LINE_REC, so it is never written through and holds only while
  // that record stays in place.
  const char* pre;
  char suf[20];
  const char* post;
};

// Counts the part with one blank; an empty part takes no room at all.
std::size_t line_part_room(const char* part) { return part[0] != '\0' ? std::strlen(part) + 1 : 0; }

void line_fit_street_parts(const LINE_REC& r, LineStreetParts& parts) {
  const bool joined = (r.flags4 & LINE_F4_JOINED_SUFFIX) != 0;
  auto total = [&] {
    // One blank is counted per part, one more than the gaps between them, hence the -1: "NORTH",
    // "MAIN", "STREET" give 6 + 5 + 7 - 1 = 17. The sum is signed because it is -1 when all parts
    // are empty.
    long length = -1 + static_cast<long>(line_part_room(parts.pre) + line_part_room(parts.name) +
                                         line_part_room(parts.suf) + line_part_room(parts.post));
    if (parts.suf[0] != '\0' && joined) --length;
    return length;
  };
  const long limit = static_cast<long>(LINE_STREET_MAX);
  // The total is taken anew before each step, so shortening stops once the name fits. "NORTHEAST",
  // a name of 12 and "BOULEVARD" make 32; with "NE" it is 25, and the suffix stays long. What is
  // still too long afterwards is left to append_word.
  if (total() > limit) parts.post = r.postname;
  if (total() > limit) parts.pre = r.prename;
  if (total() > limit) bounded_copy(parts.suf, r.sufname, sizeof parts.suf);
}

// Steps b and d of the assembly: the trailing directional into the name.
void line_place_post(LINE_REC& r, LineStreetParts& parts) {
  // The name's own directional goes first, and clearing it keeps later steps from adding it again.
  // Once it is gone, or if there was none, postdir moves into the name and is emptied so that it
  // is not also shown beside it.
  if (parts.post[0] != '\0') {
    append_word(parts.post, r.outstreet, LINE_STREET_MAX);
    parts.post = "";
  } else {
    append_word(r.postdir, r.outstreet, LINE_STREET_MAX);
    r.postdir[0] = '\0';
  }
}

void line_assemble_street(LINE_REC& r, LineStreetParts& parts) {
  r.outstreet[0] = '\0';
  append_word(parts.pre, r.outstreet, LINE_STREET_MAX);
  append_word(parts.name, r.outstreet, LINE_STREET_MAX);
  if ((r.flags1 & LINE_F1_POST_BEFORE_SUFFIX) != 0) line_place_post(r, parts);
  if ((r.flags2 & LINE_F2_SUFFIX_IN_NAME) != 0) {
    if ((r.flags4 & LINE_F4_JOINED_SUFFIX) != 0) {
      // Appended directly, since append_word would put a blank between name and suffix.
      bounded_append(r.outstreet, parts.suf, sizeof r.outstreet);
    } else {
      append_word(parts.suf, r.outstreet, LINE_STREET_MAX);
    }
  }
  if ((r.flags1 & LINE_F1_POST_AFTER_SUFFIX) != 0) line_place_post(r, parts);
  // Neither flag has placed the directional. It must follow the suffix, so the suffix moves into
  // the name as well: "MAIN", suffix "ST" and postname "N" give "MAIN ST NORTH" with an empty
  // outsuffix.
  if (parts.post[0] != '\0') {
    append_word(r.suffix, r.outstreet, LINE_STREET_MAX);
    append_word(parts.post, r.outstreet, LINE_STREET_MAX);
    r.suffix[0] = '\0';
  }
}

}  // namespace

void build_street_name() {
  LINE_REC& r = *line_builder().line;
  // Comes before the early return, so the secondary text is treated even when the street name is
  // already built. Clearing the two flags keeps a later call from expanding the text twice.
  if ((r.flags1 & (LINE_F1_SECONDARY_ORDINALS | LINE_F1_SECONDARY_WORDS)) != 0) {
    line_restandardize(r.sectext, TokenMode::Secondary, r.sectext, sizeof r.sectext - 1);
    r.flags1 &= static_cast<std::uint8_t>(~(LINE_F1_SECONDARY_ORDINALS | LINE_F1_SECONDARY_WORDS));
  }
  // A built name is kept as it stands unless a rebuild is asked for; this is how the standardized
  // fields copied from a stored record pass through unchanged.
  if ((r.flags1 & LINE_F1_BUILT) != 0 && (r.flags5 & LINE_F5_REBUILD) == 0) return;
  LineStreetParts parts{};
  if ((r.flags1 & (LINE_F1_STREET_ORDINALS | LINE_F1_STREET_WORDS)) != 0) {
    line_restandardize(r.street, TokenMode::Street, parts.name, LINE_STREET_MAX);
  } else {
    bounded_copy(parts.name, r.street, sizeof parts.name);
  }
  // A joined suffix given only as the separate suffix is moved into the name. This must precede
  // the long-form look-up and the copy to outsuffix, or the suffix would be shown beside the name
  // instead.
  if ((r.flags4 & LINE_F4_JOINED_SUFFIX) != 0 && r.sufname[0] == '\0') {
    bounded_copy(r.sufname, r.suffix, sizeof r.sufname);
    r.flags2 |= LINE_F2_SUFFIX_IN_NAME;
    r.suffix[0] = '\0';
  }
  parts.pre = directional_word(r.prename);
  // A suffix without a table row keeps the spelling of the record.
  const SUFFIX_TABLE_ROW* row = r.sufname[0] != '\0' ? suffix_abbrev_lookup(r.sufname) : nullptr;
  bounded_copy(parts.suf, row != nullptr ? row->long_form : r.sufname, sizeof parts.suf);
  parts.post = directional_word(r.postname);
  line_fit_street_parts(r, parts);
  line_assemble_street(r, parts);
  // Copied after the assembly, which empties the suffix and postdir it has taken into the name;
  // copied earlier, they would appear twice.
  bounded_copy(r.outpredir, r.predir, sizeof r.outpredir);
  bounded_copy(r.outsuffix, r.suffix, sizeof r.outsuffix);
  bounded_copy(r.outpostdir, r.postdir, sizeof r.outpostdir);
  r.flags1 |= LINE_F1_BUILT;
}

int build_address_lines(PARSED_ADDR* parsed, LINE_REC* line) {
  LineBuilderState& b = line_builder();
  // The build functions take no arguments and read both records from the builder, so these are set
  // first. The pointers remain after the return; the records must live as long as anything still
  // uses them.
  b.parsed = parsed;
  b.line = line;
  switch (parsed->mode) {
    case '2': build_last_line(); break;
    case '4': build_delivery_lines(); break;
    case 'D': build_street_name(); break;
    default: break;
  }
  return 0;
}

}  // namespace zemmitt
