// Printing Fortran types: "integer (4,3)", "character*8", "PTR TO -> ( real )" and derived
// types as "Type name ... End Type name".

#include <cstring>

#include "zox/lang/fortran/f_lang.h"
#include "zox/output/printing.h"
#include "zox/value/printing.h"
#include "zox/value/types/type.h"

namespace {

// Writes a type as a declaration built around a variable's name. f_print_type runs the passes in a
// fixed order: base words, prefix, name, suffix, each following the target types by recursion. The
// passes depend on each other, since the suffix closes parentheses that the base or the prefix
// opened. A positive show spells a type out, while at 0 or less a named type is given by its name
// alone; level is the indentation.
void f_type_print_base(type *printed, ui_file *stream, int show, int level);
void f_type_print_varspec_suffix(type *printed, ui_file *stream, int show, bool passed_a_ptr,
                                 int depth);

// Goes down to the innermost target before writing, and its only output is the "(" of a function
// reached through a pointer. Together the passes print a pointer x to an integer function as "PTR
// TO -> ( integer (x)())".
void f_type_print_varspec_prefix(type *printed, ui_file *stream, int show, bool passed_a_ptr) {
  if (!printed || (printed->name() && show <= 0)) return;
  switch (printed->code()) {
  case TYPE_CODE_PTR: f_type_print_varspec_prefix(printed->target_type(), stream, 0, true); break;
  case TYPE_CODE_FUNC:
    f_type_print_varspec_prefix(printed->target_type(), stream, 0, false);
    if (passed_a_ptr) fputs_filtered("(", stream);
    break;
  case TYPE_CODE_ARRAY:
    f_type_print_varspec_prefix(printed->target_type(), stream, 0, false);
    break;
  default: break;
  }
}

bool is_array(type *of) { return of && check_typedef(of)->code() == TYPE_CODE_ARRAY; }

void f_type_print_varspec_suffix(type *printed, ui_file *stream, int show, bool passed_a_ptr,
                                 int depth) {
  if (!printed || (printed->name() && show <= 0)) return;
  poll_quit();
  switch (printed->code()) {
  case TYPE_CODE_ARRAY: {
    if (depth > 7)
      error(_("Type node corrupt! F77 arrays cannot have %d subscripts (%d Max)"), depth + 1, 7);
    if (depth == 0) fputs_filtered("(", stream);
    type *target = printed->target_type();
    // Fortran's first subscript varies fastest, so the inner array type holds the earlier
    // dimension and is written before this one. For integer (4,3) depth 0 writes "(", depth 1
    // writes "4" and ",", then depth 0 goes on with "3" and ")".
    if (is_array(target)) f_type_print_varspec_suffix(target, stream, 0, false, depth + 1);
    LONGEST lower = f77_get_lowerbound(printed);
    // Fortran's default lower bound of 1 is left out: bounds 1 to 5 give "5", bounds 0 to 5 give
    // "0:5".
    if (lower != 1) fprintf_filtered(stream, "%s:", plongest(lower));
    type *index = printed->index_type();
    range_bounds *bounds = index ? check_typedef(index)->main->bounds : nullptr;
    if (bounds && bounds->high_undefined)
      fputs_filtered("*", stream);
    else
      fputs_filtered(plongest(f77_get_upperbound(printed)), stream);
    if (!is_array(target)) f_type_print_varspec_suffix(target, stream, 0, false, depth + 1);
    fputs_filtered(depth == 0 ? ")" : ",", stream);
    break;
  }
  case TYPE_CODE_PTR:
  case TYPE_CODE_REF:
    f_type_print_varspec_suffix(printed->target_type(), stream, 0, true, depth);
    // Closes the "PTR TO -> ( " or "REF TO -> ( " written by f_type_print_base, after the target's
    // own suffix, so nested pointers close from the inside out.
    fputs_filtered(")", stream);
    break;
  case TYPE_CODE_FUNC:
    f_type_print_varspec_suffix(printed->target_type(), stream, 0, passed_a_ptr, depth);
    if (passed_a_ptr) fputs_filtered(")", stream);
    fputs_filtered("()", stream);
    break;
  default: break;
  }
}

void print_indented(const char *text, ui_file *stream, int level) {
  print_spaces_filtered(level, stream);
  fputs_filtered(text, stream);
}

void f_type_print_base(type *printed, ui_file *stream, int show, int level) {
  type_nesting nesting;
  poll_quit();
  wrap_here(n_spaces(4));
  if (!printed) {
    fputs_filtered("<type unknown>", stream);
    return;
  }
  if (show <= 0 && printed->name()) {
    fputs_filtered(printed->name(), stream);
    return;
  }
  // A typedef stays unresolved here so that the switch peels off a single layer and prints its
  // target at show 0, by name where it has one.
  type *resolved = printed->code() == TYPE_CODE_TYPEDEF ? printed : check_typedef(printed);
  // A record known only by its tag is named by it: its members may lead back to itself.
  if (show <= 0 && resolved->is_struct_or_union() && resolved->tagname()) {
    fputs_filtered(resolved->tagname(), stream);
    return;
  }
  switch (resolved->code()) {
  case TYPE_CODE_TYPEDEF: f_type_print_base(resolved->target_type(), stream, 0, level); break;
  case TYPE_CODE_ARRAY:
  case TYPE_CODE_FUNC: f_type_print_base(resolved->target_type(), stream, show, level); break;
  case TYPE_CODE_PTR:
    fputs_filtered("PTR TO -> ( ", stream);
    // Show 0 ends the recursion for linked records: in a record node that holds a pointer to node,
    // the target is written as just "node".
    f_type_print_base(resolved->target_type(), stream, 0, level);
    break;
  case TYPE_CODE_REF:
    fputs_filtered("REF TO -> ( ", stream);
    f_type_print_base(resolved->target_type(), stream, 0, level);
    break;
  case TYPE_CODE_VOID: print_indented("VOID", stream, level); break;
  case TYPE_CODE_UNDEF: print_indented("struct <unknown>", stream, level); break;
  case TYPE_CODE_ERROR: print_indented("<unknown type>", stream, level); break;
  case TYPE_CODE_RANGE: print_indented("<range type>", stream, level); break;
  case TYPE_CODE_CHAR: print_indented("character", stream, level); break;
  case TYPE_CODE_STRING: {
    type *index = resolved->index_type();
    range_bounds *bounds = index ? check_typedef(index)->main->bounds : nullptr;
    // An undefined upper bound is written "(*)"; otherwise the upper bound serves as the length,
    // which relies on the string's index starting at 1.
    if (bounds && bounds->high_undefined)
      print_indented("character*(*)", stream, level);
    else
      fprintf_filtered(stream, "character*%s", plongest(f77_get_upperbound(resolved)));
    break;
  }
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION: {
    print_indented(resolved->code() == TYPE_CODE_STRUCT ? "Type " : "Type, C_Union :: ", stream,
                   level);
    const char *tag = resolved->tagname() ? resolved->tagname() : "";
    fputs_filtered(tag, stream);
    fputs_filtered("\n", stream);
    for (const field &member : resolved->fields()) {
      // The type, the name and the dimensions are written in turn: an integer array a of 4
      // elements becomes "integer :: a(4)", indented 4 further than the record.
      f_type_print_base(member.type, stream, show, level + 4);
      fputs_filtered(" :: ", stream);
      fputs_filtered(member.name ? member.name : "", stream);
      f_type_print_varspec_suffix(member.type, stream, 0, false, 0);
      fputs_filtered("\n", stream);
    }
    print_indented("End Type ", stream, level);
    fputs_filtered(tag, stream);
    break;
  }
  case TYPE_CODE_INT:
    if (resolved->name() && std::strcmp(resolved->name(), "char") == 0) {
      print_indented("character", stream, level);
      break;
    }
    [[fallthrough]];
  default:
    if (!resolved->name())
      error(_("Invalid type code (%d) in symbol table."), static_cast<int>(resolved->code()));
    print_indented(resolved->name(), stream, level);
    break;
  }
}

// Tells whether a declarator follows even when there is no variable, so that f_print_type puts a
// space before it, as in "integer (4,3)".
bool shows_declarator(type *printed, int show) {
  switch (printed->code()) {
  case TYPE_CODE_PTR:
  case TYPE_CODE_FUNC:
  case TYPE_CODE_METHOD:
  case TYPE_CODE_ARRAY:
  case TYPE_CODE_REF: return show > 0 || !printed->name();
  default: return false;
  }
}

}  // namespace

void f_print_type(type *printed, std::string_view variable, ui_file *stream, int show, int level) {
  f_type_print_base(printed, stream, show, level);
  if (!printed) return;
  if (!variable.empty() || shows_declarator(printed, show)) fputs_filtered(" ", stream);
  f_type_print_varspec_prefix(printed, stream, show, false);
  // Without a name the declarator still shows the dimensions.
  if (!variable.empty()) fputs_filtered(std::string(variable).c_str(), stream);
  f_type_print_varspec_suffix(printed, stream, show, false, 0);
}
