/*
 * Cuts one name text into tokens and appends them to a list. Tokenize trims and rewrites the text,
 * splits it at blanks and separators, and looks each word up in the map. NameTokenJoiner then
 * holds back words that may start a longer key and emits one joined token when two or three words
 * form a key. Finish must run after the last word, or words still held would be lost. The map must
 * be built first, otherwise no token is added.
 */
#include "nameparsing/NameTokenizer.h"

#include <string_view>
#include <utility>

#include "nameparsing/ParsedName.h"
#include "platform/ascii.h"

namespace NameParsingModule {

namespace {

// Applied one after the other, each to the whole text.
struct NameTextRewrite {
  std::string_view find;
  std::string_view replace;
};
// Order matters: " -" runs before "- ", so "Smith - Jones" becomes "Smith- Jones" and then
// "Smith-Jones". Matching is case-sensitive.
constexpr NameTextRewrite kNameTextRewrites[] = {
    {"Ph.D.", "PhD."},          {"Ed.D.", "EdD."},          {"M/M ", "MR and MRS "},
    {"MR/MRS ", "MR and MRS "}, {"MRMRS", "Mr and Mrs "},   {"COL/MRS ", "COL and MRS "},
    {"DR/MRS ", "DR and MRS "}, {"M.D.", "MD."},            {"O.D.", "OD."},
    {" -", "-"},                {"- ", "-"},
};

// Every occurrence, left to right without overlap, in one pass.
void ReplaceEveryNameText(std::string& text, std::string_view find, std::string_view replace) {
  // The text to find must not be empty, or from would never advance.
  std::size_t at = text.find(find);
  if (at == std::string::npos) return;
  std::string result;
  std::size_t from = 0;
  for (; at != std::string::npos; at = text.find(find, from)) {
    result.append(text, from, at - from);
    result += replace;
    from = at + find.size();
  }
  result.append(text, from, std::string::npos);
  text = std::move(result);
}

// The end of the word or separator that starts at start.
std::size_t NameTokenEnd(const std::string& text, std::size_t start) {
  std::size_t end = start + 1;
  // A separator is a token by itself, so "J..R" gives "J.", "." and "R".
  if (IsNameSeparator(text[start])) return end;
  while (end < text.size() && !IsNameSeparator(text[end])) ++end;
  // A word keeps one period that ends it.
  if (end < text.size() && text[end] == '.') ++end;
  return end;
}

// The held tokens of one Tokenize call: first and second wait for the words
// after them to complete a longer key; pending counts them with current.
class NameTokenJoiner {
 public:
  NameTokenJoiner(const CNameWordInfoMap& map, CNameTokenList& tokens) : map_(map), tokens_(tokens) {}

  void Take(CNameToken current);
  void Finish();

 private:
  void EmitAndClear(CNameToken& token) {
    tokens_.Add(token);
    token.Clear();
  }

  const CNameWordInfoMap& map_;
  CNameTokenList& tokens_;
  CNameToken first_;
  CNameToken second_;
  int pending_ = 0;
};

// Tries all three words first, then the last two, then the current word alone. In "THE VAN DER",
// THE is held, THE VAN is no key but both stay held, and at DER the triple fails, THE is emitted
// and VAN DER is joined.
void NameTokenJoiner::Take(CNameToken current) {
  CNameWordInfo info;
  ++pending_;
  if (pending_ == 3) {
    map_.LookupJoined(first_.Key(), second_.Key(), current.Key(), info);
    if (!info.HasKinds(AbsentWord)) {
      first_.JoinWithTwo(second_, current, info);
      EmitAndClear(first_);
      second_.Clear();
      pending_ = 0;
      return;
    }
    EmitAndClear(first_);
    pending_ = 2;
    // Without continuesEntry no longer key starts with this word, so it need not wait.
    if (!second_.WordInfo().continuesEntry) {
      EmitAndClear(second_);
      pending_ = 1;
    }
  }
  if (pending_ == 2) {
    map_.LookupJoined(second_.Key(), current.Key(), "", info);
    if (info.HasKinds(AbsentWord)) {
      // The pair is no key, but a third word may still complete one, so both stay held and
      // pending_ remains 2.
      first_ = std::move(second_);
      second_ = std::move(current);
      return;
    }
    second_.JoinWith(current, info);
    EmitAndClear(second_);
    pending_ = 0;
    return;
  }
  if (current.WordInfo().continuesEntry) {
    second_ = std::move(current);
  } else {
    tokens_.Add(current);
    pending_ = 0;
  }
}

void NameTokenJoiner::Finish() {
  // An empty text marks a free slot, which is why emitted tokens are cleared.
  if (!first_.Text().empty()) tokens_.Add(first_);
  if (!second_.Text().empty()) tokens_.Add(second_);
}

}  // namespace

std::string NormaliseNameText(std::string text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && platform::ascii::IsSpace(text[begin])) ++begin;
  while (end > begin && platform::ascii::IsSpace(text[end - 1])) --end;
  // The tail goes first, while end still counts from the untrimmed start.
  text.erase(end);
  text.erase(0, begin);
  for (const NameTextRewrite& rewrite : kNameTextRewrites) {
    ReplaceEveryNameText(text, rewrite.find, rewrite.replace);
  }
  return text;
}

void CNameTokenizer::Tokenize(std::string text, CNameParseOptions /*options*/, CNameTokenList& tokens) const {
  text = NormaliseNameText(std::move(text));
  NameTokenJoiner joiner(*map_, tokens);
  std::size_t p = 0;
  // The unsigned cast keeps UTF-8 bytes from 0x80 up from counting as blanks.
  while (p < text.size()) {
    while (p < text.size() && static_cast<unsigned char>(text[p]) <= 32) ++p;
    if (p == text.size()) break;
    const std::size_t start = p;
    p = NameTokenEnd(text, start);
    CNameToken current;
    current.SetText(text.substr(start, p - start));
    CNameWordInfo info;
    // Fails only on an unbuilt map, so the loop then ends at the first word.
    if (map_->LookupWord(current.Key(), info) != 0) break;
    current.SetWordInfo(info);
    joiner.Take(std::move(current));
  }
  joiner.Finish();
}

}  // namespace NameParsingModule
