#include "generalcode/LoadTimeConstants.h"

#include "platform/text.h"

namespace {
std::string Domain(const char* name) { return platform::ToLowerAscii(name); }
}  // namespace

const std::string moduleLogDomain = Domain("Tolvane");
const std::string dataFileInfoRegLogDomain = Domain("DataFileInfoReg");
const std::string batchLogDomain = Domain("USImplementation.USBatchImplementation");
const std::string browserLogDomain = Domain("USBrowser");
const std::string matchingModuleLogDomain = Domain("MatchingModule");
const std::string propertyAccessLogDomain = Domain("Property.US.Access");
const std::string dataFilesLogDomain = Domain("DataFiles");
const std::string usMatchingLogDomain = Domain("USMatching");
const std::string dataFileInfoLogDomain = Domain("DataFileInfo");
const std::string dataFileInfoIniLogDomain = Domain("DataFileInfoINI");
const std::string singleLogDomain = Domain("USImplementation.USSingleImplementation");
const std::string assertLogDomain = Domain("Assert");
const std::string dpvLogDomain = Domain("DPV");
const std::string cassTotalsLogDomain = Domain("CASSTotals");

const std::string registrySectionName = "Registry";

std::mutex jsonConfigurationLock;
