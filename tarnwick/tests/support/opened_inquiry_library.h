// The generated z4 sample written as a directory tree and opened through
// z4opencfg the way a host opens it (DPV with every table in memory, the
// RDI tables, SuiteLink and LACSLink from the sample's folders), with a
// chosen number of lookup interfaces; closed with z4close. For the tests
// of the inquiry exports.
#pragma once

#include "tarnwick/tarnwick.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "addon_fixture.h"
#include "directory_fixture.h"
#include "exports/open_state.h"
#include "lookup/address_lookup_interface.h"
#include "testing/directory_writer.h"
#include "testing/sample_data.h"
#include "testing/sample_link_inquiries.h"
#include "testing/sample_tarnwick.h"

namespace tarnwicktest {

// The block of an inquiry over a sample inquiry: line 1 and 2, city, state,
// ZIP and urbanization in their fields.
inline ZIP4_PARM InquiryBlockOf(const testkit::SampleInquiry& q) {
  ZIP4_PARM parm;
  std::memset(&parm, 0, sizeof parm);
  const auto put = [](char* field, std::size_t width, const std::string& text) {
    std::memcpy(field, text.data(), std::min(width - 1, text.size()));
  };
  put(parm.iadl1, sizeof parm.iadl1, q.line1);
  put(parm.iadl2, sizeof parm.iadl2, q.line2);
  put(parm.ictyi, sizeof parm.ictyi, q.city);
  put(parm.istai, sizeof parm.istai, q.state);
  put(parm.izipc, sizeof parm.izipc, q.zip);
  put(parm.iprurb, sizeof parm.iprurb, q.urbanization);
  return parm;
}

// The footnote letters a to z the block carries, in order.
inline std::string FootnoteLetters(const ZIP4_PARM& parm) {
  const char* bytes = reinterpret_cast<const char*>(&parm.foot);
  std::string letters;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (bytes[letter - 'A'] == letter) letters.push_back(letter);
  }
  return letters;
}

// The first city of the model with two ZIP Codes (not military, not in
// Puerto Rico).
inline const testkit::SampleCity& CityOfTwoZipCodes(const testkit::SampleModel& model) {
  for (const testkit::SampleCity& city : model.cities) {
    if (city.zips.size() >= 2 && !city.military && city.state != "PR") return city;
  }
  ADD_FAILURE() << "no city of two ZIP Codes";
  return model.cities.front();
}

// A street range of a model: the primary numbers low to high of the
// parity (0 none, 1 odd, 2 even, 3 both), with its add-on, on route C007.
inline testkit::SampleRange StreetRangeOf(std::uint32_t zip, const char* preDir, const char* name, const char* suffix,
                                          const char* postDir, const char* low, const char* high, int parity,
                                          int addon) {
  testkit::SampleRange r;
  r.kind = testkit::SampleKind::kStreet;
  r.zip = zip;
  r.preDir = preDir;
  r.name = name;
  r.suffix = suffix;
  r.postDir = postDir;
  r.primaryLow = low;
  r.primaryHigh = high;
  r.parity = parity;
  r.addon = addon;
  r.carrierRoute = "C007";
  return r;
}

// The return code and the ZIP+4 of an answer: "31 60001-9101".
inline std::string RetccAndZip4(const ZIP4_PARM& parm) {
  return std::to_string(parm.retcc) + " " + std::string(parm.zipc, strnlen(parm.zipc, 5)) + "-" +
         std::string(parm.addon, strnlen(parm.addon, 4));
}

// A ZIP Code as its five digits.
inline std::string ZipText(std::uint32_t zip) {
  char text[8];
  std::snprintf(text, sizeof text, "%05u", static_cast<unsigned>(zip));
  return text;
}

class OpenedInquiryLibrary {
 public:
  struct Settings {
    std::uint64_t seed = 7;
    // Inquiries the sample asks of each kind.
    int inquiriesPerKind = 2;
    int interfaces = 1;
    // ZIP Codes the directory lists as PO Box delivery zones.
    std::vector<std::int32_t> poBoxZones;
    // The open's dpvflag 'Y', else 'N'.
    bool dpv = true;
    // Changes to the rendered directory before it is written.
    testkit::TarnwickDirectoryEdit editDirectory{};
    // Changes to the generated model (its ranges) before it is rendered;
    // the sample's inquiries then stay those of the unchanged model.
    std::function<void(testkit::SampleModel&)> editModel{};
    // The open asks for the second part of the load on a thread of its own
    // (for the rest of the process).
    bool backgroundLoad = false;
  };

