#pragma once
// A sample City-State data set and a generator of address blocks built on it
// and on the sample dictionary, for the address-block parser's tests and
// benchmarks.
//
// The data set: several cities over a few states (IL, WI, NY, CA, PR and the
// military APO/FPO ZIP Codes of AE and AP), one ZIP Code served by two cities,
// a city alias, and SPRINGFIELD IL 62704. How it is stored:
// - every 5-digit ZIP Code has a "ZIP " entry (kind 0, flags clear) with the
//   finance area of its first city and its state; its "ZIP2" list names every
//   city that serves it;
// - every (city, state) is one city record whose ZIP list holds its ZIP Codes;
//   a ZIP Code is marked (bit 31) in the list of the city that is its
//   preferred last-line name (the first non-alias row of that ZIP Code);
// - an alias (a non-preferred name of one ZIP Code) is a city record of its
//   own whose ZIP list holds that ZIP Code only, unmarked, and whose name is
//   listed in its state with the reference flag (bit 7) set: resolving the
//   alias chooses that record with the chosen flag 1;
// - each post office (the cities of one finance area) has a finance area with
//   data but no streets; the counties of the cities are listed in "CNTY";
// - every listed name carries its phonetic key character (the engine's key of
//   its first word), so the description needs no key function (streets a
//   test adds to it do: see UseEnginePhoneticKeys).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/address_cas.h"

namespace testkit {

// One row of the sample City-State data set.
struct SampleCityRow {
  std::string city;
  std::string state;  // the USPS abbreviation
  std::string zip;    // five digits
  bool alias = false;
};

// The rows of the sample City-State data set: several cities over a few
// states (IL, WI, NY, CA, PR and an APO/FPO/DPO military ZIP), one ZIP Code
// spanning two cities, a city alias (a non-preferred name of one ZIP Code),
// and SPRINGFIELD IL 62704.
const std::vector<SampleCityRow>& SampleCityRows();

// SampleAddressCas() plus the City-State data (finance areas, cities, ZIP
// Codes, county) of the rows above, ready for WriteAddressCas.
AddressCas SampleCityStateCas();

// The kind of delivery address a block holds.
enum class DeliveryKind { Street, RuralRoute, HighwayContract, Military, PoBox, GeneralDelivery };

// What the delivery address of a block says, as it was built: the parts a
// reader of the address takes from it. Words are in capitals with periods
// left out, otherwise as the block writes them (an abbreviation stays an
// abbreviation); a part the address lacks is empty.
// - Street addresses (Puerto Rico's too): primary is the house number's
//   words ("123", "123A", "123 1/2"); street the street name's words without
//   directionals and suffix. A Puerto Rico street is CALLE and its name, its
//   house number the number written after the name or after BLQ, NUM or
//   CASA ("CALLE 5 BLQ 3": CALLE 5, house 3).
// - Route, box and military addresses: street is the route, box or
//   military words with the route or unit number ("RR 2", "HC 14", "PO BOX",
//   "PSC 1234"), primary the box number (empty for a route without a box).
// - General delivery: street GENERAL DELIVERY, nothing else.
// The unit is on the delivery line or on a line of its own: a designator
// ("#" for a number sign) with its number, or a designator that stands
// alone. The private mailbox (designator PMB) likewise.
struct DeliveryParts {
  DeliveryKind kind = DeliveryKind::Street;
  std::string primary;
  std::string preDirectional;
  std::string street;
  std::string suffix;
  std::string postDirectional;
  std::string unitDesignator;
  std::string unitNumber;
  std::string pmbNumber;
  std::string urbanization;  // the urbanization line as written
};

// One generated address block: its lines top to bottom, and separate fields
// of the same address for field input.
struct AddressBlock {
  std::vector<std::string> lines;
  std::string firm, urbanization, deliveryLine, secondLine, city, state, zip;  // field view
  // Short name of the form: "street", "unit", "pmb", "pobox", "rural",
  // "highway", "military", "puertorico", "general", "firm", "attention".
  std::string form;
  // The parts of the delivery address the block was built from.
  DeliveryParts expected;
};

// count blocks, deterministic for a seed, varied over all forms above, built
// from the sample dictionary's words (suffixes, directionals, unit
// designators, ordinals) and the City-State rows; some with ZIP+4, some
// without ZIP, some with the last line split over two lines, some with lines
// in unusual order or duplicated, firm and attention ("ATTN", "C/O") lines.
std::vector<AddressBlock> GenerateAddressBlocks(std::size_t count, std::uint32_t seed);

}  // namespace testkit
