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

// The named rule by which a host's block differs from an answer it does
// not agree with, where that host's library follows a rule of its own
// rather than the one the answers were worked out by; empty when no named
// rule explains the difference (a miss). inquiry is the inquiry line
// (line1|line2|city|state|ZIP|urbanization). The rules of quorbit_host:
// - "firm line": an inquiry with a second line is sent with that line as
//   the engine's firm line, so a unit given there is not the address's and
//   the building's number answers as its default (class default);
// - "default digits": a high-rise default answers the delivery-point digits
//   of its empty unit, 99, where the answers take the primary number's
//   (class, ZIP+4 and DPV code alike);
// - "unconfirmed candidates": with DPV on, candidates of several ZIP+4 Codes
//   whose points DPV does not confirm are all dropped, so an inquiry the
//   answers give as multiple is not found.
// The rule of tarnwick_host:
// - "general delivery add-on": a general-delivery line is answered in its
//   ZIP Code with the add-on 9999 and the delivery point 99, where the
//   answers take the add-on and digits of the ZIP Code's general-delivery
//   range (class, ZIP Code and DPV code alike);
// - "moved street below exact": a street line that ends in a one-letter
//   post-directional is graded below an exact match, and a street that
//   moved to another ZIP Code is retried there only after an exact match,
//   so the inquiry keeps its own ZIP Code without add-on (class notfound)
//   where the answers give the new ZIP Code's ZIP+4.
std::string RuleDifferenceOf(const std::string& host, const Block& block, const std::string& answer,
                             const std::string& inquiry);

}  // namespace z4compare
