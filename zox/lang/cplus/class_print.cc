/*
 * Turns the raw bytes of a structure or class object into text such as "{<Base> = {x = 1}, y =
 * 2}", and pointers to data members into names. cp_print_value_fields writes the braces; between
 * them print_base_classes calls back into it for the bases, then print_data_members prints the
 * class's own members, mostly through the generic printer. `contents` and `address` describe the
 * same enclosing object and must change together, while `offset` moves to the part being printed.
 * Two lists cut repetition: static member addresses in one file-level vector, and virtual bases in
 * a list passed down by pointer.
 */
#include "zox/lang/cplus/class_print.h"

#include <algorithm>
#include <cstring>

#include "pallum/demangle/demangle.h"
#include "zox/arch/target_integers.h"
#include "zox/base/errors.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/lang/c/type_print.h"
#include "zox/lang/cp_abi.h"
#include "zox/lang/language.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/target/memory.h"
#include "zox/value/members.h"
#include "zox/value/printing.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

/// The addresses of the static members printed so far in one print of a value.  The whole print
/// shares it, through arrays, members and bases, so that a static member is printed once and
/// one that leads back to itself cannot recurse.
std::vector<CORE_ADDR> static_members_in_print;

/// How deep the scopes of `static_member_print_scope` are nested.
int print_scope_depth = 0;

// Mode 1 is pretty regardless of `pretty_structs`; mode 2 follows that flag; any other mode prints
// on one line.
bool is_pretty(const value_print_options &options) {
  return options.pretty_mode == 1 || (options.pretty_mode == 2 && options.pretty_structs);
}

// Works on a copy because the caller's options are shared by the rest of the print and must keep
// their own `deref_references`.
value_print_options without_deref(const value_print_options &options) {
  value_print_options copy = options;
  copy.deref_references = false;
  return copy;
}

void print_base_classes(type *of, type *real_type, byte_span contents, LONGEST offset,
                        CORE_ADDR address, ui_file *stream, int recurse,
                        const value_print_options &options,
                        std::vector<type *> *seen_virtual_bases);

// Members of any type are recorded, not just classes. When two elements of an array are printed
// within one outer scope, a static int is shown in the first, and the second gets the "already
// seen" text.
void print_static_member(type *of, int fieldno, ui_file *stream, int recurse,
                         const value_print_options &options) {
  value *member = value_static_field(of, fieldno);
  if (!member) {
    fputs_filtered(_("<optimized out>"), stream);
    return;
  }
  CORE_ADDR address = value_address(member) + member->embedded_offset;
  bool in_memory = member->lval == lval_memory;
  // Only a value in memory has an address that identifies it, so others are neither looked up nor
  // recorded.
  if (in_memory && std::find(static_members_in_print.begin(), static_members_in_print.end(),
                             address) != static_members_in_print.end()) {
    fputs_filtered(_("<same as static member of an already seen type>"), stream);
    return;
  }
  // Must come before the value is printed. With `struct S { static S self; }`, printing `self`
  // reaches `self` again, and finding its address here is what ends the recursion.
  if (in_memory) static_members_in_print.push_back(address);
  type *member_type = check_typedef(value_type(member));
  if (member_type->code() == TYPE_CODE_STRUCT) {
    // The null list starts a fresh set of virtual bases: a static member is an object of its own,
    // so bases seen in the object around it don't count.
    cp_print_value_fields(member_type, member_type, value_contents_all(member),
                          member->embedded_offset, value_address(member), stream, recurse + 1,
                          options, nullptr, true);
  } else {
    val_print(value_type(member), value_contents_all(member), member->embedded_offset,
              value_address(member), stream, recurse + 1, without_deref(options), current_language);
  }
}

void print_member_name(const field &member, ui_file *stream) {
  fprintf_symbol_filtered(stream, member.name ? member.name : "", current_language->language,
                          DMO_PARAMS | DMO_ANSI);
}

