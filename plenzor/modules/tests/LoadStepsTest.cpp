/*
 * Runs lists of load steps with their matching unloads, then checks the order they ran in and the
 * state they leave behind. Small hand-made steps write marks to a shared vector to show ordering
 * and failure handling; most other tests run the real shared steps and read the result through
 * accessors such as Runtime and EncoderState, which give null once unloaded. The Loaded fixture
 * wraps a test in one load and one unload, while tests that must prepare something before the load
 * or look after the unload call both functions themselves. Loaded state belongs to the whole
 * process, so a test has to unload what it loaded before the next one starts.
 */
#include "plenzor/modules/load_steps.h"

#include <zlib.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include <ostream>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's runtime supplies this function, so it can be declared and called only in
// builds that have it; the same condition guards the test that uses it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "platform/modules.h"
#include "platform/registry.h"
#include "platform/system_version.h"
#include "plenzor/modules/bound_functions.h"
#include "plenzor/modules/file_utils.h"
#include "plenzor/modules/load_state.h"
#include "plenzor/modules/product_key.h"
#include "plenzor/modules/reference_lists.h"
#include "plenzor/modules/shared_services.h"
#include "plenzor/modules/error_text.h"
#include "testing/environment.h"
#include "testing/raised.h"

namespace plenzor::shared {
namespace {

// Takes begin and end from two separate calls, which works only while both calls refer to the same
// underlying sequence.
std::vector<LoadStep> Shared() { return {SharedModuleSteps().begin(), SharedModuleSteps().end()}; }

// The members are built before SetUp and destroyed after TearDown, so the isolated system and the
// private temp folder surround the whole load and unload. The path given to the load is where the
// expected "host", "C:\\Apps\\" and "host.ini" values in the tests below come from.
class Loaded : public ::testing::Test {
 protected:
  void SetUp() override { RunLoadSteps(Shared(), "C:\\Apps\\host.exe"); }
  void TearDown() override { RunUnloadSteps(); }
  testkit::IsolatedSystem system_;
  testkit::PrivateTemp temp_;
};

// Global because steps are plain functions with no argument to carry a log in. "+" marks a load
// and "-" an unload; each test run clears it first.
std::vector<std::string> order;
void LoadA() { order.push_back("+a"); }
void UnloadA() { order.push_back("-a"); }
void LoadB() { order.push_back("+b"); }
void UnloadB() { order.push_back("-b"); }
// Leaves no mark, so a failed load shows up in the expected order only through the unloads that
// follow it.
void LoadFails() { throw std::runtime_error("no"); }
void LoadT() { order.push_back("+t"); }
// Marks first and throws afterwards, so the log proves the unload was tried. The text "stuck" must
// reappear in the line written to the error output.
void UnloadThrows() {
  order.push_back("-t");
  throw std::runtime_error("stuck");
}
// Throws an int, which a handler for std::exception does not match and which has no message to
// print; the expected line therefore ends at "failed".
void UnloadThrowsAnything() {
  order.push_back("-t");
  throw 5;
}

// One run of the ordering test. The expected order covers the marks of all loads and unloads
// together, not those of the last unload alone.
struct OrderCase {
  const char* name;
  std::vector<LoadStep> steps;
  int loads;        // times the steps are loaded before the one unload
  bool loadFails;   // the (last) load raises
  std::vector<std::string> order;
  const char* logged;  // text the unload writes to the error output
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class LoadStepsOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(LoadStepsOrder, UnloadRunsEachLoadedStepOnceLastFirst) {
  const OrderCase& c = GetParam();
  order.clear();
  for (int i = 0; i < c.loads; ++i) {
    // Only the last load may raise; an earlier one that threw would end the test. With one load, i
    // is 0 and already the last.
    if (c.loadFails && i == c.loads - 1) {
      EXPECT_THROW(RunLoadSteps(c.steps, "/bin/x"), std::runtime_error);
    } else {
      RunLoadSteps(c.steps, "/bin/x");
    }
  }
  // A load that raises has by then undone its own steps, so no name is left. After a good load
  // there is one name per step, even when the list was loaded twice.
  EXPECT_EQ(LoadedStepNames().size(), c.loadFails ? 0u : c.steps.size());
  ::testing::internal::CaptureStderr();
  RunUnloadSteps();
  // The second call must find nothing to do. If it ran the steps again, extra "-" marks would
  // break the comparison below.
  RunUnloadSteps();
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(order, c.order);
  EXPECT_EQ(logged, c.logged);
  EXPECT_TRUE(LoadedStepNames().empty());
}

// In the failure case "a" loads, "f" throws and "b" is never reached, so "-a" comes from inside
// RunLoadSteps and the later unload adds nothing. In the twice-loaded case the middle "-b", "-a"
// likewise come from the second RunLoadSteps, before its own "+a".
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadStepsOrder,
    ::testing::Values(
        OrderCase{"reverse", {{"a", LoadA, UnloadA}, {"b", LoadB, UnloadB}}, 1, false, {"+a", "+b", "-b", "-a"}, ""},
        OrderCase{"failure_unloads_those_run",
                  {{"a", LoadA, UnloadA}, {"f", LoadFails, nullptr}, {"b", LoadB, UnloadB}},
                  1,
                  true,
                  {"+a", "-a"},
                  ""},
        // A second load replaces the first: its steps never stack up.
        OrderCase{"loaded_twice",
                  {{"a", LoadA, UnloadA}, {"b", LoadB, UnloadB}},
                  2,
                  false,
                  {"+a", "+b", "-b", "-a", "+a", "+b", "-b", "-a"},
                  ""},
        // A step whose unload raises is reported; the steps before it
        // still unload.
        OrderCase{"unload_raises",
                  {{"a", LoadA, UnloadA}, {"t", LoadT, UnloadThrows}, {"b", LoadB, UnloadB}},
                  1,
                  false,
                  {"+a", "+t", "+b", "-b", "-t", "-a"},
                  "Plenzor: unloading \"t\" failed: stuck\n"},
        OrderCase{"unload_raises_a_non_exception",
                  {{"a", LoadA, UnloadA}, {"t", LoadT, UnloadThrowsAnything}},
                  1,
                  false,
                  {"+a", "+t", "-t", "-a"},
                  "Plenzor: unloading \"t\" failed\n"}));

// The version and class keys are the input; the flags are what RuntimeState must hold after
// loading with them.
struct DatabaseCase {
  std::uint32_t major;
  std::vector<const char*> classKeys;
  bool jet, ace, ado, adox, jetAndAdo, jetAdoAndAdox;
};

void PrintTo(const DatabaseCase& c, std::ostream* out) {
  *out << "major " << c.major;
  for (const char* key : c.classKeys) *out << " " << key;
}

// Paths below the classes root: the two providers are looked up by name, the two ADO classes by
// identifier under CLSID.
constexpr const char* kJet = "Microsoft.Jet.OLEDB.4.0";
constexpr const char* kAce = "Microsoft.ACE.OLEDB.12.0";
constexpr const char* kAdo = "CLSID\\{00000535-0000-0010-8000-00AA006D2EA4}";
constexpr const char* kAdox = "CLSID\\{00000602-0000-0010-8000-00AA006D2EA4}";

class DatabaseFlags : public ::testing::TestWithParam<DatabaseCase> {};

TEST_P(DatabaseFlags, ProvidersFromVersionAndClasses) {
  const DatabaseCase& c = GetParam();
  // Keys must not carry over between cases: the case with only the ACE key expects jet to be
  // false, although the case before it created the Jet key.
  testkit::IsolatedSystem system;
  // Held without a value, so that the major version comes from the record set below.
  testkit::ScopedEnv version("OSTREL_WINDOWS_VERSION", std::nullopt);
  platform::PlatformRecord record;
  record.major = c.major;
  platform::SetPlatform(record);
  for (const char* path : c.classKeys) {
    platform::registry::Key key = nullptr;
    ASSERT_EQ(platform::registry::CreateKey(platform::registry::ClassesRoot(), path,
                                            platform::registry::KEY_ALL_ACCESS, &key),
              0u);
    platform::registry::CloseKey(key);
  }
  // The flags are worked out during this call, so the platform record and all class keys have to
  // be in place before it.
  LoadRuntimeState();
  const RuntimeState& r = *Runtime();
  EXPECT_EQ(r.jet, c.jet);
  EXPECT_EQ(r.ace, c.ace);
  EXPECT_EQ(r.ado, c.ado);
  EXPECT_EQ(r.adox, c.adox);
  EXPECT_EQ(r.jetAndAdo, c.jetAndAdo);
  EXPECT_EQ(r.jetAdoAndAdox, c.jetAdoAndAdox);
  UnloadRuntimeState();
}

// Major version 10 yields jet, ado and adox with no keys at all, but not ace. For version 4 the
// keys decide: adox follows its own key, while ado needs both keys, so Jet with ADOX gives adox
// true and ado false. The last two flags also need jet, which is why ADO with ADOX alone leaves
// them false.
INSTANTIATE_TEST_SUITE_P(Cases, DatabaseFlags,
                         ::testing::Values(DatabaseCase{10, {}, true, false, true, true, true, true},
                                           DatabaseCase{4, {}, false, false, false, false, false, false},
                                           DatabaseCase{4, {kJet}, true, false, false, false, false, false},
                                           DatabaseCase{4, {kAce}, false, true, false, false, false, false},
                                           // ADO without ADOX does not count.
                                           DatabaseCase{4, {kJet, kAdo}, true, false, false, false, false, false},
                                           DatabaseCase{4, {kAdo, kAdox}, false, false, true, true, false, false},
                                           DatabaseCase{4, {kJet, kAdox}, true, false, false, true, false, false},
                                           DatabaseCase{4, {kJet, kAdo, kAdox}, true, false, true, true, true,
                                                        true}));

TEST_F(Loaded, StateIsPrepared) {
  EXPECT_EQ(StateInfos().size(), 185u);
  EXPECT_EQ(AppName(), "host");
  EXPECT_EQ(AppFolder(), "C:\\Apps\\");
  ASSERT_NE(MoveUpdateIni(), nullptr);
  EXPECT_EQ(MoveUpdateIni()->FileName(), "C:\\Apps\\host.ini");
  EXPECT_EQ(AdminUserName(), "ADMIN");
  ASSERT_NE(Runtime(), nullptr);
  const RuntimeState& r = *Runtime();
  EXPECT_EQ(r.shortDateFormat, "m/d/yyyy");
  EXPECT_EQ(r.negativeSign, "-");
  EXPECT_EQ(r.checkBoxWidth, 13);
  EXPECT_EQ(r.checkBoxHeight, 13);
  // Month and day names are indexed from 1, leaving January at 1 and Saturday at 7, so the week
  // starts on Sunday.
  EXPECT_EQ(r.longMonthNames[1], "January");
  EXPECT_EQ(r.shortDayNames[7], "Sat");
  // The sizes are the numbers of ways to pick bits from 13: 13*12*11*10*9/120 = 1287 for five, and
  // 13*12/2 = 78 for two. A table that missed or repeated a pattern would most likely miss these
  // counts.
  EXPECT_EQ(r.imb.fiveOf13.size(), 1287u);
  EXPECT_EQ(r.imb.twoOf13.size(), 78u);
  EXPECT_EQ(r.imb.characters.size(), 62u);
  // In Windows code page 1252, 0xC0 and 0x8A are accented capitals, whereas 0xD7 is the
  // multiplication sign and 0x80 the euro sign. The space counts as a letter here; digits do not.
  EXPECT_TRUE(r.letters.test(0xC0) && r.letters.test(0x8A) && r.letters.test(' '));
  EXPECT_FALSE(r.letters.test(0xD7) || r.letters.test(0x80) || r.letters.test('0'));
  // This test creates no class keys, so these flags follow from the version alone, as in the first
  // database case.
  EXPECT_TRUE(r.jet && r.ado && r.adox);
  EXPECT_TRUE(r.jetAndAdo && r.jetAdoAndAdox);
  EXPECT_EQ(r.count, 78);
  EXPECT_EQ(r.countFlag, 1);
  // Building the string from the whole range checks the length too: a terminating zero stored in
  // the array would make it unequal to 18 spaces.
  EXPECT_EQ(std::string(r.blanks18.begin(), r.blanks18.end()), std::string(18, ' '));
  EXPECT_EQ(std::string(r.blanks16.begin(), r.blanks16.end()), std::string(16, ' '));
  EXPECT_EQ(r.secondCount, 10);
  EXPECT_EQ(r.moduleFlag, 1);
  EXPECT_TRUE(EncoderFlag());
  // With no product name in the registry the text starts with plain "Windows"; OsNamesAtLoad
  // covers the other form.
  EXPECT_EQ(r.osDisplayName, "Windows (10.0 Build 19045)");
  EXPECT_EQ(r.platformIntegers[0], -2);
  EXPECT_TRUE(InteractiveWindowStation());
}

TEST_F(Loaded, ZlibIsTheLinkedLibraryThroughItsSixPointers) {
  const TBoundSet& z = BoundSet(BoundLibrary::Compression);
  ASSERT_NE(z.handle, nullptr);
  // A "zlib.dll" planted in the current folder is never opened: the entries
  // are the linked library's own.
  EXPECT_EQ(z.Entry("deflate"), reinterpret_cast<platform::FARPROC>(&::deflate));
  using Init2 = int (*)(z_streamp, int, int, int, int, int, const char*, int);
  using Step = int (*)(z_streamp, int);
  using End = int (*)(z_streamp);
  using InflateInit2 = int (*)(z_streamp, int, const char*, int);
  // Entries are untyped addresses, so each is cast back to its exact signature before the call.
  // The names ending in an underscore are the functions zlib really exports; deflateInit2 and
  // inflateInit2 are macros that add the version and structure size, which is why both are passed
  // by hand below.
  const auto packStart = reinterpret_cast<Init2>(z.Entry("deflateInit2_"));
  const auto deflateStep = reinterpret_cast<Step>(z.Entry("deflate"));
  const auto deflateFinish = reinterpret_cast<End>(z.Entry("deflateEnd"));
  const auto unpackStart = reinterpret_cast<InflateInit2>(z.Entry("inflateInit2_"));
  const auto inflateStep = reinterpret_cast<Step>(z.Entry("inflate"));
  const auto inflateFinish = reinterpret_cast<End>(z.Entry("inflateEnd"));
  const std::string text(5000, 'q');
  std::vector<unsigned char> packed(6000), unpacked(6000);
  z_stream d{};
  ASSERT_EQ(packStart(&d, 9, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY, ZLIB_VERSION, sizeof(z_stream)), Z_OK);
  d.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  d.avail_in = static_cast<uInt>(text.size());
  d.next_out = packed.data();
  d.avail_out = static_cast<uInt>(packed.size());
  // Finishing in one call ends with Z_STREAM_END only if the output buffer can hold everything,
  // and 6000 bytes is ample for 5000 equal characters.
  ASSERT_EQ(deflateStep(&d, Z_FINISH), Z_STREAM_END);
  const auto packedSize = d.total_out;
  deflateFinish(&d);
  // Repeated characters shrink to a few dozen bytes at most, so the bound shows that data was
  // really compressed and not just stored.
  EXPECT_LT(packedSize, 100u);
  z_stream i{};
  ASSERT_EQ(unpackStart(&i, 15, ZLIB_VERSION, sizeof(z_stream)), Z_OK);
  i.next_in = packed.data();
  i.avail_in = static_cast<uInt>(packedSize);
  i.next_out = unpacked.data();
  i.avail_out = static_cast<uInt>(unpacked.size());
  ASSERT_EQ(inflateStep(&i, Z_FINISH), Z_STREAM_END);
  // Takes total_out bytes only: the buffer holds 6000, and the 1000 unused zeros at its end would
  // spoil the comparison.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(unpacked.data()), i.total_out), text);
  inflateFinish(&i);
}

// A file named like the library in the current folder is never opened:
// libraries come from the module table alone.
TEST(PlantedLibrary, CurrentFolderCopyIsNeverRun) {
  testkit::IsolatedSystem system;
  testkit::TempDir planted;
  // One planted name belongs to a library that the load does bind, the other to one that is absent
  // from the module table, so both outcomes are checked with a file of that name present.
  planted.WriteFile("zlib.dll", "MZ not a library");
  planted.WriteFile("Mapi32.dll", "MZ not a library");
  char start[4096];
  ASSERT_NE(::getcwd(start, sizeof start), nullptr);
  // Must come before the load, since a lookup by bare file name would search the folder that is
  // current at that moment.
  ASSERT_EQ(::chdir(planted.path().c_str()), 0);
  RunLoadSteps(Shared(), "/usr/bin/host");
  EXPECT_EQ(BoundSet(BoundLibrary::Compression).Entry("inflate"), reinterpret_cast<platform::FARPROC>(&::inflate));
  EXPECT_EQ(CallMapiInitialize(nullptr), platform::E_FAIL);
  RunUnloadSteps();
  // The current folder is shared by the whole process, so it is put back before the planted folder
  // object is destroyed.
  ASSERT_EQ(::chdir(start), 0);
}

TEST(OsNamesAtLoad, ProductNameFromTheRegistry) {
  testkit::IsolatedSystem system;
  namespace reg = platform::registry;
  reg::Key key = nullptr;
  ASSERT_EQ(reg::CreateKey(reg::LocalMachine(), "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                           reg::KEY_ALL_ACCESS, &key),
            0u);
  // Written before the load because the names are kept in the runtime state built there. The
  // display name then joins this text with the version part in brackets.
  ASSERT_EQ(reg::SetStringValue(key, "ProductName", "Windows 10 Pro"), 0u);
  reg::CloseKey(key);
  RunLoadSteps(Shared(), "/usr/bin/host");
  ASSERT_NE(Runtime(), nullptr);
  EXPECT_EQ(Runtime()->osProductName, "Windows 10 Pro");
  EXPECT_EQ(Runtime()->osDisplayName, "Windows 10 Pro (10.0 Build 19045)");
  RunUnloadSteps();
}

TEST_F(Loaded, EncoderAndWebUpdateTexts) {
  // The length is given because a string built from the pointer alone would stop at the zero and
  // hold two characters instead of three.
  EXPECT_EQ(EncoderLineBreak(), std::string("\r\n\0", 3));
  const TWebUpdateStaticInfo& info = WebUpdateInfo();
  EXPECT_EQ(info.Title, "");
  EXPECT_EQ(info.Further, (std::array<std::uint8_t, 12>{}));
  EXPECT_EQ(info.Name, "Web Update");
  EXPECT_EQ(info.Value, 0);
}

// An object of the encoder's that counts its release.
class CountedObject : public TObject {
 public:
  // Keeps a reference, so the counter has to outlive each object; the tests declare it before the
  // load that starts the state's life.
  explicit CountedObject(int& released) : released_(released) {}
  ~CountedObject() override { ++released_; }

 private:
  int& released_;
};

// The encoder's state is there, empty, from load; what the encoder puts in
// it is released at unload, and the next load starts empty again.
TEST(EncoderStateTest, EmptyAtLoadAndReleasedAtUnload) {
  testkit::IsolatedSystem system;
  EXPECT_EQ(EncoderState(), nullptr);
  int released = 0;
  for (int round = 0; round < 2; ++round) {
    // Adds the round number to any failure message, telling a first-load problem from a leftover
    // of the previous round.
    SCOPED_TRACE(round);
    RunLoadSteps(Shared(), "C:\\Apps\\host.exe");
    EncoderModuleState* state = EncoderState();
    ASSERT_NE(state, nullptr);
    for (const auto& object : state->objects) EXPECT_EQ(object, nullptr);
    for (const auto& object : state->furtherObjects) EXPECT_EQ(object, nullptr);
    EXPECT_TRUE(state->blocks.empty());
    EXPECT_EQ(state->openRecord.Company.Name, "");
    EXPECT_EQ(state->openRecord.Company.ZipCode, "");
    // Succeeds only if nobody holds the lock. It is released at once so that the unload does not
    // destroy a lock still held.
    EXPECT_TRUE(state->lock.try_lock());
    state->lock.unlock();

    state->objects[0] = std::make_unique<CountedObject>(released);
    state->objects[11] = std::make_unique<CountedObject>(released);
    state->furtherObjects[5] = std::make_unique<CountedObject>(released);
    for (int i = 0; i < 3; ++i) state->blocks.push_back(std::make_unique<EncoderBlock>());
    // sizeof looks at the type alone, so this pins the block's layout: an added member or padding
    // would change the 519.
    EXPECT_EQ(sizeof(*state->blocks.front()), 519u);
    state->openRecord.Company = {"Tallowmere Mailing", "1 MAIN ST", "SPRINGFIELD", "IL", "62704"};
    // Cleared just before the unload so that only its releases count. Without this the second
    // round would end at 6 instead of 3.
    released = 0;
    RunUnloadSteps();
    EXPECT_EQ(released, 3);
    EXPECT_EQ(EncoderState(), nullptr);
  }
}

// The error-report map is there, empty, from load, and its class can be
// made by name; the results put in its list are released at unload, while
// the class stays registered for the next load.
TEST(ErrorReportMapTest, EmptyAtLoadReleasedAtUnloadAndItsClassStaysRegistered) {
  testkit::IsolatedSystem system;
  EXPECT_EQ(ErrorReportMap(), nullptr);
  int released = 0;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    RunLoadSteps(Shared(), "C:\\Apps\\host.exe");
    ErrorReportMapState* map = ErrorReportMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->results, nullptr);
    EXPECT_EQ(map->results->Count(), 0);
    EXPECT_TRUE(map->lock.try_lock());
    map->lock.unlock();
    // The lookup ignores case, while the name found keeps the spelling it was registered with.
    const TPersistentClass* found = GetClass("tmapsearchresult");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->name, "TMapSearchResult");
    std::unique_ptr<TPersistent> made = found->make();
    // Checks the real type of the made object, since the maker returns only a pointer to the base
    // class.
    const auto* result = dynamic_cast<const TMapSearchResult*>(made.get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->FunctionName, "");
    EXPECT_EQ(result->LineNumber, 0u);
    EXPECT_EQ(result->LineOffset, 0u);
    // The list takes over these objects: nothing here deletes them, and the unload must free both.
    map->results->Add("first", new CountedObject(released));
    map->results->Add("second", new CountedObject(released));
    released = 0;
    RunUnloadSteps();
    EXPECT_EQ(released, 2);
    EXPECT_EQ(ErrorReportMap(), nullptr);
    // Compares addresses, so the registration must be the very same record after the unload and
    // not merely one of equal name.
    EXPECT_EQ(GetClass("TMapSearchResult"), found);
  }
}

