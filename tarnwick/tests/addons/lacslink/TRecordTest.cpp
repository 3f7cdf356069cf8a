// The new-address record: units applied with the left/right file, the
// packed key of the hashed tables, the confirmation by nine bit probes,
// and the delivery line with its vowel-dropping fit and route joins.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "addons/lacslink/record_tables.h"
#include "addons/lacslink/t_record.h"
#include "database/data_files/file_mapper.h"
#include "ncla_files.h"
#include "testing/lacslink_reverse9_writer.h"

namespace {

using ncla::TRecord;

// Fills the blank-padded fields of address records by hand, runs one step on them and compares the
// trimmed results. The steps build on each other: applying a unit changes the number or the
// secondary fields, those fields and the translated add-on form the packed key, and confirmation
// looks that key up in the bit table. Tests that need files write a set first and construct the
// record or translator afterwards; the delivery line needs no files. Cases that write several sets
// into one folder reset the library before each. Text longer than its field is cut here without
// notice.
template <std::size_t N>
void PutTField(std::array<char, N>& field, const std::string& text) {
  // Blanks go in first so that a shorter text leaves no earlier characters behind; the fields have
  // no terminator to mark their end.
  field.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), N), field.begin());
}

template <std::size_t N>
std::string TrimmedTField(const std::array<char, N>& field) {
  std::string text(field.data(), N);
  // In an all-blank field the search gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased and the result is empty. Leading blanks stay and would fail a comparison.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Pads to the eight characters of a unit field, so a short unit such as 0A reaches ApplyUnit with
// its blanks; a longer one would be cut.
std::string UnitChars(const std::string& text) {
  std::string unit = text;
  unit.resize(8, ' ');
  return unit;
}

class TRecordTest : public tarnwicktest::LacsLinkFilesTest {
 protected:
  void WriteSet(const testkit::LacsLinkAddressChangeSet& set) {
    testkit::WriteLacsLinkAddressChangeSet(set, folder.path());
  }
};

// A single letter is ambiguous: 12 with A can mean unit A or house number 12A. The left/right
// record of the ZIP+4 decides: R makes it a unit with a number sign, L or no record joins it to
// the number, and another indicator leaves the address alone. Halves, words and numbers are placed
// without consulting a side. Joining " 1/2" to 1234567 gives eleven characters, one more than the
// number field holds, so the last is lost.
TEST_F(TRecordTest, ApplyUnitPlacesTheUnit) {
  const struct {
    const char* name;
    std::string unit, primary, secondary;
    std::optional<char> side;  // the left/right record of 123451234; none: no record
    // False leaves out the left/right file altogether, which has to act like a file without a
    // matching record.
    bool file;
    std::string wantPrimary, wantDescriptor, wantSecondary;
    bool applied;
  } cases[] = {
      {"a letter on the right is a unit", "0A", "12", "", 'R', true, "12", "#", "A", true},
      {"a letter on the left joins the number", "0A", "12", "", 'L', true, "12A", "", "", true},
      {"a letter without a record joins the number", "A", "12", "", std::nullopt, true, "12A", "", "", true},
      {"a letter without the file joins the number", "A", "12", "", std::nullopt, false, "12A", "", "", true},
      {"another indicator changes nothing", "A", "12", "", 'X', true, "12", "", "", false},
      {"a number already ending in the letter", "A", "12A", "", 'R', true, "12A", "", "", false},
      {"a letter and no number", "A", "", "", 'R', true, "", "", "", false},
      {"a half", "1/2", "12", "", std::nullopt, true, "12 1/2", "", "", true},
      {"a half cut at ten characters", "1/2", "1234567", "", std::nullopt, true, "1234567 1/", "", "", true},
      {"a word without a number", "PH", "12", "7", std::nullopt, true, "12", "PH", "7", true},
      {"a number", "005", "12", "", std::nullopt, true, "12", "#", "5", true},
      {"a blank unit", "", "12", "", 'R', true, "12", "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tarnwicktest::ResetRecordLibrary();
    SetLacsLinkFolder(folder.path() + "/");
    ncla::UseLacsLinkFileNames();
    testkit::LacsLinkAddressChangeSet set;
    // A record for an unrelated ZIP+4 keeps the file from being empty, so the cases without a side
    // test a failed search and not an empty file.
    set.sides["100001000"] = 'R';
    if (c.side) set.sides["123451234"] = *c.side;
    if (!c.file) set.omitted = {"llk_leftrite.txt"};
    WriteSet(set);
    TRecord record(0);
    PutTField(record.primaryNumber, c.primary);
    PutTField(record.secondaryNumber, c.secondary);
    // The first nine of these twelve characters are the ZIP+4 whose side is looked up.
    PutTField(record.zip, "123451234567");
    record.ApplyUnit(UnitChars(c.unit).c_str());
    EXPECT_EQ(TrimmedTField(record.primaryNumber), c.wantPrimary);
    EXPECT_EQ(TrimmedTField(record.secondaryDescriptor), c.wantDescriptor);
    EXPECT_EQ(TrimmedTField(record.secondaryNumber), c.wantSecondary);
    // False goes with an unchanged address, as for a blank unit or a number that already ends in
    // the letter.
    EXPECT_EQ(record.UnitApplied(), c.applied);
  }
}

// Read the expected keys as 19 decimal digits: five of ZIP, four of add-on, seven of number and
// three for letters. For the plain number that is 12345 6789 0000012 000. A unit number is
// appended to the house number, so 12 with 0004 gives 0000124, and of a nine-digit number the last
// seven digits count.
TEST_F(TRecordTest, ThePackedKeyFollowsTheDeliveryPointKeyRules) {
  const struct {
    const char* name;
    std::string primary, descriptor, secondary, zip4;
    std::uint64_t key;
  } cases[] = {
      {"a plain number", "12", "", "", "123456789", 1234567890000012000ull},
      {"leading zeros", "0012", "", "", "123456789", 1234567890000012000ull},
      {"one digit is keyed as hundreds", "5", "", "", "123456789", 1234567890000500000ull},
      {"four equal digits are rewritten", "1111", "", "", "123456789", 1234567890002345000ull},
      {"nines are rewritten", "99995", "", "", "123456789", 1234567890056785000ull},
      {"a half is keyed as nine ninths", "12 1/2", "", "", "123456789", 1234567890001299000ull},
      {"letters from the right", "12AB", "", "", "123456789", 1234567890000012029ull},
      {"a unit number blanks the descriptor", "12", "APT", "0004", "123456789", 1234567890000124000ull},
      {"a descriptor alone keeps its letters", "12", "APT", "", "123456789", 1234567890000012452ull},
      {"a side word is its first letter", "12", "APT", "EAST", "123456789", 1234567890000012005ull},
      {"a unit half", "12", "", "1/2", "123456789", 1234567890001299000ull},
      {"the translated add-on", "12", "", "", "123451111", 1234500420000012000ull},
      {"a ZIP+4 with a letter has no add-on", "12", "", "", "12345678A", 1234500000000012000ull},
      {"seven digits at most", "123456789", "", "", "123456789", 1234567893456789000ull},
  };
  testkit::LacsLinkAddressChangeSet set;
  // Replaces the add-on 1111 by 0042 in the one case that carries this ZIP+4; the other cases have
  // no translation and keep their own four digits.
  set.translations["123451111"] = 42;
  WriteSet(set);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ncla::LcdKeyRecord record;
    PutTField(record.primary, c.primary);
    PutTField(record.descriptor, c.descriptor);
    PutTField(record.secondary, c.secondary);
    PutTField(record.zip4, c.zip4);
    ncla::Lcd translation(tarnwicktest::kLcdNumber, ncla::FileMapper::kProcessDefault);
    translation.BuildHashKey(record);
    std::uint64_t key = 0;
    // The key is stored with its most significant byte first. Nineteen decimal digits stay below
    // the 64-bit unsigned limit, so nothing is lost in the shift.
    for (const std::uint8_t byte : record.packedKey) key = (key << 8) | byte;
    EXPECT_EQ(key, c.key);
    // The writer's own key rules give the same bytes.
    const auto written = testkit::LacsLinkPointKey({c.zip4, c.primary, c.descriptor, c.secondary}, set.translations);
    // Writer and reader must agree byte for byte, because the confirmation table is filled with
    // the writer's keys and probed with the reader's.
    EXPECT_TRUE(std::equal(written.begin(), written.end(), record.packedKey.begin()));
  }
}

TEST_F(TRecordTest, TranslationGivesTheStoredAddOnOrTheOwnOne) {
  testkit::LacsLinkAddressChangeSet set;
  // 65535 has five digits and is cut to its first four, 6553, whereas 42 is filled with zeros to
  // 0042.
  set.translations = {{"123451111", 42}, {"123451112", 65535}};
  WriteSet(set);
  ncla::Lcd translation(tarnwicktest::kLcdNumber, ncla::FileMapper::kProcessDefault);
  const struct {
    std::string zip4, addOn;
    bool found;
  } cases[] = {{"123451111", "0042", true},
               {"123451112", "6553", true},
               {"123451113", "1113", false},
               {"12345111A", "0000", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zip4);
    // Exactly four characters are written and no terminator is expected, hence the explicit length
    // in the comparison. They are filled on failure too: with the ZIP+4's own digits, or with
    // zeros when it contains a letter.
    char addOn[4];
    EXPECT_EQ(translation.TranslateAddOn(c.zip4.c_str(), addOn), c.found);
    EXPECT_EQ(std::string(addOn, 4), c.addOn);
  }
}

TEST_F(TRecordTest, ConfirmationProbesTheBitTable) {
  for (const auto digest : {testkit::AddonDigest::kSha1, testkit::AddonDigest::kSha256}) {
    SCOPED_TRACE(digest == testkit::AddonDigest::kSha1 ? "SHA-1" : "SHA-256");
    tarnwicktest::ResetRecordLibrary();
    SetLacsLinkFolder(folder.path() + "/");
    ncla::UseLacsLinkFileNames();
    testkit::LacsLinkAddressChangeSet set;
    set.digest = digest;
    // With a translation in place the key must carry 0077 and not 1234, so confirmation works only
    // if the record translates the add-on as the writer did.
    set.translations["123451234"] = 77;
    set.confirmed = {{"123451234", "104", "", ""}, {"123451234", "200", "APT", "5"}};
    WriteSet(set);
    // The constructor flag picks the digest used for probing: 0 for SHA-1, 1 for SHA-256. It has
    // to match the kind the table was written with.
    const std::uint8_t sha2 = digest == testkit::AddonDigest::kSha256 ? 1 : 0;
    const auto record = [sha2](const std::string& primary, const std::string& secondary) {
      TRecord r(sha2);
      PutTField(r.primaryNumber, primary);
      PutTField(r.secondaryNumber, secondary);
      PutTField(r.zip, "123451234045");
      // The caller's unit is set on every record, including those asked with mode 0, where it must
      // have no influence: 104 is confirmed without it.
      PutTField(r.callerSecondary, "5");
      return r;
    };
    TRecord street = record("104", "");
    EXPECT_TRUE(street.IsConfirmed(0));
    TRecord zeros = record("0000000104", "");
    // Leading zeros drop out of the key, so this number probes the same bits as 104.
    EXPECT_TRUE(zeros.IsConfirmed(0));
    TRecord other = record("106", "");
    EXPECT_FALSE(other.IsConfirmed(0));
    // The unit is needed: mode 1 applies the caller's and keeps it.
    TRecord unit = record("200", "");
    EXPECT_FALSE(unit.IsConfirmed(0));
    // The order matters: mode 1 leaves the unit on the record, so asking with mode 0 afterwards
    // would no longer test the bare number. The set holds APT 5 while the record has only the 5; a
    // unit number blanks the descriptor in the key, so both give the same one.
    EXPECT_TRUE(unit.IsConfirmed(1));
    EXPECT_EQ(TrimmedTField(unit.secondaryNumber), "5");
    // The other digest kind confirms nothing.
    TRecord wrongKind(sha2 == 0 ? 1 : 0);
    PutTField(wrongKind.primaryNumber, "104");
    PutTField(wrongKind.zip, "123451234045");
    EXPECT_FALSE(wrongKind.IsConfirmed(0));
  }
}

// The address is in the set as confirmed, so the missing table alone causes the refusal, in both
// modes.
TEST_F(TRecordTest, WithoutTheBitTableNothingIsConfirmed) {
  testkit::LacsLinkAddressChangeSet set;
  set.confirmed = {{"123451234", "104", "", ""}};
  set.omitted = {"llk.hsa"};
  WriteSet(set);
  TRecord record(0);
  PutTField(record.primaryNumber, "104");
  PutTField(record.zip, "123451234045");
  EXPECT_FALSE(record.IsConfirmed(0));
  EXPECT_FALSE(record.IsConfirmed(1));
}

// The dropping cases show the limit: a line of 50 characters fits and one of 51 does not. With the
// street ending in YAEE, two vowels go, 52 becomes 50 and the A stays. With AVENUE and unit 12 the
// line starts at 53; dropping E and U leaves 51, the N stops it, and no line is built.
TEST(TRecordLineTest, TheDeliveryLineJoinsItsParts) {
  const struct {
    const char* name;
    std::string primary, pre, street, suffix, post, descriptor, secondary;
    std::string line;
    // The expected code is 0 for a line joined without loss, 4 for one that fits after losing
    // vowels, and 16 when no line results and the text is empty.
    std::int32_t status;
  } cases[] = {
      {"a street address", "12", "N", "MAIN", "ST", "SW", "APT", "5", "12 N MAIN ST SW APT 5", 0},
      {"a designator without its number is dropped", "12", "", "MAIN", "ST", "", "APT", "", "12 MAIN ST", 0},
      {"a designator that takes no number stays", "12", "", "MAIN", "ST", "", "BSMT", "", "12 MAIN ST BSMT", 0},
      {"a number without designator gets a number sign", "12", "", "MAIN", "ST", "", "", "5", "12 MAIN ST # 5", 0},
      {"a PO Box", "123", "", "PO BOX", "", "", "", "", "PO BOX 123", 0},
      {"a rural route with its box", "15", "", "RR 2", "", "", "", "", "RR 2 BOX 15", 0},
      {"a rural route with a suffix is an ordinary street", "15", "", "RR 2", "RD", "", "", "", "15 RR 2 RD", 0},
      {"a highway contract route without box", "", "", "HC 3", "", "", "", "", "HC 3", 0},
      {"a route word needs a blank or digit after it", "15", "", "RRX", "", "", "", "", "15 RRX", 0},
      {"leading blanks of the street go", "7", "", "  ELM", "", "", "", "", "7 ELM", 0},
      // Each of the next lines is 52 characters long before the fit.
      {"trailing vowels go until the line fits", "12345678", "NE", "ABCDEFGHIJKLMNOPQRSTUVWXYZEE", "BLVD", "SW", "",
       "1", "12345678 NE ABCDEFGHIJKLMNOPQRSTUVWXYZ BLVD SW # 1", 4},
      {"a consonant ends the dropping", "12345678", "NE", "ABCDEFGHIJKLMNOPQRSTUVWXYZEN", "BLVD", "SW", "", "1", "",
       16},
      {"vowels go only while the line is too long", "12345678", "NE", "ABCDEFGHIJKLMNOPQRSTUVWXYAEE", "BLVD", "SW", "",
       "1", "12345678 NE ABCDEFGHIJKLMNOPQRSTUVWXYA BLVD SW # 1", 4},
      {"AVENUE loses its E and its U", "12345678", "NE", "ABCDEFGHIJKLMNOPQRSTU AVENUE", "BLVD", "SW", "", "1",
       "12345678 NE ABCDEFGHIJKLMNOPQRSTU AVEN BLVD SW # 1", 4},
      {"and stops at its N", "12345678", "NE", "ABCDEFGHIJKLMNOPQRSTU AVENUE", "BLVD", "SW", "", "12", "", 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRecord record(0);
    PutTField(record.primaryNumber, c.primary);
    PutTField(record.preDirectional, c.pre);
    PutTField(record.streetName, c.street);
    PutTField(record.suffix, c.suffix);
    PutTField(record.postDirectional, c.post);
    PutTField(record.secondaryDescriptor, c.descriptor);
    PutTField(record.secondaryNumber, c.secondary);
    // Filling the fields alone leaves the status at not built; it changes only with the call
    // below.
    EXPECT_EQ(record.LineStatus(), ncla::kLineNotBuilt);
    record.BuildDeliveryLine();
    EXPECT_EQ(TrimmedTField(record.deliveryLine), c.line);
    EXPECT_EQ(record.LineStatus(), c.status);
    // A shortened line counts as built, so a caller who needs the full street name has to look at
    // the status as well.
    EXPECT_EQ(record.IsLineBuilt(), c.status != ncla::kLineTooLong);
  }
}

}  // namespace
