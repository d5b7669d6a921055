/*
 * Writes a type as a C or C++ declaration in three walks along the same chain of target types: the
 * base type at the far end, the declarator before the name, and the declarator after it.
 * c_print_type runs them in that order and writes the name between the last two. The walks share
 * no state, so they must agree on where to stop: at a type with a name when `show` is 0 or less.
 * Class bodies and parameter lists come back to c_print_type for the types inside them. Text goes
 * to the stream as soon as it is known, so a separating blank has to be decided before the part
 * that follows it.
 */
#include "zox/lang/c/type_print.h"
#include "zox/base/number_text.h"

#include <vector>

#include "pallum/char_class.h"
#include "pallum/demangle/demangle.h"
#include "zox/base/errors.h"
#include "zox/lang/cp_abi.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/symtab/cp_names.h"
#include "zox/symtab/symtab.h"
#include "zox/value/type_print.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"

namespace {

// Codes for which the prefix or suffix walk writes text of its own. c_print_type uses the answer
// to set a blank before a declarator that has no name, as in "int *" or "int [3]".
bool is_declarator_code(type_code code) {
  switch (code) {
  case TYPE_CODE_PTR:
  case TYPE_CODE_ARRAY:
  case TYPE_CODE_FUNC:
  case TYPE_CODE_METHOD:
  case TYPE_CODE_METHODPTR:
  case TYPE_CODE_MEMBERPTR:
  case TYPE_CODE_REF: return true;
  default: return false;
  }
}

// print_struct_body compares the returned pointers, not the text, to see whether the section has
// changed. This relies on one return statement, with one literal, for each label; a label built at
// run time would be repeated before each member.
const char *access_label(member_access access) {
  switch (access) {
  case member_access::is_protected: return "protected:\n";
  case member_access::is_private: return "private:\n";
  default: return "public:\n";
  }
}

bool current_language_is_cplus() { return current_language->language == language_cplus; }

/// "(int, char)", or "(void)" when prototyped (or in C++) and empty.
void print_parameters(type *function, ui_file *stream) {
  fputs_filtered("(", stream);
  std::span<field> parameters = function->fields();
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (i > 0) {
      fputs_filtered(", ", stream);
      wrap_here("    ");
    }
    // With `show` at -1 a named type is printed by name and an unnamed class as "{...}", so a
    // parameter never spreads a body over the list. The name is an empty literal, not a view
    // without data, because the suffix is still wanted for a parameter such as "int (*)(char)".
    c_print_type(parameters[i].type, "", stream, -1, 0);
  }
  // A variadic function without parameters gives "(...)" and so does not reach the "void" case. In
  // C an empty list without the prototyped flag stays "()", which leaves the parameters
  // unspecified.
  if (function->has(TYPE_FLAG_VARARGS)) {
    if (!parameters.empty()) fputs_filtered(", ", stream);
    fputs_filtered("...", stream);
  } else if (parameters.empty() &&
             (function->has(TYPE_FLAG_PROTOTYPED) || current_language_is_cplus())) {
    fputs_filtered("void", stream);
  }
  fputs_filtered(")", stream);
}

/// The name of a pointer to member's class, or its body printed briefly.
void print_domain(type *domain, ui_file *stream) {
  if (const char *name = domain ? type_name_no_tag(domain) : nullptr) {
    fputs_filtered(name, stream);
  } else {
    // A null domain comes here too, and c_type_print_base writes "<type unknown>" for it.
    c_type_print_base(domain, stream, 0, 0);
  }
}

/// Whether a method's name is that of a conversion operator: "operator" and a blank, then a
/// type's name other than "new" or "delete".
bool is_type_conversion_operator(std::string_view name) {
  if (!name.starts_with("operator")) return false;
  name.remove_prefix(8);
  size_t blanks = 0;
  while (blanks < name.size() &&
         (name[blanks] == ' ' || name[blanks] == '\t' || name[blanks] == '\f' ||
          name[blanks] == '\n' || name[blanks] == '\r'))
    ++blanks;
  // The blank tells "operator int" from "operator+" and from an ordinary name such as "operators",
  // both of which are refused here.
  if (blanks == 0) return false;
  name.remove_prefix(blanks);
  size_t length = 0;
  while (length < name.size() && (is_identifier_char(name[length]) || name[length] == '$'))
    ++length;
  // A symbol after the blank, as in "operator ()", leaves no word and is not a conversion.
  if (length == 0) return false;
  // Just the first word counts: "operator new[]" yields "new" and is refused, while "operator
  // unsigned int" yields "unsigned" and is accepted.
  std::string_view word = name.substr(0, length);
  return word != "new" && word != "delete";
}

