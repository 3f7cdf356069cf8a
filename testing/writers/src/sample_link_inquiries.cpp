// The DPV answers and the two linked inquiries of the z4 sample tools.
#include "testing/sample_link_inquiries.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace testkit {

namespace {

// Classes other than exact and default get the default answer. For the rest, turn counts the
// earlier inquiries of the same kind from 0, so the 4th and 8th "street" get N and the 2nd and 4th
// "highrise-unit" get S.
SampleDpvAnswer SampleDpvAnswerOf(const SampleInquiry& q, int turn) {
  if (q.answer != SampleClass::kExact && q.answer != SampleClass::kDefault) return {};
  if (q.kind == "general-delivery") return {'Y', false, false};
  if (q.kind == "street" && turn % 4 == 3) return {'N', false, false};
  if (q.kind == "highrise-unit" && turn % 2 == 1) return {'S', false, true};
  if (q.kind == "street-default") return {'D', true, false};
  return {'Y', true, false};
}

constexpr const char* kSampleOldStreetNames[] = {"QUARRY", "TANNERY", "FOUNDRY", "CANNERY", "SAWMILL"};

// A street name whose key no range of the model has.
std::string SampleFreeStreetName(const SampleModel& model) {
  // Keys are compared, not spellings, because names that share a key cannot be told apart. A range
  // named QUERY rules out QUARRY, since both reduce to Q and sound code 3, and TANNERY is tried
  // next.
  std::set<std::uint32_t> keys;
  for (const SampleRange& r : model.ranges) keys.insert(SampleNameKey(r.name));
  for (const char* name : kSampleOldStreetNames) {
    if (keys.count(SampleNameKey(name)) == 0) return name;
  }
  throw std::runtime_error("no free street name for the LACSLink conversion");
}

// Gives 0 when the ZIP has no range, so the first addon built on it is 1.
int SampleHighestAddonOf(const SampleModel& model, std::uint32_t zip) {
  int highest = 0;
  for (const SampleRange& r : model.ranges) {
    if (r.zip == zip) highest = std::max(highest, r.addon);
  }
  return highest;
}

constexpr const char* kSampleTenant = "HARBOR LIGHT STUDIO";

// Whether an inquiry answered S asks this unit of the range: its unit must
// stay off the DPV tables.
bool SampleUnitAnsweredS(const SampleModel& model, const std::vector<SampleDpvAnswer>& dpv, const SampleRange& r,
                         const std::string& primary, const std::string& secondary) {
  // Entry i of dpv answers inquiry i. The secondary is compared as text, so "07" does not match
  // "7".
  for (std::size_t i = 0; i < model.inquiries.size() && i < dpv.size(); ++i) {
    const SampleInquiry& q = model.inquiries[i];
    if (dpv[i].code == 'S' && q.answerZip == r.zip && q.answerAddon == r.addon && q.pointPrimary == primary &&
        q.pointDesignator == r.unit && q.pointSecondary == secondary) {
      return true;
    }
  }
  return false;
}

// The tenant's unit: the first of the range that no inquiry answered S
// asks; empty when every unit is so asked.
std::string SampleTenantUnit(const SampleModel& model, const std::vector<SampleDpvAnswer>& dpv, const SampleRange& r,
                             const std::string& primary) {
  // Units are rebuilt from integers, which drops leading zeros of the bounds. A bound that does
  // not begin with a number makes std::stoi throw.
  for (int n = std::stoi(r.secondaryLow); n <= std::stoi(r.secondaryHigh); ++n) {
    const std::string secondary = std::to_string(n);
    if (!SampleUnitAnsweredS(model, dpv, r, primary, secondary)) return secondary;
  }
  return {};
}

}  // namespace

std::vector<SampleDpvAnswer> SampleDpvAnswers(const std::vector<SampleInquiry>& inquiries) {
  std::map<std::string, int> turns;
  std::vector<SampleDpvAnswer> answers;
  // The turn advances even for an inquiry whose class gets no answer, so that inquiry still shifts
  // the N and S pattern of later ones.
  for (const SampleInquiry& q : inquiries) answers.push_back(SampleDpvAnswerOf(q, turns[q.kind]++));
  return answers;
}

std::string SampleZip4Digits(const SampleInquiry& inquiry) {
  char zip4[16];
  // Zero padding keeps the ZIP at five digits and the addon at four: 501 and 12 give "005010012".
  std::snprintf(zip4, sizeof zip4, "%05u%04d", static_cast<unsigned>(inquiry.answerZip), inquiry.answerAddon);
  return zip4;
}

// Needs at least one answer per inquiry, in the same order.
std::string SampleDpvAnswerText(const std::vector<SampleInquiry>& inquiries,
                                const std::vector<SampleDpvAnswer>& answers) {
  std::string text;
  for (std::size_t i = 0; i < inquiries.size(); ++i) {
    const SampleInquiry& q = inquiries[i];
    const char code = answers[i].code;
    std::string line = SampleAnswerText({q});
    line.pop_back();
    // An inquiry answered N keeps only its kind and class; the answer fields stay empty, so the
    // line ends in "|||N".
    if (code == 'N') line = q.kind + "|" + SampleClassName(q.answer) + "||";
    text += line + "|" + (code == ' ' ? std::string() : std::string(1, code)) + "\n";
  }
  return text;
}

