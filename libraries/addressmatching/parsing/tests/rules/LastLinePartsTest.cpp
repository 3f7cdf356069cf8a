// The parsed last line: its values, its reset, what the last-line
// information copies of it, and the split of last lines into city, state,
// ZIP Code and add-on.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "ParseSupport.h"
#include "SampleTable.h"
#include "datafiles/LastLineInfo.h"
#include "parsing/LastLineParts.h"
#include "parsing/TokenListProcessor.h"

namespace {

namespace P = AddressMatching::Parsing;
namespace DF = AddressMatching::DataFiles;
namespace ids = testkit::sample_ids;
using parsesupport::Tokens;

// Tokenizes the line and hands back its available words, so the indexes used with this list count
// those words from zero: in "SPRINGFIELD IL 62701 1234" the ZIP Code is word 2. A "#" is left out
// and takes no index.
P::CAvailableTokenList ListOf(const std::string& line) { return Tokens(line).GetAvailableTokens(); }

// One text goes through both the ZIP Code and the add-on setter. The expected values are separate
// because the setters accept different lengths.
struct ValueCase {
  const char* text;
  std::int32_t zipValue;
  std::int32_t addOnValue;
};

// A value is read from digit texts of up to five characters for the ZIP Code and up to four for
// the add-on; anything else counts as 0. The length is that of the text, not of the number:
// "01234" is 1234 as a ZIP Code but 0 as an add-on, while "0042" is 42 as both.
TEST(LastLinePartsTest, ValuesOnlyFromDigitTextsOfTheirLength) {
  const ValueCase cases[] = {
      {"12345", 12345, 12345 > 9999 ? 0 : 12345}, {"123456", 0, 0}, {"01234", 1234, 0}, {"0042", 42, 42},
      {"7", 7, 7},                                  {"12A", 0, 0},    {"", 0, 0},         {"-123", 0, 0},
  };
  for (const ValueCase& c : cases) {
    // New parts for each text, so a 0 can't be a value left by the text before.
    P::CLastLineParts parts;
    parts.SetZip(P::CParseToken(std::string(c.text)));
    parts.SetAddOn(P::CParseToken(std::string(c.text)));
    EXPECT_EQ(parts.GetZipValue(), c.zipValue) << c.text;
    EXPECT_EQ(parts.GetAddOnValue(), c.addOnValue) << c.text;
    // The text is kept even where its value is 0: "12A" reads back as "12A". A caller can't take a
    // value of 0 to mean that no text was given.
    EXPECT_EQ(parts.GetTokenText(), c.text);
    EXPECT_EQ(parts.GetAddOnText(), c.text);
  }
}

TEST(LastLinePartsTest, ClearEmptiesEverything) {
  sampletable::LoadSample();
  const P::CAvailableTokenList tokens = ListOf("SPRINGFIELD IL 62701 1234");
  P::CLastLineParts parts;
  // Ranges name their first and last word, both included: 0 to 0 is the one word SPRINGFIELD, and
  // 2 to 3 below gives "62701 1234".
  parts.SetCity(tokens, 0, 0);
  // The state id is handed in beside the words, so the id and the text are two separate values
  // that the caller must keep in step.
  parts.SetState(tokens, ids::kIllinois, 1, 1);
  parts.SetRemainder(tokens, 2, 3);
  // Words 2 and 3 are already in the remainder. The ZIP Code and add-on are stored apart from it
  // and don't take the words away from it.
  parts.SetZip(tokens.GetAt(2));
  parts.SetAddOn(tokens.GetAt(3));
  EXPECT_EQ(parts.GetCityText(), "SPRINGFIELD");
  EXPECT_EQ(parts.GetStateText(), "IL");
  EXPECT_EQ(parts.GetRemainderText(), "62701 1234");
  EXPECT_EQ(parts.GetStateId(), ids::kIllinois);

  parts.Clear();
  // No state is -1, not 0.
  EXPECT_EQ(parts.GetStateId(), -1);
  EXPECT_EQ(parts.GetCityText(), "");
  EXPECT_EQ(parts.GetStateText(), "");
  EXPECT_EQ(parts.GetRemainderText(), "");
  EXPECT_EQ(parts.GetTokenText(), "");
  EXPECT_EQ(parts.GetZipValue(), 0);
  EXPECT_EQ(parts.GetAddOnValue(), 0);
  EXPECT_TRUE(parts.GetZipKey().IsEmpty());
}

// The two words have indexes 0 and 1, so the range 1 to 2 ends one past the list. SetCity lets the
// error of the list's own range copy through to its caller unchanged.
TEST(LastLinePartsTest, BadRangeRaisesTheListError) {
  const P::CAvailableTokenList tokens = ListOf("SPRINGFIELD IL");
  P::CLastLineParts parts;
  try {
    parts.SetCity(tokens, 1, 2);
    // Reached only when SetCity returns normally. An exception of another type isn't caught below
    // and fails the test as well.
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Out of range value in \"CAvailableTokenList::CopyRangeTo\".");
  }
}