/// Whether labels are wanted for the data members, by how the class was declared.
bool data_members_need_labels(type *of) {
  cplus_struct_type *cplus = of->main->cplus_stuff();
  declared_kind kind = cplus ? cplus->declared_kind : DECLARED_CLASS;
  std::span<field> members = of->data_members();
  auto any_method = [&](auto test) {
    for (const fn_fieldlist &group : of->fn_fieldlists())
      for (const fn_field &method : group.fn_fields)
        if (test(method.access)) return true;
    return false;
  };
  auto any_member = [&](auto test) {
    for (const field &member : members)
      if (test(member.access)) return true;
    return false;
  };
  auto not_private = [](member_access access) { return access != member_access::is_private; };
  auto not_public = [](member_access access) { return access != member_access::is_public; };
  // The kind's default access needs no label: private for a class, public for a struct or union. A
  // single member or method that departs from it turns labels on for all the data members, so a
  // struct with public fields and one private method prints "public:" before its first field.
  // Artificial methods count here, although print_struct_body does not print them.
  switch (kind) {
  case DECLARED_CLASS:
  case DECLARED_TEMPLATE: return any_member(not_private) || any_method(not_private);
  case DECLARED_UNION:
  case DECLARED_STRUCT: return any_member(not_public) || any_method(not_public);
  default: return false;
  }
}

void print_tag(type *of, ui_file *stream, int show) {
  const char *tag = of->tagname();
  if (tag && std::string_view(tag).substr(0, 8) != "{unnamed") {
    fputs_filtered(tag, stream);
    // The blank separates the tag from the "{" or ": " of a body, which follows a tag only when
    // `show` is above 0.
    if (show > 0) fputs_filtered(" ", stream);
  }
  wrap_here("    ");
}

