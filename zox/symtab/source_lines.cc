// Between code addresses and source positions: the symtab and partial symtab of an address, the
// line of an address, the addresses of a line, and the end of a function's prologue.

#include <algorithm>
#include <set>
#include <unordered_set>

#include "pallum/files.h"
#include "pallum/scope.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/frame/function_of_pc.h"
#include "zox/run/progspace.h"
#include "zox/symtab/addrmap.h"
#include "zox/symtab/block.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/source.h"
#include "zox/symtab/symtab_index.h"

namespace {

/// The first entry whose address is above `address`, or the end: the entry before it is the last
/// one at or below the address.
const linetable_entry *first_entry_above(const linetable &table, CORE_ADDR address) {
  auto above = [address](const linetable_entry &e) { return e.pc > address; };
  // Halving the table is valid only when it is sorted by address. Otherwise the scan stops at the
  // first higher entry in table order. With entries at 0x10, 0x20 and 0x30, address 0x20 yields
  // the entry at 0x30, so an exact hit lands on the entry before the result.
  auto found = table.sorted_by_pc
                   ? std::partition_point(table.items.begin(), table.items.end(),
                                          [&](const linetable_entry &e) { return !above(e); })
                   : std::find_if(table.items.begin(), table.items.end(), above);
  return table.items.data() + (found - table.items.begin());
}

bool is_data_symbol(const minimal_symbol *m) {
  switch (m->type) {
  case mst_data:
  case mst_bss:
  case mst_abs:
  case mst_file_data:
  case mst_file_bss: return true;
  default: return false;
  }
}

/// The symtabs that share `s`'s blockvector follow it in the list.
template <typename Visit>
void for_each_symtab_of_unit(symtab *s, Visit &&visit) {
  // The walk goes forward from `s`, so `s` has to be the first symtab of its unit in the list for
  // every table to be visited. Symtabs of other units may stand in between and are passed over.
  for (symtab *t = s; t; t = t->next) {
    if (t->blockvector != s->blockvector) continue;
    visit(t);
  }
}

/// Whether the objfile's address map of partial symtabs gives `pc` to one of them; true for a
/// file without a map.
bool address_mapped(const objfile *file, CORE_ADDR pc) {
  return !file->psymtabs_addrmap || addrmap_find(file->psymtabs_addrmap, pc);
}

}  // namespace

partial_symbol *find_pc_sect_psymbol(partial_symtab *pst, CORE_ADDR pc, obj_section *section) {
  if (!pst) pst = find_pc_sect_psymtab(pc, section);
  if (!pst) return nullptr;
  partial_symbol *best = nullptr;
  // Starting one below the text range lets a symbol exactly at `textlow` pass the strict
  // comparison: for 0x1000 the start is 0xfff. At a `textlow` of 0 that would wrap around, so the
  // start stays 0 and the test below has a separate clause that admits a symbol at address 0.
  CORE_ADDR best_pc = pst->textlow ? pst->textlow - 1 : 0;
  for (auto slice : {pst->global_symbols(), pst->static_symbols()}) {
    for (partial_symbol *p : slice) {
      if (p->domain != VAR_DOMAIN || p->aclass != LOC_BLOCK) continue;
      CORE_ADDR address = p->ginfo.value.address;
      // The highest address not above `pc` wins. With symbols at 0x1000, 0x1040 and 0x1080, a `pc`
      // of 0x1050 selects 0x1040. At equal nonzero addresses the earlier one stays, so a global
      // symbol goes before a static one.
      bool better = address <= pc &&
                    (address > best_pc || (pst->textlow == 0 && best_pc == 0 && address == 0));
      if (!better) continue;
      // The section is checked only for a symbol that would otherwise win, after fixup has had its
      // chance to fill in `obj_section`. A symbol of another section leaves `best_pc` as it was,
      // so it cannot hide a lower match.
      if (section) {
        fixup_psymbol_section(p, pst->objfile);
        if (!matching_obj_sections(p->ginfo.obj_section, section)) continue;
      }
      best = p;
      best_pc = address;
    }
  }
  return best;
}

