#pragma once
// XML Schema lexical forms of the simple value kinds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plenzor::ws::lexical {

// The value with XML whitespace stripped from both ends, as the schema's
// "collapse" facet does for every non-text type.
std::string_view Collapse(std::string_view text);

std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t low, std::int64_t high);
std::optional<bool> ParseBoolean(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
bool IsDateTime(std::string_view text);
bool IsDecimal(std::string_view text);
bool IsGuid(std::string_view text);

std::string FormatDouble(double value);

}  // namespace plenzor::ws::lexical
