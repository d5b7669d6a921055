/*
 * Demangles the part of a symbol between any leading dots or dollars and the first '@', and puts
 * both ends back around the result.
 */
#include "pallum/demangle/demangle.h"

#include "pallum/text.h"
#include "quv/core/target.h"

std::optional<std::string> quv_demangle(const quv *file, std::string_view name, int options) {
  const char leading = file != nullptr ? file->xvec->symbol_leading_char : '\0';
  const bool skipped_leading = leading != '\0' && consume(name, leading);

  std::string_view rest = name;
  const std::string_view prefix = consume_while(rest, [](char c) { return c == '.' || c == '$'; });
  const std::string_view mangled = rest.substr(0, rest.find('@'));
  if (const std::optional<std::string> demangled = cplus_demangle(mangled, options)) {
    return concat(prefix, *demangled, rest.substr(mangled.size()));
  }
  // Nothing was demangled, but the caller still gets the name without the target's leading
  // character.
  if (skipped_leading) return std::string(name);
  return std::nullopt;
}
