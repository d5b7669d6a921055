// Garbage collection of sections: mark from the roots along relocations, then sweep.

#include "quv/elf/link/gc.h"

#include "pallum/scope.h"
#include "pallum/text.h"
#include "quv/core/intl.h"
#include "quv/elf/link/dynamic.h"
#include "quv/elf/link/eh_frame.h"
#include "quv/elf/link/elf_link.h"
#include "quv/elf/sections.h"

namespace {

// Finds the input sections that the output can do without and excludes them. quv_elf_gc_sections
// flags the roots with SEC_KEEP, parses the exception frames, and has a section_marker walk from
// each root along relocations, setting gc_mark on what it reaches. The sweep then excludes
// sections left unmarked, and symbols defined in them are hidden. The last functions turn the
// counts of GOT uses into offsets and run the final link.
class section_marker {
public:
  section_marker(quv_link_info &info, elf_gc_mark_hook_fn hook) : info_(info), hook_(hook) {}

  // Marks all that can be reached from the root, with a list of pending sections in place of
  // recursion. False means that the symbols or relocations of some section could not be had.
  bool mark_from(quv_section *root) {
    // The walk returns to an input again and again.
    const scoped_restore keeping(info_.keep_memory, true);
    reach(root);
    for (;;) {
      // Following a section may add requests through keep_sections_bounded_by, so they are taken
      // up on every turn and before the test for an empty list; otherwise those of the last
      // section would be missed.
      for (quv_section *requested : std::exchange(elf_hash_table(info_).gc_requests, {})) {
        reach(requested);
      }
      if (pending_.empty()) return true;
      quv_section *section = pending_.back();
      pending_.pop_back();
      if (!follow(section)) return false;
    }
  }

private:
  void reach(quv_section *section) {
    // The mark is set before the section is queued, so a section is queued at most once and cycles
    // of references end.
    if (section == nullptr || std::exchange(section->gc_mark, true)) return;
    // Sections of shared objects and of inputs that are not ELF are marked but not followed.
    if (elf_has_tdata(section->owner) && !elf_is_shared_object(section->owner) &&
        elf_data(section) != nullptr) {
      pending_.push_back(section);
    }
  }

  bool follow(quv_section *section) {
    // One link is enough: the next member is followed in its turn and reaches the one after it.
    reach(elf_rare_data(section).next_in_group);
    // Exception frames refer to all code, so each is followed only from the code it describes.
    quv_section *frames = elf_tdata(section->owner)->eh_frame_section;
    if ((section->flags & SEC_RELOC) && section != frames) {
      if (!select(section)) return false;
      for (const elf_internal_rela &reloc : cookie_.rels) follow(section, reloc);
    }
    if (frames == nullptr || elf_rare_data(section).fde_list == nullptr) return true;
    // This replaces the relocations in cookie_, so the section's own must be done with by now.
    if (!select(frames)) return false;
    _quv_elf_gc_mark_fdes(section, cookie_.rels, [&](auto &reloc) { follow(frames, reloc); });
    return true;
  }

  void follow(quv_section *section, const elf_internal_rela &reloc) {
    reach(_quv_elf_gc_mark_rsec(info_, section, hook_, cookie_, reloc));
  }

  // Loads the symbols of the section's owner and then the section's relocations into cookie_, in
  // place of those selected before.
  bool select(quv_section *section) {
    return cookie_.open(info_, section->owner) && cookie_.select(section);
  }

