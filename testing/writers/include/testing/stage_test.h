#pragma once
// The stage cases (stage_cases.h) of the street corpus for the whole road
// through the single-address interface, and a runner that tallies the share
// of right answers per perturbation. Header only: include it from programs
// that link the engine's data types (for the sample data set) and see the
// engine's interface headers.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "testing/address_cas_phonetic.h"
#include "testing/sample_cas.h"
#include "testing/sample_data_set.h"
#include "testing/stage_cases.h"
#include "testing/suitelink_cas.h"
#include "testing/tempdir.h"
#include "tolvane/ITolvaneSingle.h"

namespace testkit {

// The seeded sample's data folder for the single-address interface, below
// dir at relative: Address.cas (the engine's phonetic keys) and
// SuiteLink.cas, no DPV data. Returns the folder.
inline std::string WriteStageCasFolder(const SampleModel& model, const TempDir& dir, const std::string& relative) {
  AddressCas cas = RenderCasSample(model);
  UseEnginePhoneticKeys(cas);
  const std::string folder = dir.MakeDir(relative);
  dir.WriteFile(relative + "/Address.cas", WriteAddressCas(cas).bytes);
  dir.WriteFile(relative + "/SuiteLink.cas", WriteSuiteLinkCas(RenderCasSampleSuiteLink(model)).bytes);
  return folder;
}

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
  // The kinds from BothDirectionals on ask streets the seeded sample files
  // for them; the corpus cycles through the ones before.
  constexpr int kPerturbations = static_cast<int>(StagePerturbation::BothDirectionals);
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
    c.deliveryLine = a.line2.empty() ? a.line1 : a.line1 + " " + a.line2;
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
  single.SetUrbanization(c.urbanization.c_str());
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
  const bool zip4Right = TallyStageAnswer(c, zip, read(&ITolvaneSingle::GetDeliveryAddressLine), tally);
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
