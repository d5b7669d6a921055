// Linking one input: all of its sections are relocated while its local symbols are at hand.

#include <algorithm>
#include <cinttypes>
#include <cstring>

#include "pallum/scope.h"
#include "pallum/text.h"
#include "quv/core/generic.h"
#include "quv/core/intl.h"
#include "quv/core/io.h"
#include "quv/elf/link/eh_frame.h"
#include "quv/elf/link/elf_link.h"
#include "quv/elf/link/final/final_link.h"
#include "quv/elf/link/relocs.h"
#include "quv/elf/output.h"
#include "quv/elf/symbols.h"

namespace {

/// Whether some global symbol of the input is missing, given by an expression, or defined in a
/// discarded section: one that a relocation against it has to ready first.
bool has_unready_global(const quv *input) {
  return std::ranges::any_of(elf_tdata(input)->sym_hashes, [](elf_link_hash_entry *entry) {
    if (entry == nullptr) return true;
    entry = quv_link_follow(entry);
    return elf_is_expression_type(entry->symbol_type) ||
           (entry->is_defined() && quv_is_discarded_section(entry->def.section));
  });
}

/// Whether the input's stream may hold bytes of its sections as a plain read of them from the file
/// would give them: from the start of the file, after a gap it let go, or as an archive member read
/// whole. A stream that holds only a window of a large file, such as an archive, is not asked: most
/// sections would miss it.
bool may_hold_contents(const quv *input) {
  return input->direction == read_direction && input->iovec &&
         (!input->iovec->held_whole().empty() || !input->iovec->held_later().empty()) &&
         input->xvec->_quv_get_section_contents == _quv_generic_get_section_contents;
}

/// What the work on each section of the input being linked shares, found once for the input.
struct linked_input {
  elf_final_link_state &state;
  quv_link_info &info;
  const elf_backend_data &backend;
  elf_input_locals &locals;
  quv *input;
  bool may_hold_contents;  ///< See `may_hold_contents`.
};

/// The work on one section of the input.
class section_link {
public:
  section_link(linked_input &input, quv_section *section) : in_(input), section_(section) {}

  bool run() {
    const flagword flags = section_->flags;
    if (flags & SEC_LINKER_CREATED) return true;
    if (in_.info.relocatable && (flags & SEC_GROUP) && !name_group()) return false;
    if (!(flags & SEC_HAS_CONTENTS) || (section_->size == 0 && !(flags & SEC_RELOC))) return true;
    if (section_->sec_info_type == SEC_INFO_MERGE) {
      return !is_stored() ||
             _quv_write_merged_section(in_.state.output, section_, edit_record<sec_merge_input>());
    }
    return read() && (!(flags & SEC_RELOC) || relocate()) && write();
  }

private:
  template <class Record>
  Record *edit_record() const {
    return static_cast<Record *>(elf_rare_data(section_).sec_info);
  }

  /// Points the output's group at the output's copy of its signature symbol.
  bool name_group() {
    const size_t index = elf_data(section_)->this_hdr.sh_info;
    quv_section *group = section_->output_section;
    uint32_t &signature = elf_data(group)->this_hdr.sh_info;
    if (in_.locals.is_global(index)) {
      elf_link_hash_entry *entry = elf_global_symbol(in_.input, index);
      if (entry == nullptr) return quv_fail(quv_error_bad_value);
      entry->output_index = elf_index_wanted;
      signature = elf_group_signature_pending;
      in_.state.global_signatures.emplace_back(group, entry);
    } else if (elf_st_type(in_.locals.symbols[index].st_info) == STT_SECTION) {
      const quv_section *named = in_.locals.sections[index];
      if (named == nullptr || named->output_section == nullptr)
        return quv_fail(quv_error_bad_value);
      signature = named->output_section->target_index;
    } else {
      const std::optional<long> written = elf_link_require_local(in_.state, in_.locals, index);
      if (!written) return false;
      signature = *written;
    }
    return true;
  }

