// Generated address blocks: the delivery forms of USPS addressing over the
// sample City-State rows, with the words of the sample dictionary, and the
// irregular layouts that mailing lists hold.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/address_corpus.h"
#include "testing/sample_dictionary.h"

namespace testkit {

namespace {

constexpr std::uint32_t kStateBit = 1u << 13;
constexpr std::uint32_t kSuffixBit = 1u << 14;
constexpr std::uint32_t kUnitBit = 1u << 15;
constexpr std::uint32_t kDirectionalBit = 1u << 16;
constexpr std::uint32_t kAliasBit = 1u << 21;
constexpr std::uint32_t kOrdinalBit = 1u << 22;
// A bit of a form's roles, not of an entry's classBits like the constants above.
constexpr std::uint16_t kRepresentativeRole = 0x40;

// Block and RowFor compare these names as text, and the closing else of Block takes a name that no
// branch tests, which is how "attention" gets there. A new form needs its own branch or it is
// built as an attention block.
constexpr std::array<const char*, 11> kForms = {"street",     "unit",    "pmb",     "pobox",    "rural", "highway",
                                                "military",   "puertorico", "general", "firm", "attention"};

// A word of the dictionary in its spellings: the representative word, its
// abbreviation (the word itself when it has none) and further spellings.
struct Spellings {
  std::string word;
  std::string abbreviation;
  std::vector<std::string> others;
};

// The words the blocks are built from, taken from the sample dictionary.
struct Vocabulary {
  std::vector<Spellings> suffixes;
  std::vector<Spellings> directionals;
  std::vector<Spellings> designators;      // take a unit number
  std::vector<Spellings> soleDesignators;  // stand without a number
  std::vector<std::string> spelledOrdinals;
  std::map<std::string, std::string> stateNames;  // abbreviation -> full name