partial_symbol *find_pc_psymbol(partial_symtab *pst, CORE_ADDR pc) {
  return find_pc_sect_psymbol(pst, pc, find_pc_mapped_section(pc));
}

namespace {

/// The psymtab of a code address, given the minimal symbol at it (which is no data symbol), so
/// that a caller that has looked that up already need not look it up again.
partial_symtab *psymtab_of_code(CORE_ADDR pc, obj_section *section, minimal_symbol *msymbol) {
  // The address maps of all objfiles are asked before any text range is, because a unit's low and
  // high bounds may also span code of other units. Only when no map gives an acceptable answer
  // does the second loop compare ranges.
  for (objfile *file : all_objfiles()) {
    if (!file->psymtabs_addrmap) continue;
    auto *pst = static_cast<partial_symtab *>(addrmap_find(file->psymtabs_addrmap, pc));
    if (!pst) continue;
    // Overlays can share an address, so the map alone may name the wrong unit. Its answer is taken
    // only if the unit's nearest symbol in the section lies at the address of the minimal symbol.
    if (overlay_debugging && msymbol && section) {
      partial_symbol *p = find_pc_sect_psymbol(pst, pc, section);
      if (!p || p->ginfo.value.address != msymbol->ginfo.value.address) continue;
    }
    return pst;
  }
  for (objfile *file : all_objfiles()) {
    std::vector<partial_symtab *> covering = psymtabs_covering(file, pc);
    if (!address_mapped(file, pc)) {
      // No unit that the map knows holds the address, whatever its text range spans.
      std::erase_if(covering, [](const partial_symtab *p) { return p->in_address_map; });
    }
    if (!covering.empty()) {
      partial_symtab *pst = covering.front();
      // The first covering unit is good enough when there is no minimal symbol to compare with, or
      // when the file is not reordered and no section was asked for. Otherwise the candidates are
      // compared below.
      if ((!(file->flags & OBJF_REORDERED) && !section) || !msymbol) return pst;
      partial_symtab *best = pst;
      CORE_ADDR best_score = pst->textlow;
      for (partial_symtab *tpst : covering) {
        partial_symbol *p = find_pc_sect_psymbol(tpst, pc, section);
        // A unit with a symbol exactly at the minimal symbol's address is taken at once. Failing
        // that, the unit whose nearest symbol is highest wins, with `textlow` standing in for a
        // unit without one. For `pc` 0x2050, a unit with a symbol at 0x2040 beats one whose
        // nearest is at 0x2000.
        if (p && p->ginfo.value.address == msymbol->ginfo.value.address) return tpst;
        CORE_ADDR score = p ? p->ginfo.value.address : tpst->textlow;
        if (score > best_score) {
          best = tpst;
          best_score = score;
        }
      }
      return best;
    }
  }
  return nullptr;
}

}  // namespace

partial_symtab *find_pc_sect_psymtab(CORE_ADDR pc, obj_section *section) {
  minimal_symbol *msymbol = lookup_minimal_symbol_by_pc_section(pc, section);
  // A unit's text range can span data as well, so an address whose minimal symbol is data is
  // turned away before any range is looked at.
  if (msymbol && is_data_symbol(msymbol)) return nullptr;
  return psymtab_of_code(pc, section, msymbol);
}

partial_symtab *find_pc_psymtab(CORE_ADDR pc) {
  return find_pc_sect_psymtab(pc, find_pc_mapped_section(pc));
}

