#pragma once
// What the LACSLink conversion asks of the matching engine: making a
// candidate the result, choosing one of several candidates of a new address,
// testing the input street against the LACSLink street list, the digest its
// keys are hashed with, and the return code and indicator of its result.

#include <cstdint>

#include "addons/lacslink/lacslink_engine.h"
#include "lookup/engine_records.h"

namespace zemmitt {

// Makes candidate slot i (and response-stack entry i) the single answer;
// always 0.
int take_candidate(PARSED_ADDR* parsed, MATCH_CTX* context, int i);

// Chooses one of the first n candidates for the new address of the
// LACSLink result (its hint text, flags and new ZIP+4); 0 when one was taken
// into slot 0, -1 when none (with result flag LLK_FLAG_NOT_CHOSEN).
int choose_lacslink_candidate(PARSED_ADDR* parsed, MATCH_CTX* context, int n);

// 1 when the street of the query's marked line is among the count entries
// of its ZIP Code (entries sorted by ZIP Code), else 0; an empty list gives 1.
int street_in_lacslink_list(const LLK_STREET* entries, int count, const LLK_QUERY& query);

// The first 20 bytes of the SHA-256 digest of n bytes.
void lacslink_digest(std::size_t n, const void* bytes, std::uint8_t* out);

// The LACSLink return code and indicator of the request from the result
// flags of the LACSLink result; always 0.
int set_lacslink_result(ENGINE_REQ* request, std::uint32_t flags);
int set_lacslink_result(ENGINE_REQ* request);

}  // namespace zemmitt
