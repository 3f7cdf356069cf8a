#include "ncoalinkserver/NcoaLinkTextTables.h"

#include "ncoalinkserver/NcoaLinkDataMgr.h"

namespace NcoaLink {

int TextTableCharacters(std::int32_t id) {
  switch (id) {
    case TableId::kSecondary: return kSecondaryCharacters;
    case TableId::kDescriptor: return kDescriptorCharacters;
    case TableId::kPrimaryNumber: return kPrimaryNumberCharacters;
    case TableId::kSuffix: return kSuffixCharacters;
    case TableId::kLastLine: return kLastLineCharacters;
    case TableId::kCarrierId: return kCarrierCharacters;
    case TableId::kStreetName: return kStreetNameCharacters;
    default: return 0;
  }
}

int Base40ByteCount(int count) {
  if (count == 3) count = 4;
  if (count <= 0) return 0;
  const int words = count / 3;
  return 2 * words + (count - 3 * words);
}

}  // namespace NcoaLink