symtab *find_pc_sect_symtab(CORE_ADDR pc, obj_section *section) {
  minimal_symbol *msymbol = lookup_minimal_symbol_by_pc_section(pc, section);
  if (msymbol && is_data_symbol(msymbol)) return nullptr;
  symtab *best = nullptr;
  CORE_ADDR best_size = 0;
  // The global block runs from the lowest to the highest code of a unit, so several may hold `pc`.
  // The smallest is kept: of [0x1000, 0x9000) and [0x3000, 0x4000), address 0x3800 goes to the
  // second. On equal sizes the first one found stays.
  for (objfile *file : all_objfiles()) {
    const bool unmapped = !address_mapped(file, pc);
    std::vector<symtab *> candidates;
    if (auto covering = symtabs_covering(file, pc)) {
      candidates = std::move(*covering);
    } else {
      for (symtab *s = file->symtabs; s; s = s->next)
        if (s->primary) candidates.push_back(s);
    }
    for (symtab *s : candidates) {
      const block *global = s->blockvector->global_block();
      if (!(global->start <= pc && pc < global->end)) continue;
      // The file's map covers this unit's code and yet has no entry for `pc`, so the address
      // merely falls in a gap between the unit's pieces.
      if (unmapped && s->in_address_map) continue;
      CORE_ADDR size = global->end - global->start;
      if (best && size >= best_size) continue;
      // In a reordered file functions of different units may be interleaved, and the size of a
      // range says little about who owns the address. The partial symtabs decide by nearest symbol
      // instead, and their answer ends the search.
      if ((file->flags & OBJF_REORDERED) && file->psymtabs) {
        if (partial_symtab *pst = psymtab_of_code(pc, section, msymbol))
          return pst->symtab ? pst->symtab : psymtab_to_symtab(pst);
      }
      // A unit qualifies only if at least one symbol of its global block belongs to the wanted
      // section. This separates units that occupy the same addresses in different sections.
      if (section) {
        bool in_section = false;
        for (symbol *sym : block_symbols(global->dict)) {
          fixup_symbol_section(sym, file);
          if (matching_obj_sections(sym->ginfo.obj_section, section)) {
            in_section = true;
            break;
          }
        }
        if (!in_section) continue;
      }
      best = s;
      best_size = size;
    }
  }
  if (best) return best;
  // No symtab already read holds the address, so the unit may be known only by its partial symtab,
  // which is expanded here. A lookup by address can therefore read in symbols.
  partial_symtab *pst = psymtab_of_code(pc, section, msymbol);
  if (!pst) return nullptr;
  if (pst->readin)
    warning(_("(Internal error: pc %s in read in psymtab, but not in symtab.)\n"),
            paddress(get_objfile_arch(pst->objfile), pc));
  return pst->symtab ? pst->symtab : psymtab_to_symtab(pst);
}

symtab *find_pc_symtab(CORE_ADDR pc) { return find_pc_sect_symtab(pc, find_pc_mapped_section(pc)); }

namespace {

/// The line-table entry that holds an address, over every table of its unit, and where the code
/// it starts ends.
struct line_entry_at {
  const linetable_entry *best = nullptr;
  symtab *best_symtab = nullptr;
  /// The next entry above `best`, else the next table's start, else the unit's end.
  CORE_ADDR end = 0;
};

line_entry_at find_line_entry(symtab *s, CORE_ADDR address) {
  const linetable_entry *best = nullptr, *alt = nullptr;
  symtab *best_symtab = nullptr;
  CORE_ADDR best_end = 0;
  for_each_symtab_of_unit(s, [&](symtab *t) {
    if (!t->linetable || t->linetable->items.empty()) return;
    std::span<linetable_entry> items = t->linetable->items;
    // `alt` is the lowest first entry of a table that starts wholly above the address. It bounds
    // the range even when that table is visited before there is any `best` to compare with.
    if (items[0].pc > address && (!alt || items[0].pc < alt->pc)) alt = &items[0];
    const linetable_entry *item = first_entry_above(*t->linetable, address);
    const linetable_entry *prev = item == items.data() ? nullptr : item - 1;
    if (item == items.data() + items.size()) item = nullptr;
    // At one address a real line wins over the end of a sequence.
    if (prev && prev->line == 0) {
      for (const linetable_entry *e = prev; e > items.data() && (e - 1)->pc == prev->pc; --e)
        if ((e - 1)->line != 0) {
          prev = e - 1;
          break;
        }
    }
    // Across the tables the highest entry at or below the address wins. For address 0x108, a table
    // with entries at 0x100 and 0x110 first gives [0x100, 0x110). A second one with entries at
    // 0x104 and 0x10c then narrows it to [0x104, 0x10c), as an included file's code does within
    // its includer's.
    if (prev && (!best || prev->pc > best->pc ||
                 (prev->pc == best->pc && best->line == 0 && prev->line != 0))) {
      best = prev;
      best_symtab = t;
      // An end taken from an earlier table still bounds the new entry if it lies above it. Only
      // one at or below the new start is dropped, with 0 meaning that no end is known yet.
      if (best_end <= best->pc) best_end = 0;
    }
    if (best && item && item->pc > best->pc && (best_end == 0 || best_end > item->pc))
      best_end = item->pc;
  });

  line_entry_at found{.best = best, .best_symtab = best_symtab};
  if (!best) return found;
  if (best_end && (!alt || best_end < alt->pc))
    found.end = best_end;
  else if (alt)
    found.end = alt->pc;
  else
    found.end = s->blockvector->global_block()->end;
  return found;
}

}  // namespace

