// The function and block that contain a pc, from full symbols, else minimal symbols.

#include "zox/frame/function_of_pc.h"

#include <optional>

#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/frame/frame.h"
#include "zox/frame/special_frames.h"
#include "zox/symtab/block.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/psymtab.h"
#include "zox/symtab/symtab.h"
#include "zox/target/target.h"

namespace {

CORE_ADDR function_start(symbol *function) { return function->ginfo.value.block->start; }
CORE_ADDR function_end(symbol *function) { return function->ginfo.value.block->end; }

/// Where the function of a minimal symbol ends: after its size when that is known; else at the
/// next symbol of its section with another address; else at the end of the section.
CORE_ADDR minimal_function_end(minimal_symbol *msymbol, obj_section *section) {
  CORE_ADDR low = msymbol_address(msymbol);
  if (msymbol->size != 0) return low + msymbol->size;
  CORE_ADDR section_end = obj_section_endaddr(section);
  objfile *file = msymbol_objfile(msymbol);
  int section_index = msymbol->ginfo.section;
  for (minimal_symbol *next = msymbol + 1; file != nullptr && next->ginfo.name != nullptr; ++next) {
    if (msymbol_address(next) == low || next->ginfo.section != section_index) continue;
    if (msymbol_address(next) < section_end) return msymbol_address(next);
    break;
  }
  return section_end;
}

/// The last answer that came from full or minimal symbols.
struct function_cache {
  bool valid = false;
  CORE_ADDR low = 0;
  CORE_ADDR high = 0;
  const char *name = nullptr;
  obj_section *section = nullptr;
} cache;

}  // namespace

void clear_pc_function_cache() { cache = {}; }

symbol *find_pc_sect_function(CORE_ADDR pc, obj_section *section) {
  const block *b = block_for_pc_sect(pc, section);
  return b == nullptr ? nullptr : block_linkage_function(b);
}

symbol *find_pc_function(CORE_ADDR pc) {
  return find_pc_sect_function(pc, find_pc_mapped_section(pc));
}

namespace {

/// Fills the cache from the symbols of the function at `pc` (a run address) in `section`, unless
/// the answer comes from partial symbols, which is returned instead and never cached.
std::optional<partial_function> look_up_function(CORE_ADDR pc, obj_section *section,
                                                 function_bounds wanted) {
  minimal_symbol *msymbol = lookup_minimal_symbol_by_pc_section(pc, section);
  partial_symtab *pst = find_pc_sect_psymtab(pc, section);
  if (pst != nullptr && !pst->readin && wanted == function_bounds::start_only) {
    // Reading the unit in only to learn where its function ends would be wasted here.
    partial_symbol *psymbol = find_pc_sect_psymbol(pst, pc, section);
    if (psymbol != nullptr &&
        (msymbol == nullptr || psymbol->ginfo.value.address >= msymbol_address(msymbol)))
      return partial_function{psymbol->ginfo.name, psymbol->ginfo.value.address, 0};
  } else {
    if (pst != nullptr && !pst->readin) target_terminal_ours_for_output();
    symbol *function = find_pc_sect_function(pc, section);
    if (function != nullptr &&
        (msymbol == nullptr || function_start(function) >= msymbol_address(msymbol))) {
      cache = {true, function_start(function), function_end(function),
               symbol_linkage_name(function), section};
      return std::nullopt;
    }
  }
  // Past the end of the code, the last minimal symbol would claim every address.
  if (section == nullptr || msymbol == nullptr) {
    cache.valid = false;
    return std::nullopt;
  }
  cache = {true, msymbol_address(msymbol), minimal_function_end(msymbol, section),
           msymbol->ginfo.name, section};
  return std::nullopt;
}

}  // namespace

bool find_pc_partial_function(CORE_ADDR pc, partial_function *found, function_bounds wanted) {
  obj_section *section = find_pc_overlay(pc);
  if (section == nullptr) section = find_pc_section(pc);
  CORE_ADDR mapped_pc = overlay_mapped_address(pc, section);

  if (!(cache.valid && mapped_pc >= cache.low && mapped_pc < cache.high &&
        cache.section == section)) {
    if (std::optional<partial_function> partial = look_up_function(mapped_pc, section, wanted)) {
      if (found != nullptr) *found = *partial;
      return true;
    }
    if (!cache.valid) {
      if (found != nullptr) *found = {};
      return false;
    }
  }
  if (found != nullptr) {
    *found = {cache.name, cache.low, cache.high};
    if (section_is_overlay(section) && pc_in_unmapped_range(pc, section)) {
      // The overlay is not in its run area: answer in load addresses.
      found->start = overlay_unmapped_address(cache.low, section);
      found->end = overlay_unmapped_address(cache.high - 1, section) + 1;
    }
  }
  return true;
}

CORE_ADDR get_pc_function_start(CORE_ADDR pc) {
  if (const block *b = block_for_pc(pc)) {
    if (symbol *function = block_linkage_function(b)) return function_start(function);
  }
  if (minimal_symbol *msymbol = lookup_minimal_symbol_by_pc(pc)) {
    CORE_ADDR start = msymbol_address(msymbol);
    if (find_pc_section(start) != nullptr) return start;
  }
  return 0;
}

block *get_frame_block(frame_info *frame, CORE_ADDR *addr_in_block) {
  CORE_ADDR pc = get_frame_address_in_block(frame);
  if (addr_in_block != nullptr) *addr_in_block = pc;
  block *b = block_for_pc(pc);
  if (b == nullptr) return nullptr;
  int inline_count = frame_inlined_callees(frame);
  while (inline_count > 0) {
    if (block_inlined_p(b)) --inline_count;
    b = b->superblock;
    zox_assert(b != NULL);
  }
  return b;
}

symbol *get_frame_function(frame_info *frame) {
  for (const block *b = get_frame_block(frame, nullptr); b != nullptr; b = b->superblock)
    if (b->function != nullptr) return b->function;
  return nullptr;
}

block *get_selected_block(CORE_ADDR *addr_in_block) {
  if (!has_stack_frames()) return nullptr;
  return get_frame_block(get_selected_frame(nullptr), addr_in_block);
}

frame_info *block_innermost_frame(const block *of) {
  if (of == nullptr) return nullptr;
  for (frame_info *frame = get_current_frame(); frame != nullptr; frame = get_prev_frame(frame)) {
    const block *frame_block = get_frame_block(frame, nullptr);
    if (frame_block != nullptr && contained_in(frame_block, of)) return frame;
  }
  return nullptr;
}

bool inside_main_func(frame_info *frame) {
  if (symfile_objfile() == nullptr) return false;
  minimal_symbol *msymbol = lookup_minimal_symbol(main_name(), nullptr, symfile_objfile());
  if (msymbol == nullptr) return false;
  zoxarch *arch = get_frame_arch(frame);
  CORE_ADDR start =
      zoxarch_convert_from_func_ptr_addr(arch, msymbol_address(msymbol), &current_target);
  return start == get_frame_func(frame);
}

bool inside_entry_func(frame_info *frame) {
  CORE_ADDR entry;
  if (!entry_point_address_query(&entry)) return false;
  return get_frame_func(frame) == entry;
}