// Base classes take the first `n_bases` entries of `fields()`, so the loop starts after them. The
// index `i` still counts from the start of the whole list, as the lookups by field number need.
void print_data_members(type *of, byte_span contents, LONGEST offset, CORE_ADDR address,
                        ui_file *stream, int recurse, const value_print_options &options) {
  bool pretty = is_pretty(options);
  int n_bases = of->n_baseclasses();
  std::span<field> fields = of->fields();
  bool any_printed = false;
  for (int i = n_bases; i < static_cast<int>(fields.size()); ++i) {
    const field &member = fields[i];
    bool is_static = field_is_static(member);
    // Skipped before `any_printed` is set, so a hidden static member leaves no stray comma.
    if (is_static && !options.static_members) continue;
    if (any_printed) {
      // The "members of" heading appears once, before the first member shown, and only where bases
      // printed above it could be confused with the class's own members.
      fputs_filtered(", ", stream);
    } else if (n_bases > 0 && pretty) {
      fputs_filtered("\n", stream);
      print_spaces_filtered(2 + 2 * recurse, stream);
      fputs_filtered("members of ", stream);
      fputs_filtered(of->name() ? of->name() : "", stream);
      fputs_filtered(": ", stream);
    }
    any_printed = true;
    if (pretty) {
      fputs_filtered("\n", stream);
      print_spaces_filtered(2 + 2 * recurse, stream);
    } else {
      wrap_here(n_spaces(2 + 2 * recurse));
    }
    if (options.inspect) {
      fputs_filtered(member.type && member.type->code() == TYPE_CODE_PTR ? "\"( ptr \""
                                                                         : "\"( nodef \"",
                     stream);
      if (is_static) fputs_filtered("static ", stream);
      print_member_name(member, stream);
      fputs_filtered("\" \"", stream);
      print_member_name(member, stream);
      fputs_filtered("\") \"", stream);
    } else {
      annotate_field_begin(member.type);
      if (is_static) fputs_filtered("static ", stream);
      print_member_name(member, stream);
      annotate_field_name_end();
      if (member.name && *member.name) fputs_filtered(" = ", stream);
      annotate_field_value();
    }

    // A bit-field need not begin or end on a byte boundary, so its bits are unpacked into an
    // integer and wrapped in a new value instead of being printed in place.
    if (!is_static && member.bitsize != 0) {
      if (member.ignored) {
        fputs_filtered(_("<optimized out or zero length>"), stream);
      } else {
        LONGEST bits = unpack_field_as_long(of, contents.subspan(offset), i);
        common_val_print(value_from_longest(member.type, bits), stream, recurse + 1,
                         without_deref(options), current_language);
      }
    } else if (member.ignored) {
      fputs_filtered(_("<optimized out or zero length>"), stream);
    } else if (is_static) {
      print_static_member(of, i, stream, recurse, options);
    } else {
      // The whole `contents` goes down with a moved offset, not a slice. With `offset` 16 and
      // `bitpos` 64 the member is printed from offset 24, and `address` still matches byte 0.
      val_print(member.type, contents, offset + member.bitpos / 8, address, stream, recurse + 1,
                without_deref(options), current_language);
    }
    annotate_field_end();
  }
  if (pretty) {
    fputs_filtered("\n", stream);
    print_spaces_filtered(2 * recurse, stream);
  }
}

