// The single format-analysis step the engine's callers run one at a time.
#include "control/format_analyzer.h"
#include "lookup/zip5.h"

int ZIP5::RunFormatAnalysisStep() { return formatAnalyzer_->format_analysis(true); }
