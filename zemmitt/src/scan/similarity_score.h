#pragma once
// The similarity of two names that may be misspelt (cities, streets, firms,
// urbanizations): 0 unrelated to 100 equal, a weighted edit distance scaled
// by the worst distance possible for the two lengths.

namespace zemmitt {

constexpr int SIMILARITY_TEXT_MAX = 50;

// Scores first against second. Equal texts score 100. When second names a
// numbered county road or state highway (it contains "COUNTY RD", "COUNTY
// HIGHWAY", "STATE RD" or "STATE HIGHWAY" and is longer than that), the
// texts are never similar: 0. Otherwise a changed character costs 2, an
// added or dropped one 3, and the score is 100 minus the distance as a
// percentage of 3 x |a - b| + 2 x min(a, b). Characters are compared
// exactly. Only the first 50 characters of each text count; a null text is
// empty.
int similarity_score(const char* first, const char* second);

}  // namespace zemmitt
