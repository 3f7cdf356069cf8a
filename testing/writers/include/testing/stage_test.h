#pragma once
// Sample addresses with known answers for the whole road through the
// single-address interface, perturbed as real input is, and a runner that
// tallies the share of right answers per perturbation. Header only: include
// it from programs that link the engine's data types (for the sample data
// set) and see the engine's interface headers.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/text.h"
#include "testing/sample_data_set.h"
#include "tolvane/ITolvaneSingle.h"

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
    case StagePerturbation::Ambiguous: return "ambiguous";
  }
  return "?";
}

struct StageCase {
  StagePerturbation perturbation = StagePerturbation::None;
  std::string line1, line2, lastLine;
  bool expectZip4 = true;
  std::string zip, addOn, carrierRoute;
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
    case StagePerturbation::Ambiguous: return false;
  }
  return false;
}

}  // namespace stagedetail

// Whether a corpus address names a high-rise apartment ("... APT n").
inline bool StageIsApartment(const StreetCorpusAddress& a) {
  return a.recordType == 'H' && a.line2.empty() && a.line1.find(" APT ") != std::string::npos;
}

// count cases over the set's street and apartment addresses, cycling through
// the perturbations (the unit variants over the apartments alone); every
// eleventh case is an ambiguous one ("150 MAIN" in SPRINGFIELD matches MAIN
// ST and MAIN AVE).
inline std::vector<StageCase> BuildStageCases(const SampleDataSet& set, std::size_t count) {
  std::vector<StageCase> cases;
  std::vector<std::size_t> streets, apartments;
  for (std::size_t i = 0; i < set.corpus.addresses.size(); ++i) {
    const auto& a = set.corpus.addresses[i];
    const bool street = a.recordType == 'S' && a.line1 != "150 MAIN ST" && a.line2.empty();
    if (street || StageIsApartment(a)) streets.push_back(i);
    if (StageIsApartment(a)) apartments.push_back(i);
  }
  if (streets.empty()) return cases;
  constexpr int kPerturbations = static_cast<int>(StagePerturbation::Ambiguous);
  std::size_t next = 0, nextApartment = 0;
  for (std::size_t n = 0; cases.size() < count && n < count * 8; ++n) {
    if (n % 11 == 10) {
      StageCase c;
      c.perturbation = StagePerturbation::Ambiguous;
      c.line1 = "150 MAIN";
      c.lastLine = "SPRINGFIELD IL 62704";
      c.expectZip4 = false;
      c.zip = "62704";
      c.dpv = ' ';
      cases.push_back(c);
      continue;
    }
    StageCase c;
    c.perturbation = static_cast<StagePerturbation>(n % kPerturbations);
    const bool unit = c.perturbation == StagePerturbation::UnitVariant && !apartments.empty();
    const std::size_t index = unit ? apartments[nextApartment++ % apartments.size()] : streets[next++ % streets.size()];
    const auto& a = set.corpus.addresses[index];
    c.line1 = a.line1;
    c.line2 = a.line2;
    c.lastLine = a.lastLine;
    c.zip = a.zip;
    c.addOn = a.addOn;
    c.carrierRoute = a.carrierRoute;
    if (index < set.pointKinds.size()) c.point = set.pointKinds[index];
    // DPV does not confirm an absent point, and the answer then carries no
    // ZIP+4 (result 491).
    const bool absent = c.point == SamplePointKind::Absent;
    c.dpv = absent ? 'N' : 'Y';
    c.expectZip4 = !absent;
    if (stagedetail::Perturb(c.perturbation, c, unit ? nextApartment : next)) cases.push_back(c);
  }
  return cases;
}

// Right answers of one perturbation.
struct StageTally {
  std::size_t cases = 0, zip4 = 0, zip5 = 0, route = 0, dpv = 0;
  // Input, answer and right answer of the cases with a wrong ZIP+4, or a
  // right ZIP+4 and a wrong DPV answer.
  std::vector<std::string> wrong;
};

// The share of right answers in percent; 0 without cases.
inline double StageShare(std::size_t right, std::size_t cases) {
  return cases == 0 ? 0.0 : 100.0 * static_cast<double>(right) / static_cast<double>(cases);
}

// Checks one case through the interface and adds it to the tally.
inline void RunStageCase(ITolvaneSingle& single, const StageCase& c, StageTally& tally) {
  auto read = [&single](void (ITolvaneSingle::*get)(IKvString**)) {
    IKvString* value = nullptr;
    (single.*get)(&value);
    std::string text = value != nullptr ? value->GetString() : "";
    delete value;
    return text;
  };
  single.ClearFields();
  single.SetAddressLine1(c.line1.c_str());
  single.SetAddressLine2(c.line2.c_str());
  single.SetLastLine(c.lastLine.c_str());
  single.CheckAddress();
  const std::string zip = read(&ITolvaneSingle::GetZipCode);
  char dpv = ' ';
  single.GetDPVIndicator(&dpv);
  bool vacant = false, cmra = false, noStat = false;
  single.GetDPVIsVacant(&vacant);
  single.GetDPVIsCMRA(&cmra);
  single.GetDPVIsNoStat(&noStat);
  const bool flagsRight = vacant == (c.point == SamplePointKind::Vacant) && cmra == (c.point == SamplePointKind::Cmra) &&
                          noStat == (c.point == SamplePointKind::NoStat);
  ++tally.cases;
  const bool zip4Right = c.expectZip4 ? zip == c.zip + "-" + c.addOn : zip.find('-') == std::string::npos;
  if (zip4Right) ++tally.zip4;
  if (!zip4Right) {
    const std::string want = c.expectZip4 ? c.zip + "-" + c.addOn : c.zip;
    tally.wrong.push_back(c.line1 + "|" + c.line2 + "|" + c.lastLine + " -> " + zip + " (want " + want + ")");
  }
  if (zip.substr(0, 5) == c.zip) ++tally.zip5;
  if (c.perturbation == StagePerturbation::Ambiguous || read(&ITolvaneSingle::GetCarrierRoute) == c.carrierRoute) {
    ++tally.route;
  }
  if ((dpv == c.dpv || (c.perturbation == StagePerturbation::Ambiguous && dpv != 'Y')) && flagsRight) {
    ++tally.dpv;
  } else if (zip4Right) {
    tally.wrong.push_back(c.line1 + "|" + c.line2 + "|" + c.lastLine + " -> DPV " + std::string(1, dpv) +
                          (vacant ? " vacant" : "") + (cmra ? " CMRA" : "") + (noStat ? " no-stat" : "") +
                          " (want " + std::string(1, c.dpv) + ")");
  }
}

inline std::map<StagePerturbation, StageTally> RunStageCases(ITolvaneSingle& single,
                                                             const std::vector<StageCase>& cases) {
  std::map<StagePerturbation, StageTally> tallies;
  for (const StageCase& c : cases) RunStageCase(single, c, tallies[c.perturbation]);
  return tallies;
}

}  // namespace testkit
