#pragma once
// DPV data for the engine, binding and export tests: the digest under which
// the tables hold a delivery point, and a data set of points of ZIP+4
// 62701-1234 that exercises every code, footnote and value.
#include <cstdint>

#include "addons/dpv/dpv_key.h"
#include "testing/dpv_tables.h"
#include "testing/sha256.h"

namespace zemmitt::dpvtest {

// The key is built by the library's key object, whose rules have their own
// tests; the tables are written from its value by the independent writer.
inline testkit::Sha256Digest PointDigest(const char* zip4, const char* primary, const char* unit = "",
                                         const char* secondary = "") {
  dp_key* key = dp_key_create();
  dp_key_set_zip4(key, zip4);
  dp_key_set_primary(key, primary);
  dp_key_set_unit(key, unit);
  dp_key_set_secondary(key, secondary);
  dp_key_build(key);
  const std::uint64_t value = dp_key_value(key);
  dp_key_destroy(key);
  return testkit::KeyDigest(value);
}

constexpr const char* kZip4 = "627011234";

// Primary numbers of ZIP+4 62701-1234:
//  1  confirmed, in table 2, delivery type 1, drop count 3
//  2  confirmed, type 2, not in table 2
//  3  confirmed without secondary ("APT 5" is not), type 1
//  4  confirmed, no-stat with reason 3
//  5  not confirmed
//  6  confirmed with secondary "APT 000", type 1
//  7  confirmed, no secondary (a default match gives 'D')
//  8  confirmed, in table 21 with non-delivery days 5
inline testkit::DpvDataSet BindingDataSet(const char* date = "20240110") {
  testkit::DpvDataSet set;
  set.date = date;
  set.length = std::size_t{1} << 13;
  auto p = [](const char* primary) { return PointDigest(kZip4, primary); };
  set.bitTables["dphe.hsa"] = {p("1"), p("2"), p("3"), p("4"), PointDigest(kZip4, "6", "APT", "000"), p("7"), p("8")};
  set.bitTables["dphe.hsc"] = {p("1")};
  set.bitTables["dphe.hsd"] = {};
  set.bitTables["dphe.hs1"] = {p("1"), p("3"), PointDigest(kZip4, "6", "APT", "000"), p("7")};
  set.bitTables["dphe.hs2"] = {p("2")};
  set.bitTables["dphe.hs3"] = {};
  set.bitTables["dphe.hs4"] = {};
  set.bitTables["dphe.hsx"] = {p("4")};
  set.bitTables["dphe.hsy"] = {p("8")};
  set.valueTables["dphe.hsk"] = {{p("1"), 3}};
  set.valueTables["dphe.hsz"] = {{p("8"), 5}};
  set.valueTables["dphe.hsr"] = {{p("4"), 3}};
  return set;
}

}  // namespace zemmitt::dpvtest
