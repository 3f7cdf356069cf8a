#pragma once
// The module status report an open fills: one section per module, each
// with its status lines, its name, a status word (1 when made; the owner
// sets 0 when the module opened without a problem) and a second word.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ModuleStatus {
  std::vector<std::string> lines;
  std::string name;
  std::int32_t status = 1;
  std::int32_t second = 0;

  void AddLine(std::string_view text) { lines.emplace_back(text); }
  void SetStatus(std::int32_t value) { status = value; }
};

// The sections in the order appended.
class ModuleStatusList {
 public:
  // Removes the first section of exactly that name; nothing when none.
  void Remove(std::string_view name);
  // Appends a section with room for lineCount lines, status 1; adding does
  // not look for a section of the same name.
  ModuleStatus& Append(std::string_view name, std::size_t lineCount);

  const std::deque<ModuleStatus>& Sections() const { return sections_; }
  // The first section of the name, or null.
  const ModuleStatus* Find(std::string_view name) const;

 private:
  std::deque<ModuleStatus> sections_;
};

// The report as the open's caller holds it.
using ModuleStatusVector = std::shared_ptr<ModuleStatusList>;
