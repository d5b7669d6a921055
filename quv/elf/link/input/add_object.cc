// Adding one object or shared object to a link: all that happens around its symbols.

#include <algorithm>
#include <utility>

#include "pallum/text.h"
#include "quv/core/intl.h"
#include "quv/core/io.h"
#include "quv/elf/link/dynamic.h"
#include "quv/elf/link/input/input.h"
#include "quv/elf/link/relocs.h"
#include "quv/elf/sections.h"
#include "quv/elf/symbols.h"
#include "quv/elf/versions.h"
#include "quv/link/generic_link.h"
#include "quv/link/journal.h"

namespace {

bool accept_shared_object(const quv *input, const quv_link_info &info) {
  if (info.relocatable) return quv_fail(quv_error_invalid_operation);
  if (!is_elf_hash_table(info) || info.output_quv->xvec != input->xvec) {
    return quv_fail(quv_error_wrong_format);
  }
  if (input->sections != nullptr && input->sections->sec_info_type == SEC_INFO_JUST_SYMS) {
    return quv_fail(quv_error_invalid_operation);
  }
  return true;
}

void warn_of_alternate_machine(quv *input, quv_link_info &info) {
  const elf_backend_data &backend = elf_backend(input);
  const int machine = elf_header(input).e_machine;
  if (machine != backend.elf_machine_code && machine != EM_NONE &&
      (machine == backend.elf_machine_alt1 || machine == backend.elf_machine_alt2)) {
    info.callbacks->einfo(_("%P: alternate ELF machine code found (%d) in %B, expecting %d\n"),
                          machine, input, backend.elf_machine_code);
  }
}

/// Whether a section's name begins with `prefix`. Asked of every section of every input, whose
/// names nearly all differ from the prefix at their first characters, so the name is not measured.
bool name_starts_with(const quv_section *section, std::string_view prefix) {
  const char *name = section->name;
  for (const char c : prefix) {
    if (*name++ != c) return false;
  }
  return true;
}

constexpr std::string_view warning_prefix = ".gnu.warning.";
constexpr std::string_view stabs_prefix = ".stab";

/// A section ".gnu.warning.NAME" holds a text to show to whoever refers to NAME.
bool add_warning_section(quv *input, quv_link_info &info, quv_section *section) {
  const std::string_view name = section->name + warning_prefix.size();
  if (elf_is_shared_object(input)) {
    const quv_link_hash_entry *known = quv_link_hash_lookup(info.hash, name, false, false, true);
    if (known != nullptr && known->is_defined()) {
      section->size = 0;
      return true;
    }
  }
  const auto text = quv_malloc_and_get_section(input, section);
  if (!text || !_quv_generic_link_add_one_symbol(info, input, name.data(), QSF_WARNING, section, 0,
                                                 quv_strdup(input, text_of(*text)), false,
                                                 elf_backend(input).collect, nullptr)) {
    return false;
  }
  if (!info.relocatable) {
    section->size = 0;
    section->flags |= SEC_EXCLUDE;
  }
  return true;
}

/// The one walk over an input's sections before its symbols: adds the warnings of an executable's
/// inputs, and notes in `names_like_stabs` whether some section's name may be one of stabs.
/// Nearly every name differs from both prefixes at its second character.
bool survey_sections(quv *input, quv_link_info &info, bool &names_like_stabs) {
  static_assert(warning_prefix[1] != stabs_prefix[1]);
  for (quv_section *section : quv_sections(input)) {
    const char *name = section->name;
    if (name[0] != '.') continue;
    if (name[1] == stabs_prefix[1]) {
      names_like_stabs = names_like_stabs || name_starts_with(section, stabs_prefix);
    } else if (name[1] == warning_prefix[1] && info.executable &&
               name_starts_with(section, warning_prefix) &&
               !add_warning_section(input, info, section)) {
      return false;
    }
  }
  return true;
}

/// Removes every trace of an as-needed library that nothing needed.
bool take_back(quv *input, quv_link_info &info, link_hash_journal &journal,
               quv_size_type old_dynamic_count) {
  const auto cleanup = elf_backend(input).as_needed_cleanup;
  if (cleanup != nullptr && !cleanup(input, info)) return false;
  journal.roll_back([&](quv_link_hash_entry *touched) {
    const elf_link_hash_entry *entry = elf_entry(touched);
    if (entry->dynamic_index >= static_cast<long>(old_dynamic_count)) {
      elf_hash_table(info).dynamic_strings.delref(entry->dynstr_offset);
    }
  });
  std::ranges::fill(elf_tdata(input)->sym_hashes, nullptr);
  return true;
}

enum class entry_outcome { failed, entered, taken_back };

entry_outcome enter_symbols(quv *input, quv_link_info &info, elf_input_progress &progress) {
  const bool shared = elf_is_shared_object(input);
  auto globals = elf_read_global_symbols(input, info.keep_memory && is_elf_hash_table(info));
  if (!globals) return entry_outcome::failed;
  if (shared && !_quv_elf_slurp_version_tables(input, info.default_imported_symver)) {
    return entry_outcome::failed;
  }
  const auto versions = shared ? elf_read_symbol_versions(*globals) : std::vector<uint16_t>();
  if (!versions) return entry_outcome::failed;

  const auto is_on_trial = [&] {
    return shared && (elf_tdata(input)->dyn_lib_class & lib_as_needed);
  };
  if (!is_on_trial()) {
    return elf_enter_symbols(info, *globals, *versions, progress) ? entry_outcome::entered
                                                                  : entry_outcome::failed;
  }
  const auto announce = [&](quv_as_needed_event event) {
    return info.callbacks->notice(info, nullptr, input, nullptr, event);
  };
  link_hash_journal journal(*info.hash);
  const quv_size_type old_dynamic_count = elf_hash_table(info).dynamic_symbol_count;
  if (!announce(notice_as_needed) || !elf_enter_symbols(info, *globals, *versions, progress)) {
    return entry_outcome::failed;
  }
  if (!is_on_trial())
    return announce(notice_needed) ? entry_outcome::entered : entry_outcome::failed;
  return take_back(input, info, journal, old_dynamic_count) && announce(notice_not_needed)
             ? entry_outcome::taken_back
             : entry_outcome::failed;
}

/// Lets the back end reserve GOT entries, stubs and dynamic relocations.
bool scan_relocations(quv *input, quv_link_info &info) {
  const elf_backend_data &backend = elf_backend(input);
  if (backend.check_relocs == nullptr ||
      !backend.relocs_compatible(input->xvec, info.output_quv->xvec)) {
    return true;
  }
  std::vector<elf_internal_rela> buffer;
  std::optional<elf_input_reloc_reader> reader;
  for (quv_section *section : quv_sections(input)) {
    if (!(section->flags & SEC_RELOC) || section->reloc_count == 0 ||
        ((section->flags & SEC_DEBUGGING) && quv_link_strips_debugging(info)) ||
        quv_is_abs_section(section->output_section)) {
      continue;
    }
    if (!reader) reader.emplace(input);
    const auto relocs = _quv_elf_link_read_relocs(*reader, section, buffer, info.keep_memory);
    if (!relocs || !backend.check_relocs(input, info, section, *relocs)) return false;
  }
  return true;
}

bool is_stab_section(const quv_section *section) {
  std::string_view name = section->name;
  return consume(name, stabs_prefix) &&
         (name.empty() || (name[0] == '.' && is_digit(char_at(name, 1))));
}

/// `names_like_stabs` tells whether the survey found a section named like stabs: without one
/// there are neither stabs nor their strings.
bool plan_stabs(quv *input, quv_link_info &info, bool names_like_stabs) {
  if (info.traditional_format || quv_link_strips_debugging(info)) return true;
  if (!names_like_stabs) return true;
  quv_section *strings = quv_get_section_by_name(input, ".stabstr");
  if (strings == nullptr) return true;
  quv_size_type string_offset = 0;
  for (quv_section *section : quv_sections(input)) {
    if (!is_stab_section(section) || (section->flags & SEC_MERGE)) continue;
    stabs_section_record *record = nullptr;
    if (!_quv_link_section_stabs(input, elf_hash_table(info).stabs_state, section, strings, record,
                                 string_offset)) {
      return false;
    }
    if (record == nullptr) continue;
    elf_rare_data_to_write(section).sec_info = record;
    section->sec_info_type = SEC_INFO_STABS;
  }
  return true;
}

bool finish_object(quv *input, quv_link_info &info, const elf_input_progress &progress,
                   bool names_like_stabs) {
  for (elf_link_hash_entry *entry : progress.non_default_versions) {
    elf_adopt_unversioned_twin(info, input, entry);
  }
  if (!elf_find_weak_aliases(info, input, progress.weak_definitions)) return false;
  const auto check_directives = elf_backend(input).check_directives;
  if (check_directives != nullptr && !check_directives(input, info)) return false;
  if (!is_elf_hash_table(info)) return true;
  if (!elf_is_shared_object(input) &&
      !(scan_relocations(input, info) && plan_stabs(input, info, names_like_stabs))) {
    return false;
  }
  if (progress.needed) elf_hash_table(info).loaded_list.push_back(input);
  return true;
}

bool add_object(quv *input, quv_link_info &info) {
  const bool shared = elf_is_shared_object(input);
  if (shared && !accept_shared_object(input, info)) return false;
  if (info.warn_alternate_em) warn_of_alternate_machine(input, info);
  bool names_like_stabs = false;
  if (!survey_sections(input, info, names_like_stabs)) return false;

  elf_input_progress progress{.needed = true};
  if (shared) {
    const elf_obj_tdata *data = elf_tdata(input);
    progress.needed = !(data->dyn_lib_class & (lib_as_needed | lib_dt_needed | lib_no_needed));
    if (!elf_absorb_dynamic_section(input, info)) return false;
    const elf_needed_tag tag = elf_add_dt_needed_tag(input, info, data->dt_name, progress.needed);
    if (tag == elf_needed_tag::failed) return false;
    if (tag == elf_needed_tag::was_present) {
      elf_tdata(input)->dt_audit = nullptr;
      return true;
    }
  } else if (info.shared && is_elf_hash_table(info) && info.output_quv->xvec == input->xvec &&
             !_quv_elf_link_create_dynamic_sections(input, info)) {
    return false;
  }
  const entry_outcome outcome = enter_symbols(input, info, progress);
  if (outcome == entry_outcome::taken_back) return true;
  if (outcome != entry_outcome::entered || !finish_object(input, info, progress, names_like_stabs))
    return false;
  // What a link that keeps what it reads took from the tables of symbols and relocations is
  // all it wants of them.
  if (info.keep_memory && is_elf_hash_table(info)) quv_end_loan_of_held_bytes(input);
  return true;
}

}  // namespace

