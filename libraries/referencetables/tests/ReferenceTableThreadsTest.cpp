// Many threads searching the loaded tables at once, the first use among
// them: each finds exactly what the written files hold.

#include <gtest/gtest.h>

#include <cstddef>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "FullSizeTableFiles.h"
#include "datatypes/AddressNumber.h"
#include "referencetables/ReferenceTableFiles.h"
#include "testing/reference_tables.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
namespace rt = testkit::reftables;

// One search and the street name it should give ("" for none).
struct StreetQuery {
  int zip;
  AddressMatching::DataTypes::CAddressNumber number;
  std::string pre, name, suffix, post;
  std::string expected;
};

struct AlternateQuery {
  int zip;
  int addOn;
  std::string expected;
};

// Every stride-th written row, found by its own full form and low number,
// and a street name one word longer, which finds nothing.
std::vector<StreetQuery> StreetQueries(std::size_t stride) {
  const std::vector<rt::AbbreviationRow> rows = rt::FullAbbreviations({});
  std::vector<StreetQuery> queries;
  for (std::size_t i = 0; i < rows.size(); i += stride) {
    const rt::AbbreviationRow& r = rows[i];
    StreetQuery query{r.zip, {}, r.fullPredir, r.fullName, r.fullSuffix, r.fullPostdir, r.shortName};
    query.number.Parse(r.low.empty() ? "1" : r.low);
    queries.push_back(query);
    query.name += " X";
    query.expected.clear();
    queries.push_back(query);
  }
  return queries;
}

std::vector<AlternateQuery> AlternateQueries(std::size_t stride) {
  const std::vector<rt::AlternateRow> rows = rt::FullAlternates({});
  std::vector<AlternateQuery> queries;
  for (std::size_t i = 0; i < rows.size(); i += stride) {
    queries.push_back({rows[i].zip, rows[i].addOn, rows[i].street});
    queries.push_back({rows[i].zip, rows[i].addOn + 10000, ""});
  }
  return queries;
}

// The searches of one thread: how many gave another answer than expected.
std::size_t Mismatches(const std::vector<StreetQuery>& streets, const std::vector<AlternateQuery>& alternates) {
  std::size_t wrong = 0;
  for (const StreetQuery& q : streets) {
    ML::CStreetAbbreviationRow out;
    const bool found =
        ML::FindStreetAbbreviation(ML::StreetAbbreviationRows(), q.zip, q.number, q.pre, q.name, q.suffix, q.post, out);
    if (found != !q.expected.empty() || out.ShortName != q.expected) ++wrong;
  }
  for (const AlternateQuery& q : alternates) {
    const ML::DPAlternates::DPAltEntry* row = ML::DPAlternates::FindEntry(q.zip, q.addOn);
    if ((row == nullptr ? std::string() : row->StreetName) != q.expected) ++wrong;
  }
  return wrong;
}

TEST(ReferenceTableThreadsTest, ManyThreadsSearchingAtOnceFindWhatTheFilesHold) {
  FullSizeFiles files;
  const std::vector<StreetQuery> streets = StreetQueries(37);
  const std::vector<AlternateQuery> alternates = AlternateQueries(13);
  constexpr std::size_t kThreads = 8;
  constexpr int kRounds = 3;
  std::vector<std::size_t> wrong(kThreads, 0);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // All begin together, so the tables' first use is shared too.
      start.arrive_and_wait();
      for (int round = 0; round < kRounds; ++round) wrong[t] += Mismatches(streets, alternates);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0u) << "thread " << t;
  EXPECT_EQ(ML::StreetAbbreviationRows().size(), 30716u);
  EXPECT_EQ(ML::DPAlternates::Entries().size(), 9681u);
  EXPECT_EQ(Mismatches(streets, alternates), 0u) << "alone";
}

}  // namespace