symtab_and_line find_pc_sect_line(CORE_ADDR pc, obj_section *section, bool notcurrent) {
  symtab_and_line val;
  val.pspace = current_program_space;
  // A return address may already belong to the line after the call. Stepping back one byte lands
  // inside the call instruction, so callers pass `notcurrent` for such addresses.
  CORE_ADDR address = notcurrent ? pc - 1 : pc;

  if (minimal_symbol *m = lookup_minimal_symbol_by_pc(address);
      m && m->type == mst_solib_trampoline) {
    minimal_symbol *target = lookup_minimal_symbol_text(m->ginfo.name, nullptr);
    // A trampoline is answered with the line of the function it leads to. The comparison of
    // addresses keeps a symbol that resolves to itself from recursing without end.
    if (target && target->ginfo.value.address != m->ginfo.value.address)
      return find_pc_line(target->ginfo.value.address, false);
  }

  symtab *s = find_pc_sect_symtab(address, section);
  if (!s) {
    // Without a symtab the caller gets its own `pc` back, while an address without a line below
    // gives the adjusted one. With `notcurrent` and 0x1005, that is 0x1005 here and 0x1004 there.
    val.pc = pc;
    return val;
  }
  const line_entry_at found = find_line_entry(s, address);
  if (!found.best_symtab || found.best->line == 0) {
    val.pc = address;
    return val;
  }
  val.symtab = found.best_symtab;
  val.line = found.best->line;
  val.pc = found.best->pc;
  val.end = found.end;
  val.is_stmt = found.best->is_stmt;
  val.section = section;
  return val;
}

std::optional<pc_range> find_pc_no_line_range(CORE_ADDR pc) {
  obj_section *section = find_pc_overlay(pc);
  if (pc_in_unmapped_range(pc, section)) pc = overlay_mapped_address(pc, section);
  symtab *s = find_pc_sect_symtab(pc, section);
  if (!s) return std::nullopt;
  const line_entry_at found = find_line_entry(s, pc);
  if (!found.best_symtab || found.best->line != 0) return std::nullopt;
  // Only code that a described function holds: after the end of a sequence may come code that
  // no debugging information covers at all.
  const block *b = block_for_pc_sect(pc, section);
  const symbol *function = b ? block_linkage_function(b) : nullptr;
  if (!function) return std::nullopt;
  const block *body = function->ginfo.value.block;
  pc_range range{.start = std::max(found.best->pc, body->start),
                 .end = std::min(found.end, body->end)};
  if (!(range.start <= pc && pc < range.end)) return std::nullopt;
  return range;
}

symtab_and_line find_pc_line(CORE_ADDR pc, bool notcurrent) {
  obj_section *section = find_pc_overlay(pc);
  if (pc_in_unmapped_range(pc, section)) pc = overlay_mapped_address(pc, section);
  return find_pc_sect_line(pc, section, notcurrent);
}

bool find_pc_line_pc_range(CORE_ADDR pc, CORE_ADDR *start, CORE_ADDR *end) {
  symtab_and_line sal = find_pc_line(pc, false);
  *start = sal.pc;
  *end = sal.end;
  return sal.symtab != nullptr;
}

