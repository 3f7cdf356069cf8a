// The z4 sample model rendered for the Address.cas engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "sample_models.h"
#include "testing/dpv_keys.h"
#include "testing/sample_cas.h"
#include "testing/sample_data.h"
#include "testing/sample_dictionary.h"
#include "testing/sample_link_inquiries.h"

namespace {

using testkit::SampleKind;

// The seed is fixed and the other settings keep their defaults, so each test that calls this works
// on the same model and the rendered files can be compared with it range by range.
testkit::SampleModel SmallCasModel() {
  testkit::SampleDescription d;
  d.seed = 11;
  return testkit::GenerateSample(d);
}

// Every record of every location of the rendered file, with the street
// name it is filed under and its location.
struct RenderedRecord {
  std::string street;
  // Both pointers lead into the AddressCas the record was collected from, so that object has to
  // outlive this one and its vectors must not change meanwhile.
  const testkit::CasLocation* location;
  const testkit::CasPlus4Record* record;
};

// Flattens area, street, location and record into one list in file order. Pass a named AddressCas:
// with a temporary, the pointers collected here would dangle as soon as the call's statement ends.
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

// Class bits of the sample dictionary's entries.
constexpr int kStateClass = 13;
// These are bit positions, not masks: EntryHasForm shifts 1 by them, so class 14 tests the mask
// 0x4000.
constexpr int kSuffixClass = 14;
constexpr int kDesignatorClass = 15;

// Whether the dictionary entry id is of the class and writes form among its
// forms.
bool EntryHasForm(std::int32_t id, int classBit, const std::string& form) {
  // Built on the first call and shared by the later ones, as the tests look up an entry for many
  // records.
  static const testkit::CasStringTable table = testkit::SampleDictionary();
  // An id is the entry's position in the table. The negative case must be ruled out before the
  // cast, which would turn -1 into a huge index.
  if (id < 0 || static_cast<std::size_t>(id) >= table.semanticEntries.size()) return false;
  const testkit::CasSemanticEntry& entry = table.semanticEntries[static_cast<std::size_t>(id)];
  if ((entry.classBits & (1u << classBit)) == 0) return false;
  return std::any_of(entry.forms.begin(), entry.forms.end(),
                     [&](const testkit::CasSemanticForm& f) { return f.word == form; });
}

TEST(SampleCasTest, EachCityIsARecordOfItsStateWithItsZipCodesInItsOwnArea) {
  const testkit::SampleModel model = SmallCasModel();
  const testkit::AddressCas cas = testkit::RenderCasSample(model);
  ASSERT_EQ(cas.cities.size(), model.cities.size());
  ASSERT_EQ(cas.financeAreas.size(), model.cities.size());
  // The lookup by at() below throws for a state not listed here, so a sample city in another state
  // needs its entry added.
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
      // City i owns finance area i. The test of moved streets relies on the same numbering when it
      // takes a ZIP Code's city as an index into the finance areas.
      EXPECT_EQ(cas.cities[i].zips[z].financeArea, static_cast<std::int32_t>(i));
    }
  }
  ASSERT_EQ(cas.zipCodes.size(), model.zips.size());
  for (std::size_t z = 0; z < model.zips.size(); ++z) {
    // A unique ZIP Code is written as kind 3 and any other class as 0.
    EXPECT_EQ(cas.zipCodes[z].kind, model.zips[z].zipClass == testkit::SampleZipClass::kUnique ? 3 : 0);
    EXPECT_EQ(cas.zipCodes[z].financeArea, model.zips[z].city);
  }
}