bool quv_elf_link_add_symbols(quv *input, quv_link_info &info) {
  if (input->format == quv_object) return add_object(input, info);
  if (input->format == quv_archive) return elf_link_add_archive_symbols(input, info);
  return quv_fail(quv_error_wrong_format);
}

const char *elf_global_symbols::name_from_section(const elf_internal_sym &sym) const {
  const char *name = quv_elf_string_from_elf_section(input, header->sh_link, sym.st_name);
  take_names();
  return name;
}

void elf_global_symbols::take_names() const {
  if (strings != nullptr && strings->contents != nullptr) {
    names = {reinterpret_cast<const char *>(strings->contents), strings->sh_size};
  }
}

namespace {

/// The largest block of symbols that is kept for the next table.
constexpr size_t largest_spare_symbols = 64 * 1024 / sizeof(elf_internal_sym);

/// The block that the last global symbols let go.
std::vector<elf_internal_sym> &spare_symbols() {
  static thread_local std::vector<elf_internal_sym> spare;
  return spare;
}

}  // namespace

elf_global_symbols::elf_global_symbols(quv *input, const elf_internal_shdr &header, size_t first,
                                       std::vector<elf_internal_sym> block,
                                       std::span<elf_internal_sym> symbols,
                                       const elf_internal_shdr *strings)
    : input(input), header(&header), first(first), symbols(symbols), strings(strings),
      block_(std::move(block)) {
  take_names();
}

