// One standard cities list serves every lookup interface: eight threads
// checking one loaded file at once get the answers of one thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "database/data_files/standard_cities_file.h"
#include "testing/standard_cities_writer.h"
#include "testing/tempdir.h"
#include "testing/threads.h"

namespace {

// One lookup with its ZIP Code and city kept as owned strings, so the c_str() pointers handed to
// Check stay valid while the threads run.
struct CityQuestion {
  std::string zip;
  std::string city;
};

TEST(StandardCitiesFileThreadsTest, EightThreadsCheckingOneFileGetTheAnswersOfOne) {
  std::vector<testkit::StandardCityLine> lines;
  std::vector<CityQuestion> questions;
  // ZIP Codes 15201 to 15260 get one to five cities each: 15205 has only CITY 0, 15204 has CITY 0
  // to CITY 4. CITY 9 is therefore listed nowhere, and adding 100 gives 15301 to 15360, outside
  // the listed range.
  for (int zip = 15201; zip < 15261; ++zip) {
    for (int city = 0; city < 1 + zip % 5; ++city) {
      lines.push_back({std::to_string(zip), "CITY " + std::to_string(city)});
      questions.push_back({std::to_string(zip), "CITY " + std::to_string(city)});
    }
    questions.push_back({std::to_string(zip), "CITY 9"});
    questions.push_back({std::to_string(zip + 100), "CITY 0"});
  }
  testkit::TempDir dir;
  dir.WriteFile("out/standard_cities.txt", testkit::StandardCitiesText(lines));
  const StandardCitiesFile file(dir.path().c_str());
  ASSERT_EQ(file.state(), StandardCitiesFile::kLoaded);

  std::vector<int> expected;
  for (const CityQuestion& q : questions) expected.push_back(file.Check(q.zip.c_str(), q.city.c_str()));
  // The 60 ZIP Codes give 12 × (1+2+3+4+5) = 180 lines among 300 questions. Exactly 180 answers
  // must be 2, so the baseline contains both hits and misses before the threads are compared with
  // it.
  ASSERT_EQ(std::count(expected.begin(), expected.end(), 2), static_cast<long>(lines.size()));

  const std::vector<std::vector<int>> answers = testkit::OnThreads(8, [&](int index) {
    std::vector<int> mine(questions.size());
    for (int round = 0; round < 20; ++round) {
      // Each thread walks the questions from its own starting point.
      for (std::size_t k = 0; k < questions.size(); ++k) {
        // Thread 3 starts at question 21 and wraps past the end, so every round still covers each
        // index once. Writing to mine[q] rather than mine[k] keeps the answers in the order of
        // expected; later rounds overwrite earlier ones.
        const std::size_t q = (k + static_cast<std::size_t>(index) * 7) % questions.size();
        mine[q] = file.Check(questions[q].zip.c_str(), questions[q].city.c_str());
      }
    }
    return mine;
  });
  for (const std::vector<int>& mine : answers) EXPECT_EQ(mine, expected);
}

}  // namespace
