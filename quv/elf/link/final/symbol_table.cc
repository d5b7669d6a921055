// The output's symbol table, and the symbols in it that are no link symbols.

#include <cstring>

#include "quv/core/io.h"
#include "quv/elf/link/final/final_link.h"
#include "quv/elf/sections.h"
#include "quv/elf/segments.h"

namespace {

// Builds the output's symbol table in memory, record by record, and writes it with its string
// table once all symbols are in. elf_link_output_section_symbols adds the null symbol and the
// section symbols, elf_link_output_locals adds an input's local symbols that survive stripping,
// and elf_link_require_local adds one later if it turns out to be needed. They all go through
// elf_output_symbols::add, while link symbols enter by add_link_symbol, which skips the lookup of
// names as long as no other kind of name has been added. A symbol's place in the table is fixed
// when it is appended, so callers read next_index just before adding.
void place_table(quv *output, elf_internal_shdr &header, uint32_t type, quv_size_type size,
                 unsigned entry_size, unsigned alignment) {
  header.sh_type = type;
  header.sh_size = size;
  header.sh_entsize = entry_size;
  header.sh_addralign = alignment;
  file_ptr &position = elf_tdata(output)->next_file_pos;
  position = _quv_elf_assign_file_position_for_section(header, position, true);
}

// Answers the shared constant sections for the reserved indexes. The result may be null for an
// index that names no section, and callers check for that.
quv_section *section_of_local(const quv *input, const elf_internal_sym &sym) {
  if (sym.st_shndx == SHN_UNDEF) return &quv_und_section;
  if (sym.st_shndx == SHN_ABS) return &quv_abs_section;
  if (sym.st_shndx == SHN_COMMON) return &quv_com_section;
  return quv_section_from_elf_index(input, sym.st_shndx);
}

const char *name_of_local(const elf_input_locals &locals, size_t index) {
  const char *name = quv_elf_string_from_elf_section(
      locals.input, elf_tdata(locals.input)->symtab_hdr.sh_link, locals.symbols[index].st_name);
  if (name == nullptr) quv_set_error(quv_error_bad_value);
  return name;
}

// Constant sections pass without a look at their output section; others need one that is still in
// the output's list.
bool reaches_output(const quv *output, const quv_section *section) {
  return quv_is_const_section(section) ||
         (section->output_section != nullptr &&
          !quv_section_removed_from_list(output, section->output_section));
}

// Works on a copy of the symbol, so the input's own value and section index stay as they were for
// later readers. True does not mean that the symbol was written: a hook may have dropped it, and
// then its output index stays elf_no_index.
bool write_local(elf_final_link_state &state, elf_input_locals &locals, size_t index,
                 const char *name) {
  quv_section *section = locals.sections[index];
  elf_internal_sym sym = locals.symbols[index];
  sym.st_shndx = _quv_elf_section_from_quv_section(state.output, section->output_section);
  if (sym.st_shndx == SHN_BAD) return false;
  sym.st_value = state.symbol_value(section, sym.st_value, elf_st_type(sym.st_info));

  const long output_index = state.symbols.next_index();
  const elf_symbol_output outcome = state.symbols.add(name, sym, section, nullptr);
  if (outcome == elf_symbol_output::written) locals.output_indexes[index] = output_index;
  return outcome != elf_symbol_output::failed;
}

}  // namespace

elf_output_symbols::elf_output_symbols(quv *output, quv_link_info &info)
    : output_(output), info_(info), sizes_(elf_sizes(output)),
      hook_(elf_backend(output).link_output_symbol_hook),
      hook_filter_(elf_backend(output).link_output_symbol_hook_filter) {
  // Most link symbols reach the table; so do some of each input's local symbols.
  names_.reserve(info.hash->count);
  // The empty string goes in before any other name, so that st_name 0, which nameless symbols use,
  // stands for no name.
  names_.add_hashed("", quv_hash_string(""));
  // Beside them come the null symbol and one for each section.
  records_.reserve((size_t{info.hash->count} + output->section_count + 1) * sizes_.sizeof_sym);
}

