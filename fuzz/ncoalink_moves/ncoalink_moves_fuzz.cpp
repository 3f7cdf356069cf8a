// NCOALink move files of any content opened through the data manager and
// looked up. The input (ncoalink_moves_layout.h) sets the manager's prefix
// and mapping choices and writes the flat move table's segments and the
// hashed move tables of ZIP context C, "ANK." and "CLK." alike, into the
// data directory. Optionally the full move-table load runs first; then every
// move table is asked for under context C and, optionally, under an unknown
// context and none.
// A table handed out must hold exactly the bytes of the file or series it
// came from (of either prefix) and answer its bits and ranges from them;
// no table may be refused while its file opens under the prefix tried first;
// nothing may read outside the data, hang or raise.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "flat_table_checks.h"
#include "ncoalink_moves_layout.h"
#include "ncoalinkserver/NcoaLinkDataMgr.h"
#include "ncoalinkserver/NcoaLinkFlatTables.h"
#include "testing/environment.h"
#include "testing/ncoalink_files.h"
#include "testing/tempdir.h"

namespace {

using namespace NcoaLink;
using ncoalinkfuzz::Check;

// ZIP codes whose context the index gives as C, as A (no files) and none.
constexpr std::int32_t kContextCZip = 90210;
constexpr std::int32_t kContextAZip = 999;
constexpr std::int32_t kNoContext = -1;
constexpr std::size_t kMostFiles = 16;

using MoveFiles = std::map<std::string, std::string>;

struct MovesFuzzSetUp {
  testkit::IsolatedSystem system;
  testkit::ScopedEnv noLogSettings{"OSTRELLOGINI", std::nullopt};
  testkit::TempDir data;

  MovesFuzzSetUp() {
    data.WriteFile("CONTENTS.LST", testkit::WriteNcoaLineFile({{"00A", "01B", "05", "90C", "98D"}}));
  }

  void RemoveMoveFiles() const {
    for (int pick = 0; pick < 2 * kMoveFileKinds; ++pick) {
      std::filesystem::remove(data.Join(MoveFileName(static_cast<std::uint8_t>(pick))));
    }
  }

  // Writes the files of the input; a later file of one name replaces an
  // earlier one.
  MoveFiles WriteMoveFiles(std::string_view rest) const {
    MoveFiles files;
    while (!rest.empty() && files.size() < kMostFiles) {
      const std::size_t end = rest.find(kMoveFileSeparator);
      const std::string_view part = rest.substr(0, end);
      if (!part.empty()) {
        const std::string name = MoveFileName(static_cast<std::uint8_t>(part[0]));
        files[name] = std::string(part.substr(1));
        data.WriteFile(name, files[name]);
      }
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 2);
    }
    return files;
  }
};

// Made once per process, before the data manager, so that it goes after the
// manager, with its folders, when the process ends.
const MovesFuzzSetUp& MovesFuzz() {
  static const MovesFuzzSetUp setUp;
  return setUp;
}

bool InMemory(const CNcoaLinkDataMgr& mgr, std::int32_t id) {
  if (id == TableId::kFlatMove) return mgr.flatDataTableInMemory;
  if (id <= 7) return mgr.dataTableInMemory[id];
  return id == 8 ? mgr.moveHashTablesInMemory : mgr.hintTableInMemory;
}

// A file that opens as a table: any file read on demand, only a non-empty
// one mapped.
const std::string* Opening(const MoveFiles& files, const std::string& name, bool inMemory) {
  const auto found = files.find(name);
  if (found == files.end() || (inMemory && found->second.empty())) return nullptr;
  return &found->second;
}

