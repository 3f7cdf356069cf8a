#pragma once
// The z4 sample model (sample_data.h) as the directory tree of the tarnwick
// lookup library, through the directory writer (directory_writer.h): the
// third renderer beside sample_ams.h and sample_cas.h, so that one seed
// gives the same addresses to the three z4 libraries.
//
// Rendering of the directory:
// - states in the order their first city comes in the model, each with its
//   cities (a city's ZIP Codes in one run) and, for Puerto Rico, each
//   urbanization as a city of its ZIP Code; every three-digit ZIP prefix an
//   SCF of its state;
// - each ZIP Code on file with its city's entry (kind 1, the mailing name)
//   and its urbanizations' entries; a military ZIP Code has flag 0x40, a
//   ZIP Code with general delivery flag 0x10;
// - streets (ordinary, high-rise, firm, alias, Puerto Rico, unique): one
//   street per name in name order, with a record of its ranges for each
//   suffix and directionals it is filed with; a block range is a gross range
//   of type 0 (BCD numbers, BCD add-on, 0x10 odd, 0x20 even, 0x30 both); a
//   building's floors and a firm are holdouts of an FRM range of their
//   number, the designator byte a unit designator's code with 0x80 or a
//   level designator's with 0x40 (APT 0x88, FL 0x41); every suffix of the
//   USPS list, the eight directionals and the unit and level designators
//   have their directory codes (ST 108, N 1, NE 5; tarnwick_sample_words.h);
// - military PSC numbers: streets "PSC n" of the military ZIP Code with
//   their box ranges;
// - PO Box runs: one entry per run, one add-on per box from the low box,
//   or one add-on for the whole range when the range has no low box's
//   add-on;
// - rural routes and highway contracts: one route each with an entry per
//   box range (key: its BCD add-on), the route's level word the first
//   range's add-on;
// - the word dictionary: the suffixes (code class 0), directionals (1),
//   unit designators (2), the PO Box, route, general-delivery and
//   urbanization words, the level designators (10), the states (6), each
//   valued with its directory code or state number, with its written-out
//   forms;
//   text 6 the special last-line words APO and FPO;
// - five foreign regions after the states (their names in the state
//   names, their records in the region table): AUSTRALIA (ZIP offset 12,
//   add-on value 3, type 2), JAPAN (45, 1234, type 3) and SWEDEN (7, 10,
//   type 4), of region types without a filter or finder of their own;
//   CANADA (20, 2000, type 1, the country whose finder looks for a
//   province before it) and ONTARIO (21, 8, type 12, a province);
// - the first aliased range has a second alias name, KESTRELGATE, that the
//   model does not hold: an alias record (kind 3) of its own range that
//   refers to the base street's record, so that the ZIP+4's detail records
//   list it beside the base street and the model's alias (no inquiry names
//   it; the model's alias stays an ordinary street);
// - ranges that moved to another ZIP Code are left out of their old one;
//   the converted street of the LACSLink inquiry is LACS-coded.
// Beside it: "ews.txt" with one street no inquiry names;
// "out/standard_cities.txt" with every ZIP Code's city; and below the
// directory the add-on sets written by their own writers: "dpv/" (every
// delivery point of the model's street, high-rise, firm and PO Box ranges
// and of the DPV answers of sample_link_inquiries.h, less the points those
// answers leave unconfirmed), "suitelink/" (the tenant's
// suite, or without a tenant one suite of ZIP Code 99999, as a suite table
// holds at least one record) and "lacslink/" (the old address's conversion), their keys
// digested with SHA-1, dated as the directory (2024-01-01, as the open
// compares the DPV date with it), each translation file listing the
// points' ZIP+4 Codes as themselves.
//
// Entry for tests that run the inquiries through an engine:
//   TarnwickSample s = WriteTarnwickSample(dir, "data", description);
// writes the tree below dir/data together with "inquiries.txt" and
// "answers.txt" (answers with DPV on, sample_link_inquiries.h) and returns
// the folders to open it with. A ZIP Code's general delivery is a flag of
// its ZIP Code entry in this directory, without an add-on of its own: the
// directory answers it with the add-on 9999 and delivery point 99, so its
// inquiries' answers (in "answers.txt" and TarnwickSample::inquiries)
// name ZIP-9999 and the digits 99 with their check digit.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "testing/directory_writer.h"
#include "testing/sample_data.h"
#include "testing/sample_link_inquiries.h"
#include "testing/tempdir.h"

namespace testkit {

// The directory description of a model with its linked inquiries (no
// files written).
DirectoryDescription RenderTarnwickSample(const SampleLinkedModel& linked);
// The same for a plain model (no DPV answers, conversion or tenant).
DirectoryDescription RenderTarnwickSample(const SampleModel& model);

// The last-line names the engine searches: the state abbreviations in the
// directory's state order, and the special words APO and FPO.
std::vector<std::uint8_t> TarnwickSampleStateNames(const SampleModel& model);
std::vector<std::uint8_t> TarnwickSampleSpecialNames();

// The folders of a written sample, each without a trailing separator
// except ewsFolder.
struct TarnwickSampleFolders {
  std::string directory;
  std::string ewsFolder;
  std::string dpv;
  std::string suiteLink;
  std::string lacsLink;
};

struct TarnwickSample {
  TarnwickSampleFolders folders;
  std::vector<SampleInquiry> inquiries;
  std::vector<SampleDpvAnswer> dpv;
  std::string inquiryText;  // as written to "inquiries.txt"
  std::string answerText;   // as written to "answers.txt"
  std::vector<std::uint8_t> stateNames;
  std::vector<std::uint8_t> specialNames;
};

// Changes a test makes to the rendered directory before it is written
// (none: the directory as rendered).
using TarnwickDirectoryEdit = std::function<void(DirectoryDescription&)>;

// The answers of the model's general-delivery inquiries as this directory
// gives them: add-on 9999, delivery point 99 (see above).
void AnswerTarnwickGeneralDelivery(std::vector<SampleInquiry>& inquiries);

// The rendered tree below dir/relative and the two texts beside it.
TarnwickSample WriteTarnwickSample(const TempDir& dir, const std::string& relative,
                                   const SampleDescription& description, const TarnwickDirectoryEdit& edit = {});
// The same below a folder (created).
TarnwickSample WriteTarnwickSampleFolder(const std::string& folder, const SampleDescription& description,
                                         const TarnwickDirectoryEdit& edit = {});

}  // namespace testkit
