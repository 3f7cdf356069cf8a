// The platform's process-wide tables used from several threads at once, as
// the libraries' tasks use them: the registry, the settings files, the
// module table, the environment with the local time, the shell's allocator,
// the hidden marks of files, the temporary names and the printer lists a
// test puts in place. Every thread gets the answers of one thread alone.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/modules.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/printers.h"
#include "platform/shell_malloc.h"
#include "platform/win_files.h"
#include "testing/environment.h"
#include "testing/tempdir.h"
#include "testing/threads.h"

namespace {

namespace reg = platform::registry;

// Kept small because every round of every thread runs twice, once alone and once together with the
// others.
constexpr int kLockThreads = 6;
constexpr int kLockRounds = 20;

// Runs each thread's rounds alone, then all at once; both must agree.
template <typename Rounds>
void ExpectThreadsAnswerAsAlone(Rounds rounds) {
  // The answers of the lone runs are the reference, so a rounds function must return text that
  // depends on the thread number and the round but not on the run name.
  std::vector<std::string> alone;
  for (int t = 0; t < kLockThreads; ++t) alone.push_back(rounds(t, "alone"));
  // Results are compared by position, so the answer of thread t must equal the lone answer for the
  // same t. The run name changes from "alone" to "threads" so that keys, sections and files left
  // by the first pass do not alter the second.
  EXPECT_EQ(testkit::OnThreads(kLockThreads, [&](int t) { return rounds(t, "threads"); }), alone);
}

// Each round appends the result codes and values it saw to one string, so a single wrong answer on
// a thread shows up as a difference from the lone run.
std::string RegistryRounds(int thread, const std::string& run) {
  std::string out;
  // The key is private to one thread of one run. Were the run name left out, the second pass would
  // find the key already there and report "=" in round 0 instead of "+".
  const std::string path = "SOFTWARE\\Ostrel\\" + run + "\\T" + std::to_string(thread);
  for (int round = 0; round < kLockRounds; ++round) {
    reg::Key key = nullptr;
    bool created = false;
    out += std::to_string(reg::CreateKey(reg::LocalMachine(), path, reg::KEY_ALL_ACCESS, &key, &created));
    out += created ? "+" : "=";
    out += std::to_string(reg::SetStringValue(key, "Round", std::to_string(round)));
    std::string value;
    out += std::to_string(reg::QueryStringValue(key, "Round", &value, 261));
    out += value + ",";
    reg::CloseKey(key);
    // The shared key is read by all threads while they create and write their own keys next to it.
    // If it cannot be opened, value still holds the round number and the text differs from the
    // expected path.
    reg::Key shared = nullptr;
    if (reg::OpenKey(reg::LocalMachine(), "SOFTWARE\\Ostrel\\Shared", reg::KEY_READ, &shared) == 0) {
      reg::QueryStringValue(shared, "DataPath", &value, 261);
      reg::CloseKey(shared);
    }
    out += value + ";";
  }
  return out;
}

TEST(PlatformLockThreads, RegistryKeysOfEachThreadAndSharedValues) {
  testkit::IsolatedSystem system;
  reg::Key shared = nullptr;
  ASSERT_EQ(reg::CreateKey(reg::LocalMachine(), "SOFTWARE\\Ostrel\\Shared", reg::KEY_ALL_ACCESS, &shared), 0u);
  ASSERT_EQ(reg::SetStringValue(shared, "DataPath", "/data/us"), 0u);
  reg::CloseKey(shared);
  // Round 0 reads as create 0, new "+", set 0, query 0, value 0, then the shared path. Round 1
  // finds the key in place, so it begins "0=00" followed by the value 1. Pinning this text first
  // keeps the comparison below from passing on two runs that are wrong in the same way.
  ASSERT_EQ(RegistryRounds(0, "check").substr(0, 23), "0+000,/data/us;0=001,/d") << RegistryRounds(0, "check");
  ExpectThreadsAnswerAsAlone(RegistryRounds);
}

TEST(PlatformLockThreads, SettingsFilesWrittenAndReadByEveryThread) {
  testkit::IsolatedSystem system;
  // One file serves all threads, so each write to a thread's own section happens in a file that
  // other threads are changing too.
  const std::string file = system.root().WriteFile("shared.ini", "[Shared]\r\nCount=42\r\n");
  const auto rounds = [&file](int thread, const std::string& run) {
    std::string out;
    const std::string section = run + std::to_string(thread);
    for (int round = 0; round < kLockRounds; ++round) {
      out += platform::ProfileWriteString(section.c_str(), "Round", std::to_string(round).c_str(), file.c_str()) ? "w"
                                                                                                                : "-";
      // A write lost to another thread would show here as -1 in round 0, or as the number of an
      // earlier round later on.
      out += std::to_string(platform::ProfileReadInt(section.c_str(), "Round", -1, file.c_str())) + ",";
      // Count is never written after the file is made, so anything but 42 means that a read met a
      // damaged or half-written file.
      out += std::to_string(platform::ProfileReadInt("Shared", "Count", -1, file.c_str())) + ";";
    }
    return out;
  };
  ASSERT_EQ(rounds(0, "check").substr(0, 8), "w0,42;w1");
  ExpectThreadsAnswerAsAlone(rounds);
}

int LockModuleEntry() { return 7; }

TEST(PlatformLockThreads, ModulesRegisteredLoadedAndFreedOnEveryThread) {
  const auto rounds = [](int thread, const std::string& run) {
    std::string out;
    // Each thread has a module name of its own, so threads meet in the table itself and not in one
    // entry.
    const std::string name = run + std::to_string(thread) + ".dll";
    for (int round = 0; round < kLockRounds; ++round) {
      platform::RegisterModule(name, {platform::EntryOf("Seven", &LockModuleEntry)});
      platform::HMODULE module = platform::LoadLibrary(name);
      const auto seven = platform::GetProcAddressAs<int (*)()>(module, "Seven");
      // -1 stands for an entry that was not found, which keeps a failed lookup from calling a null
      // pointer.
      out += std::to_string(seven != nullptr ? seven() : -1);
      out += platform::FreeLibrary(module) ? "f" : "-";
      platform::UnregisterModule(name);
      // Once unregistered, the name must not load again. The next round registers it anew, so the
      // table grows and shrinks throughout the run.
      out += platform::LoadLibrary(name) == nullptr ? ";" : "!;";
    }
    return out;
  };
  ASSERT_EQ(rounds(0, "check").substr(0, 4), "7f;7");
  ExpectThreadsAnswerAsAlone(rounds);
}

TEST(PlatformLockThreads, EnvironmentAndLocalTimeOnEveryThread) {
  const auto rounds = [](int thread, const std::string& run) {
    std::string out;
    // The run and thread in the name keep threads from overwriting each other's variable, though
    // they all change the one environment of the process.
    const std::string name = "OSTREL_LOCK_" + run + std::to_string(thread);
    for (int round = 0; round < kLockRounds; ++round) {
      platform::SetEnvironmentVariable(name, std::to_string(round));
      out += platform::GetEnvironmentVariable(name).value_or("none") + ",";
      std::tm tm{};
      // Moves on one day per round, so a result mixed up with another thread's round gives a
      // different day or fails the way back.
      const std::int64_t seconds = 1704189600 + 86400LL * round;  // 2024-01-02 10:00:00 on
      out += platform::ToLocalTime(seconds, &tm) ? std::to_string(tm.tm_mday) : "-";
      // Converting back must give the same second, which checks the fields of tm beyond the day
      // that is printed.
      out += platform::FromLocalTime(tm) == seconds ? ";" : "!;";
    }
    platform::UnsetEnvironmentVariable(name);
    return out;
  };
  const std::string check = rounds(0, "check");
  // Just the variable's value is pinned here, because the day of the month depends on the time
  // zone of the machine. The next check rules out the marks for a failed conversion.
  ASSERT_EQ(check.rfind("0,", 0), 0u) << check;
  ASSERT_EQ(check.find_first_of("-!"), std::string::npos) << check;
  ExpectThreadsAnswerAsAlone(rounds);
}

TEST(PlatformLockThreads, TheShellAllocatorServesEveryThread) {
  platform::IMalloc* allocator = nullptr;
  ASSERT_EQ(platform::SHGetMalloc(&allocator), 0);
  // The run name goes unused, since blocks are freed within the round and leave nothing behind for
  // the next run.
  const auto rounds = [allocator](int thread, const std::string&) {
    std::string out;
    for (int round = 0; round < kLockRounds; ++round) {
      // Thread 0 asks for 8 bytes in round 0 and 16 in round 1, while thread 5 starts at 48, so
      // threads hold blocks of different sizes at the same time.
      const std::size_t bytes = 8u * static_cast<std::size_t>(thread + round + 1);
      void* block = allocator->Alloc(bytes);
      out += std::to_string(allocator->GetSize(block)) + "," + std::to_string(allocator->DidAlloc(block)) + ",";
      // The block may move, so the old pointer is replaced at once and the new one is what gets
      // freed.
      block = allocator->Realloc(block, bytes * 2);
      out += std::to_string(allocator->GetSize(block)) + ";";
      allocator->Free(block);
    }
    return out;
  };
  ASSERT_EQ(rounds(0, "check").substr(0, 15), "8,1,16;16,1,32;");
  ExpectThreadsAnswerAsAlone(rounds);
  // Released after the threads have finished, as they all use this one pointer.
  allocator->Release();
}

TEST(PlatformLockThreads, HiddenMarksOfEachThreadsFiles) {
  testkit::TempDir dir;
  const auto rounds = [&dir](int thread, const std::string& run) {
    const std::string file = dir.WriteFile(run + std::to_string(thread) + ".txt", std::to_string(thread));
    std::string out;
    for (int round = 0; round < kLockRounds; ++round) {
      // Even rounds hide the file and odd rounds clear the mark, so an update that was lost leaves
      // the state of the round before.
      const bool hide = round % 2 == 0;
      out += platform::SetFileAttributesA(file, hide ? platform::FILE_ATTRIBUTE_HIDDEN : 0) ? "s" : "f";
      // The mask leaves 2 for a hidden file and 0 for any other, whatever other attributes the
      // file has.
      out += std::to_string(platform::GetFileAttributesA(file) & platform::FILE_ATTRIBUTE_HIDDEN) + ",";
    }
    return out;
  };
  ASSERT_EQ(rounds(0, "check").substr(0, 8), "s2,s0,s2");
  ExpectThreadsAnswerAsAlone(rounds);
}

TEST(PlatformLockThreads, TemporaryNamesAreNeverHandedOutTwice) {
  testkit::TempDir dir;
  const std::vector<std::vector<std::string>> names = testkit::OnThreads(kLockThreads, [&dir](int) {
    std::vector<std::string> made;
    // All threads use the same folder and prefix, so they compete for the same names.
    for (int round = 0; round < kLockRounds; ++round) made.push_back(platform::GetTempFileNameA(dir.path(), "thr"));
    return made;
  });
  std::set<std::string> distinct;
  for (const std::vector<std::string>& made : names) {
    for (const std::string& name : made) {
      EXPECT_FALSE(name.empty());
      distinct.insert(name);
    }
  }
  // Six threads with 20 names each must give 120 different ones. A name given out twice makes the
  // set smaller.
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kLockThreads * kLockRounds));
}

