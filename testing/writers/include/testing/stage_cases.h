#pragma once
// Addresses with known answers, perturbed as real input is, for the stage
// tests of both engines: the ways of perturbing, the cases drawn from the
// seeded sample (sample_data.h) that every engine's files are rendered from,
// and the tally of right answers per perturbation. Header only; the runner
// through the single-address interface and the cases of the street corpus
// are in stage_test.h.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/text.h"
#include "testing/sample_data.h"
#include "testing/sample_point_kind.h"

namespace testkit {

// The ways a case's input differs from the corpus address.
enum class StagePerturbation {
  None,
  LowerCase,
  ExtraSpaces,
  Abbreviation,       // the suffix written out in full ("STREET")
  DirectionalInFull,  // the directional written out ("SOUTH")
  WordAbbreviated,    // a street word the data knows in short form ("RIDGE" as "RDG")
  MissingSuffix,
  MissingDirectional,
  Misspelling,        // one letter of the street name doubled
  MissingZip,
  WrongZip,           // the ZIP Code's last digit changed
  UnitVariant,        // "APT 5" written "# 5", "#5", "UNIT 5" or on a line of its own
  NumberedStreet,     // a numbered street ("21ST AVE"): as filed, "21st", or spelled out ("FIRST")
  OrdinalHighway,     // a numbered HWY ("1ST HWY"), written as a numbered street
  BoxSpelling,        // "PO BOX" written "P O BOX", "P. O. BOX", "P.O. BOX", "POST OFFICE BOX" or "Po Box"
  StreetTypoStart,    // one of the street name's first two letters replaced
  StreetTypoLater,    // one letter of the street name from the third on replaced
  CityTypo,           // one letter of the city name replaced
  CityTypoNoZip,      // the same without the ZIP Code
  CityUnknown,        // the city written as a word no city has
  CityUnknownNoZip,   // the same without the ZIP Code: nothing to place it by, no ZIP+4 expected
  UnitWords,          // the unit's designator written "#", "UNIT" or in full ("APARTMENT", "SUITE")
  MixedCase,          // every word capitalised ("Oakwood St")
  BothDirectionals,   // a street filed with a directional before and after its name: as filed, both written
                      // out, or the one before written out
  SeveralZips,        // a street whose name other ZIP Codes of its city file too, with city and ZIP Code or
                      // with the ZIP Code alone
  CityAloneNoZip,     // a military box or a Puerto Rico street (with its urbanization) under its city and state alone
  RuralRouteWords,    // "RR n BOX b" written "RURAL ROUTE n BOX b", "R R n BOX b", "RR n BX b" or "RRn BOX b"
  PoBoxPob,           // "PO BOX n" written "POB n"
  OrdinalSpelled,     // a numbered street up to TWENTIETH written out ("FOURTH ST" for 4TH ST)
  MilitaryNoZip,      // a military box at "APO AE" without its ZIP Code, or with only its first four digits
  SuffixBeforePostDirectional,  // another suffix written before the post-directional ("CT E" for "PKWY E")
  CityAbbreviated,    // a street of one of two cities whose names differ only by an abbreviation ("APACHE JCT",
                      // "APACHE JUNCTION"), with its city and ZIP Code or with its city alone
  TrailingJunk,       // letters glued to the suffix ("STXQZ", "STREETXQZ")
  SuffixVariant,      // the suffix in another Publication 28 spelling ("AVEN", "STRT", "CRCL")
  SuffixBetweenDirectionals,  // a street with both directionals asked with another suffix ("S VALLEY CT E" for
                              // "S VALLEY PKWY E"), its post-directional as filed or written out
  Ambiguous,          // built to match two streets: no ZIP+4 expected
};

inline const char* StagePerturbationName(StagePerturbation p) {
  switch (p) {
    case StagePerturbation::None: return "none";
    case StagePerturbation::LowerCase: return "lower case";
    case StagePerturbation::ExtraSpaces: return "extra spaces";
    case StagePerturbation::Abbreviation: return "suffix in full";
    case StagePerturbation::DirectionalInFull: return "directional in full";
    case StagePerturbation::WordAbbreviated: return "word abbreviated";
    case StagePerturbation::MissingSuffix: return "missing suffix";
    case StagePerturbation::MissingDirectional: return "missing directional";
    case StagePerturbation::Misspelling: return "misspelling";
    case StagePerturbation::MissingZip: return "missing ZIP";
    case StagePerturbation::WrongZip: return "wrong ZIP";
    case StagePerturbation::UnitVariant: return "unit variant";
    case StagePerturbation::NumberedStreet: return "numbered street";
    case StagePerturbation::OrdinalHighway: return "ordinal HWY";
    case StagePerturbation::BoxSpelling: return "box spelling";
    case StagePerturbation::StreetTypoStart: return "street typo 1-2";
    case StagePerturbation::StreetTypoLater: return "street typo 3+";
    case StagePerturbation::CityTypo: return "city typo";
    case StagePerturbation::CityTypoNoZip: return "city typo no ZIP";
    case StagePerturbation::CityUnknown: return "city unknown";
    case StagePerturbation::CityUnknownNoZip: return "city unknown no ZIP";
    case StagePerturbation::UnitWords: return "unit words";
    case StagePerturbation::MixedCase: return "mixed case";
    case StagePerturbation::BothDirectionals: return "both directionals";
    case StagePerturbation::SeveralZips: return "several ZIP Codes";
    case StagePerturbation::CityAloneNoZip: return "APO/PR city no ZIP";
    case StagePerturbation::RuralRouteWords: return "rural route words";
    case StagePerturbation::PoBoxPob: return "POB";
    case StagePerturbation::OrdinalSpelled: return "ordinal spelled";
    case StagePerturbation::MilitaryNoZip: return "military no ZIP";
    case StagePerturbation::SuffixBeforePostDirectional: return "suffix wrong +post";
    case StagePerturbation::CityAbbreviated: return "city abbreviated";
    case StagePerturbation::TrailingJunk: return "trailing junk";
    case StagePerturbation::SuffixVariant: return "Pub 28 suffix";
    case StagePerturbation::SuffixBetweenDirectionals: return "suffix wrong +both";
    case StagePerturbation::Ambiguous: return "ambiguous";
  }
  return "?";
}

struct StageCase {
  StagePerturbation perturbation = StagePerturbation::None;
  std::string line1, line2, lastLine;
  std::string urbanization;  // the urbanization a Puerto Rico address is filed in
  bool expectZip4 = true;
  std::string zip, addOn, carrierRoute;
  // The delivery line the answer must give (standard forms, upper case).
  std::string deliveryLine;
  char dpv = 'Y';  // the DPV indicator expected
  SamplePointKind point = SamplePointKind::Confirmed;  // the vacant, CMRA and no-stat flags expected
};

namespace stagedetail {

inline std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

inline std::string Join(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

inline const char* FullDirectional(const std::string& w) {
  if (w == "N") return "NORTH";
  if (w == "S") return "SOUTH";
  if (w == "E") return "EAST";
  if (w == "W") return "WEST";
  if (w == "NE") return "NORTHEAST";
  if (w == "NW") return "NORTHWEST";
  if (w == "SE") return "SOUTHEAST";
  if (w == "SW") return "SOUTHWEST";
  return nullptr;
}

inline bool IsDirection(const std::string& w) { return FullDirectional(w) != nullptr; }

// Street words of the sample streets with the short form the data's word
// table gives them.
inline const char* ShortStreetWord(const std::string& w) {
  if (w == "HOLLOW") return "HOLW";
  if (w == "RIDGE") return "RDG";
  if (w == "GLEN") return "GLN";
  if (w == "CREEK") return "CRK";
  if (w == "BROOK") return "BRK";
  if (w == "MEADOW") return "MDW";
  if (w == "GROVE") return "GRV";
  if (w == "VALLEY") return "VLY";
  if (w == "POINT") return "PT";
  if (w == "SPRING") return "SPG";
  return nullptr;
}

// The unit of a line ending in APT and a number, written the n-th of four
// other ways: "# 5", "#5", "UNIT 5", or "APT 5" on a line of its own.
inline bool VaryUnit(StageCase& c, std::vector<std::string>& w, std::size_t n) {
  const std::size_t count = w.size();
  if (count < 4 || w[count - 2] != "APT") return false;
  const std::string number = w[count - 1];
  switch (n % 4) {
    case 0: w[count - 2] = "#"; break;
    case 1:
      w[count - 2] = "#" + number;
      w.pop_back();
      break;
    case 2: w[count - 2] = "UNIT"; break;
    default:
      c.line2 = "APT " + number;
      w.resize(count - 2);
      break;
  }
  c.line1 = Join(w);
  return true;
}

inline const char* FullSuffix(const std::string& w) {
  if (w == "ST") return "STREET";
  if (w == "AVE") return "AVENUE";
  if (w == "RD") return "ROAD";
  if (w == "DR") return "DRIVE";
  if (w == "CIR") return "CIRCLE";
  if (w == "LN") return "LANE";
  if (w == "CT") return "COURT";
  if (w == "BLVD") return "BOULEVARD";
  return nullptr;
}

// The number of an ordinal word ("21ST" gives 21); 0 for any other word.
inline int OrdinalNumber(const std::string& w) {
  std::size_t digits = 0;
  while (digits < w.size() && w[digits] >= '0' && w[digits] <= '9') ++digits;
  if (digits == 0 || digits > 4 || w.size() != digits + 2) return 0;
  const std::string ending = w.substr(digits);
  if (ending != "ST" && ending != "ND" && ending != "RD" && ending != "TH") return 0;
  return std::stoi(w.substr(0, digits));
}

inline const char* SpelledOrdinal(int n) {
  static const char* const kWords[] = {"FIRST",      "SECOND",     "THIRD",      "FOURTH",      "FIFTH",
                                       "SIXTH",      "SEVENTH",    "EIGHTH",     "NINTH",       "TENTH",
                                       "ELEVENTH",   "TWELFTH",    "THIRTEENTH", "FOURTEENTH",  "FIFTEENTH",
                                       "SIXTEENTH",  "SEVENTEENTH", "EIGHTEENTH", "NINETEENTH", "TWENTIETH"};
  return n >= 1 && n <= 20 ? kWords[n - 1] : nullptr;
}

// The numbered street of the line (on a HWY or not, as highway asks),
// written the n-th of three ways: as filed, its ending in lower case, or
// spelled out (as filed above TWENTIETH).
inline bool VaryOrdinal(StageCase& c, std::vector<std::string>& w, std::size_t n, bool highway) {
  for (std::size_t i = 1; i + 1 < w.size(); ++i) {
    const int number = OrdinalNumber(w[i]);
    if (number == 0 || (w[i + 1] == "HWY") != highway) continue;
    if (n % 3 == 1) w[i] = w[i].substr(0, w[i].size() - 2) + platform::ToLowerAscii(w[i].substr(w[i].size() - 2));
    if (n % 3 == 2 && SpelledOrdinal(number) != nullptr) w[i] = SpelledOrdinal(number);
    c.line1 = Join(w);
    return true;
  }
  return false;
}

// "PO BOX n" with its box words written the n-th of five other ways.
inline bool VaryBoxWords(StageCase& c, const std::vector<std::string>& w, std::size_t n) {
  if (w.size() != 3 || w[0] != "PO" || w[1] != "BOX") return false;
  static const char* const kSpellings[] = {"P O BOX", "P. O. BOX", "P.O. BOX", "POST OFFICE BOX", "Po Box"};
  c.line1 = std::string(kSpellings[n % 5]) + " " + w[2];
  return true;
}

// The letter a typo puts in place of c: its neighbour in the alphabet, one
// way or the other by turns.
inline char TypoLetter(char c, std::size_t n) {
  if (n % 2 == 0) return c == 'Z' ? 'Y' : static_cast<char>(c + 1);
  return c == 'A' ? 'B' : static_cast<char>(c - 1);
}

inline bool AllLetters(const std::string& w) {
  for (char c : w) {
    if (c < 'A' || c > 'Z') return false;
  }
  return !w.empty();
}

// Replaces one letter of word: among its first two, or from its third on.
inline bool Typo(std::string& word, std::size_t n, bool start) {
  if (!AllLetters(word) || word.size() < 4) return false;
  const std::size_t at = start ? n % 2 : 2 + n % (word.size() - 2);
  word[at] = TypoLetter(word[at], n / word.size());
  return true;
}

// The words of the last line before the state (and ZIP Code, a word of up
// to five digits); 0 when the line is not "city state ZIP" or "city state".
inline std::size_t CityWords(const std::vector<std::string>& last) {
  const bool zip = !last.empty() && !last.back().empty() && last.back().size() <= 5 &&
                   last.back().find_first_not_of("0123456789") == std::string::npos;
  const std::size_t tail = zip ? 2 : 1;
  return last.size() > tail && last[last.size() - tail].size() == 2 ? last.size() - tail : 0;
}

inline bool DropZip(std::vector<std::string>& last) {
  if (CityWords(last) == 0 || last.back().size() != 5) return false;
  last.pop_back();
  return true;
}

// The unit designator of a line ending in APT or STE and a number, written
// the n-th of three other ways: "#", "UNIT", or in full.
inline bool VaryUnitWord(StageCase& c, std::vector<std::string>& w, std::size_t n) {
  const std::size_t count = w.size();
  if (count < 4 || (w[count - 2] != "APT" && w[count - 2] != "STE")) return false;
  const char* full = w[count - 2] == "APT" ? "APARTMENT" : "SUITE";
  const char* const words[] = {"#", "UNIT", full};
  w[count - 2] = words[n % 3];
  c.line1 = Join(w);
  return true;
}

// Every word of text with its first letter alone in upper case.
inline std::string Capitalised(const std::string& text) {
  std::string out = platform::ToLowerAscii(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if ((i == 0 || out[i - 1] == ' ') && out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
  }
  return out;
}

// A line with a directional before and after the street name, written the
// n-th of three ways: as filed, both directionals written out, or the one
// before the name written out; false for a line without both.
inline bool WriteOutDirectionals(StageCase& c, std::vector<std::string>& w, std::size_t n) {
  if (w.size() < 5 || !IsDirection(w[1]) || !IsDirection(w.back())) return false;
  if (n % 3 != 0) w[1] = FullDirectional(w[1]);
  if (n % 3 == 1) w.back() = FullDirectional(w.back());
  c.line1 = Join(w);
  return true;
}

// "RR n BOX b" with its route words written the n-th of four other ways.
inline bool VaryRouteWords(StageCase& c, const std::vector<std::string>& w, std::size_t n) {
  if (w.size() != 4 || w[0] != "RR" || w[2] != "BOX") return false;
  switch (n % 4) {
    case 0: c.line1 = "RURAL ROUTE " + w[1] + " BOX " + w[3]; break;
    case 1: c.line1 = "R R " + w[1] + " BOX " + w[3]; break;
    case 2: c.line1 = "RR " + w[1] + " BX " + w[3]; break;
    default: c.line1 = "RR" + w[1] + " BOX " + w[3]; break;
  }
  return true;
}

// The numbered street of the line (not a HWY) written out: false above
// TWENTIETH or for a line without one.
inline bool SpellOrdinal(StageCase& c, std::vector<std::string>& w) {
  for (std::size_t i = 1; i + 1 < w.size(); ++i) {
    const int number = OrdinalNumber(w[i]);
    if (number == 0 || w[i + 1] == "HWY" || SpelledOrdinal(number) == nullptr) continue;
    w[i] = SpelledOrdinal(number);
    c.line1 = Join(w);
    return true;
  }
  return false;
}

// The suffix before a post-directional ending the line replaced by another.
inline bool ReplaceSuffixBeforePost(StageCase& c, std::vector<std::string>& w) {
  if (w.size() < 4 || !IsDirection(w.back()) || FullSuffix(w[w.size() - 2]) == nullptr) return false;
  std::string& suffix = w[w.size() - 2];
  suffix = suffix == "CT" ? "AVE" : "CT";
  c.line1 = Join(w);
  return true;
}

// The suffix of a line with a directional before and after the street name
// replaced by another, the directional after it written out on every
// second case.
inline bool ReplaceSuffixBetweenDirectionals(StageCase& c, std::vector<std::string>& w, std::size_t n) {
  if (w.size() < 5 || !IsDirection(w[1]) || !IsDirection(w.back())) return false;
  std::string& suffix = w[w.size() - 2];
  suffix = suffix == "CT" ? "AVE" : "CT";
  if (n % 2 == 1) w.back() = FullDirectional(w.back());
  c.line1 = Join(w);
  return true;
}

// Letters no word has glued to the suffix, in its short form or in full by
// turns.
inline bool GlueJunkToSuffix(StageCase& c, std::vector<std::string>& w, std::size_t n) {
  for (std::size_t i = w.size(); i-- > 2;) {
    if (const char* full = FullSuffix(w[i])) {
      w[i] = (n % 2 == 0 ? w[i] : std::string(full)) + "XQZ";
      c.line1 = Join(w);
      return true;
    }
  }
  return false;
}

// Other spellings of the sample's suffixes that Publication 28 lists.
inline const std::vector<const char*>* SuffixVariants(const std::string& w) {
  static const std::map<std::string, std::vector<const char*>> kVariants = {
      {"ST", {"STR", "STRT"}},
      {"AVE", {"AV", "AVEN", "AVENU", "AVN", "AVNUE"}},
      {"CIR", {"CIRC", "CIRCL", "CRCL", "CRCLE"}},
      {"DR", {"DRIV", "DRV"}},
      {"BLVD", {"BOUL", "BOULV"}},
      {"TER", {"TERR"}},
      {"WAY", {"WY"}}};
  const auto found = kVariants.find(w);
  return found == kVariants.end() ? nullptr : &found->second;
}

inline bool WriteSuffixVariant(StageCase& c, std::vector<std::string>& w, std::size_t n) {
  for (std::size_t i = w.size(); i-- > 2;) {
    if (const std::vector<const char*>* variants = SuffixVariants(w[i])) {
      w[i] = (*variants)[n % variants->size()];
      c.line1 = Join(w);
      return true;
    }
  }
  return false;
}

// Applies the perturbations of the last line; false for the others or
// where the line has nothing to perturb.
inline bool PerturbLastLine(StagePerturbation p, StageCase& c, std::size_t n) {
  std::vector<std::string> last = Words(c.lastLine);
  const std::size_t cityWords = CityWords(last);
  if (cityWords == 0) return false;
  switch (p) {
    case StagePerturbation::CityTypo:
    case StagePerturbation::CityTypoNoZip:
      if (!Typo(last[n % cityWords], n / cityWords, n % 3 == 0)) return false;
      if (p == StagePerturbation::CityTypoNoZip && !DropZip(last)) return false;
      break;
    case StagePerturbation::CityUnknown:
    case StagePerturbation::CityUnknownNoZip:
      last.erase(last.begin(), last.begin() + static_cast<std::ptrdiff_t>(cityWords));
      last.insert(last.begin(), "XYZ");
      if (p == StagePerturbation::CityUnknownNoZip) {
        if (!DropZip(last)) return false;
        c.expectZip4 = false;
        c.dpv = ' ';
        c.carrierRoute.clear();
      }
      break;
    default: return false;
  }
  c.lastLine = Join(last);
  return true;
}

// Applies p to a street case (n: the case's number, which picks one of the
// unit variants); false when the address has nothing to perturb.
inline bool Perturb(StagePerturbation p, StageCase& c, std::size_t n) {
  std::vector<std::string> w = Words(c.line1);
  if (w.size() < 3) return false;
  std::vector<std::string> last = Words(c.lastLine);
  switch (p) {
    case StagePerturbation::None: return true;
    case StagePerturbation::LowerCase:
      c.line1 = platform::ToLowerAscii(c.line1);
      c.line2 = platform::ToLowerAscii(c.line2);
      c.lastLine = platform::ToLowerAscii(c.lastLine);
      return true;
    case StagePerturbation::ExtraSpaces:
      c.line1 = "  " + Join(w) + "   ";
      for (std::size_t i = c.line1.find(' ', 3); i != std::string::npos && i < c.line1.size() - 3;
           i = c.line1.find(' ', i + 3)) {
        c.line1.insert(i, "  ");
      }
      c.lastLine = " " + c.lastLine + "  ";
      return true;
    case StagePerturbation::Abbreviation:
      for (std::string& word : w) {
        if (const char* full = FullSuffix(word)) {
          word = full;
          c.line1 = Join(w);
          return true;
        }
      }
      return false;
    case StagePerturbation::DirectionalInFull:
      for (std::size_t i = 1; i < w.size(); ++i) {
        if (const char* full = FullDirectional(w[i])) {
          w[i] = full;
          c.line1 = Join(w);
          return true;
        }
      }
      return false;
    case StagePerturbation::WordAbbreviated:
      // Not the last word, which stands for the suffix.
      for (std::size_t i = 1; i + 1 < w.size(); ++i) {
        if (const char* shortWord = ShortStreetWord(w[i])) {
          w[i] = shortWord;
          c.line1 = Join(w);
          return true;
        }
      }
      return false;
    case StagePerturbation::MissingSuffix:
      for (std::size_t i = w.size(); i-- > 2;) {
        if (FullSuffix(w[i]) != nullptr) {
          w.erase(w.begin() + static_cast<std::ptrdiff_t>(i));
          c.line1 = Join(w);
          return true;
        }
      }
      return false;
    case StagePerturbation::MissingDirectional:
      for (std::size_t i = 1; i < w.size(); ++i) {
        if (IsDirection(w[i])) {
          w.erase(w.begin() + static_cast<std::ptrdiff_t>(i));
          c.line1 = Join(w);
          return true;
        }
      }
      return false;
    case StagePerturbation::Misspelling: {
      std::size_t i = IsDirection(w[1]) ? 2 : 1;
      if (i >= w.size() || w[i].size() < 5) return false;
      w[i].insert(w[i].begin() + 2, w[i][2]);
      c.line1 = Join(w);
      return true;
    }
    case StagePerturbation::MissingZip:
      if (last.size() < 3) return false;
      last.pop_back();
      c.lastLine = Join(last);
      return true;
    case StagePerturbation::WrongZip: {
      if (last.size() < 3 || last.back().size() != 5) return false;
      std::string& zip = last.back();
      zip[4] = zip[4] == '9' ? '8' : static_cast<char>(zip[4] + 1);
      c.lastLine = Join(last);
      return true;
    }
    case StagePerturbation::UnitVariant: return VaryUnit(c, w, n);
    case StagePerturbation::NumberedStreet: return VaryOrdinal(c, w, n, false);
    case StagePerturbation::OrdinalHighway: return VaryOrdinal(c, w, n, true);
    case StagePerturbation::BoxSpelling: return VaryBoxWords(c, w, n);
    case StagePerturbation::StreetTypoStart:
    case StagePerturbation::StreetTypoLater: {
      const std::size_t i = IsDirection(w[1]) ? 2 : 1;
      if (i + 1 >= w.size() || !Typo(w[i], n, p == StagePerturbation::StreetTypoStart)) return false;
      c.line1 = Join(w);
      return true;
    }
    case StagePerturbation::CityTypo:
    case StagePerturbation::CityTypoNoZip:
    case StagePerturbation::CityUnknown:
    case StagePerturbation::CityUnknownNoZip: return PerturbLastLine(p, c, n);
    case StagePerturbation::UnitWords: return VaryUnitWord(c, w, n);
    case StagePerturbation::MixedCase:
      c.line1 = Capitalised(c.line1);
      c.line2 = Capitalised(c.line2);
      c.lastLine = Capitalised(c.lastLine);
      return true;
    case StagePerturbation::BothDirectionals: return WriteOutDirectionals(c, w, n);
    case StagePerturbation::SeveralZips:
      if (n % 2 == 1) c.lastLine = c.zip;
      return true;
    case StagePerturbation::RuralRouteWords: return VaryRouteWords(c, w, n);
    case StagePerturbation::PoBoxPob:
      if (w.size() != 3 || w[0] != "PO" || w[1] != "BOX") return false;
      c.line1 = "POB " + w[2];
      return true;
    case StagePerturbation::OrdinalSpelled: return SpellOrdinal(c, w);
    case StagePerturbation::SuffixBeforePostDirectional: return ReplaceSuffixBeforePost(c, w);
    case StagePerturbation::CityAbbreviated:
      if (n % 2 == 1 && !DropZip(last)) return false;
      c.lastLine = Join(last);
      return true;
    case StagePerturbation::TrailingJunk: return GlueJunkToSuffix(c, w, n);
    case StagePerturbation::SuffixVariant: return WriteSuffixVariant(c, w, n);
    case StagePerturbation::SuffixBetweenDirectionals: return ReplaceSuffixBetweenDirectionals(c, w, n);
    case StagePerturbation::CityAloneNoZip:
    case StagePerturbation::MilitaryNoZip:
    case StagePerturbation::Ambiguous: return false;
  }
  return false;
}

}  // namespace stagedetail

// The seeded sample both engines' stage cases are drawn from: six cities
// of two ZIP Codes each and a city in every other state, district and
// territory, with numbered streets (every third a HWY), high-rises and PO
// Box runs, streets named by a suffix word with both directionals whose
// name another ZIP Code of the city files without them, and two cities
// whose names differ only by an abbreviation.
inline SampleDescription StageSampleDescription() {
  SampleDescription d;
  d.seed = 70;
  d.cities = 6;
  d.zipsPerCity = 2;
  d.everyState = true;
  d.streetsPerZip = 20;
  d.blocksPerStreet = 3;
  d.highRises = 40;
  d.poBoxRuns = 40;
  d.numberedStreets = 24;
  d.bothDirectionalStreets = 6;
  d.abbreviatedCityPairs = 1;
  d.inquiriesPerKind = 1;
  return d;
}

namespace stagedetail {

inline std::string JoinParts(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& p : parts) {
    if (!p.empty()) text += (text.empty() ? "" : " ") + p;
  }
  return text;
}

inline std::string FourDigits(int addOn) {
  std::string text = std::to_string(addOn);
  return std::string(text.size() < 4 ? 4 - text.size() : 0, '0') + text;
}

// One address of the i-th range of the sample, as filed, with its answer;
// false for ranges the stage does not ask (firms, routes, aliases, moved
// streets, urbanizations).
inline bool SampleStageAddress(const SampleModel& m, std::size_t i, StageCase& c) {
  const SampleRange& r = m.ranges[i];
  std::string line, addOn = FourDigits(r.addon);
  if (r.kind == SampleKind::kStreet && !r.alias && r.movedTo == 0 && r.urbanization < 0 && !r.uniqueZip) {
    const int low = std::stoi(r.primaryLow), high = std::stoi(r.primaryHigh);
    const int number = low + 2 * static_cast<int>(i % static_cast<std::size_t>((high - low) / 2 + 1));
    line = JoinParts({std::to_string(number), r.preDir, r.name, r.suffix, r.postDir});
  } else if (r.kind == SampleKind::kHighRise) {
    const int secondary = std::stoi(r.secondaryLow) + static_cast<int>(i % 20);
    line = JoinParts({r.primaryHigh, r.preDir, r.name, r.suffix, r.postDir, r.unit, std::to_string(secondary)});
  } else if (r.kind == SampleKind::kPoBox) {
    const int box = std::stoi(r.primaryLow) + static_cast<int>(i % 100);
    line = "PO BOX " + std::to_string(box);
    addOn = FourDigits(r.addonLow + box - std::stoi(r.primaryLow));
  } else {
    return false;
  }
  const auto zip = std::lower_bound(m.zips.begin(), m.zips.end(), r.zip,
                                    [](const SampleZip& z, std::uint32_t value) { return z.zip < value; });
  if (zip == m.zips.end() || zip->zip != r.zip) return false;
  const SampleCity& city = m.cities[static_cast<std::size_t>(zip->city)];
  c.zip = std::to_string(100000 + r.zip).substr(1);
  c.line1 = line;
  c.deliveryLine = line;
  c.lastLine = city.name + " " + city.state + " " + c.zip;
  c.addOn = addOn;
  c.carrierRoute = r.carrierRoute;
  return true;
}

// The street names of the sample that more than one ZIP Code of a city
// holds, by city: without its ZIP Code such an address is not one.
inline std::set<std::string> SharedStreetNames(const SampleModel& m) {
  std::map<std::string, std::set<std::uint32_t>> zips;
  for (const SampleRange& r : m.ranges) {
    const auto zip = std::lower_bound(m.zips.begin(), m.zips.end(), r.zip,
                                      [](const SampleZip& z, std::uint32_t value) { return z.zip < value; });
    if (zip != m.zips.end() && zip->zip == r.zip) zips[std::to_string(zip->city) + "|" + r.name].insert(r.zip);
  }
  std::set<std::string> shared;
  for (const auto& [key, set] : zips) {
    if (set.size() > 1) shared.insert(key);
  }
  return shared;
}

inline bool HasZip(const SampleModel& m, const std::string& lastLine) {
  const std::vector<std::string> words = Words(lastLine);
  if (words.empty()) return false;
  for (const SampleZip& z : m.zips) {
    if (std::to_string(100000 + z.zip).substr(1) == words.back()) return true;
  }
  return false;
}

// The ranges filed after the sample's others, from its first street with
// both directionals on (SampleDescription::bothDirectionalStreets): the
// kinds of other addresses never draw them, so that adding them leaves the
// other kinds' cases as they were.
inline std::size_t StageFirstLateRange(const SampleModel& m) {
  for (std::size_t i = 0; i < m.ranges.size(); ++i) {
    if (!m.ranges[i].preDir.empty() && !m.ranges[i].postDir.empty()) return i;
  }
  return m.ranges.size();
}

// Whether the range lies in a city of the pairs whose names differ only by
// an abbreviation (SampleDescription::abbreviatedCityPairs: the last cities).
inline bool InAbbreviatedCityPair(const SampleModel& m, const SampleRange& r) {
  const std::size_t pairCities = 2 * static_cast<std::size_t>(m.description.abbreviatedCityPairs);
  if (pairCities == 0) return false;
  const auto zip = std::lower_bound(m.zips.begin(), m.zips.end(), r.zip,
                                    [](const SampleZip& z, std::uint32_t value) { return z.zip < value; });
  return zip != m.zips.end() && zip->zip == r.zip &&
         static_cast<std::size_t>(zip->city) + pairCities >= m.cities.size();
}

// The ranges kind p draws its addresses from: the streets with both
// directionals, the streets whose name several ZIP Codes of the city file,
// the rural routes, the military boxes, the streets of the cities one
// abbreviation apart, or every range filed before those.
inline std::vector<std::size_t> StageRangePool(const SampleModel& m, StagePerturbation p,
                                               const std::set<std::string>& shared) {
  std::vector<std::size_t> pool;
  const std::size_t late = StageFirstLateRange(m);
  for (std::size_t i = 0; i < m.ranges.size(); ++i) {
    const SampleRange& r = m.ranges[i];
    bool drawn = i < late && !InAbbreviatedCityPair(m, r);
    if (p == StagePerturbation::RuralRouteWords) drawn = drawn && r.kind == SampleKind::kRuralRoute;
    if (p == StagePerturbation::MilitaryNoZip) drawn = r.kind == SampleKind::kMilitary;
    if (p == StagePerturbation::CityAbbreviated) drawn = r.kind == SampleKind::kStreet && InAbbreviatedCityPair(m, r);
    if (p == StagePerturbation::BothDirectionals || p == StagePerturbation::SuffixBetweenDirectionals)
      drawn = !r.preDir.empty() && !r.postDir.empty();
    if (p == StagePerturbation::SeveralZips) {
      const auto zip = std::lower_bound(m.zips.begin(), m.zips.end(), r.zip,
                                        [](const SampleZip& z, std::uint32_t value) { return z.zip < value; });
      drawn = r.kind == SampleKind::kStreet && zip != m.zips.end() && zip->zip == r.zip &&
              shared.count(std::to_string(zip->city) + "|" + r.name) != 0;
    }
    if (drawn) pool.push_back(i);
  }
  return pool;
}

}  // namespace stagedetail

namespace stagedetail {

// Military boxes and Puerto Rico streets asked under their city and state
// alone ("PSC 1001 BOX 12" at "APO AE", "390 PALMERASWORTH" in its
// urbanization at "WHITEPORT PR"): the i-th range of the sample with its
// answer; false for ranges of other kinds.
inline bool CityAloneAddress(const SampleModel& m, std::size_t i, StageCase& c) {
  const SampleRange& r = m.ranges[i];
  const bool military = r.kind == SampleKind::kMilitary;
  if (!military && (r.kind != SampleKind::kStreet || r.urbanization < 0)) return false;
  const int low = std::stoi(r.primaryLow), high = std::stoi(r.primaryHigh);
  if (military) {
    const int box = low + static_cast<int>(i % static_cast<std::size_t>(high - low + 1));
    c.line1 = "PSC " + std::to_string(r.route) + " BOX " + std::to_string(box);
  } else {
    const int number = low + 2 * static_cast<int>(i % static_cast<std::size_t>((high - low) / 2 + 1));
    c.line1 = JoinParts({std::to_string(number), r.preDir, r.name, r.suffix, r.postDir});
    c.urbanization = m.urbanizations[static_cast<std::size_t>(r.urbanization)].name;
  }
  const auto zip = std::lower_bound(m.zips.begin(), m.zips.end(), r.zip,
                                    [](const SampleZip& z, std::uint32_t value) { return z.zip < value; });
  if (zip == m.zips.end() || zip->zip != r.zip) return false;
  const SampleCity& city = m.cities[static_cast<std::size_t>(zip->city)];
  c.zip = std::to_string(100000 + r.zip).substr(1);
  c.deliveryLine = c.line1;
  c.lastLine = city.name + " " + city.state;
  c.addOn = FourDigits(r.addon);
  c.carrierRoute = r.carrierRoute;
  return true;
}

// A rural-route box "RR n BOX b" of the i-th range of the sample with its
// answer; false for ranges of other kinds.
inline bool RuralRouteAddress(const SampleModel& m, std::size_t i, StageCase& c) {
  const SampleRange& r = m.ranges[i];
  if (r.kind != SampleKind::kRuralRoute) return false;
  const int low = std::stoi(r.primaryLow), high = std::stoi(r.primaryHigh);
  const int box = low + static_cast<int>(i % static_cast<std::size_t>(high - low + 1));
  const auto zip = std::lower_bound(m.zips.begin(), m.zips.end(), r.zip,
                                    [](const SampleZip& z, std::uint32_t value) { return z.zip < value; });
  if (zip == m.zips.end() || zip->zip != r.zip) return false;
  const SampleCity& city = m.cities[static_cast<std::size_t>(zip->city)];
  c.zip = std::to_string(100000 + r.zip).substr(1);
  c.line1 = "RR " + std::to_string(r.route) + " BOX " + std::to_string(box);
  c.deliveryLine = c.line1;
  c.lastLine = city.name + " " + city.state + " " + c.zip;
  c.addOn = FourDigits(r.addon);
  c.carrierRoute = r.carrierRoute;
  return true;
}

}  // namespace stagedetail

// Up to perKind cases of every perturbation but the ambiguous one over the
// sample's street, high-rise and PO Box addresses, each kind starting at
// another address. An address whose street name more than one ZIP Code of
// its city holds is not asked without its ZIP Code (the kind of those
// streets asks them with it alone), and a wrong ZIP Code is
// one the sample does not hold. Without DPV data: every address is to get
// its ZIP+4.
inline std::vector<StageCase> BuildSampleStageCases(const SampleModel& m, std::size_t perKind) {
  const std::set<std::string> shared = stagedetail::SharedStreetNames(m);
  std::vector<StageCase> cases;
  for (int kind = 0; kind < static_cast<int>(StagePerturbation::Ambiguous); ++kind) {
    const auto p = static_cast<StagePerturbation>(kind);
    const std::vector<std::size_t> pool = stagedetail::StageRangePool(m, p, shared);
    const std::size_t count = pool.size();
    // The few rural routes, military boxes and streets of the city pair are
    // asked in each of the kind's spellings: pass k through the pool asks
    // the k-th.
    const std::size_t spellings = p == StagePerturbation::RuralRouteWords ? 4
                                  : p == StagePerturbation::MilitaryNoZip || p == StagePerturbation::CityAbbreviated
                                      ? 2
                                      : 1;
    const std::size_t steps = count * spellings;
    std::size_t made = 0;
    for (std::size_t step = 0; step < steps && made < perKind; ++step) {
      const std::size_t spelling = spellings > 1 ? step / count : made;
      const std::size_t i = pool[(step * 7 + static_cast<std::size_t>(kind) * 131) % count];
      StageCase c;
      c.perturbation = p;
      c.dpv = ' ';
      if (p == StagePerturbation::CityAloneNoZip) {
        if (!stagedetail::CityAloneAddress(m, i, c)) continue;
      } else if (p == StagePerturbation::MilitaryNoZip) {
        if (!stagedetail::CityAloneAddress(m, i, c)) continue;
        // With only the first four digits of its ZIP Code, or without it.
        if (spelling % 2 == 1) c.lastLine += " " + c.zip.substr(0, 4);
      } else if (p == StagePerturbation::RuralRouteWords) {
        if (!stagedetail::RuralRouteAddress(m, i, c) || !stagedetail::Perturb(p, c, spelling)) continue;
      } else if (!stagedetail::SampleStageAddress(m, i, c) || !stagedetail::Perturb(p, c, spelling)) {
        continue;
      }
      const auto zip = std::lower_bound(m.zips.begin(), m.zips.end(), m.ranges[i].zip,
                                        [](const SampleZip& z, std::uint32_t value) { return z.zip < value; });
      const bool zipGiven = stagedetail::CityWords(stagedetail::Words(c.lastLine)) + 2 ==
                            stagedetail::Words(c.lastLine).size();
      if (!zipGiven && p != StagePerturbation::SeveralZips && !m.ranges[i].name.empty() &&
          shared.count(std::to_string(zip->city) + "|" + m.ranges[i].name) != 0)
        continue;
      if (p == StagePerturbation::WrongZip && stagedetail::HasZip(m, c.lastLine)) continue;
      cases.push_back(c);
      ++made;
    }
  }
  return cases;
}

// Right answers of one perturbation.
struct StageTally {
  std::size_t cases = 0, zip4 = 0, zip5 = 0, route = 0, dpv = 0;
  std::size_t line = 0;       // delivery line as expected
  std::size_t wrongZip4 = 0;  // a ZIP+4 given that is not the address's
  // Input, answer and right answer of the cases with a wrong ZIP+4, or a
  // right ZIP+4 and a wrong DPV answer.
  std::vector<std::string> wrong;
};

// The share of right answers in percent; 0 without cases.
inline double StageShare(std::size_t right, std::size_t cases) {
  return cases == 0 ? 0.0 : 100.0 * static_cast<double>(right) / static_cast<double>(cases);
}

// The per-kind table of a stage run under its title: each perturbation's
// cases, shares of right ZIP+4, ZIP Code and delivery line, and the count
// of wrong ZIP+4 codes given.
inline std::string StageTableText(const std::string& title, const std::map<StagePerturbation, StageTally>& tallies) {
  std::string text = title + "\n";
  char row[128];
  std::snprintf(row, sizeof row, "%-20s %7s %7s %7s %7s %9s\n", "perturbation", "cases", "ZIP+4%", "ZIP5%", "line%",
                "wrongZ4");
  text += row;
  for (const auto& [perturbation, t] : tallies) {
    std::snprintf(row, sizeof row, "%-20s %7zu %7.1f %7.1f %7.1f %9zu\n", StagePerturbationName(perturbation), t.cases,
                  StageShare(t.zip4, t.cases), StageShare(t.zip5, t.cases), StageShare(t.line, t.cases), t.wrongZip4);
    text += row;
  }
  return text;
}

// Upper case, single spaces, no space at either end.
inline std::string StageNormalLine(const std::string& line) {
  return stagedetail::Join(stagedetail::Words(platform::ToUpperAscii(line)));
}

// Tallies the ZIP Code (with its add-on after '-', if any) and the delivery
// line an engine answered for c; true when the ZIP+4 was right. With no
// ZIP+4 expected, none is right; of an address given without its city and
// ZIP Code, so is its own.
inline bool TallyStageAnswer(const StageCase& c, const std::string& zip, const std::string& line, StageTally& tally) {
  ++tally.cases;
  const std::string own = c.zip + "-" + c.addOn;
  const bool given = zip.find('-') != std::string::npos;
  const bool ownAllowed = c.perturbation == StagePerturbation::CityUnknownNoZip;
  const bool zip4Right = c.expectZip4 ? zip == own : !given || (ownAllowed && zip == own);
  if (zip4Right) ++tally.zip4;
  if (given && (c.addOn.empty() || zip != own)) ++tally.wrongZip4;
  if (zip.substr(0, 5) == c.zip || (!c.expectZip4 && zip.empty())) ++tally.zip5;
  if (c.expectZip4 ? StageNormalLine(line) == StageNormalLine(c.deliveryLine) : zip4Right) ++tally.line;
  if (!zip4Right || (c.expectZip4 && StageNormalLine(line) != StageNormalLine(c.deliveryLine))) {
    const std::string want = c.expectZip4 ? own : c.zip;
    tally.wrong.push_back(c.line1 + "|" + c.line2 + "|" + c.lastLine + " -> " + zip + " " + line + " (want " + want +
                          " " + c.deliveryLine + ")");
  }
  return zip4Right;
}

}  // namespace testkit
