// The relocation sections of an output that keeps relocations.
//
// An output section has one table for its own form of relocation and may have a second for the
// other form. Its `rel_hashes` has a slot for each record of the first and then of the second.

#include "quv/core/intl.h"
#include "quv/elf/link/final/final_link.h"
#include "quv/elf/symbols.h"

namespace {

/// One of an output section's two tables.
class reloc_table {
public:
  // Objects of this class are short-lived views. `count_` refers to the counter in the output
  // section's data, so each new object appends where the last one stopped. Passing `second`
  // requires that `rel_hdr2` exists.
  reloc_table(quv *output, quv_section *section, bool second)
      : output_(output), sizes_(elf_sizes(output)), data_(*elf_data(section)),
        written_(elf_output_data(section)),
        header_(second ? *elf_rare_data(data_).rel_hdr2 : elf_rel_hdr_to_write(section)),
        count_(second ? written_.rel_count2 : written_.rel_count),
        first_slot_(second ? elf_entry_count(elf_rel_hdr(section)) : 0) {}

  bool has_addends() const { return header_.sh_entsize == sizes_.sizeof_rela; }
  // `count_` is the number of records written so far, while the header's size gives the capacity
  // fixed when the table was allocated.
  bool has_room(size_t count) const { return count_ + count <= elf_entry_count(header_); }

  // A null `entry` means that the record's symbol index is already final. Otherwise the slot
  // remembers whose index `fill_in_symbol_indexes` must put in later.
  void append(const elf_internal_rela *relocs, elf_link_hash_entry *entry) {
    written_.rel_hashes[first_slot_ + count_] = entry;
    store(count_++, relocs);
  }

  // Runs once the link symbols have their output indexes. Records with a null slot are left as
  // written; the others are read back, given the symbol's index with their type unchanged, and
  // stored in place.
  void fill_in_symbol_indexes() {
    std::vector<elf_internal_rela> relocs(sizes_.int_rels_per_ext_rel);
    const auto swap_in = has_addends() ? sizes_.swap_reloca_in : sizes_.swap_reloc_in;
    for (size_t i = 0; i < count_; ++i) {
      const elf_link_hash_entry *entry = written_.rel_hashes[first_slot_ + i];
      if (entry == nullptr) continue;
      // By now the writing of symbols must have replaced the `elf_index_wanted` mark with a real
      // index.
      quv_assert(entry->output_index >= 0);
      swap_in(output_, record(i), relocs.data());
      relocs[0].r_info = sizes_.r_info(entry->output_index, sizes_.r_type(relocs[0].r_info));
      store(i, relocs.data());
    }
  }

private:
  mutable_byte_span record(size_t index) const {
    return {header_.contents + index * header_.sh_entsize, header_.sh_entsize};
  }
  void store(size_t index, const elf_internal_rela *relocs) {
    (has_addends() ? sizes_.swap_reloca_out : sizes_.swap_reloc_out)(output_, relocs,
                                                                     record(index));
  }

  // The order of these members matters: the initialiser of `header_` reads `data_`, and that of
  // `count_` reads `written_`.
  quv *output_;
  const elf_size_info &sizes_;
  elf_section_data &data_;
  elf_section_output_data &written_;
  elf_internal_shdr &header_;
  unsigned &count_;
  // The second table's slots start after the full capacity of the first, not after its records
  // written so far. If the first has room for 5 records, record 0 of the second uses slot 5.
  size_t first_slot_;
};

// Adds the relocations that one input section brings to the counts of its output section, split by
// the form of their table.
void count_input_relocs(elf_final_link_state &state, quv_section *section, quv_section *piece) {
  if (!elf_has_tdata(piece->owner)) return;
  const elf_backend_data &backend = elf_backend(state.output);
  elf_section_output_data *data = &elf_output_data(section);
  const auto add = [&](const elf_internal_shdr &header, size_t count) {
    const bool is_rela = header.sh_entsize != backend.size_info->sizeof_rel;
    // A header with no entry size tells nothing of its form and is taken as the section's own.
    // Otherwise, in an output section that uses RELA, REL records go to `rel_count2`.
    const bool own_form = header.sh_entsize == 0 || is_rela == section->use_rela_p;
    (own_form ? data->rel_count : data->rel_count2) += count;
  };
  const elf_section_data *input = elf_data(piece);
  if (!state.keeps_relocs()) {
    if (backend.count_relocs != nullptr)
      add(elf_rel_hdr(piece), backend.count_relocs(state.info, piece));
  } else if ((piece->flags & SEC_RELOC) && piece->reloc_count != 0) {
    add(elf_rel_hdr(piece), elf_entry_count(elf_rel_hdr(piece)));
    if (elf_rare_data(*input).rel_hdr2 != nullptr)
      add(*elf_rare_data(*input).rel_hdr2, elf_entry_count(*elf_rare_data(*input).rel_hdr2));
  }
}

/// Rewrites the relocations of one input section in terms of the output.
struct reloc_translator {
  elf_final_link_state &state;
  elf_input_locals &locals;
  quv_section *section;
  // Offsets in a relocatable output count from the section, and in other outputs they are
  // addresses. With an output offset of 0x40 and a section at 0x1000, a relocation at 8 moves to
  // 0x48 or to 0x1048.
  quv_vma base =
      section->output_offset + (state.info.relocatable ? 0 : section->output_section->vma);
  quv_vma last_offset = base;

