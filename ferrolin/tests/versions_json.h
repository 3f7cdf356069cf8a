#pragma once
// versions.json files for the tests, written from the file's format.

#include <string>

#include "testing/tempdir.h"

namespace ferrolin::test {

// A job of three tables over four versions: the header and SEG from 19-1,
// CPT from 21-1, and a revision 24.1.0.2 that adds a field to SEG.
inline const char* const kJobVersions = R"({
  "supportedPostalOneVersions": 2,
  "versions": [
    {"version": "19-1", "date": "2019-1-20"},
    {"version": "21-1", "date": "2021-1-10"},
    {"version": "24-1", "date": "2024-1-5"},
    {"version": "24.1.0.2", "date": "2024-6-1"}
  ],
  "tables": [
    {"version": "19-1", "table": "MDTHDR", "extension": "hdr"},
    {"version": "19-1", "table": "MDTSEG", "extension": "seg"},
    {"version": "21-1", "table": "MDTCPT", "extension": "cpt"}
  ],
  "fields": [
    {"version": "19-1", "table": "MDTHDR", "field": "MDFHdrIDEAVersion", "type": "AN", "length": 5},
    {"version": "19-1", "table": "MDTHDR", "field": "MDFHdrJobID", "type": "A", "length": 8, "after": "MDFHdrIDEAVersion"},
    {"version": "19-1", "table": "MDTHDR", "field": "MDFHdrSegRecCount", "type": "N", "length": 6, "after": "MDFHdrJobID"},
    {"version": "19-1", "table": "MDTHDR", "field": "MDFHdrSegFileStat", "type": "A", "length": 1, "after": "MDFHdrSegRecCount"},
    {"version": "19-1", "table": "MDTSEG", "field": "MDFSegID", "type": "AN", "length": 4},
    {"version": "19-1", "table": "MDTSEG", "field": "MDFSegAmount", "type": "N", "length": 7, "precision": 2, "after": "MDFSegID"},
    {"version": "19-1", "table": "MDTSEG", "field": "MDFSegDate", "type": "DATE", "length": 8, "after": "MDFSegAmount"},
    {"version": "21-1", "table": "MDTCPT", "field": "MDFCptID", "type": "ZAN", "length": 5},
    {"version": "24.1.0.2", "table": "MDTSEG", "field": "MDFSegNote", "type": "A", "length": 10, "after": "MDFSegDate"}
  ]
})";

// Writes folder/versions.json; returns the folder.
inline std::string WriteVersions(const testkit::TempDir& dir, const std::string& json,
                                 const std::string& folder = "defs") {
  dir.WriteFile(folder + "/versions.json", json);
  return dir.Join(folder);
}

}  // namespace ferrolin::test
