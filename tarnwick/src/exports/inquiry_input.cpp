#include "exports/inquiry_input.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "lookup/input_lines.h"
#include "lookup/lookup_data.h"
#include "support/fixed_text.h"

namespace {
namespace inquiry_input_parts {

constexpr std::size_t kInputLineLimit = 66;
constexpr unsigned char kNoBreakSpace = 0xA0;
constexpr std::int32_t kLineAfterThirdLine = 2;

// One line of the block into the input lines: cut to the limit, its first
// no-break space made a blank. The line is put together on the stack.
void AddBlockLine(InputLines& lines, std::string_view text) {
  std::array<char, kInputLineLimit + 1> line{};
  const std::size_t length = std::min(text.size(), kInputLineLimit);
  std::copy_n(text.data(), length, line.data());
  char* const end = line.data() + length;
  char* const space = std::find(line.data(), end, static_cast<char>(kNoBreakSpace));
  if (space != end) *space = ' ';
  lines.AddLine(line.data(), static_cast<int>(length));
}

// The text of a fixed field of the block, viewed in place.
template <std::size_t N>
std::string_view BlockFieldText(const char (&field)[N]) {
  return FixedText(field, N);
}

}  // namespace inquiry_input_parts
}  // namespace

std::string FieldText(const char* field, std::size_t width) { return std::string(field, ::strnlen(field, width)); }

std::string BuildLastLineText(const ZIP4_PARM& parm) {
  using namespace inquiry_input_parts;
  std::string line;
  line.reserve(sizeof parm.ictyi + sizeof parm.istai + sizeof parm.izipc + 2);
  line.append(BlockFieldText(parm.ictyi));
  for (const std::string_view part : {BlockFieldText(parm.istai), BlockFieldText(parm.izipc)}) {
    if (part.empty()) continue;
    line += ' ';
    line.append(part);
  }
  return line;
}

void AddParmInputLines(InputLines& lines, const ZIP4_PARM& parm, const std::string& lastLine) {
  using namespace inquiry_input_parts;
  AddBlockLine(lines, lastLine);
  AddBlockLine(lines, BlockFieldText(parm.iadl3));
  AddBlockLine(lines, BlockFieldText(parm.iadl1));
  AddBlockLine(lines, BlockFieldText(parm.iprurb));
  AddBlockLine(lines, BlockFieldText(parm.iadl2));
}

void AddTextLines(InputLines& lines, const char* texts, int count) {
  using namespace inquiry_input_parts;
  const char* at = texts;
  // The lines hold no more than their number of texts: later texts are
  // never read.
  const int read = std::min(count, InputLines::kMaxLines);
  for (int i = 0; i < read; ++i) {
    const std::size_t length = std::strlen(at);
    std::vector<char> line(at, at + length + 1);
    lines.AddLine(line.data(), static_cast<int>(length));
    at += length + 1;
  }
}

void SetInputPresenceFlags(vqm::LookupData& data, const ZIP4_PARM& parm) {
  using namespace inquiry_input_parts;
  LookupResult& result = data.result;
  if (data.lines.count > 2 && !BlockFieldText(parm.iprurb).empty()) result.urbanizationGiven = 1;
  if (!BlockFieldText(parm.iadl3).empty()) result.thirdLineGiven = 1;
  if (!BlockFieldText(parm.iadl1).empty()) result.lineOneGiven = 1;
  // The third line goes right after the last line, so the delivery line
  // that follows it is input line 2.
  if (result.thirdLineGiven != 0 && result.lineOneGiven != 0) result.thirdLineIndex = kLineAfterThirdLine;
  if (BlockFieldText(parm.ictyi).empty() && BlockFieldText(parm.istai).empty() && BlockFieldText(parm.izipc).empty()) {
    result.noLastLineFields = 1;
  }
  result.standardizedFlag = 1;
}