  bool read() {
    const quv_size_type size = quv_get_section_limit(section_);
    if (quv_byte *cached = elf_data(section_)->this_hdr.contents) {
      contents_ = {cached, size};
      return true;
    }
    const std::optional<byte_span> held = held_contents(size);
    if (!held && !quv_section_size_is_sane(in_.input, section_)) return false;
    if (const std::optional<mutable_byte_span> room = gathered_room(size)) {
      contents_ = *room;
      in_run_ = true;
    } else if (in_.state.runs.failed()) {
      return false;
    } else {
      if (in_.state.contents.size() < size) in_.state.contents.resize(size);
      contents_ = {in_.state.contents.data(), size};
    }
    if (!held) return quv_get_section_contents(in_.input, section_, contents_, 0);
    std::memcpy(contents_.data(), held->data(), size);
    return true;
  }

  /// Room for the section's bytes in a run bound for the output, for a section that is written as
  /// it is read: not one that is edited as it is written, nor one that is not stored.
  std::optional<mutable_byte_span> gathered_room(quv_size_type size) {
    if (section_->sec_info_type == SEC_INFO_STABS || section_->sec_info_type == SEC_INFO_EH_FRAME ||
        !is_stored() || size < section_->size) {
      return std::nullopt;
    }
    return in_.state.runs.room(section_->output_section, section_->output_offset, size);
  }

  /// The section's bytes where the input's stream holds them (see `may_hold_contents`); nothing
  /// where they have to be read, or are not the file's.
  std::optional<byte_span> held_contents(quv_size_type size) const {
    if (!in_.may_hold_contents || size == 0 ||
        (section_->flags & (SEC_IN_MEMORY | SEC_CONSTRUCTOR)) != 0) {
      return std::nullopt;
    }
    return quv_held_bytes(in_.input, section_->filepos, size);
  }

  bool relocate() {
    const auto relocs =
        _quv_elf_link_read_relocs(in_.input, section_, in_.state.reloc_buffer, false);
    if (!relocs) return false;
    // A relocation against a link symbol that is defined in a section that reaches the output, and
    // not given by an expression, needs no readying; the back end applies most relocations against
    // such symbols before it meets any other, and the rest are readied from where it asks.
    const auto ready_from = [&](size_t first) { return ready_symbols(*relocs, first); };
    const elf_relocate_result result =
        in_.backend.relocate_section(in_.state.output, in_.info,
                                     {in_.input, section_, contents_, *relocs, in_.locals.symbols,
                                      in_.locals.sections, ready_from});
    if (result == elf_relocate_result::failed) return false;
    return (result == elf_relocate_result::done && !in_.state.keeps_relocs()) ||
           elf_link_carry_relocs(in_.state, in_.locals, section_, *relocs);
  }

  unsigned action() {
    if (!action_) action_ = action_for_discarded();
    return *action_;
  }

  /// Edited sections drop their own references to discarded ones.
  unsigned action_for_discarded() const {
    const auto ignores = elf_backend(in_.input).ignore_discarded_relocs;
    const bool is_exempt = section_->sec_info_type == SEC_INFO_STABS ||
                           section_->sec_info_type == SEC_INFO_EH_FRAME ||
                           (ignores != nullptr && ignores(section_));
    return is_exempt ? 0 : in_.backend.action_discarded(section_);
  }

  /// Readies the symbols of the relocations for them to be applied. Most relocations need nothing,
  /// so the rare work is kept out of line, leaving the walk its registers.
  [[gnu::noinline]] bool prepare_symbols(std::span<const elf_internal_rela> relocs) {
    // The record step and the class hold for the whole walk.
    const size_t step = in_.backend.size_info->int_rels_per_ext_rel;
    const bool is_32 = in_.backend.size_info->arch_size == 32;
    const elf_link_symbol_finder symbols(in_.input);
    // Relocations often come in runs against one symbol, such as the halves of an address.
    size_t settled = STN_UNDEF;
    for (size_t i = 0; i < relocs.size(); i += step) {
      const elf_internal_rela &reloc = relocs[i];
      const size_t index = is_32 ? elf32_r_sym(reloc.r_info) : elf64_r_sym(reloc.r_info);
      if (index == STN_UNDEF || index == settled) continue;
      const preparation prepared = in_.locals.is_global(index)
                                       ? prepare_global(reloc, symbols(index))
                                       : prepare_local(reloc, index);
      if (prepared == preparation::failed) return false;
      if (prepared == preparation::settled) settled = index;
    }
    return true;
  }