  // Compares whole words exactly, over the representative word, the abbreviation and the further
  // spellings. StreetLine uses it to decide whether a name's last word reads as a suffix.
  bool IsSuffixSpelling(const std::string& word) const {
    for (const Spellings& s : suffixes) {
      if (word == s.word || word == s.abbreviation ||
          std::find(s.others.begin(), s.others.end(), word) != s.others.end()) {
        return true;
      }
    }
    return false;
  }
};

// Sorts an entry's forms by their roles, in order: the first representative form becomes the word,
// the first other form with a role the abbreviation, and the rest the further spellings. A second
// representative form is treated like any other form with a role.
Spellings SpellingsOf(const CasSemanticEntry& entry) {
  Spellings s;
  for (const CasSemanticForm& form : entry.forms) {
    if ((form.roles & kRepresentativeRole) != 0 && s.word.empty()) {
      s.word = form.word;
    } else if (form.roles != 0 && s.abbreviation.empty()) {
      s.abbreviation = form.word;
    } else {
      s.others.push_back(form.word);
    }
  }
  if (s.abbreviation.empty()) s.abbreviation = s.word;
  return s;
}

// Fills the word lists in one pass over the sample dictionary. The class tests are independent of
// each other, so an entry with several class bits enters several lists.
Vocabulary BuildVocabulary() {
  using namespace sample_ids;
  // These ids are compared with positions in semanticEntries, so they hold only while an entry's
  // id is its index in that table.
  static constexpr std::array<std::int32_t, 9> kSole = {kBasement, kFront, kLobby, kLower, kOffice,
                                                        kPenthouse, kRear, kSide, kUpper};
  Vocabulary v;
  const CasStringTable table = SampleDictionary();
  for (std::size_t id = 0; id < table.semanticEntries.size(); ++id) {
    const CasSemanticEntry& entry = table.semanticEntries[id];
    const std::uint32_t bits = entry.classBits;
    if ((bits & kAliasBit) != 0 || entry.forms.empty()) continue;
    const Spellings s = SpellingsOf(entry);
    if ((bits & kSuffixBit) != 0) v.suffixes.push_back(s);
    if ((bits & kDirectionalBit) != 0) v.directionals.push_back(s);
    if ((bits & kUnitBit) != 0) {
      const bool sole = std::find(kSole.begin(), kSole.end(), static_cast<std::int32_t>(id)) != kSole.end();
      (sole ? v.soleDesignators : v.designators).push_back(s);
    }
    if ((bits & kOrdinalBit) != 0) v.spelledOrdinals.push_back(s.word);
    // An entry that is also a suffix, unit or directional is kept out, so its abbreviation cannot
    // enter the map as a state's. On an equal abbreviation the later entry wins.
    if ((bits & kStateBit) != 0 && (bits & (kSuffixBit | kUnitBit | kDirectionalBit)) == 0) {
      v.stateNames[s.abbreviation] = s.word;
    }
  }
  return v;
}

// Some names end in a suffix word (OLD ORCHARD, RIVER), which StreetLine handles when it writes no
// suffix. Pick takes an index modulo the list size, so adding or moving a name changes the blocks
// a seed gives.
const std::vector<std::string> kStreetNames = {
    "MAIN", "OAK", "ELM", "MAPLE", "CEDAR", "CHURCH", "HIGH", "PARK", "LAKE", "HILL", "LINCOLN", "WASHINGTON",
    "JEFFERSON", "MARTIN LUTHER KING", "SPRING", "STATE", "MILL", "RIVER", "SUNSET", "FOREST HILLS", "OLD ORCHARD",
    "PINE", "WALNUT", "CHERRY", "MEADOW VIEW", "SAINT PAUL", "COUNTY LINE"};
const std::vector<std::string> kFirms = {"ACME CORP", "SMITH AND JONES LLC", "FIRST NATIONAL BANK",
                                         "OAK TREE DENTAL", "MIDWEST SUPPLY CO", "THE BOOK NOOK",
                                         "GARCIA HERMANOS INC", "PRAIRIE STATE INSURANCE", "LAKESIDE CLINIC"};
const std::vector<std::string> kPeople = {"JOHN SMITH", "MARIA GARCIA", "ROBERT JOHNSON", "LINDA LEE",
                                          "JAMES O BRIEN", "ACCOUNTS PAYABLE", "SHIPPING DEPT", "DR ANN WU"};
const std::vector<std::string> kUrbanizations = {"LAS FLORES", "SANTA ROSA", "VILLA CAROLINA", "EL SENORIAL"};
const std::vector<std::string> kCalleNames = {"LUNA", "SOL", "MARGINAL", "PRINCIPAL", "ROBLE"};

// The one source of chance for a BlockMaker. Numbers come from the engine by plain modulo and not
// through a standard distribution, whose results may differ between library implementations. A
// call advances the engine by one step, so an added, dropped or moved call shifts what follows it.
class Draw {
 public:
  explicit Draw(std::uint32_t seed) : engine_(seed) {}
  // Answers 0 to n - 1; n must not be 0, so Pick needs a list that is not empty.
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
  // Both ends are included, and low must not exceed high.
  std::uint32_t Between(std::uint32_t low, std::uint32_t high) { return low + engine_() % (high - low + 1); }
  bool Chance(std::uint32_t percent) { return engine_() % 100 < percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[Below(items.size())];
  }

