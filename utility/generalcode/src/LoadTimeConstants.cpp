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

const std::map<std::string, std::int32_t> stateFipsCodes = {
    {"AA", 0},  {"AE", 0},  {"AK", 2},  {"AL", 1},  {"AP", 0},  {"AR", 5},  {"AS", 60}, {"AZ", 4},  {"CA", 6},
    {"CO", 8},  {"CT", 9},  {"DC", 11}, {"DE", 10}, {"FL", 12}, {"FM", 64}, {"GA", 13}, {"GU", 66}, {"HI", 15},
    {"IA", 19}, {"ID", 16}, {"IL", 17}, {"IN", 18}, {"KS", 20}, {"KY", 21}, {"LA", 22}, {"MA", 25}, {"MD", 24},
    {"ME", 23}, {"MH", 68}, {"MI", 26}, {"MN", 27}, {"MO", 29}, {"MP", 69}, {"MS", 28}, {"MT", 30}, {"NC", 37},
    {"ND", 38}, {"NE", 31}, {"NH", 33}, {"NJ", 34}, {"NM", 35}, {"NV", 32}, {"NY", 36}, {"OH", 39}, {"OK", 40},
    {"OR", 41}, {"PA", 42}, {"PR", 72}, {"PW", 70}, {"RI", 44}, {"SC", 45}, {"SD", 46}, {"TN", 47}, {"TX", 48},
    {"UT", 49}, {"VA", 51}, {"VI", 78}, {"VT", 50}, {"WA", 53}, {"WI", 55}, {"WV", 54}, {"WY", 56}, {"ZZ", -1},
};

const std::string registrySectionName = "Registry";

std::mutex jsonConfigurationLock;
