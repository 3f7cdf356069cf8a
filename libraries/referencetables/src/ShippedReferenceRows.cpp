// The rows the engine ships: a few of each table, used when no table file
// can be loaded.

#include "referencetables/ReferenceTableFiles.h"

namespace AddressMatching::MatchingLogic {

// The loader hands these rows out without running the parser over them, so whoever edits them must
// keep the rules by hand, above all the ascending order by ZIP Code and add-on. ZIP Codes are
// written without leading zeros: 0603 would be an octal literal, 387. The suffix comes before the
// post-directional, unlike in the file.
const std::vector<DPAlternates::DPAltEntry>& ShippedDPAlternates() {
  // ZIP Code, add-on, primary, pre-directional, street, suffix, post-directional.
  static const std::vector<DPAlternates::DPAltEntry> rows = {
      {603, 4953, "17005", "", "CARR 2", "", ""},
      {667, 2314, "47", "", "CALLE 65 DE INFANTERIA", "", "S"},
      {1832, 5734, "10-12", "", "PHOENIX", "ROW", ""},
      {10467, 1930, "15", "W", "MOSHOLU", "PKWY", "N"},
      {44115, 1093, "", "", "MIDLAND BLDG", "", ""},
      {99501, 2357, "320", "W", "5TH", "AVE", ""},
  };
  return rows;
}

// These rows bypass the parser too, so order, parity and the one short form per full form are kept
// by hand. The two rows of 34608 divide a street: 6950 falls in the first, 7032 in the second,
// 7000 in neither. Three empty range fields mean the row holds every number. The two 87105 rows
// may share a short form because their full forms differ, NW and SW. Words may also move between
// fields: DR is the short suffix of VISTA BLF, while the full form has BLF as suffix.
const std::vector<CStreetAbbreviationRow>& ShippedStreetAbbreviations() {
  // ZIP Code; short pre, name, suffix, post; full pre, name, suffix, post;
  // low, high, parity.
  static const std::vector<CStreetAbbreviationRow> rows = {
      {957, "", "RES SAN FERNANDO", "", "", "", "RES SAN FERNANDO APT", "", "", "1", "99", "B"},
      {8049, "", "WHT HORSE", "PIKE", "S", "S", "WHITE HORSE", "PIKE", "", "", "", ""},
      {8809, "", "REGIONAL", "DR", "", "", "COUNTRY CLUB", "DR", "", "", "", ""},
      {11223, "", "BRI", "CT", "", "", "BRIGHTON", "CT", "", "1", "30", "B"},
      {11235, "", "BRI", "CT", "", "", "BRIGHTON", "CT", "", "62", "89", "B"},
      {20011, "", "NH", "AVE", "NW", "", "NEW HAMPSHIRE", "AVE", "NW", "", "", ""},
      {28301, "", "CNTRY CLB", "DR", "", "", "COUNTRY CLUB", "DR", "", "", "", ""},
      {32102, "", "ORMND JNGL DEN", "RD", "", "", "ORMANDS JUNGLE DEN", "RD", "", "1401", "1898", "B"},
      {33178, "NW", "123RD ST", "RD", "", "NW", "123RD STREET", "RD", "", "10600", "12585", "B"},
      {34608, "", "EVERGRN WDS", "TRL", "", "", "EVERGREEN WOODS", "TRL", "", "6900", "6998", "E"},
      {34608, "", "EVERGRN WDS", "TRL", "", "", "EVERGREEN WOODS", "TRL", "", "7030", "7032", "E"},
      {38053, "E", "BIG CRK VW", "CIR", "", "", "BIGCREEK VIEW", "CIR", "E", "", "", ""},
      {40291, "S", "HURSTBRNE", "PKWY", "", "S", "HURSTBOURNE", "PKWY", "", "4700", "4798", "E"},
      {44313, "", "AKR PEN", "RD", "", "", "AKRON PENINSULA", "RD", "", "1500", "3999", "B"},
      {44313, "", "PORTAGE TRL", "EXT", "", "", "PORTAGE TRAIL", "EXT", "", "626", "1299", "B"},
      {46947, "S", "CR 1000", "", "W", "S", "COUNTY ROAD 1000", "", "W", "1500", "1599", "B"},
      {49738, "N", "I 75 BUS", "LOOP", "", "S", "I 75 BUSINESS", "LOOP", "", "", "", ""},
      {78247, "", "VISTA BLF", "DR", "", "", "VISTA", "BLF", "", "", "", ""},
      {87105, "", "CTRL", "AVE", "SW", "", "CENTRAL", "AVE", "NW", "", "", ""},
      {87105, "", "CTRL", "AVE", "SW", "", "CENTRAL", "AVE", "SW", "", "", ""},
      {97006, "NE", "AUTUMN CRK", "WAY", "", "NE", "AUTUMNCREEK", "WAY", "", "629", "799", "B"},
  };
  return rows;
}

}  // namespace AddressMatching::MatchingLogic
