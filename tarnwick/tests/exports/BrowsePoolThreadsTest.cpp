// The built library serving eight browsing callers at once, each with its
// own affinity slot, while four more callers inquire, over the written
// sample with DPV and LACSLink on and a pool of twelve lookup interfaces:
// the ZIP Code walks (z4adrgetByZip, z4adrnxt), the finance walks
// (z4adrget, z4adrnxt), the city lists (z4ctyget, z4ctynxt) and the
// cross-reference pages (z4xrfinq, z4scroll) deliver what one caller gets
// alone, and the inquiries answer as they answer alone; z4close in the
// middle of a run waits for the running calls and turns the later ones
// away.
#include <gtest/gtest.h>

#include "sample_inquiry_block.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testing/environment.h"
#include "testing/sample_tarnwick.h"
#include "testing/tempdir.h"

namespace {

constexpr int kBrowsers = 8;
constexpr int kInquirers = 4;
constexpr int kCallers = kBrowsers + kInquirers;
// One interface per caller, and each caller's slot names its own from the
// start: the pool gives a caller the interface its slot names whenever that
// one is free, whoever reserved it, so two callers naming one interface
// would take over each other's walks. With a position of its own each
// caller keeps its interface, and its reservations keep the others away.
constexpr char kInterfaces = static_cast<char>('0' + kCallers);
// The slot of a caller's first call that asks for affinity.
constexpr std::int32_t kFirstRequest = -1;
constexpr int kDelivered = 0;
constexpr int kNone = 1;
constexpr int kNotOpen = 2;
constexpr std::size_t kStackEntries = 10;
// A walk that delivers more records than this does not end.
constexpr std::size_t kMostRecords = 20000;
// The calls a caller makes in the close run at most.
constexpr std::size_t kMostCalls = 200000;
constexpr char kFirstFinance[] = "xxxxxx";
constexpr char kNextFinance[] = "yyyyyy";
constexpr char kSomeFinance[] = "000123";

enum class WalkKind { kZip, kFinance, kCity, kCrossReference };

// One walk a caller can make: its kind, its key (a ZIP Code, a finance
// number, a ZIP+4 code) and, for the cross-reference pages, the alternate
// order and how many z4scroll pages follow the first page.
struct Walk {
  WalkKind kind = WalkKind::kZip;
  std::string key;
  bool alternateOrder = false;
  std::size_t scrolls = 0;
};

std::string NameOf(const Walk& walk) {
  static const char* const kNames[] = {"ZIP walk ", "finance walk ", "city list ", "cross-reference "};
  return kNames[static_cast<int>(walk.kind)] + walk.key + (walk.alternateOrder ? " (alternate order)" : "");
}

// One call of a walk: how it came back, what it wrote (the caller's block
// without its affinity slot) and when it started and ended on the shared
// clock.
struct Call {
  int result = -1;
  std::string written;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  bool slotKept = true;
};

// The exports a caller uses, from the loaded library.
struct Exports {
  explicit Exports(const testkit::LoadedLibrary& library)
      : open(library.Function<int(Z4OPEN_PARM*)>("z4opencfg")),
        close(library.Function<int()>("z4close")),
        inquire(library.Function<int(ZIP4_PARM*)>("z4adrinq")),
        financeWalk(library.Function<int(ADDR_REC*, char*)>("z4adrget")),
        zipWalk(library.Function<int(ADDR_REC*, const char*)>("z4adrgetByZip")),
        nextRecord(library.Function<int(ADDR_REC*)>("z4adrnxt")),
        firstCity(library.Function<int(CITY_BLOCK*, const char*)>("z4ctyget")),
        nextCity(library.Function<int(CITY_BLOCK*)>("z4ctynxt")),
        crossReference(library.Function<int(ZIP4_PARM*)>("z4xrfinq")),
        scroll(library.Function<int(ZIP4_PARM*)>("z4scroll")) {}
  int (*open)(Z4OPEN_PARM*);
  int (*close)();
  int (*inquire)(ZIP4_PARM*);
  int (*financeWalk)(ADDR_REC*, char*);
  int (*zipWalk)(ADDR_REC*, const char*);
  int (*nextRecord)(ADDR_REC*);
  int (*firstCity)(CITY_BLOCK*, const char*);
  int (*nextCity)(CITY_BLOCK*);
  int (*crossReference)(ZIP4_PARM*);
  int (*scroll)(ZIP4_PARM*);
};

// The bytes of a block without the four bytes of its affinity slot.
template <typename Block>
std::string BytesWithoutSlot(const Block& block, std::size_t slotAt) {
  std::string bytes(reinterpret_cast<const char*>(&block), sizeof block);
  bytes.replace(slotAt, 4, 4, '\0');
  return bytes;
}

template <typename Block>
std::int32_t SlotOf(const Block& block, std::size_t slotAt) {
  std::int32_t slot = 0;
  std::memcpy(&slot, reinterpret_cast<const char*>(&block) + slotAt, sizeof slot);
  return slot;
}

template <typename Block>
void SetSlot(Block& block, std::size_t slotAt, std::int32_t slot) {
  std::memcpy(reinterpret_cast<char*>(&block) + slotAt, &slot, sizeof slot);
}

bool SlotInPool(std::int32_t slot) { return slot >= 1 && slot <= kCallers; }

std::size_t StackEntriesWritten(const ZIP4_PARM& parm) {
  static const ADDR_REC kEmpty{};
  std::size_t written = 0;
  for (const ADDR_REC& entry : parm.stack) {
    if (std::memcmp(&entry, &kEmpty, sizeof entry) != 0) ++written;
  }
  return written;
}

// A caller of the browse calls: its three blocks, each with the affinity
// slot it keeps across its calls (the one it starts with), and the shared
// clock its calls are stamped on. keepCalling says, before each call,
// whether to go on; a walk ends at the first call that delivers nothing.
class BrowsingCaller {
 public:
  BrowsingCaller(const Exports& exports, std::atomic<std::uint64_t>& clock, std::int32_t slot)
      : exports_(exports), clock_(clock), record_(std::make_unique<ADDR_REC>()),
        city_(std::make_unique<CITY_BLOCK>()), parm_(std::make_unique<ZIP4_PARM>()) {
    std::memset(record_.get(), 0, sizeof *record_);
    std::memset(city_.get(), 0, sizeof *city_);
    std::memset(parm_.get(), 0, sizeof *parm_);
    SetSlot(*record_, Z4_ADDR_REC_SLOT, slot);
    SetSlot(*city_, Z4_CITY_BLOCK_SLOT, slot);
    tarnwicktest::SetAffinitySlot(*parm_, slot);
  }