// A name keeps the class it was first registered with.
TEST(ClassRegistryTest, ANameKeepsItsFirstClass) {
  struct First : TPersistent {};
  struct Second : TPersistent {};
  // The two names differ only in case and so count as one. Registering the same class again
  // answers true, but a different class under a taken name is turned down with false. Nothing here
  // unregisters the name, so no other test may use it.
  const TPersistentClass first{"TRegistryTestFirst", [] { return std::unique_ptr<TPersistent>(new First); }};
  const TPersistentClass second{"TREGISTRYTESTFIRST", [] { return std::unique_ptr<TPersistent>(new Second); }};
  EXPECT_EQ(GetClass("TRegistryTestFirst"), nullptr);
  EXPECT_TRUE(RegisterClass(first));
  EXPECT_TRUE(RegisterClass(first));
  EXPECT_FALSE(RegisterClass(second));
  const TPersistentClass* found = GetClass("TRegistryTestFirst");
  ASSERT_NE(found, nullptr);
  EXPECT_NE(dynamic_cast<First*>(found->make().get()), nullptr);
}

TEST_F(Loaded, OtherLibrariesAreAbsent) {
  // Compression is left out because it is bound to the linked zlib. The sets listed here still
  // hold their entry names, but with null addresses.
  for (BoundLibrary library : {BoundLibrary::Kernel32, BoundLibrary::DebugHelp, BoundLibrary::Native,
                               BoundLibrary::Shell, BoundLibrary::ShellLight, BoundLibrary::User,
                               BoundLibrary::Internet, BoundLibrary::Random, BoundLibrary::Url}) {
    const TBoundSet& set = BoundSet(library);
    EXPECT_EQ(set.handle, nullptr) << set.library;
    for (const auto& [name, address] : set.entries) EXPECT_EQ(address, nullptr) << name;
  }
  EXPECT_EQ(CallMapiInitialize(nullptr), platform::E_FAIL);
  EXPECT_FALSE(MapiLoaded());
}