TEST(LastLinePartsTest, LastLineInformationCopiesTheParts) {
  sampletable::LoadSample();
  P::CTokenListProcessor processor;
  P::CLastLineParts parts;
  // The words keep the case they were typed in: the city reads back as "Springfield", not in
  // capitals. The single word "62701-1234" yields both the ZIP Code 62701 and the add-on 1234.
  processor.ParseLastLine(Tokens("Springfield IL 62701-1234"), parts);

  DF::CLastLineInfo info;
  info.ResolveFromParsed(parts, nullptr, nullptr);
  EXPECT_EQ(info.GetCityText(), "Springfield");
  EXPECT_EQ(info.GetStateText(), "IL");
  EXPECT_EQ(info.GetParsedStateId(), ids::kIllinois);
  EXPECT_EQ(info.GetZipText(), "62701");
  EXPECT_EQ(info.GetZipValue(), 62701);
  EXPECT_EQ(info.GetAddOnText(), "1234");
  EXPECT_EQ(info.GetAddOnNumber(), 1234);
  EXPECT_FALSE(info.HasUnsetZipKey());
  EXPECT_FALSE(info.IsCityEmpty());

  // A copy of the information keeps its own copy of the parts.
  DF::CLastLineInfo copy = info;
  // Clearing the source parts after the information was resolved and copied shows that the copy
  // doesn't read them any more.
  parts.Clear();
  EXPECT_EQ(copy.GetCityText(), "Springfield");
  // Clone takes the state id for the new object from its argument. The parts were just cleared and
  // have -1, yet the clone answers Texas while its city stays empty.
  const auto other = parts.Clone(ids::kTexas);
  EXPECT_EQ(other->GetStateId(), ids::kTexas);
  EXPECT_TRUE(other->IsGroupEmpty(DF::ILastLineParts::City));
}

// A last line of other parts than the parser's.
class OtherParts final : public DF::ILastLineParts {
 public:
  // The state id is ignored, because parts of this kind answer -1 whatever they were cloned with.
  std::unique_ptr<DF::ILastLineParts> Clone(std::int32_t) const override { return std::make_unique<OtherParts>(); }
  // The same marker text for every group, so that a caller's answer of "OTHER" can only come from
  // parts of this kind.
  std::string GetGroupText(Group) const override { return "OTHER"; }
  bool IsGroupEmpty(Group) const override { return false; }
  DF::CNormStringKeyList GetGroupKeys(Group) const override { return {}; }
  AddressMatching::DataTypes::CPhoneticKey GetGroupPhoneticKey(Group) const override { return {}; }
  std::int32_t GetStateId() const override { return -1; }
  std::string GetZipText() const override { return std::string(); }
  DF::CNormStringKey GetZipKey() const override { return {}; }
  std::int32_t GetZipValue() const override { return 0; }
  std::string GetAddOnText() const override { return std::string(); }
  DF::CNormStringKey GetAddOnKey() const override { return {}; }
  std::int32_t GetAddOnValue() const override { return 0; }
};