  // The calls of one walk. With countScrolls, the cross-reference pages go
  // on until a page shows no entry, and walk.scrolls learns how many pages
  // after the first showed entries (the last page is not asked for).
  template <typename KeepCalling>
  std::vector<Call> Run(Walk& walk, bool countScrolls, KeepCalling keepCalling) {
    std::vector<Call> calls;
    switch (walk.kind) {
      case WalkKind::kZip:
      case WalkKind::kFinance: RecordWalk(walk, calls, keepCalling); break;
      case WalkKind::kCity: CityWalk(walk, calls, keepCalling); break;
      case WalkKind::kCrossReference: Pages(walk, countScrolls, calls, keepCalling); break;
    }
    return calls;
  }

 private:
  template <typename Block, typename Make>
  Call Stamped(const Block& block, std::size_t slotAt, Make make) {
    Call c;
    c.start = ++clock_;
    c.result = make();
    c.end = ++clock_;
    c.written = BytesWithoutSlot(block, slotAt);
    c.slotKept = c.result != kDelivered || SlotInPool(SlotOf(block, slotAt));
    return c;
  }

  template <typename KeepCalling>
  void RecordWalk(const Walk& walk, std::vector<Call>& calls, KeepCalling& keepCalling) {
    const std::int32_t slot = SlotOf(*record_, Z4_ADDR_REC_SLOT);
    std::memset(record_.get(), 0, sizeof *record_);
    SetSlot(*record_, Z4_ADDR_REC_SLOT, slot);
    if (!keepCalling()) return;
    char key[16] = {};
    std::snprintf(key, sizeof key, "%s", walk.key.c_str());
    calls.push_back(Stamped(*record_, Z4_ADDR_REC_SLOT, [&] {
      return walk.kind == WalkKind::kZip ? exports_.zipWalk(record_.get(), key) : exports_.financeWalk(record_.get(), key);
    }));
    while (calls.back().result == kDelivered && calls.size() < kMostRecords && keepCalling()) {
      calls.push_back(Stamped(*record_, Z4_ADDR_REC_SLOT, [&] { return exports_.nextRecord(record_.get()); }));
    }
  }

