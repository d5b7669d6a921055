#include "quv/elf/link/final/final_link.h"

#include "quv/core/intl.h"
#include "quv/core/target.h"
#include "quv/elf/link/dynamic.h"
#include "quv/elf/link/eh_frame.h"
#include "quv/elf/link/elf_link.h"
#include "quv/elf/output.h"
#include "quv/elf/segments.h"

namespace {

/// The output's attributes are the merged ones, not the inputs' sections joined together.
/// Answers the section that is to hold them, if any.
quv_section *reserve_attributes(quv *output) {
  const char *backend_name = elf_backend(output).obj_attrs_section;
  quv_section *holder = nullptr;
  for (quv_section *section : quv_sections(output)) {
    const std::string_view name = section->name;
    if (name != ".gnu.attributes" && (backend_name == nullptr || name != backend_name)) continue;
    for (quv_link_order *order : quv_link_orders(section)) {
      if (order->is_indirect()) order->section->flags &= ~SEC_HAS_CONTENTS;
    }
    if (const quv_size_type size = quv_elf_obj_attr_size(output); size != 0) {
      section->size = size;
      section->map_head.link_order = nullptr;
      holder = section;
    } else {
      section->flags |= SEC_EXCLUDE;
    }
  }
  return holder;
}

void move_symbols_of_merged_sections(quv_link_info &info) {
  if (info.relocatable || elf_hash_table(info).merge_state.groups.empty()) return;
  elf_link_hash_traverse(info, [](elf_link_hash_entry *entry) {
    if (!entry->is_defined() || entry->def.section->sec_info_type != SEC_INFO_MERGE) return;
    auto &[section, value] = entry->def;
    value = _quv_merged_section_offset(
        section, static_cast<sec_merge_input *>(elf_rare_data(section).sec_info), value);
  });
}

bool lay_out_file(elf_final_link_state &state, bool has_symbols) {
  quv *output = state.output;
  for (quv_section *section : quv_sections(output)) {
    for (quv_link_order *order : quv_link_orders(section)) {
      if (order->is_indirect()) order->section->linker_mark = true;
    }
    elf_link_count_relocs(state, section);
    if (!(section->flags & SEC_ALLOC) && !section->user_set_vma) section->vma = 0;
  }
  move_symbols_of_merged_sections(state.info);

  // Sections are numbered with a symbol table only if there seem to be symbols.
  output->symcount = has_symbols ? 1 : 0;
  if (!_quv_elf_compute_section_file_positions(output, &state.info)) return false;
  output->symcount = 0;
  for (quv_section *section : quv_sections(output)) {
    _quv_elf_link_size_reloc_section(output, section);
  }
  return _quv_elf_assign_file_positions_for_relocs(output);
}

void measure_tls_segment(elf_link_hash_table &table) {
  const quv_section *first = table.tls_section;
  if (first == nullptr) return;
  quv_vma end = first->vma;
  for (const quv_section *section = first;
       section != nullptr && (section->flags & SEC_THREAD_LOCAL); section = section->next) {
    // An uninitialised section takes no room in the image, so it may claim to have no size.
    const quv_link_order *last = section->map_tail.link_order;
    const bool sizeless = section->size == 0 && !(section->flags & SEC_HAS_CONTENTS);
    end = section->vma + (sizeless && last != nullptr ? last->offset + last->size : section->size);
  }
  table.tls_segment_size = align_up(end, quv_vma{1} << first->alignment_power) - first->vma;
}

/// An input of the other ELF class is relocated on its own, against final addresses: nothing was
/// set aside for it (dynamic relocations, GOT entries), so a shared object cannot take its
/// relocations without being wrong wherever it is loaded.
bool check_other_class_piece(const elf_final_link_state &state, const quv_section *piece) {
  if (!state.info.shared || !(piece->flags & SEC_ALLOC) || piece->reloc_count == 0) return true;
  _quv_error_handler(_("%B: %A: an ELF%u shared object cannot take the relocations of an ELF%u "
                       "input"),
                     piece->owner, piece, elf_sizes(state.output).arch_size,
                     elf_sizes(piece->owner).arch_size);
  return quv_fail(quv_error_wrong_format);
}

bool write_order(elf_final_link_state &state, quv_section *section, quv_link_order &order) {
  // The linker's own relocations and data may land on an input section's bytes.
  if (order.is_reloc()) return state.runs.send() && elf_reloc_link_order(state, section, order);
  quv *input = order.is_indirect() ? order.section->owner : nullptr;
  // An input is linked whole when the first of its sections comes up; only such an input is
  // marked, so the checks below have been passed for the rest of its sections.
  if (input != nullptr && input->output_has_begun) return true;
  if (!elf_has_tdata(input) ||
      elf_header(input).e_ident[EI_CLASS] != elf_sizes(state.output).elfclass) {
    if (elf_has_tdata(input) && !check_other_class_piece(state, order.section)) return false;
    return state.runs.send() && _quv_default_link_order(state.output, state.info, section, order);
  }
  if (!elf_link_input_object(state, input)) return false;
  input->output_has_begun = true;
  return true;
}

/// Whether an input section may follow the order of another's: one flag of each input answers
/// for all its sections, where asking each section would visit every one of the link's.
bool has_link_order_sections(const quv_link_info &info) {
  for (const quv *input : quv_link_inputs(info)) {
    if (elf_has_tdata(input) && (elf_tdata(input)->section_header_flags & SHF_LINK_ORDER))
      return true;
  }
  return false;
}

bool write_contents(elf_final_link_state &state) {
  if (has_link_order_sections(state.info)) {
    for (quv_section *section : quv_sections(state.output)) {
      if (!elf_fix_link_order(state.output, section)) return false;
    }
  }
  for (quv *input : quv_link_inputs(state.info)) input->output_has_begun = false;
  for (quv_section *section : quv_sections(state.output)) {
    for (quv_link_order *order : quv_link_orders(section)) {
      if (!write_order(state, section, *order)) return false;
    }
  }
  return !state.runs.failed() && state.runs.send();
}

bool write_link_symbols(elf_final_link_state &state, bool local) {
  const bool written = elf_link_output_extsyms(state, local);
  const elf_backend_data &backend = elf_backend(state.output);
  const auto extra_symbols = local ? backend.output_arch_local_syms : backend.output_arch_syms;
  const auto writer = [&](const char *name, elf_internal_sym &sym, quv_section *section,
                          elf_link_hash_entry *entry) {
    return state.symbols.add(name, sym, section, entry);
  };
  return written && (extra_symbols == nullptr || extra_symbols(state.output, state.info, writer));
}

bool finish_symbols(elf_final_link_state &state) {
  if (!write_link_symbols(state, true)) return false;
  elf_tdata(state.output)->symtab_hdr.sh_info = state.symbols.next_index();
  if (!elf_link_output_local_dynsyms(state) || !write_link_symbols(state, false) ||
      !state.symbols.write()) {
    return false;
  }
  for (quv_section *section : quv_sections(state.output)) {
    elf_link_adjust_relocs(state.output, section);
  }
  return true;
}

bool write_groups(elf_final_link_state &state) {
  for (const auto &[group, signature] : state.global_signatures) {
    elf_data(group)->this_hdr.sh_info = signature->output_index;
  }
  for (quv_section *section : quv_sections(state.output)) {
    if (!quv_elf_set_group_contents(state.output, section)) return false;
  }
  return true;
}

bool write_generated_sections(elf_final_link_state &state, quv_section *attributes) {
  quv *output = state.output;
  quv_link_info &info = state.info;
  stabs_link_state &stabs = elf_hash_table(info).stabs_state;
  return elf_link_finish_dynamic(output, info) && (!info.relocatable || write_groups(state)) &&
         (stabs.stabstr == nullptr || _quv_write_stab_strings(output, stabs)) &&
         (!info.eh_frame_hdr || _quv_elf_write_section_eh_frame_hdr(output, info)) &&
         (attributes == nullptr ||
          quv_set_section_contents(output, attributes, quv_elf_obj_attr_contents(output), 0));
}

}  // namespace

