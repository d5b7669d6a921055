// The raw records of a type, for maintainers: "maintenance print type".

#include <cstring>
#include <vector>

#include "pallum/floatformat.h"
#include "zox/base/number_text.h"
#include "zox/cli/commands.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/output/printing.h"
#include "zox/value/type_print.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

/// The types with members dumped in the current top-level call.
std::vector<const type *> *already_dumped = nullptr;

// Prints where a record lies in the debugger's own memory, not in the debugged program, so the
// same address seen twice in a dump means the same record.
void address(const void *record) { zox_print_host_address(record, zox_stdout); }

// Prints the address beside the text so that two names spelled alike can be told apart as one
// shared string or two copies. A null name is shown as "<NULL>", because a null pointer must not
// reach "%s".
void name_line(int indent, const char *label, const char *name) {
  printfi_filtered(indent, "%s '%s' (", label, name ? name : "<NULL>");
  address(name);
  printf_filtered(")\n");
}

// The table is indexed by the numeric type code, so the .def file has to list its names in the
// order of their values, starting from 0. A name added out of order would label the codes after it
// wrongly.
constexpr const char *code_names[] = {
#define TYPE_CODE(name) #name,
#include "zox/value/types/type_codes.def"
#undef TYPE_CODE
};

// Names come out in the order of the table given, each with a blank before it, so the caller's
// label needs no blank at its end. A set bit that the table lacks leaves no trace here.
void print_flags(unsigned flags, std::initializer_list<std::pair<unsigned, const char *>> names) {
  for (auto [bit, name] : names)
    if (flags & bit) printf_filtered(" %s", name);
}

// Declared ahead because it and recursive_dump_type call each other: a class leads to its methods,
// and a method to its type.
void dump_methods(const type *of, int indent);

}  // namespace

