#pragma once
// The DPV inquiry block of the host: the lookup result and the DPV step's
// match built from it, the table requests, and the answers written back.

#include "tarnwick/tarnwick.h"

#include <cstddef>
#include <cstdint>

#include "result/addons/dpv_step.h"

class LookupResult;

// The result and match of the block's coded address; answers the record
// type code for the block's return code and letter.
std::int32_t BuildDpvInquiryResult(const DPV_INQ_PARM& parm, LookupResult& result, DpvStepMatch& match);
// Each table request is set only when its option is on and its request
// byte is 'Y'.
void SetDpvInquiryRequests(const DPV_INQ_PARM& parm, LookupResult& result);
// Up to ten footnote codes in sorted order into the 20 bytes of target,
// "A1" first when there is none; bytes past the codes are left alone.
void FormatDpvFootnotes(const LookupResult& result, char* target);
// The same into room bytes of target: only whole two-character codes that
// fit (at most ten), "A1" when there is none and it fits.
void FormatDpvFootnotes(const LookupResult& result, char* target, std::size_t room);
