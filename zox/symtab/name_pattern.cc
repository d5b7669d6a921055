#include "zox/symtab/name_pattern.h"

#include <langinfo.h>

#include <algorithm>
#include <cstdlib>

#include "zox/base/errors.h"

namespace {

/// Whether a basic regular expression stands for its own characters alone. Only '.', '[', '\',
/// '*', '^' and '$' are special in that syntax; the others, '+', '?', '|', '(' and '{' among
/// them, are special only after a backslash. Bytes beyond ASCII are left to the expression, and
/// so are character sets in which an ASCII byte can end a character of several bytes.
bool is_literal(std::string_view pattern) {
  const bool whole_characters = MB_CUR_MAX == 1 || std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  return whole_characters && std::all_of(pattern.begin(), pattern.end(), [](char c) {
           const auto byte = static_cast<unsigned char>(c);
           return byte != 0 && byte < 0x80 && !std::strchr(".[\\*^$", c);
         });
}

}  // namespace

bool name_pattern::matches_otherwise(const char *name) const {
  switch (literal_) {
  case literal::no:
  case literal::anywhere: break;
  case literal::at_start: return std::string_view(name).starts_with(literal_text_);
  case literal::at_end: return std::string_view(name).ends_with(literal_text_);
  case literal::whole: return literal_text_ == name;
  }
  return regexec(&compiled_, name, 0, nullptr, 0) == 0;
}

name_pattern::name_pattern(std::optional<std::string_view> text, report how) {
  if (!text) return;
  text_ = std::string(*text);
  if (int code = regcomp(&compiled_, text_.c_str(), REG_NOSUB)) {
    char message[256];
    regerror(code, &compiled_, message, sizeof message);
    if (how == report::message_and_pattern)
      error(_("Invalid regexp (%s): %s"), message, text_.c_str());
    error("%s", message);
  }
  active_ = true;
  // '^' first and '$' last are anchors; anywhere else they are special to `is_literal`.
  std::string_view rest = text_;
  const bool at_start = rest.starts_with('^');
  if (at_start) rest.remove_prefix(1);
  const bool at_end = rest.ends_with('$');
  if (at_end) rest.remove_suffix(1);
  if (!is_literal(rest)) return;
  literal_text_ = std::string(rest);
  literal_ = at_start && at_end ? literal::whole
             : at_start         ? literal::at_start
             : at_end           ? literal::at_end
                                : literal::anywhere;
}