int find_line_common(const linetable *table, int line, bool *exact) {
  *exact = false;
  if (!table || line <= 0) return -1;
  std::vector<int> &by_line = table->by_line;
  // The index by line is built on first use and rebuilt only when the number of entries differs.
  // Line numbers changed in place under the same count would go unnoticed, so a table has to be
  // final before its first lookup.
  if (by_line.size() != table->items.size()) {
    by_line.resize(table->items.size());
    for (size_t i = 0; i < by_line.size(); ++i) by_line[i] = static_cast<int>(i);
    std::stable_sort(by_line.begin(), by_line.end(),
                     [&](int a, int b) { return table->items[a].line < table->items[b].line; });
  }
  // The first entry of the line, else the first of the smallest line after it; an entry that
  // is no statement does not begin its line.
  auto found = std::partition_point(by_line.begin(), by_line.end(),
                                    [&](int i) { return table->items[i].line < line; });
  while (found != by_line.end() && !table->items[*found].is_stmt) ++found;
  if (found == by_line.end()) return -1;
  *exact = table->items[*found].line == line;
  return *found;
}

namespace {

/// Where a line was found: its entry, or else that of the smallest line after it.
struct line_match {
  symtab *file;
  int index;  ///< -1 for none
  bool exact;
};

/// The other tables of the same source file (by its full name, when it has one) may hold the
/// line, or a closer line after it; the units of that file not yet read are read first.
line_match search_other_symtabs(symtab *file, int line, line_match best) {
  int best_line = best.index >= 0 ? file->linetable->items[best.index].line : 0;
  for (objfile *o : all_objfiles()) {
    // Units not yet read have no line table to search, so every partial symtab with this file name
    // is expanded before the symtabs are scanned. A line without an exact match in its own table
    // therefore costs symbol reading.
    for (partial_symtab *pst = o->psymtabs; pst; pst = pst->next)
      if (!pst->readin && filename_cmp(pst->filename, file->filename) == 0) psymtab_to_symtab(pst);
  }
  // A copy: finding another symtab's full name may replace this one's.
  const char *found = symtab_to_fullname(file);
  const std::optional<std::string> fullname =
      found ? std::optional<std::string>(found) : std::nullopt;
  for (objfile *o : all_objfiles()) {
    for (symtab *s = o->symtabs; s; s = s->next) {
      if (filename_cmp(file->filename, s->filename) != 0) continue;
      if (fullname) {
        const char *other = symtab_to_fullname(s);
        if (other && filename_cmp(fullname->c_str(), other) != 0) continue;
      }
      bool exact = false;
      int index = find_line_common(s->linetable, line, &exact);
      if (index < 0) continue;
      if (exact) return {s, index, true};
      // Only a strictly smaller line replaces the best so far, so the caller's own table wins a
      // tie. The search still goes on, since a later table may hold the line exactly.
      if (best_line == 0 || s->linetable->items[index].line < best_line) {
        best_line = s->linetable->items[index].line;
        best = {s, index, false};
      }
    }
  }
  return best;
}

}  // namespace

symtab *find_line_symtab(symtab *file, int line, int *index, bool *exact_match) {
  line_match match{file, -1, false};
  match.index = find_line_common(file->linetable, line, &match.exact);
  // An exact match in the given table ends the search there, even if other tables of the same file
  // have the line too. Callers that want all of them use `expand_line_sal`.
  if (!match.exact) match = search_other_symtabs(file, line, match);
  if (match.index < 0) return nullptr;
  if (index) *index = match.index;
  if (exact_match) *exact_match = match.exact;
  return match.file;
}

bool find_line_pc(symtab *file, int line, CORE_ADDR *pc) {
  *pc = 0;
  if (!file) return false;
  int index;
  bool exact;
  // An inexact match counts as success: the address is then that of the next line with code, and
  // `exact` is not passed on.
  symtab *found = find_line_symtab(file, line, &index, &exact);
  if (!found) return false;
  *pc = found->linetable->items[index].pc;
  return true;
}

bool find_line_pc_range(const symtab_and_line &sal, CORE_ADDR *start, CORE_ADDR *end) {
  CORE_ADDR startaddr = sal.pc;
  if (startaddr == 0 && !find_line_pc(sal.symtab, sal.line, &startaddr)) return false;
  symtab_and_line found = find_pc_sect_line(startaddr, sal.section, false);
  *start = found.pc;
  *end = found.line == sal.line ? found.end : found.pc;
  return true;
}