  quv_link_info &info_;
  elf_gc_mark_hook_fn hook_;
  // Sections that are marked but not yet followed.
  std::vector<quv_section *> pending_;
  // Shared by all steps of the walk. Nothing may select another section while its relocations are
  // being gone through, which is why reach only queues.
  elf_reloc_cookie cookie_;
};

/// Calls `visit(section)` for each section of each ELF input, until it answers false.
template <class Visitor>
bool for_each_input_section(const quv_link_info &info, Visitor visit) {
  for (const quv *input : quv_link_inputs(info)) {
    if (!elf_has_tdata(input)) continue;
    for (quv_section *section : quv_sections(input)) {
      if (!visit(section)) return false;
    }
  }
  return true;
}

// Must run before marking, since the marker finds an input's frames through eh_frame_section.
void parse_exception_frames(quv_link_info &info) {
  _quv_elf_begin_eh_frame_parsing(info);
  for (quv *input : quv_link_inputs(info)) {
    quv_section *frames =
        elf_has_tdata(input) ? quv_get_section_by_name(input, ".eh_frame") : nullptr;
    elf_reloc_cookie cookie;
    if (frames == nullptr || !cookie.open(info, input) || !cookie.select(frames)) continue;
    _quv_elf_parse_eh_frame(input, info, frames, cookie);
    // Frames that were not parsed are not recorded, and the marker then treats their section like
    // any other, following all its relocations once it is reached.
    if (frames->sec_info_type == SEC_INFO_EH_FRAME) elf_tdata(input)->eh_frame_section = frames;
  }
  _quv_elf_end_eh_frame_parsing(info);
}

/// A reference to "__start_NAME" or "__stop_NAME" is a use of every section called NAME.
void keep_sections_bounded_by(quv_link_info &info, elf_link_hash_entry *entry) {
  std::string_view name = entry->string;
  // For "__start_foo" this leaves "foo"; a bare "__start_" leaves nothing and is ignored. The
  // entry's mark ensures that the inputs are searched once for each symbol.
  if (entry->gc_mark || !(consume(name, "__start_") || consume(name, "__stop_")) || name.empty()) {
    return;
  }
  entry->gc_mark = true;
  for (const quv *input : quv_link_inputs(info)) {
    for (quv_section *section = quv_get_section_chain_by_name(input, name); section != nullptr;
         section = section->next_with_same_name) {
      section->flags |= SEC_KEEP;
      // The flag alone would not do, as the pass over the roots may already be beyond this
      // section; the request brings it into the walk now under way.
      if (!(section->flags & SEC_EXCLUDE)) elf_hash_table(info).gc_requests.push_back(section);
    }
  }
}

// Such sections are marked only during the sweep, without being followed, so a debugging section
// does not keep the code it refers to.
bool is_kept_regardless(const quv_section *section) {
  return (section->flags & (SEC_DEBUGGING | SEC_LINKER_CREATED)) ||
         !(section->flags & (SEC_ALLOC | SEC_LOAD | SEC_RELOC)) ||
         elf_section_type(section) == SHT_NOTE;
}

bool sweep_section(const elf_backend_data &backend, quv_link_info &info, quv_section *section) {
  // A group's own section shares the fate of its first member, and one without members is not
  // marked.
  if (section->flags & SEC_GROUP) {
    const quv_section *first_member = elf_rare_data(section).next_in_group;
    section->gc_mark = first_member != nullptr && first_member->gc_mark;
  } else if (is_kept_regardless(section)) {
    section->gc_mark = true;
  }
  // Sections excluded earlier are neither reported nor passed to the back end's hook.
  if (section->gc_mark || (section->flags & SEC_EXCLUDE)) return true;

  section->flags |= SEC_EXCLUDE;
  if (info.print_gc_sections && section->size != 0) {
    _quv_error_handler(_("Removing unused section '%s' in file '%B'"), section->owner,
                       section->name);
  }
  if (backend.gc_sweep_hook == nullptr || !(section->flags & SEC_RELOC) ||
      section->reloc_count == 0 || quv_is_abs_section(section->output_section)) {
    return true;
  }
  std::vector<elf_internal_rela> buffer;
  const auto relocs = _quv_elf_link_read_relocs(section->owner, section, buffer, false);
  return relocs && backend.gc_sweep_hook(section->owner, info, section, *relocs);
}

// Has to follow the sweep, which still marks sections that are kept regardless; before it, their
// symbols would be hidden too.
void sweep_symbols(const elf_backend_data &backend, quv_link_info &info) {
  elf_link_hash_traverse(info, [&](elf_link_hash_entry *entry) {
    if (entry->is_defined() && !entry->def.section->gc_mark &&
        !elf_is_shared_object(entry->def.section->owner)) {
      backend.hide_symbol(info, entry, true);
    }
  });
}

}  // namespace

bool quv_elf_gc_sections(quv *output, quv_link_info &info) {
  const elf_backend_data &backend = elf_backend(output);
  // Being unable to collect is no failure: the link goes on with all its sections.
  if (!backend.can_gc_sections || !is_elf_hash_table(info)) {
    _quv_error_handler(_("Warning: gc-sections option ignored"));
    return true;
  }
  backend.gc_keep(info);
  parse_exception_frames(info);
  if (!elf_gc_prune_virtual_tables(info)) return false;
  if (elf_hash_table(info).dynamic_sections_made) {
    elf_link_hash_traverse(info, [&](auto *entry) { backend.gc_mark_dynamic_ref(entry, info); });
  }

  section_marker marker(info, backend.gc_mark_hook);
  const auto mark_root = [&](quv_section *section) {
    // Only sections with SEC_KEEP and without SEC_EXCLUDE are roots; for the rest the visitor
    // answers true to go on.
    return (section->flags & (SEC_KEEP | SEC_EXCLUDE)) != SEC_KEEP || marker.mark_from(section);
  };
  const auto mark_extra = backend.gc_mark_extra_sections;
  // The order matters: the sweep may start only when the roots and the back end's extra sections
  // are marked, and a failure in marking stops before anything is excluded.
  if (!for_each_input_section(info, mark_root) ||
      (mark_extra != nullptr && !mark_extra(info, backend.gc_mark_hook)) ||
      !for_each_input_section(info, [&](auto *one) { return sweep_section(backend, info, one); })) {
    return false;
  }
  sweep_symbols(backend, info);
  // Hiding symbols may take some out of the dynamic table, so the numbers are given out again
  // afterwards.
  _quv_elf_link_renumber_dynsyms(output, info);
  return true;
}

