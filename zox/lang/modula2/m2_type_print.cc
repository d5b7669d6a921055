// Printing Modula-2 types: SET [lo..hi], long sets, ARRAY [lo..hi] OF T, ARRAY OF T for open
// arrays, POINTER TO T, VAR T, PROCEDURE (args) : T, RECORD ... END and enumerations.

#include <cstring>

#include "zox/base/number_text.h"
#include "zox/lang/modula2/m2_lang.h"
#include "zox/output/printing.h"
#include "zox/symtab/symtab.h"
#include "zox/value/type_print.h"
#include "zox/value/types/type.h"

namespace {

/// The low or the high bound of a range, as a value of the range's own type.
void m2_print_bounds(type *range, ui_file *stream, bool print_high) {
  std::optional<discrete_bounds> bounds = range ? get_discrete_bounds(range) : std::nullopt;
  discrete_bounds known = bounds.value_or(discrete_bounds{});
  type *scalar =
      range && check_typedef(range)->target_type() ? check_typedef(range)->target_type() : range;
  print_type_scalar(scalar, print_high ? known.high : known.low, stream);
}

/// Both bounds of a range as "low..high".
void m2_print_bound_pair(type *range, ui_file *stream) {
  m2_print_bounds(range, stream, false);
  fputs_filtered("..", stream);
  m2_print_bounds(range, stream, true);
}

/// A set or a subrange, "[low..high]"; equal bounds print like any others.
void m2_print_bracketed_range(type *range, ui_file *stream) {
  fputs_filtered("[", stream);
  m2_print_bound_pair(range, stream);
  fputs_filtered("]", stream);
}

void m2_unknown(const char *what, ui_file *stream) {
  fprintf_filtered(stream, _("%s %s"), what, _("is unknown"));
}

/// A type of no kind of its own is known by its name, if it has one.
void m2_type_name(type *named, ui_file *stream) {
  if (named->name()) fputs_filtered(named->name(), stream);
}

/// The range of the set that is member `index` of a long set.
type *part_range(type *record, size_t index) {
  return check_typedef(record->data_members()[index].type)->index_type();
}

void print_long_set(type *record, ui_file *stream, int show, int level) {
  const char *name = record->tagname() ? record->tagname() : record->name();
  if (name) {
    fputs_filtered(name, stream);
    if (show == 0) return;
    fputs_filtered(" = ", stream);
  }
  if (!get_long_set_bounds(record)) {
    fputs_filtered("SET OF <unknown>", stream);
    return;
  }
  fputs_filtered("SET OF ", stream);
  if (std::optional<type *> element = m2_is_long_set_of_type(record)) {
    m2_print_type(*element, "", stream, show - 1, level);
    return;
  }
  fputs_filtered("[", stream);
  m2_print_bounds(part_range(record, 0), stream, false);
  fputs_filtered("..", stream);
  m2_print_bounds(part_range(record, record->data_members().size() - 1), stream, true);
  fputs_filtered("]", stream);
}

void print_record(type *record, ui_file *stream, int show, int level) {
  const char *tag = record->tagname();
  if (tag && std::strncmp(tag, "$$", 2) != 0) {
    fputs_filtered(tag, stream);
    if (show > 0) fputs_filtered(" = ", stream);
  }
  wrap_here(n_spaces(4));
  bool is_union = record->code() == TYPE_CODE_UNION;
  if (show < 0) {
    fputs_filtered(is_union ? "CASE ... END " : "RECORD ... END ", stream);
    return;
  }
  if (show == 0) return;
  fputs_filtered(is_union ? "CASE <variant> OF\n" : "RECORD\n", stream);
  for (const field &member : record->data_members()) {
    poll_quit();
    print_spaces_filtered(level + 4, stream);
    fputs_filtered(member.name ? member.name : "", stream);
    fputs_filtered(" : ", stream);
    m2_print_type(member.type, "", stream, 0, level + 4);
    if (member.bitsize) fprintf_filtered(stream, " : %d", member.bitsize);
    fputs_filtered(";\n", stream);
  }
  print_spaces_filtered(level, stream);
  fputs_filtered("END ", stream);
}

void print_enum(type *enumeration, ui_file *stream, int show) {
  // An enumeration that is not spelled out is named by its tag, which nothing else prints.
  const char *tag = enumeration->tagname();
  if (show < 0 || (show == 0 && tag)) {
    fputs_filtered(tag ? tag : "(...)", stream);
    return;
  }
  print_enumerator_list(enumeration, "=", stream);
}

void print_procedure(type *function, ui_file *stream) {
  fputs_filtered("PROCEDURE ", stream);
  if (function->name()) fputs_filtered(function->name(), stream);
  type *result = function->target_type();
  if (!result || check_typedef(result)->code() == TYPE_CODE_VOID) return;
  fputs_filtered(" (", stream);
  bool first = true;
  for (const field &parameter : function->fields()) {
    if (!first) {
      fputs_filtered(", ", stream);
      wrap_here(n_spaces(4));
    }
    first = false;
    m2_print_type(parameter.type, "", stream, -1, 0);
  }
  fputs_filtered(") : ", stream);
  m2_print_type(result, "", stream, 0, 0);
}

}  // namespace

