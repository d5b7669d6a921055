// Printing Pascal types: "^T", "array [lo..hi] of T", "function  (args) : T", records and
// objects with their sections and methods, sets and subranges.

#include <cstring>

#include "pallum/char_class.h"
#include "zox/lang/modula2/m2_lang.h"
#include "zox/lang/pascal/pascal_lang.h"
#include "zox/output/printing.h"
#include "zox/symtab/symtab.h"
#include "zox/value/printing.h"
#include "zox/value/type_print.h"
#include "zox/value/types/type.h"

namespace {

// A null type counts as void, so a routine whose result type is not recorded is treated as a
// procedure. Typedefs are looked through before the test.
bool is_void(type *of) { return !of || check_typedef(of)->code() == TYPE_CODE_VOID; }

/// "procedure " or "function  ", as the result type says.
const char *routine_word(type *function) {
  // Both words are padded to ten characters, so names after them line up. Callers rely on the
  // trailing blank and add none of their own.
  return is_void(function->target_type()) ? "procedure " : "function  ";
}

// Each heading carries its own newline, so callers only indent before it. An access other than
// protected or private falls under "public".
const char *section_name(member_access access) {
  switch (access) {
  case member_access::is_protected: return "protected\n";
  case member_access::is_private: return "private\n";
  default: return "public\n";
  }
}

// Decides two things at once: whether the record is introduced as "class" or "record", and whether
// section headings are printed at all. Bases or methods are enough; otherwise one field that is
// not public makes it a class.
bool has_class_data(type *record) {
  if (!record->main->cplus_stuff()) return false;
  if (record->n_baseclasses() > 0 || !record->fn_fieldlists().empty()) return true;
  for (const field &member : record->fields())
    if (member.access != member_access::is_public) return true;
  return false;
}

// The character after "_vptr" must be "." or "$", so "_vptr.shape" matches while "_vptrs" and a
// bare "_vptr" do not. Reading name[5] stays within the string because the five characters before
// it have already matched.
bool is_vptr_field(const char *name) {
  return name && std::strncmp(name, "_vptr", 5) == 0 && (name[5] == '.' || name[5] == '$');
}

// Writes the list with its leading and trailing blanks, for example ": public A, private virtual B
// ". Any access other than public is shown as private, and a record without bases gets no text at
// all.
void print_base_classes(type *record, ui_file *stream) {
  std::span<field> bases = record->base_classes();
  for (size_t i = 0; i < bases.size(); ++i) {
    const field &base = bases[i];
    fputs_filtered(i == 0 ? ": " : ", ", stream);
    fputs_filtered(base.access == member_access::is_public ? "public" : "private", stream);
    if (base.virtual_base) fputs_filtered(" virtual", stream);
    fputs_filtered(" ", stream);
    const char *name = base.type ? base.type->name() : nullptr;
    fputs_filtered(name ? name : "(null)", stream);
  }
  if (!bases.empty()) fputs_filtered(" ", stream);
}

// The section is shared by reference with the field loop of print_record_body, so a heading
// appears only when the access changes. If the last field was private and the first method is
// private too, no second "private" is printed.
void print_methods(type *record, ui_file *stream, int level, bool class_data,
                   member_access &section) {
  for (const fn_fieldlist &group : record->fn_fieldlists()) {
    const char *method_name = group.name ? group.name : "";
    for (const fn_field &method : group.fn_fields) {
      if (class_data && method.access != section) {
        section = method.access;
        print_spaces_filtered(level + 2, stream);
        fputs_filtered(section_name(section), stream);
      }
      print_spaces_filtered(level + 4, stream);
      if (method.is_static()) fputs_filtered("static ", stream);
      const char *physname = method.physname ? method.physname : "";
      type *result = method.type ? method.type->target_type() : nullptr;
      // Without a result type the routine word cannot be chosen, so a placeholder is printed
      // instead. The break ends only the overloads of this name; the outer loop goes on with the
      // next name.
      if (!result) {
        fprintf_filtered(stream, "<undefined type> %s;\n", physname);
        break;
      }
      // The physical name is tested before the result type, because a constructor may well have a
      // result that is not void and would otherwise be introduced as a function.
      if (std::strncmp(physname, "__ct__", 6) == 0)
        fputs_filtered("constructor ", stream);
      else if (std::strncmp(physname, "__dt__", 6) == 0)
        fputs_filtered("destructor  ", stream);
      else if (!is_void(result))
        fputs_filtered("function  ", stream);
      else
        fputs_filtered("procedure ", stream);
      pascal_type_print_method_args(physname, method_name, stream);
      if (!is_void(result)) {
        fputs_filtered(" : ", stream);
        // A show of -1 keeps the result to its name, so a method that returns its own class does
        // not expand that class again.
        type_print(result, "", stream, -1);
      }
      if (method.is_virtual()) fputs_filtered("; virtual", stream);
      fputs_filtered(";\n", stream);
    }
  }
}

// The caller has already written the tag and the word "class" or "record". A negative show adds
// "{...}" only when there was no tag to name the record, a show of 0 stops at the tag, and in the
// other cases the members are written out up to "end".
void print_record_body(type *record, ui_file *stream, int show, int level) {
  wrap_here(n_spaces(4));
  if (show < 0) {
    if (!record->tagname()) fputs_filtered("{...}", stream);
    return;
  }
  if (show == 0 && record->tagname()) return;
  bool class_data = has_class_data(record);
  print_base_classes(record, stream);
  fputs_filtered("\n", stream);
  // Base classes occupy the first entries of the field list, so equal counts mean that the record
  // has no data members of its own. With two bases and two fields, for instance, the placeholder
  // is printed unless there are methods.
  if (record->nfields() == record->n_baseclasses() && record->fn_fieldlists().empty()) {
    print_spaces_filtered(level + 4, stream);
    fputs_filtered(record->has(TYPE_FLAG_STUB) ? "<incomplete type>\n" : "<no data fields>\n",
                   stream);
  }
  member_access section = member_access::is_public;
  bool printed_section = false;
  for (const field &member : record->data_members()) {
    // Skipped before the section test, so a hidden table pointer cannot bring out a heading for a
    // section that shows nothing.
    if (is_vptr_field(member.name)) continue;
    // The section starts as public, so the second condition is what brings out the heading before
    // a first field that is public.
    if (class_data && (member.access != section || !printed_section)) {
      section = member.access;
      printed_section = true;
      print_spaces_filtered(level + 2, stream);
      fputs_filtered(section_name(section), stream);
    }
    print_spaces_filtered(level + 4, stream);
    bool is_static = field_is_static(member);
    if (is_static) fputs_filtered("static ", stream);
    // Expansion is spent one step per nesting: with a show of 1 the members are printed at 0,
    // where named types appear by name. The deeper level makes a nested "end" line up with its own
    // member.
    pascal_print_type(member.type, member.name ? member.name : "", stream, show - 1, level + 4);
    if (!is_static && member.bitsize) fprintf_filtered(stream, " : %d", member.bitsize);
    fputs_filtered(";\n", stream);
  }
  if (!record->fn_fieldlists().empty() && printed_section) fputs_filtered("\n", stream);
  print_methods(record, stream, level, class_data, section);
  print_spaces_filtered(level, stream);
  fputs_filtered("end", stream);
}

// The tag is preferred and the type's name stands in for it. Enumerators are listed for a positive
// show, or for a show of 0 when there is neither tag nor name to refer to.
void print_enum(type *enumeration, ui_file *stream, int show) {
  const char *tag = enumeration->tagname() ? enumeration->tagname() : enumeration->name();
  if (tag) {
    fputs_filtered(tag, stream);
    if (show > 0) fputs_filtered(" ", stream);
  }
  fputs_filtered(" = ", stream);
  wrap_here(n_spaces(4));
  if (show < 0) {
    if (!tag) fputs_filtered("(...)", stream);
    return;
  }
  if (show == 0 && tag) return;
  print_enumerator_list(enumeration, ":=", stream);
}

}  // namespace