TEST(SampleCasTest, EveryRangeIsOneRecordOfItsKindInItsZipCode) {
  const testkit::SampleModel model = SmallCasModel();
  const testkit::AddressCas cas = testkit::RenderCasSample(model);
  const std::vector<RenderedRecord> records = RecordsOf(cas);
  // These records stand for a building as a whole and have no range of their own in the model, so
  // they are left out of the count and of the matching below.
  const auto isHighRiseDefault = [](const testkit::CasPlus4Record& record) {
    return record.type == 'H' && !record.secondary;
  };
  const auto defaults = std::count_if(records.begin(), records.end(),
                                      [&](const RenderedRecord& r) { return isHighRiseDefault(*r.record); });
  EXPECT_EQ(records.size() - static_cast<std::size_t>(defaults), model.ranges.size());
  // The record type is coarser than the model's kind: rural routes and highway contracts are both
  // R, and military ranges are S like ordinary streets.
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
      // A moved range has its record in the new ZIP Code; the old one keeps only an alias to it.
      const std::uint32_t zip = r.movedTo != 0 ? r.movedTo : r.zip;
      const std::string street = testkit::CasSampleStreetName(r);
      int found = 0;
      for (const RenderedRecord& rendered : records) {
        const testkit::CasPlus4Record& record = *rendered.record;
        // A range with addonLow 5 and addon 8 is filed as low 5, high 8. With addonLow 0 it covers
        // one add-on, filed as low 8 with -1 for the high.
        const std::int32_t low = r.addonLow > 0 ? r.addonLow : r.addon;
        if (rendered.street != street || rendered.location->zip != static_cast<std::int32_t>(zip) ||
            record.addOnLow != low || isHighRiseDefault(record)) {
          continue;
        }
        ++found;
        SCOPED_TRACE(street + " " + std::to_string(r.addon));
        EXPECT_EQ(record.type, c.type);
        EXPECT_EQ(record.carrierRoute, r.carrierRoute);
        EXPECT_EQ(record.addOnHigh, r.addonLow > 0 ? r.addon : -1);
        // A range without a high number, such as one with no numbers at all, must leave the
        // primary range out instead of writing an empty one.
        EXPECT_EQ(record.primary.has_value(), !r.primaryHigh.empty());
        if (record.primary) {
          EXPECT_EQ(record.primary->high, r.primaryHigh);
          // The two codings are swapped: parity 1 in the model is 2 in the record and parity 2 is
          // 1, while any other parity becomes 0.
          EXPECT_EQ(record.primary->oddEven, r.parity == 1 ? 2u : r.parity == 2 ? 1u : 0u);
        }
        // Name keys belong to firm ranges alone: a record has them exactly when its range names a
        // firm.
        EXPECT_EQ(record.nameKeys.empty(), r.firm.empty());
        if (!r.suffix.empty()) {
          // The suffix is kept on the location as a dictionary id, so it is checked through the
          // entry's written forms rather than as text.
          EXPECT_TRUE(EntryHasForm(rendered.location->number16, kSuffixClass, r.suffix)) << r.suffix;
        }
      }
      // The match uses only street name, ZIP Code and low add-on, so the demand is for at least
      // one record, and every match has to agree with the range.
      EXPECT_GE(found, 1) << street;
    }
    // Without this a kind missing from the model would pass with nothing compared.
    EXPECT_GT(seen, 0) << c.type;
  }
}

// CT, KY and MT are suffixes and states at once: a street's location names
// the suffix (COURT, KEY, MOUNT), and a unit FL the designator FLOOR.
TEST(SampleCasTest, AbbreviationsThatAlsoNameAStateAreFiledAsTheSuffixOrDesignator) {
  testkit::SampleModel model = sampletest::HandModel(
      {"IL"}, {{"", "OAK", "CT", ""}, {"", "PINE", "KY", ""}, {"", "ELM", "MT", ""}, {"N", "ASH", "ST", ""},
               {"", "FIR", "AVE", "W"}, {"", "BIRCH", "FL", ""}});
  // The last range, BIRCH, becomes a high-rise with the unit FL. Its suffix changes from FL to DR,
  // so FL is tested as a designator only.
  model.ranges.back().kind = SampleKind::kHighRise;
  model.ranges.back().unit = "FL";
  model.ranges.back().secondaryLow = "1";
  model.ranges.back().secondaryHigh = "9";
  model.ranges.back().suffix = "DR";
  const testkit::AddressCas cas = testkit::RenderCasSample(model);
  const std::vector<RenderedRecord> records = RecordsOf(cas);
  // The hand-made building brings no default record, so records and ranges pair one to one and the
  // search by street name below is enough.
  ASSERT_EQ(records.size(), model.ranges.size());
  for (const testkit::SampleRange& r : model.ranges) {
    SCOPED_TRACE(r.name + " " + r.suffix);
    const auto rendered = std::find_if(records.begin(), records.end(),
                                       [&](const RenderedRecord& c) { return c.street == r.name; });
    ASSERT_NE(rendered, records.end());
    EXPECT_TRUE(EntryHasForm(rendered->location->number16, kSuffixClass, r.suffix));
    if (r.suffix == "CT") {
      // Having the form CT is not enough here: the id must be that of the court entry itself.
      EXPECT_EQ(rendered->location->number16, testkit::sample_ids::kCourt);
    }
    if (!r.unit.empty()) {
      EXPECT_EQ(rendered->record->secondaryCode, testkit::sample_ids::kFloor);
      EXPECT_TRUE(EntryHasForm(rendered->record->secondaryCode, kDesignatorClass, r.unit));
    }
  }
}

