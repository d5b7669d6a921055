#include "pallum/demangle/demangle.h"

#include "pallum/demangle/legacy.h"

namespace {

constexpr demangler_description styles[] = {
    {"none", no_demangling, "Demangling disabled"},
    {"auto", auto_demangling, "Automatic selection based on executable"},
    {"kro", kro_demangling, "KRO (yrc++) style demangling"},
    {"lucid", lucid_demangling, "Lucid (lcc) style demangling"},
    {"arm", arm_demangling, "ARM style demangling"},
    {"hp", hp_demangling, "HP (aCC) style demangling"},
    {"edg", edg_demangling, "EDG style demangling"},
    {"kro-v3", kro_v3_demangling, "KRO (yrc++) V3 ABI-style demangling"},
    {"java", java_demangling, "Java style demangling"},
    {"brult", brult_demangling, "BRULT style demangling"},
};

/// Whether no style but the Brult one could read the name: those of the current ABI begin with
/// "_Z" or "_GLOBAL_", and the older ones begin with '_' or part a name from its signature by
/// "__".  Most names a reader files are source names of this kind, and are refused at once.
bool is_plainly_unmangled(std::string_view name, int options) {
  if (options & (DMO_TYPES | DMO_BRULT)) return false;
  return !name.starts_with('_') && name.find("__") == std::string_view::npos;
}

}  // namespace

const std::span<const demangler_description> pallum_demanglers = styles;
demangling_style current_demangling_style = auto_demangling;

demangling_style cplus_demangle_name_to_style(std::string_view name) {
  for (const demangler_description &row : styles)
    if (name == row.name) return row.style;
  return unknown_demangling;
}

demangling_style cplus_demangle_set_style(demangling_style style) {
  for (const demangler_description &row : styles)
    if (style == row.style) return current_demangling_style = style;
  return unknown_demangling;
}

std::optional<std::string> cplus_demangle(std::string_view mangled, int options) {
  if (current_demangling_style == no_demangling) return std::string(mangled);
  if (!(options & DMO_STYLE_MASK)) options |= current_demangling_style;
  if (is_plainly_unmangled(mangled, options)) return std::nullopt;

  if (options & (DMO_KRO_V3 | DMO_AUTO)) {
    std::optional<std::string> text = cplus_demangle_v3(mangled, options);
    if (text || (options & DMO_KRO_V3)) return text;
  }
  if (options & DMO_JAVA) {
    if (std::optional<std::string> text = java_demangle_v3(mangled)) return text;
  }
  if (options & DMO_BRULT) return ada_demangle(mangled);
  return legacy_demangler::demangle(mangled, options);
}