  template <typename KeepCalling>
  void CityWalk(const Walk& walk, std::vector<Call>& calls, KeepCalling& keepCalling) {
    const std::int32_t slot = SlotOf(*city_, Z4_CITY_BLOCK_SLOT);
    std::memset(city_.get(), 0, sizeof *city_);
    SetSlot(*city_, Z4_CITY_BLOCK_SLOT, slot);
    if (!keepCalling()) return;
    calls.push_back(
        Stamped(*city_, Z4_CITY_BLOCK_SLOT, [&] { return exports_.firstCity(city_.get(), walk.key.c_str()); }));
    while (calls.back().result == kDelivered && calls.size() < kMostRecords && keepCalling()) {
      calls.push_back(Stamped(*city_, Z4_CITY_BLOCK_SLOT, [&] { return exports_.nextCity(city_.get()); }));
    }
  }

  template <typename KeepCalling>
  void Pages(Walk& walk, bool countScrolls, std::vector<Call>& calls, KeepCalling& keepCalling) {
    const std::int32_t slot = tarnwicktest::AffinitySlotOf(*parm_);
    std::memset(parm_.get(), 0, sizeof *parm_);
    tarnwicktest::SetAffinitySlot(*parm_, slot);
    tarnwicktest::SetBlockText(parm_->iadl1, sizeof parm_->iadl1, walk.key);
    parm_->rsvd4[Z4_RSVD4_ALT_ORDER] = walk.alternateOrder ? 'Y' : 'N';
    if (!keepCalling()) return;
    calls.push_back(Stamped(*parm_, offsetof(ZIP4_PARM, rsvd4) + Z4_RSVD4_POOL_SLOT,
                            [&] { return exports_.crossReference(parm_.get()); }));
    std::size_t scrolls = 0;
    while (calls.back().result == kDelivered && keepCalling()) {
      if (countScrolls ? StackEntriesWritten(*parm_) < kStackEntries || scrolls == kMostRecords
                       : scrolls == walk.scrolls) {
        break;
      }
      std::memset(parm_->stack, 0, sizeof parm_->stack);
      calls.push_back(Stamped(*parm_, offsetof(ZIP4_PARM, rsvd4) + Z4_RSVD4_POOL_SLOT,
                              [&] { return exports_.scroll(parm_.get()); }));
      ++scrolls;
      if (countScrolls && StackEntriesWritten(*parm_) == 0) {
        // Nothing was left for this page: it is not part of the walk.
        calls.pop_back();
        --scrolls;
        break;
      }
    }
    if (countScrolls) walk.scrolls = scrolls;
  }

  const Exports& exports_;
  std::atomic<std::uint64_t>& clock_;
  std::unique_ptr<ADDR_REC> record_;
  std::unique_ptr<CITY_BLOCK> city_;
  std::unique_ptr<ZIP4_PARM> parm_;
};

// The fields of an inquiry's answer that are compared.
std::string InquiryAnswerOf(const ZIP4_PARM& parm) {
  std::string answer;
  const auto add = [&](const auto& field) { answer.append(reinterpret_cast<const char*>(&field), sizeof field); };
  add(parm.zipc);
  add(parm.addon);
  add(parm.dpbc);
  add(parm.retcc);
  add(parm.respn);
  add(parm.dadl1);
  add(parm.dadl2);
  add(parm.dlast);
  add(parm.cris);
  add(parm.county);
  add(parm.stack);
  return answer;
}

class BrowsePoolThreadsTest : public ::testing::Test {
 protected:
  BrowsePoolThreadsTest() : working_(work_.path()) {
    testkit::SampleDescription description;
    description.seed = 7;
    description.inquiriesPerKind = 3;
    sample_ = testkit::WriteTarnwickSample(work_, "data", description);
    paths_ = std::make_unique<tarnwicktest::SampleOpenPaths>(sample_.folders);
    open_ = tarnwicktest::SampleOpenBlock(*paths_, true, kInterfaces);
    // With LACSLink the directory keeps its ZIP+4 cross-reference.
    tarnwicktest::OpenSampleAddOns(open_, *paths_);
    library_ = std::make_unique<testkit::LoadedLibrary>(OSTREL_LIB_TARNWICK);
    exports_ = std::make_unique<Exports>(*library_);
  }
  ~BrowsePoolThreadsTest() override {
    exports_->close();
    exports_.reset();
    library_.reset();
  }

