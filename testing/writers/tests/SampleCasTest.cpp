// The z4 sample model rendered for the Address.cas engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "testing/sample_cas.h"
#include "testing/sample_data.h"
#include "testing/sample_dictionary.h"
#include "testing/street_corpus.h"

namespace {

using testkit::SampleKind;

testkit::SampleModel SmallCasModel() {
  testkit::SampleDescription d;
  d.seed = 11;
  return testkit::GenerateSample(d);
}

// Every record of every location of the rendered file, with the street
// name it is filed under and its location.
struct RenderedRecord {
  std::string street;
  const testkit::CasLocation* location;
  const testkit::CasPlus4Record* record;
};

std::vector<RenderedRecord> RecordsOf(const testkit::AddressCas& cas) {
  std::vector<RenderedRecord> all;
  for (const testkit::CasFinanceArea& area : cas.financeAreas) {
    for (const testkit::CasStreet& street : area.streets) {
      for (const testkit::CasLocation& location : street.locations) {
        for (const testkit::CasPlus4Record& record : location.records) all.push_back({street.name, &location, &record});
      }
    }
  }
  return all;
}

TEST(SampleCasTest, EachCityIsARecordOfItsStateWithItsZipCodesInItsOwnArea) {
  const testkit::SampleModel model = SmallCasModel();
  const testkit::AddressCas cas = testkit::RenderCasSample(model);
  ASSERT_EQ(cas.cities.size(), model.cities.size());
  ASSERT_EQ(cas.financeAreas.size(), model.cities.size());
  const std::map<std::string, std::int32_t> states = {
      {"IL", testkit::sample_ids::kIllinois},     {"OH", testkit::sample_ids::kOhio},
      {"TX", testkit::sample_ids::kTexas},        {"PA", testkit::sample_ids::kPennsylvania},
      {"GA", testkit::sample_ids::kGeorgia},      {"WA", testkit::sample_ids::kWashington},
      {"PR", testkit::sample_ids::kPuertoRico},   {"AE", testkit::sample_ids::kArmedForcesEurope}};
  for (std::size_t i = 0; i < model.cities.size(); ++i) {
    SCOPED_TRACE(model.cities[i].name);
    EXPECT_EQ(cas.cities[i].name, model.cities[i].name);
    EXPECT_EQ(cas.cities[i].stateId, states.at(model.cities[i].state));
    ASSERT_EQ(cas.cities[i].zips.size(), model.cities[i].zips.size());
    for (std::size_t z = 0; z < model.cities[i].zips.size(); ++z) {
      EXPECT_EQ(cas.cities[i].zips[z].zip, static_cast<std::int32_t>(model.cities[i].zips[z]));
      EXPECT_TRUE(cas.cities[i].zips[z].mark);
      EXPECT_EQ(cas.cities[i].zips[z].financeArea, static_cast<std::int32_t>(i));
    }
  }
  ASSERT_EQ(cas.zipCodes.size(), model.zips.size());
  for (std::size_t z = 0; z < model.zips.size(); ++z) {
    EXPECT_EQ(cas.zipCodes[z].kind, model.zips[z].zipClass == testkit::SampleZipClass::kUnique ? 3 : 0);
    EXPECT_EQ(cas.zipCodes[z].financeArea, model.zips[z].city);
  }
}

TEST(SampleCasTest, EveryRangeIsOneRecordOfItsKindInItsZipCode) {
  const testkit::SampleModel model = SmallCasModel();
  const testkit::AddressCas cas = testkit::RenderCasSample(model);
  const std::vector<RenderedRecord> records = RecordsOf(cas);
  EXPECT_EQ(records.size(), model.ranges.size());
  struct Case {
    SampleKind kind;
    char type;
  } cases[] = {{SampleKind::kStreet, 'S'},      {SampleKind::kHighRise, 'H'},        {SampleKind::kFirm, 'F'},
               {SampleKind::kPoBox, 'P'},       {SampleKind::kRuralRoute, 'R'},      {SampleKind::kHighwayContract, 'R'},
               {SampleKind::kGeneralDelivery, 'G'}, {SampleKind::kMilitary, 'S'}};
  for (const Case& c : cases) {
    int seen = 0;
    for (const testkit::SampleRange& r : model.ranges) {
      if (r.kind != c.kind) continue;
      ++seen;
      const std::uint32_t zip = r.movedTo != 0 ? r.movedTo : r.zip;
      const std::string street = testkit::CasSampleStreetName(r);
      int found = 0;
      for (const RenderedRecord& rendered : records) {
        const testkit::CasPlus4Record& record = *rendered.record;
        const std::int32_t low = r.addonLow > 0 ? r.addonLow : r.addon;
        if (rendered.street != street || rendered.location->zip != static_cast<std::int32_t>(zip) ||
            record.addOnLow != low) {
          continue;
        }
        ++found;
        SCOPED_TRACE(street + " " + std::to_string(r.addon));
        EXPECT_EQ(record.type, c.type);
        EXPECT_EQ(record.carrierRoute, r.carrierRoute);
        EXPECT_EQ(record.addOnHigh, r.addonLow > 0 ? r.addon : -1);
        EXPECT_EQ(record.primary.has_value(), !r.primaryHigh.empty());
        if (record.primary) {
          EXPECT_EQ(record.primary->high, r.primaryHigh);
          EXPECT_EQ(record.primary->oddEven, r.parity == 1 ? 2u : r.parity == 2 ? 1u : 0u);
        }
        EXPECT_EQ(record.nameKeys.empty(), r.firm.empty());
        if (!r.suffix.empty()) {
          EXPECT_EQ(rendered.location->number16, testkit::SampleSemanticId(r.suffix));
        }
      }
      EXPECT_GE(found, 1) << street;
    }
    EXPECT_GT(seen, 0) << c.type;
  }
}

TEST(SampleCasTest, WrittenFileKnowsEveryCityAndStreetWordAsATextOfItsTable) {
  const testkit::SampleModel model = SmallCasModel();
  testkit::AddressCas cas = testkit::RenderCasSample(model);
  cas.phoneticKey = [](std::string_view word) { return word.empty() ? 'A' : word.front(); };
  const testkit::WrittenAddressCas written = testkit::WriteAddressCas(cas);
  for (const testkit::SampleCity& city : model.cities) {
    for (std::int32_t id : written.WordIds(city.name)) EXPECT_GE(id, 1000501) << city.name;
  }
  for (const testkit::SampleRange& r : model.ranges) {
    if (r.kind != SampleKind::kStreet) continue;
    for (std::int32_t id : written.WordIds(r.name)) EXPECT_GE(id, 0) << r.name;
  }
}

TEST(SampleCasTest, DpvHoldsTheAnsweredPointsButEveryFourthStreet) {
  const testkit::SampleModel model = SmallCasModel();
  const testkit::DpvCas dpv = testkit::RenderCasSampleDpv(model);
  std::size_t points = 0, streets = 0;
  for (const testkit::SampleInquiry& q : model.inquiries) {
    if (q.answer != testkit::SampleClass::kExact && q.answer != testkit::SampleClass::kDefault) continue;
    if (q.pointPrimary.empty()) continue;
    if (q.kind == "street" && ++streets % 4 == 0) continue;
    ++points;
  }
  EXPECT_GT(streets, 3u);
  EXPECT_LE(dpv.records.size(), points);
  EXPECT_GT(dpv.records.size(), points / 2);
  for (const testkit::DpvRecord& record : dpv.records) EXPECT_EQ(record.flags0, 0x01);
}

TEST(SampleCasTest, SuiteLinkListsEveryZip4AndElotEveryRouteOfItsZipCode) {
  const testkit::SampleModel model = SmallCasModel();
  const testkit::SuiteLinkCas suiteLink = testkit::RenderCasSampleSuiteLink(model);
  const testkit::ELotCas elot = testkit::RenderCasSampleElot(model);
  EXPECT_TRUE(std::is_sorted(suiteLink.zip4s.begin(), suiteLink.zip4s.end()));
  EXPECT_TRUE(suiteLink.records.empty());
  for (const testkit::SampleRange& r : model.ranges) {
    const std::uint32_t zip = r.movedTo != 0 ? r.movedTo : r.zip;
    SCOPED_TRACE(std::to_string(zip) + "-" + std::to_string(r.addon) + " " + r.carrierRoute);
    for (int addon = r.addonLow > 0 ? r.addonLow : r.addon; addon <= r.addon; ++addon) {
      EXPECT_TRUE(std::binary_search(suiteLink.zip4s.begin(), suiteLink.zip4s.end(),
                                     zip * 10000 + static_cast<std::uint32_t>(addon)))
          << addon;
    }
    int routes = 0;
    for (const testkit::ELotZip& z : elot.zips) {
      for (const testkit::ELotRoute& route : z.routes) {
        if (z.zip != zip || route.route != r.carrierRoute) continue;
        ++routes;
        ASSERT_EQ(route.entries.size(), 1u);
        EXPECT_LE(route.entries[0].low, r.addonLow > 0 ? r.addonLow : r.addon);
        EXPECT_GE(route.entries[0].high, r.addon);
      }
    }
    EXPECT_EQ(routes, r.carrierRoute.empty() ? 0 : 1);
  }
}

}  // namespace
