/*
 * Keeps the codes in the order they were added, duplicates included.
 */
#include "engine/dpv_footnotes.h"

namespace dpv {

void Footnotes::Add(std::string_view code) {
  codes_.emplace_back(code);
  changed_ = true;
}

void Footnotes::Clear() {
  codes_.clear();
  changed_ = true;
}

void Footnotes::Remove(std::string_view code) {
  codes_.remove_if([code](const std::string& entry) { return entry == code; });
}

// The new code goes to the end, not into the old one's place, and is added even when the old one
// was absent.
void Footnotes::Replace(std::string_view oldCode, std::string_view newCode) {
  Remove(oldCode);
  Add(newCode);
}

}  // namespace dpv