symtabs_and_lines expand_line_sal(const symtab_and_line &sal) {
  // A position that already has an address, or lacks a file or line, is returned as it is.
  if (!sal.symtab || sal.line == 0 || sal.pc != 0) return {sal};
  const char *filename = sal.symtab->filename;
  for (objfile *o : all_objfiles()) {
    for (partial_symtab *pst = o->psymtabs; pst; pst = pst->next)
      if (!pst->readin && filename_cmp(pst->filename, filename) == 0) psymtab_to_symtab(pst);
  }
  const char *fullname = symtab_to_fullname(sal.symtab);

  symtabs_and_lines found;
  auto append_exact = [&](int line, symtab **best_symtab, int *best_line) {
    bool exact = false;
    for (objfile *o : all_objfiles()) {
      for (symtab *s = o->symtabs; s; s = s->next) {
        if (filename_cmp(filename, s->filename) != 0 || !s->linetable) continue;
        if (fullname) {
          const char *other = symtab_to_fullname(s);
          if (other && filename_cmp(fullname, other) != 0) continue;
        }
        for (const linetable_entry &item : s->linetable->items) {
          if (!item.is_stmt) continue;
          if (item.line == line) {
            exact = true;
            symtab_and_line location;
            location.pspace = current_program_space;
            location.symtab = s;
            location.line = line;
            location.pc = item.pc;
            // Each statement entry of the line is collected, since one line may have code in
            // several places, such as template instances or inlined copies. Larger lines are noted
            // only until the first exact hit.
            found.push_back(location);
          } else if (!exact && item.line > line && (*best_line == 0 || item.line < *best_line)) {
            *best_line = item.line;
            *best_symtab = s;
          }
        }
      }
    }
    return exact;
  };
  symtab *best_symtab = nullptr;
  int best_line = 0;
  if (!append_exact(sal.line, &best_symtab, &best_line) && best_line) {
    symtab *ignored = nullptr;
    int ignored_line = 0;
    append_exact(best_line, &ignored, &ignored_line);
  }

  std::vector<block *> blocks;
  for (const symtab_and_line &location : found)
    blocks.push_back(block_for_pc_sect(location.pc, location.section));
  // Of the positions in one block only the first is kept.
  std::unordered_set<const block *> seen;
  symtabs_and_lines kept;
  // A loop header may have entries at 0x100 and 0x130 in the same block, and only the first found
  // is kept. Positions for which no block is known cannot be compared, so all of them stay.
  for (size_t i = 0; i < found.size(); ++i)
    if (!blocks[i] || seen.insert(blocks[i]).second) kept.push_back(found[i]);
  return kept;
}

CORE_ADDR find_function_start_pc(zoxarch *arch, CORE_ADDR pc, obj_section *section) {
  // For an overlay that is not mapped, the prologue is analysed at the unmapped address and the
  // result is converted back, so that callers see mapped addresses throughout.
  if (section_is_overlay(section) && !section_is_mapped(section))
    pc = overlay_unmapped_address(pc, section);
  pc += zoxarch_deprecated_function_start_offset(arch);
  pc = zoxarch_skip_prologue(arch, pc);
  if (section_is_overlay(section) && !section_is_mapped(section))
    pc = overlay_mapped_address(pc, section);
  return pc;
}

