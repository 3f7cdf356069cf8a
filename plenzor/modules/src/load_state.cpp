/*
 * Gathers the facts and constants that are read at run time: month and day names, letter sets,
 * version and locale answers, bit-pattern tables, database flags and the temporary folder.
 * LoadRuntimeState fills a fresh RuntimeState through the helpers and moves it into the single
 * holder at the end, so Runtime gives null until a first load succeeds and again after
 * UnloadRuntimeState. The pointer it gives dies with the next load or unload, because both drop
 * the held object.
 */
#include "plenzor/modules/load_state.h"

#include <cstring>
#include <memory>

#include "platform/clock.h"
#include "platform/com.h"
#include "platform/registry.h"
#include "platform/system_answers.h"
#include "platform/system_version.h"
#include "platform/win_files.h"
#include "plenzor/modules/path_utils.h"

namespace plenzor::shared {

namespace reg = platform::registry;

namespace {

std::unique_ptr<RuntimeState>& Holder() {
  static std::unique_ptr<RuntimeState> state;
  return state;
}

void LoadNames(RuntimeState& s) {
  // A filler goes first, so month 1 is at index 1 and month 12 at index 12; the day lists are
  // built the same way.
  s.longMonthNames = {""};
  s.shortMonthNames = {""};
  for (int m = 1; m <= 12; ++m) {
    s.longMonthNames.push_back(platform::LongMonthName(m));
    s.shortMonthNames.push_back(platform::ShortMonthName(m));
  }
  s.longDayNames = {""};
  s.shortDayNames = {""};
  for (int d = 1; d <= 7; ++d) {
    s.longDayNames.push_back(platform::LongDayName(d));
    s.shortDayNames.push_back(platform::ShortDayName(d));
  }
  s.digits = "0123456789";
  s.hexDigits = "0123456789ABCDEF";
  s.pathDelimiters = "\\:";
}

void LoadLetters(RuntimeState& s) {
  for (char c : std::string(" ,-.")) s.letters.set(static_cast<unsigned char>(c));
  // Adding 32 turns an ASCII capital into its small letter: 65 for A gives 97 for a.
  for (int c = 'A'; c <= 'Z'; ++c) s.letters.set(static_cast<std::size_t>(c)).set(static_cast<std::size_t>(c + 32));
  for (int c = 128; c < 256; ++c) {
    if (platform::IsCharAlphaA(static_cast<unsigned char>(c))) s.letters.set(static_cast<std::size_t>(c));
  }
}

void LoadPlatformFacts(RuntimeState& s) {
  const bool nt = platform::IsWindowsNT();
  const int integers[2][4] = {{-1, 0, 1, 0}, {-2, -1, 1, 0}};
  for (int i = 0; i < 4; ++i) s.platformIntegers[i] = integers[nt ? 1 : 0][i];
  s.negativeSign = platform::LocaleNegativeSign();
  if (s.negativeSign.empty()) s.negativeSign = "-";
  s.fileExistsMessage = "The file %salready exists.";
  s.shortDateFormat = platform::LocaleShortDateFormat();
  if (s.shortDateFormat.empty()) s.shortDateFormat = "m/d/yyyy";
  const platform::BitmapSize boxes = platform::StockBitmapSize(platform::OBM_CHECKBOXES);
  // The stock bitmap holds a grid of check boxes four across and three down, so one box of a 52 by
  // 39 bitmap is 13 by 13.
  s.checkBoxWidth = boxes.width / 4;
  s.checkBoxHeight = boxes.height / 3;
}

void LoadOsNames(RuntimeState& s) {
  const platform::PlatformRecord record = platform::CurrentPlatform();
  if (record.major >= 6) {
    reg::Key key = nullptr;
    if (reg::OpenKey(reg::LocalMachine(), "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\", reg::KEY_READ, &key) ==
        0) {
      std::string name;
      if (reg::QueryStringValue(key, "ProductName", &name, 1024) == 0) s.osProductName = name;
      reg::CloseKey(key);
    }
  }
  platform::OSVERSIONINFOEXA info{};
  // GetVersionEx reads the size first to learn which structure it was given: 156 bytes includes
  // the service pack numbers, suite and product type, 148 stops before them.
  info.dwOSVersionInfoSize = record.major >= 5 ? 156 : 148;
  if (!platform::GetVersionEx(&info)) return;
  TOSVersionInfoEx& v = s.osVersionInfo;
  v = {info.dwOSVersionInfoSize, info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber, info.dwPlatformId,
       std::string(info.szCSDVersion, strnlen(info.szCSDVersion, sizeof info.szCSDVersion)),
       info.wServicePackMajor, info.wServicePackMinor, info.wSuiteMask, info.wProductType};
  s.osDisplayName = OSDisplayNameFor(v, s.osProductName);
}

bool ClassKeyExists(const std::string& path) {
  reg::Key key = nullptr;
  if (reg::OpenKey(reg::ClassesRoot(), path, reg::KEY_QUERY_VALUE, &key) != 0) return false;
  reg::CloseKey(key);
  return true;
}

void LoadDatabaseFlags(RuntimeState& s) {
  const bool modern = platform::CurrentPlatform().major > 4;
  s.jet = modern || ClassKeyExists("Microsoft.Jet.OLEDB.4.0");
  s.ace = ClassKeyExists("Microsoft.ACE.OLEDB.12.0");
  s.ado = modern || ClassKeyExists("CLSID\\{00000535-0000-0010-8000-00AA006D2EA4}");
  s.adox = modern || ClassKeyExists("CLSID\\{00000602-0000-0010-8000-00AA006D2EA4}");
  // ado holds only together with adox, which makes jetAdoAndAdox equal to jetAndAdo. With major
  // version 6, all of these are true without a registry look-up, and only ace is still looked up.
  if (!s.adox) s.ado = false;
  s.jetAndAdo = s.jet && s.ado;
  s.jetAdoAndAdox = s.jetAndAdo && s.adox;
  s.databaseEngineName = "BDE";
}

}  // namespace

const RuntimeState* Runtime() { return Holder().get(); }

void LoadRuntimeState() {
  auto s = std::make_unique<RuntimeState>();
  LoadNames(*s);
  LoadLetters(*s);
  LoadPlatformFacts(*s);
  LoadOsNames(*s);
  // 1287 and 78 are the numbers of ways to choose 5 and 2 bits out of 13; BuildNof13Table returns
  // an empty table for another length.
  s->imb.fiveOf13 = BuildNof13Table(5, 1287);
  s->imb.twoOf13 = BuildNof13Table(2, 78);
  for (char c = 'A'; c <= 'Z'; ++c) s->imb.characters.push_back(c);
  for (char c = 'a'; c <= 'z'; ++c) s->imb.characters.push_back(c);
  for (char c = '0'; c <= '9'; ++c) s->imb.characters.push_back(c);
  s->isoListName = "ISO3166";
  s->isoFileName = "ISO3166.txt";
  LoadDatabaseFlags(*s);
  s->printerPort = "LPT1:";
  s->count = 78;
  s->countFlag = 1;
  s->blanks18.fill(' ');
  s->blanks16.fill(' ');
  s->secondCount = 10;
  s->moduleFlag = 1;
  s->tempPath = AddTrailingDelimiter(platform::GetTempPathA(), true);
  std::tm now{};
  if (platform::ToLocalTime(platform::UnixTimeNow(), &now)) {
    // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 become 2000 and 1.
    s->year = static_cast<std::uint16_t>(now.tm_year + 1900);
    s->month = static_cast<std::uint8_t>(now.tm_mon + 1);
  }
  s->z4EntryNames = {"loadlibrary", "freelibrary", "z4opencfg", "z4close",  "z4adrinq", "z4xrfinq",
                     "z4scroll",    "z4ctyget",    "z4ctynxt",  "z4adrget", "z4adrnxt"};
  Holder() = std::move(s);
}

void UnloadRuntimeState() { Holder().reset(); }

}  // namespace plenzor::shared
