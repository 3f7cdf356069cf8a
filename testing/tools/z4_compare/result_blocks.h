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

// How a block agrees with an answer line (kind|class|ZIP+4|dpbc[|dpv]),
// item by item, as the hosts compare a result with its answer: the
// delivery-point digits count only when the answer has a ZIP+4, the DPV
// code only when the answer has a fifth field and the block a "dpv" line
// (an empty field: no code).
struct AnswerAgreement {
  bool answered = false;  // the line has at least four fields
  std::string kind;
  bool classSame = false;
  bool zip4Same = false;
  bool dpbcSame = false;
  bool dpvSame = false;
  bool All() const { return answered && classSame && zip4Same && dpbcSame && dpvSame; }
};
AnswerAgreement AgreementWith(const Block& block, const std::string& answer);

}  // namespace z4compare
