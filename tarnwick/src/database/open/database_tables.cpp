/*
 * Gives the shared lookup tables their storage and empties them together. Loaders fill the
 * containers from the directory's files, while FillZipCityTexts supplies the one set built into
 * the code. ClearDatabaseTables also resets the holdouts, the early-warning table and the word
 * maps, so one call covers them all.
 */
#include "database/open/database_tables.h"

#include "database/access/coded_words.h"
#include "database/data_files/ews_table.h"
#include "database/open/holdouts.h"

std::map<std::int32_t, LocationRange> LocationRangeTable;
std::multimap<std::int32_t, ZipSplitGroup> ZipSplitStateTable;
std::map<std::int32_t, std::string> GeneralDeliveryKeyTable;
std::mutex DataFileLoadMutex;
std::map<std::int32_t, std::int32_t> DataIndexMap;
std::map<std::string, std::string> CityAbbreviationMap;
std::map<std::int32_t, std::string> ZipCityTexts;
std::map<std::string, CrossStateCity> CrossStateCityTable;
std::vector<CarrierRouteMultiMatchRecord> CarrierRouteMultiMatch;
std::map<std::int32_t, std::int32_t> OutBinIndex;
std::vector<std::string> NameCodeList;
std::list<std::string> PoBoxZoneList;
std::vector<HighriseZip4Entry> HighriseZip4List;
std::int32_t RouteTablesPresent = 0;

void FillZipCityTexts() {
  static const std::pair<std::int32_t, const char*> kTexts[] = {
      {1203, "PITTSFIELD"}, {14508, "MORTON"},   {45302, "ANNA"}, {50062, "DALLAS"},
      {50836, "MALOY"},     {61037, "G"},        {62031, "ROSEDALE"}, {62094, "WITT"},
      {70353, "DULAC"},     {70458, "N SHR"},    {71233, "DELTA"},
  };
  // emplace keeps an entry already present, so a second call changes nothing.
  for (const auto& [zip, text] : kTexts) ZipCityTexts.emplace(zip, text);
}

// No lock is taken, so no lookup may be running. Pointers that FirstContaining returned into
// CarrierRouteMultiMatch dangle afterwards.
void ClearDatabaseTables() {
  LocationRangeTable.clear();
  ZipSplitStateTable.clear();
  GeneralDeliveryKeyTable.clear();
  DataIndexMap.clear();
  CityAbbreviationMap.clear();
  ZipCityTexts.clear();
  CrossStateCityTable.clear();
  CarrierRouteMultiMatch.clear();
  // clear() alone keeps the vector's capacity; this asks for the memory back.
  CarrierRouteMultiMatch.shrink_to_fit();
  OutBinIndex.clear();
  NameCodeList.clear();
  PoBoxZoneList.clear();
  HighriseZip4List.clear();
  holdoutTable.Clear();
  ClearEwsTable();
  ClearSuffixAndDirectionalTables();
  ClearDesignatorTables();
}
