// The five name parts through the module as the batch task runs them: parsed
// into tokens, optionally re-cased, and written back with the join rule.
#include <gtest/gtest.h>

#include <string>

#include "nameparsing/NameParsingModule.h"

namespace {

using namespace NameParsingModule;

// Stands for "no casing step" in the case table; NormalisePart turns it into an empty optional, so
// it never reaches the module as a mode.
constexpr int kNoCasing = -1;

const CNameParsingModule& InitializedModule() {
  // Built once on first use and never deleted, so the tests share one filled word map instead of
  // loading the vocabulary for each case.
  static CNameParsingModule* module = [] {
    auto* built = new CNameParsingModule();
    built->Initialize(0);
    return built;
  }();
  return *module;
}

enum class NamePart { Salutation, First, Middle, Last, Suffix };

// One part filled with the text, the other four empty; returns that part.
std::string NormalisePart(NamePart part, const std::string& text, int mode) {
  CParsedName name;
  switch (part) {
    case NamePart::Salutation: name.AddSalutation(text); break;
    case NamePart::First: name.SetFirstName(text); break;
    case NamePart::Middle: name.SetMiddleName(text); break;
    case NamePart::Last: name.SetLastName(text); break;
    case NamePart::Suffix: name.AddSuffix(text); break;
  }
  // An empty optional and an unlisted mode such as 5 are different inputs, though the table
  // expects both to leave the letters as they are.
  NormaliseName(InitializedModule(), name, mode == kNoCasing ? std::nullopt : std::optional<int>(mode));
  switch (part) {
    case NamePart::Salutation: return name.GetSalutationText();
    case NamePart::First: return name.GetFirstName();
    case NamePart::Middle: return name.GetMiddleName();
    case NamePart::Last: return name.GetLastName();
    case NamePart::Suffix: return name.GetSuffixText();
  }
  // Reached only for a value outside the enum, since each case above returns.
  return {};
}

// One row: the text goes into the given part, and expected is what the same part holds afterwards.
struct PartCase {
  NamePart part;
  const char* text;
  int mode;
  const char* expected;
};

TEST(NameParsingModuleTest, PartsComeBackNormalisedAndCased) {
  using P = NamePart;
  // Modes 0, 1 and 2 are expected to give upper, lower and proper case. "smith,jr" becomes three
  // tokens, and the join puts a blank after the comma but none before it. "M/M" alone stays "M /
  // M", because the rewrite needs a blank after it and trimming leaves none. Casing changes ASCII
  // letters only, so the accented capital in the name written with \xC3\x89 survives mode 1.
  const PartCase cases[] = {
      {P::First, "  john   PAUL  ", kNoCasing, "john PAUL"},
      {P::First, "  john   PAUL  ", 0, "JOHN PAUL"},
      {P::First, "  john   PAUL  ", 1, "john paul"},
      {P::First, "  john   PAUL  ", 2, "John Paul"},
      {P::First, "  john   PAUL  ", 5, "john PAUL"},
      {P::Last, "smith,jr", kNoCasing, "smith, jr"},
      {P::Last, "smith,jr", 2, "Smith, jr"},
      {P::Last, "o'neil-smith", 2, "O'Neil-Smith"},
      {P::Last, "mcdonald", 2, "McDonald"},
      {P::Last, "VAN DER BERG", 2, "Van Der Berg"},
      {P::Last, "de la cruz", 2, "De La Cruz"},
      {P::Last, "o'brien", 2, "O'Brien"},
      {P::Last, "o'neil's", 2, "O'Neil's"},
      {P::Last, "mcdonald-mcintyre", 2, "McDonald-McIntyre"},
      {P::Last, "macdonald", 2, "Macdonald"},
      {P::Last, "mc", 2, "Mc"},
      {P::Last, "o'", 2, "O'"},
      {P::Last, "d'arcy", 2, "D'Arcy"},
      {P::Last, "Smith - Jones", 2, "Smith-Jones"},
      {P::Last, "Smith  -jones", 2, "Smith -jones"},
      {P::Last, "SMITH OF YORK", 2, "Smith of York"},
      {P::Last, "SMITH AND SONS", 2, "Smith and Sons"},
      {P::First, "jean-luc", 2, "Jean-Luc"},
      {P::First, "J.R.", kNoCasing, "J. R."},
      {P::First, "j.r.", 2, "J. R."},
      {P::First, "A&B", kNoCasing, "A & B"},
      {P::First, "john v", 2, "John v"},
      {P::First, "I", 1, "i"},
      {P::First, "\xC3\x89MILE jos\xC3\xA9", 2, "\xC3\x89mile Jos\xC3\xA9"},
      {P::First, "\xC3\x89MILE", 1, "\xC3\x89mile"},
      {P::Salutation, "M/M", kNoCasing, "M / M"},
      {P::Salutation, "M/M", 2, "M / M"},
      {P::Salutation, "M/M SMITH", kNoCasing, "MR and MRS SMITH"},
      {P::Salutation, "M/M SMITH", 2, "Mr and Mrs Smith"},
      {P::Salutation, "M/M SMITH", 0, "MR AND MRS SMITH"},
      {P::Salutation, "Mr and Mrs", 1, "mr and mrs"},
      {P::Salutation, "Mr and Mrs", 5, "Mr and Mrs"},
      {P::Salutation, "MR", 2, "Mr"},
      {P::Salutation, "C/O", kNoCasing, "C / O"},
      {P::Salutation, "chaplain first lieutenant", 2, "Chaplain First Lieutenant"},
      {P::Suffix, "Ph.D.", kNoCasing, "PhD."},
      {P::Suffix, "Ph.D.", 2, "PhD"},
      {P::Suffix, "Ed.D.", 2, "EdD"},
      {P::Suffix, "iii", 2, "III"},
      {P::Suffix, "ii", 2, "II"},
      {P::Suffix, "iv", 2, "IV"},
      {P::Suffix, "jr.", 2, "jr."},
      {P::Suffix, "the 3rd", 2, "the 3rd"},
      {P::Suffix, "jr.", 0, "JR."},
      {P::Middle, "-smith", 2, "-smith"},
      {P::Middle, "  ", 2, ""},
  };
  for (const PartCase& c : cases) {
    // The message names text, mode and part, since one loop runs the whole table and the line
    // number would not tell the cases apart.
    EXPECT_EQ(NormalisePart(c.part, c.text, c.mode), c.expected)
        << '"' << c.text << "\" in mode " << c.mode << " (part " << static_cast<int>(c.part) << ")";
  }
}

// Follows one name through all steps: parse, look at the tokens, apply the case, write back. It
// then reuses the same token object for an empty name.
TEST(NameParsingModuleTest, EachPartKeepsItsOwnTokens) {
  CParsedName name;
  name.AddSalutation("dr");
  name.SetFirstName("ann");
  // VAN DER is a two-word key, but here its words lie in different parts. They must not be joined
  // across that border, so the middle name has one token and the last name two.
  name.SetMiddleName("van");
  name.SetLastName("der berg");
  name.AddSuffix("md");
  CIntermediateName tokens;
  InitializedModule().ParseName(name, CNameParseOptions(), tokens);
  EXPECT_EQ(tokens.GetSalutationCount(), 1);
  EXPECT_EQ(tokens.GetMiddleNameCount(), 1);
  EXPECT_EQ(tokens.GetLastNameCount(), 2);
  CNameToken token;
  tokens.GetSuffixToken(0, token);
  EXPECT_EQ(token.WordInfo().kinds, SuffixWord);
  // Casing works on the stored tokens, so the word info found while parsing is at hand and no
  // second lookup is needed here.
  tokens.ApplyCase(NameCase::Proper);
  tokens.GetSalutationToken(0, token);
  EXPECT_EQ(token.GetText(), "Dr");
  EXPECT_EQ(token.GetKey(), "DR");  // casing leaves the key
  // Replaces the old texts: the salutation reads "Dr" and not "dr" followed by "Dr". The suffix
  // "md" keeps its small letters in proper case.
  name.AssignFromIntermediate(tokens);
  EXPECT_EQ(name.GetSalutationText() + "|" + name.GetFirstName() + "|" + name.GetMiddleName() + "|" +
                name.GetLastName() + "|" + name.GetSuffixText(),
            "Dr|Ann|Van|Der Berg|md");

  CParsedName empty;
  // The tokens still hold the name from above, so the zero counts show that ParseName empties its
  // output before filling it.
  InitializedModule().ParseName(empty, CNameParseOptions(), tokens);
  EXPECT_EQ(tokens.GetSalutationCount() + tokens.GetFirstNameCount() + tokens.GetMiddleNameCount() +
                tokens.GetLastNameCount() + tokens.GetSuffixCount(),
            0);
  empty.AssignFromIntermediate(tokens);
  EXPECT_EQ(empty.GetSalutationText() + empty.GetFirstName() + empty.GetLastName() + empty.GetSuffixText(), "");
}

TEST(NameParsingModuleTest, JoinRuleKeepsCommasOnTheWordBefore) {
  EXPECT_EQ(JoinNamePieces({"Smith", ",", "Jr"}), "Smith, Jr");
  // A leading comma has nothing to stick to, and the piece after it still gets its blank.
  EXPECT_EQ(JoinNamePieces({",", "A"}), ", A");
  EXPECT_EQ(JoinNamePieces({"A", "", "B"}), "A B");
  // Only the first character of a piece decides, so ",x" also follows without a blank.
  EXPECT_EQ(JoinNamePieces({"A", ",x", "B"}), "A,x B");
  EXPECT_EQ(JoinNamePieces({}), "");
}

TEST(NameParsingModuleTest, InitializeBuildsTheMap) {
  // A module of its own, because the shared one is already initialized when it is first handed
  // out.
  CNameParsingModule module;
  EXPECT_FALSE(module.IsInitialized());
  EXPECT_FALSE(module.WordMap().IsBuilt());
  EXPECT_EQ(module.Initialize(0), 0);
  EXPECT_TRUE(module.IsInitialized());
  EXPECT_TRUE(module.WordMap().IsBuilt());
}

}  // namespace
