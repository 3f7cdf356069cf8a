/*
 * Prepares the configuration from values the caller passes in. ConfigurationBuilder and
 * BuildNcoaLinkConfiguration follow the same path: without JSON they just name the log
 * configuration source; with it they load a small generated JSON text, write the product name and
 * the data paths into it and log what was stored. The load has to come first, because the write
 * functions go to the settings file while no JSON configuration is published. If one is already
 * published, the generated text is ignored, but the names and paths are still overwritten.
 */
#include "generalcode/ConfigurationBuilder.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "generalcode/ConfigAccess.h"
#include "generalcode/ConfigJSON.h"
#include "generalcode/LoadTimeConstants.h"
#include "generalcode/Logger.h"

namespace Configuration {

namespace {

constexpr const char* kLogSource = "configurationbuilder";

#define BUILDER_LOG(level, message) OSTREL_LOG_FROM(moduleLogDomain, level, kLogSource, message)

bool IsDriveName(const std::string& folder) {
  return folder.size() == 2 && folder[1] == ':' &&
         ((folder[0] >= 'A' && folder[0] <= 'Z') || (folder[0] >= 'a' && folder[0] <= 'z'));
}

}  // namespace

// "D:\data" and "DPV.cas" give "D:\data\DPV.cas". An empty folder gives the file name alone, and
// "D:" gives "D:DPV.cas", since a backslash there would change the meaning from the drive's
// current folder to its root.
std::string JoinFolderAndFile(const std::string& folder, const std::string& file) {
  if (folder.empty() || folder.back() == '\\' || IsDriveName(folder)) return folder + file;
  return folder + "\\" + file;
}

std::string DefaultJsonConfiguration(const std::string& logLevel) {
  // Written through the JSON writer, so whatever the level text holds stays
  // a text value and cannot add members of its own.
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
  auto text = [&w](const std::string& s) { w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size())); };
  w.StartObject();
  // The empty object makes the registry section exist from the start, before any value is written
  // to it.
  text(registrySectionName);
  w.StartObject();
  w.EndObject();
  text("Logging");
  w.StartObject();
  text("LastLogRotation");
  // Numbers and switches are written as text, because ConfigJSON treats a value that is not a
  // string as absent.
  text("0");
  text("LoggingEnabled");
  text("1");
  text("LogLevel");
  text(logLevel);
  w.EndObject();
  text("LoggingDomains");
  w.StartObject();
  text("Tolvane");
  text(logLevel);
  w.EndObject();
  w.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

void LoadDefaultJsonConfiguration(const std::string& logLevel) {
  LoadJsonConfiguration(DefaultJsonConfiguration(logLevel));
}

// Accepts one path for all entries or exactly ten in the fixed order used below; any other number
// gives false before anything is written.
bool SetDataFilePaths(const std::string& list, char delimiter, const std::string& fileName) {
  std::vector<std::string> items;
  std::istringstream in(list);
  // getline yields no item after a trailing delimiter, so "a;" split at ";" counts as one path,
  // and an empty list yields none and is refused. An empty piece between two delimiters does
  // count.
  for (std::string item; std::getline(in, item, delimiter);) {
    // Done before the joining, because JoinFolderAndFile recognises only a backslash as the end of
    // a folder.
    std::replace(item.begin(), item.end(), '/', '\\');
    items.push_back(std::move(item));
  }
  if (items.size() != 1 && items.size() != 10) return false;
  // A single path serves every index: "D:/data" gives "D:\data" for Address and "D:\data\DPV.cas"
  // for DPV.
  auto item = [&items](std::size_t i) -> const std::string& { return items.size() == 1 ? items[0] : items[i]; };

  SectionMap section;
  // Some entries keep the path as given, while the others get a fixed file name added, so for
  // those the caller passes folders.
  section["Address"] = item(0);
  section["eLOT"] = item(1);
  section["LACS"] = JoinFolderAndFile(item(2), "LACSLink.cas");
  section["DPV"] = JoinFolderAndFile(item(3), "DPV.cas");
  section["EWS"] = JoinFolderAndFile(item(4), "EWS.cas");
  section["SuiteLink"] = JoinFolderAndFile(item(5), "SuiteLink.cas");
  section["Strings"] = item(6);
  section["Sort"] = item(7);
  section["Geocode"] = JoinFolderAndFile(item(8), "Geocode.cas");
  section["RDI"] = JoinFolderAndFile(item(9), "RTS.hs9");
  // The section is replaced as a whole, so entries from an earlier call do not remain.
  return WriteConfigSection("AddressDataFiles", section, fileName);
}