  /// `parts` are the host relocations of one record, of which the first names the symbol.
  bool translate(std::span<elf_internal_rela> parts, elf_link_hash_entry *&entry) {
    elf_internal_rela &reloc = parts.front();
    const quv_vma offset =
        _quv_elf_section_offset(state.output, state.info, section, reloc.r_offset);
    // The record cannot simply be dropped, since the tables were sized from the input's record
    // counts. Its entry stays null, so no symbol index is filled in later.
    if (offset == elf_offset_deleted || offset == elf_offset_made_relative) {
      // It stays as a blank, placed so that the offsets still ascend.
      for (elf_internal_rela &part : parts) part = {.r_offset = last_offset};
      return true;
    }
    last_offset = base + offset;
    for (elf_internal_rela &part : parts) part.r_offset = last_offset;

    const elf_size_info &sizes = elf_sizes(state.output);
    const size_t index = sizes.r_sym(reloc.r_info);
    if (index == STN_UNDEF) return true;
    if (locals.is_global(index)) {
      // The index in `r_info` is still the input's; `entry` lets it be replaced later. The mark
      // also keeps the symbol writer from stripping the symbol, so it has to be set before the
      // global symbols are written.
      entry = elf_global_symbol(locals.input, index);
      entry->output_index = elf_index_wanted;
      return true;
    }
    // A section symbol of the input is replaced by that of the output section, while any other
    // local symbol needs an entry of its own in the output.
    const std::optional<long> new_index = elf_st_type(locals.symbols[index].st_info) == STT_SECTION
                                              ? section_symbol(locals.sections[index], reloc)
                                              : local_symbol(index);
    if (new_index) reloc.r_info = sizes.r_info(*new_index, sizes.r_type(reloc.r_info));
    return new_index.has_value();
  }

  std::optional<long> local_symbol(size_t index) {
    // With all symbols stripped there is nothing that the relocation could name, so the link
    // fails.
    if (state.info.strip != strip_all) return elf_link_require_local(state, locals, index);
    quv_set_error(quv_error_invalid_operation);
    return std::nullopt;
  }

  // Returns the symbol index that stands for the output section and adjusts the addend to match.
  // STN_UNDEF is a valid answer, meaning no symbol; only an empty result is a failure.
  std::optional<long> section_symbol(const quv_section *target, elf_internal_rela &reloc) const {
    if (quv_is_abs_section(target)) return STN_UNDEF;
    if (target == nullptr || target->owner == nullptr || target->output_section == nullptr) {
      quv_set_error(quv_error_bad_value);
      return std::nullopt;
    }
    const quv_section *placed = target->output_section;
    const quv_section *kept = target->kept_section;
    // The target was dropped in favour of a kept section, whose output section takes its place.
    // The absolute section counts from 0, so taking the new section's address off the addend
    // leaves symbol plus addend unchanged.
    if (quv_is_abs_section(placed) && kept != nullptr && kept->output_section != nullptr) {
      placed = kept->output_section;
      reloc.r_addend -= placed->vma;
    }
    // The addend counted from the start of the input section and must now count from the start of
    // the output section. For a target placed at 0x20, an addend of 4 becomes 0x24.
    if (elf_backend(state.output).rela_normal &&
        elf_rel_hdr(section).sh_entsize == elf_sizes(state.output).sizeof_rela) {
      reloc.r_addend += target->output_offset;
    }
    if (quv_is_abs_section(placed)) return STN_UNDEF;
    if (placed->target_index != 0) return placed->target_index;

    // The output section was empty and has been removed.
    const elf_link_hash_table &table = elf_hash_table(state.info);
    // Writable sections are stood in for by the data section if there is one, and all others by
    // the text section.
    const quv_section *substitute = !(placed->flags & SEC_READONLY) && table.local_data_section
                                        ? table.local_data_section
                                        : table.local_text_section;
    if (substitute == nullptr) return STN_UNDEF;
    // Makes up for the distance between the two sections: a removed section at 0x3000 and a
    // substitute at 0x2000 add 0x1000.
    reloc.r_addend += placed->vma - substitute->vma;
    return substitute->target_index;
  }
};

}  // namespace

