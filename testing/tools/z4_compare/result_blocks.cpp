#include "result_blocks.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace z4compare {

std::map<int, Block> ReadBlocks(const std::string& text) {
  std::map<int, Block> blocks;
  Block* current = nullptr;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.rfind("inquiry ", 0) == 0) {
      std::size_t digits = 8;
      while (digits < line.size() && digits < 17 && line[digits] >= '0' && line[digits] <= '9') ++digits;
      if (digits == 8) continue;
      Block& block = blocks[std::stoi(line.substr(8, digits - 8))];
      if (digits == line.size()) {
        current = &block;
      } else if (line[digits] == ':') {
        block["failure"] = "failed";
      }
      continue;
    }
    if (current == nullptr || line.rfind("  ", 0) != 0) continue;
    const std::size_t nameEnd = line.find(' ', 2);
    const std::string name = line.substr(2, nameEnd == std::string::npos ? std::string::npos : nameEnd - 2);
    (*current)[name] = nameEnd == std::string::npos ? std::string() : line.substr(nameEnd + 1);
  }
  return blocks;
}

std::string ComparedForm(const std::string& name, const std::string& value) {
  if (name == "footnotes") {
    std::string letters;
    for (char c : value) {
      if (c != '#' && c != ' ' && c != '\0' && c != '-') letters += c;
    }
    std::sort(letters.begin(), letters.end());
    return letters;
  }
  std::string form, word;
  auto endWord = [&] {
    if (!word.empty() && word != "-") form += (form.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : value) {
    if (c == ' ' || c == '\0') {
      endWord();
    } else {
      word += c;
    }
  }
  endWord();
  return form;
}

std::string ClassOf(const Block& block) {
  const auto it = block.find("retcc");
  if (it == block.end()) return "none";
  const std::size_t open = it->second.find('('), close = it->second.find(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return it->second;
  return it->second.substr(open + 1, close - open - 1);
}

namespace {

std::vector<std::string> SplitAnswer(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  const std::size_t end = line.find_first_of("\r\n");
  const std::string text = line.substr(0, end);
  for (;;) {
    const std::size_t bar = text.find('|', at);
    fields.push_back(text.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
    if (bar == std::string::npos) return fields;
    at = bar + 1;
  }
}

std::string FieldOf(const Block& block, const std::string& name) {
  const auto it = block.find(name);
  return it == block.end() ? std::string() : ComparedForm(name, it->second);
}

// The printed "zip4" as an answer gives it: the ZIP+4, or empty when the
// block has no add-on.
std::string Zip4Of(const Block& block) {
  const std::string zip4 = FieldOf(block, "zip4");
  return zip4.find('-') == std::string::npos ? std::string() : zip4;
}

// The DPV code of a "dpv" line ("Y AABB", "- "): its first character,
// empty for none.
std::string DpvCodeOf(const std::string& value) {
  if (value.empty() || value[0] == '-' || value[0] == ' ' || value[0] == '\0') return std::string();
  return value.substr(0, 1);
}

constexpr std::size_t kZipDigits = 5;

// tarnwick_host's moved-street rule: the inquiry's street line ends in a
// one-letter post-directional, the answer moves it to another ZIP Code,
// and the block keeps the inquiry's ZIP Code alone as not found.
bool TarnwickMovedStreetBelowExact(const Block& block, const AnswerAgreement& agreement,
                                   const std::vector<std::string>& fields, const std::vector<std::string>& asked) {
  if (agreement.kind != "zip-move" || ClassOf(block) != "notfound" || asked.size() < 5 || fields.size() < 3) {
    return false;
  }
  const std::string& line = asked[0];
  const std::size_t blank = line.find_last_of(' ');
  const std::string last = blank == std::string::npos ? std::string() : line.substr(blank + 1);
  const bool postDirectional = last == "N" || last == "S" || last == "E" || last == "W";
  return postDirectional && asked[4].size() == kZipDigits && FieldOf(block, "zip4") == asked[4] &&
         fields[2].substr(0, kZipDigits) != asked[4];
}

// tarnwick_host's rules: general delivery (the answer's class, ZIP Code and
// DPV code with the add-on 9999 and the digits 99 and their check digit),
// and a moved street matched below exact.
std::string TarnwickRuleDifference(const Block& block, const AnswerAgreement& agreement,
                                   const std::vector<std::string>& fields, const std::vector<std::string>& asked) {
  if (TarnwickMovedStreetBelowExact(block, agreement, fields, asked)) return "moved street below exact";
  const std::string zip4 = Zip4Of(block);
  if (agreement.kind == "general-delivery" && agreement.classSame && agreement.dpvSame && fields.size() > 2 &&
      fields[2].size() > kZipDigits && zip4 == fields[2].substr(0, kZipDigits) + "-9999" &&
      FieldOf(block, "dpbc").rfind("99", 0) == 0) {
    return "general delivery add-on";
  }
  return {};
}

}  // namespace

AnswerAgreement AgreementWith(const Block& block, const std::string& answer) {
  AnswerAgreement agreement;
  const std::vector<std::string> fields = SplitAnswer(answer);
  if (fields.size() < 4) return agreement;
  agreement.answered = true;
  agreement.kind = fields[0];
  agreement.classSame = ClassOf(block) == fields[1];
  agreement.zip4Same = Zip4Of(block) == fields[2];
  agreement.dpbcSame = fields[2].empty() || FieldOf(block, "dpbc") == fields[3];
  const auto dpv = block.find("dpv");
  agreement.dpvSame = fields.size() < 5 || dpv == block.end() || DpvCodeOf(dpv->second) == fields[4];
  return agreement;
}

std::string RuleDifferenceOf(const std::string& host, const Block& block, const std::string& answer,
                             const std::string& inquiry) {
  const AnswerAgreement agreement = AgreementWith(block, answer);
  if (!agreement.answered || agreement.All()) return {};
  const std::vector<std::string> asked = SplitAnswer(inquiry);
  if (host == "tarnwick_host") return TarnwickRuleDifference(block, agreement, SplitAnswer(answer), asked);
  if (host != "quorbit_host") return {};
  const bool secondLine = asked.size() > 1 && !asked[1].empty();
  if (secondLine && agreement.kind == "highrise-unit" && ClassOf(block) == "default") return "firm line";
  if (agreement.kind == "multiple" && ClassOf(block) == "notfound") return "unconfirmed candidates";
  const std::string dpbc = FieldOf(block, "dpbc");
  if (agreement.classSame && agreement.zip4Same && agreement.dpvSame && ClassOf(block) == "default" &&
      dpbc.rfind("99", 0) == 0) {
    return "default digits";
  }
  return {};
}

}  // namespace z4compare