// Expects dpv to be as long as the inquiries and keeps it so by appending to both. Without a
// "street" inquiry answered Y it returns before changing either.
SampleLacsLinkConversion AddSampleLacsLinkInquiry(SampleModel& model, std::vector<SampleDpvAnswer>& dpv) {
  std::size_t target = 0;
  while (target < model.inquiries.size() && !(model.inquiries[target].kind == "street" && dpv[target].code == 'Y')) {
    ++target;
  }
  if (target == model.inquiries.size()) return {};
  const SampleInquiry newAddress = model.inquiries[target];
  SampleRange old;
  old.zip = newAddress.answerZip;
  old.name = SampleFreeStreetName(model);
  old.suffix = "RD";
  old.primaryLow = "100";
  old.primaryHigh = "198";
  old.parity = 3;
  // The name and addon are worked out before the old range joins the model. One above the highest
  // addon cannot collide with another range of the ZIP.
  old.addon = SampleHighestAddonOf(model, old.zip) + 1;
  old.lacsLink = true;
  for (const SampleRange& r : model.ranges) {
    if (r.zip == old.zip && r.kind == SampleKind::kStreet) old.carrierRoute = r.carrierRoute;
  }
  model.ranges.push_back(old);

  // The copy keeps the answer, point and barcode of the new address; only the kind and the address
  // lines change to ask for the old street.
  SampleInquiry q = newAddress;
  q.kind = "lacslink";
  // Maps any house number to an even one from 100 to 198, inside the old range: 1275 % 50 is 25,
  // which gives 150.
  q.line1 = std::to_string(100 + 2 * (std::stoi(newAddress.pointPrimary) % 50)) + " " + old.name + " RD";
  q.line2.clear();
  SampleLacsLinkConversion conversion;
  conversion.added = true;
  conversion.zip = q.zip;
  conversion.line = q.line1;
  conversion.newZip4 = SampleZip4Digits(newAddress);
  // Nine ZIP and addon digits plus the two delivery-point digits make an eleven-digit number, too
  // large for 32 bits. Leading zeros of the ZIP are lost in it.
  conversion.newCode = std::stoull(conversion.newZip4 + newAddress.dpbc.substr(0, 2));
  model.inquiries.push_back(q);
  dpv.push_back({'Y', true, false});
  return conversion;
}

// Turns a copy of the first "street-default" inquiry into one that names a tenant and expects that
// tenant's unit as an exact answer. Every early return leaves model and dpv unchanged.
SampleSuiteLinkTenant AddSampleSuiteLinkInquiry(SampleModel& model, std::vector<SampleDpvAnswer>& dpv) {
  const auto building = std::find_if(model.inquiries.begin(), model.inquiries.end(),
                                     [](const SampleInquiry& q) { return q.kind == "street-default"; });
  if (building == model.inquiries.end()) return {};
  const auto unit = std::find_if(model.ranges.begin(), model.ranges.end(), [&](const SampleRange& r) {
    return r.kind == SampleKind::kHighRise && r.zip == building->answerZip && r.primaryHigh == building->pointPrimary &&
           building->line1.find(" " + r.name) != std::string::npos;
  });
  if (unit == model.ranges.end()) return {};
  const std::string secondary = SampleTenantUnit(model, dpv, *unit, building->pointPrimary);
  if (secondary.empty()) return {};
  SampleSuiteLinkTenant tenant;
  tenant.added = true;
  tenant.zip4 = SampleZip4Digits(*building);
  tenant.primary = building->pointPrimary;
  tenant.tenant = kSampleTenant;
  tenant.designator = unit->unit;
  tenant.secondary = secondary;
  // The tenant record holds at least four characters, "7" becoming "0007", while the inquiry keeps
  // the unpadded number. The size test keeps the unsigned subtraction from wrapping.
  tenant.secondary.insert(0, tenant.secondary.size() < 4 ? 4 - tenant.secondary.size() : 0, '0');
  SampleInquiry q = *building;
  q.kind = "suitelink";
  q.line2 = kSampleTenant;
  q.answer = SampleClass::kExact;
  q.answerAddon = unit->addon;
  q.pointDesignator = unit->unit;
  q.pointSecondary = secondary;
  char addon[8];
  std::snprintf(addon, sizeof addon, "%04d", unit->addon);
  // The barcode must follow the unit, not the building. Unit 207 gives 2 * 25 + 7 = 57; with ZIP
  // 12345 and addon 0042 the digits sum to 33, so the check digit is 7.
  const std::string digits = SampleDpDigitsOfSecondary(secondary);
  q.dpbc = digits + SampleCheckDigit(q.zip, addon, digits);
  // Appending may invalidate building, so everything taken from it is copied before this point.
  model.inquiries.push_back(q);
  dpv.push_back({'Y', true, false});
  return tenant;
}

SampleLinkedModel GenerateLinkedSample(const SampleDescription& description) {
  SampleLinkedModel linked;
  linked.model = GenerateSample(description);
  // The answers come first because both additions below pick their targets by them and then append
  // their own.
  linked.dpv = SampleDpvAnswers(linked.model.inquiries);
  linked.lacsLink = AddSampleLacsLinkInquiry(linked.model, linked.dpv);
  linked.suiteLink = AddSampleSuiteLinkInquiry(linked.model, linked.dpv);
  return linked;
}

}  // namespace testkit
