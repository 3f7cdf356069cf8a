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
  MissingSuffix,
  MissingDirectional,
  Misspelling,        // one letter of the street name doubled
  MissingZip,
  WrongZip,           // the ZIP Code's last digit changed
  UnitVariant,        // "APT 4" written as "# 4", "STE B" as "SUITE B"
  Ambiguous,          // built to match two streets: no ZIP+4 expected
};

inline const char* StagePerturbationName(StagePerturbation p) {
  switch (p) {
    case StagePerturbation::None: return "none";
    case StagePerturbation::LowerCase: return "lower case";
    case StagePerturbation::ExtraSpaces: return "extra spaces";
    case StagePerturbation::Abbreviation: return "suffix in full";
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

inline bool IsDirection(const std::string& w) {
  return w == "N" || w == "S" || w == "E" || w == "W" || w == "NE" || w == "NW" || w == "SE" || w == "SW";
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

// Applies p to a street case; false when the address has nothing to perturb.
inline bool Perturb(StagePerturbation p, StageCase& c) {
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
    case StagePerturbation::UnitVariant: {
      const std::size_t n = w.size();
      if (n < 4) return false;
      if (w[n - 2] == "APT") {
        w[n - 2] = "#";
      } else if (w[n - 2] == "STE") {
        w[n - 2] = "SUITE";
      } else {
        return false;
      }
      c.line1 = Join(w);
      return true;
    }
    case StagePerturbation::Ambiguous: return false;
  }
  return false;
}

}  // namespace stagedetail

// count cases over the set's street addresses, cycling through the
// perturbations; every eleventh case is an ambiguous one ("150 MAIN" in
// SPRINGFIELD matches MAIN ST and MAIN AVE).
inline std::vector<StageCase> BuildStageCases(const SampleDataSet& set, std::size_t count) {
  std::vector<StageCase> cases;
  std::vector<bool> absent(set.corpus.addresses.size(), false);
  for (std::size_t i : set.absentPoints) absent[i] = true;
  std::vector<std::size_t> streets;
  for (std::size_t i = 0; i < set.corpus.addresses.size(); ++i) {
    const auto& a = set.corpus.addresses[i];
    if (a.recordType == 'S' && a.line1 != "150 MAIN ST" && a.line2.empty()) streets.push_back(i);
  }
  if (streets.empty()) return cases;
  constexpr int kPerturbations = static_cast<int>(StagePerturbation::Ambiguous);
  std::size_t next = 0;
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
    const std::size_t index = streets[next++ % streets.size()];
    const auto& a = set.corpus.addresses[index];
    StageCase c;
    c.perturbation = static_cast<StagePerturbation>(n % kPerturbations);
    c.line1 = a.line1;
    c.line2 = a.line2;
    c.lastLine = a.lastLine;
    c.zip = a.zip;
    c.addOn = a.addOn;
    c.carrierRoute = a.carrierRoute;
    // DPV does not confirm an absent point, and the answer then carries no
    // ZIP+4 (result 491).
    c.dpv = absent[index] ? 'N' : 'Y';
    c.expectZip4 = !absent[index];
    if (stagedetail::Perturb(c.perturbation, c)) cases.push_back(c);
  }
  return cases;
}

// Right answers of one perturbation.
struct StageTally {
  std::size_t cases = 0, zip4 = 0, zip5 = 0, route = 0, dpv = 0;
  std::vector<std::string> wrong;  // input, answer and right answer of the cases with a wrong ZIP+4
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
  ++tally.cases;
  const bool zip4Right = c.expectZip4 ? zip == c.zip + "-" + c.addOn : zip.find('-') == std::string::npos;
  if (zip4Right) ++tally.zip4;
  if (!zip4Right) {
    const std::string want = c.expectZip4 ? c.zip + "-" + c.addOn : c.zip;
    tally.wrong.push_back(c.line1 + "|" + c.lastLine + " -> " + zip + " (want " + want + ")");
  }
  if (zip.substr(0, 5) == c.zip) ++tally.zip5;
  if (c.perturbation == StagePerturbation::Ambiguous || read(&ITolvaneSingle::GetCarrierRoute) == c.carrierRoute) {
    ++tally.route;
  }
  if (dpv == c.dpv || (c.perturbation == StagePerturbation::Ambiguous && dpv != 'Y')) ++tally.dpv;
}

inline std::map<StagePerturbation, StageTally> RunStageCases(ITolvaneSingle& single,
                                                             const std::vector<StageCase>& cases) {
  std::map<StagePerturbation, StageTally> tallies;
  for (const StageCase& c : cases) RunStageCase(single, c, tallies[c.perturbation]);
  return tallies;
}

}  // namespace testkit
