/*
 * Gives the service tables names that other sources can refer to, without defining any of them
 * here. An Interface is what Call takes as its service, while the record and enumeration types
 * describe the data that travels. A const object at namespace scope is private to its source
 * unless declared extern, so a source that defines one of these tables should include this header
 * to give it external linkage. The names are matched exactly at link time.
 */
#pragma once
// The records, enumerations and interfaces of the six services, each
// declared once as a table in its service's source.

#include "plenzor/webservices/record.h"
#include "plenzor/webservices/services.h"

namespace plenzor::ws {

// PAF service.
extern const EnumType PafSvc_EBalaType;
extern const EnumType PafSvc_EPafTypeId;
extern const RecordType PafSvc_TPaf;
extern const RecordType PafSvc_TPafs_GetList_SimpleRecord;
extern const RecordType PafSvc_TPafs_GetList_SimpleResult;
extern const RecordType PafSvc_TPaf_GetResult;
extern const RecordType PafSvc_TPaf_InsertResult;
extern const RecordType PafSvc_TPaf_SignResult;
extern const RecordType PafSvc_TPaf_UpdateListOwnerDetailsResult;
extern const RecordType PafSvc_TPaf_UpdateBalaDetailsResult;
extern const RecordType PafSvc_TPaf_SendePafEmailResult;
// The order of the declarations carries no meaning to the linker. Reading a table from another
// source's static initialiser does depend on initialisation order, unless the table is
// constant-initialised; taking its address does not.
extern const Interface IPafSvc;

// Rellquist job service.
extern const EnumType RellquistSvc_EClassPieceType;
extern const EnumType RellquistSvc_EPaymentMethod;
extern const EnumType RellquistSvc_EProgramUsed;
extern const EnumType RellquistSvc_ESortDirections;
// The service prefix keeps this apart from CRMSvc_Records, as both live in plenzor::ws.
extern const RecordType RellquistSvc_Records;
extern const RecordType RellquistSvc_JobStatuses;
extern const RecordType RellquistSvc_Processes;
extern const RecordType RellquistSvc_TJobs_GetListResult;
extern const RecordType RellquistSvc_TJobs_GetList_SimpleResult;
extern const RecordType RellquistSvc_TJobs_GetList_SimpleRecord;
extern const RecordType RellquistSvc_TJobStatuses_GetListResult;
extern const RecordType RellquistSvc_TJobStatuses_GetListResult_Simple;
extern const RecordType RellquistSvc_TJobStatuses_GetList_JobStatusesArray;
extern const RecordType RellquistSvc_TProcesses_GetListResult;
extern const RecordType RellquistSvc_TProcesses_GetList_SimpleResult;
extern const RecordType RellquistSvc_TProcesses_GetListSimpleRecord;
extern const RecordType RellquistSvc_TZVK_Mid_GetGroupingsByAccountResult;
extern const RecordType RellquistSvc_TZVK_Mid_GetGroupingsByAccountArray;
extern const RecordType RellquistSvc_TZvkJob;
extern const RecordType RellquistSvc_TZvk_JobInfo;
extern const RecordType RellquistSvc_TJob_GetZVKDropInfo;
extern const RecordType RellquistSvc_TJobs_GetFileInfoFromFtpSite;
extern const RecordType RellquistSvc_TJobs_GetFileInfoFromFtpSiteArray;
// Has no service prefix, so the plain name is taken for the whole of plenzor::ws.
extern const RecordType Testing;
extern const Interface IRellquistSvc;

// Job-files service.
extern const RecordType TRqReturnJobListing;
// _x0020_ is the usual XML-name escape for a space, which a C++ identifier cannot hold. It is part
// of the name and has to be written out wherever the table is used.
extern const Interface JEVRA_x0020_Rellquist_x0020_Job_x0020_FilesSoap;

// CRM service (its record types live in a namespace of their own).
extern const RecordType CRMSvc_Records;
extern const RecordType CRMSvc_TProduct_GetCustomerPrice_VolumeDiscountsResult;
extern const RecordType CRMSvc_TProduct_GetCustomerPrice_VolumeDiscounts_SimpleResult;
extern const RecordType CRMSvc_TProduct_GetCustomerPrice_VolumeDiscounts_SimpleRecord;
extern const RecordType CRMSvc_TAccount_GetCurrentSubscriptionsResult;
extern const RecordType CRMSvc_TAccount_GetCurrentSubscriptionsArray;
extern const Interface ICRMSvc;

// File-transfer service.
extern const EnumType FileTransferSvc_EFileType;
extern const RecordType FileTransferSvc_TAuthorizeUploadResult;
extern const RecordType FileTransferSvc_TAuthorizeDownloadResult;
extern const Interface IFileTransferSvc;

// Quaddex address-encoding service.
extern const EnumType ECase;
// These types carry no service prefix either, so a type added for another service must not reuse
// their names.
extern const RecordType TWSEncodingOptions;
extern const RecordType TEncodingResponseFull;
extern const RecordType TEncoderStatus;
extern const Interface JEVRA_x0020_Web_x0020_Services_x0020_for_x0020_Carrowline_x0020_2010Soap;

}  // namespace plenzor::ws
