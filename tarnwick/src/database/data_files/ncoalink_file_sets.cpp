/*
 * Builds the number and name lists of the two file sets by adding generated name families to the
 * fixed tables, and keeps one process-wide LACSLink folder behind a mutex.
 */
#include "database/data_files/ncoalink_file_sets.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t kClkHashFamily = 100;
constexpr std::int32_t kClkHfFamily = 400;
constexpr std::int32_t kLlkHashFamily = 100;
constexpr char kLastLlkHashDigit = '6';

struct FolderText {
  std::mutex lock;
  std::string text;
};

FolderText& LacsLinkFolder() {
  // Made on the first call, which C++ guarantees happens once even when threads race, so the lock
  // exists before anyone takes it.
  static FolderText folder;
  return folder;
}

template <std::size_t N>
std::vector<std::pair<std::int32_t, std::string>> NamedFiles(const std::array<NumberedFileName, N>& set) {
  std::vector<std::pair<std::int32_t, std::string>> names;
  for (const NumberedFileName& file : set) names.emplace_back(file.number, std::string(file.name));
  return names;
}

}  // namespace

std::vector<std::pair<std::int32_t, std::string>> NcoaLinkFileNames() {
  auto names = NamedFiles(NcoaLinkFileSet);
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    for (char digit = '0'; digit <= '9'; ++digit) {
      // The letter counts in tens and the digit in units, so "clk.c.hs7" is 100 + 20 + 7 = 127.
      // The last, "clk.z.hs9", is 359 and stays below the next family's 400.
      names.emplace_back(kClkHashFamily + 10 * (letter - 'a') + (digit - '0'),
                         std::string("clk.") + letter + ".hs" + digit);
    }
  }
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    names.emplace_back(kClkHfFamily + (letter - 'a'), std::string("clk.") + letter + ".hf0");
  }
  return names;
}

std::vector<std::pair<std::int32_t, std::string>> LacsLinkFileNames() {
  auto names = NamedFiles(LacsLinkFileSet);
  // This family starts at digit 1, so its numbers run from 101 to 106.
  for (char digit = '1'; digit <= kLastLlkHashDigit; ++digit) {
    names.emplace_back(kLlkHashFamily + (digit - '0'), std::string("llk.hs") + digit);
  }
  return names;
}

void SetLacsLinkFolder(const std::string& folder) {
  FolderText& lacsLink = LacsLinkFolder();
  const std::lock_guard<std::mutex> hold(lacsLink.lock);
  lacsLink.text = folder;
}

std::string GetLacsLinkFolder() {
  FolderText& lacsLink = LacsLinkFolder();
  const std::lock_guard<std::mutex> hold(lacsLink.lock);
  // The copy is made while the lock is held, so a later SetLacsLinkFolder cannot change what the
  // caller received.
  return lacsLink.text;
}
