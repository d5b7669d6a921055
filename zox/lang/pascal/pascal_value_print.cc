// Printing Pascal values: strings in Pascal notation, string records, sets in brackets, and
// records and objects with their base objects.

#include <cstring>
#include <vector>

#include "zox/arch/target_integers.h"
#include "zox/lang/cp_abi.h"
#include "zox/lang/modula2/m2_lang.h"
#include "zox/lang/pascal/pascal_lang.h"
#include "zox/output/printing.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/value/members.h"
#include "zox/value/printing.h"
#include "zox/value/type_print.h"
#include "zox/value/types/type.h"

namespace {

/// Elements of this type print as a string.
bool textual_element(type *element, int format) {
  // A format letter other than 's' asks for the elements one by one, so even an array of
  // characters is then not shown as text.
  if (format != 0 && format != 's') return false;
  type *resolved = check_typedef(element);
  unsigned width = resolved->length;
  // Only these element sizes can be characters; any other size is ruled out before the type code
  // is looked at.
  if (width != 1 && width != 2 && width != 4) return false;
  // Only characters and one-byte integers are text; wider integers are numbers.
  if (resolved->code() == TYPE_CODE_CHAR) return current_language->language == language_pascal;
  return resolved->code() == TYPE_CODE_INT && width == 1;
}

/// The characters of a string record whose bytes are `record`; the stored length is trusted
/// only as far as the character array reaches.
void print_string_record(type *resolved, byte_span record, const pascal_string_layout &layout,
                         ui_file *stream, const value_print_options &options) {
  // Both positions are checked before any subspan is taken, since the record may hold fewer bytes
  // than its layout expects. Characters starting exactly at the end are allowed and give an empty
  // string.
  if (static_cast<size_t>(layout.length_pos + layout.length_size) > record.size() ||
      static_cast<size_t>(layout.string_pos) > record.size()) {
    fputs_filtered("<invalid address>", stream);
    return;
  }
  ULONGEST length = extract_unsigned_integer(record.subspan(layout.length_pos, layout.length_size),
                                             type_byte_order(resolved));
  // A character type without a length counts as one byte wide, which keeps the division below from
  // dividing by zero.
  unsigned width = std::max(check_typedef(layout.char_type)->length, 1u);
  // With an 11-byte record whose characters start at byte 1 and are one byte wide, 10 are
  // available. A stored length of 5 prints 5 characters, and a stored length of 200 is cut to 10.
  size_t available = (record.size() - layout.string_pos) / width;
  size_t count = std::min<ULONGEST>(length, available);
  current_language->printstr(stream, layout.char_type,
                             record.subspan(layout.string_pos, count * width), count, nullptr,
                             false, options);
}

// The array's bytes begin at `offset` within `contents`, and its place in the target is `address +
// offset`.
void print_array(type *resolved, byte_span contents, LONGEST offset, CORE_ADDR address,
                 ui_file *stream, int recurse, const value_print_options &options) {
  type *element = resolved->target_type();
  type *resolved_element = check_typedef(element);
  // Without a size on either side there is no element count, and a zero element length would
  // divide by zero below, so only the address is shown.
  if (resolved->length == 0 || resolved_element->length == 0) {
    fputs_filtered(paddress(get_type_arch(resolved), address + offset), stream);
    return;
  }
  unsigned count = resolved->length / resolved_element->length;
  if (options.pretty_arrays) print_spaces_filtered(2 + 2 * recurse, stream);
  // From here on the bytes start at the array itself, which is why the calls below pass `address +
  // offset` and no separate offset.
  byte_span array = contents.subspan(offset, resolved->length);
  if (textual_element(element, options.format)) {
    print_array_as_string(element, array, count, options, stream);
    return;
  }
  fputs_filtered("{", stream);
  // The first element of a virtual table is left out of the count, so an array of 5 elements
  // announces 4 entries.
  if (pascal_object_is_vtbl_ptr_type(element)) {
    fprintf_filtered(stream, _("%d vtable entries"), static_cast<int>(count) - 1);
    val_print_array_elements(resolved, array, address + offset, stream, recurse, options, 1);
  } else {
    val_print_array_elements(resolved, array, address + offset, stream, recurse, options, 0);
  }
  fputs_filtered("}", stream);
}

/// After a pointer into a virtual table: the symbol that starts there and, with "print vtbl",
/// the table itself.
void print_vtable_member(type *resolved, CORE_ADDR address, ui_file *stream, int recurse,
                         const value_print_options &options) {
  minimal_symbol *table = lookup_minimal_symbol_by_pc(address);
  // The lookup may find a symbol that merely covers the address, so the name is printed only when
  // the symbol starts exactly there.
  if (table && table->ginfo.value.address == address) {
    fputs_filtered(" <", stream);
    fputs_filtered(symbol_print_name(table->ginfo), stream);
    fputs_filtered(">", stream);
  }
  if (!options.vtbl_print || address == 0) return;
  // The pointer's target type is the fallback. A variable with the same linkage name is preferred,
  // since its own type describes the table as it was declared.
  type *table_type = resolved->target_type();
  if (table) {
    if (symbol *named =
            lookup_symbol(symbol_linkage_name(table->ginfo), nullptr, VAR_DOMAIN, nullptr))
      table_type = named->type;
  }
  common_val_print(value_at(table_type, address), stream, recurse + 1, options, current_language);
  if (options.pretty_mode) {
    fputs_filtered("\n", stream);
    print_spaces_filtered(2 + 2 * recurse, stream);
  }
}

// Returns what val_print_string returns when the target is text, and 0 otherwise. The order of the
// tests matters: raw formats and code addresses are settled before anything is read through the
// pointer.
int print_pointer(type *declared, type *resolved, byte_span contents, LONGEST offset,
                  ui_file *stream, int recurse, const value_print_options &options) {
  zoxarch *arch = get_type_arch(resolved);
  // A letter such as 'x' applies to the pointer itself and ends here, while 's' goes on, because
  // it asks for the text pointed to.
  if (options.format && options.format != 's') {
    print_formatted_as(resolved, contents, offset, options, options.format, stream);
    return 0;
  }
  // The declared type is passed because the test goes by name and does not resolve typedefs
  // itself.
  if (options.vtbl_print && pascal_object_is_vtbl_ptr_type(declared)) {
    print_address_demangle(arch, unpack_pointer(resolved, contents.subspan(offset)), stream,
                           demangle);
    return 0;
  }
  CORE_ADDR address = unpack_pointer(resolved, contents.subspan(offset));
  type *target = resolved->target_type();
  type *resolved_target = check_typedef(target);
  // A pointer to a function is shown as a code address with its symbol; there is no value behind
  // it to print.
  if (resolved_target->code() == TYPE_CODE_FUNC) {
    print_address_demangle(arch, address, stream, demangle);
    return 0;
  }
  if (options.address_print && options.format != 's')
    fputs_filtered(paddress(arch, address), stream);
  int width = static_cast<int>(resolved_target->length);
  bool text =
      (resolved_target->code() == TYPE_CODE_INT && width == 1) ||
      (resolved_target->code() == TYPE_CODE_CHAR && (width == 1 || width == 2 || width == 4));
  // A null pointer is never followed; it has already been shown as an address where that option is
  // on. The -1 stands in place of a count because the pointer does not tell how long the text is.
  if (text && address != 0 && (options.format == 0 || options.format == 's'))
    return val_print_string(target, address, -1, stream, options);
  // Only the length field is read here, from its own position in the target; the characters are
  // left to val_print_string.
  if (auto layout = is_pascal_string_type(target); layout && address != 0) {
    std::vector<zox_byte> length_bytes(static_cast<size_t>(layout->length_size));
    read_memory(address + layout->length_pos, length_bytes);
    ULONGEST length = extract_unsigned_integer(length_bytes, type_byte_order(resolved_target));
    // The width is at least 1, so it can serve as a divisor. For a 256-byte record with one-byte
    // characters from byte 1 the room is 255. A record that ends at or before the start of its
    // characters gets 0, since the unsigned subtraction would wrap around.
    unsigned char_width = std::max(check_typedef(layout->char_type)->length, 1u);
    // The characters cannot reach past the record's own array.
    ULONGEST room = resolved_target->length > static_cast<unsigned>(layout->string_pos)
                        ? (resolved_target->length - layout->string_pos) / char_width
                        : 0;
    // The smaller of the stored length and the room is passed on, so a damaged length field cannot
    // ask for more characters than the record can hold.
    return val_print_string(layout->char_type, address + layout->string_pos,
                            static_cast<int>(std::min(length, room)), stream, options);
  }
  if (pascal_object_is_vtbl_member(resolved))
    print_vtable_member(resolved, address, stream, recurse, options);
  return 0;
}

// Declared ahead because the two functions call each other: this one prints a record's braces and
// members and hands its bases to the next, which comes back here for each base it prints.
void pascal_object_print_value_fields(type *resolved, byte_span contents, LONGEST offset,
                                      CORE_ADDR address, ui_file *stream, int recurse,
                                      const value_print_options &options,
                                      std::vector<CORE_ADDR> *statics);

// Prints the bases inside the braces that the caller has opened. `virtual_seen` comes from that
// caller and is filled here, so a virtual base that turns up again in the same list is passed
// over.
void pascal_object_print_value(type *resolved, byte_span contents, LONGEST offset,
                               CORE_ADDR address, ui_file *stream, int recurse,
                               const value_print_options &options,
                               std::vector<type *> &virtual_seen) {
  int index = 0;
  for (const field &base : resolved->base_classes()) {
    type *base_type = check_typedef(base.type);
    // The index advances before the virtual base test can skip an entry, so it stays in step with
    // the base's position in the record.
    int this_index = index++;
    if (base.virtual_base) {
      if (std::find(virtual_seen.begin(), virtual_seen.end(), base_type) != virtual_seen.end())
        continue;
      virtual_seen.push_back(base_type);
    }
    if (options.pretty_mode) {
      fputs_filtered("\n", stream);
      print_spaces_filtered(2 * recurse, stream);
    }
    fputs_filtered("<", stream);
    fputs_filtered(base_type->name() ? base_type->name() : "", stream);
    fputs_filtered("> = ", stream);
    // The position of a virtual base can depend on the object's own contents, so the bytes and the
    // target address are both supplied. An unknown position costs only this base, and the loop
    // goes on.
    std::optional<LONGEST> base_offset =
        baseclass_offset(resolved, this_index, contents.subspan(offset), address + offset);
    if (!base_offset) {
      fputs_filtered("<invalid address>", stream);
    } else if (*base_offset < 0 ||
               static_cast<size_t>(offset + *base_offset + base_type->length) > contents.size()) {
      // The base lies outside the bytes at hand and is read from the target. Everywhere in these
      // functions an object's place is `address + offset`. For address 1000, offset 8 and a base
      // at 4, the fresh buffer is passed with offset 0 and address 1012, while the branch below
      // passes offset 12 and address 1000.
      std::vector<zox_byte> bytes(base_type->length);
      if (target_read_memory(address + offset + *base_offset, bytes) != 0) {
        fputs_filtered("<invalid address>", stream);
      } else {
        pascal_object_print_value_fields(base_type, bytes, 0, address + offset + *base_offset,
                                         stream, recurse, options, nullptr);
      }
    } else {
      pascal_object_print_value_fields(base_type, contents, offset + *base_offset, address, stream,
                                       recurse, options, nullptr);
    }
    // The separator follows each base, the last one included, because the record's own members
    // come next within the same braces.
    fputs_filtered(", ", stream);
  }
}

// `statics` lists the addresses of static records already printed. A null pointer starts a new
// list, and nested static records are handed the same one.
void pascal_object_print_value_fields(type *resolved, byte_span contents, LONGEST offset,
                                      CORE_ADDR address, ui_file *stream, int recurse,
                                      const value_print_options &options,
                                      std::vector<CORE_ADDR> *statics) {
  type_nesting nesting;
  fputs_filtered("{", stream);
  int bases = resolved->n_baseclasses();
  if (bases > 0) {
    std::vector<type *> virtual_seen;
    pascal_object_print_value(resolved, contents, offset, address, stream, recurse + 1, options,
                              virtual_seen);
  }
  std::vector<CORE_ADDR> own_statics;
  if (!statics) statics = &own_statics;
  value_print_options field_options = options;
  // References held in members are shown without following them, which keeps the output to the
  // record itself.
  field_options.deref_references = false;
  bool printed_any = false;
  std::span<field> fields = resolved->fields();
  // The first entries are the base classes, printed above, so members start after them. The index
  // still counts from the start of the list, as the field lookups below expect.
  for (int i = bases; i < static_cast<int>(fields.size()); ++i) {
    const field &member = fields[i];
    bool is_static = field_is_static(member);
    // Hidden static members are skipped before the separator is written, so they leave no stray
    // comma.
    if (is_static && !options.pascal_static_members) continue;
    if (printed_any) {
      // The heading below is for the first printed member only, and only in pretty mode after
      // bases, where it tells own members from inherited ones.
      fputs_filtered(", ", stream);
    } else if (bases > 0 && options.pretty_mode) {
      fputs_filtered("\n", stream);
      print_spaces_filtered(2 + 2 * recurse, stream);
      fputs_filtered("members of ", stream);
      fputs_filtered(resolved->name() ? resolved->name() : "", stream);
      fputs_filtered(": ", stream);
    }
    printed_any = true;
    if (options.pretty_mode) {
      fputs_filtered("\n", stream);
      print_spaces_filtered(2 + 2 * recurse, stream);
    } else {
      wrap_here(n_spaces(2 + 2 * recurse));
    }
    const char *name = member.name ? member.name : "";
    if (options.inspect) {
      bool pointer = check_typedef(member.type)->code() == TYPE_CODE_PTR;
      fputs_filtered(pointer ? "\"( ptr \"" : "\"( nodef \"", stream);
      if (is_static) fputs_filtered("static ", stream);
      fprintf_filtered(stream, "%s\" \"%s\") \"", name, name);
    } else {
      if (is_static) fputs_filtered("static ", stream);
      fputs_filtered(name, stream);
      fputs_filtered(" = ", stream);
    }
    // Tested first because such a member has no value to fetch, whatever its type.
    if (member.ignored) {
      fputs_filtered("<optimized out or zero length>", stream);
    } else if (!is_static && member.bitsize) {
      // A bit field need not start on a byte boundary, so it is unpacked into a number and wrapped
      // in a value of the member's type before printing.
      LONGEST number = unpack_field_as_long(resolved, contents.subspan(offset), i);
      common_val_print(value_from_longest(member.type, number), stream, recurse + 1, field_options,
                       current_language);
    } else if (is_static) {
      // Static members live outside the record's bytes and are fetched by field index. A null
      // result means that there is no storage to show.
      value *held = value_static_field(resolved, i);
      if (!held) {
        fputs_filtered("<optimized out>", stream);
      } else if (check_typedef(value_type(held))->code() == TYPE_CODE_STRUCT) {
        CORE_ADDR at = value_address(held);
        if (std::find(statics->begin(), statics->end(), at) != statics->end()) {
          fputs_filtered("<same as static member of an already seen type>", stream);
        } else {
          // The address is recorded before descending. A record with a static member of its own
          // type would otherwise lead back to itself without end.
          statics->push_back(at);
          pascal_object_print_value_fields(check_typedef(value_type(held)), value_contents(held), 0,
                                           at, stream, recurse + 1, field_options, statics);
        }
      } else {
        common_val_print(held, stream, recurse + 1, field_options, current_language);
      }
    } else {
      // The bit position becomes a byte offset, so a member at bit 96 is read 12 bytes into the
      // record. The address stays as it is because the offset already carries the move.
      val_print(member.type, contents, offset + member.bitpos / 8, address, stream, recurse + 1,
                field_options, current_language);
    }
  }
  if (options.pretty_mode) {
    fputs_filtered("\n", stream);
    print_spaces_filtered(2 * recurse, stream);
  }
  fputs_filtered("}", stream);
}

}  // namespace