// Each call has its own pending list and cookie, but the marks and requests are shared with any
// other walk.
bool _quv_elf_gc_mark(quv_link_info &info, quv_section *section, elf_gc_mark_hook_fn hook) {
  return section_marker(info, hook).mark_from(section);
}

// Gives the hook either a link symbol or a local one, with null for the other;
// _quv_elf_gc_mark_hook tells the cases apart by that. A relocation without a symbol leads
// nowhere.
quv_section *_quv_elf_gc_mark_rsec(quv_link_info &info, quv_section *section,
                                   elf_gc_mark_hook_fn hook, const elf_reloc_cookie &cookie,
                                   const elf_internal_rela &reloc) {
  const size_t index = cookie.symbol_index(reloc);
  if (index == STN_UNDEF) return nullptr;
  if (const elf_internal_sym *sym = cookie.local_symbol(reloc)) {
    return hook(section, info, reloc, nullptr, sym);
  }
  elf_link_hash_entry *entry = elf_global_symbol(cookie.owner, index);
  return entry != nullptr ? hook(section, info, reloc, entry, nullptr) : nullptr;
}

quv_section *_quv_elf_gc_mark_hook(quv_section *section, quv_link_info &info,
                                   const elf_internal_rela &, elf_link_hash_entry *entry,
                                   const elf_internal_sym *sym) {
  if (entry == nullptr) return quv_section_from_elf_index(section->owner, sym->st_shndx);
  if (entry->is_defined()) return entry->def.section;
  if (entry->type == quv_link_hash_common) return entry->common.section;
  // An undefined symbol has no section to answer, but it may name the bounds of some, which are
  // then requested separately.
  if (entry->is_undefined()) keep_sections_bounded_by(info, entry);
  return nullptr;
}

void _quv_elf_gc_keep(quv_link_info &info) {
  for (const char *name : info.gc_roots) {
    const elf_link_hash_entry *root = elf_link_hash_lookup(info, name, false, false, true);
    // Roots that are not defined are passed over in silence.
    if (root != nullptr && root->is_defined() && !quv_is_const_section(root->def.section)) {
      root->def.section->flags |= SEC_KEEP;
    }
  }
}

void quv_elf_gc_mark_dynamic_ref_symbol(elf_link_hash_entry *entry, quv_link_info &info) {
  // In output that is not an executable, other modules may use any visible symbol defined here, so
  // its section must stay even if nothing in this link refers to it.
  const bool exported = !info.executable && entry->defined_regular && !entry->is_invisible();
  if (entry->is_defined() && !quv_is_const_section(entry->def.section) &&
      (entry->referenced_dynamic || exported)) {
    entry->def.section->flags |= SEC_KEEP;
  }
}

// Replaces counts with offsets in place, so it must run only once, after the counts are final.
// With a header of 24 bytes, no separate want_got_plt and entries of 8, the counts 2, 0 and 1
// become 24, elf_no_offset and 32. Local symbols are placed first, input by input, then link
// symbols.
bool quv_elf_gc_common_finalize_got_offsets(quv *output, quv_link_info &info) {
  if (!is_elf_hash_table(info)) return false;
  const elf_backend_data &backend = elf_backend(output);
  quv_vma next_offset = backend.want_got_plt ? 0 : backend.got_header_size;
  const auto place = [&](quv_signed_vma uses, elf_link_hash_entry *entry, quv *input,
                         size_t index) {
    if (uses <= 0) return elf_no_offset;
    return std::exchange(next_offset,
                         next_offset + backend.got_elt_size(output, info, entry, input, index));
  };
  for (quv *input : quv_link_inputs(info)) {
    // Inputs that never made their extras have no local counts, and asking this way does not make
    // them.
    if (!elf_has_tdata(input) || elf_tdata(input)->extras_if_made() == nullptr) continue;
    std::vector<quv_signed_vma> &locals = elf_tdata(input)->extras().local_got;
    for (size_t i = 0; i < locals.size(); ++i) locals[i] = place(locals[i], nullptr, input, i);
  }
  elf_link_hash_traverse(info, [&](elf_link_hash_entry *entry) {
    entry->got_use.offset = place(entry->got_use.refcount, entry, nullptr, 0);
  });
  return true;
}

bool quv_elf_gc_common_final_link(quv *output, quv_link_info &info) {
  return quv_elf_gc_common_finalize_got_offsets(output, info) && quv_elf_final_link(output, info);
}
