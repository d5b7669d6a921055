// Types printed as Ada declares them: "access T", "array (1 .. 3) of T", "record ... end record"
// with "case D is ... end case;" for a variant part, "range L .. H", "mod N".  Names are shown
// decoded ("pkg.t" for "pkg__t"); an internal name is not shown and the type is expanded.

#include <cctype>
#include <cstring>
#include <string>

#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/lang/ada/ada_lang.h"
#include "zox/lang/ada/ada_lookup.h"
#include "zox/lang/ada/ada_types.h"
#include "zox/lang/c/type_print.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/value/types/type.h"

namespace {

/// Nested records and arrays, as deep as damaged information may nest them.
constexpr int max_print_depth = 64;

// Cuts a name at its first "___", so "pkg__t___XVE" gives "pkg__t"; a name without one comes back
// whole, since find then yields npos. The result is a view into the caller's text and must not
// outlive it.
std::string_view name_prefix(std::string_view name) { return name.substr(0, name.find("___")); }

// Declared ahead because the array, record and subprogram printers call back into it. A positive
// `show` expands a named type, zero or less prints its name, and a negative one also shortens
// bodies to "...". `level` is the indentation in columns, while `depth` counts nested calls for
// the limit.
void print_type(type *given, std::string_view declared, ui_file *stream, int show, int level,
                int depth);

// Bounds are written for a range or an enumeration whose bounds can be had. Another index type is
// shown by its name up to "___", or as "?" when it has none.
void print_range(type *of, ui_file *stream) {
  type *resolved = ada_check_typedef(of);
  std::optional<discrete_bounds> bounds =
      resolved && (resolved->code() == TYPE_CODE_RANGE || resolved->code() == TYPE_CODE_ENUM)
          ? get_discrete_bounds(resolved)
          : std::nullopt;
  if (!bounds) {
    const char *name = ada_type_name(of);
    fputs_filtered(name ? name_prefix(name) : std::string_view("?"), stream);
    return;
  }
  // The bounds of a range are values of its base type, so that type decides how they are written:
  // a range over an enumeration needs the enumeration's own literals. An enumeration used as an
  // index serves as it is.
  type *shown_in = resolved->code() == TYPE_CODE_RANGE ? base_type(resolved) : resolved;
  ada_print_scalar(shown_in, bounds->low, stream);
  fputs_filtered(" .. ", stream);
  ada_print_scalar(shown_in, bounds->high, stream);
}

/// A bound written into a range's name: a number, else a name printed as it stands.  Moves
/// `at` past it and the "__" that ends it.
void print_range_bound(type *of, std::string_view bounds, size_t &at, ui_file *stream) {
  const size_t start = at;
  // With the bounds "1__10" and `at` 0, the scan reads 1 and stops at index 1; the separator then
  // moves `at` to 3, where the next call reads 10.
  if (std::optional<LONGEST> number = ada_scan_number(bounds, at)) {
    type *shown = ada_check_typedef(of);
    // A trailing "m" marks a negative number, so "5m" has been scanned as -5. On an integer type
    // it is written directly as a signed decimal; other types go through the scalar printer.
    if (bounds[at - 1] == 'm' && shown && shown->code() == TYPE_CODE_INT)
      fprintf_filtered(stream, "%lld", static_cast<long long>(*number));
    else
      ada_print_scalar(of, *number, stream);
    // The min keeps `at` within the text even if the separator is cut short, so that a later
    // substr from it cannot throw.
    if (at < bounds.size() && bounds[at] == '_') at = std::min(bounds.size(), at + 2);
    return;
  }
  at = start;
  // Text that does not start with a digit is taken up to the next "__", or to the end when it is
  // the last bound.
  size_t end = bounds.find("__", at);
  if (end == std::string_view::npos) end = bounds.size();
  fputs_filtered(bounds.substr(at, end - at), stream);
  at = std::min(bounds.size(), end + 2);
}

/// A bound kept in the program's variable named by the range's name and `suffix`.
void print_dynamic_range_bound(type *of, std::string_view prefix, const char *suffix,
                               ui_file *stream) {
  // For the prefix "pkg__t" and the suffix "___L" this reads the variable "pkg__t___L". A bound
  // that cannot be read is shown as "?" and does not stop the rest of the type from being printed.
  std::optional<LONGEST> bound = get_int_var_value(std::string(prefix) + suffix);
  if (bound)
    ada_print_scalar(of, *bound, stream);
  else
    fputs_filtered("?", stream);
}

/// The index range a component of an array's "___XA" type names.
void print_range_type_named(std::string_view name, type *fallback, ui_file *stream) {
  // The lookup can fail although the name still carries the bounds; the array's own index type
  // then supplies the type in which they are printed.
  type *range = ada_find_any_type(name);
  if (!range) range = fallback;
  type *base = range && range->code() == TYPE_CODE_RANGE ? range->target_type() : range;
  size_t marker = name.find("___XD");
  if (marker == std::string_view::npos) {
    print_range(range, stream);
    return;
  }
  // The name splits into three parts. "t___XDLU_1__10" gives the prefix "t", the letters "LU" and
  // the bounds "1__10", which print as "1 .. 10". "t___XDL_1" has no "U", so its upper bound comes
  // from the variable "t___U".
  std::string_view prefix = name.substr(0, marker);
  std::string_view letters = name.substr(marker + 5);
  size_t underscore = letters.find('_');
  std::string_view bounds =
      underscore == std::string_view::npos ? std::string_view() : letters.substr(underscore + 1);
  letters = letters.substr(0, underscore == std::string_view::npos ? letters.size() : underscore);
  size_t at = 0;
  // The lower bound has to be handled first: both calls share `at`, and reading the lower one is
  // what moves it to the upper. When "L" is absent `at` stays 0, where a lone upper bound starts.
  if (letters.starts_with('L'))
    print_range_bound(base, bounds, at, stream);
  else
    print_dynamic_range_bound(base, prefix, "___L", stream);
  fputs_filtered(" .. ", stream);
  if (letters.find('U') != std::string_view::npos)
    print_range_bound(base, bounds, at, stream);
  else
    print_dynamic_range_bound(base, prefix, "___U", stream);
}

void print_enum_literals(type *of, ui_file *stream) {
  fputs_filtered("(", stream);
  wrap_here(" ");
  LONGEST expected = 0;
  bool first = true;
  for (const field &literal : of->fields()) {
    poll_quit();
    if (!first) fputs_filtered(", ", stream);
    first = false;
    wrap_here("    ");
    fputs_filtered(ada_enum_name(literal.name ? literal.name : ""), stream);
    // A value is written out just where it breaks the run of one more than the literal before,
    // starting from 0. Literals a, b, c, d with the values 0, 1, 5, 6 print as "(a, b, c => 5,
    // d)".
    if (literal.bitpos != expected) {
      fprintf_filtered(stream, " => %s",
                       int_string(literal.bitpos, 10, !of->is_unsigned(), 0, false));
    }
    // In unsigned arithmetic: the largest value may be followed by another literal.
    expected = static_cast<LONGEST>(static_cast<ULONGEST>(literal.bitpos) + 1);
  }
  fputs_filtered(")", stream);
}

void print_fixed_point_type(type *of, ui_file *stream) {
  long double delta = ada_delta(of);
  // The real value of a stored 1 is the type's scale. It is added when it differs from the delta:
  // a name ending in "___XF_1_10_1_16" prints "delta 0.1 <'small = 0.0625>".
  long double small = ada_fixed_to_float(of, 1);
  // ada_delta answers -1 when the name holds fewer than two numbers, which no readable delta is
  // expected to be.
  if (delta < 0) {
    fputs_filtered("delta ??", stream);
    return;
  }
  fprintf_filtered(stream, "delta %Lg", delta);
  if (delta != small) fprintf_filtered(stream, " <'small = %Lg>", small);
}

/// The "___XA" parallel type of a simple array, whose components name its index subtypes.
type *index_parallel_type(type *array) {
  const char *name = ada_type_name(array);
  if (!name) return nullptr;
  type *parallel = ada_check_typedef(ada_find_any_type(std::string(name) + "___XA"));
  return parallel && parallel->code() == TYPE_CODE_STRUCT ? parallel : nullptr;
}

void print_array_type(type *of, ui_file *stream, int show, int level, int depth) {
  long packed_bits = 0;
  // The element size must be taken before `of` is replaced, because it is decoded from the packed
  // type and not from the plain array that stands for its shape.
  if (type *shape = decode_constrained_packed_array_type(of)) {
    packed_bits = decode_packed_array_bitsize(of);
    of = shape;
  }
  fputs_filtered("array (", stream);
  if (!of) {
    fputs_filtered(_("<undecipherable array type>"), stream);
    return;
  }
  type *element = nullptr;
  if (show < 0) {
    fputs_filtered("...", stream);
    element =
        ada_check_typedef(ada_is_array_descriptor_type(of) ? ada_descriptor_data_type(of) : of);
  } else if (ada_is_array_descriptor_type(of)) {
    element = ada_check_typedef(ada_descriptor_data_type(of));
    for (int dimension = 0; element && element->code() == TYPE_CODE_ARRAY; ++dimension) {
      if (dimension > 0) fputs_filtered(", ", stream);
      fputs_filtered("<>", stream);
      element = ada_check_typedef(element->target_type());
    }
  } else if (type *indexes = index_parallel_type(of)) {
    element = ada_check_typedef(of);
    for (int dimension = 0; dimension < indexes->nfields(); ++dimension) {
      if (dimension > 0) fputs_filtered(", ", stream);
      type *fallback =
          element && element->code() == TYPE_CODE_ARRAY ? element->index_type() : nullptr;
      const char *name = indexes->fields()[dimension].name;
      print_range_type_named(name ? name : "", fallback, stream);
      if (element && element->code() == TYPE_CODE_ARRAY) {
        // A nonzero bit size on the array's first field is the width of a packed element. The
        // innermost level that has one wins, as it is the one holding the elements.
        if (element->nfields() > 0 && element->fields()[0].bitsize > 0)
          packed_bits = element->fields()[0].bitsize;
        element = ada_check_typedef(element->target_type());
      }
    }
  } else {
    element = ada_check_typedef(of);
    for (int dimension = 0; element && element->code() == TYPE_CODE_ARRAY; ++dimension) {
      if (dimension > 0) fputs_filtered(", ", stream);
      print_range(element->index_type(), stream);
      if (element->nfields() > 0 && element->fields()[0].bitsize > 0)
        packed_bits = element->fields()[0].bitsize;
      element = ada_check_typedef(element->target_type());
    }
  }
  fputs_filtered(") of ", stream);
  wrap_here("");
  // The "..." stands for all dimensions, so the nested array levels are stripped here. Otherwise a
  // two-dimensional array would print a second "array (...) of".
  if (show < 0) {
    while (element && element->code() == TYPE_CODE_ARRAY)
      element = ada_check_typedef(element->target_type());
  }
  // Zero stays zero, so that an unnamed element type under a plain request is still expanded and
  // not shortened. Other values go down by one: 1 becomes 0, which prints a named element by its
  // name.
  print_type(element, "", stream, show == 0 ? 0 : show - 1, level + 1, depth + 1);
  if (packed_bits > 0) fprintf_filtered(stream, _(" <packed: %ld-bit elements>"), packed_bits);
}

int print_record_field_types(type *record, type *outer, ui_file *stream, int show, int level,
                             int depth);

/// The choices of a variant alternative, from its name: "S1", "R2T4S7", "O".
void print_choices(std::string_view name, type *discriminant, ui_file *stream) {
  size_t at = 0;
  auto number = [&](LONGEST &value) {
    std::optional<LONGEST> scanned = ada_scan_number(name, at);
    if (scanned) value = *scanned;
    return scanned.has_value();
  };
  LONGEST value = 0;
  // A leading "V" and its number are read and dropped, since they are not a choice. What follows
  // is handled as if they were absent.
  if (at < name.size() && name[at] == 'V') {
    ++at;
    if (!number(value)) {
      fputs_filtered("??", stream);
      return;
    }
  }
  // "R2T4S7" prints "2 .. 4 | 7": the "R" branch reads 2, requires the "T" and reads 4, and the
  // next round takes "S" and 7. A letter that starts no choice ends the list quietly.
  for (bool first = true; at < name.size(); first = false) {
    char letter = name[at];
    if (letter != 'S' && letter != 'R' && letter != 'O') return;
    if (!first) fputs_filtered(" | ", stream);
    ++at;
    if (letter == 'O') {
      fputs_filtered("others", stream);
      continue;
    }
    if (!number(value)) {
      fputs_filtered("??", stream);
      return;
    }
    ada_print_scalar(discriminant, value, stream);
    if (letter == 'R') {
      if (at >= name.size() || name[at] != 'T') {
        fputs_filtered("??", stream);
        return;
      }
      ++at;
      if (!number(value)) {
        fputs_filtered("??", stream);
        return;
      }
      fputs_filtered(" .. ", stream);
      ada_print_scalar(discriminant, value, stream);
    }
  }
}

void print_variant_part(type *variant, type *outer, ui_file *stream, int show, int level,
                        int depth) {
  // "%*s" with an empty string writes as many spaces as the width says, which is how the nested
  // lines in these printers are indented.
  fprintf_filtered(stream, "\n%*scase %s is", level + 4, "",
                   ada_variant_discrim_name(variant).c_str());
  type *alternatives = ada_check_typedef(variant);
  // A variant part of dynamic size is held through a pointer, so the union is reached through it.
  // If no union is found, only the "case" and "end case;" lines come out.
  if (alternatives && alternatives->code() == TYPE_CODE_PTR)
    alternatives = ada_check_typedef(alternatives->target_type());
  if (alternatives && alternatives->code() == TYPE_CODE_UNION) {
    std::string discriminant_name = ada_variant_discrim_name(variant);
    type *discriminant = nullptr;
    // The choices in the names are bare numbers. The type of the discriminant, found by its exact
    // name in the enclosing record, lets them be printed as that type's values, such as
    // enumeration literals.
    for (const field &member : ada_check_typedef(outer)->fields())
      if (member.name && discriminant_name == member.name) discriminant = member.type;
    for (const field &alternative : alternatives->fields()) {
      fprintf_filtered(stream, "\n%*swhen ", level + 8, "");
      print_choices(alternative.name ? alternative.name : "", discriminant, stream);
      fputs_filtered(" =>", stream);
      // Zero means that the alternative has no visible component and -1 that its record is
      // incomplete; both are shown as "null;".
      if (print_record_field_types(ada_check_typedef(alternative.type), outer, stream, show,
                                   level + 8, depth + 1) <= 0)
        fputs_filtered(" null;", stream);
    }
  }
  fprintf_filtered(stream, "\n%*send case;", level + 4, "");
}

int print_record_field_types(type *record, type *outer, ui_file *stream, int show, int level,
                             int depth) {
  if (depth > max_print_depth) error(_("Type nesting is too deep."));
  // A stub without fields, or no record at all, gives -1. That lets print_record_type tell
  // "<incomplete type>" from a record known to be empty, which gives 0.
  if (!record || (record->nfields() == 0 && record->has(TYPE_FLAG_STUB))) return -1;
  int count = 0;
  for (int n = 0; n < record->nfields(); ++n) {
    poll_quit();
    const field &member = record->fields()[n];
    // The parent is left out because print_record_type has already dealt with it, either by name
    // in "new P with record" or by printing its components first.
    if (ada_is_parent_field(record, n) || ada_is_ignored_field(record, n)) continue;
    // A wrapper is not a component of the Ada type, so its fields are printed at the same level as
    // its neighbours. The record holding the wrapper is passed as the outer one, where a variant
    // part inside looks for its discriminant.
    if (ada_is_wrapper_field(record, n)) {
      count += print_record_field_types(ada_check_typedef(member.type), record, stream, show, level,
                                        depth + 1);
    } else if (ada_is_variant_part(record, n)) {
      print_variant_part(member.type, outer, stream, show, level, depth + 1);
      // The callers test just the sign of the result, so any positive value does to say that
      // something was printed.
      count = 1;
    } else {
      fprintf_filtered(stream, "\n%*s", level + 4, "");
      // With `show` one lower, expanding a record at 1 prints its named component types by name.
      // This also ends the recursion for a record that holds an access to itself.
      print_type(member.type, member.name, stream, show - 1, level + 4, depth + 1);
      fputs_filtered(";", stream);
      ++count;
    }
  }
  return count;
}

type *parent_type(type *record) {
  for (int n = 0; n < record->nfields(); ++n) {
    if (!ada_is_parent_field(record, n)) continue;
    type *parent = ada_check_typedef(record->fields()[n].type);
    // The parent may be held through a pointer, in which case the record behind it is wanted. The
    // first parent field settles the answer.
    if (parent && parent->code() == TYPE_CODE_PTR)
      parent = ada_check_typedef(parent->target_type());
    return parent;
  }
  return nullptr;
}

void print_record_type(type *record, ui_file *stream, int show, int level, int depth) {
  type *parent = parent_type(record);
  if (parent && ada_type_name(parent)) {
    // An internal name has no decoded form, and is shown as it stands.
    std::optional<std::string> decoded = decoded_type_name(parent);
    fprintf_filtered(stream, "new %s with record",
                     decoded ? decoded->c_str() : ada_type_name(parent));
  } else {
    fputs_filtered("record", stream);
  }
  if (show < 0) {
    fputs_filtered(" ... end record", stream);
    return;
  }
  int count = 0;
  // A parent without a name cannot be cited in "new ... with", so its components are listed ahead
  // of the record's own, with the parent as the place to look for their discriminants.
  if (parent && !ada_type_name(parent))
    count += print_record_field_types(parent, parent, stream, show, level, depth + 1);
  count += print_record_field_types(record, record, stream, show, level, depth + 1);
  if (count > 0) {
    fprintf_filtered(stream, "\n%*send record", level, "");
  } else if (count < 0) {
    fputs_filtered(_(" <incomplete type> end record"), stream);
  } else {
    fputs_filtered(_(" null; end record"), stream);
  }
}

void print_unchecked_union(type *of, ui_file *stream, int show, int level, int depth) {
  if (show < 0) {
    fputs_filtered(_("record (?) is ... end record"), stream);
    return;
  }
  if (of->nfields() == 0) {
    fputs_filtered(_("record (?) is null; end record"), stream);
    return;
  }
  // An unchecked union stores no discriminant, so question marks take the place of its name and of
  // each choice, and every member becomes an alternative of its own.
  fprintf_filtered(stream, "record (?) is\n%*scase ? is", level + 4, "");
  for (const field &member : of->fields()) {
    fprintf_filtered(stream, "\n%*swhen ? =>\n%*s", level + 8, "", level + 12, "");
    print_type(member.type, member.name ? member.name : "", stream, show - 1, level + 12,
               depth + 1);
    fputs_filtered(";", stream);
  }
  fprintf_filtered(stream, "\n%*send case;\n%*send record", level + 4, "", level, "");
}

void print_subprogram(type *of, std::string_view declared, ui_file *stream, int depth) {
  type *result = ada_check_typedef(of->target_type());
  // A missing result type counts as void, so such a subprogram is shown as a procedure and gets no
  // "return" part.
  bool procedure = !result || result->code() == TYPE_CODE_VOID;
  fputs_filtered(procedure ? "procedure" : "function", stream);
  if (!declared.empty()) {
    fputs_filtered(" ", stream);
    fputs_filtered(declared, stream);
  }
  if (of->nfields() > 0) {
    fputs_filtered(" (", stream);
    for (int n = 0; n < of->nfields(); ++n) {
      if (n > 0) {
        fputs_filtered("; ", stream);
        wrap_here("    ");
      }
      // Parameters are labelled by position, "a1", "a2" and so on. Their types are printed with
      // `show` at -1, so that an unnamed record or enumeration stays on the line in its short
      // form.
      fprintf_filtered(stream, "a%d: ", n + 1);
      print_type(of->fields()[n].type, "", stream, -1, 0, depth + 1);
    }
    fputs_filtered(")", stream);
  }
  if (!procedure) {
    fputs_filtered(" return ", stream);
    print_type(of->target_type(), "", stream, 0, 0, depth + 1);
  }
}

void print_type(type *given, std::string_view declared, ui_file *stream, int show, int level,
                int depth) {
  if (depth > max_print_depth) error(_("Type nesting is too deep."));
  type *of = ada_check_typedef(given);
  // The name comes from the type as given and the structure from the resolved one. Taking both
  // from the resolved type would lose the name of a typedef.
  std::optional<std::string> name = decoded_type_name(given);
  bool is_function = of && of->code() == TYPE_CODE_FUNC;
  // A subprogram's name belongs after its keyword, as in "function f", so print_subprogram writes
  // it and the "name: " form is skipped here.
  if (!declared.empty() && !is_function)
    fprintf_filtered(stream, "%s: ", std::string(name_prefix(declared)).c_str());
  if (!of) {
    fputs_filtered(_("<null type?>"), stream);
    return;
  }
  // This is where most recursion ends: a type with a decodable name needs no expansion unless
  // asked for. An internal name yields nullopt and goes on to the structure below.
  if (name && show <= 0) {
    fputs_filtered(name_prefix(*name), stream);
    return;
  }
  // A padding wrapper is left out of the output. The declared name has been written already, so
  // the inner call gets an empty one.
  if (ada_is_aligner_type(of)) {
    print_type(ada_aligned_type(of), "", stream, show, level, depth + 1);
    return;
  }
  // The test uses the given type and precedes the switch, so a packed array prints as an array
  // whatever code its encoded type has.
  if (decode_constrained_packed_array_type(given)) {
    print_array_type(given, stream, show, level, depth);
    return;
  }
  switch (of->code()) {
  case TYPE_CODE_PTR:
    // A thin pointer stands for the array it points at.
    if (ada_is_thin_pointer_type(of) && ada_is_array_descriptor_type(of)) {
      print_array_type(of, stream, show, level, depth);
      break;
    }
    // `show` is passed on unchanged, so asking to expand an access type expands the type it
    // designates.
    fputs_filtered("access ", stream);
    print_type(of->target_type(), "", stream, show, level, depth + 1);
    break;
  case TYPE_CODE_REF:
    fputs_filtered("<ref> ", stream);
    print_type(of->target_type(), "", stream, show, level, depth + 1);
    break;
  case TYPE_CODE_ARRAY:
    // The name that a parallel "___XA" type is found by may be the typedef's.
    print_array_type(index_parallel_type(given) ? given : of, stream, show, level, depth);
    break;
  case TYPE_CODE_BOOL: fputs_filtered("(false, true)", stream); break;
  case TYPE_CODE_INT:
    // Fixed-point types share the codes of integers and ranges and differ by the text in their
    // names, so they must be tested for first.
    if (ada_is_fixed_point_type(of)) {
      print_fixed_point_type(of, stream);
    } else {
      fprintf_filtered(stream, "<%d-byte integer>", static_cast<int>(of->length));
    }
    break;
  case TYPE_CODE_RANGE:
    if (ada_is_fixed_point_type(of)) {
      print_fixed_point_type(of, stream);
    } else if (type *base = ada_check_typedef(base_type(of));
               base && base != of && base->code() == TYPE_CODE_INT && base->is_unsigned() &&
               get_discrete_bounds(of)) {
      // The modulus is one more than the highest value: an upper bound of 255 prints "mod 256".
      // The conversion to unsigned comes before the addition, so that the largest signed value
      // does not overflow.
      fprintf_filtered(stream, "mod %llu",
                       static_cast<unsigned long long>(get_discrete_bounds(of)->high) + 1);
    } else {
      fputs_filtered("range ", stream);
      print_range(of, stream);
    }
    break;
  case TYPE_CODE_FLT:
    fprintf_filtered(stream, "<%d-byte float>", static_cast<int>(of->length));
    break;
  case TYPE_CODE_ENUM:
    if (show < 0) {
      fputs_filtered("(...)", stream);
    } else {
      print_enum_literals(of, stream);
    }
    break;
  case TYPE_CODE_STRUCT:
    // Descriptors are records by their code, so they must be caught before print_record_type would
    // list their internal fields.
    if (ada_is_array_descriptor_type(of)) {
      print_array_type(of, stream, show, level, depth);
    } else if (ada_is_bogus_array_descriptor(of)) {
      fputs_filtered(_("array (?) of ? (<mal-formed descriptor>)"), stream);
    } else {
      print_record_type(of, stream, show, level, depth);
    }
    break;
  case TYPE_CODE_UNION: print_unchecked_union(of, stream, show, level, depth); break;
  case TYPE_CODE_FUNC: print_subprogram(of, declared, stream, depth); break;
  // A kind with no Ada form is printed in C syntax, with angle brackets to set it apart.
  default:
    fputs_filtered("<", stream);
    c_print_type(of, "", stream, show, level);
    fputs_filtered(">", stream);
    break;
  }
}

}  // namespace

std::optional<std::string> decoded_type_name(type *of) {
  const char *raw = ada_type_name(of);
  if (!raw) return std::nullopt;
  // The part from "___" on is encoding and is removed before the name is judged; its underscores
  // would otherwise be taken for the last "__".
  std::string name(name_prefix(raw));
  size_t last = name.size() >= 2 ? name.rfind("__") : std::string::npos;
  if (last == std::string::npos || last == 0) return name;
  // What follows the last "__" must start with a lower-case letter. "pkg__t" passes, while
  // "pkg__T1b" is internal and gives nullopt, which makes print_type expand the type.
  if (last + 2 >= name.size() || !std::islower(static_cast<unsigned char>(name[last + 2])))
    return std::nullopt;
  std::string decoded;
  for (size_t at = 0; at < name.size(); ++at) {
    // Each pair of underscores becomes one dot and the extra step skips its second character:
    // "a__b__c" becomes "a.b.c". A single underscore is kept.
    if (name.compare(at, 2, "__") == 0) {
      decoded += '.';
      ++at;
    } else {
      decoded += name[at];
    }
  }
  return decoded;
}

void ada_print_type(type *of, std::string_view declared, ui_file *stream, int show, int level) {
  print_type(of, declared, stream, show, level, 0);
}