// Variables read "name : type", while routines put the word before the name and the rest after it.
// A variable p of type pointer to integer gives "p : ^integer": the name, the prefix "^", then the
// base "integer" and an empty suffix.
void pascal_print_type(type *printed, std::string_view variable, ui_file *stream, int show,
                       int level) {
  type_nesting nesting;
  if (!printed) {
    fputs_filtered("<type unknown>", stream);
    return;
  }
  // The code is read before typedefs are resolved, so a variable whose type is a typedef of a
  // routine still takes the "name : type" path below.
  type_code code = printed->code();
  if (show > 0) printed = check_typedef(printed);
  // A name that already contains "(" brings its own argument list, and the suffix must not print a
  // second one for a function.
  bool demangled_args = variable.find('(') != std::string_view::npos;
  if (code == TYPE_CODE_FUNC || code == TYPE_CODE_METHOD) {
    pascal_type_print_varspec_prefix(printed, stream, show, false);
    fputs_filtered(std::string(variable).c_str(), stream);
    pascal_type_print_base(printed, stream, show, level);
    pascal_type_print_varspec_suffix(printed, stream, show, false, demangled_args);
    return;
  }
  fputs_filtered(std::string(variable).c_str(), stream);
  if (!variable.empty()) fputs_filtered(" : ", stream);
  pascal_type_print_varspec_prefix(printed, stream, show, false);
  pascal_type_print_base(printed, stream, show, level);
  pascal_type_print_varspec_suffix(printed, stream, show, false, demangled_args);
}

