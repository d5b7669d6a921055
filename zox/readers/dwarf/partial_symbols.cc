// The load-time pass: a partial symbol table for each unit.

#include "pallum/scope.h"
#include "quv/core/section.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/readers/complaints.h"
#include "zox/readers/dwarf/constant_locations.h"
#include "zox/readers/dwarf/full_symbols.h"
#include "zox/readers/dwarf/line_program.h"
#include "zox/readers/dwarf/maintenance.h"
#include "zox/readers/dwarf/names.h"
#include "zox/readers/dwarf/partial_dies.h"
#include "zox/readers/dwarf/per_objfile.h"
#include "zox/symtab/addrmap.h"
#include "zox/symtab/cp_namespace.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"

namespace {

/// One unit being scanned.
struct partial_scan {
  dwarf2_cu &cu;
  partial_symtab *pst;
  // The bounds start inside out, so the first function sets both through min and max. They hold
  // addresses as DWARF gives them, before the text offset is added.
  CORE_ADDR low = ~CORE_ADDR{0};
  CORE_ADDR high = 0;
  // Set when the unit DIE gave no address bounds. Each function then has to enter its own range in
  // the address map.
  bool need_pc = false;
};

// A negative index means that no text section was recorded. Stopping here keeps it from being used
// as a subscript.
CORE_ADDR text_offset_of(const objfile *file) {
  if (file->sect_index_text < 0) {
    internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
  }
  return file->section_offsets[file->sect_index_text];
}

// Decides the list for types and enumerators: global in C++ and Java, static in every other
// language.
bool global_types(enum language lang) { return lang == language_cplus || lang == language_java; }

// Turns one DIE into one partial symbol. The tag picks the domain, the address class and the list,
// and a DIE of a tag not listed adds nothing. Callers run fixup_partial_die on DIEs whose name or
// scope may come from another DIE.
void add_partial_symbol(dwarf2_partial_die &die, partial_scan &scan) {
  dwarf2_cu &cu = scan.cu;
  objfile *file = cu.file;
  // Backs the view in `name` once a scope is put in front, so it has to live until the last call
  // of `add`.
  std::string qualified;
  std::string_view name = die.name ? die.name : "";
  if (pdi_needs_namespace(die.tag)) {
    // No parent scope leaves the plain name. With scope `outer` and name `inner`, C++ gives
    // `outer::inner`.
    if (const char *scope = partial_die_parent_scope(die, cu.unit)) {
      qualified = typename_concat(scope, name, cu.language);
      name = qualified;
    }
  }
  auto add = [&](domain_enum domain, address_class aclass, psymbol_allocation_list &list,
                 CORE_ADDR address) {
    return add_psymbol_to_list(name, true, domain, aclass, list, 0, address, cu.language, file);
  };
  const partial_symbol *made = nullptr;
  switch (die.tag) {
  case DW_TAG_class_type:
  case DW_TAG_interface_type:
  case DW_TAG_structure_type:
  case DW_TAG_union_type:
  case DW_TAG_enumeration_type:
    // A declaration without a size is an incomplete type.
    if (die.is_declaration && !die.has_byte_size) return;
    add(STRUCT_DOMAIN, LOC_TYPEDEF,
        global_types(cu.language) ? file->global_psymbols : file->static_psymbols, 0);
    break;
  case DW_TAG_enumerator:
    // Only the name matters at this stage. The enumerator's value is not recorded, and the address
    // is 0.
    add(VAR_DOMAIN, LOC_CONST,
        global_types(cu.language) ? file->global_psymbols : file->static_psymbols, 0);
    break;
  case DW_TAG_subprogram: {
    // Ada subprograms go in the global list even when they are not marked external.
    bool global = die.is_external || cu.language == language_ada;
    made = add(VAR_DOMAIN, LOC_BLOCK, global ? file->global_psymbols : file->static_psymbols,
               die.lowpc + cu.text_offset);
    break;
  }
  case DW_TAG_variable: {
    // A variable without a location counts as address 0, so an external one that has only a type
    // is entered at the bare text offset.
    CORE_ADDR address = die.has_locdesc ? decode_locdesc(die.locdesc, cu.unit) : 0;
    if (die.is_external) {
      if (!die.has_locdesc && !die.has_type) return;
      made = add(VAR_DOMAIN, LOC_STATIC, file->global_psymbols, address + cu.text_offset);
    } else {
      // A variable that is neither external nor located is left out.
      if (!die.has_locdesc) return;
      made = add(VAR_DOMAIN, LOC_STATIC, file->static_psymbols, address + cu.text_offset);
    }
    break;
  }
  case DW_TAG_namespace: add(VAR_DOMAIN, LOC_TYPEDEF, file->global_psymbols, 0); break;
  case DW_TAG_typedef:
  case DW_TAG_base_type:
  case DW_TAG_subrange_type: add(VAR_DOMAIN, LOC_TYPEDEF, file->static_psymbols, 0); break;
  default: break;
  }
  // Without namespace DIEs, the namespaces show only in the demangled names of the functions
  // and variables in them.
  if (made && cu.language == language_cplus && !cu.unit.has_namespace_info) {
    // A symbol without a demangled name says nothing about namespaces and is passed over.
    if (const char *demangled = symbol_demangled_name(made->ginfo)) {
      cp_check_possible_namespace_symbols(demangled, file);
    }
  }
}

// Widens the scan's bounds by the function's range and adds its symbol. A subprogram without
// addresses gets neither. For Ada it then descends through nested subprograms and lexical blocks,
// and a block adds no symbol of its own.
void add_partial_subprogram(dwarf2_partial_die &die, partial_scan &scan) {
  dwarf2_cu &cu = scan.cu;
  if (die.tag == DW_TAG_subprogram && die.has_pc_info) {
    scan.low = std::min(scan.low, die.lowpc);
    scan.high = std::max(scan.high, die.highpc);
    if (scan.need_pc) {
      // The map takes an inclusive end while highpc is exclusive, hence the 1 taken off: a
      // function from 0x1000 to 0x1040 covers 0x1000 to 0x103f, plus the text offset at both ends.
      addrmap_set_empty(cu.file->psymtabs_addrmap, die.lowpc + cu.text_offset,
                        die.highpc + cu.text_offset - 1, scan.pst);
    }
    if (!die.is_declaration) add_partial_symbol(die, scan);
  }
  // Nested Ada subprograms are visible by name.
  if (cu.language != language_ada) return;
  for (dwarf2_partial_die *child = die.child; child; child = child->next) {
    // These children do not pass through scan_partial_die, so they are completed here, before
    // their names and addresses are used.
    fixup_partial_die(*child, cu.unit);
    if (child->tag == DW_TAG_subprogram || child->tag == DW_TAG_lexical_block) {
      add_partial_subprogram(*child, scan);
    }
  }
}

// Declared ahead because the scan is recursive: namespaces, modules and classes lead back here for
// their children.
void scan_partial_die(dwarf2_partial_die &die, partial_scan &scan);

void scan_partial_symbols(dwarf2_partial_die *first, partial_scan &scan) {
  for (dwarf2_partial_die *die = first; die; die = die->next) scan_partial_die(*die, scan);
}

/// In C++ and Java the types declared inside a class are named through it (`outer::inner`), and
/// are looked up and listed by that name before their unit is read in full, so they need partial
/// symbols too.  C has no such scope: a structure declared inside another is at file scope.
void scan_nested_types(dwarf2_partial_die &die, partial_scan &scan) {
  for (dwarf2_partial_die *child = die.child; child; child = child->next) {
    if (child->tag == DW_TAG_enumeration_type) {
      // The enumerators of a nameless enumeration are still named in the class.
      scan_partial_die(*child, scan);
      continue;
    }
    // A nameless nested class is a member's type, not a name a user can give.
    if (!child->name && !child->has_specification) continue;
    // The child has not been fixed up yet, so a nameless one with a specification is let through:
    // scan_partial_die completes it and drops it if it still has no name.
    if (is_class_like(child->tag) || child->tag == DW_TAG_typedef) scan_partial_die(*child, scan);
  }
}

// Completes the DIE first, since its name may come from the DIE it refers to, then sends it on by
// tag.
void scan_partial_die(dwarf2_partial_die &die, partial_scan &scan) {
  dwarf2_cu &cu = scan.cu;
  fixup_partial_die(die, cu.unit);
  // A nameless namespace still holds named members, and a nameless enumeration still holds named
  // enumerators. Other nameless DIEs end here, children included.
  if (!die.name && die.tag != DW_TAG_namespace && die.tag != DW_TAG_enumeration_type) return;
  switch (die.tag) {
  case DW_TAG_subprogram: add_partial_subprogram(die, scan); break;
  case DW_TAG_variable:
  case DW_TAG_typedef:
    if (!die.is_declaration || die.has_byte_size) add_partial_symbol(die, scan);
    break;
  case DW_TAG_union_type:
  case DW_TAG_class_type:
  case DW_TAG_interface_type:
  case DW_TAG_structure_type:
    if (!die.is_declaration || die.has_byte_size) add_partial_symbol(die, scan);
    // A class that is only declared here may still hold the definitions of its nested types.
    if (global_types(cu.language)) scan_nested_types(die, scan);
    break;
  case DW_TAG_enumeration_type:
    // An enumeration that is only declared gives neither a type symbol nor enumerators.
    if (die.is_declaration) break;
    if (die.name) add_partial_symbol(die, scan);
    for (dwarf2_partial_die *child = die.child; child; child = child->next) {
      // A child that is not a named enumerator costs a complaint, and the loop goes on with the
      // next one.
      if (child->tag == DW_TAG_enumerator && child->name) {
        add_partial_symbol(*child, scan);
      } else {
        complaint(&symfile_complaints, _("malformed enumerator DIE ignored"));
      }
    }
    break;
  case DW_TAG_base_type:
  case DW_TAG_subrange_type: add_partial_symbol(die, scan); break;
  case DW_TAG_namespace:
    add_partial_symbol(die, scan);
    scan_partial_symbols(die.child, scan);
    break;
  // The module itself gets no symbol, only what is inside it.
  case DW_TAG_module: scan_partial_symbols(die.child, scan); break;
  default: break;
  }
}

/// Makes include psymtabs for the header files that the unit's line program names.
void make_include_psymtabs(dwarf2_cu &cu, const die_info *unit_die, partial_symtab *pst) {
  found_attribute stmt_list = dwarf2_attr(unit_die, DW_AT_stmt_list, cu.unit);
  // Without this attribute the unit names no line program, so it has no list of files to go
  // through.
  if (!stmt_list) return;
  auto header =
      dwarf_decode_line_header(cu.state->line.contents(), cu.unit.view.order,
                               stmt_list->unsigned_value, cu.unit.header.initial_length_size);
  if (!header) return;
  dwarf_decode_lines(*header,
                     {.addr_size = cu.unit.header.addr_size,
                      .signed_addr = cu.unit.header.signed_addr,
                      .text_offset = cu.text_offset},
                     nullptr);
  // The unit's own path in full, for the comparison below: directory `/src` and file `a.c` give
  // `/src/a.c`. An absolute file name is kept as it is.
  std::string unit_path = pst->filename;
  if (pst->dirname && !unit_path.starts_with('/')) {
    unit_path = std::string(pst->dirname) + "/" + unit_path;
  }
  for (size_t i = 0; i < header->included.size(); ++i) {
    if (!header->included[i]) continue;
    std::string path = header->file_path(i);
    // The unit's own file already has `pst`, whether the line table spells it in full or as the
    // unit does.
    if (path == unit_path || path == pst->filename) continue;
    // `path` ends with this turn of the loop but the psymtab stays, so its name is put in the
    // file's obstack.
    const char *name = obsavestring(path, cu.file->objfile_obstack);
    partial_symtab *include = allocate_psymtab(name, cu.file);
    include->section_offsets = pst->section_offsets;
    include->dependencies =
        static_cast<partial_symtab **>(cu.file->objfile_obstack.allocate(sizeof(partial_symtab *)));
    // The header's psymtab leads to its unit through this single dependency. Its
    // read_symtab_private is not set here, unlike that of the unit's own psymtab.
    include->dependencies[0] = pst;
    include->number_of_dependencies = 1;
    include->read_symtab = pst->read_symtab;
  }
}

/// Whether the unit is of a DWARF version that the reader leaves out.  One such unit (a start
/// file from another compiler, say) must not cost the file its other units and its ELF symbols,
/// so it gets no psymtab, and the first one of the file is told as a warning.
bool leave_out_for_version(dwarf2_per_objfile &state, const dwarf2_per_cu_data &per_cu) {
  dwarf2_file_view view = dwarf2_view(state, per_cu.from_debug_types);
  std::optional<int> version = unread_unit_version(view, per_cu.offset);
  if (!version) return false;
  if (!state.told_of_unread_version) {
    state.told_of_unread_version = true;
    warn_of_unit_version(view, *version);
  }
  return true;
}

// Opens the unit, makes its psymtab, fills the address map, scans the partial DIEs and closes the
// unit again. The order matters: the bounds decide whether functions are mapped one by one, and
// the symbol counts can be taken only after the scan.
void process_psymtab_comp_unit(dwarf2_per_objfile &state, dwarf2_per_cu_data &per_cu) {
  objfile *file = state.file;
  if (leave_out_for_version(state, per_cu)) return;
  // A state left by a reference into this unit is replaced by the one read here, which goes
  // when the unit is done.
  dwarf2_unit &unit = open_unit_state(per_cu, state);
  // Runs on every way out, the early return below included. `unit` and `unit_die` must not be used
  // after this function.
  scope_exit unload([&per_cu] { free_one_comp_unit(per_cu); });
  byte_reader in = unit_reader(unit);
  const die_info *unit_die = read_unit_die(unit, in);
  // A partial unit gets no psymtab of its own.
  if (!unit_die || unit_die->tag() == DW_TAG_partial_unit) return;

  dwarf2_cu cu{.unit = unit,
               .per_cu = &per_cu,
               .state = &state,
               .file = file,
               .language = unit.language,
               .ranges = state.ranges.contents(),
               .loc = state.loc.contents(),
               .section_at_zero = state.section_at_zero};

  const char *name = dwarf2_name(unit_die, unit);
  partial_symtab *pst =
      start_psymtab_common(file, file->section_offsets.data(), name ? name : "", 0,
                           file->global_psymbols.next(), file->static_psymbols.next());
  if (found_attribute dir = dwarf2_attr(unit_die, DW_AT_comp_dir, unit)) {
    pst->dirname = dir->string;
  }
  pst->read_symtab_private = &per_cu;
  pst->read_symtab = dwarf2_psymtab_to_symtab;
  per_cu.psymtab = pst;
  pst->in_address_map = true;

  // Needed before the bounds are read, because the callback below adds it to each range.
  cu.text_offset = text_offset_of(file);
  // Entries of a DWARF range list count from the unit's base address, so that is found first.
  dwarf2_find_base_address(unit_die, cu);
  pc_bounds bounds = dwarf2_get_pc_bounds(unit_die, cu, [&](CORE_ADDR start, CORE_ADDR end) {
    // An empty range is skipped, as taking 1 off its end would put the end before the start.
    if (start < end) {
      addrmap_set_empty(file->psymtabs_addrmap, start + cu.text_offset, end + cu.text_offset - 1,
                        pst);
    }
  });
  // A unit with a single low and high pair is entered as one span.
  if (bounds.kind == pc_bounds_kind::low_high && bounds.low < bounds.high) {
    addrmap_set_empty(file->psymtabs_addrmap, bounds.low + cu.text_offset,
                      bounds.high + cu.text_offset - 1, pst);
  }
  if (unit_die->has_children()) {
    partial_scan scan{.cu = cu, .pst = pst, .need_pc = bounds.kind == pc_bounds_kind::none};
    scan_partial_symbols(load_partial_dies(unit, file), scan);
    // No function had an address, so low is still the largest value. Making it equal to high,
    // which is 0, gives an empty range in place of a reversed one.
    if (scan.low == ~CORE_ADDR{0}) scan.low = scan.high;
    // The functions' bounds stand in only where the unit DIE gave none.
    if (bounds.kind == pc_bounds_kind::none) bounds = {bounds.kind, scan.low, scan.high};
  }
  pst->textlow = bounds.low + cu.text_offset;
  pst->texthigh = bounds.high + cu.text_offset;
  // The count is how far the list has grown: if the unit began at 100 and the list now ends at
  // 130, it has 30 global symbols.
  pst->n_global_syms = file->global_psymbols.next() - pst->globals_offset;
  pst->n_static_syms = file->static_psymbols.next() - pst->statics_offset;
  sort_pst_symbols(pst);

  if (!per_cu.from_debug_types) make_include_psymtabs(cu, unit_die, pst);
}

// Works in two passes: first every type unit header is indexed by signature, then the units are
// scanned. A type unit can thus refer to one that comes later in the section.
void read_type_units(dwarf2_per_objfile &state) {
  byte_span types = state.types.contents();
  if (types.empty()) return;
  dwarf2_file_view view = dwarf2_view(state, true);
  byte_reader in(types, view.order);
  if (dwarf2_die_debug) fprintf_unfiltered(zox_stdlog, "Signatured types:\n");
  while (!in.at_end()) {
    size_t start = in.position();
    initial_length length = read_initial_length(in);
    // Past a bad length the next header cannot be found, so reading stops. The type units before
    // it are kept and still scanned.
    if (in.overran() || length.length > in.remaining()) {
      complaint(&symfile_complaints,
                _("debug type entry runs off end of `.debug_types' section, ignored"));
      break;
    }
    byte_reader unit = in.take(length.length);
    // The length field takes 4 bytes in 32-bit DWARF, where offsets are 4 bytes too. In the 64-bit
    // form offsets are 8.
    unsigned offset_size = length.size == 4 ? 4 : 8;
    // Passes over the version, the abbreviation offset and the address size, 2 + 4 + 1 = 7 bytes
    // in 32-bit DWARF, to reach the signature.
    unit.skip(2 + offset_size + 1);
    // The signature table and the cache chain keep pointers to these entries, so the storage must
    // not move them as it grows.
    dwarf2_type_unit &entry = state.type_unit_storage.emplace_back();
    entry.signature = unit.u64();
    entry.type_offset = unit.unsigned_of_size(offset_size);
    entry.offset = start;
    entry.per_cu.offset = static_cast<uint32_t>(start);
    // Counts the length field too: a stated length of 0x50 with a 4-byte field gives 0x54.
    entry.per_cu.length = static_cast<uint32_t>(length.length + length.size);
    entry.per_cu.from_debug_types = true;
    entry.per_cu.file = state.file;
    state.type_units[entry.signature] = &entry;
    if (dwarf2_die_debug) {
      fprintf_unfiltered(zox_stdlog, "  offset 0x%x, signature 0x%s\n",
                         static_cast<unsigned>(entry.offset), phex(entry.signature, 8));
    }
  }
  for (dwarf2_type_unit &entry : state.type_unit_storage) {
    // When two units share a signature, the table holds the later one, and only that one is
    // scanned.
    if (state.type_units[entry.signature] == &entry) process_psymtab_comp_unit(state, entry.per_cu);
  }
}

void find_comp_units(dwarf2_per_objfile &state) {
  byte_span info = state.info.contents();
  byte_reader in(info, dwarf2_view(state).order);
  while (!in.at_end()) {
    size_t start = in.position();
    initial_length length = read_initial_length(in);
    if (in.overran()) break;
    dwarf2_per_cu_data &per_cu = state.units.emplace_back();
    per_cu.offset = static_cast<uint32_t>(start);
    // Held at the 32-bit maximum, because the field is 32 bits wide and a damaged header can state
    // more.
    per_cu.length =
        static_cast<uint32_t>(std::min<uint64_t>(length.length + length.size, UINT32_MAX));
    per_cu.file = state.file;
    // Units are added in the order of their offsets, which the binary search in
    // dwarf2_find_containing_comp_unit depends on.
    state.all_comp_units.push_back(&per_cu);
    // A unit that claims more bytes than are left stays in the list as the last one, since nothing
    // after it can be located.
    if (length.length > in.remaining()) break;
    in.skip(length.length);
  }
}

}  // namespace

