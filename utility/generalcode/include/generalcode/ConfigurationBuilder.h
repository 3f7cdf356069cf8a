#pragma once
// Decides where the process takes its configuration from when a task is
// created, and parses the data-file path list.

#include <string>

namespace Configuration {

// INI mode (useJson false): the logger reads "Vokra.INI". JSON mode: the
// configuration is built in memory from the arguments. False when the
// product name or the data-file paths cannot be stored.
bool ConfigurationBuilder(const std::string& dataFilePaths, char delimiter, const std::string& logLevel, bool useJson,
                          const std::string& productName);

// The NCOALink engine's start-up. INI mode (useJson false): the logger and
// the data manager read "brisvale.ini" (one file whatever the letter case).
// JSON mode: the configuration is built in memory with the logging section
// (folder and level written as JSON texts), the product name and the
// data-file path list (section "DataFilePaths", key "Default", unchanged).
// False when a setting cannot be stored. The delimiter is not used.
bool BuildNcoaLinkConfiguration(const std::string& dataFilePaths, char delimiter, const std::string& logLevel,
                                const std::string& logFolder, bool useJson, const std::string& productName);

// The in-memory configuration of the NCOALink engine's JSON mode.
std::string NcoaLinkJsonConfiguration(const std::string& logFolder, const std::string& logLevel);

// Stores one folder, or ten (one per data product), as the section
// "AddressDataFiles" of the settings file named (which the JSON configuration
// replaces while it exists). False when the list holds another number of
// entries.
bool SetDataFilePaths(const std::string& list, char delimiter, const std::string& fileName = std::string());

// Creates the process-wide JSON configuration from the default document with
// the given log level.
void LoadDefaultJsonConfiguration(const std::string& logLevel);

// The default JSON document for a log level.
std::string DefaultJsonConfiguration(const std::string& logLevel);

// A folder and a file name joined with "\" unless the folder is empty, ends
// in "\" or is a drive name alone ("C:").
std::string JoinFolderAndFile(const std::string& folder, const std::string& file);

}  // namespace Configuration