  // The walks of the run: a ZIP walk and a city list for every ZIP Code the
  // sample's inquiries name, a finance walk for every finance number (one
  // for some number when the directory lists none), and
  // the pages of every ZIP+4 code the inquiries answer with, in both
  // orders.
  void ChooseWalks() {
    std::set<std::string> zips, codes;
    for (const testkit::SampleInquiry& q : sample_.inquiries) {
      if (q.zip.size() == 5) zips.insert(q.zip);
      if (q.answerZip != 0) {
        char code[16];
        std::snprintf(code, sizeof code, "%05u-%04d", static_cast<unsigned>(q.answerZip), q.answerAddon);
        codes.insert(code);
      }
    }
    for (const std::string& zip : zips) {
      walks_.push_back({WalkKind::kZip, zip});
      walks_.push_back({WalkKind::kCity, zip});
    }
    std::vector<std::string> finances = FinanceNumbers();
    if (finances.empty()) finances.push_back(kSomeFinance);
    for (const std::string& finance : finances) walks_.push_back({WalkKind::kFinance, finance});
    for (const std::string& code : codes) {
      walks_.push_back({WalkKind::kCrossReference, code, false});
      walks_.push_back({WalkKind::kCrossReference, code, true});
    }
  }

  // The finance numbers of the directory, from "xxxxxx" and then "yyyyyy"
  // until no next one.
  std::vector<std::string> FinanceNumbers() {
    std::vector<std::string> numbers;
    auto record = std::make_unique<ADDR_REC>();
    char key[16] = {};
    std::snprintf(key, sizeof key, "%s", kFirstFinance);
    while (numbers.size() < kMostRecords) {
      std::memset(record.get(), 0, sizeof *record);
      const int result = exports_->financeWalk(record.get(), key);
      // Without a first or next number the key keeps its word.
      if (result != kDelivered && (std::strcmp(key, kFirstFinance) == 0 || std::strcmp(key, kNextFinance) == 0)) break;
      numbers.push_back(key);
      std::snprintf(key, sizeof key, "%s", kNextFinance);
    }
    return numbers;
  }

  // Every walk and every inquiry once on one thread: the calls each gives.
  void RunSequentially() {
    std::atomic<std::uint64_t> clock{0};
    BrowsingCaller caller(*exports_, clock, kFirstRequest);
    for (Walk& walk : walks_) {
      const std::vector<Call> calls = caller.Run(walk, true, [] { return true; });
      ASSERT_FALSE(calls.empty());
      ASSERT_LT(calls.size(), kMostRecords) << NameOf(walk);
      walkCalls_.push_back(calls);
    }
    auto parm = std::make_unique<ZIP4_PARM>();
    for (std::size_t i = 0; i < sample_.inquiries.size(); ++i) {
      std::memset(parm.get(), 0, sizeof *parm);
      tarnwicktest::FillSampleInquiry(*parm, sample_.inquiries[i], false);
      ASSERT_EQ(exports_->inquire(parm.get()), kDelivered) << sample_.inquiries[i].line1;
      // An answer that fills the stack reserves its interface for z4scroll;
      // those inquiries stay out of the run so that every reservation is a
      // browsing caller's.
      if (parm->respn < static_cast<std::int16_t>(kStackEntries)) {
        inquiries_.push_back(i);
        inquiryAnswers_.push_back(InquiryAnswerOf(*parm));
      }
    }
  }

