// Runs one generated z4 sample through both z4 libraries and reports where
// their answers differ:
//
//   z4_compare <seed> <records> <inquiries> <folder>
//
// From the one seed it writes the AMS data set with z4_sample_data into
// <folder>/ams and the Address.cas data folder (with its NCOALink set) with
// z4_cas_sample into <folder>/cas, runs zemmitt_host and quorbit_host as
// processes of their own on the AMS set's inquiry file, and prints for each
// inquiry the fields of the two result blocks that differ (read by field
// name), then the count of differing inquiries by field and by the pair of
// result classes. The engines follow different rules: the report says where
// they part, it judges neither. The exit status is 0 when every inquiry of
// the file has a block from both hosts, 1 when one is missing, 2 for a
// command line or a run that failed.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "testing/sample_data.h"

namespace {

// Runs a program with its standard output into a file; its status, or -1.
int RunInto(const std::string& output, const std::vector<std::string>& command) {
  pid_t child = ::fork();
  if (child == 0) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    int file = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0 || ::dup2(file, STDOUT_FILENO) < 0) ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (child == -1 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using Block = std::map<std::string, std::string>;

// The result blocks of a host's output by inquiry number: a line
// "inquiry N" starts block N, each indented line "name value" is a field;
// a line "inquiry N: text" (a failed call) becomes the field "failure".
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
      while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
      if (digits == 8) continue;
      Block& block = blocks[std::stoi(line.substr(8, digits - 8))];
      if (digits == line.size()) {
        current = &block;
      } else if (line[digits] == ':') {
        block["failure"] = line.substr(digits + 1);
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

// The class word of a "retcc 31 (exact)" value; "none" without one.
std::string ClassOf(const Block& block) {
  const auto it = block.find("retcc");
  if (it == block.end()) return "none";
  const std::size_t open = it->second.find('('), close = it->second.find(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return it->second;
  return it->second.substr(open + 1, close - open - 1);
}

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

struct ClassCount {
  int inquiries = 0;
  int differing = 0;
};

// The per-inquiry lines and the counts; the number of inquiries missing a
// block.
int Report(std::size_t inquiries, const std::map<int, Block>& zemmitt, const std::map<int, Block>& quorbit) {
  std::map<std::string, int> byField;
  std::map<std::string, ClassCount> byClass;
  int missing = 0, same = 0;
  for (int n = 1; n <= static_cast<int>(inquiries); ++n) {
    const auto z = zemmitt.find(n), q = quorbit.find(n);
    if (z == zemmitt.end() || q == quorbit.end()) {
      std::cout << "inquiry " << n << ": no block from " << (z == zemmitt.end() ? "zemmitt_host" : "quorbit_host")
                << "\n";
      ++missing;
      continue;
    }
    std::map<std::string, std::pair<std::string, std::string>> fields;
    for (const auto& [name, value] : z->second) fields[name].first = Trim(value);
    for (const auto& [name, value] : q->second) fields[name].second = Trim(value);
    std::string differences;
    for (const auto& [name, values] : fields) {
      if (values.first == values.second) continue;
      differences += (differences.empty() ? " " : ", ") + name + " (" + values.first + " | " + values.second + ")";
      ++byField[name];
    }
    ClassCount& count = byClass[ClassOf(z->second) + " / " + ClassOf(q->second)];
    ++count.inquiries;
    if (differences.empty()) {
      ++same;
      std::cout << "inquiry " << n << ": same\n";
    } else {
      ++count.differing;
      std::cout << "inquiry " << n << ": differ" << differences << "\n";
    }
  }
  std::cout << "differing inquiries by field (zemmitt | quorbit above):\n";
  for (const auto& [name, count] : byField) std::cout << "  " << name << " " << count << "\n";
  std::cout << "by result class (zemmitt / quorbit):\n";
  for (const auto& [name, count] : byClass) {
    std::cout << "  " << name << ": " << count.inquiries << " inquiries, " << count.differing << " differ\n";
  }
  std::cout << inquiries << " inquiries: " << same << " the same, " << inquiries - same - missing << " differ, "
            << missing << " without both blocks\n";
  return missing;
}

std::size_t CountLines(const std::string& text) {
  std::size_t lines = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) ++lines;
    at = end + 1;
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t count = 0;
  if (argc != 5 || !testkit::ParseSampleCount(argv[1], count) || !testkit::ParseSampleCount(argv[2], count) ||
      !testkit::ParseSampleCount(argv[3], count)) {
    std::cerr << "usage: z4_compare <seed> <records> <inquiries> <folder>\n";
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path folder = fs::absolute(argv[4]);
  std::error_code made;
  fs::create_directories(folder, made);
  const std::string ams = (folder / "ams").string(), cas = (folder / "cas").string();
  const std::string inquiries = ams + "/data/inquiries.txt";
  const std::string log = (folder / "tools.txt").string();
  if (RunInto(log, {Z4_COMPARE_AMS_SAMPLE, argv[1], argv[2], argv[3], ams}) != 0 ||
      RunInto(log, {Z4_COMPARE_CAS_SAMPLE, argv[1], argv[2], argv[3], cas}) != 0) {
    std::cerr << "z4_compare: a data set could not be written (see " << log << ")\n";
    return 2;
  }
  const std::string zemmittOut = (folder / "zemmitt.txt").string(), quorbitOut = (folder / "quorbit.txt").string();
  const int zemmitt = RunInto(zemmittOut, {Z4_COMPARE_ZEMMITT_HOST, ams, inquiries});
  const int quorbit = RunInto(quorbitOut, {Z4_COMPARE_QUORBIT_HOST, cas, inquiries});
  if (zemmitt < 0 || quorbit < 0) {
    std::cerr << "z4_compare: a host did not end normally\n";
    return 2;
  }
  const std::size_t total = CountLines(ReadAll(inquiries));
  std::cout << "zemmitt_host (" << ams << ") against quorbit_host (" << cas << ") on " << inquiries << "\n";
  const int missing = Report(total, ReadBlocks(ReadAll(zemmittOut)), ReadBlocks(ReadAll(quorbitOut)));
  return missing == 0 ? 0 : 1;
}
