#pragma once
// A street data set on the sample dictionary and the sample City-State data:
// streets, locations, aliases and ZIP+4 records in several finance areas,
// written through the Address.cas writer, and the deliverable addresses it
// holds with their true ZIP+4 code, carrier route and record type.
//
// What it holds (ZIP Codes of the sample City-State rows):
// - SPRINGFIELD IL (62704, 62701): MAIN ST with street ranges both sides
//   (one record carrying the delivery-point alternates flag), a high-rise
//   default and a high-rise with apartments, a high-rise 12 with units A-D
//   and a firm (ACME) with suites; MAIN AVE and N MAIN ST beside it; MAINE
//   ST, a near name; N OAK AVE and OAK MILL RD; the route COUNTY HIGHWAY 66;
//   12TH ST; PO BOX with box records; RR 2 with route records; GENERAL
//   DELIVERY; the aliases ELM (kind 1), CEDAR (2), BIRCH (3), PINE (4), ASH
//   (5) and WILLOW (6), each for MAIN ST 100-199;
//   DALTON ST (a street a first-letter variant of CALTON finds); MAIN ST
//   lists the six alias locations as its related aliases;
// - MADISON WI (53703): STATE ST, with a high-rise record without a primary
//   range, and E WASHINGTON AVE (every directional and suffix form of the
//   sample words walks through the generated streets);
// - MILWAUKEE WI (53202), made a unique ZIP Code: LAKE DR, a unique-ZIP
//   location, and WATER ST, a location without the unique flag.
// Each location names the first city of its ZIP Code as its city.
// The string table also knows BROOKE, BROOKY, HILL and TWELVETH.
// Beyond that, `streets` generated streets (two words from fixed lists, a
// suffix and sometimes a directional) spread over SPRINGFIELD and MADISON,
// each with an even and an odd street range (add-ons from 6000 to 9999,
// unique within their ZIP Code up to 4,000 generated streets).
//
// The street words' phonetic keys are the engine's: apply
// UseEnginePhoneticKeys (testing/address_cas_phonetic.h) before writing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/address_cas.h"
#include "testing/dpv_cas.h"

namespace testkit {

// One deliverable address and the answer it must get.
struct StreetCorpusAddress {
  std::string line1;     // the delivery line as a host writes it
  std::string line2;     // a unit line, or empty
  std::string lastLine;  // city, state and ZIP Code (a firm's with its ZIP+4)
  std::string zip;       // five digits
  std::string addOn;     // four digits
  std::string carrierRoute;
  char recordType = 'S';
};

struct StreetCorpus {
  AddressCas cas;
  std::vector<StreetCorpusAddress> addresses;
};

// streets: generated streets beyond the fixed ones (0 for unit tests).
// highRiseEvery: when not 0, every generated street whose number is a
// multiple of it also holds a high-rise at 120 with apartments 1 to 20
// (add-ons from 5100 in each ZIP Code, at most 900 buildings in one), and
// the corpus lists one of its apartments ("120 ... APT n", record type H).
StreetCorpus BuildStreetCorpus(std::size_t streets, std::size_t highRiseEvery = 0);

// A ZIP+4 record of a street range (type 'S'), a building ('H') or another
// kind; the secondary range is left to the caller.
CasPlus4Record StreetCorpusRecord(char type, const std::string& low, const std::string& high, unsigned oddEven,
                                  std::int32_t addOn, const std::string& route);

// Adds a street to the finance area of its first location's ZIP Code; each
// location names the first city serving its ZIP Code.
void AddCorpusStreet(StreetCorpus& corpus, const std::string& name, std::vector<CasLocation> locations);

// The corpus's DPV.cas: every address of the corpus is a delivery point
// (primary number, and the unit of a line that ends in APT or STE and a
// number), dated as the corpus's Address.cas; nothing else is.
DpvCas BuildStreetCorpusDpv(const StreetCorpus& corpus);

// The semantic id of a word of the sample dictionary (a form of an entry
// numbered 0 to 2582); -1 when none.
std::int32_t SampleSemanticId(const std::string& word);

}  // namespace testkit
