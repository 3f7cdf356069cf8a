#pragma once
// Named constants and process-wide objects built when the engine library is
// loaded and destroyed when it is unloaded.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

// Log domains, lower-cased once at load; logging statements name them.
extern const std::string moduleLogDomain;
extern const std::string dataFileInfoRegLogDomain;
extern const std::string batchLogDomain;
extern const std::string browserLogDomain;
extern const std::string matchingModuleLogDomain;
extern const std::string propertyAccessLogDomain;
extern const std::string dataFilesLogDomain;
extern const std::string usMatchingLogDomain;
extern const std::string dataFileInfoLogDomain;
extern const std::string dataFileInfoIniLogDomain;
extern const std::string singleLogDomain;
extern const std::string assertLogDomain;
extern const std::string dpvLogDomain;
extern const std::string cassTotalsLogDomain;

// State and territory abbreviation to FIPS state code; the military
// abbreviations AA, AE and AP carry 0 and "ZZ" carries -1 (no code).
extern const std::map<std::string, std::int32_t> stateFipsCodes;

// Name of the JSON configuration's section that stands in for the registry.
extern const std::string registrySectionName;

// Taken while the process-wide JSON configuration is created.
extern std::mutex jsonConfigurationLock;
