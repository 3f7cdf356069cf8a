#pragma once
// The result blocks that the z4 example hosts print, read back by field so
// that two hosts' answers can be compared field by field rather than by
// their printed form.

#include <map>
#include <string>

namespace z4compare {

using Block = std::map<std::string, std::string>;

// The result blocks of a host's output by inquiry number: a line
// "inquiry N" starts block N, each indented line "name value" is a field;
// a line "inquiry N: text" (a failed call) sets the field "failure", whose
// wording is not kept: only that the call failed.
std::map<int, Block> ReadBlocks(const std::string& text);

// The form a printed field value is compared in: blanks, zero bytes and
// '-' all stand for an unset one-letter value, so each value becomes its
// remaining words joined by one blank; the footnotes, printed as letters run
// together or each followed by '#', become their letters in order.
std::string ComparedForm(const std::string& name, const std::string& value);

// The class word of a "retcc 31 (exact)" value; "none" without one.
std::string ClassOf(const Block& block);

}  // namespace z4compare
