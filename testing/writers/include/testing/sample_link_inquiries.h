#pragma once
// What the z4 sample tools add to the generated model (sample_data.h) so
// that every z4 library's data folder asks and answers the same: the DPV
// answer of each inquiry, and two inquiries of their own.
//
// DPV: the confirmed points are the delivery points of every answered
// inquiry except where a kind's turn leaves one out, so that each of the
// codes comes up: street inquiries leave every fourth point out (not
// confirmed: 'N', and the answer loses its ZIP+4), high-rise unit inquiries
// every other unit (its building alone is on file: secondary not
// confirmed, 'S'); a building's number without its unit is confirmed with
// the unit missing ('D'); general delivery is confirmed without a lookup;
// inquiries without a single answer get no code.
//
// "lacslink": a street of old addresses beside the first confirmed street
// inquiry's street, its records marked as converted (a range added to the
// model), whose even number of that inquiry is converted to the inquiry's
// delivery point (its ZIP+4 and delivery-point digits); the inquiry for the
// old address is answered with the new one.
//
// "suitelink": a tenant named on line 2 of the first building inquiry
// without a unit, whose suite is the building's first unit; the inquiry
// answers with the unit's ZIP+4.
//
// Each tool turns the two conversions into its own LACSLink and SuiteLink
// tables.

#include <cstdint>
#include <string>
#include <vector>

#include "testing/sample_data.h"

namespace testkit {

struct SampleDpvAnswer {
  char code = ' ';  // ' ': none
  bool pointOnFile = false;
  bool buildingOnFile = false;
};

std::vector<SampleDpvAnswer> SampleDpvAnswers(const std::vector<SampleInquiry>& inquiries);

// The nine digits of an inquiry's expected ZIP+4.
std::string SampleZip4Digits(const SampleInquiry& inquiry);

// The answers with DPV on (kind|class|ZIP+4|dpbc|dpv): the generator's
// answer and the DPV code (empty for none); a point that is not confirmed
// has no ZIP+4.
std::string SampleDpvAnswerText(const std::vector<SampleInquiry>& inquiries,
                                const std::vector<SampleDpvAnswer>& answers);

// The old address of the "lacslink" inquiry: its ZIP Code and delivery
// line, the new address's ZIP+4 digits and its code (ZIP Code, add-on and
// delivery-point digits as one number).
struct SampleLacsLinkConversion {
  bool added = false;
  std::string zip;
  std::string line;
  std::string newZip4;
  std::uint64_t newCode = 0;
};

// The "suitelink" tenant: the building's ZIP+4 digits and number, the
// tenant's name and the suite it names.
struct SampleSuiteLinkTenant {
  bool added = false;
  std::string zip4;
  std::string primary;
  std::string tenant;
  std::string designator;
  std::string secondary;  // as the unit range files it
};

SampleLacsLinkConversion AddSampleLacsLinkInquiry(SampleModel& model, std::vector<SampleDpvAnswer>& dpv);
SampleSuiteLinkTenant AddSampleSuiteLinkInquiry(SampleModel& model, std::vector<SampleDpvAnswer>& dpv);

// The generated model with both inquiries added and the DPV answers of
// every inquiry.
struct SampleLinkedModel {
  SampleModel model;
  std::vector<SampleDpvAnswer> dpv;
  SampleLacsLinkConversion lacsLink;
  SampleSuiteLinkTenant suiteLink;
};

SampleLinkedModel GenerateLinkedSample(const SampleDescription& description);

}  // namespace testkit