TEST(LastLinePartsTest, CopiesGoIntoPartsOfTheirOwnKindOnly) {
  sampletable::LoadSample();
  P::CTokenListProcessor processor;
  P::CLastLineParts parts;
  processor.ParseLastLine(Tokens("Springfield IL 62701-1234"), parts);
  P::CLastLineParts target;
  processor.ParseLastLine(Tokens("AUSTIN TX"), target);
  // The target already holds another parsed line, and all of it has to be replaced. The state id
  // comes from the argument, not from the source, so the text is "IL" while the id is that of
  // Texas.
  ASSERT_TRUE(parts.CopyTo(target, ids::kTexas));
  EXPECT_EQ(target.GetCityText(), "Springfield");
  EXPECT_EQ(target.GetStateText(), "IL");
  EXPECT_EQ(target.GetStateId(), ids::kTexas);
  EXPECT_EQ(target.GetZipValue(), 62701);
  EXPECT_EQ(target.GetAddOnValue(), 1234);
  EXPECT_EQ(target.GetGroupPhoneticKey(DF::ILastLineParts::City), parts.GetCity().GetPhoneticKey());

  OtherParts other;
  // A target of another class is refused with false instead of an exception, so callers must check
  // the result before they use the target.
  EXPECT_FALSE(parts.CopyTo(other, ids::kTexas));
  EXPECT_EQ(other.GetGroupText(DF::ILastLineParts::City), "OTHER");
}

TEST(LastLinePartsTest, AResolutionReadsOnlyTheLastPartsItWasGiven) {
  sampletable::LoadSample();
  P::CTokenListProcessor processor;
  P::CLastLineParts first;
  processor.ParseLastLine(Tokens("Springfield IL 62701-1234"), first);
  P::CLastLineParts second;
  processor.ParseLastLine(Tokens("AUSTIN TX"), second);

  DF::CLastLineInfo info;
  info.ResolveFromParsed(first, nullptr, nullptr);
  // The second resolution replaces the first completely. "AUSTIN TX" has no ZIP Code, so a
  // leftover 62701 or 1234 would show in the checks of the ZIP key and the add-on below.
  info.ResolveFromParsed(second, nullptr, nullptr);
  first.Clear();
  EXPECT_EQ(info.GetCityText(), "AUSTIN");
  EXPECT_EQ(info.GetStateText(), "TX");
  EXPECT_EQ(info.GetParsedStateId(), ids::kTexas);
  EXPECT_TRUE(info.HasUnsetZipKey());
  EXPECT_EQ(info.GetAddOnText(), "");

  // Parts of another kind replace the copy; a reset leaves no parts.
  info.ResolveFromParsed(OtherParts(), nullptr, nullptr);
  // The OtherParts temporary is destroyed at the end of the statement above, so this text has to
  // come from a copy the information owns.
  EXPECT_EQ(info.GetCityText(), "OTHER");
  info.Reset();
  EXPECT_TRUE(info.IsCityEmpty());
  EXPECT_EQ(info.GetCityText(), "");
  EXPECT_EQ(info.GetParsedStateId(), -1);
  // These parts were cleared further up. Resolving from empty parts after a reset is allowed and
  // gives an empty city and a ZIP value of 0.
  info.ResolveFromParsed(first, nullptr, nullptr);
  EXPECT_TRUE(info.IsCityEmpty());
  EXPECT_EQ(info.GetZipValue(), 0);
}