  /// Readies the symbols of the relocations from `first` on, or from the start of its record.
  bool ready_symbols(std::span<const elf_internal_rela> relocs, size_t first) {
    const std::span<const elf_internal_rela> rest =
        relocs.subspan(first - first % in_.backend.size_info->int_rels_per_ext_rel);
    return symbols_are_ready(rest) || prepare_symbols(rest);
  }

  /// Whether no relocation's symbol needs readying, as is usual: told from what holds for all the
  /// input's symbols, and a glance at each relocation's index to see that it names one of them.
  bool symbols_are_ready(std::span<const elf_internal_rela> relocs) {
    if (!in_.locals.has_unready_global)
      in_.locals.has_unready_global = has_unready_global(in_.input);
    if (*in_.locals.has_unready_global) return false;
    const elf_obj_tdata &data = *elf_tdata(in_.input);
    // Past the locals, the symbols are those of the link symbols' table.
    if (in_.locals.symbols.size() != data.symtab_hdr.sh_info) return false;
    const size_t limit = in_.locals.symbols.size() + data.sym_hashes.size();
    // The unready locals lie in one range, which is empty (first past last) when there are none.
    const size_t first_unready = in_.locals.first_unready_local;
    const size_t last_unready = in_.locals.last_unready_local;
    const bool has_unready_local = first_unready <= last_unready;
    // Ready is below the limit and outside the range; as one unsigned comparison, outside the
    // range is its offset from the range's start being past the range's width.
    const size_t range_start = has_unready_local ? first_unready : limit;
    const size_t range_width = has_unready_local ? last_unready - first_unready : 0;
    const auto is_ready = [&](size_t index) {
      return index < limit && index - range_start > range_width;
    };
    const size_t step = in_.backend.size_info->int_rels_per_ext_rel;
    if (in_.backend.size_info->arch_size == 32) {
      for (size_t i = 0; i < relocs.size(); i += step) {
        if (!is_ready(elf32_r_sym(relocs[i].r_info))) return false;
      }
    } else {
      for (size_t i = 0; i < relocs.size(); i += step) {
        if (!is_ready(elf64_r_sym(relocs[i].r_info))) return false;
      }
    }
    return true;
  }

  /// What the preparation of a relocation's symbol came to.
  enum class preparation : uint8_t {
    failed,
    done,
    settled,  ///< Nothing to do, and nothing for the next relocations against the symbol either.
  };

  preparation prepare_global(const elf_internal_rela &reloc, elf_link_hash_entry *entry) {
    if (entry == nullptr) {
      _quv_error_handler(_("error: %B contains a reloc (0x%s) for section %A that references a "
                           "non-existent global symbol"),
                         in_.input, section_, string_printf("%016" PRIx64, reloc.r_info).c_str());
      quv_set_error(quv_error_bad_value);
      return preparation::failed;
    }
    if (elf_is_expression_type(entry->symbol_type) && !in_.info.relocatable) {
      const auto value = evaluate(entry->string, entry->symbol_type, reloc);
      if (!value) return preparation::failed;
      entry->define(&quv_abs_section, *value);
      return preparation::done;
    }
    if (entry->is_defined() && quv_is_discarded_section(entry->def.section)) {
      handle_discarded(entry->def.section, entry->string);
      return preparation::done;
    }
    return preparation::settled;
  }