// One thread swaps a test's printer lists while the others read them: every
// read is one whole list, never a mixture.
TEST(PlatformLockThreads, PrinterListsReadWhileAnotherThreadSwapsThem) {
  // The two sets share no printer, so a list made of parts of both equals neither.
  const platform::PrinterSet first{{"Office", "Lab"}, std::string("Office")};
  const platform::PrinterSet second{{"Annex"}, std::nullopt};
  // Both maps know "Office", so a reader should get a model at any moment, and an empty answer
  // counts as wrong too.
  const std::map<std::string, std::string> firstModels{{"Office", "Alpha 1"}};
  const std::map<std::string, std::string> secondModels{{"Office", "Beta 2"}};
  // Set before the threads start, so that no reader can reach the printers of the real system.
  platform::SetPrinterOverride(first);
  platform::SetPrinterModelOverride(firstModels);
  const std::vector<std::string> reads = testkit::OnThreads(kLockThreads, [&](int thread) {
    std::string wrong;
    for (int round = 0; round < kLockRounds * 10; ++round) {
      // Thread 0 is the sole writer and never reads, so its result stays empty.
      if (thread == 0) {
        const bool odd = round % 2 == 1;
        platform::SetPrinterOverride(odd ? second : first);
        platform::SetPrinterModelOverride(odd ? secondModels : firstModels);
        continue;
      }
      // The list and the model are set by two calls, so a reader may see the new list with the old
      // model. Each is therefore checked by itself and never against the other.
      const std::vector<std::string> printers = platform::InstalledPrinters();
      if (printers != first.printers && printers != second.printers) wrong += "list;";
      const std::optional<std::string> model = platform::PrinterMakeAndModel("Office");
      if (model != std::optional<std::string>("Alpha 1") && model != std::optional<std::string>("Beta 2")) {
        wrong += "model;";
      }
    }
    return wrong;
  });
  // Cleared before the final check, so that later tests see the system's printers again even when
  // this one fails.
  platform::SetPrinterOverride(std::nullopt);
  platform::SetPrinterModelOverride(std::nullopt);
  EXPECT_EQ(reads, std::vector<std::string>(static_cast<std::size_t>(kLockThreads)));
}

