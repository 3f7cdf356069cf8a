#pragma once
// The delimited records an address inquiry exchanges with a batch task:
// the field lists set on the task, and the one input record made from the
// caller's block.

#include <string>

#include "z4/z4.h"

namespace quorbit {

inline constexpr char kFieldDelimiter = '\x1D';
inline constexpr char kRecordDelimiter = '\x1E';

// The six input field names, delimited, with no delimiter after the last.
const std::string& InputFieldList();

// The output field names, each followed by the field delimiter; the three
// geocode names stand after FLD_IS_RESIDENCE when withGeocode is set.
std::string BuildOutputFieldList(bool withGeocode);

// The number of names in the output list.
inline constexpr int kOutputFieldCount = 53;
inline constexpr int kGeocodeFieldCount = 3;

// True when the block asks for the geocode fields.
inline bool WantsGeocode(const ZIP4_PARM& parm) { return parm.rsvd4[Z4_RSVD4_GEO_FLAG] == 'Y'; }
inline bool WantsAbbreviatedLines(const ZIP4_PARM& parm) { return parm.rsvd4[Z4_RSVD4_ABADL_PREF] == 'Y'; }

// The input record of an inquiry: record id "1", the firm line (iadl2), the
// delivery line (iadl1), the second address line (iadl3), the last line
// and the urbanization, delimited and ended by the record delimiter.
// Each field is read up to its zero byte or its width.
std::string BuildInputRecord(const ZIP4_PARM& parm, char productFlag);
// The same record written into record, in the storage it holds.
void WriteInputRecord(const ZIP4_PARM& parm, char productFlag, std::string& record);

// The last line the input record carries. With product flag '1': the city
// line alone when state and ZIP Code are empty, else city, state, a blank
// and the ZIP Code run together; otherwise city, blank, state, blank and
// the zipc field.
std::string BuildInputLastLine(const ZIP4_PARM& parm, char productFlag);
void AppendInputLastLine(std::string& record, const ZIP4_PARM& parm, char productFlag);

}  // namespace quorbit