bool ConfigurationBuilder(const std::string& dataFilePaths, char delimiter, const std::string& logLevel, bool useJson,
                          const std::string& productName) {
  // The paths, the log level and the product name have no effect in this case.
  if (!useJson) {
    Logging::SetLogConfigSource("Vokra.INI");
    return true;
  }
  LoadDefaultJsonConfiguration(logLevel);
  Logging::SetLogConfigSource("jsonConfig");
  // The file name can be empty because the JSON configuration loaded above takes the write.
  if (!WriteConfigString("ProductConfig", "ProductName", productName.c_str(), "")) {
    BUILDER_LOG(Logging::LogFatal, "Error setting product config: " << productName);
    return false;
  }
  // A list with the wrong number of paths ends here with false. The configuration stays published
  // and keeps the product name already written.
  if (!SetDataFilePaths(dataFilePaths, delimiter)) {
    BUILDER_LOG(Logging::LogFatal, "Error setting data file paths: " << dataFilePaths);
    return false;
  }
  BUILDER_LOG(Logging::LogInfo, "Data file paths: " << dataFilePaths);
  BUILDER_LOG(Logging::LogInfo, "Log level: " << logLevel);
  BUILDER_LOG(Logging::LogInfo, "Using JSON config: " << (useJson ? "True" : "False"));
  BUILDER_LOG(Logging::LogInfo, "Product name: " << productName);
  // Read back from the configuration, so the log shows the completed file paths and not just the
  // list passed in.
  SectionMap section;
  ReadConfigSection("AddressDataFiles", section, "", false);
  for (const auto& [key, value] : section) BUILDER_LOG(Logging::LogInfo, key.str() << ": " << value.str());
  return true;
}

// Carries the log folder, unlike the default text, and has no registry or domain section. Sections
// missing here are created by the first write to them.
std::string NcoaLinkJsonConfiguration(const std::string& logFolder, const std::string& logLevel) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
  auto text = [&w](const std::string& s) { w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size())); };
  w.StartObject();
  text("Logging");
  w.StartObject();
  text("LastLogRotation");
  text("0");
  text("LoggingEnabled");
  text("1");
  text("LogDirectory");
  text(logFolder);
  text("LogLevel");
  text(logLevel);
  w.EndObject();
  w.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

// The delimiter is not used: the path text is stored unsplit and unchanged under one key, so a
// list in it is left to the reader to divide.
bool BuildNcoaLinkConfiguration(const std::string& dataFilePaths, char /*delimiter*/, const std::string& logLevel,
                                const std::string& logFolder, bool useJson, const std::string& productName) {
  if (!useJson) {
    Logging::SetLogConfigSource("brisvale.ini");
    return true;
  }
  // Must precede the writes below, which pass an empty file name and depend on the JSON
  // configuration.
  LoadJsonConfiguration(NcoaLinkJsonConfiguration(logFolder, logLevel));
  Logging::SetLogConfigSource("Moravex");
  if (!WriteConfigString("ProductConfig", "ProductName", productName.c_str(), "")) {
    BUILDER_LOG(Logging::LogFatal, "Error setting product config: " << productName);
    return false;
  }
  if (!WriteConfigString("DataFilePaths", "Default", dataFilePaths.c_str(), "")) {
    BUILDER_LOG(Logging::LogFatal, "Error setting data file paths: " << dataFilePaths);
    return false;
  }
  BUILDER_LOG(Logging::LogInfo, "Data file paths: " << dataFilePaths);
  BUILDER_LOG(Logging::LogInfo, "Log level: " << logLevel);
  BUILDER_LOG(Logging::LogInfo, "Loging path: " << logFolder);
  BUILDER_LOG(Logging::LogInfo, "Using JSON config: True");
  BUILDER_LOG(Logging::LogInfo, "Product name: " << productName);
  SectionMap section;
  // Fetches the stored section again, so the lines logged next show what later readers will get.
  ReadConfigSection("DataFilePaths", section, "", false);
  for (const auto& [key, value] : section) BUILDER_LOG(Logging::LogInfo, key.str() << ": " << value.str());
  return true;
}

}  // namespace Configuration
