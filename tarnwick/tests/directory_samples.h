/*
 * Builds a directory description in memory and, once a test has had it written out, turns the
 * resulting folders into open settings. The tables refer to one another by ZIP Code and by
 * position, so a changed ZIP Code or city order has to be followed through all of them.
 */
#pragma once
// A small written directory for the open's tests: one state with two
// cities, ZIP Codes with PO Box, rural-route and street data, an SCF and
// every side table with a few records.

#include <string>

#include "database/open/ams_database.h"
#include "testing/directory_writer.h"

namespace tarnwicktest {

inline testkit::DirectoryDescription SmallDirectory() {
  testkit::DirectoryDescription d;
  d.states = {{"PA", {{.name = "PITTSBURGH", .zips = {15201, 15202}, .segments = {{0x12345, {15201}}}},
                      {.name = "ERIE", .zips = {16501}}}}};
  // Each ZIP Code carries one kind of delivery data. The city pair counts from zero: {0, 1} on
  // 16501 leads to state 0, second city, ERIE.
  d.zips = {{.zip = 15201, .cities = {{0, 0}}, .poBox = testkit::DirectoryPoBox{{1, 2, 3, 4}}},
            {.zip = 15202, .cities = {{0, 0}}, .ruralRoute = testkit::ByteVector{5, 6, 7, 8}},
            {.zip = 16501,
             .cities = {{0, 1}},
             .streets = testkit::DirectoryStreetData{testkit::ByteVector(40, 9), {1, 0, 0}}},
            {.zip = 90210, .cities = {{0, 1}}, .streets = testkit::DirectoryStreetData{testkit::ByteVector(24, 3)}}};
  // An SCF number is the ZIP Code divided by 100: 15201 gives 152, 16501 gives 165; 90210 has no
  // entry here.
  d.scfs = {{152, 0x1, {1, 2}}, {165, 0x2, {3}}};
  // The second entry covers an empty route list.
  d.countyRoutes = {{12, 0x1F, {{"ALPHA", 0x2}, {"BETA", 0xA}}}, {13, 0x0, {}}};
  // Numbers 200 to 299 fall in neither group.
  d.splitStates = {{15201, {{1, {{100, 199}, {300, 399}}}, {2, {{500, 599}}}}}};
  d.generalDeliveryKeys = {{15201, "C000001"}, {16501, "C000777"}};
  d.holdouts = {{.zip = 15201, .level = 1, .value = 7, .key = "       A12"}};
  d.cityAbbreviations = {{"C00001", "PGH          "}};
  d.crossStateCities = {{"C00002", 42, "STATE LINE"}};
  d.poBoxZones = {15201, 16501};
  // Fallback and value differ, so a mix-up of the two shows; in splitStatesByRange both are 42.
  d.splitCounties = {{.zip = 15201, .addOn = 1, .fallback = 3, .value = 5, .low = "1", .high = "99"}};
  d.splitDistricts = {{.zip = 15201, .addOn = 1, .fallback = 14, .value = 18, .low = "1", .high = "99"}};
  d.splitStatesByRange = {{.zip = 15201, .addOn = 2, .fallback = 42, .value = 42, .low = "1", .high = "9"},
                          {.zip = 15202, .addOn = 3, .fallback = 42, .value = 42, .low = "1", .high = "9"}};
  d.multiMatches = {{.addOnLow = 1, .addOnHigh = 99, .route = "C001", .zip = 15201, .low = "100", .high = "198",
                     .kind = 'S'},
                    {.addOnLow = 100, .addOnHigh = 199, .route = "R012", .zip = 15202, .low = "1", .high = "9",
                     .kind = 'H'}};
  return d;
}

// Settings other than the two folders keep their defaults.
inline DirectoryOpenSettings SettingsFor(const testkit::WrittenDirectory& written) {
  DirectoryOpenSettings settings;
  settings.folder = written.folder;
  settings.ewsFolder = written.ewsFolder;
  return settings;
}

}  // namespace tarnwicktest