// The fake entry points are plain functions, so their call counts have to live outside the test.
int mapiInits = 0;
int mapiUninits = 0;
// The comma operator counts first and then yields 7, a value distinctive enough to show that the
// routine's own result reaches the caller.
platform::HRESULT FakeInitialize(void*) { return ++mapiInits, 7; }
void FakeUninitialize() { ++mapiUninits; }

TEST(MapiTest, BoundOnFirstUseAndUninitializedAtUnload) {
  platform::RegisterModule("Mapi32.dll", {platform::EntryOf("MAPIInitialize", &FakeInitialize),
                                          platform::EntryOf("MAPIUninitialize", &FakeUninitialize)});
  RunLoadSteps(Shared(), "/usr/bin/host");
  // Loading alone must not touch the library, even though it is already registered.
  EXPECT_EQ(mapiInits, 0);
  EXPECT_EQ(CallMapiInitialize(nullptr), 7);  // loads, initialises once, then calls
  // Two calls: one made when the library is first bound, one for the request itself. The unload
  // balances only the first, hence a single uninitialize.
  EXPECT_EQ(mapiInits, 2);
  RunUnloadSteps();
  EXPECT_EQ(mapiUninits, 1);
  // This test has no isolated system around it, so the module is removed by hand; tests that
  // expect the library to be absent depend on that.
  platform::UnregisterModule("Mapi32.dll");
}