TEST(SampleCasTest, EveryStateTerritoryAndMilitaryCodeIsTheStateOfItsCityAndZipCode) {
  const std::vector<std::string> codes = sampletest::AllStateCodes();
  // The empty street list leaves one city and one ZIP Code for each code, in the order of the
  // codes, which is what lets the loop compare them by index.
  const testkit::AddressCas cas = testkit::RenderCasSample(sampletest::HandModel(codes, {}));
  ASSERT_EQ(cas.cities.size(), codes.size());
  ASSERT_EQ(cas.zipCodes.size(), codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    SCOPED_TRACE(codes[i]);
    EXPECT_TRUE(EntryHasForm(cas.cities[i].stateId, kStateClass, codes[i]));
    EXPECT_EQ(cas.zipCodes[i].stateId, cas.cities[i].stateId);
  }
  // An unknown code stops the rendering instead of being filed under some other state.
  EXPECT_THROW(testkit::RenderCasSample(sampletest::HandModel({"ZZ"}, {})), std::invalid_argument);
}

TEST(SampleCasTest, WrittenFileKnowsEveryCityAndStreetWordAsATextOfItsTable) {
  const testkit::SampleModel model = SmallCasModel();
  testkit::AddressCas cas = testkit::RenderCasSample(model);
  // The writer needs a phonetic key for each word, and the first letter serves here. An empty word
  // gets A, because front() on an empty view is undefined.
  cas.phoneticKey = [](std::string_view word) { return word.empty() ? 'A' : word.front(); };
  const testkit::WrittenAddressCas written = testkit::WriteAddressCas(cas);
  for (const testkit::SampleCity& city : model.cities) {
    // City words must have ids from 1000501 up, while the street words below only have to be
    // nonnegative.
    for (std::int32_t id : written.WordIds(city.name)) EXPECT_GE(id, 1000501) << city.name;
  }
  for (const testkit::SampleRange& r : model.ranges) {
    // Only ordinary streets are looked up by their names; the other kinds are passed over.
    if (r.kind != SampleKind::kStreet) continue;
    for (std::int32_t id : written.WordIds(r.name)) EXPECT_GE(id, 0) << r.name;
  }
}

// A building's number asked without its unit answers with its high-rise
// default: an H record of that number without a unit, filed with the
// street range's add-on in the same location, before the building's units.
TEST(SampleCasTest, EachBuildingHasAHighRiseDefaultWithTheAddOnItsNumberAnswers) {
  const testkit::SampleModel model = SmallCasModel();
  const testkit::AddressCas cas = testkit::RenderCasSample(model);
  const std::vector<RenderedRecord> records = RecordsOf(cas);
  int asked = 0;
  for (const testkit::SampleInquiry& q : model.inquiries) {
    // An inquiry of this kind asks for a building's number without a unit, so its expected answer
    // names the building and the add-on the default must carry.
    if (q.kind != "street-default") continue;
    ++asked;
    SCOPED_TRACE(q.line1);
    int defaults = 0;
    for (const RenderedRecord& rendered : records) {
      const testkit::CasPlus4Record& record = *rendered.record;
      // The search runs over all finance areas, so the ZIP Code has to be compared too: the same
      // number can stand in another one.
      if (record.type != 'H' || rendered.location->zip != static_cast<std::int32_t>(q.answerZip)) continue;
      if (!record.primary || record.primary->low != q.pointPrimary) continue;
      if (record.secondary) continue;
      ++defaults;
      EXPECT_EQ(record.addOnLow, q.answerAddon);
      // The low end was matched above, so an equal high end makes the default cover this single
      // number.
      EXPECT_EQ(record.primary->high, q.pointPrimary);
      EXPECT_FALSE(record.carrierRoute.empty());
      // It comes first among the building's records in its location.
      const auto& all = rendered.location->records;
      const auto first = std::find_if(all.begin(), all.end(), [&](const testkit::CasPlus4Record& r) {
        return r.type == 'H' && r.primary && r.primary->high == q.pointPrimary;
      });
      // The addresses are compared, not the contents, so only the very record at that position
      // passes.
      EXPECT_EQ(&*first, &record);
    }
    // Exactly one: a missing default and a doubled one both fail.
    EXPECT_EQ(defaults, 1);
  }
  EXPECT_GT(asked, 0);
}