 private:
  std::mt19937 engine_;
};

// Empty parts are skipped along with their blank, so callers pass absent parts as they are: "12",
// "", "OAK", "ST", "" gives "12 OAK ST".
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (const std::string_view p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out += ' ';
    out += p;
  }
  return out;
}

// Zero-fills to the width: 37 at width 4 gives "0037", as a ZIP Code add-on is written.
std::string Digits(std::uint32_t value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*u", width, value);
  return text;
}

// The words as a reader takes them: periods left out.
std::string WithoutPeriods(std::string text) {
  std::erase(text, '.');
  return text;
}

// 11, 12 and 13 take TH in every hundred, hence the test of the last two digits: 112 gives
// "112TH", while 22 gives "22ND" and 101 gives "101ST".
std::string OrdinalNumber(std::uint32_t n) {
  const std::uint32_t lastTwo = n % 100;
  const char* ending = "TH";
  if (lastTwo < 11 || lastTwo > 13) {
    if (n % 10 == 1) ending = "ST";
    if (n % 10 == 2) ending = "ND";
    if (n % 10 == 3) ending = "RD";
  }
  return std::to_string(n) + ending;
}

class BlockMaker {
 public:
  // Copies the city rows into three lists by state. RowFor picks from them without a check, so the
  // sample rows must include military, Puerto Rico and other states. The vocabulary is held by
  // reference and must outlive the maker.
  BlockMaker(const Vocabulary& words, std::uint32_t seed) : v_(words), draw_(seed) {
    for (const SampleCityRow& row : SampleCityRows()) {
      if (row.state == "AE" || row.state == "AP" || row.state == "AA") {
        military_.push_back(row);
      } else if (row.state == "PR") {
        puertoRico_.push_back(row);
      } else {
        mainland_.push_back(row);
      }
    }
  }

  std::vector<AddressBlock> Make(std::size_t count) {
    std::vector<AddressBlock> blocks;
    blocks.reserve(count);
    // Each run of as many blocks as there are forms holds every form once.
    std::array<std::size_t, kForms.size()> order{};
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t k = i % kForms.size();
      // A new run starts every 11 blocks with a fresh shuffle. A count that is no multiple of 11
      // cuts the last run: 25 blocks are two full runs and three forms of a third.
      if (k == 0) {
        for (std::size_t f = 0; f < order.size(); ++f) order[f] = f;
        // A Fisher-Yates shuffle: each place from the last down swaps with a place at or before
        // it. Its ten draws come from the same engine as the block contents.
        for (std::size_t f = order.size() - 1; f > 0; --f) std::swap(order[f], order[draw_.Below(f + 1)]);
      }
      blocks.push_back(Block(kForms[order[k]]));
    }
    return blocks;
  }

 private:
  // About 60 in 100 are abbreviated, 32 take the full word and 8 a further spelling. A word
  // without further spellings falls back to the full word.
  std::string Spelled(const Spellings& s) {
    const std::size_t roll = draw_.Below(100);
    if (roll < 60) return s.abbreviation;
    if (roll < 92 || s.others.empty()) return s.word;
    return draw_.Pick(s.others);
  }

  std::string PrimaryNumber() {
    // One roll decides both length and ending. From 85 on the number has five digits, 93 to 96 add
    // a letter A to D, and 97 to 99 add " 1/2"; the endings therefore occur only on five-digit
    // numbers.
    const std::size_t roll = draw_.Below(100);
    std::string number = std::to_string(roll < 85 ? draw_.Between(1, 9999) : draw_.Between(10000, 99999));
    if (roll >= 93 && roll < 97) number += static_cast<char>('A' + draw_.Below(4));
    if (roll >= 97) number += " 1/2";
    return number;
  }

  std::string StreetName() {
    // Below 15 the name is a numbered street such as "42ND", from 15 to 21 a spelled ordinal,
    // otherwise one of kStreetNames.
    const std::size_t roll = draw_.Below(100);
    if (roll < 15) return OrdinalNumber(draw_.Between(1, 120));
    if (roll < 22) return draw_.Pick(v_.spelledOrdinals);
    return draw_.Pick(kStreetNames);
  }

