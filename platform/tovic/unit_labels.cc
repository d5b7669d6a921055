/*
 * Renames private labels in one left-to-right scan of an assembly line, keeping no state between
 * lines. Quoted strings, and everything from a # on, are copied untouched. Each name is taken
 * whole and gets the unit's suffix only if it counts as private, which means telling o32 labels
 * from registers, as both begin with $.
 */
#include "platform/tovic/unit_labels.h"

#include "pallum/text.h"

#include <algorithm>

namespace {

bool starts_name(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' || c == '$';
}
bool continues_name(char c) { return starts_name(c) || (c >= '0' && c <= '9'); }

// Needs a non-empty name, as the first character is dropped unchecked: $4, $f12 and $sp are
// registers, $BB0_1 is not.
bool is_register(std::string_view name) {
  std::string_view rest = name.substr(1);
  if (!rest.empty() && std::ranges::all_of(rest, [](char c) { return c >= '0' && c <= '9'; }))
    return true;
  for (std::string_view prefix : {"f", "fcc", "ac"}) {
    std::string_view number = rest;
    if (consume(number, prefix) && !number.empty() &&
        std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; }))
      return true;
  }
  for (std::string_view named :
       {"zero", "at", "v0", "v1", "a0", "a1", "a2", "a3", "t0", "t1", "t2",
        "t3",   "t4", "t5", "t6", "t7", "t8", "t9", "s0", "s1", "s2", "s3",
        "s4",   "s5", "s6", "s7", "s8", "k0", "k1", "gp", "sp", "fp", "ra"})
    if (rest == named) return true;
  return false;
}

bool is_private_label(std::string_view name, bool dollar_labels) {
  if (name.starts_with(".L")) return true;
  return dollar_labels && name.starts_with('$') && name.size() > 1 && !is_register(name);
}

}  // namespace

std::string with_unit_labels(std::string_view line, unsigned unit, bool dollar_labels) {
  const std::string suffix = concat(".u", std::to_string(unit));
  std::string result;
  for (size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (c == '#') {  // kept as it is: the rewrite of debugging locations reads the comments
      result += line.substr(i);
      break;
    }
    if (c == '"') {
      size_t end = i + 1;
      while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
      // An unclosed string or a backslash ending the line can leave the end at or past the line's
      // size.
      end = std::min(end + 1, line.size());
      result += line.substr(i, end - i);
      i = end;
      continue;
    }
    // In 0x1f the x follows a digit, so no name starts there.
    const bool at_name_start = starts_name(c) && (i == 0 || !continues_name(line[i - 1]));
    if (!at_name_start) {
      result += c;
      ++i;
      continue;
    }
    size_t end = i;
    while (end < line.size() && continues_name(line[end])) ++end;
    std::string_view name = line.substr(i, end - i);
    result += name;
    // For unit 2, .Ltmp0 becomes .Ltmp0.u2.
    if (is_private_label(name, dollar_labels)) result += suffix;
    i = end;
  }
  return result;
}

// The name already carries its unit, so passing it through with_unit_labels would add a second
// suffix.
std::string unit_abbreviations_label(unsigned unit) {
  return concat(".Labbreviations.u", std::to_string(unit));
}