std::int32_t Twice(std::int32_t v) { return 2 * v; }
std::int32_t Sum(std::int32_t a, std::int32_t b) { return a + b; }

TEST_F(Loaded, HookWrappersAnswerZeroWithoutARoutine) {
  EXPECT_EQ(CallHook1(5), 0);
  EXPECT_EQ(CallHook2(5), 0);
  EXPECT_EQ(CallHook3(5, 6), 0);
  // The middle routine stays null to show that each wrapper checks its own: 5 gives 10 from the
  // first, 0 from the second, and 5 and 6 give 11 from the third.
  SetHookRoutines(Twice, nullptr, Sum);
  EXPECT_EQ(CallHook1(5), 10);
  EXPECT_EQ(CallHook2(5), 0);
  EXPECT_EQ(CallHook3(5, 6), 11);
}

// Declaring services for a known portal adds one CR LF-ended line to the
// text, whatever its length and whichever line breaks it held.
TEST_F(Loaded, DeclaredServicesJoinAsLines) {
  // In "A\nB" the lone LF becomes CR LF and the open last line is closed before Y is added. An
  // empty text gains no blank line in front, while one that is just a line break keeps its blank
  // line.
  const struct {
    const char* first;
    const char* joined;
  } cases[] = {
      {"X", "X\r\nY\r\n"},           {"AB", "AB\r\nY\r\n"},       {"", "Y\r\n"},
      {"A\r\n", "A\r\nY\r\n"},       {"A\nB", "A\r\nB\r\nY\r\n"}, {"A\rB\r\n", "A\r\nB\r\nY\r\n"},
      {"\r\n", "\r\nY\r\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A fresh product makes a new entry at the end of the list, which back() then reads. With a
    // repeated product the text would pile up from case to case.
    const std::string product = "P" + std::to_string(n++);
    RegisterPortalService({0, c.first, "Portal", product, ""}, true);
    RegisterPortalService({0, "Y", "Portal", product, ""}, true);
    EXPECT_EQ(PortalServices()->back().Services, c.joined) << c.first;
  }
}

TEST_F(Loaded, PortalList) {
  ASSERT_NE(PortalServices(), nullptr);
  ASSERT_EQ(PortalServices()->size(), 1u);
  EXPECT_EQ(PortalServices()->at(0).Services, "Rellquist");
  // Matches the entry that the load created, so the text is joined and the size stays 1. The first
  // line had no ending before and gets one now.
  RegisterPortalService({0, "X", "Jevra Kestrow", "Tallowmere", ""}, true);
  EXPECT_EQ(PortalServices()->at(0).Services, "Rellquist\r\nX\r\n");
  // Not declared and no Portal key: nothing changes.
  RegisterPortalService({0, "Y", "Other", "Elsewhere", ""}, false);
  EXPECT_EQ(PortalServices()->size(), 1u);
  // With the key present: added without services.
  platform::registry::Key key = nullptr;
  // The path runs through the program name "host", taken from the load path, and the product that
  // is about to be registered.
  ASSERT_EQ(platform::registry::CreateKey(platform::registry::CurrentUser(),
                                          "SOFTWARE\\Jevra Software\\host\\Elsewhere\\Portal",
                                          platform::registry::KEY_ALL_ACCESS, &key),
            0u);
  platform::registry::CloseKey(key);
  RegisterPortalService({0, "Y", "Other", "Elsewhere", ""}, false);
  ASSERT_EQ(PortalServices()->size(), 2u);
  // The "Y" passed in is dropped because the service was not declared; the key only allows the
  // portal itself to be listed.
  EXPECT_EQ(PortalServices()->at(1).Services, "");
  EXPECT_EQ(PortalServices()->at(1).PortalName, "Other");
}

TEST_F(Loaded, NameSuffixesSortedIgnoringCase) {
  const TStringList& s = NameSuffixes();
  ASSERT_EQ(s.Count(), 5);
  EXPECT_EQ(s.Strings(0), "II");
  EXPECT_EQ(s.Strings(1), "III");
  EXPECT_EQ(s.Strings(2), "IV");
  EXPECT_EQ(s.Strings(3), "JR");
  EXPECT_EQ(s.Strings(4), "SR");
  // Searching ignores case as well, so lower-case "iii" finds "III" at index 1.
  EXPECT_EQ(s.IndexOf("iii"), 1);
}

// currentUser picks the root passed in, and machine tells which root must come out.
struct KeyCase {
  bool currentUser;
  const char* path;
  bool productFolder;
  bool adminRedirect;
  bool machine;  // composed root
  const char* composed;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << (c.currentUser ? "user " : "machine ") << c.path << (c.productFolder ? " product" : "") << (c.adminRedirect ? " redirect" : ""); }

class ProductKeyPaths : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ProductKeyPaths, Composed) {
  // The load comes first because the composed paths contain the program name and, when redirected,
  // the administrator's user name.
  RunLoadSteps(Shared(), "C:\\Apps\\host.exe");
  const KeyCase& c = GetParam();
  namespace reg = platform::registry;
  reg::Key root = c.currentUser ? reg::CurrentUser() : reg::LocalMachine();
  std::string path = c.path;
  // Both root and path are changed in place, so each is compared afterwards.
  BuildProductKeyPath(root, path, c.productFolder, c.adminRedirect);
  EXPECT_EQ(root, c.machine ? reg::LocalMachine() : reg::CurrentUser());
  EXPECT_EQ(path, c.composed);
  RunUnloadSteps();
}

