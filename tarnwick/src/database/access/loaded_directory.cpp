/*
 * Gives read-only access to the global directoryData through one shared object, passing entry keys
 * on to the image accessors and handing out index and name bytes as spans.
 */
#include "database/access/loaded_directory.h"

#include "database/access/directory_accessors.h"
#include "database/access/image_reads.h"

namespace {

class LoadedDirectoryAccess final : public DirectoryAccess {
 public:
  void GetEntryKey(std::int32_t city, std::int32_t state, std::uint8_t* key) const override {
    DirectoryImageAccessors::GetEntryKey(city, state, key);
  }
  std::span<const std::uint8_t> StreetReferenceIndex() const override { return directoryData.strrefNdx.View(); }
  std::span<const std::uint8_t> GetCommonStreetName(std::uint32_t index) const override {
    const std::vector<std::uint32_t>& slots = directoryData.commonStreetSlots;
    if (index >= slots.size()) return {};
    // A slot holds the end of its name, which is also the start of the next: slots 5 and 12 give
    // name 1 the bytes 5 to 11.
    const std::uint32_t start = index == 0 ? 0 : slots[index - 1];
    // An end before the start would wrap the unsigned length.
    if (slots[index] < start) return {};
    const std::uint8_t* text = ImageAt(directoryData.commonStreetsBin, start, slots[index] - start);
    return text == nullptr ? std::span<const std::uint8_t>() : std::span<const std::uint8_t>(text, slots[index] - start);
  }
};

}  // namespace

const DirectoryAccess& LoadedDirectory() {
  static const LoadedDirectoryAccess directory;
  return directory;
}
