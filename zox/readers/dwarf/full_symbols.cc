// Expanding a unit: its symbols, blocks, types and lines.

#include "zox/readers/dwarf/full_symbols.h"

#include <algorithm>
#include <cstring>

#include "pallum/scope.h"
#include "quv/core/target.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/options.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/readers/complaints.h"
#include "zox/readers/dwarf/constant_locations.h"
#include "zox/readers/dwarf/dies.h"
#include "zox/readers/dwarf/line_program.h"
#include "zox/readers/dwarf/locations.h"
#include "zox/readers/dwarf/macro_info.h"
#include "zox/readers/dwarf/maintenance.h"
#include "zox/readers/dwarf/names.h"
#include "zox/readers/dwarf/per_objfile.h"
#include "zox/readers/dwarf/types.h"
#include "zox/readers/symbol_computed_ops.h"
#include "zox/symtab/block.h"
#include "zox/symtab/buildsym.h"
#include "zox/symtab/cp_namespace.h"
#include "zox/symtab/macro_table.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/value/types/builtin_types.h"

namespace {

/// The symbol list that new symbols of the current scope go to.
struct expansion {
  dwarf2_cu &cu;
  // Holds the address of a list head of the symbol builder, &file_symbols or &local_symbols.
  // new_symbol compares it with &file_symbols to tell file scope from the inside of a function, so
  // a scope that changes it must put it back.
  pending **symbol_list = &file_symbols;
  int depth = 0;  ///< of `process_die` in itself
};

// The load offset of the text section, which is added to the code addresses DWARF gives. A
// negative index means the section was never identified, and that is an internal error rather than
// an offset of 0.
CORE_ADDR text_offset_of(const objfile *file) {
  if (file->sect_index_text < 0) {
    internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
  }
  return file->section_offsets[file->sect_index_text];
}

void process_die(const die_info *die, expansion &x);

void process_children(const die_info *die, expansion &x) {
  for (const die_info *child = die->child(); child; child = child->sibling()) process_die(child, x);
}

/// A copy of `bytes` on the pool, padded with zeros to `length`: a constant shorter than its type
/// must not be read past its end.
const zox_byte *padded_copy(byte_span bytes, size_t length, objfile *file) {
  // The larger size is kept, so a constant longer than its type is copied whole. Two bytes for a
  // four-byte type become those two and two zeros. When both sizes are 0 one zero byte is still
  // allocated, so the pointer leads to real storage.
  size_t size = std::max(bytes.size(), length);
  auto *copy = static_cast<zox_byte *>(file->objfile_obstack.allocate(size ? size : 1));
  std::memset(copy, 0, size ? size : 1);
  if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
  return copy;
}

// A mismatch is reported and nothing more; the callers go on with the bytes that padded_copy
// makes.
void const_length_complaint(symbol *sym, size_t got, size_t expected) {
  complaint(&symfile_complaints, _("const value length mismatch for '%s', got %d, expected %d"),
            symbol_print_name(sym), static_cast<int>(got), static_cast<int>(expected));
}

// The form decides how the value is kept: addresses, blocks and strings as bytes, numbers as a
// 64-bit integer. The symbol's type must be set before the call, since its length sets the padding
// and its sign the widening. A symbol without a type counts as signed and of length 0.
void dwarf2_const_value(const dwarf2_attribute &attr, symbol *sym, dwarf2_cu &cu) {
  objfile *file = cu.file;
  size_t type_length = sym->type ? sym->type->length : 0;
  switch (attr.form) {
  case DW_FORM_addr: {
    int size = cu.unit.header.addr_size;
    zox_byte bytes[8];
    for (int i = 0; i < size; ++i) {
      // Lays the address out as the target's memory would hold it. With four bytes in big-endian
      // order, byte 0 takes a shift of 24 and byte 3 a shift of 0; little-endian is the reverse.
      int shift = 8 * (cu.unit.view.order == byte_order::big ? size - 1 - i : i);
      bytes[i] = static_cast<zox_byte>(attr.unsigned_value >> shift);
    }
    if (type_length != static_cast<size_t>(size)) const_length_complaint(sym, size, type_length);
    sym->ginfo.value.bytes = padded_copy(byte_span(bytes, size), type_length, file);
    sym->aclass = LOC_CONST_BYTES;
    break;
  }
  case DW_FORM_block1:
  case DW_FORM_block2:
  case DW_FORM_block4:
  case DW_FORM_block:
    if (attr.block.size() != type_length)
      const_length_complaint(sym, attr.block.size(), type_length);
    sym->ginfo.value.bytes = padded_copy(attr.block, type_length, file);
    sym->aclass = LOC_CONST_BYTES;
    break;
  case DW_FORM_data1:
  case DW_FORM_data2:
  case DW_FORM_data4:
  case DW_FORM_data8: {
    int bits = attr.form == DW_FORM_data1   ? 8
               : attr.form == DW_FORM_data2 ? 16
               : attr.form == DW_FORM_data4 ? 32
                                            : 64;
    ULONGEST value = attr.unsigned_value;
    // The fixed-size data forms do not tell whether they are signed, so the type decides.
    // DW_FORM_data1 with 0xff is shifted by 56 and back to give -1 for a signed type, and stays
    // 255 for an unsigned one. Eight bytes fill the value and need no widening.
    if (bits < 64 && !(sym->type && sym->type->is_unsigned())) {
      int shift = 64 - bits;
      value = static_cast<ULONGEST>(static_cast<LONGEST>(value << shift) >> shift);
    }
    sym->ginfo.value.ivalue = static_cast<LONGEST>(value);
    sym->aclass = LOC_CONST;
    break;
  }
  case DW_FORM_sdata:
    sym->ginfo.value.ivalue = attr.signed_value();
    sym->aclass = LOC_CONST;
    break;
  case DW_FORM_udata:
    sym->ginfo.value.ivalue = static_cast<LONGEST>(attr.unsigned_value);
    sym->aclass = LOC_CONST;
    break;
  case DW_FORM_string:
  case DW_FORM_strp: {
    byte_span text = attr.string ? bytes_of(attr.string) : byte_span();
    sym->ginfo.value.bytes = padded_copy(text, type_length, file);
    sym->aclass = LOC_CONST_BYTES;
    break;
  }
  default:
    complaint(&symfile_complaints, _("unsupported const value attribute form: '%s'"),
              dwarf_form_name_or_unknown(attr.form));
    // After the complaint the symbol still gets a defined value, the constant 0, so the rest of
    // the unit can be read.
    sym->ginfo.value.ivalue = 0;
    sym->aclass = LOC_CONST;
    break;
  }
}

/// Gives a symbol a computed location from an expression or a location list.
void dwarf2_symbol_mark_computed(const dwarf2_attribute &attr, symbol *sym, dwarf2_cu &cu) {
  objfile *file = cu.file;
  // A section offset beyond the end of the section fails this test. It is no block either, so it
  // ends below in the complaint about the attribute's class, with a baton that is given no
  // expression.
  if (attr_form_is_section_offset(attr) && attr.unsigned_value < cu.loc.size()) {
    auto *baton = file->objfile_obstack.make<dwarf2_loclist_baton>();
    baton->per_cu = cu.per_cu;
    baton->data = cu.loc.data() + attr.unsigned_value;
    // The length of the list is not known here, so the baton reaches from its start to the end of
    // the section: 60 bytes for offset 40 in a section of 100. A missing base address is
    // complained about, but the list is kept.
    baton->size = cu.loc.size() - attr.unsigned_value;
    baton->base_address = cu.base_address;
    if (!cu.base_known) {
      complaint(&symfile_complaints,
                _("Location list used without specifying the CU base address."));
    }
    sym->set_computed_ops(&dwarf2_loclist_funcs);
    sym->location_baton = baton;
    return;
  }
  sym->set_computed_ops(&dwarf2_locexpr_funcs);
  if (!attr_form_is_block(&attr)) {
    dwarf2_invalid_attrib_class_complaint("location description", symbol_natural_name(sym));
    auto *baton = file->objfile_obstack.make<dwarf2_locexpr_baton>();
    baton->per_cu = cu.per_cu;
    sym->location_baton = baton;
    return;
  }
  // Symbols of one unit with equal expressions share a baton. The hash picks a slot, a hit needs
  // the same size and the same bytes, and a miss replaces the slot's entry, which costs no more
  // than a repeated baton later. Because batons are shared, a change made through one symbol would
  // show in the others.
  size_t hash = attr.block.size();
  for (uint8_t byte : attr.block) hash = hash * 31 + byte;
  dwarf2_locexpr_baton *&made = cu.locations_made[hash % cu.locations_made.size()];
  if (made && made->size == attr.block.size() &&
      std::equal(attr.block.begin(), attr.block.end(), made->data)) {
    sym->location_baton = made;
    return;
  }
  auto *baton = file->objfile_obstack.make<dwarf2_locexpr_baton>();
  baton->per_cu = cu.per_cu;
  // The baton points at the attribute's bytes and does not copy them, so they must live as long as
  // the symbol.
  baton->data = attr.block.data();
  baton->size = attr.block.size();
  made = baton;
  sym->location_baton = baton;
}

void var_decode_location(const dwarf2_attribute &attr, symbol *sym, dwarf2_cu &cu) {
  // In DWARF an empty expression says that the variable exists in the source but has no location
  // in the program.
  if (attr_form_is_block(&attr) && attr.block.empty()) {
    sym->aclass = LOC_OPTIMIZED_OUT;
    return;
  }
  int addr_size = cu.unit.header.addr_size;
  // A lone DW_OP_addr with its operand becomes a static address: with four-byte addresses, a block
  // of exactly five bytes. If further operations follow the address, the expression is kept and
  // evaluated when the symbol is read.
  if (attr_form_is_block(&attr) && attr.block.size() == static_cast<size_t>(addr_size) + 1 &&
      attr.block[0] == DW_OP_addr) {
    byte_reader in(attr.block.subspan(1), cu.unit.view.order);
    sym->ginfo.value.address = read_address(in, cu.unit.header, cu.unit.view.module);
    sym->aclass = LOC_STATIC;
    // The address is not relocated yet. The section must be found first, because its index selects
    // the offset that is added below.
    fixup_symbol_section(sym, cu.file);
    int section = sym->ginfo.section;
    if (section < 0 || section >= cu.file->num_sections()) {
      internal_error(__FILE__, __LINE__, "Section index is uninitialized");
    }
    sym->ginfo.value.address += cu.file->section_offsets[section];
    return;
  }
  dwarf2_symbol_mark_computed(attr, sym, cu);
  // The class is set here and not in dwarf2_symbol_mark_computed, because read_func_scope calls
  // that for a function's frame base and the function must keep LOC_BLOCK.
  sym->aclass = LOC_COMPUTED;
}

// In these languages new_symbol puts classes, enumerations and enumerators of file scope on the
// global list instead of the file's own, and lets the tag serve as the type's name.
bool global_types(enum language lang) { return lang == language_cplus || lang == language_java; }

// Fills in name, type and source position, then lets the tag choose the class, the domain and the
// list. `given` is the type if the caller has read it already; with null it comes from the DIE. A
// DIE without a name gives null, which callers must allow for.
symbol *new_symbol(const die_info *die, type *given, expansion &x) {
  dwarf2_cu &cu = x.cu;
  objfile *file = cu.file;
  const dwarf_tag_code tag = die->tag();
  const char *name =
      tag == DW_TAG_namespace && given ? given->name() : dwarf2_linkage_or_name(die, cu.unit);
  if (!name) return nullptr;
  symbol *sym = file->objfile_obstack.make<symbol>();
  ++file->stat_syms;
  symbol_init_language_specific(sym->ginfo, cu.language);
  // `name` may point into this string, so it has to stay alive until symbol_set_names has run. It
  // is filled when a typedef, enumerator or member has a prefix: in C++ an enumerator RED in
  // namespace paint becomes paint::RED.
  std::string qualified;
  if (tag == DW_TAG_typedef || tag == DW_TAG_enumerator || tag == DW_TAG_member) {
    std::string prefix = determine_prefix(die, cu);
    if (!prefix.empty()) {
      qualified = typename_concat(prefix, name, cu.language);
      name = qualified.c_str();
    }
  }
  symbol_set_names(sym->ginfo, name, !qualified.empty(), file);
  sym->domain = VAR_DOMAIN;
  // This class remains when no case below finds a value or a place, as for a variable that is
  // defined but has neither a location nor a constant.
  sym->aclass = LOC_OPTIMIZED_OUT;
  sym->type = given ? given : die_type(die, cu);
  // For an inlined instance the line and file are those of the call, not those of the function's
  // declaration.
  bool inlined = tag == DW_TAG_inlined_subroutine;
  if (std::optional<uint64_t> line =
          dwarf2_attr_number(die, inlined ? DW_AT_call_line : DW_AT_decl_line, cu.unit))
    sym->line = static_cast<unsigned>(*line);
  if (std::optional<uint64_t> decl_file =
          dwarf2_attr_number(die, inlined ? DW_AT_call_file : DW_AT_decl_file, cu.unit)) {
    ULONGEST index = *decl_file;
    // DWARF numbers files from 1, and 0 means no file, so index 1 takes file_symtabs[0] and an
    // index equal to the table's size is still valid. The table is filled by read_file_scope
    // before it reads the children.
    if (!cu.has_line_header || index > cu.file_symtabs.size()) {
      complaint(&symfile_complaints, _("file index out of range"));
    } else if (index > 0) {
      sym->symtab = cu.file_symtabs[index - 1];
    }
  }

  bool is_external = dwarf2_attr_number(die, DW_AT_external, cu.unit).value_or(0) != 0;
  switch (tag) {
  case DW_TAG_label: {
    found_attribute low = dwarf2_attr(die, DW_AT_low_pc, cu.unit);
    sym->ginfo.value.address = (low ? low->unsigned_value : 0) + cu.text_offset;
    sym->aclass = LOC_LABEL;
    break;
  }
  case DW_TAG_subprogram:
    sym->aclass = LOC_BLOCK;
    // An Ada function goes on the global list even if it is not marked external. In other
    // languages DW_AT_external decides.
    add_symbol_to_list(sym, is_external || cu.language == language_ada ? &global_symbols
                                                                       : x.symbol_list);
    break;
  case DW_TAG_inlined_subroutine:
    // An inlined instance is put on no list here. read_func_scope hands it to finish_block, and it
    // is reached through that block.
    sym->aclass = LOC_BLOCK;
    sym->is_inlined = true;
    break;
  case DW_TAG_variable: {
    if (sym->type->code() == TYPE_CODE_VOID) sym->type = objfile_type(file)->ot_data_symbol;
    found_attribute value = dwarf2_attr(die, DW_AT_const_value, cu.unit);
    found_attribute location = dwarf2_attr(die, DW_AT_location, cu.unit);
    if (value || location) {
      // When a variable has both a constant and a location, the constant is used and the location
      // is not looked at.
      if (value)
        dwarf2_const_value(*value, sym, cu);
      else
        var_decode_location(*location, sym, cu);
      add_symbol_to_list(sym, is_external ? &global_symbols : x.symbol_list);
    } else if (is_external && dwarf2_attr(die, DW_AT_type, cu.unit)) {
      // A declared external variable has its storage defined elsewhere, so the class says that the
      // address is still to be found. Declared inside a function it stays on the local list; at
      // file scope it goes on the global one.
      sym->aclass = LOC_UNRESOLVED;
      add_symbol_to_list(sym, x.symbol_list == &file_symbols ? &global_symbols : x.symbol_list);
    } else if (!die_is_declaration(die, cu)) {
      add_symbol_to_list(sym, x.symbol_list);
    }
    break;
  }
  case DW_TAG_formal_parameter: {
    if (context_stack_depth > 0) sym->is_argument = true;
    if (found_attribute location = dwarf2_attr(die, DW_AT_location, cu.unit)) {
      var_decode_location(*location, sym, cu);
    }
    // Read after the location, so that a constant replaces the class and value the location gave.
    if (found_attribute value = dwarf2_attr(die, DW_AT_const_value, cu.unit)) {
      dwarf2_const_value(*value, sym, cu);
    }
    add_symbol_to_list(sym, x.symbol_list);
    break;
  }
  case DW_TAG_unspecified_parameters: break;
  case DW_TAG_class_type:
  case DW_TAG_interface_type:
  case DW_TAG_structure_type:
  case DW_TAG_union_type:
  case DW_TAG_set_type:
  case DW_TAG_enumeration_type: {
    sym->aclass = LOC_TYPEDEF;
    sym->domain = STRUCT_DOMAIN;
    // The type's tag name takes the place of the DIE's own name, so the symbol and its type go by
    // the same one.
    if (global_types(cu.language) && sym->type->tagname()) {
      symbol_set_names(sym->ginfo, sym->type->tagname(), false, file);
    }
    add_symbol_to_list(sym, x.symbol_list == &file_symbols && global_types(cu.language)
                                ? &global_symbols
                                : x.symbol_list);
    // Where a tag can be used as a type name, a type that still lacks a name takes the symbol's.
    if ((global_types(cu.language) || cu.language == language_ada) && !sym->type->name()) {
      sym->type->main->name = symbol_search_name(sym);
    }
    break;
  }
  case DW_TAG_typedef:
  case DW_TAG_base_type:
  case DW_TAG_subrange_type:
    sym->aclass = LOC_TYPEDEF;
    add_symbol_to_list(sym, x.symbol_list);
    break;
  case DW_TAG_member:  // a static member constant, whose value the class gives
  case DW_TAG_enumerator:
    if (found_attribute value = dwarf2_attr(die, DW_AT_const_value, cu.unit)) {
      dwarf2_const_value(*value, sym, cu);
    }
    add_symbol_to_list(sym, x.symbol_list == &file_symbols && global_types(cu.language)
                                ? &global_symbols
                                : x.symbol_list);
    break;
  case DW_TAG_namespace:
    sym->aclass = LOC_TYPEDEF;
    add_symbol_to_list(sym, &global_symbols);
    break;
  default:
    complaint(&symfile_complaints, _("unsupported tag: '%s'"), dwarf_tag_name_or_unknown(tag));
    break;
  }
  // Without namespace DIEs, a linkage name is what can still reveal an anonymous namespace.
  // process_die sets the flag when it meets a namespace or an import, so the answer depends on the
  // DIEs read before this one.
  if (cu.language == language_cplus && !x.cu.processing_has_namespace_info &&
      dwarf2_attr(die, DW_AT_MIPS_linkage_name, cu.unit)) {
    cp_scan_for_anonymous_namespaces(sym, cu.file->objfile_obstack);
  }
  return sym;
}

// An inlined instance never has the tag of the function it stands for, so that pair counts as a
// match.
bool same_tag_or_inlined(const die_info *die, const die_info *origin) {
  return die->tag() == origin->tag() ||
         (die->tag() == DW_TAG_inlined_subroutine && origin->tag() == DW_TAG_subprogram);
}

/// A concrete instance of a function (inlined or out of line) inherits the parameters and locals
/// of its abstract origin that it does not repeat.
void inherit_abstract_dies(const die_info *die, expansion &x) {
  found_attribute attr = dwarf2_attr_no_follow(die, DW_AT_abstract_origin);
  if (!attr) return;
  dwarf2_unit &unit = x.cu.unit;
  const die_info *origin = follow_die_ref(die, *attr, unit);
  if (!same_tag_or_inlined(die, origin)) {
    complaint(&symfile_complaints, _("DIE 0x%x and its abstract origin 0x%x have different tags"),
              static_cast<unsigned>(die->offset), static_cast<unsigned>(origin->offset));
  }
  std::vector<uint64_t> repeated;
  for (const die_info *child = die->child(); child; child = child->sibling()) {
    const die_info *end = child;
    // Steps along the chain of origins to its last DIE. The limit on hops ends a chain that leads
    // back to itself.
    for (int hops = 0; hops < max_die_depth; ++hops) {
      found_attribute next = dwarf2_attr_no_follow(end, DW_AT_abstract_origin);
      if (!next) break;
      end = follow_die_ref(end, *next, unit);
    }
    if (end == child) continue;
    if (!same_tag_or_inlined(child, end)) {
      complaint(&symfile_complaints,
                _("Child DIE 0x%x and its abstract origin 0x%x have different tags"),
                static_cast<unsigned>(child->offset), static_cast<unsigned>(end->offset));
    }
    // A child counts as repeated when its chain ends at a direct child of this origin. One that
    // ends elsewhere draws a complaint and hides nothing.
    if (end->parent() == origin) {
      repeated.push_back(end->offset);
    } else {
      complaint(&symfile_complaints,
                _("Child DIE 0x%x and its abstract origin 0x%x have different parents"),
                static_cast<unsigned>(child->offset), static_cast<unsigned>(end->offset));
    }
  }
  // The order serves twice: equal offsets become neighbours, which the next loop reports, and
  // binary_search requires it. If the origin has children a, b and c and the instance repeats b,
  // then a and c are processed below as if they were the instance's own, into its symbol list.
  std::sort(repeated.begin(), repeated.end());
  for (size_t i = 1; i < repeated.size(); ++i) {
    if (repeated[i] == repeated[i - 1]) {
      complaint(&symfile_complaints,
                _("Multiple children of DIE 0x%x refer to DIE 0x%x as their abstract origin"),
                static_cast<unsigned>(die->offset), static_cast<unsigned>(repeated[i]));
    }
  }
  for (const die_info *child = origin->child(); child; child = child->sibling()) {
    if (!std::binary_search(repeated.begin(), repeated.end(), child->offset)) process_die(child, x);
  }
}

void read_func_scope(const die_info *die, expansion &x) {
  dwarf2_cu &cu = x.cu;
  // A function without a name or a code range is passed over with everything inside it. Both
  // returns come before push_context, so the builder's state is left as it was.
  if (!dwarf2_linkage_or_name(die, cu.unit)) return;
  pc_bounds bounds = dwarf2_get_pc_bounds(die, cu);
  if (bounds.kind == pc_bounds_kind::none) return;
  CORE_ADDR low = bounds.low + cu.text_offset, high = bounds.high + cu.text_offset;

  // The context holds the outer scope's locals, parameters and using-directives while this
  // function is read; they are put back from it at the end.
  context_stack *context = push_context(0, low);
  // Called while x.symbol_list is still the outer one, so the function's symbol goes beside its
  // siblings and not among its own locals.
  context->name = new_symbol(die, read_type_die(die, cu), x);
  if (context->name) {
    if (found_attribute frame_base = dwarf2_attr(die, DW_AT_frame_base, cu.unit)) {
      // The function stays a block; its frame base travels with its symbol.
      dwarf2_symbol_mark_computed(*frame_base, context->name, cu);
    }
  }
  pending **outer_list = x.symbol_list;
  x.symbol_list = &local_symbols;
  process_children(die, x);
  inherit_abstract_dies(die, x);

  // Nested scopes have pushed and popped on the same stack since, so the context is taken anew
  // from pop_context rather than kept from push_context.
  context = pop_context();
  block *b = finish_block(context->name, &local_symbols, context->old_blocks, context->start_addr,
                          high, cu.file);
  if (b) {
    if (cu.language == language_cplus) {
      cp_set_block_scope(context->name, b, cu.file->objfile_obstack,
                         determine_prefix(die, cu).c_str(), x.cu.processing_has_namespace_info);
    }
    // DWARF ends a range one past its last byte, while record_block_range is given the last byte
    // itself: 0x100 to 0x120 is recorded as 0x100 to 0x11f. An empty range is skipped, as its end
    // - 1 would lie before its start.
    dwarf2_for_each_block_range(die, cu, [&](CORE_ADDR start, CORE_ADDR end) {
      if (start < end) record_block_range(b, start, end - 1);
    });
  }
  // The outer lists come back after finish_block has taken this function's locals. Restored
  // earlier, the outer scope's symbols would go into this block.
  local_symbols = context->locals;
  param_symbols = context->params;
  using_directives = context->using_directives;
  // pop_context has already lowered the depth, so 0 means that this was an outermost function and
  // the list is the file's again.
  x.symbol_list = context_stack_depth == 0 ? &file_symbols : outer_list;
}

void read_lexical_block_scope(const die_info *die, expansion &x) {
  dwarf2_cu &cu = x.cu;
  pc_bounds bounds = dwarf2_get_pc_bounds(die, cu);
  // Without a code range the block is passed over together with its children.
  if (bounds.kind == pc_bounds_kind::none) return;
  CORE_ADDR low = bounds.low + cu.text_offset, high = bounds.high + cu.text_offset;
  push_context(0, low);
  process_children(die, x);
  context_stack *context = pop_context();
  // A block is made just for a scope that has something to look up in it, a local symbol or a
  // using-directive.
  if (local_symbols || using_directives) {
    block *b = finish_block(nullptr, &local_symbols, context->old_blocks, context->start_addr, high,
                            cu.file);
    if (b) {
      dwarf2_for_each_block_range(die, cu, [&](CORE_ADDR start, CORE_ADDR end) {
        if (start < end) record_block_range(b, start, end - 1);
      });
    }
  }
  local_symbols = context->locals;
  using_directives = context->using_directives;
}

/// Long enough for any real chain of namespace extensions, short enough to end a cycle.
constexpr int max_namespace_extensions = 1024;

/// A namespace's name, from the first DIE of its chain of extensions that has one.
struct namespace_naming {
  std::string name;
  bool anonymous;
};

namespace_naming namespace_name(const die_info *die, dwarf2_unit &unit) {
  // The limit on hops keeps a chain of extensions that forms a cycle from running for ever; such a
  // namespace is then treated as anonymous.
  for (int hops = 0; die && hops < max_namespace_extensions; ++hops) {
    if (const char *name = dwarf2_name(die, unit)) return {name, false};
    found_attribute extension = dwarf2_attr_no_follow(die, DW_AT_extension);
    if (!extension) break;
    die = follow_die_ref(die, *extension, unit);
  }
  return {"(anonymous namespace)", true};
}

void read_namespace(const die_info *die, expansion &x) {
  dwarf2_cu &cu = x.cu;
  // An extension reopens a namespace whose first DIE makes the symbol, so here just its members
  // are read.
  if (!dwarf2_attr_no_follow(die, DW_AT_extension)) {
    type *made = read_type_die(die, cu);
    new_symbol(die, made, x);
    if (namespace_name(die, cu.unit).anonymous) {
      // The members of an anonymous namespace are visible in the scope around it.
      cp_add_using_directive(cu.file->objfile_obstack, determine_prefix(die, cu), made->name());
    }
  }
  process_children(die, x);
}

/// A using-directive or using-declaration: the importing scope sees the imported name.
void read_import_statement(const die_info *die, expansion &x) {
  dwarf2_cu &cu = x.cu;
  found_attribute import = dwarf2_attr(die, DW_AT_import, cu.unit);
  if (!import) {
    complaint(&symfile_complaints, _("Tag '%s' has no DW_AT_import"),
              dwarf_tag_name_or_unknown(die->tag()));
    return;
  }
  const die_info *imported = follow_die_ref(die, *import, cu.unit);
  const char *name = dwarf2_name(imported, cu.unit);
  if (!name) return;
  // The imported name is built in full from the place where it is declared: in C++, B inside
  // namespace A gives A::B. The scope that sees it is the prefix of the import's own DIE.
  std::string imported_name = typename_concat(determine_prefix(imported, cu), name, cu.language);
  // The result becomes the new head of the list. Function and block scopes save and restore that
  // list, which keeps an import inside the scope that made it.
  using_directives = cp_add_using(cu.file->objfile_obstack, determine_prefix(die, cu),
                                  imported_name, using_directives);
}

void read_structure_scope(const die_info *die, expansion &x) {
  type *made = read_type_die(die, x.cu);
  for (const die_info *child = die->child(); child; child = child->sibling()) {
    // Data members and base classes belong to the type that read_type_die has built, so they are
    // not processed as symbols. Other children, such as nested types and member functions, go
    // through process_die.
    if (child->tag() == DW_TAG_member || child->tag() == DW_TAG_variable ||
        child->tag() == DW_TAG_inheritance) {
      // A static member constant initialised in the class may have no storage to be found by
      // its name; its value becomes a symbol of its qualified name.
      if (child->tag() == DW_TAG_member && die_is_declaration(child, x.cu) &&
          dwarf2_attr(child, DW_AT_const_value, x.cu.unit)) {
        new_symbol(child, nullptr, x);
      }
      continue;
    }
    process_die(child, x);
  }
  // A mere declaration makes no symbol, so an incomplete type does not get in the way of its
  // definition. A size of its own marks the type as complete, even if the DIE is flagged as a
  // declaration.
  if (dwarf2_attr_no_follow(die, DW_AT_byte_size) || !die_is_declaration(die, x.cu)) {
    new_symbol(die, made, x);
  }
}

void read_enumeration_scope(const die_info *die, expansion &x) {
  type *made = read_type_die(die, x.cu);
  // The type's fields hold the named enumerators in order, their values read in the width and
  // sign of the enumeration; each enumerator's symbol takes the same value.
  std::span<field> values = made->code() == TYPE_CODE_ENUM ? made->fields() : std::span<field>();
  size_t next = 0;
  for (const die_info *child = die->child(); child; child = child->sibling()) {
    if (child->tag() == DW_TAG_enumerator) {
      const char *name = dwarf2_name(child, x.cu.unit);
      // A nameless enumerator has no field in the type, so `next` must not move for it, or the
      // later ones would be compared with the wrong fields.
      if (!name) continue;
      symbol *sym = new_symbol(child, made, x);
      // The name is compared as well as the position, so if the two lists fall out of step the
      // symbol keeps the value from its own attribute. In an enumeration, a field's bitpos holds
      // the enumerator's value.
      if (next < values.size() && sym && sym->aclass == LOC_CONST && values[next].name &&
          std::strcmp(values[next].name, name) == 0) {
        sym->ginfo.value.ivalue = values[next].bitpos;
      }
      ++next;
    } else {
      process_die(child, x);
    }
  }
  new_symbol(die, made, x);
}

void read_common_block(const die_info *die, expansion &x) {
  dwarf2_cu &cu = x.cu;
  CORE_ADDR base = 0;
  if (found_attribute location = dwarf2_attr(die, DW_AT_location, cu.unit)) {
    if (attr_form_is_block(location)) {
      base = decode_locdesc(location->block, cu.unit);
    } else if (attr_form_is_section_offset(*location)) {
      dwarf2_complex_location_expr_complaint();
    } else {
      dwarf2_invalid_attrib_class_complaint("DW_AT_location", "common block member");
    }
  }
  for (const die_info *child = die->child(); child; child = child->sibling()) {
    symbol *sym = new_symbol(child, nullptr, x);
    if (!sym) continue;
    CORE_ADDR offset = 0;
    // The member's place may be an expression or a plain constant. With the block at 0x2000 and a
    // member at 8, the symbol's address becomes 0x2008.
    if (found_attribute member = dwarf2_attr(child, DW_AT_data_member_location, cu.unit)) {
      if (attr_form_is_block(member)) {
        offset = decode_locdesc(member->block, cu.unit);
      } else if (attr_form_is_constant(*member)) {
        offset = static_cast<CORE_ADDR>(dwarf2_get_attr_constant_value(*member, 0));
      } else {
        dwarf2_complex_location_expr_complaint();
      }
    }
    // The whole address: a common block may lie above 4 GiB on a 64-bit target.
    sym->ginfo.value.address = base + offset;
    add_symbol_to_list(sym, &global_symbols);
  }
}

void process_die(const die_info *die, expansion &x) {
  // The tree is no deeper than its reader allows, but abstract origins can lead back into it;
  // the walk through both stays within the same depth, which a small stack still holds.
  constexpr int limit = max_die_depth;
  depth_guard guard(x.depth, limit);
  if (guard.exceeded()) {
    error(_("Dwarf Error: DIEs and their abstract origins nest more than %d deep in the unit at "
            "offset 0x%lx [in module %s]"),
          limit, static_cast<unsigned long>(x.cu.unit.header.offset), x.cu.unit.view.module);
  }
  switch (die->tag()) {
  // These make no symbol of their own. A type among them is built by read_type_die when something
  // refers to it.
  case DW_TAG_padding:
  case DW_TAG_array_type:
  case DW_TAG_pointer_type:
  case DW_TAG_reference_type:
  case DW_TAG_string_type:
  case DW_TAG_subroutine_type:
  case DW_TAG_common_inclusion:
  case DW_TAG_ptr_to_member_type:
  case DW_TAG_set_type:
  case DW_TAG_const_type:
  case DW_TAG_volatile_type:
  case DW_TAG_restrict_type: break;
  case DW_TAG_subprogram: read_func_scope(die, x); break;
  case DW_TAG_inlined_subroutine:
    // Without the line and file of its call, an inlined instance is read as a plain block: its
    // locals can still be found, but no function symbol is made for it.
    if (!dwarf2_attr(die, DW_AT_call_line, x.cu.unit) ||
        !dwarf2_attr(die, DW_AT_call_file, x.cu.unit)) {
      read_lexical_block_scope(die, x);
    } else {
      read_func_scope(die, x);
    }
    break;
  case DW_TAG_lexical_block:
  case DW_TAG_try_block:
  case DW_TAG_catch_block: read_lexical_block_scope(die, x); break;
  case DW_TAG_class_type:
  case DW_TAG_interface_type:
  case DW_TAG_structure_type:
  case DW_TAG_union_type: read_structure_scope(die, x); break;
  case DW_TAG_enumeration_type: read_enumeration_scope(die, x); break;
  case DW_TAG_typedef:
  case DW_TAG_subrange_type:
  case DW_TAG_base_type: new_symbol(die, read_type_die(die, x.cu), x); break;
  case DW_TAG_common_block: read_common_block(die, x); break;
  case DW_TAG_namespace:
    // Set before the children are read, so that new_symbol already sees it for the members of this
    // namespace.
    x.cu.processing_has_namespace_info = true;
    read_namespace(die, x);
    break;
  case DW_TAG_module: process_children(die, x); break;
  case DW_TAG_imported_declaration:
  case DW_TAG_imported_module:
    x.cu.processing_has_namespace_info = true;
    if (die->child() &&
        (die->tag() == DW_TAG_imported_declaration || x.cu.language != language_fortran)) {
      complaint(&symfile_complaints, _("Tag '%s' has unexpected children"),
                dwarf_tag_name_or_unknown(die->tag()));
    }
    read_import_statement(die, x);
    break;
  // Variables, parameters and labels come here. The null type makes new_symbol take the type from
  // the DIE, and a tag it does not handle ends there in a complaint.
  default: new_symbol(die, nullptr, x); break;
  }
}

/// Hands the line program's rows to the builder's subfiles.
class subfile_sink : public line_table_sink {
public:
  subfile_sink(zoxarch *arch, const char *comp_dir) : arch_(arch), comp_dir_(comp_dir) {}

