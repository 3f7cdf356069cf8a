#pragma once
// Foreign countries and regions among the directory's state names. A state
// match whose code lies at or above the first foreign code names a region
// with a region type. A filter, chosen by that type, catches matches too
// weak, too short or embedded in a longer word, so that the state step
// passes them over; a finder looks at the word before the region name for
// a more specific region of a related type (a province before its country).

#include <cstdint>
#include <memory>

class AFBUF;
class InputTextTable;
struct DirectoryMatch;

// The least percentage a region match over n positions must reach; a match
// longer than 32 positions is held to the 32-position value.
int RegionLengthThreshold(int n);

// Type t is a sub-region of type key: key has a row of sub-region types and
// t lies in it.
bool IsSubRegion(int t, int key);

// The range of region types a finder for the type accepts; a type without a
// row accepts only itself.
struct RegionTypeRange {
  int lowType = 0;
  int highType = 0;
};
RegionTypeRange FinderTypeRange(int type);

// What the state step knows of one foreign-region match.
struct ForeignMatch {
  int positions = 0;     // matched positions
  int flags = 0;         // the state-candidate flags (1 just above the token, 2 search flag 4)
  int added = 0;         // state candidates added so far
  int tokenIndex = 0;    // the ZIP Code token tried
  int start = 0;         // the match's start (lowest) position
  int tokenPosition = 0; // the token's highest position
  int percentage = 0;
};

class ForeignRegionFilter {
 public:
  // The filter for the region type: 1 and 10 to 91 Canada, 145 Peru, 162
  // Mexico (strict), 200 Greece, any other the plain one. Null when it could
  // not be made; the caller then goes on without a filter.
  static std::unique_ptr<ForeignRegionFilter> Create(int regionType);

  virtual ~ForeignRegionFilter() = default;
  // True catches the match: the state step passes it over.
  virtual bool Accept(const ForeignMatch& m, const DirectoryMatch& candidate, const AFBUF& buffer,
                      const InputTextTable& table) const;
  // The position and strength rules shared by every filter.
  virtual bool CheckPosition(const ForeignMatch& m, const DirectoryMatch& candidate, const AFBUF& buffer) const;
  // Embedded: at least three positions of the match's word group lie on
  // each side of it.
  virtual bool CheckSpan(int start, int positions, const InputTextTable& table) const;
};

class CanadaRegionFilter final : public ForeignRegionFilter {
 public:
  bool CheckSpan(int start, int positions, const InputTextTable& table) const override;
};

class GreeceRegionFilter final : public ForeignRegionFilter {
 public:
  bool CheckSpan(int start, int positions, const InputTextTable& table) const override;
};

class MexicoStrictRegionFilter final : public ForeignRegionFilter {
 public:
  bool CheckSpan(int start, int positions, const InputTextTable& table) const override;
};

class PeruRegionFilter final : public ForeignRegionFilter {
 public:
  bool CheckSpan(int start, int positions, const InputTextTable& table) const override;
};
