/*
 * Holds fixed mailing texts as constant arrays and hands them out together through
 * ConstantMailingTables, whose first call builds the one static object. Nothing is loaded or
 * released, so no load step has to run first. Position carries meaning where arrays run in
 * parallel, as the reference table lists do, so entries there must be added, moved or removed
 * together.
 */
#include "plenzor/modules/mailing_tables.h"

namespace plenzor::shared {

namespace {

// Each row has a three-character code and two texts. The texts differ in six rows, ASR, CSR, TAS,
// TCS, FAS and FCS, where only the first one carries the ending "Option 2". FR2 and the other
// codes ending in 2 keep the option in both.
const ServiceType kServiceTypes[] = {
    {"DCM", "Destination IMb Tracing", "Destination IMb Tracing"},
    {"OCM", "Origin IMb Tracing", "Origin IMb Tracing"},
    {"ASR", "OneCode ACS (ASR), Option 2", "OneCode ACS (ASR)"},
    {"CSR", "OneCode ACS (CSR), Option 2", "OneCode ACS (CSR)"},
    {"FLS", "Full Service", "Full Service"},
    {"TAS", "Traditional ACS (ASR), Option 2", "Traditional ACS (ASR)"},
    {"TCS", "Traditional ACS (CSR), Option 2", "Traditional ACS (CSR)"},
    {"ASE", "Ancillary Service Endorsement", "Ancillary Service Endorsement"},
    {"BRM", "Origin Business Reply Mail", "Origin Business Reply Mail"},
    {"FAS", "Full Service ACS (ASR), Option 2", "Full Service ACS (ASR)"},
    {"FCS", "Full Service ACS (CSR), Option 2", "Full Service ACS (CSR)"},
    {"TA1", "Traditional ACS (ASR), Option 1", "Traditional ACS (ASR), Option 1"},
    {"TC1", "Traditional ACS (CSR), Option 1", "Traditional ACS (CSR), Option 1"},
    {"FA1", "Full Service ACS (ASR), Option 1", "Full Service ACS (ASR), Option 1"},
    {"FC1", "Full Service ACS (CSR), Option 1", "Full Service ACS (CSR), Option 1"},
    {"OA1", "OneCode ACS (ASR), Option 1", "OneCode ACS (ASR), Option 1"},
    {"OC1", "OneCode ACS (CSR), Option 1", "OneCode ACS (CSR), Option 1"},
    {"FR2", "Full Service ACS (RSR), Option 2", "Full Service ACS (RSR), Option 2"},
    {"FT2", "Full Service ACS (TRSR), Option 2", "Full Service ACS (TRSR), Option 2"},
    {"OR2", "OneCode ACS (RSR), Option 2", "OneCode ACS (RSR), Option 2"},
    {"OT2", "OneCode ACS (TRSR), Option 2", "OneCode ACS (TRSR), Option 2"},
    {"TR2", "Traditional ACS (RSR), Option 2", "Traditional ACS (RSR), Option 2"},
    {"TT2", "Traditional ACS (TRSR), Option 2", "Traditional ACS (TRSR), Option 2"},
    {"CRM", "Origin Courtesy Reply Mail", "Origin Courtesy Reply Mail"},
    {"PRM", "Origin Permit Reply Mail", "Origin Permit Reply Mail"},
    {"SCD", "Secure Destruction", "Secure Destruction"},
    {"BLT", "Ballot Mail", "Ballot Mail"},
    {"BLR", "Ballot Reply Mail", "Ballot Reply Mail"},
    {"ANC", "Alternative Address No Corrections", "Alternative Address No Corrections"},
    {"PLM", "Political Mail", "Political Mail"},
};

const char* const kPostagePaymentKinds[] = {"No Permit", "Permit", "Meter", "Stamp", "Government Permit", "Virtual/Ghost", "Periodicals Pending", "Government Meter"};
const char* const kDataProductDirectories[] = {"", "LACSLink\\", "", "", "SuiteLink\\", "DPV\\", "DPVJevra\\", "ZIP4Jevra\\", "ZIP4\\", "DMA\\", "DSF2\\", "NCOALink00\\", "RDI\\"};
const char* const kAddressRecordKinds[] = {"Street", "Highrise", "Firm", "Rural Route", "Highway Contract", "PO Box", "Military", "General Delivery", "Other"};
// kOutputKinds, kOutputKinds2 and kOutputKinds3 share one order, so index 3 is Statistics Only in
// all three. The first alone has an index 4, so a position taken from it can lie past the end of
// the other two.
const char* const kOutputKinds[] = {"Change of Address Data", "Return Codes Only", "Return Codes and Statistics", "Statistics Only", "MLOCR Nothing"};
const char* const kOutputKinds2[] = {"Converted Address Data", "Return Codes Only", "Return Codes and Statistics", "Statistics Only"};
const char* const kOutputKinds3[] = {"Converted Address Data", "Footnotes Only", "Footnotes and Statistics", "Statistics Only"};
const char* const kMatchingKinds[] = {"Standard", "Business Only", "Individual Only", "Individual and Business Only", "Residential"};
const char* const kProcessingPurposes[] = {"Employee Training", "Internal Database Test", "Marketing Test", "Normal Processing", "Process Stage I File", "Process Stage II File", "System Test"};
const char* const kAcsFileTypes[] = {"Unknown", "Traditional ACS fulfillment file", "OneCode ACS fulfillment file", "Full Service ACS COA Detail Report (April 2009)", "Full Service ACS Nixie Detail Report (April 2009)", "Full Service ACS COA Detail Report (Jul 2009)", "Full Service ACS Nixie Detail Report (Jul 2009)", "Version 1 ACS COA/Nixie Detail Report"};
const char* const kNamePrefixes[] = {"MS", "MRS", "MISS", "MR", "DR", "REV"};
// The five reference table arrays from here on go by one index: 1 is CS, City/State,
// CityStatePublish, CityStateEffective and CityStateExpire. Index 0 belongs to All Tables, so the
// single tables start at 1.
const char* const kReferenceTableCodes[] = {"", "CS", "LL", "MD", "ZN"};
const char* const kReferenceTableNames[] = {"All Tables", "City/State", "Labeling Lists", "Mail Direction", "Zone"};
const char* const kReferenceTablePublish[] = {"", "CityStatePublish", "LabelingListPublish", "MailDirectionPublish", "ZonePublish"};
const char* const kReferenceTableEffective[] = {"", "CityStateEffective", "LabelingListEffective", "MailDirectionEffective", "ZoneEffective"};
const char* const kReferenceTableExpire[] = {"", "CityStateExpire", "LabelingListExpire", "MailDirectionExpire", "ZoneExpire"};

}  // namespace

const MailingTables& ConstantMailingTables() {
  // The arguments go in by position, so their order must follow the members of MailingTables; most
  // of these arrays have the same element type.
  static const MailingTables tables{kServiceTypes,       kPostagePaymentKinds,    kDataProductDirectories,
                                    kAddressRecordKinds, kOutputKinds,            kOutputKinds2,
                                    kOutputKinds3,       kMatchingKinds,          kProcessingPurposes,
                                    kAcsFileTypes,       kNamePrefixes,           kReferenceTableCodes,
                                    kReferenceTableNames, kReferenceTablePublish, kReferenceTableEffective,
                                    kReferenceTableExpire};
  return tables;
}

}  // namespace plenzor::shared