void print_base_classes(type *of, type *real_type, byte_span contents, LONGEST offset,
                        CORE_ADDR address, ui_file *stream, int recurse,
                        const value_print_options &options,
                        std::vector<type *> *seen_virtual_bases) {
  std::vector<type *> fresh;
  // The outermost call owns the list and nested calls share it. If B and C both derive virtually
  // from A, a class with bases B and C shows A inside B and leaves it out of C.
  if (!seen_virtual_bases) seen_virtual_bases = &fresh;
  std::span<field> bases = of->base_classes();
  for (int i = 0; i < static_cast<int>(bases.size()); ++i) {
    type *base = check_typedef(bases[i].type);
    const char *name = type_name_no_tag(base);
    bool is_virtual = bases[i].virtual_base;
    if (is_virtual) {
      if (std::find(seen_virtual_bases->begin(), seen_virtual_bases->end(), base) !=
          seen_virtual_bases->end())
        continue;
      // Recorded before the base is located, so a base that turns out to be unreadable is also
      // reported just once.
      seen_virtual_bases->push_back(base);
    }

    // Bytes and address are both shifted to this subobject, so the answer is relative to it and
    // `offset` is added back: 8 found at `offset` 16 gives 24.
    std::optional<LONGEST> found =
        baseclass_offset(of, i, contents.subspan(offset), address + offset);
    LONGEST base_offset = found ? offset + *found : -1;
    // Failure comes in two forms: no answer at all, or an answer of -1.
    bool valid = found && *found != -1;
    byte_span base_contents = contents;
    CORE_ADDR base_address = address;
    type *base_real_type = real_type;
    byte_vector copied;
    // The sign is tested before the cast. An offset of -8 with a length of 8 would otherwise wrap
    // round to 0 and pass the bounds check.
    if (valid &&
        (base_offset < 0 || static_cast<ULONGEST>(base_offset) + base->length > contents.size())) {
      if (is_virtual) {
        // A virtual base that lies outside this object's bytes is read on its own.
        copied.resize(base->length);
        // `base_offset` already includes `offset`, so it is added to the address of the start of
        // `contents`: 0x1000 and 24 give 0x1018. Afterwards it becomes 0, because the copy begins
        // at the base itself. `copied` must outlive the printing below, which reads through a span
        // on it.
        base_address = address + base_offset;
        valid = target_read_memory(base_address, mutable_byte_span(copied)) == 0;
        base_contents = copied;
        base_offset = 0;
        base_real_type = base;
      } else {
        // A base that isn't virtual is part of the object, so bytes that don't cover it mean the
        // type and the contents disagree, and nothing is read to make up for it.
        valid = false;
      }
    }

    if (is_pretty(options)) {
      fputs_filtered("\n", stream);
      print_spaces_filtered(2 * recurse, stream);
    }
    fputs_filtered("<", stream);
    fputs_filtered(name ? name : "", stream);
    fputs_filtered("> = ", stream);
    if (!valid) {
      fputs_filtered(_("<invalid address>"), stream);
    } else if (options.raw ||
               !apply_val_pretty_printer(base, base_contents, base_offset, base_address, stream,
                                         recurse, options, current_language)) {
      cp_print_value_fields(base, base_real_type, base_contents, base_offset, base_address, stream,
                            recurse, options, seen_virtual_bases, false);
    }
    // The comma can follow unconditionally, because the caller writes either the data members or
    // "<No data fields>" next.
    fputs_filtered(", ", stream);
  }
}

/// The data member at that bit offset within the class, or within one of its bases.
struct found_member {
  // The class that declares the member, which may be a base of the one searched.
  type *owner;
  int fieldno;
};

// Looks for a member that starts exactly at the offset, first in the class itself and then in its
// bases; an offset into the middle of a member finds nothing. For bit offset 96 and a 16-byte base
// at bit 64, the range is 64 to 192, and the base is searched for offset 32.
std::optional<found_member> find_class_member(type *of, LONGEST bit_offset) {
  type_nesting nesting;
  of = check_typedef(of);
  std::span<field> fields = of->fields();
  int n_bases = of->n_baseclasses();
  for (int i = n_bases; i < static_cast<int>(fields.size()); ++i) {
    poll_quit();
    if (!field_is_static(fields[i]) && fields[i].bitpos == bit_offset) return found_member{of, i};
  }
  // A pointer to a member never designates one of a virtual base, which has no fixed place; and
  // a base's type may be longer than its part of the class (it counts its own virtual bases), so
  // a base that holds nothing at the offset gives way to the next.
  for (int i = 0; i < n_bases; ++i) {
    if (fields[i].virtual_base) continue;
    LONGEST start = fields[i].bitpos;
    LONGEST end = start + 8 * static_cast<LONGEST>(check_typedef(fields[i].type)->length);
    if (bit_offset < start || bit_offset >= end) continue;
    if (std::optional<found_member> found = find_class_member(fields[i].type, bit_offset - start))
      return found;
  }
  return std::nullopt;
}

}  // namespace

static_member_print_scope::static_member_print_scope() : start_(static_members_in_print.size()) {
  ++print_scope_depth;
}

// Inner scopes leave their entries for the siblings printed after them. The destructor also runs
// when an error unwinds the print, so the depth and the list are restored for the next one.
static_member_print_scope::~static_member_print_scope() {
  if (--print_scope_depth == 0) static_members_in_print.resize(start_);
}