// Redirection moves a current-user path to the machine root beneath Users\\ADMIN and includes the
// program folder even when productFolder is false. A path already under the machine root is not
// redirected. An empty path leaves no trailing backslash.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProductKeyPaths,
    ::testing::Values(KeyCase{true, "X\\Portal", true, false, false, "SOFTWARE\\Jevra Software\\host\\X\\Portal"},
                      KeyCase{true, "X\\Portal", true, true, true,
                              "SOFTWARE\\Jevra Software\\host\\Users\\ADMIN\\X\\Portal"},
                      KeyCase{true, "X", false, true, true, "SOFTWARE\\Jevra Software\\host\\Users\\ADMIN\\X"},
                      KeyCase{false, "X", false, true, true, "SOFTWARE\\Jevra Software\\X"},
                      KeyCase{true, "", true, false, false, "SOFTWARE\\Jevra Software\\host"},
                      KeyCase{true, "", false, false, false, "SOFTWARE\\Jevra Software"}));

struct Counted : TObject {
  explicit Counted(int* count) : count_(count) {}
  ~Counted() override { ++*count_; }
  int* count_;
};

TEST(ObjectLists, FreeObjectsAndShares) {
  int freed = 0;
  auto* list = new TStringList;
  list->Add("a", new Counted(&freed));
  list->Add("b");
  list->Add("c", new Counted(&freed));
  // Frees the attached objects and empties the list but keeps the list itself usable. Entry "b"
  // carries no object, so the count is 2. A null list is accepted too.
  FreeObjects(list);
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(list->Count(), 0);
  FreeObjects(nullptr);
  list->Add("d", new Counted(&freed));
  // Deletes the list along with its objects, so it must not be used after this call. The one new
  // object brings the count from 2 to 3.
  FreeListAndObjects(list);
  EXPECT_EQ(freed, 3);

  TUNCINfo unc;
  unc.Shares()->Add("\\\\srv\\a", new TShareInfo);
  unc.Shares()->Add("\\\\srv\\b");
  // Drops the attached share objects but keeps both names, unlike FreeObjects, which also removes
  // the entries.
  unc.ClearShares();
  EXPECT_EQ(unc.Shares()->Count(), 2);
  EXPECT_EQ(unc.Shares()->Objects(0), nullptr);
  EXPECT_TRUE(unc.flags[0] && unc.flags[1]);
}

