// Replays fuzz targets' corpora. A replay program holds several targets: the
// first argument names the one to run, and every regular file below the
// folders (or the files) after it is fed once to its entry point.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "replay_targets.h"

namespace {
const ReplayTarget* FindTarget(const char* name) {
  for (const ReplayTarget& target : ReplayTargets())
    if (std::strcmp(target.name, name) == 0) return &target;
  return nullptr;
}

void ListTargets() {
  std::fprintf(stderr, "its targets:");
  for (const ReplayTarget& target : ReplayTargets()) std::fprintf(stderr, " %s", target.name);
  std::fprintf(stderr, "\n");
}

void Replay(const ReplayTarget& target, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  target.test_one_input(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <target> [corpus folder or file ...]\n", argv[0]);
    ListTargets();
    return 1;
  }
  const ReplayTarget* target = FindTarget(argv[1]);
  if (target == nullptr) {
    std::fprintf(stderr, "no fuzz target %s in %s\n", argv[1], argv[0]);
    ListTargets();
    return 1;
  }
  // The target sees the program's name and the folders, as under libFuzzer.
  argv[1] = argv[0];
  --argc;
  ++argv;
  if (target->initialize) target->initialize(&argc, &argv);
  std::size_t count = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path root(argv[i]);
    if (std::filesystem::is_regular_file(root)) {
      Replay(*target, root);
      ++count;
      continue;
    }
    if (!std::filesystem::is_directory(root)) {
      std::fprintf(stderr, "no corpus at %s\n", argv[i]);
      return 1;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      Replay(*target, entry.path());
      ++count;
    }
  }
  // An empty input is always worth one run.
  target->test_one_input(nullptr, 0);
  std::printf("replayed %zu inputs into %s\n", count, target->name);
  return 0;
}