/// The fields of a class after its bases, and then its methods.
void print_struct_body(type *of, ui_file *stream, int show, int level) {
  std::span<field> bases = of->base_classes();
  for (size_t i = 0; i < bases.size(); ++i) {
    const field &base = bases[i];
    fputs_filtered(i == 0 ? ": " : ", ", stream);
    fputs_filtered(base.access == member_access::is_protected ? "protected"
                   : base.access == member_access::is_private ? "private"
                                                              : "public",
                   stream);
    if (base.virtual_base) fputs_filtered(" virtual", stream);
    const char *name = base.type ? type_name_no_tag(base.type) : nullptr;
    fprintf_filtered(stream, " %s", name ? name : "(null)");
  }
  if (!bases.empty()) fputs_filtered(" ", stream);
  fputs_filtered("{\n", stream);

  std::span<fn_fieldlist> groups = of->fn_fieldlists();
  // The note is for a class with neither fields nor methods; the stub flag chooses between an
  // incomplete type and one that is really empty.
  if (of->nfields() == 0 && groups.empty()) {
    fprintfi_filtered(level + 4, stream,
                      of->has(TYPE_FLAG_STUB) ? "<incomplete type>\n" : "<no data fields>\n");
  }

  bool own_cplus = of->main->cplus_stuff() != nullptr;
  bool labels = data_members_need_labels(of);
  std::optional<vptr_field> vptr = get_vptr_fieldno(of);
  // The label written last, shared by the field loop and the method loop so that a method with the
  // same access as the last field does not repeat it. Null means no label yet. Methods do not
  // consult `labels`, so in a struct whose members are all public the first method still writes
  // "public:".
  const char *section = nullptr;
  int n_bases = of->n_baseclasses();
  std::span<field> fields = of->fields();
  // The bases take the first n_bases slots of fields() and were printed in the heading, so the
  // members start after them.
  for (int i = n_bases; i < static_cast<int>(fields.size()); ++i) {
    poll_quit();
    const field &member = fields[i];
    // The holder must be compared as well as the index: when the virtual table pointer belongs to
    // a base, its fieldno counts that base's fields and would hide an unrelated member here.
    if ((vptr && vptr->holder == of && vptr->fieldno == i) || member.artificial) continue;
    if (own_cplus && labels) {
      const char *label = access_label(member.access);
      if (label != section) {
        section = label;
        fprintfi_filtered(level + 2, stream, "%s", label);
      }
    }
    print_spaces_filtered(level + 4, stream);
    if (field_is_static(member)) fputs_filtered("static ", stream);
    // Each level of nesting lowers `show` by one. Expanding with 1 prints members at 0, where
    // named types appear by name and an unnamed struct is still opened; the members of that struct
    // get -1, where a further unnamed one becomes "{...}". A null name must become "" because a
    // string_view cannot be made from a null pointer.
    c_print_type(member.type, member.name ? member.name : "", stream, show - 1, level + 4);
    if (!field_is_static(member) && member.bitsize != 0)
      fprintf_filtered(stream, " : %u", member.bitsize);
    fputs_filtered(";\n", stream);
  }

  // Artificial methods are left out of this test, since they are skipped below and the blank line
  // would then have nothing after it.
  bool any_real_method = false;
  for (const fn_fieldlist &group : groups)
    for (const fn_field &method : group.fn_fields) any_real_method |= !method.is_artificial;
  if (any_real_method && section) fputs_filtered("\n", stream);

  // Constructors bear the class's own name: the last component, without template arguments.
  const char *class_name = type_name_no_tag(of);
  // For "Outer<int>::Box<char>" the qualifiers go first, giving "Box<char>", and the cut at "<"
  // leaves "Box". In the other order the cut would leave "Outer". Without a "<", find returns npos
  // and substr keeps the whole name.
  std::string_view own_name = class_name ? remove_qualifiers(class_name) : "";
  own_name = own_name.substr(0, own_name.find('<'));
  for (size_t g = 0; g < groups.size(); ++g) {
    const fn_fieldlist &group = groups[g];
    std::string_view group_name = group.name ? group.name : "";
    bool is_constructor = class_name && group_name == own_name;
    for (size_t j = 0; j < group.fn_fields.size(); ++j) {
      poll_quit();
      const fn_field &method = group.fn_fields[j];
      if (method.is_artificial) continue;
      const char *label = access_label(method.access);
      if (label != section) {
        section = label;
        fprintfi_filtered(level + 2, stream, "%s", label);
      }
      print_spaces_filtered(level + 4, stream);
      if (method.is_virtual()) fputs_filtered("virtual ", stream);
      if (method.is_static()) fputs_filtered("static ", stream);
      const char *physname = method.physname ? method.physname : "";
      // This test also guards the uses of method.type and its target type below. The break leaves
      // this group of overloads only; the next group is still printed.
      if (!method.type || !method.type->target_type()) {
        fprintf_filtered(stream, "<undefined type> %s;\n", physname);
        break;
      }
      // One of these tests is enough to drop the return type. They look at both the group's name
      // and the physical name, since either may be the one that shows what the method is.
      bool no_return_type = is_constructor || is_constructor_name(physname) ||
                            is_destructor_name(physname) || group_name.starts_with("~") ||
                            is_type_conversion_operator(group_name);
      if (!no_return_type) {
        c_print_type(method.type->target_type(), "", stream, -1, 0);
        fputs_filtered(" ", stream);
      }
      // A stub's name is built from the class and the method's two indices. g and j must therefore
      // count artificial methods too, which is why those are skipped inside the loop rather than
      // filtered out beforehand.
      std::string mangled =
          method.is_stub ? zox_mangle_name(of, static_cast<int>(g), static_cast<int>(j)) : physname;
      if (std::optional<std::string> demangled = cplus_demangle(mangled, DMO_PARAMS | DMO_ANSI)) {
        // `unqualified` is a view into `demangled`, which lives until the end of the if statement.
        // The demangled text already has its parameter list, so none is added in this branch.
        std::string_view unqualified = remove_qualifiers(*demangled);
        // The keyword belongs in front, where is_static has put it, so "make(int) static" is cut
        // to "make(int)".
        if (size_t cut = unqualified.find(" static"); cut != std::string_view::npos)
          unqualified = unqualified.substr(0, cut);
        fputs_filtered(unqualified, stream);
      } else if (method.is_stub) {
        fprintf_filtered(stream, "<badly mangled name '%s'>", mangled.c_str());
      } else {
        fprintf_symbol_filtered(stream, group_name, language_cplus, DMO_PARAMS | DMO_ANSI);
        fputs_filtered("(", stream);
        std::span<field> parameters = method.type->fields();
        // Parameter 0 of a non-static method is the object itself, which a declaration does not
        // show. A method whose only parameter is that object therefore counts as having none, and
        // prints "(void)" in C++.
        size_t first = method.is_static() ? 0 : 1;
        for (size_t k = first; k < parameters.size(); ++k) {
          if (k > first) fputs_filtered(", ", stream);
          c_print_type(parameters[k].type, "", stream, 0, 0);
        }
        if (method.type->has(TYPE_FLAG_VARARGS)) {
          fputs_filtered(parameters.size() > first ? ", ..." : "...", stream);
        } else if (parameters.size() <= first && current_language_is_cplus()) {
          fputs_filtered("void", stream);
        }
        fputs_filtered(")", stream);
      }
      fputs_filtered(";\n", stream);
    }
  }

  // No newline is written after the brace, because a declarator's name or a ";" may have to follow
  // on the same line.
  fprintfi_filtered(level, stream, "}");
  cplus_struct_type *cplus = of->main->cplus_stuff();
  if (cplus && cplus->local_type_info) {
    fprintfi_filtered(level, stream, " (Local at %s:%d)\n", cplus->local_type_info->file,
                      cplus->local_type_info->line);
  }
}

