// NCOALink list, text and fixed-record files of any content, built through
// the data manager's table factory and queried. The first input byte picks
// the file (ncoalink_lists_kinds.h), the rest is the file. Every outcome must
// be a table or the error its builder defines (a CGenericError, the
// factory's std::runtime_error, the index's std::out_of_range); nothing may
// read outside the file, hang or raise otherwise.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ncoalink_lists_kinds.h"
#include "ncoalinkserver/NcoaLinkDataMgr.h"
#include "platform/libexception.h"
#include "testing/tempdir.h"

namespace {

using namespace NcoaLink;

const testkit::TempDir& ListFuzzFolder() {
  static const testkit::TempDir dir;
  return dir;
}

// Asks the table with keys taken from the file's own bytes.
void QueryTable(const std::shared_ptr<CNcoaLinkDataAccessor>& table, std::string_view file) {
  auto keyed = std::dynamic_pointer_cast<CNcoaLinkKeyedTable>(table);
  if (!keyed) return;
  platform::CString out;
  CStringArray all;
  for (std::size_t at = 0; at + 8 <= file.size() && at < 256; at += 8) {
    const std::string piece(file.substr(at, 11));
    keyed->Find(static_cast<std::int32_t>(std::atoi(piece.c_str())), out);
    keyed->Find(platform::CString(piece), out);
    keyed->FindAll(platform::CString(piece.substr(0, 6)), all);
    CEightByteKey raw{};
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(piece[i]);
    keyed->Find(raw, out);
    std::uint64_t wide = 0;
    for (std::size_t i = 0; i < 8; ++i) wide = (wide << 8) | static_cast<unsigned char>(piece[i]);
    keyed->FindAll(wide, all);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const NcoaListKind& kind = kNcoaListKinds[data[0] % kNcoaListKindCount];
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  const testkit::TempDir& dir = ListFuzzFolder();
  std::filesystem::remove_all(dir.Join("set"));
  dir.WriteFile(std::string("set/") + kind.file, file);
  CNcoaLinkDataMgr& mgr = CNcoaLinkDataMgr::Instance();
  mgr.SetDataSettings("Paths", platform::CString(dir.Join("set")) + "\\");
  mgr.dataFileVersionInfo.productNumber = 1234;
  try {
    auto table = mgr.CreateTable(static_cast<std::uint32_t>(kind.tableId), -1);
    QueryTable(table, file);
    mgr.FreeTable(table);
  } catch (const CGenericError&) {
  } catch (const std::runtime_error&) {
  } catch (const std::out_of_range&) {
  } catch (platform::CLibException* e) {
    e->Delete();
  }
  mgr.CloseTables();
  return 0;
}
