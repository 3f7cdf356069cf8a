/*
 * Copies, resets and orders the candidates of a route match. A new object clears itself through
 * Reset or takes over another one through Assign, which also serves operator=. Compare walks a
 * fixed chain of keys, and the first one that decides wins. It reads neither zip nor recordNumber
 * nor text, so candidates that differ just there are Equal.
 */
#include "control/route_candidate.h"

#include <cstring>

namespace {

// The answer of a key set on one side only: `whenA` when only a has it,
// -whenA when only b has it, 0 when both or neither do.
int OneSided(bool inA, bool inB, int whenA) {
  if (inA == inB) return 0;
  return inA ? whenA : -whenA;
}

}  // namespace

// Reset passes over tieByte and the four data fields; their zeros come from the initializers in
// the class.
RouteCandidate::RouteCandidate() {
  code.Init(nullptr, 0);
  Reset();
}

RouteCandidate::RouteCandidate(const RouteCandidate& other) {
  code.Init(nullptr, 0);
  Assign(other);
}

void RouteCandidate::Reset() {
  routeNumber = 0;
  numbered = 0;
  unnumbered = 0;
  code.Init(nullptr, 0);
  size = 0;
  matchWord = 0;
  zip = 0;
  recordNumber = 0;
  keyByte = 0;
  keyWord = 0;
  flagByte = 0;
  extraFlag = 0;
  text.clear();
  foundFlag = 0;
}

RouteCandidate& RouteCandidate::Assign(const RouteCandidate& other) {
  // The memcpy calls below must not run with the same object as source and destination.
  if (&other == this) return *this;
  routeNumber = other.routeNumber;
  numbered = other.numbered;
  unnumbered = other.unnumbered;
  std::memcpy(code.code, other.code.code, sizeof code.code);
  code.flag = other.code.flag;
  size = other.size;
  matchWord = other.matchWord;
  zip = other.zip;
  recordNumber = other.recordNumber;
  keyByte = other.keyByte;
  tieByte = other.tieByte;
  keyWord = other.keyWord;
  flagByte = other.flagByte;
  extraFlag = other.extraFlag;
  text = other.text;
  dataA = other.dataA;
  dataB = other.dataB;
  std::memcpy(dataC, other.dataC, sizeof dataC);
  dataD = other.dataD;
  foundFlag = other.foundFlag;
  return *this;
}

int RouteCandidate::Compare(const RouteCandidate& a, const RouteCandidate& b) {
  if (a.matchWord != 0 && b.matchWord == 0) return a.tieByte == 0 ? -1 : 1;
  if (a.matchWord == 0 && b.matchWord != 0) return 1;
  if (int r = OneSided(a.keyWord != 0, b.keyWord != 0, 1)) return r;
  if (int r = OneSided(a.keyByte != 0, b.keyByte != 0, 1)) return r;
  // The sign is turned here: a nonzero size puts a candidate first, while a nonzero keyWord,
  // keyByte or foundFlag puts it last. With a.size 0 and b.size 5 the result is 1.
  if (int r = OneSided(a.size != 0, b.size != 0, -1)) return r;
  if (int r = OneSided(a.foundFlag != 0, b.foundFlag != 0, 1)) return r;
  const bool aRoute = a.routeNumber != 0;
  const bool bRoute = b.routeNumber != 0;
  if ((aRoute && !bRoute) || (a.tieByte == 0 && b.tieByte != 0)) return -1;
  if (aRoute == bRoute) return 0;
  return (a.flagByte != 0) != (b.flagByte != 0) ? 1 : 0;
}