void m2_print_type(type *printed, std::string_view variable, ui_file *stream, int show, int level) {
  type_nesting nesting;
  poll_quit();
  wrap_here(n_spaces(4));
  if (!printed) {
    fputs_filtered(_("<type unknown>"), stream);
    return;
  }
  type *resolved = check_typedef(printed);
  switch (resolved->code()) {
  case TYPE_CODE_SET:
    fputs_filtered("SET ", stream);
    m2_print_bracketed_range(resolved->index_type(), stream);
    break;
  case TYPE_CODE_STRUCT:
    if (m2_is_long_set(resolved)) {
      print_long_set(resolved, stream, show, level);
    } else if (m2_is_unbounded_array(resolved)) {
      if (show > 0) {
        fputs_filtered("ARRAY OF ", stream);
        m2_print_type(check_typedef(resolved->fields()[0].type)->target_type(), "", stream, 0,
                      level);
      }
    } else {
      print_record(resolved, stream, show, level);
    }
    break;
  case TYPE_CODE_UNION: print_record(resolved, stream, show, level); break;
  case TYPE_CODE_TYPEDEF:
    if (resolved->name()) {
      fputs_filtered(resolved->name(), stream);
      fputs_filtered(" = ", stream);
    }
    m2_print_type(resolved->target_type(), "", stream, show, level);
    break;
  case TYPE_CODE_ARRAY: {
    fputs_filtered("ARRAY [", stream);
    type *element = resolved->target_type();
    type *index = resolved->index_type();
    if (element && check_typedef(element)->length > 0 && index && get_discrete_bounds(index)) {
      m2_print_bound_pair(index, stream);
    }
    fputs_filtered("] OF ", stream);
    m2_print_type(element, "", stream, show, level);
    break;
  }
  case TYPE_CODE_PTR:
    fputs_filtered(resolved->has(TYPE_FLAG_CONST) ? "[...] : " : "POINTER TO ", stream);
    m2_print_type(resolved->target_type(), "", stream, show, level);
    break;
  case TYPE_CODE_REF:
    fputs_filtered("VAR ", stream);
    m2_print_type(resolved->target_type(), "", stream, show, level);
    break;
  case TYPE_CODE_METHOD: m2_unknown("method", stream); break;
  case TYPE_CODE_FUNC: print_procedure(resolved, stream); break;
  case TYPE_CODE_ENUM: print_enum(resolved, stream, show); break;
  case TYPE_CODE_VOID: break;
  case TYPE_CODE_UNDEF: m2_unknown("undef", stream); break;
  case TYPE_CODE_ERROR: m2_unknown("error", stream); break;
  case TYPE_CODE_RANGE: m2_print_bracketed_range(resolved, stream); break;
  default: m2_type_name(resolved, stream); break;
  }
  if (!variable.empty()) fprintf_filtered(stream, " %s", std::string(variable).c_str());
}