// Dumps one node and the types it leads to, depth first. An indent of 0 marks the outermost call,
// whose local list becomes the shared already_dumped; nested calls must therefore pass a larger
// indent, or they would start an empty list and lose track of what has been shown. The outermost
// call clears the pointer before its list goes out of scope.
void recursive_dump_type(type *of, int indent) {
  std::vector<const type *> list;
  const bool top_level = indent == 0;
  if (top_level) already_dumped = &list;
  const bool has_members = of->nfields() > 0 || !of->fn_fieldlists().empty();
  if (has_members) {
    // Types with members are what closes the usual loops. For struct node { node *next; } the path
    // runs from node to the pointer type and back to node, which is found here and ends the
    // descent with a short notice.
    for (auto seen = already_dumped->rbegin(); seen != already_dumped->rend(); ++seen)
      if (*seen == of) {
        printfi_filtered(indent, "type node ");
        address(of);
        printf_filtered(" <same as already seen type>\n");
        if (top_level) already_dumped = nullptr;
        return;
      }
    // Entered before the members are visited; done afterwards, a member that leads back to this
    // type would not find it and the recursion would not end.
    already_dumped->push_back(of);
  }

  printfi_filtered(indent, "type node ");
  address(of);
  printf_filtered("\n");
  name_line(indent, "name", of->name());
  name_line(indent, "tagname", of->tagname());
  const int code = of->code();
  printfi_filtered(indent, "code 0x%x ", code);
  printf_filtered("(%s)\n", code <= TYPE_CODE_NAMESPACE ? code_names[code] : "UNKNOWN TYPE CODE");
  printfi_filtered(indent, "length %d\n", static_cast<int>(of->length));
  if (of->main->owner_objfile()) {
    printfi_filtered(indent, "objfile ");
    address(of->main->owner_objfile());
  } else {
    printfi_filtered(indent, "zoxarch ");
    address(of->main->owner_arch());
  }
  printf_filtered("\n");
  // The target is dumped in full before this node's remaining lines, so those lines resume at the
  // smaller indent after the nested block.
  printfi_filtered(indent, "target_type ");
  address(of->target_type());
  printf_filtered("\n");
  if (of->target_type()) recursive_dump_type(of->target_type(), indent + 2);
  // These links are shown as bare addresses and not followed. They lead to types derived from this
  // one or to its variants, and type_chain is a ring, so following them would come back here.
  for (auto [label, record] : {std::pair{"pointer_type ", of->pointer_type},
                               std::pair{"reference_type ", of->reference_type},
                               std::pair{"type_chain ", of->type_chain}}) {
    printfi_filtered(indent, "%s", label);
    address(record);
    printf_filtered("\n");
  }
  // The hexadecimal number keeps bits that have no name in the table; the "flags" line further
  // down prints names alone.
  printfi_filtered(indent, "instance_flags 0x%x", of->instance_flags);
  print_flags(of->instance_flags, {{TYPE_FLAG_CONST, "TYPE_FLAG_CONST"},
                                   {TYPE_FLAG_VOLATILE, "TYPE_FLAG_VOLATILE"},
                                   {TYPE_FLAG_CODE_SPACE, "TYPE_FLAG_CODE_SPACE"},
                                   {TYPE_FLAG_DATA_SPACE, "TYPE_FLAG_DATA_SPACE"},
                                   {TYPE_FLAG_ADDRESS_CLASS_1, "TYPE_FLAG_ADDRESS_CLASS_1"},
                                   {TYPE_FLAG_ADDRESS_CLASS_2, "TYPE_FLAG_ADDRESS_CLASS_2"}});
  printf_filtered("\n");
  printfi_filtered(indent, "flags");
  print_flags(of->main->flags, {{TYPE_FLAG_UNSIGNED, "TYPE_FLAG_UNSIGNED"},
                                {TYPE_FLAG_NOSIGN, "TYPE_FLAG_NOSIGN"},
                                {TYPE_FLAG_STUB, "TYPE_FLAG_STUB"},
                                {TYPE_FLAG_TARGET_STUB, "TYPE_FLAG_TARGET_STUB"},
                                {TYPE_FLAG_STATIC, "TYPE_FLAG_STATIC"},
                                {TYPE_FLAG_PROTOTYPED, "TYPE_FLAG_PROTOTYPED"},
                                {TYPE_FLAG_INCOMPLETE, "TYPE_FLAG_INCOMPLETE"},
                                {TYPE_FLAG_VARARGS, "TYPE_FLAG_VARARGS"},
                                {TYPE_FLAG_VECTOR, "TYPE_FLAG_VECTOR"},
                                {TYPE_FIXED_INSTANCE, "TYPE_FIXED_INSTANCE"},
                                {TYPE_STUB_SUPPORTED, "TYPE_STUB_SUPPORTED"},
                                {TYPE_NOTTEXT, "TYPE_NOTTEXT"}});
  printf_filtered("\n");
  printfi_filtered(indent, "nfields %d ", of->nfields());
  address(of->fields().data());
  printf_filtered("\n");
  // What a field stands for depends on the code: base classes come first in a class, enumerators
  // keep their value in bitpos, and a function's fields are its parameters. A field without a type
  // is listed but not descended into.
  for (int i = 0; i < of->nfields(); ++i) {
    const field &member = of->fields()[i];
    printfi_filtered(indent + 2, "[%d] bitpos %s bitsize %d type ", i, plongest(member.bitpos),
                     static_cast<int>(member.bitsize));
    address(member.type);
    printf_filtered(" name '%s' (", member.name ? member.name : "<NULL>");
    address(member.name);
    printf_filtered(")\n");
    if (member.type) recursive_dump_type(member.type, indent + 4);
  }
  // An undefined bound is still printed with its stored number, followed by the mark
  // "(undefined)".
  if (of->code() == TYPE_CODE_RANGE && of->main->bounds) {
    const range_bounds &bounds = *of->main->bounds;
    printfi_filtered(indent, "low %s%s  high %s%s\n", plongest(bounds.low),
                     bounds.low_undefined ? " (undefined)" : "", plongest(bounds.high),
                     bounds.high_undefined ? " (undefined)" : "");
  }
  printfi_filtered(indent, "vptr_basetype ");
  address(of->main->vptr_basetype);
  printf_filtered("\n");
  if (of->main->vptr_basetype) recursive_dump_type(of->main->vptr_basetype, indent + 2);
  printfi_filtered(indent, "vptr_fieldno %d\n", of->main->vptr_fieldno);

  // specific_kind says which of the type-specific records is present, so an accessor is called
  // just in the case that matches it.
  switch (of->main->specific_kind) {
  case type_specific_kind::cplus_stuff:
    printfi_filtered(indent, "cplus_stuff ");
    address(of->main->cplus_stuff());
    printf_filtered("\n");
    if (of->main->cplus_stuff()) {
      // Overloads are grouped by name, so the two counts differ: groups of 2 and 3 methods give
      // nfn_fields 2 and nfn_fields_total 5.
      size_t total = 0;
      for (const fn_fieldlist &group : of->fn_fieldlists()) total += group.fn_fields.size();
      printfi_filtered(indent, "n_baseclasses %d\n", of->n_baseclasses());
      printfi_filtered(indent, "nfn_fields %d\n", static_cast<int>(of->fn_fieldlists().size()));
      printfi_filtered(indent, "nfn_fields_total %d\n", static_cast<int>(total));
      if (of->n_baseclasses() > 0) {
        printfi_filtered(indent, "virtual_field_bits (%d bits at *", of->n_baseclasses());
        address(of->fields().data());
        printf_filtered(")");
        // Base classes occupy the first n_baseclasses fields, so the same index serves here. The
        // digits are set in groups of eight: ten bases of which the first and last are virtual
        // print as " 10000000 01".
        for (int i = 0; i < of->n_baseclasses(); ++i) {
          if (i % 8 == 0) printf_filtered(" ");
          printf_filtered("%d", of->fields()[i].virtual_base ? 1 : 0);
        }
        printf_filtered("\n");
      }
      if (!of->fn_fieldlists().empty()) dump_methods(of, indent);
    }
    break;
  case type_specific_kind::brult_stuff:
    printfi_filtered(indent, "brult_stuff ");
    address(of->main->descriptive_type());
    printf_filtered("\n");
    if (of->main->descriptive_type()) recursive_dump_type(of->main->descriptive_type(), indent + 2);
    break;
  case type_specific_kind::floatformat:
    printfi_filtered(indent, "floatformat ");
    if (!of->main->floatformats()) {
      printf_filtered("(null)");
    } else {
      const floatformat_pair &pair = *of->main->floatformats();
      // Either half of the pair may be absent, and is then named "(null)".
      printf_filtered("{ %s, %s }", pair[0] ? pair[0]->name : "(null)",
                      pair[1] ? pair[1]->name : "(null)");
    }
    printf_filtered("\n");
    break;
  case type_specific_kind::calling_convention:
    printfi_filtered(indent, "calling_convention %d\n", of->main->calling_convention());
    break;
  case type_specific_kind::none: break;
  }
  if (top_level) already_dumped = nullptr;
}