  // The lines below write a line of the block and note its parts in the
  // expectation; the draws are made in the same order as ever, so a seed
  // keeps giving the same blocks.
  std::string StreetLine(DeliveryParts& parts) {
    const std::string pre = draw_.Chance(25) ? Spelled(draw_.Pick(v_.directionals)) : "";
    const std::string name = StreetName();
    const std::string suffix = draw_.Chance(90) ? Spelled(draw_.Pick(v_.suffixes)) : "";
    const std::string post = draw_.Chance(10) ? Spelled(draw_.Pick(v_.directionals)) : "";
    // Drawn last although it stands first in the line; drawing it earlier would change the blocks
    // of every seed.
    const std::string number = PrimaryNumber();
    parts.kind = DeliveryKind::Street;
    parts.primary = number;
    parts.preDirectional = pre;
    parts.street = name;
    parts.suffix = suffix;
    parts.postDirectional = post;
    // Without a written suffix, a name that ends in a suffix word is read
    // with that word as its suffix ("OLD ORCHARD": OLD, suffix ORCHARD); a
    // name of that one word after a directional leaves the directional as
    // the name ("EAST RIVER": EAST, suffix RIVER), as USPS reads a
    // directional that is the only other word.
    const std::size_t blank = name.rfind(' ');
    // The last word of the name, or the whole name when it has no blank.
    const std::string last = blank == std::string::npos ? name : name.substr(blank + 1);
    // A one-word name without a directional matches neither inner case: "PARK" alone stays the
    // street with no suffix.
    if (suffix.empty() && v_.IsSuffixSpelling(last)) {
      if (blank != std::string::npos) {
        parts.street = name.substr(0, blank);
        parts.suffix = last;
      } else if (!pre.empty()) {
        parts.street = pre;
        parts.preDirectional.clear();
        parts.suffix = last;
      }
    }
    // Joins the local texts and not the parts, so the second reading above changes the expectation
    // and leaves the written line as drawn.
    return Join({number, pre, name, suffix, post});
  }

  // Answers the unit as written and notes its designator and number in parts. The roll is kept for
  // two tests: below 12 a designator that stands alone, leaving unitNumber empty, from 12 to 21 a
  // number sign, above that a designator with a number.
  std::string UnitText(DeliveryParts& parts) {
    const std::size_t roll = draw_.Below(100);
    if (roll < 12) {
      parts.unitDesignator = Spelled(draw_.Pick(v_.soleDesignators));
      return parts.unitDesignator;
    }
    std::string number;
    // Results 2 and 3 both reach the default, so about half of the numbers are plain digits, a
    // quarter one letter and a quarter digits with a letter.
    switch (draw_.Below(4)) {
      case 0: number = std::string(1, static_cast<char>('A' + draw_.Below(8))); break;
      case 1: number = std::to_string(draw_.Between(1, 40)) + static_cast<char>('A' + draw_.Below(6)); break;
      default: number = std::to_string(draw_.Between(1, 2400)); break;
    }
    parts.unitNumber = number;
    if (roll < 22) {
      parts.unitDesignator = "#";
      // "# 12" and "#12" have the same expectation: designator "#", number "12".
      return draw_.Chance(50) ? "# " + number : "#" + number;
    }
    parts.unitDesignator = Spelled(draw_.Pick(v_.designators));
    return Join({parts.unitDesignator, number});
  }

  std::string BoxLine(DeliveryParts& parts) {
    static const std::vector<std::string> kBoxWords = {"PO BOX", "P O BOX", "POST OFFICE BOX", "POBOX", "BOX",
                                                       "P.O. BOX"};
    const std::string words = draw_.Pick(kBoxWords);
    const std::string number = std::to_string(draw_.Between(1, 99999));
    parts.kind = DeliveryKind::PoBox;
    // The expected street keeps the wording drawn and loses only periods: "P.O. BOX" is expected
    // as "PO BOX", but "P O BOX" and "POBOX" stay as they are.
    parts.street = WithoutPeriods(words);
    parts.primary = number;
    return Join({words, number});
  }

