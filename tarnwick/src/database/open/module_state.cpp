/*
 * Defines the shared add-on state; the date getters return references to the live strings, so
 * later writes show through them.
 */
#include "database/open/module_state.h"

std::string LacsLinkStatusText = kModuleUninitialized;
std::string LacsLinkDateText;
std::atomic<std::uint8_t> LacsLinkReady{0};
std::int32_t LacsLinkUseCount = 0;
std::string SuiteLinkDateText;

bool IsLacsLinkReady() { return LacsLinkReady.load() != 0; }
const std::string& GetLacsLinkDate() { return LacsLinkDateText; }
const std::string& GetSuiteLinkDate() { return SuiteLinkDateText; }