// The bytes a move table opened with the prefix holds, or nothing when its
// first file does not open.
std::optional<std::string> ExpectedBytes(const MoveFiles& files, const char* prefix, std::int32_t id, bool inMemory) {
  if (id != TableId::kFlatMove) {
    const int extension = id <= 7 ? id : id == 8 ? 0 : 8;
    const std::string* file = Opening(files, prefix + std::string("C.HS") + std::to_string(extension), inMemory);
    return file != nullptr ? std::optional<std::string>(*file) : std::nullopt;
  }
  std::optional<std::string> joined;
  for (int number = 1; number <= kMoveFlatSegments; ++number) {
    const std::string* segment = Opening(files, prefix + std::string("FLT.") + std::to_string(number), inMemory);
    if (segment == nullptr) break;
    joined = joined.value_or("") + *segment;
  }
  return joined;
}

// Bits and two-byte ranges on both sides of every segment boundary.
void CheckSegmentBoundaries(CNcoaLinkFlatTable& table, const std::string& bytes) {
  auto* segmented = dynamic_cast<CNcoaLinkSegmentedTable*>(&table);
  if (segmented == nullptr) return;
  for (const auto& [start, segment] : segmented->GetSegments()) {
    if (start == 0) continue;
    ncoalinkfuzz::CheckBitsAt(table, bytes, start - 1);
    ncoalinkfuzz::CheckBitsAt(table, bytes, start);
    char pair[2] = {};
    if (start < bytes.size()) {
      Check(table.Read(start - 1, 2, pair));
      Check(bytes.compare(start - 1, 2, pair, 2) == 0);
    }
  }
}

void LookUp(const MoveFiles& files, std::int32_t id, std::int32_t zip) {
  CNcoaLinkDataMgr& mgr = CNcoaLinkDataMgr::Instance();
  const bool ankFirst = mgr.ankSupport;
  const bool inMemory = InMemory(mgr, id);
  const bool hasFiles = id == TableId::kFlatMove || zip == kContextCZip;
  const auto ank = hasFiles ? ExpectedBytes(files, "ANK.", id, inMemory) : std::nullopt;
  const auto clk = hasFiles ? ExpectedBytes(files, "CLK.", id, inMemory) : std::nullopt;
  const std::shared_ptr<CNcoaLinkFlatTable> table = mgr.GetFlatTable(id, zip);
  if (!table) {
    Check(!clk && !(ankFirst && ank));
    return;
  }
  std::string bytes(table->GetSize(), '\0');
  Check(table->Read(0, bytes.size(), bytes.data()));
  Check(bytes == ank || bytes == clk);
  ncoalinkfuzz::CheckFlatTable(*table, bytes);
  CheckSegmentBoundaries(*table, bytes);
}

void SetUpManager(const MovesFuzzSetUp& setUp, std::uint8_t flags) {
  CNcoaLinkDataMgr& mgr = CNcoaLinkDataMgr::Instance();
  mgr.CloseTables();
  mgr.SetDataSettings("Paths", platform::CString(setUp.data.path()) + "\\");
  mgr.ankSupport = (flags & kMoveAnkFirst) != 0;
  mgr.flatDataTableInMemory = (flags & kMoveFlatInMemory) != 0;
  mgr.dataTableInMemory.fill((flags & kMoveDataInMemory) != 0);
  mgr.moveHashTablesInMemory = (flags & kMoveHashInMemory) != 0;
  mgr.hintTableInMemory = (flags & kMoveHintInMemory) != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const MovesFuzzSetUp& setUp = MovesFuzz();
  setUp.RemoveMoveFiles();
  const MoveFiles files = setUp.WriteMoveFiles(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  SetUpManager(setUp, data[0]);
  CNcoaLinkDataMgr& mgr = CNcoaLinkDataMgr::Instance();
  if ((data[0] & kMoveLoadAllFirst) != 0) mgr.LoadMoveTables(mgr.ZipContextText(kContextCZip));
  for (const std::int32_t zip : {kContextCZip, kContextAZip, kNoContext}) {
    if (zip != kContextCZip && (data[0] & kMoveOtherContexts) == 0) break;
    for (std::int32_t id = TableId::kFlatMove; id <= TableId::kMoveHint; ++id) LookUp(files, id, zip);
  }
  mgr.CloseTables();
  return 0;
}
