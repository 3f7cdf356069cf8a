#pragma once
// State the shared modules compute at load from the system's answers and
// keep until unload.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "plenzor/modules/imb_tables.h"
#include "plenzor/modules/os_names.h"

namespace plenzor::shared {

struct RuntimeState {
  std::vector<std::string> longMonthNames, shortMonthNames;  // index 0 empty, 1-12
  std::vector<std::string> longDayNames, shortDayNames;      // index 0 empty, 1-7
  std::string digits, hexDigits, pathDelimiters;
  std::bitset<256> letters;  // blank, comma, hyphen, full stop, letters of the code page
  int platformIntegers[4] = {};
  std::string negativeSign;
  std::string fileExistsMessage;
  std::string shortDateFormat;
  int checkBoxWidth = 0, checkBoxHeight = 0;
  ImbTables imb;
  std::string isoListName, isoFileName;
  std::string tempPath;
  std::uint16_t year = 0;
  std::uint8_t month = 0;
  std::vector<std::string> z4EntryNames;
  std::string printerPort;
  std::string databaseEngineName;
  bool jet = false, ace = false, ado = false, adox = false;
  bool jetAndAdo = false, jetAdoAndAdox = false;
  // Scalar defaults the modules keep for their other clients.
  int count = 0;
  int countFlag = 0;
  std::array<char, 18> blanks18{};
  std::array<char, 16> blanks16{};
  int secondCount = 0;
  int moduleFlag = 0;
  std::string osProductName, osDisplayName;
  TOSVersionInfoEx osVersionInfo;
};

// Null before load and after unload.
const RuntimeState* Runtime();
void LoadRuntimeState();
void UnloadRuntimeState();

}  // namespace plenzor::shared