// Chooses a printer by the resolved type. The object's bytes start at `offset` in `contents`, and
// only the pointer case can return something other than 0.
int pascal_val_print(type *printed, byte_span contents, LONGEST offset, CORE_ADDR address,
                     ui_file *stream, int recurse, const value_print_options &options) {
  type *resolved = check_typedef(printed);
  int printed_chars = 0;
  switch (resolved->code()) {
  case TYPE_CODE_ARRAY:
    print_array(resolved, contents, offset, address, stream, recurse, options);
    break;
  case TYPE_CODE_PTR:
    printed_chars = print_pointer(printed, resolved, contents, offset, stream, recurse, options);
    break;
  case TYPE_CODE_UNION:
    // Only a nested union is cut short by the option; one printed at the top level has a `recurse`
    // of 0 and is always shown.
    if (recurse > 0 && !options.union_print) {
      fputs_filtered("{...}", stream);
      break;
    }
    [[fallthrough]];
  case TYPE_CODE_STRUCT:
    // Virtual table entries and string records are records too, so both are tried before the
    // general member list. The count test protects the access to the fourth field.
    if (options.vtbl_print && pascal_object_is_vtbl_ptr_type(resolved) && resolved->nfields() > 3) {
      // The entry's address is its fourth member.
      const field &entry = resolved->fields()[3];
      print_address_demangle(
          get_type_arch(resolved),
          unpack_pointer(entry.type, contents.subspan(offset + entry.bitpos / 8)), stream,
          demangle);
    } else if (auto layout = is_pascal_string_type(resolved)) {
      // The span is cut to this record alone, so the stored length is checked against its own size
      // and not against the bytes that follow it.
      print_string_record(resolved, contents.subspan(offset, resolved->length), *layout, stream,
                          options);
    } else {
      pascal_object_print_value_fields(resolved, contents, offset, address, stream, recurse,
                                       options, nullptr);
    }
    break;
  case TYPE_CODE_ENUM: print_enum_value(resolved, contents, offset, stream, options); break;
  case TYPE_CODE_FLAGS:
    // The helper answers whether a format letter took care of the value; the natural notation is
    // used only when it did not. Integers and floating values below follow the same pattern.
    if (!print_by_format_letter(resolved, contents, offset, options, false, stream))
      val_print_type_code_flags(resolved, contents.subspan(offset), stream);
    break;
  case TYPE_CODE_FUNC:
    print_function_value(printed, resolved, contents, offset, address + offset, stream, options);
    break;
  case TYPE_CODE_BOOL:
    print_boolean_value(resolved, contents, offset, stream, options, "true", "false");
    break;
  case TYPE_CODE_RANGE:
  case TYPE_CODE_INT:
    if (!print_by_format_letter(resolved, contents, offset, options, true, stream))
      val_print_type_code_int(resolved, contents.subspan(offset), stream);
    break;
  case TYPE_CODE_CHAR:
    print_char_with_code(printed, resolved, contents, offset, stream, options);
    break;
  case TYPE_CODE_FLT:
    if (!print_by_format_letter(resolved, contents, offset, options, false, stream))
      print_floating(contents.subspan(offset), resolved, stream);
    break;
  case TYPE_CODE_SET:
    // Sets and bit strings share one printer and differ only in the delimiters passed to it.
    print_set_value(resolved, contents.subspan(offset, resolved->length), stream, "[", "]");
    break;
  case TYPE_CODE_BITSTRING:
    print_set_value(resolved, contents.subspan(offset, resolved->length), stream, "B'", "'");
    break;
  case TYPE_CODE_REF:
    print_reference_target(resolved, contents, offset, stream, recurse + 1, options);
    break;
  case TYPE_CODE_VOID: fputs_filtered("void", stream); break;
  case TYPE_CODE_ERROR: fputs_filtered("<error type>", stream); break;
  case TYPE_CODE_UNDEF: fputs_filtered("<incomplete type>", stream); break;
  default:
    error(_("Invalid pascal type code %d in symbol table."), static_cast<int>(resolved->code()));
  }
  return printed_chars;
}

