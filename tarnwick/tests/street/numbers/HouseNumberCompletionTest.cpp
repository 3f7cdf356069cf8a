// The completion of a house number read with unreadable digits, over the
// hundred-block data of streets in a written directory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "lookup/afbuf.h"
#include "lookup/zip5.h"
#include "street/numbers/house_number_completion.h"
#include "street/numbers/house_number_stage.h"
#include "street/street_stage.h"

namespace {

// Streets are found by (ZIP Code number, street number): street 0 of ZIP
// Code number 0 holds 1203, 1244, 1291 and 1307; street 0 of number 1 holds
// 1204 and 1294; street 0 of number 2 holds 1500 alone.
testkit::DirectoryDescription StreetDirectory() {
  // The three numbers in hundred 12 differ in both tens and units, so one known tail digit can
  // single one out; 1307 adds a second hundred to choose from.
  const std::vector<std::int32_t> first = {1203, 1244, 1291, 1307};
  // Both numbers lie in hundred 12 and end in 4, so the tail /4 fits two numbers here but only
  // 1244 in the first list.
  const std::vector<std::int32_t> second = {1204, 1294};
  testkit::DirectoryDescription d;
  d.states = {{"PA", {{.name = "A", .zips = first}, {.name = "B", .zips = second}, {.name = "C", .zips = {1500}}}}};
  // Each entry names the state and the place by their index in d.states above, so the order of the
  // places A, B and C must stay in step with these numbers.
  for (const std::int32_t n : first) d.zips.push_back({.zip = n, .cities = {{0, 0}}});
  for (const std::int32_t n : second) d.zips.push_back({.zip = n, .cities = {{0, 1, 1}}});
  d.zips.push_back({.zip = 1500, .cities = {{0, 2, 2}}});
  return d;
}

// Digits as read, with / for a digit that could not be read. A hundred has three characters with
// leading zeros and a tail two, so 1244 is 012 and 44.
struct Readings {
  std::vector<std::string> hundreds;
  std::vector<std::string> tails;
};

// The readings stand where the ZIP Code step leaves them: the hundreds as
// the first three digits, the tails as the last two.
void SetReadings(ZIP5& engine, const Readings& r, int present = 1) {
  AFBUF& h = engine.Afbuf();
  h.zip_present = present;
  h.zip3_count = static_cast<int>(r.hundreds.size());
  h.zip2_count = static_cast<int>(r.tails.size());
  // Exactly three bytes are copied, without a terminator, so a shorter string would be read past
  // its end. Entries left from an earlier call stay in the arrays; only the counts set above tell
  // which ones belong to this case.
  for (std::size_t i = 0; i < r.hundreds.size(); ++i) std::memcpy(h.zip3_readings[i], r.hundreds[i].data(), 3);
  for (std::size_t i = 0; i < r.tails.size(); ++i) std::memcpy(h.zip2_readings[i], r.tails[i].data(), 2);
}

TEST(HouseNumberCompletionTest, TheTailReadingsPickTheOneNumberOfTheChosenHundred) {
  // Built before the engine and destroyed after it, so the written directory is there for the
  // engine's whole life.
  tarnwicktest::WrittenImages images(StreetDirectory());
  ZIP5 engine;
  const struct {
    const char* name;
    int zipNumber;
    Readings readings;
    // The kind is 1 when the number came from a tail with an unread digit, 2 when both digits were
    // read, and 0 when no number was found. Matches and mismatches count the digits of the best
    // hundreds reading: 512 against 012 gives two and one, while //3 against 013 gives one and
    // none, as unread digits count in neither.
    int completed, kind, tailFlag, notUnique, matches, mismatches;
  } cases[] = {
      // 4/ tries 1240-1249, /4 tries 1204, 1214 ... 1294, // only 1200-1209.
      {"tens known", 0, {{"012"}, {"4/"}}, 1244, 1, 0, 0, 3, 0},
      {"units known", 0, {{"012"}, {"/4"}}, 1244, 1, 0, 0, 3, 0},
      {"units known, 91", 0, {{"012"}, {"/1"}}, 1291, 1, 0, 0, 3, 0},
      {"neither known", 0, {{"012"}, {"//"}}, 1203, 1, 0, 0, 3, 0},
      {"both known", 0, {{"012"}, {"44"}}, 1244, 2, 0, 0, 3, 0},
      {"hundred from one digit", 0, {{"//3"}, {"07"}}, 1307, 2, 0, 0, 1, 0},
      {"a mismatching digit", 0, {{"512"}, {"44"}}, 1244, 2, 0, 0, 2, 1},
      {"nothing present", 0, {{"012"}, {"45"}}, 0, 0, 1, 1, 3, 0},
      {"no tail readings", 0, {{"012"}, {}}, 0, 0, 0, 1, 3, 0},
      {"the same number twice", 0, {{"012"}, {"4/", "/4"}}, 1244, 1, 0, 0, 3, 0},
      // A second number ends the completion: the first one's reading kind
      // stays, the number is cleared.
      {"two numbers present", 1, {{"012"}, {"/4"}}, 0, 1, 0, 1, 3, 0},
      {"two numbers from two readings", 0, {{"012"}, {"44", "03"}}, 0, 2, 0, 1, 3, 0},
  };
  for (const auto& c : cases) {
    SetReadings(engine, c.readings);
    HouseNumberCompletion request;
    request.zipCode = c.zipNumber;
    request.street = 0;
    // The answer is 0 even where no number is completed, so success shows only in the request's
    // fields.
    ASSERT_EQ(engine.Street().Numbers().CompleteHouseNumber(request), 0) << c.name;
    EXPECT_EQ(request.completedNumber, c.completed) << c.name;
    EXPECT_EQ(request.readingKind, c.kind) << c.name;
    EXPECT_EQ(request.tailFlag, c.tailFlag) << c.name;
    EXPECT_EQ(request.notUniqueFlag, c.notUnique) << c.name;
    EXPECT_EQ(request.bestMatches, c.matches) << c.name;
    EXPECT_EQ(request.bestMismatches, c.mismatches) << c.name;
  }
}

TEST(HouseNumberCompletionTest, EqualHundredsReadingsStopTheCompletion) {
  tarnwicktest::WrittenImages images(StreetDirectory());
  ZIP5 engine;
  // 012 agrees wholly with hundred 12 and 013 with hundred 13, compared
  // last: the tie stands.
  SetReadings(engine, {{"012", "013"}, {"44"}});
  // The request keeps its default numbers, which reach the first street, as the lowest and highest
  // numbers below show.
  HouseNumberCompletion request;
  ASSERT_EQ(engine.Street().Numbers().CompleteHouseNumber(request), 0);
  EXPECT_EQ(request.readingKind, 0);
  EXPECT_EQ(request.completedNumber, 0);
  EXPECT_EQ(request.notUniqueFlag, 1);
  EXPECT_EQ(request.bestMatches, 3);
  // The street's bounds are filled in although the tie stops the completion.
  EXPECT_EQ(request.lowest, 1203);
  EXPECT_EQ(request.highest, 1307);
  // A weaker reading after the tie leaves it standing.
  SetReadings(engine, {{"012", "013", "/1/"}, {"44"}});
  ASSERT_EQ(engine.Street().Numbers().CompleteHouseNumber(request), 0);
  EXPECT_EQ(request.readingKind, 0);
  // The tie also holds with the readings in the other order, and the tail does not break it: 07
  // would fit 1307 alone, yet nothing is completed.
  SetReadings(engine, {{"013", "012"}, {"07"}});
  ASSERT_EQ(engine.Street().Numbers().CompleteHouseNumber(request), 0);
  EXPECT_EQ(request.completedNumber, 0);
}

TEST(HouseNumberCompletionTest, WithoutReadingsOnlyAStreetOfOneNumberIsCompleted) {
  tarnwicktest::WrittenImages images(StreetDirectory());
  ZIP5 engine;
  const struct {
    int zipNumber;
    int present;
    int completed, single, singleFlag;
  } cases[] = {
      {2, 1, 1500, 1500, 1},
      {2, 0, 1500, 1500, 1},
      {0, 0, 0, 0, 0},
      {0, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // No hundreds reading is given, and the tail 44 does not rule out 1500: a street's only number
    // is taken without comparing it, whether or not the ZIP Code is marked present.
    SetReadings(engine, {{}, {"44"}}, c.present);
    HouseNumberCompletion request;
    request.zipCode = c.zipNumber;
    // Values that no result here has, so the zeros expected below prove that the call resets these
    // fields itself.
    request.readingKind = request.tailFlag = request.bestMatches = 7;
    ASSERT_EQ(engine.Street().Numbers().CompleteHouseNumber(request), 0) << c.zipNumber;
    EXPECT_EQ(request.completedNumber, c.completed) << c.zipNumber;
    EXPECT_EQ(request.singleNumber, c.single) << c.zipNumber;
    EXPECT_EQ(request.singleNumberFlag, c.singleFlag) << c.zipNumber;
    EXPECT_EQ(request.readingKind, 0);
    EXPECT_EQ(request.tailFlag, 0);
    EXPECT_EQ(request.bestMatches, 0);
  }
}

TEST(HouseNumberCompletionTest, AStreetWithoutReadableNumbersFails) {
  tarnwicktest::WrittenImages images(StreetDirectory());
  ZIP5 engine;
  SetReadings(engine, {{"012"}, {"44"}});
  // The directory numbers its ZIP Codes 0 to 2, so these are the first number past the end, a
  // negative one and one far beyond.
  for (const int zipNumber : {3, -1, 100000}) {
    HouseNumberCompletion request;
    request.zipCode = zipNumber;
    EXPECT_EQ(engine.Street().Numbers().CompleteHouseNumber(request), -1) << zipNumber;
  }
  HouseNumberCompletion otherStreet;
  otherStreet.street = 4;
  // A street that is not found answers -1, unlike a found street without a unique match, which
  // answers 0.
  EXPECT_EQ(engine.Street().Numbers().CompleteHouseNumber(otherStreet), -1);
}

TEST(HouseNumberCompletionTest, CountsBeyondTheReadingListsAreHeldToThem) {
  tarnwicktest::WrittenImages images(StreetDirectory());
  ZIP5 engine;
  SetReadings(engine, {{"012"}, {"44"}});
  AFBUF& h = engine.Afbuf();
  // Far more than the single reading written above; the call has to limit both counts to the
  // arrays' sizes before it walks them.
  h.zip3_count = 1000;
  h.zip2_count = 1000;
  HouseNumberCompletion request;
  ASSERT_EQ(engine.Street().Numbers().CompleteHouseNumber(request), 0);
  // The empty readings beyond agree with nothing; the empty tails read 00,
  // and 1200 is absent.
  EXPECT_EQ(request.completedNumber, 1244);
  EXPECT_EQ(request.bestMatches, 3);
  // A negative count acts as no readings at all: the best match count falls from 3 to 0 in the
  // same request.
  h.zip3_count = -5;
  ASSERT_EQ(engine.Street().Numbers().CompleteHouseNumber(request), 0);
  EXPECT_EQ(request.bestMatches, 0);
}

}  // namespace
