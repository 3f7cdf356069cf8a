// The result blocks the example hosts print and their comparison with an
// answer line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "z4_host_blocks.h"

namespace {

// The array reference lets the compiler deduce N, so the size handed to Z4HostSetField is the size
// of the field itself; a plain pointer would not compile here.
template <std::size_t N>
void Put(char (&field)[N], const char* text) {
  Z4HostSetField(field, N, text);
}

// Clearing the block first leaves each field that is not set below empty, such as dadl2, whose
// line in kHead therefore ends right after "line2 ". The values have to agree with kHead and with
// the answer lines of the matching test.
ZIP4_PARM FoundBlock() {
  ZIP4_PARM parm;
  std::memset(&parm, 0, sizeof parm);
  parm.retcc = 31;
  Put(parm.dadl1, "151 MAIN ST");
  Put(parm.dlast, "SPRINGFIELD IL 62704-1002");
  Put(parm.zipc, "62704");
  Put(parm.addon, "1002");
  Put(parm.dpbc, "51");
  Put(parm.cris, "C001");
  parm.mlevl = 'S';
  parm.llk_ind = 'Y';
  Put(parm.llk_rc, "A");
  parm.respn = 1;
  return parm;
}

// Goes with FoundBlock: together they print "lacslink Y A", "suitelink A" and "dpv Y AABB". The
// cases start from this state and switch off or empty what they are about.
Z4HostExtras AllOn() {
  Z4HostExtras extras{};
  extras.footnotes = "AN";
  extras.lacslink_on = 1;
  extras.suitelink_on = 1;
  extras.suitelink = "A";
  extras.dpv_on = 1;
  extras.dpv_code = 'Y';
  extras.dpv_footnotes = "AABB";
  return extras;
}

// Runs a printing function on a stream in memory and returns what it wrote, so that a test can
// compare whole blocks as text.
template <class Print>
std::string Printed(Print print) {
  char* text = nullptr;
  std::size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  print(out);
  // open_memstream brings text and size up to date only on a flush or close, so the stream is
  // closed before they are read. The buffer then belongs to the caller and is freed once it has
  // been copied.
  std::fclose(out);
  std::string printed(text, size);
  std::free(text);
  return printed;
}

// The block for inquiry 3 down to its level line. The respn line is not part of it, because the
// lines of the products come in between.
const char kHead[] =
    "inquiry 3\n  retcc 31 (exact)\n  line1 151 MAIN ST\n  line2 \n  last SPRINGFIELD IL 62704-1002\n"
    "  zip4 62704-1002\n  dpbc 51\n  route C001\n  footnotes AN\n  level S\n";

TEST(HostBlocks, AProductsLineIsPrintedOnlyWhileItIsOn) {
  struct Case {
    const char* name;
    // The lambdas of the table capture nothing, so they convert to plain function pointers.
    void (*change)(ZIP4_PARM&, Z4HostExtras&);
    std::string middle;  // the lines between the level and respn
  };
  const Case cases[] = {
      {"all on", [](ZIP4_PARM&, Z4HostExtras&) {}, "  lacslink Y A\n  suitelink A\n  dpv Y AABB\n"},
      {"all off",
       [](ZIP4_PARM&, Z4HostExtras& e) {
         e.lacslink_on = 0;
         e.suitelink_on = 0;
         e.dpv_on = 0;
       },
       ""},
      {"LACSLink alone", [](ZIP4_PARM&, Z4HostExtras& e) { e.suitelink_on = e.dpv_on = 0; }, "  lacslink Y A\n"},
      {"SuiteLink alone", [](ZIP4_PARM&, Z4HostExtras& e) { e.lacslink_on = e.dpv_on = 0; }, "  suitelink A\n"},
      {"no letters: a dash", [](ZIP4_PARM& p, Z4HostExtras& e) {
         // A space and a NUL both count as no letter and print as '-'. The blank after the dash
         // belongs to the format and stays even when the text behind it is empty.
         p.llk_ind = ' ';
         p.llk_rc[0] = '\0';
         e.dpv_code = '\0';
         e.dpv_footnotes = "";
         e.suitelink = "";
       },
       "  lacslink - \n  suitelink \n  dpv - \n"},
      {"a NUL LACSLink indicator", [](ZIP4_PARM& p, Z4HostExtras&) { p.llk_ind = '\0'; },
       "  lacslink - A\n  suitelink A\n  dpv Y AABB\n"},
      {"no texts", [](ZIP4_PARM&, Z4HostExtras& e) { e.suitelink = e.dpv_footnotes = nullptr; },
       "  lacslink Y A\n  suitelink \n  dpv Y \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Block and extras are built anew for each case, so a change made by one case does not reach
    // the next.
    ZIP4_PARM parm = FoundBlock();
    Z4HostExtras extras = AllOn();
    c.change(parm, extras);
    EXPECT_EQ(Printed([&](FILE* out) { Z4HostPrintBlock(out, 3, &parm, &extras); }),
              kHead + c.middle + "  respn 1\n");
  }
  // No footnotes text: its line is printed empty.
  ZIP4_PARM parm = FoundBlock();
  Z4HostExtras extras = AllOn();
  extras.footnotes = nullptr;
  std::string head = kHead;
  // 12 is the length of "footnotes AN". The replacement keeps the blank, as the format prints it
  // in front of an empty text too.
  head.replace(head.find("footnotes AN"), 12, "footnotes ");
  EXPECT_EQ(Printed([&](FILE* out) { Z4HostPrintBlock(out, 3, &parm, &extras); }),
            head + "  lacslink Y A\n  suitelink A\n  dpv Y AABB\n  respn 1\n");
}

// With a null error the line ends right after the return code, whatever its sign or size.
TEST(HostBlocks, AFailedInquiryIsToldWithItsReturnCode) {
  struct Case {
    int result;
    const char* line;
  };
  const Case cases[] = {
      {1, "inquiry 7: z4adrinq failed (1)\n"},
      {-1, "inquiry 7: z4adrinq failed (-1)\n"},
      {2147483647, "inquiry 7: z4adrinq failed (2147483647)\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Printed([&](FILE* out) { Z4HostPrintFailure(out, 7, c.result, nullptr); }), c.line);
  }
}

// What z4geterror reported follows the return code, each part only when the
// library set it; a text that fills its whole field is printed to its end.
TEST(HostBlocks, AFailedInquiryIsToldWithWhatTheLibraryReported) {
  struct Case {
    const char* name;
    void (*fill)(Z4_ERROR&);
    const char* line;
  };
  const Case cases[] = {
      {"nothing reported", [](Z4_ERROR&) {}, "inquiry 7: z4adrinq failed (1): z4geterror reports nothing\n"},
      {"all of it",
       [](Z4_ERROR& e) {
         e.iErrorCode = 2;
         e.iFileCode = 237;
         Put(e.strFileName, "DPV.cas");
         Put(e.strErrorMessage, "Error code 2  - reading a file");
         Put(e.strDiagnostics, "ERROR_FILE_READ - DPV.cas");
       },
       "inquiry 7: z4adrinq failed (1): error code 2, file code 237 (DPV.cas): Error code 2  - reading a file | "
       "ERROR_FILE_READ - DPV.cas\n"},
      {"a code alone", [](Z4_ERROR& e) { e.iErrorCode = -4; }, "inquiry 7: z4adrinq failed (1): error code -4\n"},
      {"diagnostics without a message",
       [](Z4_ERROR& e) {
         e.iErrorCode = 4;
         Put(e.strDiagnostics, "zadrfle.dat not found");
       },
       "inquiry 7: z4adrinq failed (1): error code 4: zadrfle.dat not found\n"},
      {"a file name without a code",
       [](Z4_ERROR& e) {
         // A name alone is enough to bring in the file part, so its code is printed as 0, and the
         // error code in front of it is 0 as well.
         Put(e.strFileName, "out.ndx");
         // No terminator is left in the field, so the printing has to stop at the field's size and
         // not run on into what follows it.
         std::memset(e.strErrorMessage, 'M', sizeof e.strErrorMessage);
       },
       "inquiry 7: z4adrinq failed (1): error code 0, file code 0 (out.ndx): "
       "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Z4_ERROR error;
    std::memset(&error, 0, sizeof error);
    c.fill(error);
    EXPECT_EQ(Printed([&](FILE* out) { Z4HostPrintFailure(out, 7, 1, &error); }), c.line);
  }
}

// Each row departs from the block in one point. "51|" has a fifth field that is empty, which
// differs from the code Y; the N is ignored because DPV is off; a line of three fields is too
// short to match.
TEST(HostBlocks, AResultMatchesItsAnswerLine) {
  struct Case {
    const char* answer;
    int dpvOn;
    int matches;
  };
  const Case cases[] = {
      {"found|exact|62704-1002|51", 1, 1},
      {"found|exact|62704-1002|51|Y", 1, 1},
      {"found|exact|62704-1002|51|", 1, 0},
      {"found|exact|62704-1002|51|N", 0, 1},
      {"found|exact|62704-1002|52", 1, 0},
      {"found|default|62704-1002|51", 1, 0},
      {"found|exact|62704-1003|51", 1, 0},
      {"found|exact|62704-1002", 1, 0},
      {"found|exact|62704-1002|51\r\n", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ZIP4_PARM parm = FoundBlock();
    Z4HostExtras extras = AllOn();
    extras.dpv_on = c.dpvOn;
    // Z4HostMatches cuts the answer up in place, so it gets a writable copy and the table's
    // literal stays whole.
    std::string answer = c.answer;
    EXPECT_EQ(Z4HostMatches(&parm, answer.data(), &extras), c.matches);
  }
  // A result without a ZIP+4 matches an answer without one, whatever dpbc.
  ZIP4_PARM notFound = FoundBlock();
  notFound.retcc = 21;
  // An empty addon makes the ZIP+4 to compare empty, like the answer's third field. The comparison
  // then ends before the digits, so 99 against the block's 51 does no harm.
  notFound.addon[0] = '\0';
  Z4HostExtras extras = AllOn();
  std::string answer = "missing|notfound||99";
  EXPECT_EQ(Z4HostMatches(&notFound, answer.data(), &extras), 1);
}

TEST(HostBlocks, AnInquiryLineFillsTheInputFields) {
  ZIP4_PARM parm;
  // Filling the block with a non-zero byte first shows that Z4HostFillInput clears it: retcc would
  // not be 0 otherwise.
  std::memset(&parm, 0x41, sizeof parm);
  std::string line = "151 MAIN ST|ACME|SPRINGFIELD|IL|62704|URB X\n";
  Z4HostFillInput(&parm, line.data());
  EXPECT_STREQ(parm.iadl1, "151 MAIN ST");
  EXPECT_STREQ(parm.iadl2, "ACME");
  EXPECT_STREQ(parm.ictyi, "SPRINGFIELD");
  EXPECT_STREQ(parm.istai, "IL");
  EXPECT_STREQ(parm.izipc, "62704");
  EXPECT_STREQ(parm.iprurb, "URB X");
  EXPECT_EQ(parm.retcc, 0);
  // Missing fields stay empty; an over-long one is cut to its field.
  std::string shortLine = std::string(60, 'B') + "|";
  Z4HostFillInput(&parm, shortLine.data());
  EXPECT_EQ(std::string(parm.iadl1), std::string(sizeof parm.iadl1 - 1, 'B'));
  EXPECT_STREQ(parm.ictyi, "");
  EXPECT_STREQ(parm.iprurb, "");
}

}  // namespace