// Prints a whole value at the top level. Pointers and references are preceded by their type, as in
// "(^integer) ", because an address alone does not tell what it points to.
int pascal_value_print(value *printed, ui_file *stream, const value_print_options &options) {
  type *declared = value_type(printed);
  type *resolved = check_typedef(declared);
  if (resolved->code() == TYPE_CODE_REF || resolved->code() == TYPE_CODE_PTR) {
    type *target = declared->target_type();
    // An unnamed pointer to "char" goes without the type prefix. The match is on the exact name,
    // so a named pointer type, or a target with another name, still gets it.
    bool char_pointer = resolved->code() == TYPE_CODE_PTR && !declared->name() && target &&
                        target->name() && std::strcmp(target->name(), "char") == 0;
    if (!char_pointer) {
      fputs_filtered("(", stream);
      type_print(declared, "", stream, -1);
      fputs_filtered(") ", stream);
    }
  }
  return common_val_print(printed, stream, 0, options, current_language);
}

// The tag is used when the type has no name, and a type with neither is not a match. Typedefs are
// not resolved, so callers choose which of the two types to ask about.
bool pascal_object_is_vtbl_ptr_type(type *of) {
  const char *name = of->name() ? of->name() : of->tagname();
  return name && std::strcmp(name, "__vtbl_ptr_type") == 0;
}

// Recognizes a pointer to an array whose elements are records or pointers of the table entry type.
// Each target is checked for null before it is looked into.
bool pascal_object_is_vtbl_member(type *of) {
  of = check_typedef(of);
  if (of->code() != TYPE_CODE_PTR || !of->target_type()) return false;
  type *table = check_typedef(of->target_type());
  if (table->code() != TYPE_CODE_ARRAY || !table->target_type()) return false;
  type *entry = check_typedef(table->target_type());
  if (entry->code() != TYPE_CODE_STRUCT && entry->code() != TYPE_CODE_PTR) return false;
  // The entry's name may sit on the typedef or on the type behind it, so both are tried.
  return pascal_object_is_vtbl_ptr_type(table->target_type()) ||
         pascal_object_is_vtbl_ptr_type(entry);
}
