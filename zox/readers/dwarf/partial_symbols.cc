// The load-time pass: a partial symbol table for each unit.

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
#include "zox/readers/dwarf/per_objfile.h"
#include "zox/symtab/addrmap.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"

namespace {

/// One unit being scanned.
struct partial_scan {
  dwarf2_cu &cu;
  partial_symtab *pst;
  CORE_ADDR low = ~CORE_ADDR{0};
  CORE_ADDR high = 0;
  bool need_pc = false;
};

CORE_ADDR text_offset_of(const objfile *file) {
  if (file->sect_index_text < 0) {
    internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
  }
  return file->section_offsets[file->sect_index_text];
}

bool global_types(enum language lang) { return lang == language_cplus || lang == language_java; }

void add_partial_symbol(const die_info *die, partial_scan &scan) {
  dwarf2_cu &cu = scan.cu;
  objfile *file = cu.file;
  const char *own = partial_die_name(die, cu);
  if (!own) return;
  std::string name = own;
  if (pdi_needs_namespace(die->tag)) {
    name = typename_concat(die_parent_scope(die, cu), own, cu.language);
  }
  auto add = [&](domain_enum domain, address_class aclass, psymbol_allocation_list &list,
                 CORE_ADDR address) {
    add_psymbol_to_list(name, true, domain, aclass, list, 0, address, cu.language, file);
  };
  switch (die->tag) {
  case DW_TAG_class_type:
  case DW_TAG_interface_type:
  case DW_TAG_structure_type:
  case DW_TAG_union_type:
  case DW_TAG_enumeration_type:
    if (die_is_declaration(die, cu) && !dwarf2_attr_no_follow(die, DW_AT_byte_size)) return;
    add(STRUCT_DOMAIN, LOC_TYPEDEF,
        global_types(cu.language) ? file->global_psymbols : file->static_psymbols, 0);
    break;
  case DW_TAG_enumerator:
    add(VAR_DOMAIN, LOC_CONST,
        global_types(cu.language) ? file->global_psymbols : file->static_psymbols, 0);
    break;
  case DW_TAG_subprogram: {
    const dwarf2_attribute *low = dwarf2_attr(die, DW_AT_low_pc, cu.unit);
    CORE_ADDR address = (low ? low->unsigned_value : 0) + cu.text_offset;
    bool global = die_is_external(die, cu) || cu.language == language_ada;
    add(VAR_DOMAIN, LOC_BLOCK, global ? file->global_psymbols : file->static_psymbols, address);
    break;
  }
  case DW_TAG_variable: {
    const dwarf2_attribute *location = dwarf2_attr(die, DW_AT_location, cu.unit);
    bool has_block = attr_form_is_block(location);
    CORE_ADDR address = has_block ? decode_locdesc(location->block, cu.unit) : 0;
    if (die_is_external(die, cu)) {
      if (!has_block && !dwarf2_attr(die, DW_AT_type, cu.unit)) return;
      add(VAR_DOMAIN, LOC_STATIC, file->global_psymbols, address + cu.text_offset);
    } else {
      if (!has_block) return;
      add(VAR_DOMAIN, LOC_STATIC, file->static_psymbols, address + cu.text_offset);
    }
    break;
  }
  case DW_TAG_namespace: add(VAR_DOMAIN, LOC_TYPEDEF, file->global_psymbols, 0); break;
  case DW_TAG_typedef:
  case DW_TAG_base_type:
  case DW_TAG_subrange_type: add(VAR_DOMAIN, LOC_TYPEDEF, file->static_psymbols, 0); break;
  default: break;
  }
}

void add_partial_subprogram(const die_info *die, partial_scan &scan) {
  dwarf2_cu &cu = scan.cu;
  if (die->tag == DW_TAG_subprogram) {
    pc_bounds bounds = dwarf2_get_pc_bounds(die, cu);
    if (bounds.kind != pc_bounds_kind::none) {
      scan.low = std::min(scan.low, bounds.low);
      scan.high = std::max(scan.high, bounds.high);
      if (scan.need_pc && bounds.low < bounds.high) {
        addrmap_set_empty(cu.file->psymtabs_addrmap, bounds.low + cu.text_offset,
                          bounds.high + cu.text_offset - 1, scan.pst);
      }
      if (!die_is_declaration(die, cu)) add_partial_symbol(die, scan);
    }
  }
  if (cu.language != language_ada) return;
  for (const die_info *child = die->child; child; child = child->sibling) {
    if (child->tag == DW_TAG_subprogram || child->tag == DW_TAG_lexical_block) {
      add_partial_subprogram(child, scan);
    }
  }
}

void scan_partial_symbols(const die_info *first, partial_scan &scan) {
  dwarf2_cu &cu = scan.cu;
  for (const die_info *die = first; die; die = die->sibling) {
    bool named = partial_die_name(die, cu) != nullptr;
    if (!named && die->tag != DW_TAG_namespace && die->tag != DW_TAG_enumeration_type) continue;
    switch (die->tag) {
    case DW_TAG_subprogram: add_partial_subprogram(die, scan); break;
    case DW_TAG_variable:
    case DW_TAG_typedef:
    case DW_TAG_union_type:
    case DW_TAG_class_type:
    case DW_TAG_interface_type:
    case DW_TAG_structure_type:
      if (!die_is_declaration(die, cu) || dwarf2_attr_no_follow(die, DW_AT_byte_size)) {
        add_partial_symbol(die, scan);
      }
      break;
    case DW_TAG_enumeration_type:
      if (die_is_declaration(die, cu)) break;
      if (dwarf2_name(die, cu.unit)) add_partial_symbol(die, scan);
      for (const die_info *child = die->child; child; child = child->sibling) {
        if (child->tag == DW_TAG_enumerator && dwarf2_name(child, cu.unit)) {
          add_partial_symbol(child, scan);
        } else {
          complaint(&symfile_complaints, _("malformed enumerator DIE ignored"));
        }
      }
      break;
    case DW_TAG_base_type:
    case DW_TAG_subrange_type: add_partial_symbol(die, scan); break;
    case DW_TAG_namespace:
      add_partial_symbol(die, scan);
      scan_partial_symbols(die->child, scan);
      break;
    case DW_TAG_module: scan_partial_symbols(die->child, scan); break;
    default: break;
    }
  }
}

/// Makes include psymtabs for the header files that the unit's line program names.
void make_include_psymtabs(dwarf2_cu &cu, const die_info *unit_die, partial_symtab *pst) {
  const dwarf2_attribute *stmt_list = dwarf2_attr(unit_die, DW_AT_stmt_list, cu.unit);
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
  std::string unit_path = pst->filename;
  if (pst->dirname && !unit_path.starts_with('/')) {
    unit_path = std::string(pst->dirname) + "/" + unit_path;
  }
  for (size_t i = 0; i < header->included.size(); ++i) {
    if (!header->included[i]) continue;
    std::string path = header->file_path(i);
    if (path == unit_path || path == pst->filename) continue;
    const char *name = obsavestring(path, cu.file->objfile_obstack);
    partial_symtab *include = allocate_psymtab(name, cu.file);
    include->section_offsets = pst->section_offsets;
    include->dependencies =
        static_cast<partial_symtab **>(cu.file->objfile_obstack.allocate(sizeof(partial_symtab *)));
    include->dependencies[0] = pst;
    include->number_of_dependencies = 1;
    include->read_symtab = pst->read_symtab;
  }
}

void process_psymtab_comp_unit(dwarf2_per_objfile &state, dwarf2_per_cu_data &per_cu) {
  objfile *file = state.file;
  dwarf2_unit &unit = load_comp_unit(per_cu, state, false);
  const die_info *unit_die = unit.root;
  if (!unit_die || unit_die->tag == DW_TAG_partial_unit) return;

  dwarf2_cu cu{.unit = unit,
               .per_cu = &per_cu,
               .state = &state,
               .file = file,
               .ranges = state.ranges.contents(),
               .loc = state.loc.contents(),
               .section_at_zero = state.section_at_zero};
  const dwarf2_attribute *language = dwarf2_attr(unit_die, DW_AT_language, unit);
  cu.language = dwarf_language(language ? language->unsigned_value : ULONGEST{DW_LANG_C99});

  const char *name = dwarf2_name(unit_die, unit);
  partial_symtab *pst =
      start_psymtab_common(file, file->section_offsets.data(), name ? name : "", 0,
                           file->global_psymbols.next(), file->static_psymbols.next());
  if (const dwarf2_attribute *dir = dwarf2_attr(unit_die, DW_AT_comp_dir, unit)) {
    pst->dirname = dir->string;
  }
  pst->read_symtab_private = &per_cu;
  pst->read_symtab = dwarf2_psymtab_to_symtab;
  per_cu.psymtab = pst;

  cu.text_offset = text_offset_of(file);
  dwarf2_find_base_address(unit_die, cu);
  pc_bounds bounds = dwarf2_get_pc_bounds(unit_die, cu, [&](CORE_ADDR start, CORE_ADDR end) {
    if (start < end) {
      addrmap_set_empty(file->psymtabs_addrmap, start + cu.text_offset, end + cu.text_offset - 1,
                        pst);
    }
  });
  if (bounds.kind == pc_bounds_kind::low_high && bounds.low < bounds.high) {
    addrmap_set_empty(file->psymtabs_addrmap, bounds.low + cu.text_offset,
                      bounds.high + cu.text_offset - 1, pst);
  }
  if (unit_die->child) {
    partial_scan scan{.cu = cu, .pst = pst, .need_pc = bounds.kind == pc_bounds_kind::none};
    scan_partial_symbols(unit_die->child, scan);
    if (scan.low == ~CORE_ADDR{0}) scan.low = scan.high;
    if (bounds.kind == pc_bounds_kind::none) bounds = {bounds.kind, scan.low, scan.high};
  }
  pst->textlow = bounds.low + cu.text_offset;
  pst->texthigh = bounds.high + cu.text_offset;
  pst->n_global_syms = file->global_psymbols.next() - pst->globals_offset;
  pst->n_static_syms = file->static_psymbols.next() - pst->statics_offset;
  sort_pst_symbols(pst);

  if (!per_cu.from_debug_types) make_include_psymtabs(cu, unit_die, pst);
}

void read_type_units(dwarf2_per_objfile &state) {
  byte_span types = state.types.contents();
  if (types.empty()) return;
  dwarf2_file_view view = dwarf2_view(state, true);
  byte_reader in(types, view.order);
  if (dwarf2_die_debug) fprintf_unfiltered(zox_stdlog, "Signatured types:\n");
  while (!in.at_end()) {
    size_t start = in.position();
    initial_length length = read_initial_length(in);
    if (in.overran() || length.length > in.remaining()) {
      complaint(&symfile_complaints,
                _("debug type entry runs off end of `.debug_types' section, ignored"));
      break;
    }
    byte_reader unit = in.take(length.length);
    unsigned offset_size = length.size == 4 ? 4 : 8;
    unit.skip(2 + offset_size + 1);
    dwarf2_type_unit &entry = state.type_unit_storage.emplace_back();
    entry.signature = unit.u64();
    entry.type_offset = unit.unsigned_of_size(offset_size);
    entry.offset = start;
    entry.per_cu.offset = static_cast<uint32_t>(start);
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
    per_cu.length =
        static_cast<uint32_t>(std::min<uint64_t>(length.length + length.size, UINT32_MAX));
    per_cu.file = state.file;
    state.all_comp_units.push_back(&per_cu);
    if (length.length > in.remaining()) break;
    in.skip(length.length);
  }
}

}  // namespace

void dwarf2_build_psymtabs(objfile *file, bool) {
  dwarf2_per_objfile &state = *dwarf2_objfile_state(file);
  dwarf2_per_objfile_current = &state;
  for (dwarf2_section_info *info :
       {&state.info, &state.abbrev, &state.line, &state.str, &state.macinfo, &state.ranges,
        &state.types, &state.loc, &state.eh_frame, &state.frame}) {
    dwarf2_read_section(state, *info);
  }
  if (file->global_psymbols.list.empty() && file->static_psymbols.list.empty()) {
    init_psymbol_list(file, 1024);
  }
  struct cache_release {
    dwarf2_per_objfile &state;
    ~cache_release() { free_cached_comp_units(state); }
  } release{state};

  read_type_units(state);
  find_comp_units(state);
  file->psymtabs_addrmap = addrmap_create_mutable(file->objfile_obstack);
  for (dwarf2_per_cu_data *per_cu : state.all_comp_units) {
    process_psymtab_comp_unit(state, *per_cu);
    age_cached_comp_units(state);
  }
  file->psymtabs_addrmap = addrmap_create_fixed(file->psymtabs_addrmap, file->objfile_obstack);
}