void print_struct(type *of, ui_file *stream, int show, int level, const char *keyword) {
  c_type_print_modifier(of, stream, false, true);
  fputs_filtered(keyword, stream);
  print_tag(of, stream, show);
  if (show < 0) {
    if (!of->tagname()) fputs_filtered("{...}", stream);
    return;
  }
  // An unnamed class goes on to its body even at 0, as there is no tag to refer to it by.
  if (show == 0 && of->tagname()) return;
  print_struct_body(of, stream, show, level);
}

// Asked only for TYPE_CODE_STRUCT; c_type_print_base passes "union " itself for TYPE_CODE_UNION.
// The trailing blank is part of the keyword, since print_struct writes the tag or "{" straight
// after it.
const char *struct_keyword(type *of) {
  cplus_struct_type *cplus = of->main->cplus_stuff();
  if (!cplus) return "struct ";
  switch (cplus->declared_kind) {
  case DECLARED_UNION: return "union ";
  case DECLARED_STRUCT: return "struct ";
  default: return "class ";
  }
}

void print_enum(type *of, ui_file *stream, int show) {
  c_type_print_modifier(of, stream, false, true);
  fputs_filtered("enum ", stream);
  print_tag(of, stream, show);
  if (show < 0) {
    if (!of->tagname()) fputs_filtered("{...}", stream);
    return;
  }
  if (show == 0 && of->tagname()) return;
  fputs_filtered("{", stream);
  // The value the next enumerator would have without an initializer. With values 0, 5 and 6 for A,
  // B and C, A matches 0, B differs from 1 and prints " = 5", and C matches 6, giving "{A, B = 5,
  // C}".
  LONGEST expected = 0;
  std::span<field> enumerators = of->fields();
  for (size_t i = 0; i < enumerators.size(); ++i) {
    poll_quit();
    if (i > 0) fputs_filtered(", ", stream);
    wrap_here("    ");
    fputs_filtered(enumerators[i].name ? enumerators[i].name : "", stream);
    // For an enumerator, bitpos holds its value and not a position.
    LONGEST number = enumerators[i].bitpos;
    if (number != expected) {
      fprintf_filtered(stream, " = %s",
                       of->is_unsigned() ? pulongest(static_cast<ULONGEST>(number))
                                         : plongest(number));
    }
    // The addition is done unsigned because adding 1 to the largest LONGEST would be a signed
    // overflow, which is undefined.
    expected = static_cast<LONGEST>(static_cast<ULONGEST>(number) + 1);
  }
  fputs_filtered("}", stream);
}