// Parts parsed into the object the information keeps resolve as a copy of
// them does; the kept object stays the same across resolutions, and only an
// information that keeps none takes one.
TEST(LastLinePartsTest, PartsParsedWhereTheInformationKeepsThem) {
  sampletable::LoadSample();
  P::CTokenListProcessor processor;
  DF::CLastLineInfo inPlace;
  EXPECT_EQ(inPlace.GetKeptParts(), nullptr);
  // The information takes over ownership here. The raw pointer fetched next only observes the
  // object and must not be deleted.
  inPlace.KeepParts(std::make_unique<P::CLastLineParts>());
  DF::ILastLineParts* const kept = inPlace.GetKeptParts();
  ASSERT_NE(kept, nullptr);
  // With an object already kept, the one handed in isn't adopted. Pointers taken from GetKeptParts
  // before this call therefore stay valid.
  inPlace.KeepParts(std::make_unique<P::CLastLineParts>());
  EXPECT_EQ(inPlace.GetKeptParts(), kept);
  // Nothing resolved yet: the kept object answers nothing.
  EXPECT_TRUE(inPlace.IsCityEmpty());

  // Fuller lines come before shorter ones on purpose of the comparison: after "62701-1234" the
  // line "AUSTIN TX" must show no ZIP Code, and the empty line must leave nothing of "62701".
  for (const char* line : {"Springfield IL 62701-1234", "AUSTIN TX", "62701", "", "Chicago Illinois 60601"}) {
    // The cast to a reference throws std::bad_cast if the kept object is of another class, so the
    // parse can't go into the wrong kind of parts.
    auto& parts = dynamic_cast<P::CLastLineParts&>(*inPlace.GetKeptParts());
    processor.ParseLastLine(Tokens(line), parts);
    // Source and kept object are the same here. Resolving must not empty its own copy before
    // reading the source, or every value would be lost.
    inPlace.ResolveFromParsed(parts, nullptr, nullptr);

    // The same line takes the ordinary way, through parts and an information of its own, to give
    // the answers to compare with.
    P::CLastLineParts own;
    processor.ParseLastLine(Tokens(line), own);
    DF::CLastLineInfo copied;
    copied.ResolveFromParsed(own, nullptr, nullptr);

    EXPECT_EQ(inPlace.GetKeptParts(), kept) << line;
    EXPECT_EQ(inPlace.GetCityText(), copied.GetCityText()) << line;
    EXPECT_EQ(inPlace.GetStateText(), copied.GetStateText()) << line;
    EXPECT_EQ(inPlace.GetParsedStateId(), copied.GetParsedStateId()) << line;
    EXPECT_EQ(inPlace.GetZipText(), copied.GetZipText()) << line;
    EXPECT_EQ(inPlace.GetZipValue(), copied.GetZipValue()) << line;
    EXPECT_EQ(inPlace.GetAddOnText(), copied.GetAddOnText()) << line;
    EXPECT_EQ(inPlace.IsCityEmpty(), copied.IsCityEmpty()) << line;
    EXPECT_EQ(inPlace.HasUnsetZipKey(), copied.HasUnsetZipKey()) << line;
  }

  // Parts given from elsewhere are copied into the kept object.
  P::CLastLineParts other;
  processor.ParseLastLine(Tokens("AUSTIN TX 73301"), other);
  // The kept object differs from the source this time, so the values are copied into it; clearing
  // the source afterwards changes nothing, and the pointer is still the same.
  inPlace.ResolveFromParsed(other, nullptr, nullptr);
  other.Clear();
  EXPECT_EQ(inPlace.GetKeptParts(), kept);
  EXPECT_EQ(inPlace.GetCityText(), "AUSTIN");
  EXPECT_EQ(inPlace.GetZipValue(), 73301);
}

TEST(LastLinePartsTest, GroupKeysKeepEveryWord) {
  sampletable::LoadSample();
  P::CLastLineParts parts;
  // A group's available tokens leave "#" out; this list keeps it.
  P::CAvailableTokenList withHash;
  withHash.AssignFrom(Tokens("SAINT # CHURCH"), nullptr);
  // Stops the test if the "#" was dropped, since the range 0 to 2 below needs all three words.
  ASSERT_EQ(withHash.GetCount(), 3);
  parts.SetCity(withHash, 0, 2);
  // One word without a key empties the whole list instead of being skipped. SAINT and CHURCH alone
  // would give two keys, as the next call shows, and the group would look like a different name.
  EXPECT_EQ(parts.GetGroupKeys(DF::ILastLineParts::City).GetCount(), 0) << "# has no key";
  parts.SetCity(ListOf("SAINT CHURCH"), 0, 1);
  EXPECT_EQ(parts.GetGroupKeys(DF::ILastLineParts::City).GetCount(), 2);
  EXPECT_EQ(parts.GetGroupPhoneticKey(DF::ILastLineParts::City), parts.GetCity().GetPhoneticKey());
}

