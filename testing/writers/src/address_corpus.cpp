#include "testing/address_corpus.h"

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "testing/sample_dictionary.h"
#include "testing/sample_states.h"

namespace testkit {

namespace {

// The phonetic key character of the first word of each city name: the first
// code the engine's Modified Metaphone gives the word (CH is "c").
const std::map<std::string, char>& CityKeys() {
  static const std::map<std::string, char> keys = {
      {"ALBANY", 'A'},   {"APO", 'A'},        {"BROOKLYN", 'B'},  {"CAROLINA", 'K'},  {"CHICAGO", 'c'},
      {"FITCHBURG", 'F'}, {"FPO", 'F'},       {"HOLLYWOOD", 'H'}, {"LOS", 'L'},       {"MADISON", 'M'},
      {"MILWAUKEE", 'M'}, {"SAN", 'S'},       {"SPRINGFIELD", 'S'}};
  return keys;
}

char CityKey(const std::string& name) {
  const std::string first = name.substr(0, name.find(' '));
  const auto it = CityKeys().find(first);
  if (it == CityKeys().end()) throw std::logic_error("sample City-State data: no phonetic key for " + first);
  return it->second;
}

std::int32_t ZipNumber(const std::string& zip) { return std::stoi(zip); }

}  // namespace

const std::vector<SampleCityRow>& SampleCityRows() {
  static const std::vector<SampleCityRow> rows = {
      {"SPRINGFIELD", "IL", "62701"},      {"SPRINGFIELD", "IL", "62704"},
      {"CHICAGO", "IL", "60601"},          {"CHICAGO", "IL", "60614"},
      {"MADISON", "WI", "53703"},          {"MADISON", "WI", "53711"},
      {"FITCHBURG", "WI", "53711"},        {"MILWAUKEE", "WI", "53202"},
      {"ALBANY", "NY", "12207"},           {"BROOKLYN", "NY", "11201"},
      {"LOS ANGELES", "CA", "90012"},      {"LOS ANGELES", "CA", "90028"},
      {"HOLLYWOOD", "CA", "90028", true},  {"SAN DIEGO", "CA", "92101"},
      {"SAN JUAN", "PR", "00901"},         {"CAROLINA", "PR", "00983"},
      {"APO", "AE", "09021"},              {"FPO", "AP", "96349"},
  };
  return rows;
}

AddressCas SampleCityStateCas() {
  AddressCas cas = SampleAddressCas();
  const std::vector<SampleCityRow>& rows = SampleCityRows();

  // The preferred city of each ZIP Code: its first row that is no alias.
  std::map<std::string, std::pair<std::string, std::string>> preferred;  // ZIP -> (city, state)
  for (const SampleCityRow& row : rows) {
    if (!row.alias) preferred.emplace(row.zip, std::make_pair(row.city, row.state));
  }

  // A finance area (a post office) for each city that is the preferred name
  // of a ZIP Code, in the order of the rows.
  std::map<std::pair<std::string, std::string>, std::int32_t> areaOfCity;
  for (const SampleCityRow& row : rows) {
    const auto it = preferred.find(row.zip);
    if (it == preferred.end()) throw std::logic_error("sample City-State data: an alias of a ZIP Code without city");
    if (it->second == std::make_pair(row.city, row.state) && !areaOfCity.count(it->second)) {
      const auto area = static_cast<std::int32_t>(areaOfCity.size());
      areaOfCity.emplace(it->second, area);
    }
  }
  cas.financeAreas.assign(areaOfCity.size(), CasFinanceArea{});
  auto areaOfZip = [&](const std::string& zip) { return areaOfCity.at(preferred.at(zip)); };

  // One city record per name, state and alias, in the order of the rows.
  std::map<std::tuple<std::string, std::string, bool>, std::size_t> cityOf;
  for (const SampleCityRow& row : rows) {
    const auto key = std::make_tuple(row.city, row.state, row.alias);
    auto it = cityOf.find(key);
    if (it == cityOf.end()) {
      CasCity city;
      city.name = row.city;
      city.stateId = SampleStateOf(row.state).wordId;
      city.stateNames = {{row.city, row.alias, CityKey(row.city)}};
      cas.cities.push_back(city);
      it = cityOf.emplace(key, cas.cities.size() - 1).first;
    }
    const bool isPreferred = !row.alias && preferred.at(row.zip) == std::make_pair(row.city, row.state);
    cas.cities[it->second].zips.push_back({ZipNumber(row.zip), isPreferred, areaOfZip(row.zip), 0});
  }

  std::set<std::string> written;
  for (const SampleCityRow& row : rows) {
    if (!written.insert(row.zip).second) continue;
    const std::string& state = preferred.at(row.zip).second;
    cas.zipCodes.push_back(
        {ZipNumber(row.zip), areaOfZip(row.zip), 0, 0, false, false, SampleStateOf(state).wordId, -1});
  }

  // The counties of the cities (county codes within their states).
  cas.counties = {{167, "SANGAMON"}, {31, "COOK"},        {25, "DANE"},      {79, "MILWAUKEE"}, {1, "ALBANY"},
                  {47, "KINGS"},     {37, "LOS ANGELES"}, {73, "SAN DIEGO"}, {127, "SAN JUAN"}};
  return cas;
}

}  // namespace testkit