void cp_print_value_fields(type *printed, type *real_type, byte_span contents, LONGEST offset,
                           CORE_ADDR address, ui_file *stream, int recurse,
                           const value_print_options &options,
                           std::vector<type *> *seen_virtual_bases, bool within_static_member) {
  type_nesting nesting;
  static_member_print_scope scope;
  printed = check_typedef(printed);
  fputs_filtered("{", stream);
  if (printed->n_baseclasses() > 0) {
    // Bases are indented by twice `recurse` and members by two more than that, so the extra level
    // lines them up: both get 2 spaces at the top.
    print_base_classes(printed, real_type, contents, offset, address, stream, recurse + 1, options,
                       seen_virtual_bases);
  }
  // Tests the fields declared, not those shown: a class without bases that has only static members
  // prints as empty braces when these are turned off.
  if (printed->nfields() == printed->n_baseclasses()) {
    fputs_filtered(_("<No data fields>"), stream);
  } else {
    (void)within_static_member;
    print_data_members(printed, contents, offset, address, stream, recurse, options);
  }
  fputs_filtered("}", stream);
}

// The pointer's value is a byte offset into its class. It is read as signed because -1 stands for
// null; 0 is the valid offset of a first member.
void cp_print_class_member(byte_span contents, type *member_pointer, ui_file *stream,
                           const char *prefix) {
  LONGEST offset = extract_signed_integer(contents.first(member_pointer->length),
                                          type_byte_order(member_pointer));
  if (offset == -1) {
    fputs_filtered("NULL", stream);
    return;
  }
  type *domain = member_pointer->domain();
  // Members are recorded by bit position, so byte offset 12 is looked up as 96. Without a class or
  // a match, the plain number is printed.
  std::optional<found_member> found = domain ? find_class_member(domain, offset * 8) : std::nullopt;
  if (!found) {
    fprintf_filtered(stream, "%ld", static_cast<long>(offset));
    return;
  }
  fputs_filtered(prefix, stream);
  if (const char *name = type_name_no_tag(found->owner)) {
    fputs_filtered(name, stream);
  } else {
    c_type_print_base(found->owner, stream, 0, 0);
  }
  fputs_filtered("::", stream);
  const char *member = found->owner->fields()[found->fieldno].name;
  fputs_filtered(member ? member : "", stream);
}

bool cp_is_vtbl_ptr_type(type *of) {
  const char *name = type_name_no_tag(of);
  return name && std::strcmp(name, vtbl_ptr_name) == 0;
}

// Looks through at most one array level, then accepts a structure or a pointer as the entry,
// provided that its type has the name of a table entry.
bool cp_is_vtbl_member(type *of) {
  if (of->code() != TYPE_CODE_PTR || !of->target_type()) return false;
  type *target = of->target_type();
  if (target->code() == TYPE_CODE_ARRAY) {
    target = target->target_type();
    if (!target) return false;
  }
  if (target->code() != TYPE_CODE_STRUCT && target->code() != TYPE_CODE_PTR) return false;
  return cp_is_vtbl_ptr_type(target);
}

// Of the three settings registered here, the printing code above consults only `static_members`.
void _initialize_cp_valprint() {
  add_setshow_boolean_cmd("static-members", class_support, user_print_options.static_members,
                          setprintlist, showprintlist,
                          {.set_doc = _("Set printing of C++ static members."),
                           .show_doc = _("Show printing of C++ static members."),
                           .shown_as = _("Printing of C++ static members is %s.\n")});
  add_setshow_boolean_cmd("vtbl", class_support, user_print_options.vtbl_print, setprintlist,
                          showprintlist,
                          {.set_doc = _("Set printing of C++ virtual function tables."),
                           .show_doc = _("Show printing of C++ virtual function tables."),
                           .shown_as = _("Printing of C++ virtual function tables is %s.\n")});
  add_setshow_boolean_cmd(
      "object", class_support, user_print_options.object_print, setprintlist, showprintlist,
      {.set_doc = _("Set printing of object's derived type based on vtable info."),
       .show_doc = _("Show printing of object's derived type based on vtable info."),
       .shown_as = _("Printing of object's derived type based on vtable info is %s.\n")});
}
