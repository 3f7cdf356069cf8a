/*
 * Keeps named status sections in the order added and finds or removes them by a linear search for
 * the name.
 */
#include "database/open/module_status.h"

#include <algorithm>

void ModuleStatusList::Remove(std::string_view name) {
  const auto found =
      std::find_if(sections_.begin(), sections_.end(), [name](const ModuleStatus& s) { return s.name == name; });
  if (found != sections_.end()) sections_.erase(found);
}

ModuleStatus& ModuleStatusList::Append(std::string_view name, std::size_t lineCount) {
  // Growing a deque at its end leaves references to earlier sections valid, so the returned one
  // survives later appends; a Remove can invalidate it.
  ModuleStatus& section = sections_.emplace_back();
  section.name = std::string(name);
  section.lines.reserve(lineCount);
  return section;
}

const ModuleStatus* ModuleStatusList::Find(std::string_view name) const {
  const auto found =
      std::find_if(sections_.begin(), sections_.end(), [name](const ModuleStatus& s) { return s.name == name; });
  return found == sections_.end() ? nullptr : &*found;
}