inline void elf_output_symbols::append_record(const elf_internal_sym &sym) {
  const mutable_byte_span record = records_.extend(sizes_.sizeof_sym);
  // Once the output has a section for extended indexes, each symbol gets an entry there too,
  // needed or not, because the two tables are matched by position.
  const mutable_byte_span extended_index = elf_tdata(output_)->symtab_shndx_section != 0
                                               ? extended_indexes_.extend(SHNDX_ENTRY_SIZE)
                                               : mutable_byte_span();
  sizes_.swap_symbol_out(output_, sym, record, extended_index);
  ++output_->symcount;
}

elf_symbol_output elf_output_symbols::add(const char *name, elf_internal_sym &sym,
                                          quv_section *input_section, elf_link_hash_entry *entry) {
  // The hook runs before the name and the record are added, so a symbol that it drops or fails
  // leaves no trace in either table.
  if (hook_ != nullptr && hook_filter_.wants(sym, name != nullptr ? name : "")) {
    const elf_symbol_output outcome = hook_(info_, name, sym, input_section, entry);
    if (outcome != elf_symbol_output::written) return outcome;
  }
  // Symbols of excluded sections keep their record but lose their name.
  const bool nameless = name == nullptr || *name == '\0' || (input_section->flags & SEC_EXCLUDE);
  if (nameless) {
    sym.st_name = 0;
  } else {
    // The first real name to come this way ends the shortcut in add_link_symbol for good. The
    // names added so far went in without a lookup, so they are indexed now, before a later name
    // can repeat one of them. Nameless symbols do not get here and leave the shortcut open.
    if (only_link_names_) {
      only_link_names_ = false;
      names_.index_distinct(quv_hash_string, info_.hash->count);
    }
    // The names of link symbols are hashed already, and with the same function.
    const bool hashed = entry != nullptr && name == entry->string;
    sym.st_name = hashed ? names_.add_hashed(entry->key(), entry->hash)
                         : names_.add_hashed(name, quv_hash_string(name));
  }
  append_record(sym);
  return elf_symbol_output::written;
}

elf_symbol_output elf_output_symbols::add_link_symbol(elf_internal_sym &sym,
                                                      quv_section *input_section,
                                                      elf_link_hash_entry *entry) {
  // add runs the hook itself, so this has to come before the hook below, or the hook would see the
  // symbol twice.
  if (!only_link_names_) return add(entry->string, sym, input_section, entry);
  if (hook_ != nullptr && hook_filter_.wants(sym, entry->string)) {
    const elf_symbol_output outcome = hook_(info_, entry->string, sym, input_section, entry);
    if (outcome != elf_symbol_output::written) return outcome;
  }
  // Nothing but the names of other link symbols has been added: none of them is this one.
  const bool nameless = *entry->string == '\0' || (input_section->flags & SEC_EXCLUDE);
  sym.st_name = nameless ? 0 : names_.add_distinct(entry->key());
  append_record(sym);
  return elf_symbol_output::written;
}

// Call this after the last symbol: the sizes of the tables are taken here and their file positions
// follow from them. Each table is placed at the next free position, which place_table then moves
// past it.
bool elf_output_symbols::write() {
  elf_obj_tdata *data = elf_tdata(output_);
  const byte_span records(records_.data(), records_.size());
  place_table(output_, data->symtab_hdr, SHT_SYMTAB, records.size(), sizes_.sizeof_sym,
              1u << sizes_.log_file_align);
  if (data->symtab_shndx_section != 0) {
    const byte_span indexes(extended_indexes_.data(), extended_indexes_.size());
    place_table(output_, data->symtab_shndx_hdr(), SHT_SYMTAB_SHNDX, indexes.size(),
                SHNDX_ENTRY_SIZE, SHNDX_ENTRY_SIZE);
    if (!quv_write_at(output_, data->symtab_shndx_hdr().sh_offset, indexes)) return false;
  }
  place_table(output_, data->strtab_hdr, SHT_STRTAB, names_.size(), 0, 1);
  return records.empty() ||
         (quv_write_at(output_, data->symtab_hdr.sh_offset, records) &&
          quv_seek(output_, data->strtab_hdr.sh_offset, SEEK_SET) == 0 && names_.emit(output_));
}

