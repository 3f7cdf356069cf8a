/*
 * Maps a text table's id to the number of characters its texts have, through one switch over the
 * known ids.
 */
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
    // Zero means the id has no case here.
    default: return 0;
  }
}

}  // namespace NcoaLink
