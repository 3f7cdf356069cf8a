#pragma once
// Semantic ids of the words that the parsing rules name. Ids are fixed by the
// string table: every release gives these words the same id.

namespace AddressMatching::Parsing::WordId {

constexpr int Delivery = 799;     // DELIVERY (GENERAL DELIVERY)
constexpr int Department = 808;   // DEPARTMENT, unit designator
constexpr int Floor = 1125;       // FLOOR, unit designator
constexpr int Pmb = 1982;         // PMB, private mailbox
constexpr int Unit = 2475;        // UNIT, unit designator (also military)
constexpr int Upper = 2485;       // UPPER, unit designator without a number

}  // namespace AddressMatching::Parsing::WordId
