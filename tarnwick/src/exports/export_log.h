#pragma once
// The lines an export reports when it cannot serve a call. They go to the
// library's log (dnx_log.ini decides whether and where), never to the
// host's standard output; the call's answer tells the host what happened.
// Each line is a log source of its own, named after its function here.

#include <cstdint>

// "<name>()-Directory not loaded".
void LogDirectoryNotLoaded(const char* exportName);
// "<name>()-Can't get addressLookupInterface thread".
void LogNoLookupInterface(const char* exportName);
// "Lookup exception": a lookup or its formatting failed.
void LogLookupException();
// "z4xrfinq()-Can't find zip: <code>".
void LogCrossReferenceCodeNotFound(std::uint32_t code);
// "DpvFilesOpenFailed 9": the DPV tables could not serve an inquiry.
void LogDpvFilesOpenFailed();
// "Zip = <zip>, ARU = <word>": one ZIP Code of a finance browse.
void LogFinanceZip(std::int32_t zip, std::int32_t referenceWord);