// A list handed in for the keys answers as the list GetGroupKeys makes, what
// ever it held before.
TEST(LastLinePartsTest, GroupKeysIntoAKeptListAnswerAsANewList) {
  sampletable::LoadSample();
  P::CLastLineParts parts;
  P::CAvailableTokenList withHash;
  withHash.AssignFrom(Tokens("SAINT # CHURCH"), nullptr);
  struct Case {
    const char* city;
    bool hash;
  };
  // Three keys to begin with, so that anything not removed by the first call shows in the
  // comparison.
  DF::CNormStringKeyList kept = Tokens("OAK ELM MAIN").GetKeyList();
  ASSERT_EQ(kept.GetCount(), 3);
  for (const Case& c : {Case{"SAINT CHURCH", false}, Case{"", false}, Case{"AUSTIN", false}, Case{"", true},
                        Case{"SAINT XYZZY", false}}) {
    // The hash flag decides first, since its case has an empty city text as well. Only an empty
    // text without the flag clears the parts.
    if (c.hash) {
      parts.SetCity(withHash, 0, 2);
    } else if (*c.city == '\0') {
      parts.Clear();
    } else {
      parts.SetCity(ListOf(c.city), 0, ListOf(c.city).GetCount() - 1);
      // Gives the state group one word, so the loop below goes from a city list to a state list
      // and then to an empty remainder, which is never set here.
      parts.SetState(ListOf("IL"), 1, 0, 0);
    }
    for (const auto group : {DF::ILastLineParts::City, DF::ILastLineParts::State, DF::ILastLineParts::Remainder}) {
      // The same list goes through all groups and cases without being emptied in between; each
      // call has to replace what the last one left.
      parts.GetGroupKeysInto(group, kept);
      EXPECT_TRUE(kept == parts.GetGroupKeys(group)) << c.city << " group " << group;
    }
  }
}

// The split of a last line.
struct LastLineSplitCase {
  const char* line;
  const char* city;
  const char* state;
  std::int32_t stateId;
  // Holds the words the ZIP Code was read from as typed, so "62701-1234" stays one word here while
  // it is split in two below. For "SPRINGFIELD IL ANNEX 62701" it is only "62701", and ANNEX shows
  // in no part.
  const char* remainder;
  const char* zip;
  const char* addOn;
};

TEST(LastLineSplitTest, CaseTable) {
  sampletable::LoadSample();
  const LastLineSplitCase cases[] = {
      {"SPRINGFIELD IL 62701", "SPRINGFIELD", "IL", ids::kIllinois, "62701", "62701", ""},
      {"SPRINGFIELD, IL. 62701-1234", "SPRINGFIELD", "IL.", ids::kIllinois, "62701-1234", "62701", "1234"},
      {"SPRINGFIELD IL 627011234", "SPRINGFIELD", "IL", ids::kIllinois, "627011234", "62701", "1234"},
      {"SPRINGFIELD IL 62701 1234", "SPRINGFIELD", "IL", ids::kIllinois, "62701 1234", "62701", "1234"},
      // Without a state the ZIP Code is tried at the end (with an add-on
      // typed as a word of its own).
      {"SPRINGFIELD 62701 1234", "SPRINGFIELD", "", -1, "62701 1234", "62701", "1234"},
      {"SPRINGFIELD 62701", "SPRINGFIELD", "", -1, "62701", "62701", ""},
      {"62701", "", "", -1, "62701", "62701", ""},
      {"SPRINGFIELD", "SPRINGFIELD", "", -1, "", "", ""},
      // A repeated ZIP Code is dropped first.
      {"NEW YORK NY 10001 10001", "NEW YORK", "NY", ids::kNewYork, "10001", "10001", ""},
      // A two-word state, and a state found before a later word that only
      // may be a state.
      {"BOSTON NEW HAMPSHIRE 03301", "BOSTON", "NEW HAMPSHIRE", ids::kNewHampshire, "03301", "03301", ""},
      {"ALBANY NY NEW", "ALBANY", "NY", ids::kNewYork, "NEW", "", ""},
      // Words after the state: the number is a ZIP Code only among the last
      // two words; otherwise all of them are the remainder.
      {"SPRINGFIELD IL ANNEX 62701", "SPRINGFIELD", "IL", ids::kIllinois, "62701", "62701", ""},
      {"SPRINGFIELD IL 62701 ANNEX OAK", "SPRINGFIELD", "IL", ids::kIllinois, "62701 ANNEX OAK", "", ""},
      {"SPRINGFIELD IL 62701 12345", "SPRINGFIELD", "IL", ids::kIllinois, "62701 12345", "", ""},
      {"SPRINGFIELD IL 62701-A", "SPRINGFIELD", "IL", ids::kIllinois, "62701-A", "", ""},
      {"IL 62701", "", "IL", ids::kIllinois, "62701", "62701", ""},
      {", ; .", "", "", -1, "", "", ""},
  };
  // One processor serves all lines, so nothing of one line may carry over into the next; the parts
  // are new for each.
  P::CTokenListProcessor processor;
  for (const LastLineSplitCase& c : cases) {
    P::CLastLineParts parts;
    processor.ParseLastLine(Tokens(c.line), parts);
    EXPECT_EQ(parts.GetCityText(), c.city) << c.line;
    EXPECT_EQ(parts.GetStateText(), c.state) << c.line;
    EXPECT_EQ(parts.GetStateId(), c.stateId) << c.line;
    EXPECT_EQ(parts.GetRemainderText(), c.remainder) << c.line;
    EXPECT_EQ(parts.GetTokenText(), c.zip) << c.line;
    EXPECT_EQ(parts.GetAddOnText(), c.addOn) << c.line;
  }
}

