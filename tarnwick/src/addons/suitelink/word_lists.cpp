/*
 * Reads the normal and noise word files into process-wide lists of fixed-width, blank-filled
 * entries. One template opens the file and loops over its lines, while a reader function for each
 * list cuts a line into its columns. The readers keep the end of the stream apart from a line
 * without an entry, so a blank line does not end the load.
 */
#include "addons/suitelink/word_lists.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/path.h"

std::vector<NormalWordEntry> SuiteLinkNormalWords;
std::vector<NoiseWordEntry> SuiteLinkNoiseWords;

namespace {

// One line without its line end; false at the end of the stream.
bool ReadWordListLine(std::istream& stream, std::string& line) {
  if (!std::getline(stream, line)) return false;
  // The file is opened in binary mode, so the CR of a CR LF line end is still there and would
  // otherwise become part of a word.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// columns characters of the line from start, blank-filled to 40.
void FillWordListPart(char* part, const std::string& line, std::size_t start, std::size_t columns) {
  std::fill_n(part, kSuiteLinkWordWidth, ' ');
  if (start >= line.size()) return;
  const std::size_t n = std::min(columns, line.size() - start);
  std::copy_n(line.data() + start, n, part);
}

template <typename Entry>
bool LoadWordList(const std::string& path, std::vector<Entry>& list,
                  bool (*read)(std::istream&, Entry&, bool&)) {
  // Only a regular file is opened: reading a pipe could wait for ever.
  if (!platform::IsRegularFile(path)) return false;
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return false;
  Entry entry{};
  bool filled = false;
  // entry is reused for every line; this works because a reader that sets filled has rewritten all
  // its characters. An opened file without entries still counts as loaded.
  while (read(stream, entry, filled))
    if (filled) list.push_back(entry);
  return true;
}

}  // namespace

bool ReadNormalEntry(std::istream& stream, NormalWordEntry& entry, bool& filled) {
  std::string line;
  filled = false;
  if (!ReadWordListLine(stream, line)) return false;
  // The normal form starts at index 20, so a line needs at least 21 characters to give an entry.
  if (line.size() <= kSuiteLinkNormalFormStart) return true;
  FillWordListPart(entry.data(), line, 0, kSuiteLinkListWordColumns);
  FillWordListPart(entry.data() + kSuiteLinkWordWidth, line, kSuiteLinkNormalFormStart, kSuiteLinkNormalFormColumns);
  filled = true;
  return true;
}

bool ReadNoiseEntry(std::istream& stream, NoiseWordEntry& entry, bool& filled) {
  std::string line;
  filled = false;
  if (!ReadWordListLine(stream, line)) return false;
  if (line.empty()) return true;
  // Characters after the 19th are ignored, so a longer noise word is stored cut and matches only
  // that shortened word.
  FillWordListPart(entry.data(), line, 0, kSuiteLinkListWordColumns);
  filled = true;
  return true;
}

bool LoadNormalWords(const std::string& path, std::vector<NormalWordEntry>& list) {
  return LoadWordList<NormalWordEntry>(path, list, &ReadNormalEntry);
}

bool LoadNoiseWords(const std::string& path, std::vector<NoiseWordEntry>& list) {
  return LoadWordList<NoiseWordEntry>(path, list, &ReadNoiseEntry);
}
