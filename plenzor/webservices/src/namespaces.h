/*
 * Builds the XML namespace strings used by the declaration tables as compile-time constants. Host
 * macros are joined to the path by literal concatenation, so each must expand to a string literal.
 * Namespaces are compared character by character and are names, not addresses to fetch, so
 * changing case, scheme or a trailing slash makes a different namespace.
 */
#pragma once
// The namespaces of the six services. The maker's host names are build
// constants; the serializer's namespaces are its well-known URIs.

#include <string_view>

#ifndef PLENZOR_WS_HOST
#error "PLENZOR_WS_HOST is set by the build"
#endif

namespace plenzor::ws::ns {

inline constexpr std::string_view kPaf = "http://" PLENZOR_WS_HOST "/ProductWebIntegrations2/PafSvc";
inline constexpr std::string_view kRellquist = "http://" PLENZOR_WS_HOST "/ProductWebIntegrations2/RellquistSvc";
inline constexpr std::string_view kCrm = "http://" PLENZOR_WS_HOST "/ProductWebIntegrations2/CrmSvc";
// Differs from kCrm only in the case of "CRMSvc", which is enough to make it a separate namespace;
// the two cannot be swapped.
inline constexpr std::string_view kCrmTypes = "http://" PLENZOR_WS_HOST "/ProductWebIntegrations2/CRMSvc";
inline constexpr std::string_view kFileTransfer = "http://" PLENZOR_WS_HOST "/ProductWebIntegrations2/FileTransferSvc";
inline constexpr std::string_view kJobFiles = "http://" PLENZOR_WS_DOWNLOAD_HOST "/ProductWebIntegration";
inline constexpr std::string_view kQuaddex = "http://" PLENZOR_WS_SERVICES_HOST "/Quaddex";

inline constexpr std::string_view kSerialization = "http://schemas.microsoft.com/2003/10/Serialization/";
inline constexpr std::string_view kArrays = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
inline constexpr std::string_view kDataContract =
    "http://schemas.datacontract.org/2004/07/Jevra.ProductWebIntegrations2";

inline constexpr std::string_view kSoapEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr std::string_view kXsi = "http://www.w3.org/2001/XMLSchema-instance";

}  // namespace plenzor::ws::ns