  // Returns an index into subfiles_, the same one whenever the same subfile comes up again, for
  // record_line to use. It also moves current_subfile, and read_file_scope relies on that when it
  // makes symtabs for the header's files.
  int start_subfile(const dwarf2_line_header &header, size_t index) override {
    const dwarf_line_file &file = header.fields.files[index];
    std::string_view directory = header.directory_of(file);
    std::string name(file.name);
    // A relative name is joined to its directory, so a.h in inc becomes inc/a.h. An absolute name,
    // or one without a directory, is left alone.
    if (!file.name.starts_with('/') && !directory.empty()) {
      name = std::string(directory) + "/" + name;
    }
    ::start_subfile(name, comp_dir_);
    auto found = std::find(subfiles_.begin(), subfiles_.end(), current_subfile);
    if (found != subfiles_.end()) return static_cast<int>(found - subfiles_.begin());
    subfiles_.push_back(current_subfile);
    return static_cast<int>(subfiles_.size() - 1);
  }
  void record_line(int subfile_index, int line, CORE_ADDR address, bool is_stmt) override {
    // A negative index stands for no subfile, and its row is dropped. For the others the
    // architecture strips the bits that are not part of the address before the row is stored.
    if (subfile_index < 0) return;
    ::record_line(subfiles_[subfile_index], line, zoxarch_addr_bits_remove(arch_, address),
                  is_stmt);
  }

private:
  zoxarch *arch_;
  const char *comp_dir_;
  std::vector<subfile *> subfiles_;
};

/// Puts decoded macros into the unit's macro table, made with its first file.
class macro_table_sink : public macro_sink {
public:
  explicit macro_table_sink(objfile *file) : file_(file) {}