bool elf_link_output_section_symbols(elf_final_link_state &state) {
  // Here any outcome but written is a failure, even a symbol dropped by the hook.
  const auto write = [&](elf_internal_sym sym, quv_section *section) {
    return state.symbols.add(nullptr, sym, section, nullptr) == elf_symbol_output::written;
  };
  // ELF reserves index 0 for the null symbol, so this must be the first record in the table.
  if (!write({}, &quv_und_section)) return false;
  for (unsigned index = 1; index < elf_numsections(state.output); ++index) {
    quv_section *section = quv_section_from_elf_index(state.output, index);
    if (section == nullptr) continue;
    section->target_index = state.symbols.next_index();
    // In relocatable output the value is an offset into the section, hence 0; otherwise it is the
    // section's address.
    const elf_internal_sym sym = {.st_value = state.info.relocatable ? 0 : section->vma,
                                  .st_info = elf_st_info(STB_LOCAL, STT_SECTION),
                                  .st_shndx = index};
    if (!write(sym, section)) return false;
  }
  return true;
}

bool elf_link_output_locals(elf_final_link_state &state, elf_input_locals &locals) {
  const quv_link_info &info = state.info;
  const bool mixed = elf_tdata(locals.input)->bad_symtab;
  const bool drops_all = info.strip == strip_all || info.discard == discard_all;
  locals.first_unready_local = mixed ? 0 : SIZE_MAX;
  locals.last_unready_local = mixed ? SIZE_MAX : 0;
  // Both lists run parallel to the input's symbols. Entries that the loop passes over keep a null
  // section or elf_no_index, which elf_link_require_local relies on.
  locals.sections.assign(locals.symbols.size(), nullptr);
  locals.output_indexes.assign(locals.symbols.size(), elf_no_index);

  for (size_t index = 0; index < locals.symbols.size(); ++index) {
    elf_internal_sym &sym = locals.symbols[index];
    if (mixed && elf_st_bind(sym.st_info) != STB_LOCAL) continue;
    quv_section *&section = locals.sections[index] = section_of_local(locals.input, sym);
    if (elf_is_expression_type(elf_st_type(sym.st_info)) ||
        (section != nullptr && quv_is_discarded_section(section))) {
      locals.first_unready_local = std::min(locals.first_unready_local, index);
      locals.last_unready_local = index;
    }
    // Section symbols of inputs are not copied, as the output has its own; their section is
    // recorded above all the same.
    if (section == nullptr || elf_st_type(sym.st_info) == STT_SECTION) continue;
    // The value is changed in the input's list, and before any test for stripping, so a symbol
    // that is left out now has the right value if it is required later.
    if (section->sec_info_type == SEC_INFO_MERGE) {
      sym.st_value = _quv_merged_section_offset(
          section, static_cast<sec_merge_input *>(elf_rare_data(section).sec_info), sym.st_value);
    }
    if (index == STN_UNDEF || drops_all || !reaches_output(state.output, section)) continue;

    const char *name = name_of_local(locals, index);
    if (name == nullptr) return false;
    if (!quv_link_strips_symbol(info, name) &&
        !quv_link_discards_local(info, locals.input, name, section) &&
        !write_local(state, locals, index, name)) {
      return false;
    }
  }
  return true;
}

// Serves a user that needs the output index of a local symbol which may have been stripped or
// discarded. The first call adds the symbol regardless of those settings and later calls answer
// the same index.
std::optional<long> elf_link_require_local(elf_final_link_state &state, elf_input_locals &locals,
                                           size_t index) {
  if (locals.output_indexes[index] != elf_no_index) return locals.output_indexes[index];
  const quv_section *section = locals.sections[index];
  if (section == nullptr || section->output_section == nullptr) {
    quv_set_error(quv_error_bad_value);
    return std::nullopt;
  }
  const char *name = name_of_local(locals, index);
  if (name == nullptr || !write_local(state, locals, index, name)) return std::nullopt;
  // write_local also succeeds when the hook drops the symbol, but a caller here cannot do without
  // the index.
  if (locals.output_indexes[index] == elf_no_index) _quv_abort();
  return locals.output_indexes[index];
}
