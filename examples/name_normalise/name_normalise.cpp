// Normalises name fields as the batch task does: each input line holds five
// fields separated by '|' (salutation, first, middle, last name, suffix;
// missing trailing fields are empty), and each is printed back as the name
// parser writes it, with no casing and in upper, lower and proper case.
//   name_normalise [FILE]      (standard input without FILE)
// A line with more than five fields is reported and skipped; the exit code
// is then 1.

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "nameparsing/NameParsingModule.h"

namespace {

namespace NP = NameParsingModule;

constexpr std::size_t kFieldCount = 5;
using NameFields = std::array<std::string, kFieldCount>;

// False when the line holds more than five fields.
bool SplitNameLine(const std::string& line, NameFields& fields) {
  fields = {};
  std::size_t index = 0;
  for (char c : line) {
    if (c != '|') {
      fields[index] += c;
    } else if (++index == kFieldCount) {
      return false;
    }
  }
  return true;
}

std::string NormaliseFields(const NP::CNameParsingModule& module, const NameFields& fields,
                            std::optional<int> casing) {
  NP::CParsedName name;
  name.AddSalutation(fields[0]);
  name.SetFirstName(fields[1]);
  name.SetMiddleName(fields[2]);
  name.SetLastName(fields[3]);
  name.AddSuffix(fields[4]);
  NP::NormaliseName(module, name, casing);
  return name.GetSalutationText() + "|" + name.GetFirstName() + "|" + name.GetMiddleName() + "|" +
         name.GetLastName() + "|" + name.GetSuffixText();
}

int NormaliseStream(const NP::CNameParsingModule& module, std::istream& in) {
  struct CasingRow {
    const char* label;
    std::optional<int> mode;
  };
  const CasingRow rows[] = {{"as written", std::nullopt},
                            {"upper", NP::NameCase::Upper},
                            {"lower", NP::NameCase::Lower},
                            {"proper", NP::NameCase::Proper}};
  int status = 0;
  int number = 0;
  NameFields fields;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!SplitNameLine(line, fields)) {
      std::cerr << "line " << number << ": more than five fields\n";
      status = 1;
      continue;
    }
    std::cout << "line " << number << ": " << line << "\n";
    for (const CasingRow& row : rows) {
      std::cout << "  " << row.label << ": " << NormaliseFields(module, fields, row.mode) << "\n";
    }
  }
  return status;
}

constexpr const char* kUsage = "usage: name_normalise [FILE]\n";
constexpr const char* kHelp =
    "\n"
    "Normalises name fields as the batch task does. Each line of FILE (standard\n"
    "input without FILE) holds five fields separated by '|': salutation, first,\n"
    "middle and last name, suffix (missing trailing fields are empty). Each line\n"
    "is printed back as the name parser writes it, as written and in upper,\n"
    "lower and proper case. A line of more than five fields is named on\n"
    "standard error and skipped; the exit status is then 1.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << kUsage << kHelp;
    return 0;
  }
  if (argc > 2 || (argc == 2 && std::string(argv[1]).rfind("--", 0) == 0)) {
    std::cerr << kUsage;
    return 2;
  }
  NP::CNameParsingModule module;
  if (module.Initialize(0) != 0) {
    std::cerr << "the name vocabulary could not be built\n";
    return 1;
  }
  if (argc == 1) return NormaliseStream(module, std::cin);
  std::ifstream file(argv[1]);
  if (!file) {
    std::cerr << "cannot open " << argv[1] << "\n";
    return 1;
  }
  return NormaliseStream(module, file);
}