elf_global_symbols::~elf_global_symbols() {
  std::vector<elf_internal_sym> &spare = spare_symbols();
  if (block_.capacity() <= largest_spare_symbols && block_.capacity() > spare.capacity()) {
    spare = std::move(block_);
  }
}

namespace {

/// Whether the locals that a link keeps for a pass over relocations can come with the globals: a
/// regular object's, not yet read, before globals that the table sorts after them.
bool may_read_locals_with_globals(const quv *input, const elf_internal_shdr &header, size_t first) {
  const elf_obj_tdata *data = elf_tdata(input);
  return &header == &data->symtab_hdr && !elf_is_shared_object(input) && !data->bad_symtab &&
         first != 0 && data->local_syms.empty();
}

}  // namespace

std::optional<elf_global_symbols> elf_read_global_symbols(quv *input, bool keep_locals) {
  elf_obj_tdata *data = elf_tdata(input);
  const elf_internal_shdr &header = elf_is_shared_object(input) && data->dynsymtab_section != 0
                                        ? data->dynsymtab_hdr()
                                        : data->symtab_hdr;
  const size_t count = header.sh_size / elf_sizes(input).sizeof_sym;
  const size_t first = data->bad_symtab ? 0 : std::min<size_t>(header.sh_info, count);
  const elf_internal_shdr *strings =
      header.sh_link < elf_numsections(input) ? data->elf_sect_ptr[header.sh_link] : nullptr;
  std::vector<elf_internal_sym> block = std::exchange(spare_symbols(), {});
  if (keep_locals && may_read_locals_with_globals(input, header, first) &&
      quv_elf_read_whole_symtab(input, block)) {
    const std::span<elf_internal_sym> all(block.data(), count);
    elf_keep_local_syms(input, all.first(first));
    return std::optional<elf_global_symbols>(std::in_place, input, header, first, std::move(block),
                                             all.subspan(first), strings);
  }
  if (!quv_elf_read_elf_syms(input, header, count - first, first, block)) return std::nullopt;
  const std::span<elf_internal_sym> globals(block.data(), count - first);
  return std::optional<elf_global_symbols>(std::in_place, input, header, first, std::move(block),
                                           globals, strings);
}

std::optional<std::vector<uint16_t>> elf_read_symbol_versions(const elf_global_symbols &globals) {
  const elf_obj_tdata *data = elf_tdata(globals.input);
  if (data->dynversym_section == 0) return std::vector<uint16_t>();
  const auto bytes =
      quv_read_bytes(globals.input, data->dynversym_hdr().sh_offset, data->dynversym_hdr().sh_size);
  if (!bytes) return std::nullopt;
  byte_reader in(*bytes, quv_byte_order(globals.input), globals.first * ELF_VERSYM_SIZE);
  std::vector<uint16_t> versions(globals.symbols.size());
  for (uint16_t &version : versions) version = in.u16();
  if (!in.overran()) return versions;
  quv_set_error(quv_error_bad_value);
  return std::nullopt;
}

bool _quv_elf_common_definition(const elf_internal_sym &sym) { return sym.st_shndx == SHN_COMMON; }

unsigned _quv_elf_common_section_index(const quv_section *) { return SHN_COMMON; }

quv_section *_quv_elf_common_section(quv_section *) { return &quv_com_section; }
