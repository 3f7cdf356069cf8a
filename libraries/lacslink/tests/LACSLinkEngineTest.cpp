/*
 * Follows ProcessAddress from a matched address to its LACSLink status, using containers whose few
 * records lead to known results. The engine has the matcher standardize the old address (result
 * type 14), looks up the resulting line, turns the value found into a new address and runs the
 * matcher again on that one (result type 17). The scripted matcher notes these runs in a list
 * shared with OpenedEngine, so the tests see what the engine asked as well as what it answered.
 * Damage in the container comes back as an error and a failure elsewhere as the original
 * exception; neither may leave a status in the output.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "LacsLinkTestData.h"
#include "errorhandling/GenericError.h"
#include "errorhandling/ResultCodes.h"
#include "lacslink/LACSLinkEngine.h"
#include "matchinglogic/DPVConfirmation.h"

namespace {

using lacslinktest::MatchedStreetAddress;
using lacslinktest::OpenedEngine;
using lacslinktest::ML::CMatchingOutput;
namespace W = testkit::lacslink;

// Builds one street range. The ZIP+4 is a plain number, so 123456789 stands for 12345-6789, and
// lastLineKey must name an entry of lastLines if the record is to get a city.
W::AddressRecord RangeRecord(std::uint32_t zip4, const std::string& low, const std::string& high, char oddEven,
                             const std::string& street, const std::string& lastLineKey) {
  W::AddressRecord r;
  r.zip4 = zip4;
  r.primaryLow = low;
  r.primaryHigh = high;
  r.primaryOddEven = oddEven;
  r.streetName = street;
  r.suffix = "ST";
  r.lastLineKey = lastLineKey;
  return r;
}

// ZIP Code 12345: OLD RD (listed in table 19) converts to 100 MAIN ST in
// 12345-6789; 5 ELM ST converts only without its unit; 7 NOCITY RD has a
// record whose city is unknown; 9 GONE RD has no new address; 3 LOOP RD's
// digits fit no number and its alternate codes lead back to each other;
// 4 HOP RD's alternate leads to 100 MAIN ST.
W::LacsLinkData EngineData() {
  W::LacsLinkData d;
  d.lastLines = {{"C00001", "NY", "SPRINGFLD", "SPRINGFIELD"}};
  d.streets = {{"12345", "", "OLD", "RD", ""}};
  // Both ranges hold the even numbers from 100 to 198, so the delivery digits 00 fit 100 alone.
  // The PINE record points to the key C99999, which lastLines lacks; that makes it the record
  // without a city.
  d.addresses = {RangeRecord(123456789, "100", "198", 'E', "MAIN", "C00001"),
                 RangeRecord(123450001, "100", "198", 'E', "PINE", "C99999")};
  // A value is the new ZIP+4 followed by two delivery digits: 12345678900 is 12345-6789 with
  // digits 00, which gives 100 MAIN ST. The values ending in 43 and 47 are odd and so fit nothing
  // in the even range; they depend on the alternates.
  d.conversions = {{"12345", "12 OLD RD", 12345678900},   {"12345", "5 ELM ST", 12345678900},
                   {"12345", "7 NOCITY RD", 12345000100}, {"12345", "9 GONE RD", 9},
                   {"12345", "3 LOOP RD", 12345678943},   {"12345", "4 HOP RD", 12345678947}};
  // The values ending in 43 and 45 name each other, so a search that follows alternates must
  // notice the circle and stop. The one ending in 47 leads to 00 and from there to 100 MAIN ST.
  d.alternates = {{"12345678943", "12345678945"}, {"12345678945", "12345678943"}, {"12345678947", "12345678900"}};
  return d;
}

// One expected outcome. The address is a function so that a case can adjust the standard matched
// address before it is used.
struct StatusCase {
  const char* name;
  std::function<CMatchingOutput()> address;
  int status;
  const char* code;
  const char* indicator;
  const char* newPrimary;  // of the re-matched new address; empty when none
};

// Covers both ways an address becomes a candidate. With a pre-DSF add-on and a street result type
// the LACS-coded flag decides; without the add-on the street list in table 19 decides. An address
// that is no candidate ends with status 0 and empty code and indicator.
TEST(LACSLinkEngineTest, EachStatusWithItsCodeIndicatorAndNewAddress) {
  const auto coded = [](const char* primary, const char* street, const char* suffix) {
    return [=] { return MatchedStreetAddress("12345", primary, street, suffix); };
  };
  const StatusCase cases[] = {
      {"LACS-coded record converts", coded("12", "OLD", "RD"), 2, "A", "Y", "100"},
      {"leading zeros leave the key", coded("0012", "OLD", "RD"), 2, "A", "Y", "100"},
      {"no LACSLink record", coded("1", "NOWHERE", "RD"), 1, "00", "N", ""},
      {"record without a city", coded("7", "NOCITY", "RD"), 3, "14", "Y", ""},
      {"no new address", coded("9", "GONE", "RD"), 6, "09", "N", ""},
      {"alternate codes that loop", coded("3", "LOOP", "RD"), 3, "14", "Y", ""},
      {"alternate code that converts", coded("4", "HOP", "RD"), 2, "A", "Y", "100"},
      {"unit dropped to convert",
       [] {
         // The key with unit 3 has no conversion, but 5 ELM ST has one. The engine drops the unit
         // and tries again, and the separate status 4 tells the caller that the unit was lost.
         CMatchingOutput o = MatchedStreetAddress("12345", "5", "ELM", "ST");
         o.UnitDesignator = "APT";
         o.UnitNumber = "3";
         return o;
       },
       4, "92", "S", "100"},
      {"no pre-DSF add-on, street listed",
       [] {
         // The flag is off and the add-on is gone, so OLD RD qualifies through the street list
         // alone. Its lower-case spelling must hinder neither that check nor the later lookup.
         CMatchingOutput o = MatchedStreetAddress("12345", "12", "old", "rd");
         o.PreDSFState.AddOn.clear();
         o.LACSCoded = 0;
         return o;
       },
       2, "A", "Y", "100"},
      {"no pre-DSF add-on, street not listed",
       [] {
         // LACSCoded stays 1 here, yet the result is status 0: without the add-on the flag does
         // not count, and ELM ST is not in the street list. Its existing conversion is therefore
         // never reported.
         CMatchingOutput o = MatchedStreetAddress("12345", "5", "ELM", "ST");
         o.PreDSFState.AddOn.clear();
         return o;
       },
       0, "", "", ""},
      {"rural route, street not listed",
       [] {
         CMatchingOutput o = MatchedStreetAddress("12345", "12", "OLD", "RD");
         // The list holds OLD RD under 12345 only, so the changed ZIP Code is what makes this
         // street unlisted.
         o.ZipCode = "12346";
         o.LACSCoded = 0;
         o.PreDSFState.MatchType = 7;
         return o;
       },
       0, "", "", ""},
      {"street result type, not coded",
       [] {
         CMatchingOutput o = MatchedStreetAddress("12345", "12", "OLD", "RD");
         // OLD RD is in the street list, but with the add-on present and a street result type the
         // list gives no second chance once the flag is off.
         o.LACSCoded = 0;
         return o;
       },
       0, "", "", ""},
  };
  for (const StatusCase& c : cases) {
    // A new engine for each case keeps the recorded matcher calls of one case out of the next.
    OpenedEngine opened(W::WriteLacsLinkCas(EngineData()));
    ASSERT_FALSE(opened.initError.IsError()) << opened.initError.message;
    CMatchingOutput converted;
    // A value no case expects. Even status 0 has to be written by the engine, since an output left
    // alone would still show 77.
    converted.LACSLinkResultCode = 77;
    const auto error =
        opened.engine->ProcessAddress(lacslinktest::ML::CMatchingInput(), c.address(), converted, nullptr);
    ASSERT_FALSE(error.IsError()) << c.name << ": " << error.message;
    EXPECT_EQ(converted.LACSLinkResultCode, c.status) << c.name;
    EXPECT_EQ(converted.LACSLinkFootnote, c.code) << c.name;
    EXPECT_EQ(converted.LACSLinkIndicator, c.indicator) << c.name;
    EXPECT_EQ(converted.PrimaryNumber, c.newPrimary) << c.name;
    if (c.status != 0) {
      // The scripted matcher does not fill CityAbbreviated, so OLDTN can only have been carried
      // over from the matched address. This holds even where no new address was built.
      EXPECT_EQ(converted.CityAbbreviated, "OLDTN") << c.name;
    }
    if (c.status == 2 || c.status == 4) {
      // The run for the new address has to be the last one. Its input comes from the address
      // record and its last-line entry: the full city name rather than SPRINGFLD, the ZIP Code and
      // add-on as nine digits together, and no unit.
      const auto& last = opened.calls->back();
      EXPECT_EQ(last.resultType, 17) << c.name;
      EXPECT_EQ(last.casing, 0) << c.name;
      EXPECT_EQ(last.input.StreetName, "MAIN") << c.name;
      EXPECT_EQ(last.input.Suffix, "ST") << c.name;
      EXPECT_EQ(last.input.City, "SPRINGFIELD") << c.name;
      EXPECT_EQ(last.input.State, "NY") << c.name;
      EXPECT_EQ(last.input.ZipCode, "123456789") << c.name;
      EXPECT_TRUE(last.input.UnitNumber.empty()) << c.name;
    } else if (c.status == 3) {
      // Not converted: no standardization of a new address.
      for (const auto& call : *opened.calls) {
        EXPECT_NE(call.resultType, 17) << c.name;
      }
    }
  }
}

// Shows how the key is prepared: leading zeros leave both numbers, the blanks around the city go,
// and APT becomes the pound sign. The matcher gets 5 ELM ST # 3 first and, as that has no
// conversion, 5 ELM ST without the unit.
TEST(LACSLinkEngineTest, TheLookupKeyIsTheStandardizedLineWithTheUnitMarkedByPound) {
  OpenedEngine opened(W::WriteLacsLinkCas(EngineData()));
  CMatchingOutput address = MatchedStreetAddress("12345", "0005", "ELM", "ST");
  address.UnitDesignator = "APT";
  address.UnitNumber = "03";
  address.City = "  OLDTOWN ";
  CMatchingOutput converted;
  ASSERT_FALSE(
      opened.engine->ProcessAddress(lacslinktest::ML::CMatchingInput(), address, converted, nullptr).IsError());
  // Stops the test before the two indexed accesses below if the engine made fewer runs.
  ASSERT_GE(opened.calls->size(), 2u);
  const auto& first = (*opened.calls)[0];
  EXPECT_EQ(first.resultType, 14);  // the pre-DSF result type
  EXPECT_EQ(first.input.PrimaryNumber, "5");
  EXPECT_EQ(first.input.UnitDesignator, "#");
  EXPECT_EQ(first.input.UnitNumber, "3");
  EXPECT_EQ(first.input.City, "OLDTOWN");
  const auto& retry = (*opened.calls)[1];
  EXPECT_TRUE(retry.input.UnitDesignator.empty());
  EXPECT_TRUE(retry.input.UnitNumber.empty());
}

// The lookup reads certain bytes of the key buffer as steps to the next position. If the steps use
// up the buffer, the answer must be an ordinary miss with status 1, not an error and not a read
// behind the key.
TEST(LACSLinkEngineTest, ADigitTableAnsweringStepsToTheKeysEndFindsNothing) {
  W::LacsLinkData d = EngineData();
  d.conversions[0].skips[5] = 36;  // the hint digit's table: 255 up to the buffer's end
  OpenedEngine opened(W::WriteLacsLinkCas(d));
  CMatchingOutput converted;
  ASSERT_FALSE(opened.engine
                   ->ProcessAddress(lacslinktest::ML::CMatchingInput(),
                                    MatchedStreetAddress("12345", "12", "OLD", "RD"), converted, nullptr)
                   .IsError());
  EXPECT_EQ(converted.LACSLinkResultCode, 1);
  EXPECT_EQ(converted.LACSLinkFootnote, "00");

  // A few 255 bytes before the digit are stepped over.
  d.conversions[0].skips = {3, 1, 0, 2, 0, 4};
  // The changed steps need a new container and engine, as the first engine works on the file
  // already written. The output is reused, so status 2 also shows that the earlier 1 is
  // overwritten.
  OpenedEngine stepped(W::WriteLacsLinkCas(d));
  ASSERT_FALSE(stepped.engine
                   ->ProcessAddress(lacslinktest::ML::CMatchingInput(),
                                    MatchedStreetAddress("12345", "12", "OLD", "RD"), converted, nullptr)
                   .IsError());
  EXPECT_EQ(converted.LACSLinkResultCode, 2);
  EXPECT_EQ(converted.PrimaryNumber, "100");
}

// Damage the checks of Init cannot see: each gives the corrupt-container
// error and leaves no status.
TEST(LACSLinkEngineTest, DamagedTablesGiveTheCorruptContainerErrorAndNoStatus) {
  // One kind of damage. byNameList marks the case in which the damaged table is the street list,
  // which an address with an add-on would not consult.
  struct Case {
    const char* name;
    std::function<void(std::vector<W::CasTable>&)> damage;
    bool byNameList;
  };
  const Case cases[] = {
      {"street list with a partial line", [](auto& t) { t[19].bytes.push_back('X'); }, true},
      {"street name outside the alphabet",
       [](auto& t) {
         // Two bytes hold three characters in base 40, so 40 * 40 * 40 = 64000 is the first value
         // without a meaning. 0xFFFF is 65535 and cannot be decoded.
         t[15].bytes[0] = 0xFF;
         t[15].bytes[1] = 0xFF;
       },
       false},
      {"primary index past its table", [](auto& t) { t[16].bytes.clear(); }, false},
      {"single byte outside the alphabet", [](auto& t) { t[20].bytes[2] = 40; }, false},
  };
  for (const Case& c : cases) {
    W::CasContainer container;
    container.tables = W::BuildLacsLinkTables(EngineData());
    c.damage(container.tables);
    OpenedEngine opened(W::WriteCasContainer(container));
    // Init has to succeed here; otherwise the error below would come from opening the file and not
    // from reading the damaged table.
    ASSERT_FALSE(opened.initError.IsError()) << c.name;
    CMatchingOutput address = MatchedStreetAddress("12345", "12", "OLD", "RD");
    // Without the add-on the engine must ask the street list whether the address is a candidate,
    // and so meets the partial line.
    if (c.byNameList) address.PreDSFState.AddOn.clear();
    CMatchingOutput converted;
    const auto error = opened.engine->ProcessAddress(lacslinktest::ML::CMatchingInput(), address, converted, nullptr);
    EXPECT_EQ(error.type, 8) << c.name;
    // The cast is needed because the value is above the largest positive std::int32_t; the error
    // keeps the same bits as a negative number.
    EXPECT_EQ(error.code, static_cast<std::int32_t>(0x8004040Eu)) << c.name;
    EXPECT_STREQ(error.what(), "LACSLink.cas has been corrupted.") << c.name;
    EXPECT_EQ(converted.LACSLinkResultCode, 0) << c.name;
    EXPECT_TRUE(converted.LACSLinkFootnote.empty()) << c.name;
    EXPECT_TRUE(converted.LACSLinkIndicator.empty()) << c.name;
  }
}

// Ranges no real street or building holds are damage: more than a million
// numbers, or 1-00 to 999999-00, whose every number keeps the digits 00 of
// 12 OLD RD's conversion (far more addresses than a real range gives).
TEST(LACSLinkEngineTest, RangesNoRealStreetOrBuildingHoldsAreDamage) {
  struct Case {
    const char* name;
    const char* low;
    const char* high;
    char oddEven;  // 0 keeps the record's
  };
  // The first row leaves the low end at 100 and raises only the high end. In the second, 1 to
  // 999999 are 999,999 numbers, not more than a million; that row is about too many addresses
  // fitting the digits, not about the length of the range.
  const Case cases[] = {{"more than a million numbers", nullptr, "999999998", 0},
                        {"every number keeps the digits", "1-00", "999999-00", 'B'}};
  for (const Case& c : cases) {
    W::LacsLinkData d = EngineData();
    if (c.low != nullptr) d.addresses[0].primaryLow = c.low;
    d.addresses[0].primaryHigh = c.high;
    if (c.oddEven != 0) d.addresses[0].primaryOddEven = c.oddEven;
    OpenedEngine opened(W::WriteLacsLinkCas(d));
    CMatchingOutput converted;
    const auto error = opened.engine->ProcessAddress(
        lacslinktest::ML::CMatchingInput(), MatchedStreetAddress("12345", "12", "OLD", "RD"), converted, nullptr);
    EXPECT_EQ(error.type, 8) << c.name;
    EXPECT_STREQ(error.what(), "LACSLink.cas has been corrupted.") << c.name;
    EXPECT_EQ(converted.LACSLinkResultCode, 0) << c.name;
  }
}

// The container goes away before any table is loaded, or once the lookup's
// tables are open and only the builder's record tables are still to come:
// either way the damage is reported and no status written.
TEST(LACSLinkEngineTest, AContainerRemovedAfterOpeningIsReportedNotHandedOut) {
  const struct {
    const char* when;
    std::vector<int> loadedBefore;
  } rows[] = {
      {"before any table", {}},
      {"with the lookup's tables open", {1, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 23}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.when);
    OpenedEngine opened(W::WriteLacsLinkCas(EngineData()));
    // Loads the lookup's tables while the file still exists. Table 0 with the last lines is not in
    // the list, so the failure comes later, when the new address needs its city.
    for (const int number : row.loadedBefore) ASSERT_NE(opened.engine->GetTable(number), nullptr) << number;
    // Checked because the rows prove nothing if the file is still there when ProcessAddress runs.
    ASSERT_EQ(std::remove(opened.path.c_str()), 0);
    CMatchingOutput converted;
    const auto error = opened.engine->ProcessAddress(
        lacslinktest::ML::CMatchingInput(), MatchedStreetAddress("12345", "12", "OLD", "RD"), converted, nullptr);
    EXPECT_EQ(error.type, 8);
    EXPECT_EQ(error.code, static_cast<std::int32_t>(0x8004040Eu));
    EXPECT_EQ(converted.LACSLinkResultCode, 0);
    EXPECT_TRUE(converted.LACSLinkFootnote.empty());
  }
}

// Two new addresses share the delivery digits; DPV picks the one it
// confirms.
class ScriptedDPV final : public lacslinktest::ML::IDPVConfirmationLookup {
 public:
  void LookupDPV(const lacslinktest::ML::CMatchingInput& context, const lacslinktest::ML::CDPVQuery& query,
                 lacslinktest::ML::CDPVResultBlock& result) override {
    asked.push_back(query.primary + " " + query.street + " " + query.zip + "-" + query.addOn);
    // Keeps the address of the context and not a copy: the test wants to know that the caller's
    // own input object was passed through.
    contexts.push_back(&context);
    result.confirmation = query.primary == "200" ? 'Y' : 'N';
  }
  std::vector<std::string> asked;
  std::vector<const lacslinktest::ML::CMatchingInput*> contexts;
};

TEST(LACSLinkEngineTest, SeveralHitsAreNarrowedByDPV) {
  W::LacsLinkData d = EngineData();
  // 200 to 298 lies in the same ZIP+4 as 100 to 198. The digits 00 now fit both 100 and 200, so
  // the conversion alone cannot decide between them.
  d.addresses.push_back(RangeRecord(123456789, "200", "298", 'E', "MAIN", "C00001"));
  OpenedEngine opened(W::WriteLacsLinkCas(d));
  ScriptedDPV dpv;
  CMatchingOutput converted;
  // The module's input is what every DPV lookup gets as its context.
  lacslinktest::ML::CMatchingInput input;
  input.AddressLine1 = "12 OLD RD";
  ASSERT_FALSE(opened.engine->ProcessAddress(input, MatchedStreetAddress("12345", "12", "OLD", "RD"), converted, &dpv)
                   .IsError());
  EXPECT_EQ(converted.LACSLinkResultCode, 2);
  EXPECT_EQ(converted.PrimaryNumber, "200");
  // Both candidates are asked about, in the order of their records. The engine does not settle for
  // the first one.
  EXPECT_EQ(dpv.asked, (std::vector<std::string>{"100 MAIN 12345-6789", "200 MAIN 12345-6789"}));
  EXPECT_EQ(dpv.contexts, (std::vector<const lacslinktest::ML::CMatchingInput*>{&input, &input}));

  // Without DPV the two hits stay two: not built.
  OpenedEngine without(W::WriteLacsLinkCas(d));
  ASSERT_FALSE(without.engine
                   ->ProcessAddress(lacslinktest::ML::CMatchingInput(),
                                    MatchedStreetAddress("12345", "12", "OLD", "RD"), converted, nullptr)
                   .IsError());
  EXPECT_EQ(converted.LACSLinkResultCode, 3);
}

// A DPV lookup that fails whatever it is asked.
class FailingDPV final : public lacslinktest::ML::IDPVConfirmationLookup {
 public:
  explicit FailingDPV(std::exception_ptr raised) : raised_(std::move(raised)) {}
  void LookupDPV(const lacslinktest::ML::CMatchingInput&, const lacslinktest::ML::CDPVQuery&,
                 lacslinktest::ML::CDPVResultBlock&) override {
    std::rethrow_exception(raised_);
  }

 private:
  std::exception_ptr raised_;
};

std::string WhatOf(const std::exception_ptr& caught) {
  // Rethrowing an empty exception_ptr is undefined, so the case in which nothing was caught is
  // answered first.
  if (!caught) return "nothing";
  try {
    std::rethrow_exception(caught);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception of another kind";
  }
}

// A failure of the matcher that re-matches the address, of the DPV lookup
// or of memory is no damage of the container: the caller gets the very
// exception that was raised, and no status.
TEST(LACSLinkEngineTest, AFailureOutsideTheContainerReachesTheCallerAsRaised) {
  // This error is of the corrupt-file kind but speaks of Address.cas. It must pass unchanged and
  // not be turned into a report about LACSLink.cas.
  const auto addressCorrupt = ErrorHandling::CGenericError::CGenericErrorWithTextAndCode(
      ErrorHandling::ErrorType::DataFileCorrupt, "Address.cas has been corrupted.",
      ErrorHandling::ResultCode::DatafileCorrupt);
  const struct {
    const char* name;
    std::int32_t failingType;  // the matcher's run that fails; 0: the DPV lookup fails
    std::exception_ptr raised;
  } rows[] = {
      {"re-match of the matched address", 14, std::make_exception_ptr(std::runtime_error("no candidate matcher"))},
      {"re-match of the new address", 17, std::make_exception_ptr(addressCorrupt)},
      {"memory exhausted in the re-match", 17, std::make_exception_ptr(std::bad_alloc())},
      {"DPV lookup", 0, std::make_exception_ptr(std::runtime_error("DPV.cas cannot be read"))},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    W::LacsLinkData d = EngineData();
    // DPV is asked only to choose between two new addresses.
    if (row.failingType == 0) d.addresses.push_back(RangeRecord(123456789, "200", "298", 'E', "MAIN", "C00001"));
    // The matcher has moved into the engine by now; the failure object is shared with it, so
    // setting it below still reaches the matcher.
    OpenedEngine opened(W::WriteLacsLinkCas(d));
    ASSERT_FALSE(opened.initError.IsError()) << opened.initError.message;
    if (row.failingType != 0) *opened.failure = {row.failingType, row.raised};
    FailingDPV dpv(row.raised);
    CMatchingOutput converted;
    converted.LACSLinkResultCode = 77;
    std::exception_ptr caught;
    try {
      (void)opened.engine->ProcessAddress(lacslinktest::ML::CMatchingInput(),
                                          MatchedStreetAddress("12345", "12", "OLD", "RD"), converted,
                                          row.failingType == 0 ? &dpv : nullptr);
    } catch (...) {
      caught = std::current_exception();
    }
    // Comparing two exception_ptr values asks whether they refer to the same exception object. An
    // equal message in a newly made exception would not pass.
    EXPECT_TRUE(caught == row.raised) << "caught: " << WhatOf(caught);
    // The output held 77 before the call, so the engine must have cleared the status although it
    // left by an exception.
    EXPECT_EQ(converted.LACSLinkResultCode, 0);
    EXPECT_TRUE(converted.LACSLinkFootnote.empty());
    EXPECT_TRUE(converted.LACSLinkIndicator.empty());
  }
}

}  // namespace