symtab_and_line find_function_start_sal(symbol *function, bool funfirstline) {
  block *b = function->ginfo.value.block;
  objfile *file = lookup_objfile_from_block(b);
  zoxarch *arch = file ? get_objfile_arch(file) : nullptr;
  CORE_ADDR pc = b->start;
  fixup_symbol_section(function, file);
  obj_section *section = function->ginfo.obj_section;
  if (funfirstline) pc = find_function_start_pc(arch, pc, section);

  symtab_and_line sal = find_pc_sect_line(pc, section, false);
  // Skipping the prologue may stop in the middle of a line, and the start of the next is used if
  // it is still in the function. With 0x10a inside a line [0x108, 0x114), the result is 0x114. The
  // lookup is repeated so that `sal` describes the new address.
  if (sal.pc != pc && b->start <= sal.end && sal.end < b->end) {
    pc = sal.end;
    sal = find_pc_sect_line(pc, section, false);
  }
  if (funfirstline && arch && zoxarch_skip_main_prologue_p(arch) &&
      std::string_view(function->ginfo.name) == "main") {
    pc = zoxarch_skip_main_prologue(arch, pc);
    sal = find_pc_sect_line(pc, section, false);
  }
  if (funfirstline && !sal.symtab) {
    pc = skip_prologue_using_lineinfo(pc, function->symtab);
    sal = find_pc_sect_line(pc, section, false);
  }
  symbol *inlined = nullptr;
  // Each inlined block on the way out overwrites `inlined`, so the outermost one before the real
  // function remains. Its symbol's line and file are then reported in place of those of the
  // inlined body, while the address is unaffected.
  for (block *inner = block_for_pc_sect(sal.pc, section); inner; inner = inner->superblock) {
    if (block_inlined_p(inner))
      inlined = inner->function;
    else if (inner->function)
      break;
  }
  if (inlined && inlined->line) {
    sal.line = static_cast<int>(inlined->line);
    sal.symtab = inlined->symtab;
  }
  sal.pc = pc;
  sal.pspace = file ? file->pspace : current_program_space;
  return sal;
}

CORE_ADDR skip_prologue_using_lineinfo(CORE_ADDR func_addr, symtab *file) {
  partial_function function;
  if (!file || !file->linetable || !find_pc_partial_function(func_addr, &function))
    return func_addr;
  CORE_ADDR start = function.start, end = function.end;
  for (const linetable_entry &item : file->linetable->items) {
    if (item.line > 0 && start <= item.pc && item.pc < end) return item.pc;
  }
  return func_addr;
}

CORE_ADDR skip_prologue_using_sal(zoxarch *arch, CORE_ADDR func_addr) {
  partial_function function;
  if (!find_pc_partial_function(func_addr, &function)) return 0;
  CORE_ADDR start = function.start + zoxarch_deprecated_function_start_offset(arch);
  CORE_ADDR end = function.end;
  symtab_and_line prologue = find_pc_line(start, false);
  if (prologue.line == 0) return prologue.end < end ? prologue.end : prologue.pc;
  if (prologue.symtab->language != language_asm && prologue.symtab->linetable) {
    std::span<linetable_entry> items = prologue.symtab->linetable->items;
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].pc != prologue.pc || items[i].line == 0) continue;
      if (i + 1 < items.size() && items[i + 1].line != 0 && items[i + 1].pc == start) return start;
      break;
    }
  }
  // One line spans the whole function, so the table says nothing about where the prologue ends.
  // The caller gets 0, as it does for an unknown function.
  if (prologue.end >= end) return 0;
  while (prologue.end < end) {
    symtab_and_line next = find_pc_line(prologue.end, false);
    if (next.line == 0 || next.line >= prologue.line) break;
    bool into_inlined = false;
    for (block *b = block_for_pc(prologue.end); b; b = b->superblock) {
      if (block_inlined_p(b)) {
        into_inlined = true;
        break;
      }
      if (b->function) break;
    }
    // Code of an inlined function already belongs to the body, even though its line may well be
    // smaller than that of the opening line.
    if (into_inlined) break;
    prologue = next;
  }
  return prologue.end < end ? prologue.end : prologue.pc;
}

bool in_prologue(zoxarch *arch, CORE_ADDR pc, CORE_ADDR func_start) {
  partial_function function;
  if (!find_pc_partial_function(pc, &function)) {
    // With neither a function nor a start to go by, the answer is the cautious one, that the frame
    // may not be set up yet.
    if (func_start == 0) return true;
    return func_start <= pc && pc < zoxarch_skip_prologue(arch, func_start);
  }
  CORE_ADDR start = function.start, end = function.end;
  symtab_and_line sal = find_pc_line(start, false);
  // The first line is taken as the prologue only if it ends strictly inside the function. In
  // [0x100, 0x180) with a first line up to 0x10c, address 0x108 is in the prologue and 0x10c is
  // not. Otherwise the architecture's own analysis decides.
  if (sal.line && start < sal.end && sal.end < end) return start <= pc && pc < sal.end;
  return start <= pc && pc < zoxarch_skip_prologue(arch, start);
}