  // What the run must show of the walks: ZIP walks and city lists with
  // records, and cross-reference codes taken (the sample keeps no finance
  // index and no reverse index, so its finance walks and pages deliver
  // nothing; they still run through the pool, the gate and the locks).
  void ExpectWalksWithRecords() const {
    std::map<WalkKind, std::size_t> delivering, accepted;
    for (std::size_t w = 0; w < walks_.size(); ++w) {
      const int first = walkCalls_[w].front().result;
      if (first == kDelivered) ++delivering[walks_[w].kind];
      if (first != kNone && first != kNotOpen) ++accepted[walks_[w].kind];
    }
    EXPECT_GE(delivering[WalkKind::kZip], 2u);
    EXPECT_GE(delivering[WalkKind::kCity], 2u);
    EXPECT_GE(accepted[WalkKind::kCrossReference], 2u);
    EXPECT_FALSE(inquiries_.empty());
  }

  // Browser b's walks: all of them, from its own starting point on, while
  // keepCalling says go on; each walk's calls checked against the
  // sequential ones. The close run passes closing.
  template <typename KeepCalling>
  void Browse(int b, std::size_t rounds, KeepCalling keepCalling, std::vector<std::string>& faults) {
    BrowsingCaller caller(*exports_, clock_, b + 1);
    for (std::size_t k = 0; k < rounds * walks_.size() && keepCalling(); ++k) {
      const std::size_t w = (static_cast<std::size_t>(b) * 7 + k) % walks_.size();
      Walk walk = walks_[w];
      const std::vector<Call> calls = caller.Run(walk, false, keepCalling);
      Check(walk, calls, walkCalls_[w], faults);
    }
  }

  // The calls of a walk against its sequential calls: the same result and
  // the same bytes written, call for call; a call turned away while the
  // library closes answers 2 and ends the walk.
  void Check(const Walk& walk, const std::vector<Call>& calls, const std::vector<Call>& alone,
             std::vector<std::string>& faults) {
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const Call& c = calls[i];
      const std::string where = NameOf(walk) + ", call " + std::to_string(i);
      ++callsMade_;
      if (c.result == kNotOpen && closeStart_.load() != 0) {
        ++refused_;
        if (c.end < closeStart_.load()) faults.push_back(where + ": refused before z4close began");
        if (i + 1 != calls.size()) faults.push_back(where + ": the walk went on after a refusal");
        continue;
      }
      const std::uint64_t closeEnd = closeEnd_.load();
      if (closeEnd != 0 && c.start > closeEnd) faults.push_back(where + ": answered " + std::to_string(c.result) + " after z4close");
      if (closeEnd != 0 && c.result == kDelivered && c.end > closeEnd) faults.push_back(where + ": delivered after z4close returned");
      if (i >= alone.size()) {
        faults.push_back(where + ": more calls than alone");
        return;
      }
      if (c.result != alone[i].result) {
        faults.push_back(where + ": answered " + std::to_string(c.result) + ", alone " + std::to_string(alone[i].result));
      } else if (c.written != alone[i].written) {
        faults.push_back(where + ": wrote other bytes than alone");
      }
      if (!c.slotKept) faults.push_back(where + ": the affinity slot names no interface");
    }
  }