void pascal_print_typedef(type *defined, symbol *name, ui_file *stream) {
  fputs_filtered("type ", stream);
  fputs_filtered(symbol_print_name(name), stream);
  fputs_filtered(" = ", stream);
  // The typedef is resolved first, so the right-hand side describes what the name stands for. With
  // a show of 0 a named result appears by name, as in "type count = integer;".
  type_print(check_typedef(defined), "", stream, 0);
  fputs_filtered(";\n", stream);
}

// Prints the core of a type, around which the prefix and suffix functions put their marks. All
// three have to be called with the same type and show, or marks are lost or doubled.
void pascal_type_print_base(type *printed, ui_file *stream, int show, int level) {
  type_nesting nesting;
  poll_quit();
  wrap_here(n_spaces(4));
  if (!printed) {
    fputs_filtered("<type unknown>", stream);
    return;
  }
  // The target is tested for null as well because is_void accepts null. A nameless pointer with an
  // unknown target therefore goes on to the recursion below and ends as "<type unknown>".
  if (printed->code() == TYPE_CODE_PTR && is_void(printed->target_type()) &&
      printed->target_type()) {
    fputs_filtered(printed->name() ? printed->name() : "pointer", stream);
    return;
  }
  if (show <= 0 && printed->name()) {
    fputs_filtered(printed->name(), stream);
    return;
  }
  type *resolved = check_typedef(printed);
  // A record known only by its tag is named by it; its members may lead back to itself.
  if (show <= 0 && resolved->is_struct_or_union() && resolved->tagname() &&
      resolved->code() == TYPE_CODE_STRUCT && !resolved->name()) {
    fputs_filtered(resolved->tagname(), stream);
    return;
  }
  switch (resolved->code()) {
  // The "^" or "&" has come from the prefix, so only the target is left to print.
  case TYPE_CODE_TYPEDEF:
  case TYPE_CODE_PTR:
  case TYPE_CODE_REF: pascal_type_print_base(resolved->target_type(), stream, show, level); break;
  // The prefix does not descend into array elements, so the element goes through the full printer
  // to get its own prefix and suffix. This is how "array [1..3] of array [0..1] of char" gets its
  // second part.
  case TYPE_CODE_ARRAY: pascal_print_type(resolved->target_type(), "", stream, 0, 0); break;
  case TYPE_CODE_FUNC:
  case TYPE_CODE_METHOD: break;
  case TYPE_CODE_STRUCT:
    if (resolved->tagname()) {
      fputs_filtered(resolved->tagname(), stream);
      fputs_filtered(" = ", stream);
    }
    fputs_filtered(has_class_data(resolved) ? "class " : "record ", stream);
    print_record_body(resolved, stream, show, level);
    break;
  case TYPE_CODE_UNION:
    if (resolved->tagname()) {
      fputs_filtered(resolved->tagname(), stream);
      fputs_filtered(" = ", stream);
    }
    fputs_filtered("case <?> of ", stream);
    print_record_body(resolved, stream, show, level);
    break;
  case TYPE_CODE_ENUM: print_enum(resolved, stream, show); break;
  case TYPE_CODE_VOID: fputs_filtered("void", stream); break;
  case TYPE_CODE_UNDEF: fputs_filtered("record <unknown>", stream); break;
  case TYPE_CODE_ERROR: fputs_filtered("<unknown type>", stream); break;
  // Bounds are printed through the target type when there is one, otherwise through the range
  // itself. Bounds that cannot be determined are replaced by default-constructed ones.
  case TYPE_CODE_RANGE: {
    std::optional<discrete_bounds> bounds = get_discrete_bounds(resolved);
    type *target = resolved->target_type() ? resolved->target_type() : resolved;
    discrete_bounds known = bounds.value_or(discrete_bounds{});
    print_type_scalar(target, known.low, stream);
    fputs_filtered("..", stream);
    print_type_scalar(target, known.high, stream);
    break;
  }
  case TYPE_CODE_SET:
    fputs_filtered("set of ", stream);
    pascal_print_type(resolved->index_type(), "", stream, show - 1, level);
    break;
  case TYPE_CODE_STRING: fputs_filtered("String", stream); break;
  case TYPE_CODE_BITSTRING: fputs_filtered("BitString", stream); break;
  // Scalars with a name arrive here when show is positive, since the early return by name covers
  // only a show of 0 or less.
  default:
    if (resolved->name())
      fputs_filtered(resolved->name(), stream);
    else
      fprintf_filtered(stream, "<invalid unnamed pascal type code %d>",
                       static_cast<int>(resolved->code()));
    break;
  }
}