// Reads the sections, indexes and scans the type units, then lists and scans the compilation
// units.
void dwarf2_build_psymtabs(objfile *file, bool) {
  dwarf2_per_objfile &state = *dwarf2_objfile_state(file);
  // The functions that follow references between units get no state as an argument and use this
  // pointer, so it must be set before any unit is opened.
  dwarf2_per_objfile_current = &state;
  for (dwarf2_section_info *info :
       {&state.info, &state.abbrev, &state.line, &state.str, &state.macinfo, &state.ranges,
        &state.types, &state.loc, &state.eh_frame, &state.frame}) {
    dwarf2_read_section(state, *info);
  }
  // Lists that already hold symbols are left alone.
  if (file->global_psymbols.list.empty() && file->static_psymbols.list.empty()) {
    init_psymbol_list(file, 1024);
  }
  // Frees the units that references brought in, also when the function is left early by an
  // exception.
  struct cache_release {
    dwarf2_per_objfile &state;
    ~cache_release() { free_cached_comp_units(state); }
  } release{state};

  read_type_units(state);
  // All units are listed before the first is scanned, because a reference may lead to a later one.
  find_comp_units(state);
  file->psymtabs_addrmap = addrmap_create_mutable(file->objfile_obstack);
  for (dwarf2_per_cu_data *per_cu : state.all_comp_units) {
    process_psymtab_comp_unit(state, *per_cu);
    // Each scanned unit has already freed itself. This drops units that were loaded through
    // references and have gone unused for too long.
    age_cached_comp_units(state);
  }
  // The mutable map is only for building. From here on the file has the fixed one made from it.
  file->psymtabs_addrmap = addrmap_create_fixed(file->psymtabs_addrmap, file->objfile_obstack);
}