  std::string RouteLine(DeliveryKind kind, const std::vector<std::string>& words, std::uint32_t highest,
                        DeliveryParts& parts) {
    const std::string& route = draw_.Pick(words);
    std::string line = Join({route, std::to_string(draw_.Between(1, highest))});
    parts.kind = kind;
    // Noted before the box is added, so "RR 12 BOX 34" is expected as street "RR 12" and primary
    // "34". Without a box the primary stays empty.
    parts.street = line;
    if (draw_.Chance(85)) {
      parts.primary = std::to_string(draw_.Between(1, 999));
      line = Join({line, "BOX", parts.primary});
    }
    return line;
  }

  // The designator and its number form the expected street and the box is the primary: "PSC 802
  // BOX 74" gives "PSC 802" and "74".
  std::string MilitaryLine(DeliveryParts& parts) {
    static const std::vector<std::string> kDesignators = {"UNIT", "PSC", "CMR"};
    const std::string& designator = draw_.Pick(kDesignators);
    const std::string unit = std::to_string(draw_.Between(100, 9999));
    const std::string box = std::to_string(draw_.Between(1, 9999));
    parts.kind = DeliveryKind::Military;
    parts.street = Join({designator, unit});
    parts.primary = box;
    return Join({designator, unit, "BOX", box});
  }

  // Draws one of four layouts: number first, block (BLQ), lettered street, or named street with
  // NUM or CASA. Those marker words go into the line but not into the expectation: "CALLE 5 BLQ
  // 12" is expected as street "CALLE 5", primary "12".
  std::string PuertoRicoLine(DeliveryParts& parts) {
    parts.kind = DeliveryKind::Street;
    switch (draw_.Below(4)) {
      case 0: {
        parts.primary = std::to_string(draw_.Between(1, 999));
        parts.street = Join({"CALLE", std::to_string(draw_.Between(1, 40))});
        return Join({parts.primary, parts.street});
      }
      case 1: {
        parts.street = Join({"CALLE", std::to_string(draw_.Between(1, 40))});
        parts.primary = std::to_string(draw_.Between(1, 30));
        return Join({parts.street, "BLQ", parts.primary});
      }
      case 2: {
        parts.street = Join({"CALLE", std::string(1, static_cast<char>('A' + draw_.Below(12)))});
        parts.primary = std::to_string(draw_.Between(1, 99));
        return Join({parts.street, parts.primary});
      }
      default: {
        parts.street = Join({"CALLE", draw_.Pick(kCalleNames)});
        const char* numberWord = draw_.Chance(50) ? "NUM" : "CASA";
        parts.primary = std::to_string(draw_.Between(1, 200));
        return Join({parts.street, numberWord, parts.primary});
      }
    }
  }

  const SampleCityRow& RowFor(const std::string& form) {
    if (form == "military") return draw_.Pick(military_);
    if (form == "puertorico") return draw_.Pick(puertoRico_);
    // The && makes the extra draw only for general delivery; other forms reach the mainland pick
    // without it.
    if (form == "general" && draw_.Chance(10)) return draw_.Pick(puertoRico_);
    return draw_.Pick(mainland_);
  }