#if defined(__SANITIZE_ADDRESS__)
// Loading and unloading gives back every byte the steps took.
TEST(LoadStepsRelease, UnloadFreesEverythingLoadTook) {
  testkit::IsolatedSystem system;
  testkit::PrivateTemp temp;
  // One round first, so that lazily made process-wide tables exist.
  RunLoadSteps(Shared(), "/usr/bin/host");
  RunUnloadSteps();
  const std::size_t before = __sanitizer_get_current_allocated_bytes();
  RunLoadSteps(Shared(), "/usr/bin/host");
  // Guards against an empty success: if the load allocated nothing, the equality after the unload
  // would hold without proving anything.
  EXPECT_GT(__sanitizer_get_current_allocated_bytes(), before + 10000);
  RunUnloadSteps();
  // Exact equality, so a single block left over from the second round fails the test.
  EXPECT_EQ(__sanitizer_get_current_allocated_bytes(), before);
  EXPECT_EQ(PortalServices(), nullptr);
  EXPECT_EQ(Runtime(), nullptr);
  EXPECT_EQ(UncInfo(), nullptr);
  EXPECT_EQ(MoveUpdateIni(), nullptr);
}
#endif

}  // namespace
}  // namespace plenzor::shared

namespace plenzor::shared {
namespace {

// Counts requests to either source below, refused or answered.
int shellAsked = 0;
platform::HRESULT CountedShell(platform::IMalloc** out) {
  ++shellAsked;
  return platform::SHGetMalloc(out);
}
platform::HRESULT RefusingShell(platform::IMalloc** out) {
  ++shellAsked;
  *out = nullptr;
  return platform::E_OUTOFMEMORY;
}

TEST(ShellAllocatorTest, AskedOnceAndRefusalRaises) {
  LoadProductKey();
  shellAsked = 0;
  SetShellAllocatorSource(RefusingShell);
  platform::IMalloc* allocator = nullptr;
  // A refusal surfaces as an exception that carries the result code, and its message is the
  // system's text followed by that code in hexadecimal.
  const auto e = testkit::Raised<EOleSysError>([&] { SharedShellAllocator(&allocator); });
  EXPECT_EQ(e.ErrorCode, platform::E_OUTOFMEMORY);
  EXPECT_EQ(e.Message(), "Not enough memory resources are available to complete this operation (8007000e)");
  SetShellAllocatorSource(CountedShell);
  // The refusal was not remembered, so this call asks the source again. Its answer is kept, and
  // the next call gets the same allocator without asking.
  SharedShellAllocator(&allocator);
  platform::IMalloc* again = nullptr;
  SharedShellAllocator(&again);
  EXPECT_EQ(shellAsked, 2);  // the refusal, then one answer kept
  EXPECT_EQ(allocator, again);
  void* block = allocator->Alloc(24);
  EXPECT_EQ(allocator->GetSize(block), 24u);
  EXPECT_EQ(allocator->DidAlloc(block), 1);
  allocator->Free(block);
  // Two successful calls handed out two references to the same object, so it is released twice.
  allocator->Release();
  again->Release();
  UnloadProductKey();
  // Keeps the counting source from staying in place for later tests.
  SetShellAllocatorSource(nullptr);
}

}  // namespace
}  // namespace plenzor::shared