// Sets the counts from which `_quv_elf_link_size_reloc_section` allocates the tables, so it has to
// run first. Relocations asked for by link orders themselves are counted in the first table, where
// `elf_reloc_link_order` puts them.
void elf_link_count_relocs(elf_final_link_state &state, quv_section *section) {
  elf_section_output_data *data = &elf_output_data(section);
  data->rel_count = _quv_count_link_order_relocs(section);
  data->rel_count2 = 0;
  // A final link writes relocations of its inputs only where the back end counts them.
  if (state.keeps_relocs() || elf_backend(state.output).count_relocs != nullptr) {
    for (quv_link_order *order : quv_link_orders(section)) {
      if (order->is_indirect()) count_input_relocs(state, section, order->section);
    }
  }
  // The flag is kept in step with the total, because sizing and adjusting both skip a section
  // without SEC_RELOC.
  section->reloc_count = data->rel_count + data->rel_count2;
  section->flags =
      section->reloc_count != 0 ? section->flags | SEC_RELOC : section->flags & ~SEC_RELOC;
}

void _quv_elf_link_size_reloc_section(quv *output, quv_section *section) {
  if (!(section->flags & SEC_RELOC)) return;
  const auto allocate = [&](elf_internal_shdr &header, unsigned count) {
    header.sh_size = header.sh_entsize * count;
    header.contents = quv_new_array<quv_byte>(output, header.sh_size).data();
  };
  elf_section_data *data = elf_data(section);
  elf_section_output_data &written = elf_output_data(section);
  allocate(elf_rel_hdr_to_write(section), written.rel_count);
  if (elf_rare_data(*data).rel_hdr2 != nullptr)
    allocate(*elf_rare_data(*data).rel_hdr2, written.rel_count2);
  written.rel_hashes = quv_new_array<elf_link_hash_entry *>(output, section->reloc_count);
  // From here on the counters mean records written, not records expected. The capacity survives in
  // the `sh_size` of each header.
  written.rel_count = written.rel_count2 = 0;
}

// Translates all the records of an input section before emitting any, so a relocation that cannot
// be translated leaves none of them in the output. `relocs` holds `parts` host relocations for
// each record: with 3 parts, 12 of them make 4 entries.
bool elf_link_carry_relocs(elf_final_link_state &state, elf_input_locals &locals,
                           quv_section *section, std::span<elf_internal_rela> relocs) {
  if (relocs.empty()) return true;
  const elf_backend_data &backend = elf_backend(state.output);
  const size_t parts = backend.size_info->int_rels_per_ext_rel;
  std::vector<elf_link_hash_entry *> entries(relocs.size() / parts);
  reloc_translator translator{state, locals, section};
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!translator.translate(relocs.subspan(i * parts, parts), entries[i])) return false;
  }
  size_t done = 0;
  const elf_internal_shdr *const tables[] = {&elf_rel_hdr(section),
                                             elf_rare_data(section).rel_hdr2};
  // `relocs` holds the records of the first header followed by those of the second. `done` counts
  // records, so it is scaled by `parts` for `relocs` but not for `entries`.
  for (const elf_internal_shdr *header : tables) {
    const size_t count = header != nullptr ? elf_entry_count(*header) : 0;
    if (count != 0 && !backend.emit_relocs(state.output, section, *header,
                                           relocs.subspan(done * parts, count * parts),
                                           std::span(entries).subspan(done, count))) {
      return false;
    }
    done += count;
  }
  return true;
}