bool quv_elf_final_link(quv *output, quv_link_info &info) {
  if (!is_elf_hash_table(info)) return false;
  if (info.shared) output->flags |= DYNAMIC;
  elf_link_hash_table &table = elf_hash_table(info);
  elf_final_link_state state{info, output, {output, info}};
  if (table.dynamic_sections_made) {
    state.dynsym_section = elf_dynamic_section(info, ".dynsym");
    state.hash_section = elf_dynamic_section(info, ".hash");
    state.versym_section = elf_dynamic_section(info, ".gnu.version");
  }

  quv_section *attributes = reserve_attributes(output);
  const bool has_symbols = info.strip != strip_all || state.keeps_relocs();
  if (!lay_out_file(state, has_symbols)) return false;
  if (has_symbols && !elf_link_output_section_symbols(state)) return false;
  measure_tls_segment(table);
  if (!write_contents(state)) return false;
  // The dynamic sections are made on the first input object of the output's format; a shared
  // object without them could not be loaded, nor read as one.
  if (info.shared && !table.dynamic_sections_made) {
    _quv_error_handler(_("%B: cannot make a shared object: no input object is of its format %s"),
                       output, quv_get_target(output));
    return quv_fail(quv_error_wrong_format);
  }
  if (!finish_symbols(state) || !write_generated_sections(state, attributes)) {
    return false;
  }
  elf_tdata(output)->linker = true;
  return true;
}
