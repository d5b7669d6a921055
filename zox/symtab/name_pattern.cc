#include "zox/symtab/name_pattern.h"

#include <string>

#include "zox/base/errors.h"

name_pattern::name_pattern(std::optional<std::string_view> text, report how) {
  if (!text) return;
  const std::string pattern(*text);
  if (int code = regcomp(&compiled_, pattern.c_str(), REG_NOSUB)) {
    char message[256];
    regerror(code, &compiled_, message, sizeof message);
    if (how == report::message_and_pattern)
      error(_("Invalid regexp (%s): %s"), message, pattern.c_str());
    error("%s", message);
  }
  active_ = true;
}