// A moved street keeps a ZIP move location (type 2) in its old ZIP Code,
// in the old ZIP Code's finance area, whose aliases lead each of its ranges
// to the location in the new ZIP Code that holds the range's record.
TEST(SampleCasTest, AMovedStreetIsAZipMoveLocationInItsOldZipCode) {
  const testkit::SampleModel model = SmallCasModel();
  const testkit::AddressCas cas = testkit::RenderCasSample(model);
  // A ZIP Code's finance area has the index of its city, so this map leads from a ZIP Code
  // straight to its area.
  std::map<std::uint32_t, std::size_t> areaOfZip;
  for (const testkit::SampleZip& z : model.zips) areaOfZip[z.zip] = static_cast<std::size_t>(z.city);
  int moved = 0;
  for (const testkit::SampleRange& r : model.ranges) {
    if (r.movedTo == 0) continue;
    ++moved;
    SCOPED_TRACE(r.name + " " + r.primaryHigh);
    int aliases = 0;
    // The old ZIP Code's area is searched, not the new one's. The range's own record lies
    // elsewhere, so only the alias can be found here.
    for (const testkit::CasStreet& street : cas.financeAreas.at(areaOfZip.at(r.zip)).streets) {
      if (street.name != r.name) continue;
      for (const testkit::CasLocation& location : street.locations) {
        if (location.zip != static_cast<std::int32_t>(r.zip)) continue;
        EXPECT_EQ(location.type, 2);
        // The old location holds no records of its own, so a lookup has to go on through an alias.
        EXPECT_TRUE(location.records.empty());
        for (const testkit::CasAlias& alias : location.aliases) {
          // One location carries the aliases of all the street's ranges that moved, so the high
          // number picks out the one for this range.
          if (!alias.range || alias.range->high != r.primaryHigh) continue;
          ++aliases;
          EXPECT_EQ(alias.range->low, r.primaryLow);
          EXPECT_EQ(alias.streetWords, r.name);
          // A wrong area has to end the test here, since the street and location numbers that
          // follow mean something only within the right area.
          ASSERT_EQ(alias.target.financeArea, static_cast<std::int32_t>(areaOfZip.at(r.movedTo)));
          const testkit::CasLocation& target = cas.financeAreas.at(static_cast<std::size_t>(alias.target.financeArea))
                                                   .streets.at(static_cast<std::size_t>(alias.target.street))
                                                   .locations.at(static_cast<std::size_t>(alias.target.location));
          EXPECT_EQ(target.zip, static_cast<std::int32_t>(r.movedTo));
          EXPECT_TRUE(std::any_of(target.records.begin(), target.records.end(), [&](const testkit::CasPlus4Record& x) {
            return x.addOnLow == r.addon && x.primary && x.primary->high == r.primaryHigh;
          }));
        }
      }
    }
    // Each moved range has one alias: blocks are neither merged into one nor listed twice.
    EXPECT_EQ(aliases, 1);
  }
  EXPECT_GT(moved, 0);
}

// DPV.cas holds each inquiry's point as its DPV answer has it on file: the
// point itself (Y, D), only the building's number without the unit (S), or
// nothing (N, and inquiries without a code).
TEST(SampleCasTest, DpvHoldsThePointsOfTheDpvAnswers) {
  testkit::SampleDescription d;
  d.seed = 11;
  const testkit::SampleLinkedModel linked = testkit::GenerateLinkedSample(d);
  // The DPV answers are parallel to the inquiries: entry i of one belongs to entry i of the other,
  // as the loop below also assumes.
  const testkit::DpvCas dpv = testkit::RenderCasSampleDpv(linked.model, linked.dpv);
  std::set<std::string> held;
  for (const testkit::DpvRecord& record : dpv.records) {
    EXPECT_EQ(record.flags0, 0x01);
    held.insert(std::string(record.digest.begin(), record.digest.end()));
  }
  // The set drops repeats, so equal sizes show that no digest was written twice, even when two
  // inquiries share a point.
  EXPECT_EQ(held.size(), dpv.records.size());
  // The file holds digests rather than addresses, so a point is looked up by hashing its ZIP+4,
  // number, designator and unit again. Empty designator and unit give the digest of the building
  // alone.
  const auto onFile = [&](const testkit::SampleInquiry& q, const std::string& designator, const std::string& unit) {
    const testkit::Sha256Digest digest = testkit::DeliveryPointDigest(
        {testkit::SampleZip4Digits(q), q.pointPrimary, designator, unit});
    return held.count(std::string(digest.begin(), digest.end())) == 1;
  };
  std::map<char, int> codes;
  for (std::size_t i = 0; i < linked.model.inquiries.size(); ++i) {
    const testkit::SampleInquiry& q = linked.model.inquiries[i];
    const char code = linked.dpv[i].code;
    // Inquiries without a primary number name no delivery point that could be hashed.
    if (q.pointPrimary.empty()) continue;
    SCOPED_TRACE(q.kind + ": " + q.line1 + " (" + std::string(1, code) + ")");
    ++codes[code];
    if (code == 'Y' || code == 'D') {
      EXPECT_TRUE(onFile(q, q.pointDesignator, q.pointSecondary));
    }
    if (code == 'S') {
      // Code S needs both halves: the number is on file, and the same number with its unit is not.
      EXPECT_FALSE(onFile(q, q.pointDesignator, q.pointSecondary));
      EXPECT_TRUE(onFile(q, "", ""));
    }
    if (code == 'N') {
      EXPECT_FALSE(onFile(q, q.pointDesignator, q.pointSecondary));
    }
  }
  // Each code must occur at least once, or its branch above would never have been tried.
  for (const char code : {'Y', 'D', 'S', 'N'}) EXPECT_GT(codes[code], 0) << code;
}

