#pragma once
// The sample data set (sample_data.h) as AMS files, through the AMS data
// writers (ams_dataset.h).
//
// Rendering: each city gets a last-line key "C" and five digits and a
// City-State record keyed by its state and the name key of its name; each
// ZIP Code a ZIP5 record (class 0 standard, 2 military, 3 unique) whose
// first entry is its city's name, followed by an urbanization entry per
// urbanization (last-line key "U" and five digits, with its own City-State
// record); each range a ZIP+4 record under its city's finance number,
// sorted by search key. A numbered street word written with its ordinal
// ending (2ND, 21ST, 100TH) is filed as its number, with the ordinal flag of
// the street name set (bit 6 of the name's length byte): the records keep
// the number and the flag, never the written ending; every city's state gets its state number of the record
// coding (sample_states.h). Street keys: the name key of the street name;
// rural routes FF 00 and the route in two BCD bytes, highway contracts F0
// 00 and the route; PO Boxes 99 99 99 99; general delivery F1 F1 F1 F1;
// PSC boxes F3 and the PSC number in three BCD bytes. Record types: street,
// high-rise, firm, PO Box, rural route, highway contract, general delivery;
// PSC ranges are street records. Flags: alias (flag byte d bit 3), unique
// ZIP Code (flag byte f bit 0), ZIP move (flag byte f bit 6, the county
// field holding the new ZIP Code in three BCD bytes), converted by LACSLink
// (flag byte f bit 5). Every record carries
// the group toggle, so that a search reads on from the first range at its
// number through the others of its key. The cross-reference streams are
// built from where the records land.
//
// Entry for tests that run the inquiries through an engine:
//   AmsSample s = WriteAmsSample(dir, "data", description);
// writes the data set below dir/data together with "inquiries.txt" and
// "answers.txt" (formats in sample_data.h) and returns the folder settings
// (for Z4OPEN_PARM or z4config.dat, see AmsZ4ConfigText), the inquiries
// with their answers and the two texts.

#include <string>
#include <vector>

#include "testing/ams_dataset.h"
#include "testing/sample_data.h"
#include "testing/tempdir.h"

namespace testkit {

// The AMS description of a model (no files written).
AmsDataSet RenderAmsSample(const SampleModel& model);

struct AmsSample {
  AmsSettings settings;
  std::vector<SampleInquiry> inquiries;
  std::string inquiryText;  // as written to "inquiries.txt"
  std::string answerText;   // as written to "answers.txt"
  AmsAddressFileStats address;  // where the ZIP+4 records went
};

AmsSample WriteAmsSample(const TempDir& dir, const std::string& relative, const SampleDescription& description);

}  // namespace testkit