// Produces "template <class T, class U> class Name", and then the same three cases of `show` as
// print_struct. Without C++ data the parameter list is left empty.
void print_template(type *of, ui_file *stream, int show, int level) {
  c_type_print_modifier(of, stream, false, true);
  fputs_filtered("template <", stream);
  cplus_struct_type *cplus = of->main->cplus_stuff();
  if (cplus) {
    for (size_t i = 0; i < cplus->template_arg_list.size(); ++i) {
      if (i > 0) fputs_filtered(", ", stream);
      fprintf_filtered(stream, "class %s", cplus->template_arg_list[i].name);
    }
  }
  fputs_filtered("> class ", stream);
  print_tag(of, stream, show);
  if (show < 0) {
    if (!of->tagname()) fputs_filtered("{...}", stream);
    return;
  }
  if (show == 0 && of->tagname()) return;
  print_struct_body(of, stream, show, level);
}

}  // namespace

void c_print_type(type *printed, std::string_view name, ui_file *stream, int show, int level) {
  // Expanding a typedef means showing what it stands for, so its name is dropped before the walks
  // start. At 0 or below the typedef is kept and its name ends them.
  if (show > 0) printed = check_typedef(printed);
  // Take an array of 3 pointers to functions that take char and return int, named fp. The base
  // walk writes "int", then comes the blank, the prefix walk writes "(*", the name follows, and
  // the suffix walk writes "[3]", ")" and "(char)": "int (*fp[3])(char)".
  c_type_print_base(printed, stream, show, level);
  bool has_name = !name.empty();
  type_code code = printed ? printed->code() : TYPE_CODE_UNDEF;
  // A name needs the blank in any case. Without one, it is written only if the prefix or suffix
  // will add text: a named pointer typedef at `show` 0 stops both walks, and the blank would be
  // left trailing.
  if (has_name || ((show > 0 || !printed || !printed->name()) && is_declarator_code(code)))
    fputs_filtered(" ", stream);
  c_type_print_varspec_prefix(printed, stream, show, false, has_name);
  if (name.data()) {
    fputs_filtered(name, stream);
    // A name such as "f(int)" already carries its parameters, so the function's own list must not
    // be printed again.
    bool args_in_name = name.find('(') != std::string_view::npos;
    c_type_print_varspec_suffix(printed, stream, show, false, args_in_name);
  }
}

void c_type_print_modifier(type *printed, ui_file *stream, bool space_before, bool space_after) {
  bool printed_any = false;
  // Blanks go between words and at the ends the caller asked for, and nothing at all is written
  // for a type without modifiers. A const pointer named p gets " const " after its "*", giving "*
  // const p".
  auto word = [&](const char *text) {
    if (printed_any || space_before) fputs_filtered(" ", stream);
    fputs_filtered(text, stream);
    printed_any = true;
  };
  // In C++ a reference cannot itself be const, so the flag is not shown on one.
  if (printed->has(TYPE_FLAG_CONST) && printed->code() != TYPE_CODE_REF) word("const");
  if (printed->has(TYPE_FLAG_VOLATILE)) word("volatile");
  if (const char *space =
          address_space_int_to_name(get_type_arch(printed), printed->instance_flags)) {
    if (printed_any || space_before) fputs_filtered(" ", stream);
    fprintf_filtered(stream, "@%s", space);
    printed_any = true;
  }
  if (printed_any && space_after) fputs_filtered(" ", stream);
}