// The tenant's suite is the one suite record, keyed by the building's
// ZIP+4 and number and the tenant's words in order.
TEST(SampleCasTest, SuiteLinkHoldsTheTenantsSuite) {
  testkit::SampleDescription d;
  d.seed = 11;
  const testkit::SampleLinkedModel linked = testkit::GenerateLinkedSample(d);
  // The other checks read the tenant's fields, so the test ends here if the sample could not place
  // a tenant.
  ASSERT_TRUE(linked.suiteLink.added);
  const testkit::SampleSuiteLinkTenant& t = linked.suiteLink;
  const testkit::SuiteLinkCas file = testkit::RenderCasSampleSuiteLink(linked.model, t);
  ASSERT_EQ(file.records.size(), 1u);
  const testkit::SuiteLinkCasRecord& record = file.records[0];
  // The nine digits carry no hyphen: the first two become the prefix as a number, while the key
  // takes the first five and the last four apart.
  EXPECT_EQ(record.prefix, std::stoi(t.zip4.substr(0, 2)));
  EXPECT_EQ(record.addressKey, testkit::SampleSuiteKey(t.zip4.substr(0, 5), t.zip4.substr(5), t.primary));
  EXPECT_EQ(record.firm, "HARBOR LIGHT STUDIO");
  EXPECT_EQ(record.designator, t.designator);
  EXPECT_EQ(record.number, t.secondary);
  // Without a tenant the same model yields no suite records.
  EXPECT_TRUE(testkit::RenderCasSampleSuiteLink(linked.model).records.empty());
}

TEST(SampleCasTest, SuiteLinkListsEveryZip4AndElotEveryRouteOfItsZipCode) {
  const testkit::SampleModel model = SmallCasModel();
  const testkit::SuiteLinkCas suiteLink = testkit::RenderCasSampleSuiteLink(model);
  const testkit::ELotCas elot = testkit::RenderCasSampleElot(model);
  // The binary searches below depend on this order.
  EXPECT_TRUE(std::is_sorted(suiteLink.zip4s.begin(), suiteLink.zip4s.end()));
  EXPECT_TRUE(suiteLink.records.empty());
  for (const testkit::SampleRange& r : model.ranges) {
    const std::uint32_t zip = r.movedTo != 0 ? r.movedTo : r.zip;
    SCOPED_TRACE(std::to_string(zip) + "-" + std::to_string(r.addon) + " " + r.carrierRoute);
    // A range of add-ons is listed one by one. ZIP Code 62701 with add-on 12 is 62701 x 10000 + 12
    // = 627010012, and even the largest nine-digit value fits 32 bits.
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
        // A route has one entry in its ZIP Code that spans all its ranges, so a single range need
        // only lie inside it, not match its ends.
        ASSERT_EQ(route.entries.size(), 1u);
        EXPECT_LE(route.entries[0].low, r.addonLow > 0 ? r.addonLow : r.addon);
        EXPECT_GE(route.entries[0].high, r.addon);
      }
    }
    // A range without a carrier route must not produce a route with an empty name.
    EXPECT_EQ(routes, r.carrierRoute.empty() ? 0 : 1);
  }
}

}  // namespace
