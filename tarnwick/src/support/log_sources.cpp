/*
 * Decides whether a log source may write, from the switches and the registry entries that
 * ApplySwitchEntry fills. SourceName reduces a signature to the key used in the registry, and
 * DecideSource looks that key up, first for the source itself, then for its class and enclosing
 * scope, and last falls back on implicit enabling. Loggers cache the answer against the generation
 * number, so a change that must reach them has to raise it.
 */
#include "support/log_sources.h"

#include <boost/regex.hpp>
#include <stdexcept>

namespace dxl {

namespace {

// Group 2 is the calling convention and group 3 the qualified name: "void __thiscall
// w32::RegistryKey::Get(int)" gives "w32::RegistryKey::Get". The parentheses must hold at least
// one character, so a signature ending in "()" does not match and is used whole.
constexpr const char* kSignaturePattern =
    "(?:(.+))?(__thiscall|__cdecl|__stdcall|__fastcall) ([^\\(]+)\\((.+)\\)(?: const)?";

const boost::regex& SignatureExpression() {
  static const boost::regex expression(kSignaturePattern, boost::regex::perl);
  return expression;
}

// The state an entry's value asks for: enabled when there is none or it is
// "ENABLE", disabled for anything else.
int SourceStateOf(const std::optional<std::string>& value) {
  return !value || *value == "ENABLE" ? kSourceEnabled : kSourceDisabled;
}

// The state of a prefix's entry decides when it is enabled or disabled.
std::optional<bool> PrefixDecision(const std::string& prefix, const SourceRegistry& registry) {
  const int state = registry.Get(prefix).state;
  if (state == kSourceDisabled) return false;
  if (state == kSourceEnabled) return true;
  return std::nullopt;
}

// The class level ("w32::RegistryKey::" of "w32::RegistryKey::Get"), then the
// enclosing one ("w32::").
std::optional<bool> ScopeDecision(const std::string& name, const SourceRegistry& registry) {
  const auto last = name.rfind(':');
  if (last == std::string::npos) return std::nullopt;
  if (auto decision = PrefixDecision(name.substr(0, last + 1), registry)) return decision;
  // Guards the unsigned subtraction below, which steps over both colons of the last "::". In
  // "w32::RegistryKey::Get" the last colon is at 17, so the search from 15 finds the one at 4 and
  // yields "w32::".
  if (last < 2) return std::nullopt;
  const auto enclosing = name.rfind(':', last - 2);
  if (enclosing == std::string::npos) return std::nullopt;
  return PrefixDecision(name.substr(0, enclosing + 1), registry);
}

// Counts the call; false when the source is silenced or disabled.
bool CountCall(const std::string& name, LogSwitches& switches, SourceRegistry& registry,
               const std::function<void(int)>& limitReached) {
  LogStatus entry = registry.Get(name);
  const bool limitOn = switches.limitOn.load();
  const int limit = switches.limit.load();
  if (limitOn && entry.count > limit) return false;
  // With a limit of 2, two counted calls pass, the third is reported and stored as 3, and later
  // ones fail the test above without a report. Raising the generation makes loggers that cached a
  // yes ask again.
  if (limitOn && entry.count == limit) {
    if (limitReached) limitReached(entry.count);
    LogStatus silenced(entry.state);
    silenced.count = entry.count + 1;
    registry.Set(name, silenced);
    switches.RaiseGeneration();
    return false;
  }
  ++entry.count;
  if (entry.state == kSourceDisabled) return false;
  if (limitOn) registry.Set(name, entry);
  return true;
}

}  // namespace

bool ApplySwitchEntry(const ConfigLine& line, LogSwitches& switches, SourceRegistry& registry) {
  switch (line.keyword) {
    case ConfigKeyword::kDisableLogging:
      switches.loggingOff = true;
      break;
    case ConfigKeyword::kEnableLogging:
      switches.loggingOff = false;
      break;
    case ConfigKeyword::kDisableImplicit:
      switches.implicitEnabling = false;
      break;
    case ConfigKeyword::kEnableImplicit:
      switches.implicitEnabling = true;
      break;
    case ConfigKeyword::kEraseLogValue:
      registry.Clear();
      break;
    case ConfigKeyword::kSource:
      // Replaces an earlier entry of the same name, with its count back at 0.
      registry.Set(line.word, LogStatus(SourceStateOf(line.value)));
      return true;
    case ConfigKeyword::kLoggingLimit:
      // "DISABLE" turns the limit off but keeps its number; "50" turns it on at 50, and a value
      // without leading digits turns it on at 0.
      switches.limitOn = !(line.value && *line.value == "DISABLE");
      if (!line.value) switches.limit = kDefaultCallLimit;
      if (line.value && *line.value != "DISABLE") switches.limit = LeadingNumber(*line.value);
      return true;
    default:
      return false;
  }
  switches.RaiseGeneration();
  return true;
}

std::string SourceName(const std::string& signature) {
  boost::smatch parts;
  try {
    if (boost::regex_match(signature, parts, SignatureExpression()) && parts[2] == "__thiscall") return parts[3];
  } catch (const std::runtime_error&) {
    // A text too complex to match is no signature the library writes.
  }
  return signature;
}

bool DecideSource(const std::string& name, LogSwitches& switches, SourceRegistry& registry,
                  const std::function<void(int count)>& limitReached) {
  if (switches.loggingOff.load()) return false;
  // Comes after the main switch, so nothing is counted while logging is off. It also rejects a
  // source whose own entry is disabled, so a scope entry cannot enable it again.
  if (!CountCall(name, switches, registry, limitReached)) return false;
  if (registry.Get(name).state == kSourceEnabled) return true;
  if (auto decision = ScopeDecision(name, registry)) return *decision;
  if (switches.implicitEnabling.load()) {
    // The stored entry settles later decisions before the scope entries are consulted.
    registry.Set(name, LogStatus(kSourceEnabled));
    return true;
  }
  return false;
}

}  // namespace dxl