void c_type_print_varspec_prefix(type *printed, ui_file *stream, int show, bool after_pointer,
                                 bool space_after) {
  if (!printed) return;
  // The base walk has already printed this name, which covers everything below it. This test, its
  // twin in the suffix walk and the one in c_type_print_base must stay the same, or parts of a
  // declarator would be lost or doubled.
  if (printed->name() && show <= 0) return;
  poll_quit();
  type_nesting nesting;
  switch (printed->code()) {
  case TYPE_CODE_PTR:
    // The target's prefix is written before the "*", since the outermost pointer stands nearest to
    // the name. Passing after_pointer as true lets a function or array below open its parenthesis.
    c_type_print_varspec_prefix(printed->target_type(), stream, show, true, true);
    fputs_filtered("*", stream);
    c_type_print_modifier(printed, stream, true, space_after);
    break;
  case TYPE_CODE_REF:
    c_type_print_varspec_prefix(printed->target_type(), stream, show, true, false);
    fputs_filtered("&", stream);
    c_type_print_modifier(printed, stream, true, space_after);
    break;
  case TYPE_CODE_MEMBERPTR:
    c_type_print_varspec_prefix(printed->target_type(), stream, show, false, false);
    print_domain(printed->domain(), stream);
    fputs_filtered("::*", stream);
    break;
  case TYPE_CODE_METHODPTR:
    c_type_print_varspec_prefix(printed->target_type(), stream, show, false, false);
    // This parenthesis is opened unconditionally and closed by the METHODPTR case of the suffix
    // walk. The target is walked with after_pointer false, so the method does not add a second
    // one.
    fputs_filtered("(", stream);
    print_domain(printed->target_type() ? printed->target_type()->domain() : nullptr, stream);
    fputs_filtered("::*", stream);
    break;
  case TYPE_CODE_FUNC:
  case TYPE_CODE_METHOD:
  case TYPE_CODE_ARRAY:
    c_type_print_varspec_prefix(printed->target_type(), stream, show, false, false);
    // The parenthesis binds the "*" or "&" to the name ahead of the bounds or parameters: "int
    // (*p)[3]" is a pointer to an array, while "int *p[3]" is an array of pointers.
    if (after_pointer) fputs_filtered("(", stream);
    break;
  case TYPE_CODE_TYPEDEF:
    c_type_print_varspec_prefix(printed->target_type(), stream, show, false, false);
    break;
  case TYPE_CODE_FLAGS:
  case TYPE_CODE_TEMPLATE_ARG:
  case TYPE_CODE_INTERNAL_FUNCTION: error(_("type not handled in c_type_print_varspec_prefix()"));
  default: break;
  }
}

void c_type_print_varspec_suffix(type *printed, ui_file *stream, int show, bool after_pointer,
                                 bool args_in_name) {
  if (!printed) return;
  if (printed->name() && show <= 0) return;
  poll_quit();
  type_nesting nesting;
  switch (printed->code()) {
  case TYPE_CODE_ARRAY: {
    if (after_pointer) fputs_filtered(")", stream);
    fputs_filtered("[", stream);
    type *element = printed->target_type();
    const range_bounds *bounds =
        printed->index_type() ? printed->index_type()->main->bounds : nullptr;
    bool unbounded = bounds && bounds->high_undefined;
    // The count is derived from sizes: 12 bytes of 4-byte elements print as 3. A missing element
    // type, a zero element length, which would divide by zero, or an undefined upper bound gives
    // "[]".
    if (element && element->length > 0 && !unbounded)
      fprintf_filtered(stream, "%d", static_cast<int>(printed->length / element->length));
    fputs_filtered("]", stream);
    // The element's bounds come after this array's, so dimensions read from the outside in: 24
    // bytes of 12-byte rows of 4-byte elements give "[2][3]".
    c_type_print_varspec_suffix(element, stream, show, false, false);
    break;
  }
  case TYPE_CODE_MEMBERPTR:
    c_type_print_varspec_suffix(printed->target_type(), stream, show, false, false);
    break;
  case TYPE_CODE_METHODPTR:
    fputs_filtered(")", stream);
    c_type_print_varspec_suffix(printed->target_type(), stream, show, false, false);
    break;
  case TYPE_CODE_PTR:
  case TYPE_CODE_REF:
    c_type_print_varspec_suffix(printed->target_type(), stream, show, true, false);
    break;
  case TYPE_CODE_METHOD:
  case TYPE_CODE_FUNC:
    if (after_pointer) fputs_filtered(")", stream);
    // args_in_name speaks for the outermost function only. The calls that go further down pass
    // false, so a returned function pointer still gets its own parameters.
    if (!args_in_name) print_parameters(printed, stream);
    c_type_print_varspec_suffix(printed->target_type(), stream, show, after_pointer, false);
    break;
  case TYPE_CODE_TYPEDEF:
    c_type_print_varspec_suffix(printed->target_type(), stream, show, after_pointer, false);
    break;
  case TYPE_CODE_FLAGS:
  case TYPE_CODE_TEMPLATE_ARG:
  case TYPE_CODE_INTERNAL_FUNCTION: error(_("type not handled in c_type_print_varspec_suffix()"));
  default: break;
  }
}