  int set_main(const std::string &name) override { return remember(macro_set_main(table(), name)); }
  int include(int including, int line, const std::string &name) override {
    // Called for its effect: it makes pending_macros if this is the first macro record, and the
    // next line uses that variable directly.
    table();
    if (including < 0) return remember(macro_set_main(pending_macros, name));
    return remember(macro_include(files_[including], line, name));
  }
  void define_object(int file, int line, std::string_view name,
                     std::string_view replacement) override {
    // `file` is an index that set_main or include returned earlier. Entries are appended and never
    // removed, so an index stays valid as long as the sink.
    macro_define_object(files_[file], line, name, replacement);
  }
  void define_function(int file, int line, std::string_view name,
                       const std::vector<std::string> &arguments,
                       std::string_view replacement) override {
    macro_define_function(files_[file], line, name, arguments, replacement);
  }
  void undef(int file, int line, std::string_view name) override {
    macro_undef(files_[file], line, name);
  }

private:
  macro_table *table() {
    if (!pending_macros) {
      pending_macros = new_macro_table(&file_->objfile_obstack, file_->macro_cache.get());
    }
    return pending_macros;
  }
  int remember(macro_source_file *source) {
    files_.push_back(source);
    return static_cast<int>(files_.size() - 1);
  }

  objfile *file_;
  std::vector<macro_source_file *> files_;
};

/// A unit's compilation directory: DW_AT_comp_dir, else the directory of an absolute name.
struct unit_directory {
  // `path` may point into this string. The struct must therefore stay in place while `path` is
  // used, so the caller owns it and find_unit_directory fills it there.
  std::string derived;
  const char *path = nullptr;
};

void find_unit_directory(const die_info *die, const char *name, dwarf2_cu &cu,
                         unit_directory &out) {
  found_attribute dir_attr = dwarf2_attr(die, DW_AT_comp_dir, cu.unit);
  out.path = dir_attr ? dir_attr->string : nullptr;
  if (!out.path && name && name[0] == '/') {
    // Everything before the last slash is kept: a unit named /src/lib/a.c gets /src/lib.
    out.derived = std::string(name).substr(0, std::string_view(name).rfind('/'));
    out.path = out.derived.c_str();
  }
}

void read_file_scope(const die_info *die, expansion &x) {
  dwarf2_cu &cu = x.cu;
  const char *name = dwarf2_name(die, cu.unit);
  unit_directory directory;
  find_unit_directory(die, name, cu, directory);
  const char *comp_dir = directory.path;
  if (comp_dir) {
    // A machine's name, a dot and a colon before the path are dropped.
    std::string_view dir = comp_dir;
    size_t colon = dir.find(':');
    if (colon != std::string_view::npos && colon > 0 && dir[colon - 1] == '.' &&
        colon + 1 < dir.size() && dir[colon + 1] == '/') {
      // For host.:/src the colon is at 5, with a dot before it and a slash after it, so the
      // pointer moves by 6 and leaves /src.
      comp_dir += colon + 1;
    }
  }
  pc_bounds bounds = get_scope_pc_bounds(die, cu);
  if (bounds.kind == pc_bounds_kind::none) bounds.low = bounds.high;
  CORE_ADDR low = bounds.low + cu.text_offset;

  found_attribute producer = dwarf2_attr(die, DW_AT_producer, cu.unit);
  processing_yrc_compilation = 2;
  start_symtab(name ? name : "<unknown>", comp_dir, low);
  record_debugformat("DWARF 2");
  record_producer(producer ? producer->string : nullptr);

  // Declared out here because the macro decoder needs the header's file table too. Without a
  // header the macros are not read.
  std::optional<dwarf2_line_header> header;
  if (found_attribute stmt_list = dwarf2_attr(die, DW_AT_stmt_list, cu.unit)) {
    header =
        dwarf_decode_line_header(cu.state->line.contents(), cu.unit.view.order,
                                 stmt_list->unsigned_value, cu.unit.header.initial_length_size);
    if (header) {
      subfile_sink sink(get_objfile_arch(cu.file), comp_dir);
      // The line program and the loop below both move current_subfile, so the one that is current
      // now is remembered, to be recognised in the loop and put back after it.
      subfile *first = current_subfile;
      dwarf_decode_lines(*header,
                         {.addr_size = cu.unit.header.addr_size,
                          .signed_addr = cu.unit.header.signed_addr,
                          .text_offset = cu.text_offset},
                         &sink);
      settle_line_tables();
      // Files that hold only declarations get symtabs too, so that DW_AT_decl_file can name them.
      cu.has_line_header = true;
      for (size_t i = 0; i < header->fields.files.size(); ++i) {
        sink.start_subfile(*header, i);
        symtab *made = nullptr;
        // The subfile that was current at the start gets a null entry and no early symtab. An
        // entry is pushed for each file all the same, so position i stays the file that DWARF
        // numbers i + 1.
        if (current_subfile != first) {
          if (!current_subfile->symtab) {
            current_subfile->symtab = allocate_symtab(
                obsavestring(current_subfile->name, cu.file->objfile_obstack), cu.file);
          }
          made = current_subfile->symtab;
        }
        cu.file_symtabs.push_back(made);
      }
      current_subfile = first;
    }
  }
  // Comes after the line header, because new_symbol looks up DW_AT_decl_file in the table that was
  // filled there.
  process_children(die, x);
  found_attribute macros = dwarf2_attr(die, DW_AT_macro_info, cu.unit);
  if (macros && header) {
    macro_table_sink sink(cu.file);
    dwarf_decode_macros(*header, cu.state->macinfo.contents(), macros->unsigned_value, comp_dir,
                        sink);
  }
}

/// A unit of .debug_types: its types, with no code, lines or macros of its own.
void read_type_unit_scope(const die_info *die, expansion &x) {
  dwarf2_cu &cu = x.cu;
  const char *name = dwarf2_name(die, cu.unit);
  unit_directory directory;
  find_unit_directory(die, name, cu, directory);
  found_attribute producer = dwarf2_attr(die, DW_AT_producer, cu.unit);
  processing_yrc_compilation = 2;
  start_symtab(name ? name : "<unknown>", directory.path, cu.text_offset);
  record_debugformat("DWARF 2");
  record_producer(producer ? producer->string : nullptr);
  // A type unit is there to hold a type, so one without children is malformed and the expansion
  // ends with an error.
  if (!die->child()) {
    dump_die_for_error(die);
    error(_("Dwarf Error: Missing children for type unit [in module %s]"), cu.unit.view.module);
  }
  process_children(die, x);
}

/// Unlinks the symtabs made since `before` was the first that never got their blocks.
void drop_symtabs_without_blocks(objfile *file, const symtab *before) {
  // New symtabs are linked in at the head, so the walk ends at `before` and leaves older ones
  // alone. `link` is the address of the pointer that leads to the current symtab, so removing the
  // first one needs no special case.
  symtab **link = &file->symtabs;
  while (*link && *link != before) {
    if (!(*link)->blockvector) {
      *link = (*link)->next;
    } else {
      link = &(*link)->next;
    }
  }
}

void expand_unit(dwarf2_per_cu_data &per_cu, dwarf2_per_objfile &state) {
  partial_symtab *pst = per_cu.psymtab;
  objfile *file = state.file;
  dwarf2_unit &unit = load_comp_unit(per_cu, state);
  const die_info *unit_die = unit.root;
  if (!unit_die) {
    // There is nothing to expand, but the partial symtab is marked as read so that it is not tried
    // again.
    pst->readin = true;
    return;
  }
  dwarf2_cu cu{.unit = unit,
               .per_cu = &per_cu,
               .state = &state,
               .file = file,
               .ranges = state.ranges.contents(),
               .loc = state.loc.contents(),
               .section_at_zero = state.section_at_zero};
  found_attribute language = dwarf2_attr(unit_die, DW_AT_language, unit);
  // A unit that does not state its language is read as C99.
  cu.language = dwarf_language(language ? language->unsigned_value : ULONGEST{DW_LANG_C99});
  cu.text_offset = text_offset_of(file);

  buildsym_init();
  struct pendings_release {
    // Runs on each way out of the expansion, so symbols still pending after an error do not leak
    // into the next unit.
    ~pendings_release() { really_free_pendings(); }
  } release;
  // The symtabs made early for the line program's files get their blocks only from
  // end_symtab; if the unit fails before that, lookups must not meet them.
  scope_exit drop_unfinished(
      [file, before = file->symtabs] { drop_symtabs_without_blocks(file, before); });
  expansion x{cu};
  // Has to come before the scopes are read, since location lists carry this base address in their
  // batons.
  dwarf2_find_base_address(unit_die, cu);
  if (unit_die->tag() == DW_TAG_type_unit) {
    read_type_unit_scope(unit_die, x);
  } else {
    read_file_scope(unit_die, x);
  }
  pc_bounds bounds = get_scope_pc_bounds(unit_die, cu);
  CORE_ADDR high = (bounds.kind == pc_bounds_kind::none ? 0 : bounds.high) + cu.text_offset;
  symtab *made = end_symtab(high, file, file->sect_index_text);
  drop_unfinished.dismiss();
  // The unit's language is given to the symtab, with one exception: a unit marked as plain C does
  // not override a different language the symtab already has.
  if (made && !(cu.language == language_c && made->language != language_c)) {
    made->language = cu.language;
  }
  if (made) made->in_address_map = pst->in_address_map;
  pst->symtab = made;
  // Set last, so a unit that fails on the way still counts as unread. A unit for which end_symtab
  // made nothing is marked as read with a null symtab.
  pst->readin = true;
}

void psymtab_to_symtab_1(partial_symtab *pst) {
  // Dependencies are expanded first, through this same function. It has to happen before the queue
  // is started, because each of those runs empties the shared queue when it ends.
  read_psymtab_dependencies(pst, psymtab_to_symtab_1);
  auto *per_cu = static_cast<dwarf2_per_cu_data *>(pst->read_symtab_private);
  // A partial symtab without a unit behind it has nothing more to expand once its dependencies are
  // read.
  if (!per_cu) {
    pst->readin = true;
    return;
  }
  dwarf2_per_objfile *state = dwarf2_objfile_state(per_cu->file);
  // A reference into another unit loads it, and its symbols are read in the same expansion.
  // When the expansion fails, the units it loaded go, so that the next one starts afresh.
  struct queue_release {
    dwarf2_per_objfile &state;
    bool finished = false;
    ~queue_release() {
      // Comes before the queue is emptied, as the state is all that free_queued_comp_units is
      // given to find the units by. After a success the units stay cached and are aged instead.
      if (!finished) free_queued_comp_units(state);
      for (dwarf2_per_cu_data *queued : state.queue) queued->queued = false;
      state.queue.clear();
      state.expanding = false;
    }
  } release{*state};
  state->expanding = true;
  per_cu->queued = true;
  state->queue.push_back(per_cu);
  expand_unit(*per_cu, *state);
  // Expanding a unit can append to the queue, so the loop goes by index and looks at the size
  // again each time; an iterator could be left dangling. It starts at 1 because entry 0 was
  // expanded just above.
  for (size_t i = 1; i < state->queue.size(); ++i) {
    dwarf2_per_cu_data *queued = state->queue[i];
    if (queued->psymtab && !queued->psymtab->readin) expand_unit(*queued, *state);
  }
  release.finished = true;
  age_cached_comp_units(*state);
}

}  // namespace

void dwarf2_psymtab_to_symtab(partial_symtab *pst) {
  if (!pst) return;
  // Expanding a second time would make a second set of symbols for the unit, so a repeated request
  // gets a warning and does nothing.
  if (pst->readin) {
    warning(_("bug: psymtab for %s is already read in."), pst->filename);
    return;
  }
  if (info_verbose) {
    printf_filtered(_("Reading in symbols for %s..."), pst->filename);
    zox_flush(zox_stdout);
  }
  objfile *file = pst->objfile;
  dwarf2_per_objfile *state = dwarf2_objfile_state(file);
  if (state) {
    dwarf2_per_objfile_current = state;
    // When this file holds the separate debug information of another, the flag is taken from that
    // other file's state. It must be set before the expansion, because expand_unit copies it into
    // each unit it reads.
    if (objfile *served = file->separate_debug_objfile_backlink) {
      if (dwarf2_per_objfile *served_state = dwarf2_objfile_state(served)) {
        state->section_at_zero = served_state->section_at_zero;
      }
    }
  }
  psymtab_to_symtab_1(pst);
  if (info_verbose) printf_filtered(_("done.\n"));
}
