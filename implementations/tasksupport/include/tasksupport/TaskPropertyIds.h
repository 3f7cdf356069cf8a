#pragma once
// Names of the task property ids that code refers to. A name is the key the
// property table (TaskPropertyTable.cpp) keeps the value under; where two ids
// share a key, each name carries its id. Ids without a row in the table are
// named after what the property store does with them. The table itself lists
// every id by number.

#include <cstdint>

namespace USImplementation::TaskPropertyId {

// Files and templates.
constexpr std::int32_t INIFilename = 150;
constexpr std::int32_t CurrentTemplate = 151;
constexpr std::int32_t TCFFilename = 152;
constexpr std::int32_t ConfigPath = 153;
constexpr std::int32_t VarnholdServerAsstList = 204;
constexpr std::int32_t LastModified = 601;
// The count of the template names; the other named lists follow below.
constexpr std::int32_t NumNames = 602;
constexpr std::int32_t TemplateIndex = 603;
constexpr std::int32_t SequenceID = 653;

// Kept in memory only.
constexpr std::int32_t ListName300 = 300;
constexpr std::int32_t ShowSortProgress = 303;
constexpr std::int32_t HideSortProgress = 304;
constexpr std::int32_t CertifyFirst = 312;
constexpr std::int32_t EnableDesigner = 617;
constexpr std::int32_t PresortCookie = 813;
constexpr std::int32_t INTERNAL_PT_JOB_GUID = 6837;
constexpr std::int32_t CurrentMailerTemplate = 6851;
constexpr std::int32_t DPBarcodeGeneration = 7041;
constexpr std::int32_t EffectiveIMServiceOption = 7043;

// Read and written as property 300.
constexpr std::int32_t ListName278 = 278;

// Printers and report destinations.
constexpr std::int32_t PrinterCASSForm275 = 275;
constexpr std::int32_t DefaultPrinter = 327;
constexpr std::int32_t PrinterQualification = 328;
constexpr std::int32_t PrinterPresort = 329;
constexpr std::int32_t PrinterTrayLabels = 330;
constexpr std::int32_t PrinterPSForm = 331;
constexpr std::int32_t PrinterZone = 332;
constexpr std::int32_t PrinterCASSForm333 = 333;
constexpr std::int32_t ReportsDestination = 348;
constexpr std::int32_t LabelsDestination = 349;
constexpr std::int32_t RT_REPORT_PRINTER_SETTINGREPORT = 351;
constexpr std::int32_t PrinterZipCodeListing = 356;
constexpr std::int32_t PrinterContainerList = 378;
constexpr std::int32_t PrinterDropShip = 379;
constexpr std::int32_t PrinterManifest = 651;
constexpr std::int32_t PostageSummaryPrinter = 657;
constexpr std::int32_t PrinterFacingSlips = 7117;
constexpr std::int32_t PrinterPalletLabels = 7120;

// Report switches.
constexpr std::int32_t RPTQualification = 335;
constexpr std::int32_t RPTPresort = 336;
constexpr std::int32_t RPTPSForm = 337;
constexpr std::int32_t RPTTrayLabels = 338;
constexpr std::int32_t RPTZone = 339;
constexpr std::int32_t RPTCASSForm = 340;
constexpr std::int32_t RPTZIPCodeListing = 355;
constexpr std::int32_t RPTContainerListing = 361;
constexpr std::int32_t RPTMultipleEntry = 362;
constexpr std::int32_t PrintFacingSlips = 7110;

// ZIP Code lists.
constexpr std::int32_t DDUZip = 588;
constexpr std::int32_t SCFZip = 618;
constexpr std::int32_t BMCZip = 626;
constexpr std::int32_t ExceptionalDispatchList = 6739;
constexpr std::int32_t ExtendInCountyRateList = 6746;
constexpr std::int32_t ADCZip = 7238;

// Counts of the other named lists, and properties with sections of their own.
constexpr std::int32_t PermitCount = 6856;
constexpr std::int32_t MailerCount = 6857;
constexpr std::int32_t IM_ENABLE_INTELLIGENT_MAIL = 6858;
constexpr std::int32_t LabelCount = 6901;
constexpr std::int32_t PresortIntelligentMailOnly = 7039;
constexpr std::int32_t InternalLayoutFacingSlipCount = 7122;
constexpr std::int32_t ShippingServicesMeterSerialNumber = 7139;
constexpr std::int32_t InternalDontBotherUntilDate = 7140;
constexpr std::int32_t RellquistClientTemplateCount = 7262;
// The first and last ids of the designer template and of a mailer template.
constexpr std::int32_t printerID = 6798;
constexpr std::int32_t addressTopIndent = 6805;
constexpr std::int32_t MailerID = 6844;
constexpr std::int32_t PalletIDRange = 6850;

// The two passwords, stored in protected form.
constexpr std::int32_t RellquistPassword = 7002;
constexpr std::int32_t RellquistClientTrackingPassword = 7260;

// Ids without a row in the table.
// One character; the store also separates the data-file path list with it.
constexpr std::int32_t FieldDelimiter = 175;
// All nine report switches at once.
constexpr std::int32_t AllReports = 334;
// The template names, without the internal ones, separated by ";".
constexpr std::int32_t TemplateNameList = 605;
// The installed printers, separated by ";".
constexpr std::int32_t PrinterList = 609;
// As TemplateNameList, each name followed by ":" and its LastModified text.
constexpr std::int32_t TemplateNameListWithDates = 610;
// Reads succeed and leave the caller's text as it was.
constexpr std::int32_t Reserved620 = 620;
constexpr std::int32_t Reserved621 = 621;
constexpr std::int32_t Reserved622 = 622;
// The report-selection flag, kept in memory.
constexpr std::int32_t ReportSelection = 654;
// Kept in memory only; without a row in the table they start empty.
constexpr std::int32_t InstanceValue6859 = 6859;
constexpr std::int32_t InstanceValue7222 = 7222;
// Setting it moves the store to a new settings file, taking two sections along.
constexpr std::int32_t NewIniFromOld = 7042;
// The product configuration: data-file folders, product name, log level.
constexpr std::int32_t DataFilePaths = 7294;
constexpr std::int32_t ProductName = 7300;
constexpr std::int32_t LogLevel = 7301;

}  // namespace USImplementation::TaskPropertyId