struct ZipCase {
  const char* words;
  // Position in the available words. An index past the end, such as 1 for the single word "62701",
  // is answered with false, not with an exception.
  int index;
  bool taken;
  const char* zip;
  const char* addOn;
  std::int32_t zipValue;
  std::int32_t addOnValue;
};

// A ZIP word has five digits, nine digits cut after the fifth, or five digits with a hyphen and
// four or no digits after it. A following word of four digits becomes the add-on, but one of five
// digits makes the ZIP Code itself be refused: "62701 1234" is taken and "62701 12345" isn't.
TEST(LastLineSplitTest, ZipTokens) {
  sampletable::LoadSample();
  const ZipCase cases[] = {
      {"62701 1234", 0, true, "62701", "1234", 62701, 1234},
      {"62701 12345", 0, false, "", "", 0, 0},
      {"627011234", 0, true, "62701", "1234", 62701, 1234},
      {"62701-1234", 0, true, "62701", "1234", 62701, 1234},
      {"62701--1234", 0, true, "62701", "1234", 62701, 1234},
      {"62701-", 0, true, "62701", "", 62701, 0},
      {"62701-A", 0, false, "", "", 0, 0},
      {"62701-12345", 0, false, "", "", 0, 0},
      {"627012-1234", 0, false, "", "", 0, 0},
      {"62701/1234", 0, false, "", "", 0, 0},
      {"12", 0, false, "", "", 0, 0},
      {"01234", 0, true, "01234", "", 1234, 0},
      {"SPRINGFIELD 62701", 1, true, "62701", "", 62701, 0},
      {"62701", 1, false, "", "", 0, 0},
  };
  for (const ZipCase& c : cases) {
    P::CLastLineParts parts;
    // Works without a processor object. When the word is refused, the new parts stay empty, with
    // both values at 0.
    EXPECT_EQ(P::CTokenListProcessor::SplitZipToken(ListOf(c.words), c.index, parts), c.taken) << c.words;
    EXPECT_EQ(parts.GetTokenText(), c.zip) << c.words;
    EXPECT_EQ(parts.GetAddOnText(), c.addOn) << c.words;
    EXPECT_EQ(parts.GetZipValue(), c.zipValue) << c.words;
    EXPECT_EQ(parts.GetAddOnValue(), c.addOnValue) << c.words;
  }
}

TEST(LastLineSplitTest, TextToKeyList) {
  sampletable::LoadSample();
  EXPECT_EQ(P::TextToKeyList("MAIN ST").GetCount(), 2);
  // MAIN has a key, but the unknown word beside it empties the whole list.
  EXPECT_TRUE(P::TextToKeyList("MAIN XQZW").IsEmpty());
  EXPECT_TRUE(P::TextToKeyList("").IsEmpty());
}

// Must run with no table loaded, which is why the sample isn't loaded here: the same "MAIN ST"
// gives two keys once it is.
TEST(LastLineSplitTest, WithoutTableNothingIsKnown) {
  EXPECT_TRUE(P::TextToKeyList("MAIN ST").IsEmpty());
  P::CTokenListProcessor processor;
  P::CLastLineParts parts;
  processor.ParseLastLine(Tokens("SPRINGFIELD IL 62701"), parts);
  EXPECT_EQ(parts.GetStateId(), -1);
  // IL can't be recognized as a state without the table, so it stays in the city. The ZIP Code is
  // still found, since it needs only the digits at the end of the line.
  EXPECT_EQ(parts.GetCityText(), "SPRINGFIELD IL");
  EXPECT_EQ(parts.GetZipValue(), 62701);
}

}  // namespace
