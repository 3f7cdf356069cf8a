// The delivery-point key of an address: equal keys for the spellings the
// key rules join (leading zeros, one-digit primaries, repeated digits,
// fractions, side words as units), different keys otherwise, and the same
// key and digest as the writer's own reading of the rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "addons/dpv/acquisition.h"
#include "addons/dpv/data_set_checks.h"
#include "testing/dpv_set_writer.h"
#include "testing/translation_table_writer.h"

namespace {

// Fills address records, has dpv::BuildDeliveryPointKey turn them into keys, and compares those
// keys with each other, with the keys of a separate implementation in testkit, and with numbers
// written out by hand. KeyOf is the shared path: it pads the fields, builds the key and folds its
// bytes into one integer. The translation table is optional and replaces the add-on of the ZIP
// codes it lists. The digest comparison also switches the global digest kind, which has to be put
// back afterwards.
template <std::size_t N>
void FillKeyField(std::array<char, N>& field, const std::string& text) {
  // Record fields are padded with spaces and have no terminator. Text longer than the field is cut
  // at N characters by the copy below.
  field.fill(' ');
  std::memcpy(field.data(), text.data(), std::min(N, text.size()));
}

// A null translation leaves the add-on as it is in the address.
std::uint64_t KeyOf(const testkit::DpvAddressFields& address, const dpv::Lcd* translation = nullptr) {
  DpvDetailRecord record;
  FillKeyField(record.zip4Text, address.zip4);
  FillKeyField(record.primaryNumber, address.primary);
  FillKeyField(record.unitDesignator, address.designator);
  FillKeyField(record.unitNumber, address.secondary);
  dpv::BuildDeliveryPointKey(record, translation);
  std::uint64_t key = 0;
  // The first byte of the key ends up highest, so bytes 0x12 and 0x34 give 0x1234, and the result
  // can be compared with a plain decimal constant.
  for (std::uint8_t byte : record.deliveryPointKey) key = key << 8 | byte;
  return key;
}

// Pairs with same set to false matter as much as the others: they catch a rule that joins too
// much.
struct KeyPair {
  testkit::DpvAddressFields a;
  testkit::DpvAddressFields b;
  bool same;
};

TEST(DpvDeliveryPointKeyTest, SpellingsTheRulesJoin) {
  // A run of one digit takes the key of a counting run, but not the same one for each digit: 1111
  // joins 2345 and 66661 joins 23451, while 9999 joins 5678. Among the units, side words join
  // their first letter, yet UPPER and LOWER stay apart.
  const std::vector<KeyPair> pairs = {
      {{"152010001", "5", "", ""}, {"152010001", "500", "", ""}, true},
      {{"152010001", "0123", "", ""}, {"152010001", "123", "", ""}, true},
      {{"152010001", "  123", "", ""}, {"152010001", "123", "", ""}, true},
      {{"152010001", "1111", "", ""}, {"152010001", "2345", "", ""}, true},
      {{"152010001", "66661", "", ""}, {"152010001", "23451", "", ""}, true},
      {{"152010001", "9999", "", ""}, {"152010001", "5678", "", ""}, true},
      {{"152010001", "10 1/2", "", ""}, {"152010001", "10 9/9", "", ""}, true},
      {{"152010001", "10 1/2", "", ""}, {"152010001", "10 1/3", "", ""}, false},
      {{"152010001", "10", "APT", "EAST"}, {"152010001", "10", "", "E"}, true},
      {{"152010001", "10", "", "WEST"}, {"152010001", "10", "", "W"}, true},
      {{"152010001", "10", "", "UPPER"}, {"152010001", "10", "", "LOWER"}, false},
      {{"152010001", "10", "APT", "1/2"}, {"152010001", "10", "", "9/9"}, true},
      {{"152010001", "10", "APT", "007"}, {"152010001", "10", "STE", "7"}, true},
      {{"152010001", "10", "APT", ""}, {"152010001", "10", "STE", ""}, false},
      {{"152010001", "10", "", "A"}, {"152010001", "10", "", "B"}, false},
      {{"152010001", "10", "", "AB"}, {"152010001", "10", "", "BA"}, false},
      {{"152010001", "10", "", ""}, {"152010002", "10", "", ""}, false},
      // Only the last seven digits are kept.
      {{"152010001", "12345678", "", ""}, {"152010001", "2345678", "", ""}, true},
  };
  for (const KeyPair& p : pairs) {
    SCOPED_TRACE(p.a.primary + "|" + p.a.secondary + " vs " + p.b.primary + "|" + p.b.secondary);
    // Comparing the equality itself with the wanted result lets one line check both kinds of pair.
    EXPECT_EQ(KeyOf(p.a) == KeyOf(p.b), p.same);
  }
}

TEST(DpvDeliveryPointKeyTest, KeysAndDigestsMatchTheWriters) {
  const std::vector<std::uint8_t> table = testkit::TranslationTableBytes({{152010005, 77}, {900011234, 9}});
  // The table is declared first, so its bytes outlive the translation built over them.
  const dpv::Lcd translation(table.data(), static_cast<std::uint32_t>(table.size()));
  const std::vector<testkit::DpvAddressFields> addresses = {
      {"152010001", "123", "", ""},       {"152010005", "5", "", ""},         {"900011234", "77A", "APT", "3C"},
      {"900011234", "1/2", "", ""},       {"021340000", "12 1/2", "UNIT", "EAST"}, {"123456789", "N123W456", "", "1"},
      {"152010001", "0", "", "0"},        {"152010001", "ABCDEFGHIJ", "BLDG", "KLMNOPQRST"},
  };
  for (const auto& address : addresses) {
    SCOPED_TRACE(address.primary);
    // The pairs repeat those in the table above and must stay in step with it, or the two sides
    // would translate differently.
    const std::string addOn = testkit::DpvTranslatedAddOn({{152010005, 77}, {900011234, 9}}, address.zip4);
    EXPECT_EQ(KeyOf(address, &translation), testkit::DpvDeliveryPointKey(address, addOn));
    // The digest input is the writer's key, not the one under test, so a digest failure points at
    // the digest and not at the key.
    const auto bytes = testkit::DpvKeyBytes(testkit::DpvDeliveryPointKey(address, addOn));
    for (const bool sha256 : {false, true}) {
      // DpvDigest takes its kind from this global, while the writer is told its kind by argument.
      dpv::DpvUsesSha256 = sha256;
      const KeyDigestBytes ours = dpv::DpvDigest(bytes.data(), bytes.size());
      const testkit::DpvDigest theirs = testkit::DpvKeyDigest(
          bytes.data(), bytes.size(), sha256 ? testkit::AddonDigest::kSha256 : testkit::AddonDigest::kSha1);
      // Compares as many bytes as our digest has.
      EXPECT_TRUE(std::equal(ours.begin(), ours.end(), theirs.begin()));
    }
  }
  // The loop ends with the flag set to true, and later tests in the same process share it.
  dpv::DpvUsesSha256 = false;
}

TEST(DpvDeliveryPointKeyTest, TheKeyHoldsZipAddOnDigitsAndLetters) {
  // 15201 0077 0000123, letters: first met from the end B (2), then A (1).
  const std::vector<std::uint8_t> table = testkit::TranslationTableBytes({{152010005, 77}});
  const dpv::Lcd translation(table.data(), static_cast<std::uint32_t>(table.size()));
  // The add-on 0005 is translated to 0077 and 123 is widened to seven digits. The last three
  // digits hold the letters: B counts 2 and A counts 27, which gives 029. With the letters swapped
  // it would be 27 * 2 + 1 = 55, so their order shows in the key.
  EXPECT_EQ(KeyOf({"152010005", "123", "", "AB"}, &translation), 1520100770000123ull * 1000 + 27 * 1 + 2);
  // 0001 is not in the table and stays. Without letters the last three digits are 000.
  EXPECT_EQ(KeyOf({"152010001", "123", "", ""}, &translation), 1520100010000123ull * 1000);
  // An add-on with a letter in it becomes 0000, and the ZIP code before it is kept.
  EXPECT_EQ(KeyOf({"15201000X", "123", "", ""}, &translation), 1520100000000123ull * 1000);
}

}  // namespace