  // Builds one block in steps: the city row and last line, the delivery line with its expectation,
  // the irregular texts, then the printed lines and their order. The helpers write into b.expected
  // as they draw, and the later steps leave it alone, so it describes the address before it was
  // disturbed.
  AddressBlock Block(const std::string& form) {
    AddressBlock b;
    b.form = form;
    const SampleCityRow& row = RowFor(form);
    const bool plainState = form == "military" || form == "puertorico";

    // Last line: city, state (now and then written out), ZIP Code with or
    // without its add-on, or no ZIP Code.
    b.city = row.city;
    b.state = row.state;
    // at() throws std::out_of_range for a state the vocabulary lacks. PR must be there too,
    // because a general delivery block can take a Puerto Rico row and is not a plainState form.
    if (!plainState && draw_.Chance(8)) b.state = v_.stateNames.at(row.state);
    const std::size_t zipRoll = draw_.Below(100);
    // About 62 in 100 have five digits, 20 a hyphen and add-on, 8 nine digits run together, and
    // the remaining 10 keep zip empty.
    if (zipRoll < 62) {
      b.zip = row.zip;
    } else if (zipRoll < 82) {
      b.zip = row.zip + "-" + Digits(draw_.Between(1, 9999), 4);
    } else if (zipRoll < 90) {
      b.zip = row.zip + Digits(draw_.Between(1, 9999), 4);
    }

    std::string attention;  // a line of its own above the delivery line
    std::string unitLine;   // a separate unit or mailbox line
    DeliveryParts& parts = b.expected;
    if (form == "street") {
      b.deliveryLine = StreetLine(parts);
    } else if (form == "unit") {
      b.deliveryLine = StreetLine(parts);
      const std::string unit = UnitText(parts);
      // The expectation is the same whether the unit ends the delivery line or gets a line of its
      // own.
      if (draw_.Chance(60)) {
        b.deliveryLine = Join({b.deliveryLine, unit});
      } else {
        unitLine = unit;
      }
    } else if (form == "pmb") {
      b.deliveryLine = StreetLine(parts);
      // The unit is added before the PMB text, so a line with both reads like "12 OAK ST APT 4 PMB
      // 301".
      if (draw_.Chance(30)) b.deliveryLine = Join({b.deliveryLine, UnitText(parts)});
      parts.pmbNumber = std::to_string(draw_.Between(1, 9999));
      const std::string pmb = Join({"PMB", parts.pmbNumber});
      if (draw_.Chance(55)) {
        b.deliveryLine = Join({b.deliveryLine, pmb});
      } else {
        unitLine = pmb;
      }
    } else if (form == "pobox") {
      b.deliveryLine = BoxLine(parts);
    } else if (form == "rural") {
      b.deliveryLine = RouteLine(DeliveryKind::RuralRoute, {"RR", "RURAL ROUTE", "RFD", "R R"}, 30, parts);
    } else if (form == "highway") {
      b.deliveryLine = RouteLine(DeliveryKind::HighwayContract, {"HC", "HIGHWAY CONTRACT", "STAR ROUTE"}, 90, parts);
    } else if (form == "military") {
      b.deliveryLine = MilitaryLine(parts);
    } else if (form == "puertorico") {
      b.deliveryLine = PuertoRicoLine(parts);
      if (draw_.Chance(75)) {
        b.urbanization = Join({draw_.Chance(70) ? "URB" : "URBANIZACION", draw_.Pick(kUrbanizations)});
        // The expected urbanization includes its leading URB or URBANIZACION.
        parts.urbanization = b.urbanization;
      }
    } else if (form == "general") {
      b.deliveryLine = "GENERAL DELIVERY";
      parts.kind = DeliveryKind::GeneralDelivery;
      parts.street = b.deliveryLine;
    } else if (form == "firm") {
      b.firm = draw_.Pick(kFirms);
      if (draw_.Chance(75)) {
        b.deliveryLine = StreetLine(parts);
        if (draw_.Chance(30)) b.deliveryLine = Join({b.deliveryLine, UnitText(parts)});
      } else {
        b.deliveryLine = BoxLine(parts);
      }
    } else {  // attention
      if (draw_.Chance(30)) b.firm = draw_.Pick(kFirms);
      b.deliveryLine = draw_.Chance(85) ? StreetLine(parts) : BoxLine(parts);
      // Drawn before the choice below and dropped when the care-of phrase goes on the delivery
      // line, which then draws a person of its own. That phrase is not noted in the expectation.
      const std::string whom = Join({draw_.Chance(50) ? "ATTN" : "C/O", draw_.Pick(kPeople)});
      if (draw_.Chance(25)) {
        // A care-of phrase on the delivery line itself.
        b.deliveryLine = Join({b.deliveryLine, "C/O", draw_.Pick(kPeople)});
      } else {
        attention = whom;
      }
    }
    // At most one of the two is set: unitLine by the unit and pmb forms, attention by the
    // attention form.
    b.secondLine = !unitLine.empty() ? unitLine : attention;

    // Irregular texts within the delivery line, also in the field view: the
    // line written twice, or the last line repeated at its end.
    const std::size_t doubleRoll = draw_.Below(100);
    // One roll serves both cases, so a line is never both doubled and followed by the last line.
    // The expectation still describes the address once.
    if (doubleRoll < 3) {
      b.deliveryLine = Join({b.deliveryLine, b.deliveryLine});
    } else if (doubleRoll < 6) {
      b.deliveryLine = Join({b.deliveryLine, b.city, b.state, b.zip});
    }

    // The lines in their usual order; a separate unit line stands above or
    // below the delivery line.
    const bool unitAbove = draw_.Chance(50);
    std::vector<std::string> top, bottom;
    if (!b.firm.empty()) top.push_back(b.firm);
    if (!attention.empty()) top.push_back(attention);
    if (!b.urbanization.empty()) top.push_back(b.urbanization);
    if (!unitLine.empty() && unitAbove) top.push_back(unitLine);
    std::vector<std::string> lines = top;
    // The index of the delivery line, equal to the number of lines above it; the rotations below
    // rely on it. A unit line placed below does not change it.
    const std::size_t delivery = lines.size();
    lines.push_back(b.deliveryLine);
    if (!unitLine.empty() && !unitAbove) lines.push_back(unitLine);

    // The last line, now and then with a comma after the city or split over
    // two lines.
    const std::string cityText = draw_.Chance(10) ? b.city + "," : b.city;
    const std::string stateZip = Join({b.state, b.zip});
    // The split form uses the plain city, so the comma appears only when city and state share a
    // line.
    if (draw_.Chance(15)) {
      lines.push_back(b.city);
      lines.push_back(stateZip);
    } else {
      lines.push_back(Join({cityText, stateZip}));
    }

    // Lines in an unusual order.
    if (draw_.Chance(12)) {
      switch (draw_.Below(3)) {
        case 0:  // the first line (firm, attention, urbanization or unit) below the delivery line
          // Turns the lines from the top through the delivery line by one: firm, unit, delivery
          // becomes unit, delivery, firm. With nothing above the delivery line the order stays.
          if (delivery > 0) std::rotate(lines.begin(), lines.begin() + 1, lines.begin() + delivery + 1);
          break;
        case 1:  // an attention or firm line at the very bottom
          // An existing attention line is repeated and also keeps its earlier place; otherwise a
          // new ATTN line appears that no field of the block holds.
          lines.push_back(!attention.empty() ? attention : Join({"ATTN", draw_.Pick(kPeople)}));
          break;
        default:  // the delivery line on top
          // Moves the delivery line to the front and the lines above it down by one: firm, unit,
          // delivery becomes delivery, firm, unit.
          std::rotate(lines.begin(), lines.begin() + delivery, lines.begin() + delivery + 1);
          break;
      }
    }
    // A line given twice.
    if (draw_.Chance(5)) {
      const std::size_t at = draw_.Below(lines.size());
      // The copy lands directly beside its original. Passing an element of the same vector is
      // allowed here, since insert by const reference must cope with it.
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), lines[at]);
    }
    // Reordering and repeats touch only lines; firm, secondLine, city and the other fields keep
    // their values.
    b.lines = std::move(lines);
    return b;
  }

  const Vocabulary& v_;
  Draw draw_;
  std::vector<SampleCityRow> mainland_, military_, puertoRico_;
};

}  // namespace

std::vector<AddressBlock> GenerateAddressBlocks(std::size_t count, std::uint32_t seed) {
  // Built on the first call and kept for the life of the program, so the reference in each
  // BlockMaker stays valid. A new maker per call restarts the engine, and a larger count with the
  // same seed begins with the same blocks as a smaller one.
  static const Vocabulary vocabulary = BuildVocabulary();
  return BlockMaker(vocabulary, seed).Make(count);
}

}  // namespace testkit
