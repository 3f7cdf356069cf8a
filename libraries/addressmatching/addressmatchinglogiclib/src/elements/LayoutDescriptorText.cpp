/*
 * Joins texts into one descriptor with an index of kind:offset:length entries, splits such a block
 * back into pieces with their kinds, and cuts repeated closing words off a line. The builder puts
 * the index between a marker and the data, while the parser expects the index and the block
 * already separated. Offsets count from the start of the data, and the parser uses them to pair
 * index entries with pieces.
 */
#include "matchinglogic/LayoutDescriptorText.h"

#include <climits>
#include <cstdio>

#include "elements/ElementChecks.h"
#include "generalcode/RecordFieldNames.h"
#include "generalcode/StringUtilities.h"
#include "platform/ascii.h"
#include "platform/cstring.h"
#include "platform/text.h"

namespace AddressMatching::MatchingLogic {

namespace {

constexpr const char* kLayoutMarker = "X-X-X-X";

// One entry of a block's index as read back: its kind, start and length
// count only when it had exactly three parts.
struct LayoutIndexEntry {
  bool complete = false;
  int kind = 0;
  long long start = 0;
  long long length = 0;

  long long End() const { return start + length; }
};

LayoutIndexEntry ReadLayoutIndexEntry(std::string_view text, std::size_t blockLength) {
  std::vector<platform::CString> parts;
  GeneralCode::SplitByDelimiter(platform::CString(text), platform::CString(":"), parts);
  LayoutIndexEntry entry;
  // An incomplete entry keeps start and length 0, so its End() is 0 and it passes the range check
  // by never reaching it.
  if (parts.size() != 3) return entry;
  entry.complete = true;
  entry.kind = GeneralCode::CStringToInt(parts[0]);
  entry.start = GeneralCode::CStringToInt(parts[1]);
  entry.length = GeneralCode::CStringToInt(parts[2]);
  if (entry.start < 0 || entry.length < 0 || entry.End() > static_cast<long long>(blockLength)) {
    RaiseElementOutsideText("ParseLayoutElements");
  }
  return entry;
}

// An empty text gives one empty entry, so the result has at least one element; a trailing comma
// adds an empty one as well.
std::vector<std::string_view> SplitIndexText(std::string_view text) {
  std::vector<std::string_view> entries;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = text.find(',', from);
    entries.push_back(text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
    if (comma == std::string_view::npos) return entries;
    from = comma + 1;
  }
}

}  // namespace

std::string BuildLayoutDescriptorText(std::string_view separator, std::string_view find1, std::string_view replace1,
                                      std::string_view find2, std::string_view replace2, char flag,
                                      const LayoutElementList& elements) {
  std::string index;
  std::string data;
  long long offset = 0;
  char entry[48];
  for (const LayoutElement& element : elements) {
    std::string_view text = element.text;
    // Just one replacement is made per text: what replace1 puts in is not compared with find2.
    if (text == find1) {
      text = replace1;
    } else if (text == find2) {
      text = replace2;
    }
    // The offset is tested before the cast to int below. It may run past INT_MAX after the last
    // text, since no entry is written for it then.
    if (offset > INT_MAX || text.size() > static_cast<std::size_t>(INT_MAX)) {
      RaiseElementOutsideText("BuildLayoutDescriptorText");
    }
    // Entries are separated by commas from the second on (also when an empty
    // first text and an empty separator leave the offset at 0).
    if (&element != &elements.front()) index += ',';
    std::snprintf(entry, sizeof entry, "%d:%d:%d", element.kind, static_cast<int>(offset),
                  static_cast<int>(text.size()));
    index += entry;
    data.append(text);
    data.append(separator);
    // Each text is followed by the separator, the last one too. With "|" and the texts "AB" (kind
    // 1) and "C" (kind 2) the index is "1:0:2,2:3:1" and the data "AB|C|".
    offset += static_cast<long long>(text.size() + separator.size());
  }
  std::string result(kLayoutMarker);
  if (flag == 'A') result += 'A';
  result += index;
  result.append(separator);
  result += data;
  return result;
}

LayoutElementList ParseLayoutElements(std::string_view blockText, std::string_view separator,
                                      std::string_view indexText) {
  const std::vector<std::string_view> entries = SplitIndexText(indexText);
  std::vector<platform::CString> pieces;
  GeneralCode::SplitByDelimiter(platform::CString(blockText), platform::CString(separator), pieces);
  LayoutElementList elements;
  elements.reserve(pieces.size());
  std::size_t next = 0;
  long long pieceOffset = 0;
  for (platform::CString& piece : pieces) {
    // This kind stays when the index has run out or the piece's entry is incomplete.
    int kind = FLD_ADDRESS_BLOCK;
    if (next < entries.size()) {
      const LayoutIndexEntry entry = ReadLayoutIndexEntry(entries[next++], blockText.size());
      if (entry.complete) kind = entry.kind;
      const long long pieceEnd = pieceOffset + piece.GetLength();
      // Entries that end within this piece belong to it and are passed over. For a piece of 7
      // characters at offset 0 with entries 0:2 and 3:4, the first gives the kind and the second,
      // ending at 7, is skipped.
      while (next < entries.size() && pieceEnd >= ReadLayoutIndexEntry(entries[next], blockText.size()).End()) {
        ++next;
      }
    }
    // The length has to be read before the piece's text is moved out on the next line.
    pieceOffset += piece.GetLength() + static_cast<long long>(separator.size());
    elements.push_back({kind, CElementList(), std::move(piece.str())});
  }
  return elements;
}

// Removes the joined words from the end as often as they occur: "OAK APT APT" without "APT"
// becomes "OAK". The line is compared in capitals but cut in its own case, and the words must be
// given in capitals to match.
std::string StripTrailingWords(std::string_view line, std::string_view first, std::string_view second) {
  if (line.empty()) return std::string(line);
  platform::CString joined;
  GeneralCode::AppendWordWithSpace(joined, platform::CString(first));
  GeneralCode::AppendWordWithSpace(joined, platform::CString(second));
  joined.Trim();
  const std::string& words = joined.str();
  // Empty words would match at any end, and on a line of blanks the loop below would not stop.
  if (words.empty()) return std::string(line);
  std::string result(line);
  std::string capitals = platform::ToUpperAscii(line);
  while (capitals.size() >= words.size()) {
    const std::size_t at = capitals.size() - words.size();
    if (capitals.compare(at, std::string::npos, words) != 0) break;
    // The words must start at a word boundary, so "FLAPT" keeps its "APT".
    if (at > 0 && !platform::ascii::IsSpace(capitals[at - 1])) break;
    // One white space character before the words goes with them; at 0 the whole line is used up.
    const std::size_t cut = at > 0 ? at - 1 : 0;
    capitals.resize(cut);
    result.resize(cut);
  }
  return result;
}

}  // namespace AddressMatching::MatchingLogic
