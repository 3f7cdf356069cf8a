/*
 * Checks how CAddressBuilder turns lookup results into addresses, and how the address key is
 * built. The first tests expand candidate ranges into single numbers that agree with the lookup's
 * delivery digits, apply hints and drop repeats. The filter tests then feed ready-made address
 * lists to the PO box, hint and DPV filters. The last ones write a small container, open it with
 * an engine and run the key and the full Build against its tables. Most tests loop over a table of
 * named cases, and lists of addresses are compared as "primary|secondary" texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LacsLinkTestData.h"
#include "lacslink/AddressBuilder.h"
#include "matchinglogic/DPVConfirmation.h"
#include "matchinglogic/DeliveryPointDigits.h"

namespace {

using LACSLink::CAddressBuilder;
using LACSLink::CLACSLinkAddressRecord;
using LACSLink::CLACSLinkLookupResult;
using lacslinktest::OpenedEngine;
namespace W = testkit::lacslink;

// Letter 'S' and type 5 belong together, as they do in a decoded record. Only the range ends and
// odd/even codes vary between cases; the remaining fields keep their defaults.
CLACSLinkAddressRecord Candidate(const std::string& pLow, const std::string& pHigh, char pOddEven,
                                 const std::string& sLow = "", const std::string& sHigh = "", char sOddEven = ' ') {
  CLACSLinkAddressRecord c;
  c.recordTypeLetter = 'S';
  c.recordType = 5;
  c.primaryLow = pLow;
  c.primaryHigh = pHigh;
  c.primaryOddEven = pOddEven;
  c.secondaryLow = sLow;
  c.secondaryHigh = sHigh;
  c.secondaryOddEven = sOddEven;
  c.streetName = "MAIN";
  return c;
}

// digits must stay below 100, or it would carry into the ZIP+4 part. SplitValue has to follow the
// assignment, since it fills deliveryDigits from value.
CLACSLinkLookupResult Digits(std::uint32_t digits, const std::string& hint = "") {
  CLACSLinkLookupResult r;
  r.value = 1234567890ULL * 100 + digits;
  r.SplitValue();
  r.hintText = hint;
  return r;
}

// The bar is written even when there is no secondary number, so primary 124 alone reads "124|".
// The order of the list is kept, and the tests rely on it.
std::vector<std::string> Found(const CAddressBuilder& b) {
  std::vector<std::string> out;
  for (const auto& a : b.Addresses()) out.push_back(a.primaryNumber + "|" + a.secondaryNumber);
  return out;
}

// A true result means the range was handled, not that an address was found: odd numbers 101 to 199
// never end in 24, yet the call returns true with an empty list. False is expected when two parts
// vary, when both sides are ranges, or for the primary range up to 9999999999. In the secondary
// range the digits 5 come from the primary number, so all twenty secondaries stay.
TEST(AddressExpansionTest, RangesGiveTheNumbersWithTheLookupsDigits) {
  struct Case {
    const char* name;
    CLACSLinkAddressRecord cand;
    std::uint32_t digits;
    bool expanded;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"even range", Candidate("100", "198", 'E'), 24, true, {"124|"}},
      {"odd range misses", Candidate("101", "199", 'O'), 24, true, {}},
      {"both sides", Candidate("101", "199", 'B'), 24, true, {"124|"}},
      {"blank-padded ends take the pattern path", Candidate("100       ", "198       ", 'E'), 24, true, {"124|"}},
      {"letters vary", Candidate("1A", "1F", 'B'), 1, true, {"1A|", "1B|", "1C|", "1D|", "1E|", "1F|"}},
      {"two parts vary", Candidate("1A", "2B", 'B'), 1, false, {}},
      {"ranges on both sides", Candidate("1", "9", 'B', "1", "9", 'B'), 1, false, {}},
      {"placeholder primary", Candidate("1", "9999999999", 'B'), 1, false, {}},
      {"secondary range", Candidate("5", "5", 'B', "1", "20", 'B'), 5, true, {"5|1",  "5|2",  "5|3",  "5|4",  "5|5",
                                                                              "5|6",  "5|7",  "5|8",  "5|9",  "5|10",
                                                                              "5|11", "5|12", "5|13", "5|14", "5|15",
                                                                              "5|16", "5|17", "5|18", "5|19", "5|20"}},
      {"high end below the low end", Candidate("198", "100", 'E'), 0, true, {}},
      {"a range varying nowhere upward", Candidate("1B", "1A", 'B'), 1, true, {}},
      {"single address", Candidate("12", "12", 'B'), 12, true, {"12|"}},
      {"each hundred in order", Candidate("100", "498", 'E'), 24, true, {"124|", "224|", "324|", "424|"}},
      {"digits fixed after the varying part", Candidate("1-05", "4-05", 'B'), 5, true,
       {"1-05|", "2-05|", "3-05|", "4-05|"}},
  };
  for (const Case& c : cases) {
    // Addresses pile up in a builder from call to call, so each case needs a new one.
    CAddressBuilder builder;
    EXPECT_EQ(builder.ExpandCandidate(Digits(c.digits), c.cand), c.expanded) << c.name;
    EXPECT_EQ(Found(builder), c.found) << c.name;
  }
}

// Letters go to the even parts and digits to the odd ones, so a text that begins with a digit
// leaves part 0 empty. Leading zeros and blanks disappear, and so does the fraction in "12 1/2A".
// A text without digits stays whole in part 0.
TEST(AddressExpansionTest, SplitNumberCutsRunsIntoTheSixParts) {
  struct Case {
    const char* text;
    std::array<const char*, 6> parts;
  };
  const Case cases[] = {
      {" 0012 ", {"", "12", "", "", "", ""}},       {"1A", {"", "1", "A", "", "", ""}},
      {"N12W34E", {"N", "12", "W", "34", "E", ""}}, {"12 1/2A", {"", "12", "A", "", "", ""}},
      {"A-B-C-D", {"A-B-C-D", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    LACSLink::CNumberParts parts;
    CAddressBuilder::SplitNumber(c.text, parts);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(parts.part[i], c.parts[static_cast<std::size_t>(i)]) << c.text << " " << i;
  }
}

// The form of the hint decides which text changes. A fraction is added to the primary number once;
// a single letter is added only after a digit. A word such as "OFC " becomes the designator,
// without its blank. A number replaces the secondary number and brings "#" only if no designator
// was given. A hint of blanks changes nothing.
TEST(AddressExpansionTest, TheHintAdjustsNumbersAsItsKindSays) {
  struct Case {
    const char* hint;
    const char* primary;
    const char* secondary;
    const char* designator;
    const char* outPrimary;
    const char* outSecondary;
    const char* outDesignator;
  };
  const Case cases[] = {
      {"1/2", "12", "", "", "12 1/2", "", ""},
      {"1/2", "12 1/2", "", "", "12 1/2", "", ""},
      {"B", "12", "", "", "12B", "", ""},
      {"B", "12A", "", "", "12A", "", ""},
      {"B", "", "", "", "", "", ""},  // an empty primary ends in no digit
      {"OFC ", "12", "", "", "12", "", "OFC"},
      {"12", "7", "1", "", "7", "12", "#"},
      {"12", "7", "", "APT", "7", "12", "APT"},
      {"4B", "7", "204B", "APT", "7", "204B", "APT"},
      {"2A", "7", "A2", "APT", "7", "A2", "APT"},
      {"  ", "7", "3", "", "7", "3", ""},
  };
  for (const Case& c : cases) {
    CAddressBuilder builder;
    // ApplyAddressHint changes its arguments in place, so each case works on copies.
    std::string p = c.primary;
    std::string s = c.secondary;
    std::string d = c.designator;
    builder.ApplyAddressHint(Digits(0, c.hint), p, s, d);
    EXPECT_EQ(p, c.outPrimary) << c.hint << " on " << c.primary;
    EXPECT_EQ(s, c.outSecondary) << c.hint << " on " << c.secondary;
    EXPECT_EQ(d, c.outDesignator) << c.hint;
  }
}

// Two addresses are the same when both their numbers agree. The second "2" differs in designator
// and last argument but is still dropped, while "2" with secondary "1" is a new address.
TEST(AddressExpansionTest, AnAddressAlreadyListedIsNotAddedAgain) {
  CAddressBuilder builder;
  const CLACSLinkAddressRecord cand = Candidate("1", "1", 'B');
  builder.AddAddress(CAddressBuilder::MakeAddress(cand, "1", "", "", 0));
  builder.AddAddress(CAddressBuilder::MakeAddress(cand, "2", "", "", 0));
  builder.AddAddress(CAddressBuilder::MakeAddress(cand, "2", "", "APT", 1));
  builder.AddAddress(CAddressBuilder::MakeAddress(cand, "2", "1", "", 0));
  EXPECT_EQ(Found(builder), (std::vector<std::string>{"1|", "2|", "2|1"}));
}

// The first range gives 224 and 324. The second covers 124 to 424 but adds only 124 and 424,
// behind the earlier ones, so the list is not sorted by number. The third adds nothing and still
// returns true.
TEST(AddressExpansionTest, CandidatesThatOverlapListEachAddressOnceInTheOrderFound) {
  CAddressBuilder builder;
  ASSERT_TRUE(builder.ExpandCandidate(Digits(24), Candidate("200", "398", 'E')));
  ASSERT_TRUE(builder.ExpandCandidate(Digits(24), Candidate("100", "498", 'B')));
  ASSERT_TRUE(builder.ExpandCandidate(Digits(24), Candidate("224", "224", 'B')));
  EXPECT_EQ(Found(builder), (std::vector<std::string>{"224|", "324|", "124|", "424|"}));
}

// The longest ranges a street holds still expand whole: the longest range
// gives its 10,001 numbers ending in 00, and a range whose every number
// keeps the lookup's digits gives all of its numbers.
TEST(AddressExpansionTest, TheLongestRealRangesExpandWhole) {
  CAddressBuilder numbers;
  ASSERT_TRUE(numbers.ExpandCandidate(Digits(0), Candidate("0", "1000000", 'B')));
  // One number per hundred from 0 to 1000000, both ends included: 1000000 / 100 + 1.
  ASSERT_EQ(numbers.Addresses().size(), 10001u);
  EXPECT_EQ(numbers.Addresses().front().primaryNumber, "0");
  EXPECT_EQ(numbers.Addresses()[1].primaryNumber, "100");
  EXPECT_EQ(numbers.Addresses().back().primaryNumber, "1000000");

  CAddressBuilder fixed;
  ASSERT_TRUE(fixed.ExpandCandidate(Digits(5), Candidate("1-05", "9999-05", 'B')));
  // The varying part runs from 1 to 9999 and the fixed "05" always agrees with digits 5, so no
  // number drops out.
  ASSERT_EQ(fixed.Addresses().size(), 9999u);
  EXPECT_EQ(fixed.Addresses().front().primaryNumber, "1-05");
  EXPECT_EQ(fixed.Addresses().back().primaryNumber, "9999-05");
}

// A damaged range of almost a million numbers that all keep the lookup's
// digits: the expansion stops after the 10,001 addresses a real range can
// give and reports the damage instead of listing them all.
TEST(AddressExpansionTest, ARangeGivingMoreAddressesThanARealOneCanIsDamage) {
  CAddressBuilder builder;
  // Caught by hand instead of with a throw macro, because the type and text of the error are
  // checked as well. The text is the one CorruptContainerError sets.
  try {
    builder.ExpandCandidate(Digits(5), Candidate("1-05", "999999-05", 'B'));
    ADD_FAILURE() << "the damaged range was expanded";
  } catch (const ErrorHandling::CGenericError& error) {
    EXPECT_EQ(error.type, 8);
    EXPECT_STREQ(error.what(), "LACSLink.cas has been corrupted.");
  }
  // The builder keeps what it had collected before the throw: the numbers 1-05 to 10001-05.
  ASSERT_EQ(builder.Addresses().size(), 10001u);
  EXPECT_EQ(builder.Addresses().back().primaryNumber, "10001-05");
}

// The filters work on finished addresses, so the single numbers are set here directly, without
// going through an expansion.
CAddressBuilder::AddressList Records(const std::vector<std::pair<std::string, std::string>>& numbers,
                                     const std::string& street = "MAIN") {
  CAddressBuilder::AddressList list;
  for (const auto& [primary, secondary] : numbers) {
    CLACSLinkAddressRecord r = Candidate(primary, primary, 'B');
    r.streetName = street;
    r.primaryNumber = primary;
    r.secondaryNumber = secondary;
    list.push_back(r);
  }
  return list;
}

std::vector<std::string> Numbers(const CAddressBuilder::AddressList& list) {
  std::vector<std::string> out;
  for (const auto& r : list) out.push_back(r.primaryNumber + "|" + r.secondaryNumber);
  return out;
}

// 40 wins over 12 and 7. 12 and 012 are equal as numbers, and the first one stays; the blanks
// after "PO BOX" do not matter there. One box with a letter, such as 12A, leaves the list as it
// was, and so does a street that is not a PO box.
TEST(CandidateFilterTest, POBoxesKeepTheLargestNumericBox) {
  EXPECT_EQ(Numbers(CAddressBuilder::FilterPOBoxes(Records({{"12", ""}, {"40", ""}, {"7", ""}}, "PO BOX"))),
            (std::vector<std::string>{"40|"}));
  EXPECT_EQ(Numbers(CAddressBuilder::FilterPOBoxes(Records({{"12", ""}, {"012", ""}}, "PO BOX   "))),
            (std::vector<std::string>{"12|"}));
  EXPECT_EQ(Numbers(CAddressBuilder::FilterPOBoxes(Records({{"12", ""}, {"12A", ""}}, "PO BOX"))),
            (std::vector<std::string>{"12|", "12A|"}));
  EXPECT_EQ(Numbers(CAddressBuilder::FilterPOBoxes(Records({{"12", ""}, {"40", ""}}))),
            (std::vector<std::string>{"12|", "40|"}));
}

// Either number may end in the hint: 204B matches by its secondary, 14B by its primary. Address 9
// goes although its hintApplied is 1. An empty hint, or one that no address ends in, keeps all
// four.
TEST(CandidateFilterTest, TheHintKeepsNumbersEndingInIt) {
  auto list = Records({{"7", "204B"}, {"7", "204"}, {"14B", ""}, {"9", ""}});
  list[3].hintApplied = 1;
  EXPECT_EQ(Numbers(CAddressBuilder::FilterByHint(Digits(0, "4B"), list)),
            (std::vector<std::string>{"7|204B", "14B|"}));
  EXPECT_EQ(Numbers(CAddressBuilder::FilterByHint(Digits(0, ""), list)).size(), 4u);
  EXPECT_EQ(Numbers(CAddressBuilder::FilterByHint(Digits(0, "Z"), list)).size(), 4u);
}

// Answers the DPV queries with the given codes in turn, whatever is asked. One query more than
// there are codes makes at() throw, so each filter run needs its own script with a code per
// address.
class ConfirmationScript final : public lacslinktest::ML::IDPVConfirmationLookup {
 public:
  explicit ConfirmationScript(std::string codes) : codes_(std::move(codes)) {}
  void LookupDPV(const lacslinktest::ML::CMatchingInput&, const lacslinktest::ML::CDPVQuery&,
                 lacslinktest::ML::CDPVResultBlock& result) override {
    result.confirmation = codes_.at(next_++);
  }

 private:
  std::string codes_;
  std::size_t next_ = 0;
};

// Y and S count as confirmed and N does not. If nothing is confirmed, or there is no lookup at
// all, the whole list comes back, so this filter does not empty a list here.
TEST(CandidateFilterTest, DPVKeepsConfirmedAddresses) {
  const auto list = Records({{"1", ""}, {"2", ""}, {"3", ""}});
  ConfirmationScript yns("YNS");
  EXPECT_EQ(Numbers(CAddressBuilder::FilterByDPV(lacslinktest::ML::CMatchingInput(), Digits(0), list, &yns)),
            (std::vector<std::string>{"1|", "3|"}));
  ConfirmationScript nnn("NNN");
  EXPECT_EQ(Numbers(CAddressBuilder::FilterByDPV(lacslinktest::ML::CMatchingInput(), Digits(0), list, &nnn)).size(),
            3u);
  EXPECT_EQ(Numbers(CAddressBuilder::FilterByDPV(lacslinktest::ML::CMatchingInput(), Digits(0), list, nullptr)).size(),
            3u);
}

// The address key, with the LCD table of a written container.
class AddressKeyTest : public ::testing::Test {
 protected:
  AddressKeyTest() {
    W::LacsLinkData d;
    d.lcd = {{123456789, 12}, {100000000, 7}, {100000001, 65535}};
    opened = std::make_unique<OpenedEngine>(W::WriteLacsLinkCas(d));
    // The table belongs to the engine held by opened, which must stay alive as long as lcd is
    // used.
    lcd = dynamic_cast<LACSLink::CLCDTable*>(opened->engine->GetTable(6));
  }
  // withLcd does not change how the key is built. It only states that the caller means to use
  // 123456789, the ZIP+4 with an LCD value; using it without the flag is reported as a test
  // failure.
  std::uint64_t Number(const std::string& zip, const std::string& primary, const std::string& designator,
                       const std::string& secondary, bool withLcd = false) {
    LACSLink::CLACSLinkHashKey key(lcd);
    if (!withLcd) {
      EXPECT_NE(zip, "123456789");
    }
    ErrorHandling::CGenericError error;
    key.Build(error, zip, primary, designator, secondary);
    EXPECT_FALSE(error.IsError());
    return key.m_number;
  }

  std::unique_ptr<OpenedEngine> opened;
  LACSLink::CLCDTable* lcd = nullptr;
};

TEST_F(AddressKeyTest, TheNumberFollowsTheNormalizedTexts) {
  // The number reads as 123450000, then seven digits 0000124, then three digits 002: primary 12 is
  // followed by the secondary's 4, and B is letter 2.
  EXPECT_EQ(Number("123450000", "12", "", "4B"), 1234500000000124002ULL);
  struct Same {
    const char* what;
    std::array<const char*, 3> a;
    std::array<const char*, 3> b;
  };
  // Both sides of a pair must give the same number, which shows what the normalization throws
  // away. No pair uses a ZIP Code from the LCD table, so only the address texts matter.
  const Same same[] = {
      {"leading zeros", {"0012", "", ""}, {"12", "", ""}},
      {"one digit", {"05", "", ""}, {"500", "", ""}},
      {"repeated digits", {"1111", "", ""}, {"2345", "", ""}},
      {"fraction", {"101 1/2", "", ""}, {"101 9/9", "", ""}},
      {"short fraction", {"1/2", "", ""}, {"9/9", "", ""}},
      {"secondary word", {"7", "", "north"}, {"7", "", "N"}},
      {"secondary fraction", {"7", "", "1-2"}, {"7", "", "9-9"}},
      {"designator dropped beside a secondary", {"7", "APT", "3"}, {"7", "", "3"}},
      {"only the last seven digits", {"123456789", "", ""}, {"3456789", "", ""}},
      {"only the last two letters", {"7", "", "ABC"}, {"7", "", "BC"}},
  };
  for (const Same& s : same) {
    EXPECT_EQ(Number("123450000", s.a[0], s.a[1], s.a[2]), Number("123450000", s.b[0], s.b[1], s.b[2])) << s.what;
  }
  // The blank before the slash keeps these from being treated as fractions, so the digits still
  // count.
  EXPECT_NE(Number("123450000", "7", "", "1 /2"), Number("123450000", "7", "", "9 /9"));
  // A single digit 7 is stored as 700. Without a secondary the designator supplies the letters:
  // the last two of REAR are A = 1 and R = 18, giving 27 + 18 = 45.
  EXPECT_EQ(Number("123450000", "7", "REAR", ""), 1234500000000700ULL * 1000 + 27 * 1 + 18);
}

TEST_F(AddressKeyTest, TheLCDValueReplacesTheAddOn) {
  // 123456789 has value 12: prefix 1234512.
  EXPECT_EQ(Number("123456789", "12", "", "", true), 12345120000012ULL * 1000);
  std::string out;
  ASSERT_TRUE(lcd->FindByNumber(100000000, out));
  EXPECT_EQ(out, "7");
  ASSERT_TRUE(lcd->FindByNumber(100000001, out));
  EXPECT_EQ(out, "65535");
  // A miss must leave the text alone, so it starts with a value that no row could give.
  out = "kept";
  EXPECT_FALSE(lcd->FindByNumber(100000002, out));
  EXPECT_EQ(out, "kept");

  // Without a table this build has to fail. The error arrives through the argument, and the key
  // must be left with number 0 and no valid digest.
  LACSLink::CLACSLinkHashKey none(nullptr);
  ErrorHandling::CGenericError error;
  none.Build(error, "123456789", "1", "", "");
  EXPECT_EQ(error.type, 5);
  EXPECT_EQ(none.m_number, 0u);
  EXPECT_FALSE(none.m_digest.IsValid());
}

}  // namespace

namespace {

// The composition of the winner: numbers, city and state, urbanization and
// delivery point, with the tables of a written container.
TEST(AddressCompositionTest, TheWinnerGetsItsCityUrbanizationAndDeliveryPoint) {
  W::LacsLinkData d;
  d.lastLines = {{"C00001", "PR", "SAN JUAN", "SAN JUAN"}};
  d.urbanizations = {{"006120001", "URB LAS FLORES"}};
  OpenedEngine opened(W::WriteLacsLinkCas(d));
  ASSERT_FALSE(opened.initError.IsError());

  // An empty deliveryPoint here means "not checked", while an empty urbanization is compared. The
  // delivery points hold two digits and a check digit that brings the digit sum to a multiple of
  // ten: 123450008 with 00 sums to 23, so 7 follows; 123450006 with 45 sums to 30, so 0 follows.
  struct Case {
    const char* name;
    std::uint32_t zip4;
    const char* primary;
    const char* secondary;
    const char* lastLineKey;
    std::uint8_t hintIndex;
    const char* hint;
    bool built;
    const char* outPrimary;
    const char* outSecondary;
    const char* deliveryPoint;
    const char* urbanization;
  };
  const Case cases[] = {
      {"digits 0, check digit 7", 123450008, "100", "", "C00001", 0, "", true, "100", "", "007", ""},
      {"digits 45, check digit 0", 123450006, "145", "", "C00001", 0, "", true, "145", "", "450", ""},
      {"leading dash and zeros", 123450006, "-012", "007", "C00001", 0, "", true, "12", "7", "", ""},
      {"urbanization of a ZIP Code beginning with 00", 6120001, "100", "", "C00001", 0, "", true, "100", "", "",
       "URB LAS FLORES"},
      {"hint index 0 applies no hint", 123450008, "100", "", "C00001", 0, "B", true, "100", "", "", ""},
      {"a hint index applies the hint", 123450008, "100", "", "C00001", 3, "B", true, "100B", "", "", ""},
      {"unknown last-line key", 123450008, "100", "", "C99999", 0, "", false, "100", "", "", ""},
  };
  for (const Case& c : cases) {
    CLACSLinkAddressRecord cand = Candidate(c.primary, c.primary, 'B', c.secondary, c.secondary);
    cand.lastLineKey = c.lastLineKey;
    // The digits are worked out from the candidate's own numbers, so the lookup value agrees with
    // it and the single candidate is the winner.
    const int digits = AddressMatching::MatchingLogic::DeliveryPointDigits(5, c.primary, c.secondary, false);
    CLACSLinkLookupResult result;
    result.value = std::uint64_t{c.zip4} * 100 + static_cast<std::uint64_t>(digits);
    // Also supplies the nine-digit text: 6120001 becomes "006120001", the form in which the
    // urbanization row is keyed.
    result.SplitValue();
    // The hint text alone has no effect: "B" with index 0 leaves 100, with index 3 it gives 100B.
    result.hintIndex = c.hintIndex;
    result.hintText = c.hint;
    result.candidates = {cand};
    CAddressBuilder builder;
    ASSERT_FALSE(builder.LoadTables(*opened.engine).IsError());
    EXPECT_EQ(builder.Build(lacslinktest::ML::CMatchingInput(), result, nullptr), c.built) << c.name;
    // Checked even when Build returns false: with the unknown last-line key the numbers are
    // expected all the same, and only city and state are skipped below.
    EXPECT_EQ(result.converted.primaryNumber, c.outPrimary) << c.name;
    EXPECT_EQ(result.converted.secondaryNumber, c.outSecondary) << c.name;
    if (*c.deliveryPoint != 0) {
      EXPECT_EQ(result.converted.deliveryPoint, c.deliveryPoint) << c.name;
    }
    EXPECT_EQ(LACSLink::TrimmedText(result.converted.urbanization), c.urbanization) << c.name;
    if (c.built) {
      EXPECT_EQ(LACSLink::TrimmedText(result.converted.city), "SAN JUAN") << c.name;
      EXPECT_EQ(result.converted.state, "PR") << c.name;
    }
  }
}

}  // namespace