// A named type at a show of 0 or less adds nothing here, because the base prints its name; the
// suffix has the same test, which keeps parentheses paired. A pointer to an unnamed array gives
// "^(array [1..3] of integer)": "(" is opened here because passed_a_ptr is set and closed by the
// suffix.
void pascal_type_print_varspec_prefix(type *printed, ui_file *stream, int show, bool passed_a_ptr) {
  if (!printed || (printed->name() && show <= 0)) return;
  type_nesting nesting;
  poll_quit();
  switch (printed->code()) {
  case TYPE_CODE_PTR:
    fputs_filtered("^", stream);
    pascal_type_print_varspec_prefix(printed->target_type(), stream, 0, true);
    break;
  case TYPE_CODE_METHOD:
    if (passed_a_ptr) fputs_filtered("(", stream);
    fputs_filtered(routine_word(printed), stream);
    if (passed_a_ptr) {
      fputs_filtered(" ", stream);
      pascal_type_print_base(printed->domain(), stream, 0, 0);
      fputs_filtered("::", stream);
    }
    break;
  // The mark follows the target's prefix, unlike "^", so a reference to a pointer to integer reads
  // "^&integer".
  case TYPE_CODE_REF:
    pascal_type_print_varspec_prefix(printed->target_type(), stream, 0, true);
    fputs_filtered("&", stream);
    break;
  case TYPE_CODE_FUNC:
    if (passed_a_ptr) fputs_filtered("(", stream);
    fputs_filtered(routine_word(printed), stream);
    break;
  case TYPE_CODE_ARRAY: {
    if (passed_a_ptr) fputs_filtered("(", stream);
    fputs_filtered("array ", stream);
    type *element = printed->target_type();
    std::optional<discrete_bounds> bounds =
        printed->index_type() ? get_discrete_bounds(printed->index_type()) : std::nullopt;
    // Bounds appear only when the element has a size and the index type yields bounds; otherwise
    // the text is just "array of ".
    if (element && check_typedef(element)->length > 0 && bounds)
      fprintf_filtered(stream, "[%s..%s] ", plongest(bounds->low), plongest(bounds->high));
    fputs_filtered("of ", stream);
    break;
  }
  case TYPE_CODE_FLAGS:
  case TYPE_CODE_METHODPTR:
  case TYPE_CODE_MEMBERPTR: error(_("type not handled in pascal_type_print_varspec_prefix()"));
  default: break;
  }
}

