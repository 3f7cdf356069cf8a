/*
 * Builds and edits a text together with a list that names pieces of it by id, offset and length,
 * and turns such lists into strings and back. The append functions grow the text and derive new
 * offsets from its length, while replace and copy swap the characters of one entry and shift the
 * entries behind it. Text and list describe each other, so a caller must pass the pair that
 * belongs together. Replace and copy work out the new list first and touch the text only once the
 * offset checks have passed.
 */
#include "matchinglogic/ElementList.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <utility>

#include "elements/ElementChecks.h"
#include "generalcode/StringUtilities.h"
#include "platform/ascii.h"
#include "platform/cstring.h"

namespace AddressMatching::MatchingLogic {

namespace {

// The result is a view into the caller's characters and lasts only as long as they do; text of
// nothing but white space gives an empty view.
std::string_view TrimmedElementText(std::string_view text) {
  while (!text.empty() && platform::ascii::IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && platform::ascii::IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Offsets and lengths are stored as int, so a longer text raises here instead of wrapping in the
// cast.
int ElementTextLength(std::string_view text, const char* operation) {
  if (text.size() > static_cast<std::size_t>(INT_MAX)) RaiseElementOutsideText(operation);
  return static_cast<int>(text.size());
}

// The next piece of text up to delimiter (or the end); position moves past
// the delimiter, to npos after the last piece.
std::string_view NextListPiece(std::string_view text, char delimiter, std::size_t& position) {
  // A delimiter at the very end sets position to the text's size, which is still valid for find
  // and substr and gives one last empty piece. Callers must stop once position is npos.
  const std::size_t end = text.find(delimiter, position);
  const std::string_view piece =
      text.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position);
  position = end == std::string_view::npos ? std::string_view::npos : end + 1;
  return piece;
}

// A linear search, so the list needs no order by id; of entries with equal ids the first wins.
CElementList::const_iterator FindElementById(const CElementList& elements, int id) {
  return std::find_if(elements.begin(), elements.end(), [id](const CElementEntry& e) { return e.id == id; });
}

}  // namespace

void AppendTrimmedElement(int id, std::string_view text, std::string& target, CElementList& elements) {
  const std::string_view word = TrimmedElementText(text);
  if (word.empty()) {
    // An empty word still gets an entry, of length 0 at the current end, so the id can be found
    // later and filled by CopyElementText.
    elements.push_back({id, ElementTextLength(target, "AppendTrimmedElement"), 0});
    return;
  }
  GeneralCode::AppendWordWithSpace(target, word);
  // The word now ends the target, whatever white space the join dropped.
  const int length = ElementTextLength(word, "AppendTrimmedElement");
  elements.push_back({id, ElementTextLength(target, "AppendTrimmedElement") - length, length});
}

void AppendTrimmedElementWithChildren(int id, std::string_view text, const CElementList& children, std::string& target,
                                      CElementList& elements) {
  AppendTrimmedElement(id, text, target, elements);
  // The entry just pushed holds the word's place in the target. Child offsets therefore count from
  // the first character of the trimmed word, not from leading white space in the text passed in.
  const int base = elements.back().offset;
  for (const CElementEntry& child : children) {
    elements.push_back({child.id, MovedOffset(child.offset, base, "AppendTrimmedElementWithChildren"), child.length});
  }
}

void AppendSeparatedTextWithElements(std::string_view separator, std::string_view text,
                                     const CElementList& textElements, std::string& target, CElementList& elements) {
  // An empty target that already has entries still gets the separator, so an empty first part
  // keeps its place. The base is measured after the separator for the same reason the offsets need
  // it: they count from the appended text.
  if (!target.empty() || !elements.empty()) target.append(separator);
  const int base = ElementTextLength(target, "AppendSeparatedTextWithElements");
  target.append(text);
  for (const CElementEntry& e : textElements) {
    elements.push_back({e.id, MovedOffset(e.offset, base, "AppendSeparatedTextWithElements"), e.length});
  }
}

std::string FormatElementList(const CElementList& elements) {
  std::string text;
  FormatElementList(elements, text);
  return text;
}

// Entries are written as id:offset:length with commas between them, such as "1:0:4,2:5:2", the
// form ParseElementList reads.
void FormatElementList(const CElementList& elements, std::string& text) {
  text.clear();
  text.reserve(elements.size() * 30);
  char entry[48];
  for (const CElementEntry& e : elements) {
    if (!text.empty()) text += ',';
    // An int takes at most 11 characters with its sign, so 12 are enough for each number, and
    // three numbers with two colons (35) fit the buffer.
    char* end = std::to_chars(entry, entry + 12, e.id).ptr;
    *end++ = ':';
    end = std::to_chars(end, end + 12, e.offset).ptr;
    *end++ = ':';
    end = std::to_chars(end, end + 12, e.length).ptr;
    text.append(entry, end);
  }
}

void ParseElementList(std::string_view text, CElementList& elements) {
  elements.clear();
  if (text.empty()) return;
  std::size_t itemAt = 0;
  while (itemAt != std::string_view::npos) {
    const std::string_view item = NextListPiece(text, ',', itemAt);
    std::string_view parts[3];
    std::size_t partAt = 0;
    for (std::string_view& part : parts) {
      if (partAt == std::string_view::npos) break;
      part = NextListPiece(item, ':', partAt);
    }
    // An item with a missing or empty part, such as "1:0" or "1::4", is skipped; parts after the
    // third are ignored.
    if (parts[0].empty() || parts[1].empty() || parts[2].empty()) continue;
    elements.push_back({GeneralCode::CStringToInt(platform::CString(parts[0])),
                        GeneralCode::CStringToInt(platform::CString(parts[1])),
                        GeneralCode::CStringToInt(platform::CString(parts[2]))});
  }
}

// Each text is preceded by its size in bytes, as in "7:4:MAIN:", so a text that itself holds
// colons can still be delimited.
std::string FormatElementTexts(const CElementTextList& texts) {
  std::string out;
  for (const CElementText& t : texts) {
    out += std::to_string(t.id);
    out += ':';
    out += std::to_string(t.text.size());
    out += ':';
    out += t.text;
    out += ':';
  }
  return out;
}

void AddElementText(int id, std::string_view text, CElementTextList& texts) {
  texts.push_back({id, std::string(text)});
}

// When the id is absent, found keeps its old value.
bool FindElement(int id, const CElementList& elements, CElementEntry& found) {
  const auto it = FindElementById(elements, id);
  if (it == elements.end()) return false;
  found = *it;
  return true;
}

void ReplaceElementText(int id, std::string_view text, std::string& target, const CElementList& elements,
                        CElementList& result) {
  static constexpr const char* kOperation = "ReplaceElementText";
  const auto replaced = FindElementById(elements, id);
  if (replaced == elements.end()) {
    if (&result != &elements) result = elements;
    return;
  }
  // A copy, because result may be the same list as elements.
  const CElementEntry old = *replaced;
  CheckElementWithin(old, target.size(), kOperation);
  const int newLength = ElementTextLength(text, kOperation);
  const long long change = static_cast<long long>(newLength) - old.length;
  CElementList rebuilt;
  rebuilt.reserve(elements.size());
  for (auto it = elements.begin(); it != elements.end(); ++it) {
    if (it == replaced) {
      // Entries are sorted by offset, not by list position: those starting before the replaced one
      // stay, those at or after its start move. In "12 MAIN ST", replacing MAIN (offset 3, length
      // 4) with OAK gives a change of -1, so ST moves from 8 to 7.
      rebuilt.push_back({id, old.offset, newLength});
    } else if (it->offset < old.offset) {
      rebuilt.push_back(*it);
    } else {
      rebuilt.push_back({it->id, MovedOffset(it->offset, change, kOperation), it->length});
    }
  }
  // The new text may be a view of the target itself.
  const std::string replacement(text);
  target.replace(static_cast<std::size_t>(old.offset), static_cast<std::size_t>(old.length), replacement);
  result = std::move(rebuilt);
}

void CopyElementText(int id, std::string_view source, const CElementList& sourceElements, std::string& target,
                     CElementList& targetElements) {
  static constexpr const char* kOperation = "CopyElementText";
  const auto from = FindElementById(sourceElements, id);
  const auto to = FindElementById(targetElements, id);
  if (from == sourceElements.end() || to == targetElements.end()) return;
  const CElementEntry p = *from;
  const CElementEntry q = *to;
  CheckElementWithin(p, source.size(), kOperation);
  CheckElementWithin(q, target.size(), kOperation);
  int blank = 0;
  if (q.length == 0) {
    // An empty target element at the very start has no text to follow.
    if (q.offset == 0) RaiseElementOutsideText(kOperation);
    // Text put into an empty element needs a blank before it. With target "12 MAIN", an empty
    // element at 7 and source text "ST", the target becomes "12 MAIN ST" and the entry becomes
    // offset 8, length 2, with a change of 3.
    blank = p.length > 0 ? 1 : 0;
  }
  const long long change = static_cast<long long>(p.length) + blank - q.length;
  const std::size_t index = static_cast<std::size_t>(to - targetElements.begin());
  CElementList moved(targetElements);
  if (p.length != q.length || blank == 1) {
    moved[index].offset = q.offset + blank;
    moved[index].length = p.length;
    // Unlike ReplaceElementText, this moves the entries later in the list whatever their offsets,
    // so the target list must be in text order.
    for (std::size_t i = index + 1; i < moved.size(); ++i) {
      moved[i].offset = MovedOffset(moved[i].offset, change, kOperation);
    }
  }
  std::string piece(blank == 1 ? " " : "");
  piece.append(source.substr(static_cast<std::size_t>(p.offset), static_cast<std::size_t>(p.length)));
  target.replace(static_cast<std::size_t>(q.offset), static_cast<std::size_t>(q.length), piece);
  targetElements = std::move(moved);
}

}  // namespace AddressMatching::MatchingLogic