void c_type_print_base(type *printed, ui_file *stream, int show, int level) {
  poll_quit();
  wrap_here("    ");
  if (!printed) {
    fputs_filtered("<type unknown>", stream);
    return;
  }
  if (show <= 0 && printed->name()) {
    c_type_print_modifier(printed, stream, false, true);
    fputs_filtered(printed->name(), stream);
    return;
  }
  type_nesting nesting;
  // Typedefs are resolved only after the name test above, which would otherwise see the target's
  // name in place of the typedef's.
  printed = check_typedef(printed);
  switch (printed->code()) {
  case TYPE_CODE_UNDEF: fputs_filtered("struct <unknown>", stream); break;
  case TYPE_CODE_PTR:
  case TYPE_CODE_ARRAY:
  case TYPE_CODE_FUNC:
  case TYPE_CODE_METHOD:
  case TYPE_CODE_METHODPTR:
  case TYPE_CODE_MEMBERPTR:
  case TYPE_CODE_REF:
  // The declarators themselves are left to the other two walks; here they only lead on to the base
  // type.
  case TYPE_CODE_TYPEDEF: c_type_print_base(printed->target_type(), stream, show, level); break;
  case TYPE_CODE_STRUCT: print_struct(printed, stream, show, level, struct_keyword(printed)); break;
  case TYPE_CODE_UNION: print_struct(printed, stream, show, level, "union "); break;
  case TYPE_CODE_TEMPLATE: print_template(printed, stream, show, level); break;
  case TYPE_CODE_ENUM: print_enum(printed, stream, show); break;
  case TYPE_CODE_VOID: fputs_filtered("void", stream); break;
  case TYPE_CODE_RANGE: fputs_filtered("<range type>", stream); break;
  case TYPE_CODE_ERROR: fputs_filtered("<unknown type>", stream); break;
  case TYPE_CODE_NAMESPACE:
    fputs_filtered("namespace ", stream);
    fputs_filtered(printed->tagname() ? printed->tagname() : "", stream);
    break;
  default:
    // A basic type such as int gets here when `show` is above 0, having passed the name test at
    // the top.
    if (printed->name()) {
      c_type_print_modifier(printed, stream, false, true);
      fputs_filtered(printed->name(), stream);
    } else {
      fprintf_filtered(stream, "<invalid type code %d>", static_cast<int>(printed->code()));
    }
    break;
  }
}

void c_print_typedef(type *defined, symbol *name, ui_file *stream) {
  type *resolved = check_typedef(defined);
  fputs_filtered("typedef ", stream);
  type_print(resolved, "", stream, 0);
  const char *linkage = name->ginfo.name ? name->ginfo.name : "";
  // The new name is left out when the resolved type already bears it and has just been printed;
  // otherwise it follows as in "typedef int count;".
  if (!resolved->name() || std::string_view(resolved->name()) != linkage) {
    fputs_filtered(" ", stream);
    fputs_filtered(symbol_print_name(name), stream);
  }
  fputs_filtered(";\n", stream);
}

std::string_view remove_qualifiers(std::string_view name) {
  // The closing brackets still awaited, innermost last. In "a::b<c::d>::e(f::g)" the "::" inside
  // "<>" and "()" are passed over because this is not empty, and the result is "e(f::g)".
  std::vector<char> closers;
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    switch (c) {
    case '(': closers.push_back(')'); break;
    case '<': closers.push_back('>'); break;
    case '[': closers.push_back(']'); break;
    case ')':
    case '>':
    case ']':
      // The nearest matching opener is closed along with any left open above it, so a stray "<"
      // inside parentheses ends at their ")". A closer that matches nothing, such as the ">" of
      // "operator->", changes nothing.
      for (size_t depth = closers.size(); depth-- > 0;) {
        if (closers[depth] != c) continue;
        closers.resize(depth);
        break;
      }
      break;
    case '\'':
    case '"':
      // Brackets and colons inside quotes do not count, and a backslash hides the character after
      // it. A quote that is never closed runs to the end of the name.
      for (++i; i < name.size() && name[i] != c; ++i)
        if (name[i] == '\\') ++i;
      break;
    case ':':
      // Both colons must be within the name, so `start` is at most name.size() and the substr
      // below cannot throw. A name that ends in "::" gives an empty result.
      if (closers.empty() && i + 1 < name.size() && name[i + 1] == ':') {
        start = i + 2;
        ++i;
      }
      break;
    default: break;
    }
  }
  // The result points into the argument's characters, so the caller must keep them alive while
  // using it.
  return name.substr(start);
}