  explicit OpenedInquiryLibrary(const Settings& settings) {
    testkit::SampleDescription description;
    description.seed = settings.seed;
    description.inquiriesPerKind = settings.inquiriesPerKind;
    sample_ = settings.editModel ? WriteEditedModel(description, settings)
                                 : testkit::WriteTarnwickSample(scope_.Work(), "data", description, settings.editDirectory);
    if (!settings.poBoxZones.empty()) WritePoBoxZones(settings.poBoxZones);
    directory_ = sample_.folders.directory + "/";
    dpv_ = sample_.folders.dpv + "/";
    lacsLink_ = sample_.folders.lacsLink + "/";
    suiteLink_ = sample_.folders.suiteLink + "/";
    std::memset(&open_, 0, sizeof open_);
    open_.config.address1 = directory_.c_str();
    open_.config.dpvpath = dpv_.c_str();
    open_.config.llkpath = lacsLink_.c_str();
    open_.config.stelnkpath = suiteLink_.c_str();
    open_.dpvflag = settings.dpv ? 'Y' : 'N';
    open_.llkflag = 'Y';
    open_.rsvd2[Z4OPEN_RSVD2_TWSTELNK] = 'M';
    open_.rsvd2[Z4OPEN_RSVD2_TWRDIFLAG] = 'Y';
    open_.rsvd2[Z4OPEN_RSVD2_TWDPVMEMORY] = '2';
    open_.rsvd2[Z4OPEN_RSVD2_TWTHREADS] = static_cast<char>('0' + settings.interfaces);
    if (settings.backgroundLoad) open_.rsvd2[Z4OPEN_RSVD2_TWBGLOAD] = 'Y';
    for (const std::size_t table : {Z4OPEN_RSVD2_TWDPVHSC, Z4OPEN_RSVD2_TWDPVHSV, Z4OPEN_RSVD2_TWDPVHSX,
                                    Z4OPEN_RSVD2_TWDPVHSP, Z4OPEN_RSVD2_TWDPVHSU, Z4OPEN_RSVD2_TWDPVHSN,
                                    Z4OPEN_RSVD2_TWDPVHST, Z4OPEN_RSVD2_TWDPVHSY, Z4OPEN_RSVD2_TWDPVHSD}) {
      open_.rsvd2[table] = 'Y';
    }
    openCode_ = z4opencfg(&open_);
  }
  ~OpenedInquiryLibrary() { z4close(); }
  OpenedInquiryLibrary(const OpenedInquiryLibrary&) = delete;
  OpenedInquiryLibrary& operator=(const OpenedInquiryLibrary&) = delete;

  int OpenCode() const { return openCode_; }
  // Closes the library and opens it again with the same block: every
  // interface is new.
  int Reopen() {
    z4close();
    openCode_ = z4opencfg(&open_);
    return openCode_;
  }
  const testkit::TarnwickSample& Sample() const { return sample_; }
  // The first inquiry of a kind; fails the test when the sample has none.
  const testkit::SampleInquiry& InquiryOfKind(const std::string& kind) const {
    for (const testkit::SampleInquiry& q : sample_.inquiries) {
      if (q.kind == kind) return q;
    }
    ADD_FAILURE() << "no inquiry of kind " << kind;
    return sample_.inquiries.front();
  }

 private:
  // The sample of the description with the model edited before it is
  // rendered: the directory and its add-on sets, and the model's inquiries.
  testkit::TarnwickSample WriteEditedModel(const testkit::SampleDescription& description, const Settings& settings) {
    testkit::SampleLinkedModel linked = testkit::GenerateLinkedSample(description);
    settings.editModel(linked.model);
    testkit::DirectoryDescription rendered = testkit::RenderTarnwickSample(linked);
    if (settings.editDirectory) settings.editDirectory(rendered);
    const testkit::WrittenDirectory written = testkit::DirectoryWriter(std::move(rendered)).Write(scope_.Work().Join("data"));
    testkit::TarnwickSample sample;
    sample.folders = {written.folder, written.ewsFolder, written.folder + "/dpv", written.folder + "/suitelink",
                      written.folder + "/lacslink"};
    testkit::AnswerTarnwickGeneralDelivery(linked.model.inquiries);
    sample.inquiries = std::move(linked.model.inquiries);
    sample.dpv = std::move(linked.dpv);
    return sample;
  }

  void WritePoBoxZones(const std::vector<std::int32_t>& zips) {
    std::ofstream out(sample_.folders.directory + "/pob/pobodz.txt", std::ios::binary);
    for (const std::int32_t zip : zips) {
      char text[16];
      std::snprintf(text, sizeof text, "%05d\r\n", static_cast<int>(zip));
      out << text;
    }
  }

  DirectoryScope scope_;
  AddOnStateGuard addOns_;
  testkit::TarnwickSample sample_;
  std::string directory_, dpv_, lacsLink_, suiteLink_;
  Z4OPEN_PARM open_{};
  int openCode_ = -1;
};

}  // namespace tarnwicktest
