#include "exports/inquiry_input.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "lookup/input_lines.h"
#include "lookup/lookup_data.h"

namespace {
namespace inquiry_input_parts {

constexpr std::size_t kInputLineLimit = 66;
constexpr unsigned char kNoBreakSpace = 0xA0;

// One line of the block into the input lines: cut to the limit, its first
// no-break space made a blank.
void AddBlockLine(InputLines& lines, std::string text) {
  if (text.size() > kInputLineLimit) text.resize(kInputLineLimit);
  const std::size_t space = text.find(static_cast<char>(kNoBreakSpace));
  if (space != std::string::npos) text[space] = ' ';
  lines.AddLine(text.data(), static_cast<int>(text.size()));
}

}  // namespace inquiry_input_parts
}  // namespace

std::string FieldText(const char* field, std::size_t width) { return std::string(field, ::strnlen(field, width)); }

std::string BuildLastLineText(const ZIP4_PARM& parm) {
  using namespace inquiry_input_parts;
  std::string line = FieldText(parm.ictyi);
  for (const std::string& part : {FieldText(parm.istai), FieldText(parm.izipc)}) {
    if (!part.empty()) line += ' ' + part;
  }
  return line;
}

void AddParmInputLines(InputLines& lines, const ZIP4_PARM& parm, const std::string& lastLine) {
  using namespace inquiry_input_parts;
  AddBlockLine(lines, lastLine);
  AddBlockLine(lines, FieldText(parm.iadl3));
  AddBlockLine(lines, FieldText(parm.iadl1));
  AddBlockLine(lines, FieldText(parm.iprurb));
  AddBlockLine(lines, FieldText(parm.iadl2));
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
  if (data.lines.count > 2 && !FieldText(parm.iprurb).empty()) result.urbanizationGiven = 1;
  if (!FieldText(parm.iadl3).empty()) result.thirdLineGiven = 1;
  if (!FieldText(parm.iadl1).empty()) result.lineOneGiven = 1;
  if (FieldText(parm.ictyi).empty() && FieldText(parm.istai).empty() && FieldText(parm.izipc).empty()) {
    result.noLastLineFields = 1;
  }
  result.standardizedFlag = 1;
}