bool _quv_elf_link_output_relocs(quv *output, quv_section *input_section,
                                 const elf_internal_shdr &input_rel_hdr,
                                 std::span<elf_internal_rela> relocs,
                                 std::span<elf_link_hash_entry *> rel_hashes) {
  const elf_section_data *data = elf_data(input_section->output_section);
  // The table is chosen by entry size alone: records that do not fit the first table's form must
  // match the second's exactly.
  const bool second =
      elf_rel_hdr(input_section->output_section).sh_entsize != input_rel_hdr.sh_entsize;
  if (second && (elf_rare_data(*data).rel_hdr2 == nullptr ||
                 elf_rare_data(*data).rel_hdr2->sh_entsize != input_rel_hdr.sh_entsize)) {
    _quv_error_handler(_("%B: relocation size mismatch in %B section %A"), output,
                       input_section->owner, input_section);
    return quv_fail(quv_error_wrong_format);
  }
  reloc_table table(output, input_section->output_section, second);
  // The whole batch is checked before the first append. With room for 10 records and 8 written, a
  // batch of 3 is refused and nothing is stored.
  if (!table.has_room(rel_hashes.size())) return quv_fail(quv_error_bad_value);
  const size_t parts = elf_sizes(output).int_rels_per_ext_rel;
  for (size_t i = 0; i < rel_hashes.size(); ++i) table.append(&relocs[i * parts], rel_hashes[i]);
  return true;
}

// Writes a relocation that a link order asks for, against either a section or a symbol looked up
// by name.
bool elf_reloc_link_order(elf_final_link_state &state, quv_section *section,
                          const quv_link_order &order) {
  quv *output = state.output;
  quv_link_info &info = state.info;
  const reloc_howto_struct *howto = quv_reloc_type_lookup(output, order.reloc.reloc);
  if (howto == nullptr) return quv_fail(quv_error_bad_value);

  quv_vma addend = order.reloc.addend;
  long index = STN_UNDEF;
  elf_link_hash_entry *entry = nullptr;
  if (order.type == quv_section_reloc_link_order) {
    index = order.reloc.section->target_index;
  } else {
    entry =
        elf_entry(quv_wrapped_link_hash_lookup(output, info, order.reloc.name, false, false, true));
    if (entry == nullptr || entry->type == quv_link_hash_new) {
      entry = nullptr;
      // If the callback lets the link go on, the relocation is written with no symbol.
      if (!info.callbacks->unattached_reloc(info, order.reloc.name, nullptr, nullptr, 0))
        return false;
    } else if (entry->is_defined() && entry->def.section->output_section != nullptr) {
      // The symbol's own value is in the addend already.
      const quv_section *home = std::exchange(entry, nullptr)->def.section;
      index = home->output_section->target_index;
      addend += quv_output_address(home);
    } else {
      // The symbol has no index yet, so it is marked as wanted and its index is filled in by
      // `elf_link_adjust_relocs`.
      entry->output_index = elf_index_wanted;
    }
  }
  // Such a relocation type keeps its addend in the section's contents, where a zero addend needs
  // no writing.
  if (howto->partial_inplace && addend != 0 &&
      !quv_write_link_order_addend(output, info, section, order, howto, addend)) {
    return false;
  }

  const elf_size_info &sizes = elf_sizes(output);
  const quv_vma offset = order.offset + (info.relocatable ? 0 : section->vma);
  std::vector<elf_internal_rela> parts(sizes.int_rels_per_ext_rel, {.r_offset = offset});
  parts[0].r_info = sizes.r_info(index, howto->type);
  parts[0].r_addend = addend;
  // No check for room is made here; the slot was reserved when `elf_link_count_relocs` counted the
  // link orders.
  reloc_table(output, section, false).append(parts.data(), entry);
  return true;
}

// The last step for a section's relocations: it needs every record appended and every wanted
// symbol written.
void elf_link_adjust_relocs(quv *output, quv_section *section) {
  if (!(section->flags & SEC_RELOC)) return;
  reloc_table(output, section, false).fill_in_symbol_indexes();
  if (elf_rare_data(section).rel_hdr2 != nullptr) {
    reloc_table(output, section, true).fill_in_symbol_indexes();
  }
  // The records are final, so the object writer must find nothing to add.
  section->reloc_count = 0;
}