namespace {

// Runs while the class is already in already_dumped, so a method type that leads back to its
// class, as through a this parameter, stops there instead of dumping the class again.
void dump_methods(const type *of, int indent) {
  printfi_filtered(indent, "fn_fieldlists ");
  address(of->fn_fieldlists().data());
  printf_filtered("\n");
  int i = 0;
  for (const fn_fieldlist &group : of->fn_fieldlists()) {
    printfi_filtered(indent + 2, "[%d] name '%s' (", i++, group.name ? group.name : "");
    address(group.name);
    printf_filtered(") length %d\n", static_cast<int>(group.fn_fields.size()));
    int j = 0;
    for (const fn_field &method : group.fn_fields) {
      printfi_filtered(indent + 4, "[%d] physname '%s' (", j++,
                       method.physname ? method.physname : "");
      address(method.physname);
      printf_filtered(")\n");
      printfi_filtered(indent + 8, "type ");
      address(method.type);
      printf_filtered("\n");
      // The method's type must not be null, since this call and the "args" line below read through
      // it. The indent is above 0, which keeps the call within the current dump.
      recursive_dump_type(method.type, indent + 10);
      printfi_filtered(indent + 8, "args ");
      address(method.type->fields().data());
      printf_filtered("\n");
      for (const field &parameter : method.type->fields())
        if (parameter.type) recursive_dump_type(parameter.type, indent + 2);
      printfi_filtered(indent + 8, "fcontext ");
      address(method.fcontext);
      printf_filtered("\n");
      printfi_filtered(indent + 8, "is_const %d\n", method.is_const);
      printfi_filtered(indent + 8, "is_volatile %d\n", method.is_volatile);
      printfi_filtered(indent + 8, "is_private %d\n", method.access == member_access::is_private);
      printfi_filtered(indent + 8, "is_protected %d\n",
                       method.access == member_access::is_protected);
      printfi_filtered(indent + 8, "is_stub %d\n", method.is_stub);
      // The stored number is printed less 2, so a stored 7 shows as 5.
      printfi_filtered(indent + 8, "voffset %u\n", method.voffset - 2);
    }
  }
}

// With no argument it prints nothing. Otherwise the text is parsed as an expression, and the dump
// starts at indent 0 as recursive_dump_type requires.
void maintenance_print_type(std::string_view args, bool) {
  if (args.empty()) return;
  expression_up parsed = parse_expression(args);
  // A bare type name parses to OP_TYPE with the type in the next element, which is taken as it
  // stands, so a typedef is dumped as a typedef node. For other expressions it is the type of the
  // value that evaluate_type gives. The count is tested first because op(0) needs an element.
  type *dumped = parsed->nelts() > 0 && parsed->op(0) == OP_TYPE ? parsed->elts[1].typ
                                                                 : evaluate_type(*parsed)->type;
  recursive_dump_type(dumped, 0);
}

}  // namespace

void register_type_dump_command() {
  add_cmd("type", class_maintenance, maintenance_print_type,
          _("Print a type chain for a given symbol.\n"
            "For each node in a type chain, print the raw data for each member of\n"
            "the type structure, and the interpretation of the data."),
          maintenanceprintlist);
}
