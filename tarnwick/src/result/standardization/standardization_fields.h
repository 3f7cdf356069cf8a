#pragma once
// What a lookup result holds for its standardized output besides the
// members the matching already fills: the output texts and lines, the
// names, numbers and codes the composition reads, the input-line indices
// the control steps record and the bytes that steer the output. The result
// keeps one such record; its fixed texts keep their terminating zero. Its
// fields stand in parts, by the steps that leave them.

#include "result/standardization/standardization_field_parts.h"

struct StandardizationFields : public StandardizedTextFields,
                               public StandardizationLineFields,
                               public StandardizationByteFields {};