  preparation prepare_local(const elf_internal_rela &reloc, size_t index) {
    elf_internal_sym &sym = in_.locals.symbols[index];
    quv_section *&home = in_.locals.sections[index];
    const auto name = [&] {
      return quv_elf_sym_name(in_.input, elf_tdata(in_.input)->symtab_hdr, sym, home);
    };
    if (elf_is_expression_type(elf_st_type(sym.st_info)) && !in_.info.relocatable) {
      const auto value = evaluate(name(), elf_st_type(sym.st_info), reloc);
      if (!value) return preparation::failed;
      sym.st_shndx = SHN_ABS;
      sym.st_value = *value;
      home = &quv_abs_section;
      return preparation::done;
    }
    if (home != nullptr && quv_is_discarded_section(home) && action() != 0) {
      handle_discarded(home, name());
      return preparation::done;
    }
    return preparation::settled;
  }

  /// Out of line: a symbol given by an expression is rare, and its evaluation would otherwise
  /// crowd the preparation of every other symbol.
  [[gnu::noinline]] std::optional<quv_vma> evaluate(const char *expression, unsigned type,
                                                    const elf_internal_rela &reloc) {
    return eval_symbol(expression, in_.state, in_.locals,
                       quv_output_address(section_) + reloc.r_offset, type == STT_SRELC);
  }

  void handle_discarded(quv_section *&home, const char *name) {
    if (action() & ACTION_COMPLAIN) {
      in_.info.callbacks->einfo(
          _("%X`%s' referenced in section `%A' of %B: defined in discarded section `%A' of %B\n"),
          name, section_, in_.input, home, home->owner);
    }
    if (action() & ACTION_PRETEND) {
      if (quv_section *kept = _quv_elf_check_kept_section(home, in_.info)) home = kept;
    }
  }

  bool is_stored() const {
    return !(section_->flags & SEC_EXCLUDE) && !(section_->output_section->flags & SEC_NEVER_LOAD);
  }

  bool write() {
    quv *output = in_.state.output;
    if (in_.backend.write_section &&
        in_.backend.write_section(output, in_.info, section_, contents_)) {
      return true;
    }
    // Only the bytes of a stored section, neither stabs nor frames, are gathered into a run.
    if (in_run_) {
      in_.state.runs.keep(section_->size);
      return true;
    }
    if (!is_stored()) return true;
    if (section_->sec_info_type == SEC_INFO_STABS) {
      return _quv_write_section_stabs(output, elf_hash_table(in_.info).stabs_state, section_,
                                      edit_record<stabs_section_record>(), contents_);
    }
    if (section_->sec_info_type == SEC_INFO_EH_FRAME) {
      return _quv_elf_write_section_eh_frame(output, in_.info, section_, contents_);
    }
    return quv_set_section_contents(output, section_->output_section,
                                    contents_.first(std::min(section_->size, contents_.size())),
                                    section_->output_offset);
  }

  linked_input &in_;
  quv_section *section_;
  mutable_byte_span contents_;
  bool in_run_ = false;             ///< The contents lie in a run bound for the output.
  std::optional<unsigned> action_;  ///< Asked only once a symbol is found in a discarded section.
};

}  // namespace

bool elf_link_input_object(elf_final_link_state &state, quv *input) {
  if (elf_is_shared_object(input)) return true;
  std::vector<elf_internal_sym> buffer;
  const auto symbols = elf_link_read_local_symbols(input, buffer, false);
  if (!symbols) return false;
  // The tables of the locals are lent to this input, and handed back for the next one however it
  // ends.
  elf_input_locals locals{input, *symbols, std::move(state.local_sections),
                          std::move(state.local_output_indexes)};
  const scope_exit hand_back([&] {
    state.local_sections = std::move(locals.sections);
    state.local_output_indexes = std::move(locals.output_indexes);
  });
  if (!elf_link_output_locals(state, locals)) return false;
  linked_input linked{state, state.info, state.backend, locals, input, may_hold_contents(input)};
  for (quv_section *section : quv_sections(input)) {
    if (section->linker_mark && !section_link(linked, section).run()) return false;
  }
  return true;
}
