#pragma once
// The comparators of the directory search: each scores one directory name
// (the entry) against the search key into the shared match state.
//   plain       position by position, with a closing ratio test;
//   optimized   one step per key position, chosen once per key by the span
//               sizes, stopping comparisons that can no longer score;
//   word list   the optimized comparator with word-space, transposition and
//               unreadable-character rules.

#include <array>
#include <cstdint>

#include "addons/dirsearch/match_state.h"

namespace dse {

inline constexpr std::int32_t kNoSkipHint = 777;
inline constexpr std::size_t kStepSlots = 128;

class DirectorySearchComparitorBase {
 public:
  explicit DirectorySearchComparitorBase(DirectorySearchMatchState& state) : state_(state) {}
  virtual ~DirectorySearchComparitorBase() = default;
  DirectorySearchComparitorBase(const DirectorySearchComparitorBase&) = delete;
  DirectorySearchComparitorBase& operator=(const DirectorySearchComparitorBase&) = delete;

  virtual void Prepare(std::int32_t spanCount) = 0;
  virtual bool Compare(std::int32_t skipHint) = 0;

  std::uint8_t wordRules = 0;

 protected:
  DirectorySearchMatchState& state_;
};

class DirectorySearchComparitor final : public DirectorySearchComparitorBase {
 public:
  explicit DirectorySearchComparitor(DirectorySearchMatchState& state) : DirectorySearchComparitorBase(state) {}
  void Prepare(std::int32_t spanCount) override;
  bool Compare(std::int32_t skipHint) override;

  const char typeTag[6] = "DSCmp";
  std::int32_t positionValue = 0;

 private:
  bool SkipEntry();
  bool SkipKey(std::uint8_t e);
  void Substitute(std::uint8_t e);
};

// The step machinery shared by the optimized and the word-list comparator;
// WordList adds the word rules.
template <bool WordList>
class SplitComparitor : public DirectorySearchComparitorBase {
 public:
  using Step = int (SplitComparitor::*)();

  explicit SplitComparitor(DirectorySearchMatchState& state) : DirectorySearchComparitorBase(state) {}
  void Prepare(std::int32_t spanCount) override;
  bool Compare(std::int32_t skipHint) override;

  const char typeTag[11] = "DSCmpSplit";
  std::array<Step, kStepSlots> steps{};
  std::int32_t positionValue = 0;

 private:
  int GenericStep();
  template <int M, int N>
  int SpecialisedStep();
  template <int M, int N>
  int WordListStep();
  template <int M>
  int LastSpanStep();
  int EndOfKey();
  int Substitute(std::uint8_t e, std::int32_t value, std::int32_t penalty);
  int LoseSingle(std::uint8_t e);
  int SingleCodeRun(std::int32_t limit);
  static Step StepFor(std::uint32_t m, std::uint32_t n);

  std::size_t stepsSet_ = 0;  // the slots the last key set; the rest stay empty
  // The leading key positions of one code each followed by one of one code:
  // the word-list walk takes their matches and plain losses in one loop.
  std::int32_t singleRun_ = 0;
  std::array<std::uint8_t, kStepSlots> runCodes_{};  // the first code of each key position
};

extern template class SplitComparitor<false>;
extern template class SplitComparitor<true>;

class DirectorySearchComparitorOptimized final : public SplitComparitor<false> {
 public:
  using SplitComparitor<false>::SplitComparitor;
};

class DirectorySearchComparitorList final : public SplitComparitor<true> {
 public:
  using SplitComparitor<true>::SplitComparitor;
};

// The most a comparison can still gain, by entry length minus key index; and
// the counted substitutions at which a comparison gives up, by entry length.
inline constexpr std::array<std::int32_t, 46> RemainingValueTable = {
    0,   6,   18,  24,  30,  36,  42,  48,  54,  60,  66,  74,  80,  86,  92,  100,
    106, 118, 124, 130, 136, 142, 148, 154, 160, 166, 174, 180, 186, 192, 200, 206,
    218, 224, 230, 236, 242, 248, 254, 260, 266, 274, 280, 286, 292, 300};
inline constexpr std::array<std::int32_t, 48> SubstitutionLimitTable = {
    1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};

}  // namespace dse