// The thread id is asked of the system once per thread: each thread, and
// the one thread of a forked child, still gets its own.
TEST(PlatformLockThreads, EachThreadAndAForkedChildGetTheirOwnThreadId) {
  const std::uint32_t main = platform::ThreadId();
  EXPECT_EQ(main, static_cast<std::uint32_t>(::syscall(SYS_gettid)));
  // The second call must agree with the first, which covers an answer that was kept from before.
  EXPECT_EQ(platform::ThreadId(), main);
  const std::vector<std::string> seen = testkit::OnThreads(kLockThreads, [](int) {
    const std::uint32_t id = platform::ThreadId();
    // The flag prints as 1 or 0, so "1:4711" means that thread 4711 got its own id on both calls.
    return std::to_string(id == static_cast<std::uint32_t>(::syscall(SYS_gettid)) && platform::ThreadId() == id) +
           ":" + std::to_string(id);
  });
  std::set<std::string> distinct(seen.begin(), seen.end());
  EXPECT_EQ(distinct.size(), seen.size());
  for (const std::string& s : seen) {
    EXPECT_EQ(s.rfind("1:", 0), 0u) << s;
    EXPECT_NE(s, "1:" + std::to_string(main));
  }
  // The child starts with a copy of the parent's memory, including any id the parent has kept, and
  // must still answer with its own.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child reports through its exit code and leaves by _exit, so it does not go on with the
  // tests or run the parent's exit handlers.
  if (child == 0) {
    const std::uint32_t id = platform::ThreadId();
    ::_exit(id == static_cast<std::uint32_t>(::syscall(SYS_gettid)) && id != main ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit code, so WIFEXITED is asked first.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