  // Inquirer q's inquiries with an affinity slot while keepCalling says go
  // on, each answer checked against the sequential one.
  template <typename KeepCalling>
  void Inquire(int q, KeepCalling keepCalling, std::vector<std::string>& faults) {
    auto parm = std::make_unique<ZIP4_PARM>();
    std::memset(parm.get(), 0, sizeof *parm);
    tarnwicktest::SetAffinitySlot(*parm, kBrowsers + q + 1);
    for (std::size_t k = 0; keepCalling(); ++k) {
      const std::size_t i = (static_cast<std::size_t>(q) * 5 + k) % inquiries_.size();
      const testkit::SampleInquiry& inquiry = sample_.inquiries[inquiries_[i]];
      tarnwicktest::FillSampleInquiry(*parm, inquiry, false);
      const std::uint64_t start = ++clock_;
      const int result = exports_->inquire(parm.get());
      const std::uint64_t end = ++clock_;
      ++callsMade_;
      const std::uint64_t closeEnd = closeEnd_.load();
      if (result == kNotOpen && closeStart_.load() != 0) {
        ++refused_;
        if (end < closeStart_.load()) faults.push_back(inquiry.line1 + ": refused before z4close began");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      if (closeEnd != 0 && start > closeEnd) faults.push_back(inquiry.line1 + ": answered after z4close");
      if (result != kDelivered) {
        faults.push_back(inquiry.line1 + ": answered " + std::to_string(result));
      } else if (InquiryAnswerOf(*parm) != inquiryAnswers_[i]) {
        faults.push_back(inquiry.line1 + ": another answer than alone");
      }
    }
  }

  testkit::PrivateTemp temp_;
  testkit::TempDir work_;
  testkit::ScopedWorkingDirectory working_;
  testkit::TarnwickSample sample_;
  std::unique_ptr<tarnwicktest::SampleOpenPaths> paths_;
  Z4OPEN_PARM open_;
  std::unique_ptr<testkit::LoadedLibrary> library_;
  std::unique_ptr<Exports> exports_;
  std::vector<Walk> walks_;
  std::vector<std::vector<Call>> walkCalls_;
  std::vector<std::size_t> inquiries_;
  std::vector<std::string> inquiryAnswers_;
  std::atomic<std::uint64_t> clock_{0};
  std::atomic<std::uint64_t> closeStart_{0};
  std::atomic<std::uint64_t> closeEnd_{0};
  std::atomic<std::size_t> callsMade_{0};
  std::atomic<std::size_t> refused_{0};
};

void ExpectNoFaults(const std::vector<std::vector<std::string>>& faults) {
  for (std::size_t t = 0; t < faults.size(); ++t) {
    EXPECT_TRUE(faults[t].empty()) << "caller " << t << ": " << faults[t].size() << " faults, the first: "
                                   << (faults[t].empty() ? "" : faults[t].front());
  }
}

TEST_F(BrowsePoolThreadsTest, EightBrowsersWithAffinityGetWhatOneCallerGetsWhileOthersInquire) {
  ASSERT_EQ(exports_->open(&open_), 0);
  ChooseWalks();
  ASSERT_NO_FATAL_FAILURE(RunSequentially());
  ASSERT_NO_FATAL_FAILURE(ExpectWalksWithRecords());

  std::vector<std::vector<std::string>> faults(kCallers);
  std::atomic<int> browsing{kBrowsers};
  std::vector<std::thread> threads;
  for (int b = 0; b < kBrowsers; ++b) {
    threads.emplace_back([&, b] {
      Browse(b, 1, [] { return true; }, faults[b]);
      --browsing;
    });
  }
  for (int q = 0; q < kInquirers; ++q) {
    threads.emplace_back([&, q] { Inquire(q, [&] { return browsing.load() > 0; }, faults[kBrowsers + q]); });
  }
  for (std::thread& thread : threads) thread.join();
  ExpectNoFaults(faults);
  EXPECT_EQ(refused_.load(), 0u);
}

// z4close while the twelve callers run: every call that delivered ended
// before z4close returned and delivered what it delivers alone, a call
// turned away answers 2 (and not before z4close began), and every call that
// started after z4close returned answers 2.
TEST_F(BrowsePoolThreadsTest, CloseWaitsForRunningBrowsesAndTurnsLaterCallsAway) {
  ASSERT_EQ(exports_->open(&open_), 0);
  ChooseWalks();
  ASSERT_NO_FATAL_FAILURE(RunSequentially());

  std::vector<std::vector<std::string>> faults(kCallers);
  std::vector<std::thread> threads;
  // Each caller goes on until three of its calls started after z4close
  // returned.
  const auto keepCalling = [this](std::size_t& after) {
    return [this, &after, calls = std::size_t{0}]() mutable {
      const std::uint64_t end = closeEnd_.load();
      if (end != 0 && clock_.load() > end) ++after;
      return after < 3 && ++calls < kMostCalls;
    };
  };
  std::vector<std::size_t> after(kCallers, 0);
  for (int b = 0; b < kBrowsers; ++b) {
    threads.emplace_back([&, b] { Browse(b, kMostCalls, keepCalling(after[b]), faults[b]); });
  }
  for (int q = 0; q < kInquirers; ++q) {
    threads.emplace_back([&, q] { Inquire(q, keepCalling(after[kBrowsers + q]), faults[kBrowsers + q]); });
  }
  while (callsMade_.load() < 20 * kCallers) std::this_thread::yield();
  closeStart_ = ++clock_;
  const int closed = exports_->close();
  closeEnd_ = ++clock_;
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(closed, 0);
  ExpectNoFaults(faults);
  EXPECT_GE(refused_.load(), static_cast<std::size_t>(kCallers));
}

}  // namespace