void m2_print_typedef(type *defined, symbol *name, ui_file *stream) {
  fputs_filtered("TYPE ", stream);
  const char *type_name = name->type ? name->type->name() : nullptr;
  if (type_name && name->ginfo.name && std::strcmp(type_name, name->ginfo.name) == 0) {
    fputs_filtered("<builtin> = ", stream);
  } else {
    fputs_filtered(symbol_print_name(name), stream);
    fputs_filtered(" = ", stream);
  }
  type_print(check_typedef(defined), "", stream, 0);
  fputs_filtered(";\n", stream);
}

bool m2_is_long_set(type *of) {
  type *resolved = check_typedef(of);
  if (resolved->code() != TYPE_CODE_STRUCT || resolved->data_members().empty()) return false;
  std::optional<LONGEST> previous_high;
  for (const field &part : resolved->data_members()) {
    if (!part.type || check_typedef(part.type)->code() != TYPE_CODE_SET) return false;
    if (part.name && part.name[0]) return false;
    type *range = check_typedef(part.type)->index_type();
    std::optional<discrete_bounds> bounds = range ? get_discrete_bounds(range) : std::nullopt;
    if (!bounds) return false;
    if (previous_high && bounds->low != *previous_high + 1) return false;
    previous_high = bounds->high;
  }
  return true;
}

std::optional<long_set_bounds> get_long_set_bounds(type *of) {
  type *resolved = check_typedef(of);
  if (resolved->code() != TYPE_CODE_STRUCT) error(_("expecting long_set"));
  std::span<field> parts = resolved->data_members();
  if (parts.empty()) return std::nullopt;
  std::optional<discrete_bounds> first =
      get_discrete_bounds(check_typedef(parts.front().type)->index_type());
  std::optional<discrete_bounds> last =
      get_discrete_bounds(check_typedef(parts.back().type)->index_type());
  if (!first || !last) return std::nullopt;
  return long_set_bounds{first->low, last->high};
}

std::optional<type *> m2_is_long_set_of_type(type *of) {
  type *resolved = check_typedef(of);
  if (resolved->code() != TYPE_CODE_STRUCT) error(_("expecting long_set"));
  std::optional<long_set_bounds> bounds = get_long_set_bounds(resolved);
  if (!bounds) return std::nullopt;
  type *range = check_typedef(resolved->data_members().front().type)->index_type();
  type *element = check_typedef(range)->target_type();
  if (!element) return std::nullopt;
  type *resolved_element = check_typedef(element);
  LONGEST low, high;
  if (resolved_element->code() == TYPE_CODE_CHAR && !resolved_element->is_unsigned() &&
      resolved_element->length < 8) {
    unsigned bits = resolved_element->length * 8;
    low = -(LONGEST{1} << (bits - 1));
    high = (LONGEST{1} << (bits - 1)) - 1;
  } else {
    std::optional<discrete_bounds> full = get_discrete_bounds(resolved_element);
    if (!full) error(_("long_set failed to find discrete bounds for its subtype"));
    low = full->low;
    high = full->high;
  }
  if (bounds->low == low && bounds->high == high) return element;
  return std::nullopt;
}

void print_enumerator_list(type *enumeration, const char *assignment, ui_file *stream) {
  fputs_filtered("(", stream);
  LONGEST running = 0;
  bool first = true;
  for (const field &enumerator : enumeration->fields()) {
    if (!first) fputs_filtered(", ", stream);
    first = false;
    wrap_here(n_spaces(4));
    fputs_filtered(enumerator.name ? enumerator.name : "", stream);
    if (enumerator.bitpos != running) {
      fprintf_filtered(stream, " %s %s", assignment,
                       int_string(enumerator.bitpos, 10, !enumeration->is_unsigned(), 0, false));
      running = enumerator.bitpos;
    }
    running = static_cast<LONGEST>(static_cast<ULONGEST>(running) + 1);
  }
  fputs_filtered(")", stream);
}
