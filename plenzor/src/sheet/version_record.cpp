/*
 * Defines the module's version data as constants and hands it out by reference, or registers its
 * address under a module path. The record points into the arrays defined before it, so all of them
 * need static storage.
 */
#include "sheet/version_record.h"

#include <iterator>

#include "server/extension_factory.h"

namespace plenzor {

namespace {

using platform::VersionString;

constexpr std::uint32_t kUsEnglishLatin1 = 0x04E40409;  // language 0x0409, code page 1252

const VersionString kStrings[] = {
    {"CompanyName", "Jevra Software"},
    {"FileDescription", kPlenzorClassDescription},
    {"FileVersion", "1.0.0.0"},
    {"ProductName", "Plenzor"},
};
// Language 0x0409 and code page 1252 (0x04E4) must stay the pair that kUsEnglishLatin1 packs as
// 0x04E40409.
const platform::VersionStringTable kTables[] = {{0x0409, 1252, kStrings, static_cast<int>(std::size(kStrings))}};
const std::uint32_t kTranslations[] = {kUsEnglishLatin1};

#ifdef PLENZOR_DEBUG_BUILD
constexpr std::uint32_t kFileFlags = platform::VS_FF_DEBUG;
#else
constexpr std::uint32_t kFileFlags = 0;
#endif

const platform::VersionResource kRecord{0x00010000, 0x00000000, 0x3F, kFileFlags, kTranslations, 1, kTables, 1};

}  // namespace

const platform::VersionResource& PlenzorVersionRecord() { return kRecord; }

void RegisterPlenzorVersionRecord(const std::string& moduleFile) {
  platform::RegisterVersionResource(moduleFile, &kRecord);
}

}  // namespace plenzor
