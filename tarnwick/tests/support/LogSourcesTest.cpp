// Which sources may log: source names from signature texts, the entries of
// the configuration, and the enabling decision with its call limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/log_config.h"
#include "support/log_sources.h"
#include "testing/threads.h"

namespace {

using dxl::DecideSource;
using dxl::LogStatus;
using dxl::LogSwitches;
using dxl::SourceRegistry;

// A configuration applied to fresh switches, and the decisions made on them.
class Sources {
 public:
  // Entries apply in text order, so a later line can override an earlier one. Pieces that hold no
  // entry are passed over.
  explicit Sources(const std::string& configuration) {
    for (const std::string& piece : dxl::ConfigPieces(configuration)) {
      if (const auto line = dxl::ParseConfigLine(piece)) dxl::ApplySwitchEntry(*line, switches, registry);
    }
  }
  // Asking is not free of effects: a call can raise the source's count or add an entry, so the
  // number and order of calls matter to a test.
  bool Decide(const std::string& name) {
    return DecideSource(name, switches, registry, [&](int count) { limitLines.push_back(count); });
  }

  LogSwitches switches;
  SourceRegistry registry;
  // The count passed at each request for a limit line, in order; an empty vector means no such
  // line was due.
  std::vector<int> limitLines;
};

// With "__thiscall" in the signature, the name runs from behind it to the opening parenthesis.
// Without it the whole text is the name, even for "void X::y(int)", which looks like a member.
TEST(LogSourcesTest, MemberFunctionsAreNamedByTheirQualifiedName) {
  const struct {
    const char* signature;
    const char* name;
  } cases[] = {
      {"bool __thiscall w32::RegistryKey::OpenReadOnly(void)", "w32::RegistryKey::OpenReadOnly"},
      {"bool __thiscall w32::RegistryKey::Get(const class std::basic_string<char> &,bool *)",
       "w32::RegistryKey::Get"},
      {"int __thiscall a::B::f(int) const", "a::B::f"},
      {"int __cdecl f(int)", "int __cdecl f(int)"},
      {"__thiscall X::y(int)", "X::y"},
      {"void X::y(int)", "void X::y(int)"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(dxl::SourceName(c.signature), c.name) << c.signature;
}

// A name without a value is enabled, and "enable" in lower case disables. Asking for "e" reports
// no decision and adds no entry, so the size stays at 4.
TEST(LogSourcesTest, ValuesEnableOrDisableASource) {
  Sources sources("a ENABLE\nb\nc DISABLE\nd enable\n");
  EXPECT_EQ(sources.registry.Get("a").state, dxl::kSourceEnabled);
  EXPECT_EQ(sources.registry.Get("b").state, dxl::kSourceEnabled);
  EXPECT_EQ(sources.registry.Get("c").state, dxl::kSourceDisabled);
  EXPECT_EQ(sources.registry.Get("d").state, dxl::kSourceDisabled);
  EXPECT_EQ(sources.registry.Get("e").state, dxl::kNoDecision);
  EXPECT_EQ(sources.registry.Size(), 4u);
}

TEST(LogSourcesTest, SwitchesFollowTheirKeywords) {
  Sources sources(
      "ENABLE_LOGGING\nENABLE_IMPLICIT\nLOGGING_LIMIT 7\nDISABLE_IMPLICIT\nx\nERASE_LOG_VALUE\nPRIORITY INFO\n");
  EXPECT_FALSE(sources.switches.loggingOff.load());
  EXPECT_FALSE(sources.switches.implicitEnabling.load());
  EXPECT_TRUE(sources.switches.limitOn.load());
  EXPECT_EQ(sources.switches.limit.load(), 7);
  // The entry for x was made before ERASE_LOG_VALUE, which emptied the registry.
  EXPECT_EQ(sources.registry.Size(), 0u);
  // Each change of a decision raises the generation; limits and priorities
  // do not.
  EXPECT_EQ(sources.switches.generation.load(), 4);
  Sources limits("LOGGING_LIMIT 3\nLOGGING_LIMIT\n");
  // Without a value the keyword sets the limit to 400; it does not keep the earlier 3.
  EXPECT_EQ(limits.switches.limit.load(), 400);
  Sources disabled("LOGGING_LIMIT 3\nLOGGING_LIMIT DISABLE\n");
  EXPECT_FALSE(disabled.switches.limitOn.load());
}

// The first entry found decides, from "w32::RegistryKey::Get" to "w32::RegistryKey::" to "w32::";
// the trailing colons belong to the key. Implicit enabling applies only when none of them has an
// entry, and without ENABLE_LOGGING even an enabled class stays silent.
TEST(LogSourcesTest, TheExactNameThenTheClassThenTheEnclosingScopeDecide) {
  const struct {
    const char* configuration;
    bool get, openReadOnly;
  } cases[] = {
      {"ENABLE_LOGGING\nw32::RegistryKey:: ENABLE\n", true, true},
      {"ENABLE_LOGGING\nw32::RegistryKey::Get DISABLE\nw32::RegistryKey:: ENABLE\n", false, true},
      {"ENABLE_LOGGING\nw32::RegistryKey::OpenReadOnly ENABLE\nw32:: DISABLE\n", false, true},
      {"ENABLE_LOGGING\nw32::RegistryKey:: DISABLE\nw32:: ENABLE\n", false, false},
      {"ENABLE_LOGGING\nw32:: ENABLE\n", true, true},
      {"w32::RegistryKey:: ENABLE\n", false, false},
      {"ENABLE_LOGGING\n", false, false},
      {"ENABLE_LOGGING\nENABLE_IMPLICIT\nw32::RegistryKey::Get DISABLE\n", false, true},
  };
  for (const auto& c : cases) {
    // Built anew for each case, because decisions leave counts and implicit entries behind.
    Sources sources(c.configuration);
    EXPECT_EQ(sources.Decide("w32::RegistryKey::Get"), c.get) << c.configuration;
    EXPECT_EQ(sources.Decide("w32::RegistryKey::OpenReadOnly"), c.openReadOnly) << c.configuration;
  }
}

TEST(LogSourcesTest, ImplicitEnablingGivesTheSourceAnEntry) {
  Sources sources("ENABLE_LOGGING\nENABLE_IMPLICIT\n");
  EXPECT_TRUE(sources.Decide("a::B::c"));
  EXPECT_EQ(sources.registry.Get("a::B::c").state, dxl::kSourceEnabled);
  // The new entry goes under the full name only, so it does not switch on the other members of the
  // class.
  EXPECT_EQ(sources.registry.Get("a::B::").state, dxl::kNoDecision);
}

// Each decision counts one call: two allowed, then the limit line (with the
// count 2) and silence.
TEST(LogSourcesTest, TheCallLimitSilencesAfterOneLine) {
  Sources sources("ENABLE_LOGGING\nLOGGING_LIMIT 2\nf ENABLE\n");
  std::vector<bool> answers;
  for (int i = 0; i < 5; ++i) answers.push_back(sources.Decide("f"));
  EXPECT_EQ(answers, (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(sources.limitLines, std::vector<int>{2});
}

// The first call finds no entry and creates one, and the count starts afresh after it. Calls two
// and three then use up the limit of 2, call four asks for the limit line and call five is silent.
TEST(LogSourcesTest, ImplicitEnablingResetsTheCountOnce) {
  Sources sources("ENABLE_LOGGING\nLOGGING_LIMIT 2\nENABLE_IMPLICIT\n");
  std::vector<bool> answers;
  for (int i = 0; i < 5; ++i) answers.push_back(sources.Decide("f"));
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(sources.limitLines, std::vector<int>{2});
}

// A count of 0 has already reached a limit of 0, so the first call asks for the line and is
// refused although f is enabled.
TEST(LogSourcesTest, ALimitOfZeroWritesItsLineFirst) {
  Sources sources("ENABLE_LOGGING\nLOGGING_LIMIT 0\nf\n");
  EXPECT_FALSE(sources.Decide("f"));
  EXPECT_FALSE(sources.Decide("f"));
  EXPECT_EQ(sources.limitLines, std::vector<int>{0});
}

TEST(LogSourcesTest, ADisabledSourceIsNotCounted) {
  Sources sources("ENABLE_LOGGING\nLOGGING_LIMIT 1\nf DISABLE\n");
  // Three calls would pass the limit of 1 if refused calls were counted.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(sources.Decide("f"));
  EXPECT_TRUE(sources.limitLines.empty());
  EXPECT_EQ(sources.registry.Get("f").count, 0);
}

TEST(LogSourcesTest, WithLoggingOffNothingIsCounted) {
  // Fresh switches start with logging off, and this configuration has no ENABLE_LOGGING. That
  // refusal comes before f's own entry and before the count.
  Sources sources("LOGGING_LIMIT 1\nENABLE_IMPLICIT\nf\n");
  EXPECT_FALSE(sources.Decide("f"));
  EXPECT_EQ(sources.registry.Get("f").count, 0);
}

// Loggers decide on many threads at once while the configuration's entries
// change: every registry operation takes its lock and the generation counts
// every raise.
TEST(LogSourcesThreadsTest, DecisionsOnManyThreadsShareTheRegistry) {
  // The limit must stay above the 8 * 400 = 3200 calls made here: reaching it would refuse calls
  // and run the callback, which appends to a plain vector without a lock.
  Sources sources("ENABLE_LOGGING\nENABLE_IMPLICIT\nLOGGING_LIMIT 100000\n");
  // Read after the configuration is applied, since its entries raise the generation too.
  const int before = sources.switches.generation.load();
  const auto answers = testkit::OnThreads(8, [&](int index) {
    int allowed = 0;
    for (int i = 0; i < 400; ++i) {
      // The offset by index makes the threads meet on the same 16 names at different moments.
      const std::string name = "n" + std::to_string((index + i) % 16) + "::S::f";
      if (sources.Decide(name)) ++allowed;
      if (i % 50 == 0) {
        // The class entries are enabled, like the implicit ones, so a decision is true whichever
        // of the two it finds.
        sources.registry.Set("n" + std::to_string(i % 16) + "::S::", LogStatus(dxl::kSourceEnabled));
        sources.switches.RaiseGeneration();
      }
    }
    return allowed;
  });
  for (const int allowed : answers) EXPECT_EQ(allowed, 400);
  // Each thread raises it when i is 0, 50, up to 350, which is 8 times, so 8 threads add 64.
  EXPECT_EQ(sources.switches.generation.load(), before + 8 * 8);
}

}  // namespace