namespace {

void print_result_part(type *function, ui_file *stream, bool passed_a_ptr) {
  type *result = function->target_type();
  if (is_void(result)) return;
  fputs_filtered(" : ", stream);
  pascal_type_print_varspec_prefix(result, stream, 0, false);
  pascal_type_print_base(result, stream, 0, 0);
  pascal_type_print_varspec_suffix(result, stream, 0, passed_a_ptr, false);
}

}  // namespace

// Adds what follows the base: closing parentheses, arguments and the result. For a function named
// area the three parts combine to "function  area(integer, integer) : integer".
void pascal_type_print_varspec_suffix(type *printed, ui_file *stream, int show, bool passed_a_ptr,
                                      bool demangled_args) {
  if (!printed || (printed->name() && show <= 0)) return;
  type_nesting nesting;
  poll_quit();
  switch (printed->code()) {
  case TYPE_CODE_ARRAY:
    if (passed_a_ptr) fputs_filtered(")", stream);
    break;
  case TYPE_CODE_METHOD:
    if (passed_a_ptr) fputs_filtered(")", stream);
    print_result_part(printed, stream, passed_a_ptr);
    break;
  case TYPE_CODE_PTR:
  case TYPE_CODE_REF:
    pascal_type_print_varspec_suffix(printed->target_type(), stream, 0, true, false);
    break;
  case TYPE_CODE_FUNC:
    if (passed_a_ptr) fputs_filtered(")", stream);
    if (!demangled_args && printed->nfields() > 0) {
      fputs_filtered("(", stream);
      bool first = true;
      for (const field &parameter : printed->fields()) {
        if (!first) {
          fputs_filtered(", ", stream);
          wrap_here(n_spaces(4));
        }
        first = false;
        // A show of -1 keeps parameters short: named types appear by name and a record without
        // name or tag as "record {...}".
        pascal_print_type(parameter.type, "", stream, -1, 0);
      }
      fputs_filtered(")", stream);
    }
    print_result_part(printed, stream, passed_a_ptr);
    break;
  case TYPE_CODE_FLAGS:
  case TYPE_CODE_METHODPTR:
  case TYPE_CODE_MEMBERPTR: error(_("type not handled in pascal_type_print_varspec_suffix()"));
  default: break;
  }
}

// Reads argument types from the physical name, where each is written as a decimal length followed
// by that many characters. With "init" and "__ct__7integer4char" the prefix is dropped, 7 takes
// "integer", 4 takes "char", and the output is "init (integer, char)". Nothing left after the
// prefix means no parentheses.
void pascal_type_print_method_args(std::string_view physical_name, std::string_view method_name,
                                   ui_file *stream) {
  if (physical_name.starts_with("__ct__") || physical_name.starts_with("__dt__"))
    physical_name.remove_prefix(6);
  fputs_filtered(std::string(method_name).c_str(), stream);
  if (physical_name.empty()) return;
  fputs_filtered(" (", stream);
  // Each pass consumes at least one digit, so the loop ends even for a length of 0. It stops at
  // the first piece that has no length, and the text from there on is not printed.
  while (!physical_name.empty() && is_digit(physical_name[0])) {
    size_t length = 0;
    size_t digits = 0;
    while (digits < physical_name.size() && is_digit(physical_name[digits]))
      length = length * 10 + static_cast<size_t>(physical_name[digits++] - '0');
    physical_name.remove_prefix(digits);
    // A length prefix is trusted only as far as the name goes.
    length = std::min(length, physical_name.size());
    fputs_filtered(std::string(physical_name.substr(0, length)).c_str(), stream);
    physical_name.remove_prefix(length);
    if (!physical_name.empty()) fputs_filtered(", ", stream);
  }
  fputs_filtered(")", stream);
}
