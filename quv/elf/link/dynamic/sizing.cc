// The pass that decides what the dynamic table holds, once all inputs have been placed.

#include <algorithm>

#include "quv/core/intl.h"
#include "quv/elf/link/dynamic.h"
#include "quv/elf/link/dynamic/versions.h"
#include "quv/elf/link/eh_frame.h"

namespace {

constexpr std::string_view stack_note_name = ".note.GNU-stack";

/// Whether the list holds the first stack note of each input that has one, in the inputs' order.
bool follows_inputs(std::span<quv_section *const> notes, const quv_link_info &info) {
  elf_first_in_each_input walk(notes);
  for (const quv *input : quv_link_inputs(info)) walk.take(input);
  return walk.is_done();
}

/// The stack is executable if any input asks for that, or fails to say.
void infer_stack_flags(quv *output, quv_link_info &info, const elf_described_sections *known) {
  const bool listed = known != nullptr && follows_inputs(known->stack_notes, info);
  elf_first_in_each_input notes(listed ? known->stack_notes : std::span<quv_section *const>());
  bool executable = false;
  const quv_section *last_note = nullptr;
  for (const quv *input : quv_link_inputs(info)) {
    const quv_section *listed_note = notes.take(input);
    if (input->flags & (DYNAMIC | EXEC_P | QUV_LINKER_CREATED)) continue;
    // A table of the input's names answers for the first of them as a list cannot.
    const quv_section *note = listed && !input->section_htab
                                  ? listed_note
                                  : quv_get_section_by_name(input, stack_note_name);
    executable |=
        note != nullptr ? (note->flags & SEC_CODE) != 0 : elf_backend(output).default_execstack;
    if (note != nullptr) last_note = note;
  }
  if (last_note == nullptr) return;
  elf_tdata(output)->stack_flags = PF_R | PF_W | (executable ? PF_X : 0);
  quv_section *placed = last_note->output_section;
  if (executable && info.relocatable && placed != nullptr && !quv_is_abs_section(placed)) {
    placed->flags |= SEC_CODE;
  }
}

class dynamic_sizing {
public:
  dynamic_sizing(quv *output, quv_link_info &info, const elf_dynamic_settings &settings)
      : output_(output), info_(info), table_(elf_hash_table(info)), settings_(settings),
        versions_(settings.versions) {}

  bool before_back_end() {
    add_name_tags();
    if (!export_symbols() || !elf_assign_symbol_versions(output_, info_, versions_) ||
        !elf_link_hash_traverse(
            info_, [&](auto *entry) { return _quv_elf_adjust_dynamic_symbol(entry, info_); })) {
      return false;
    }
    add_function_tag(DT_INIT, info_.init_function);
    add_function_tag(DT_FINI, info_.fini_function);
    if (!add_array_tags()) return false;
    add_symbol_table_tags();
    return true;
  }

  bool after_back_end() {
    if (!elf_build_version_definitions(output_, info_, settings_.soname, versions_)) return false;
    add_flag_tags();
    if (!elf_build_version_needs(output_, info_)) return false;
    const elf_obj_tdata *data = elf_tdata(output_);
    if ((data->cverdefs == 0 && data->cverrefs == 0) ||
        _quv_elf_link_renumber_dynsyms(output_, info_).symbols == 0) {
      elf_dynamic_section(info_, ".gnu.version")->flags |= SEC_EXCLUDE;
    }
    return true;
  }

private:
  /// The dynamic section exists by now, so this cannot fail.
  void add(quv_vma tag, quv_vma value = 0) { _quv_elf_add_dynamic_entry(info_, tag, value); }

  void add_string(quv_vma tag, const char *text) {
    if (text != nullptr) add(tag, table_.dynamic_strings.add(text));
  }

  void add_name_tags() {
    add_string(DT_SONAME, settings_.soname);
    if (info_.symbolic) {
      add(DT_SYMBOLIC);
      info_.dt_flags |= DF_SYMBOLIC;
    }
    add_string(DT_RPATH, settings_.rpath);
    if (info_.new_dtags) add_string(DT_RUNPATH, settings_.rpath);
    add_string(DT_FILTER, settings_.filter);
    for (const char *filter : settings_.auxiliary_filters) add_string(DT_AUXILIARY, filter);
    add_string(DT_AUDIT, settings_.audit);
    add_string(DT_DEPAUDIT, settings_.dependency_audit);
  }

  bool export_symbols() {
    if (!info_.export_dynamic && !(info_.executable && info_.has_dynamic_list)) return true;
    return elf_link_hash_traverse(info_, [&](elf_link_hash_entry *entry) {
      return !is_exported(entry) || quv_elf_link_record_dynamic_symbol(info_, entry);
    });
  }

  bool is_exported(const elf_link_hash_entry *entry) const {
    if ((!info_.export_dynamic && !entry->forced_dynamic) || entry->is_link() ||
        entry->has_dynamic_index() || !(entry->defined_regular || entry->referenced_regular)) {
      return false;
    }
    if (versions_.empty()) return true;
    const version_choice choice = quv_find_version_for_sym(versions_, entry->string);
    return choice.node != nullptr && !choice.hide;
  }

  void add_function_tag(quv_vma tag, const char *name) {
    const elf_link_hash_entry *entry =
        name != nullptr ? elf_link_hash_lookup(info_, name, false, false, false) : nullptr;
    if (entry != nullptr && (entry->referenced_regular || entry->defined_regular)) add(tag);
  }

  bool has_input(std::string_view name) const {
    const quv_section *section = quv_get_section_by_name(output_, name);
    return section != nullptr && section->linker_has_input;
  }

  bool add_array_tags() {
    if (!info_.executable && has_input(".preinit_array")) return refuse_preinit_arrays();
    const auto add_array = [&](std::string_view name, quv_vma address_tag, quv_vma size_tag) {
      if (!has_input(name)) return;
      add(address_tag);
      add(size_tag);
    };
    add_array(".preinit_array", DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ);
    add_array(".init_array", DT_INIT_ARRAY, DT_INIT_ARRAYSZ);
    add_array(".fini_array", DT_FINI_ARRAY, DT_FINI_ARRAYSZ);
    return true;
  }

  bool refuse_preinit_arrays() const {
    const auto is_preinit = [](auto *section) {
      return elf_section_type(section) == SHT_PREINIT_ARRAY;
    };
    for (quv *input : quv_link_inputs(info_)) {
      if (elf_has_tdata(input) && quv_sections_find_if(input, is_preinit) != nullptr) {
        _quv_error_handler(_("%B: .preinit_array section is not allowed in DSO"), input);
      }
    }
    return quv_fail(quv_error_nonrepresentable_section);
  }

  void add_symbol_table_tags() {
    if (quv_is_abs_section(elf_dynamic_section(info_, ".dynstr")->output_section)) return;
    if (info_.emit_hash) add(DT_HASH);
    if (info_.emit_bloom_hash) add(DT_GNU_HASH);
    add(DT_STRTAB);
    add(DT_SYMTAB);
    add(DT_STRSZ, table_.dynamic_strings.size());
    add(DT_SYMENT, elf_sizes(output_).sizeof_sym);
  }

  void add_flag_tags() {
    if ((info_.new_dtags && info_.dt_flags != 0) || (info_.dt_flags & DF_STATIC_TLS)) {
      add(DT_FLAGS, info_.dt_flags);
    } else if (info_.dt_flags & DF_BIND_NOW) {
      add(DT_BIND_NOW);
    }
    if (info_.dt_flags_1 == 0) return;
    if (info_.executable) info_.dt_flags_1 &= ~(DF_1_INITFIRST | DF_1_NODELETE | DF_1_NOOPEN);
    add(DT_FLAGS_1, info_.dt_flags_1);
  }

  quv *output_;
  quv_link_info &info_;
  elf_link_hash_table &table_;
  const elf_dynamic_settings &settings_;
  version_node_list versions_;
};

}  // namespace

quv_section *_quv_elf_tls_setup(quv *output, quv_link_info &info) {
  const auto is_thread_local = [](const quv_section *section) {
    return (section->flags & SEC_THREAD_LOCAL) != 0;
  };
  quv_section *first = quv_sections_find_if(output, is_thread_local);
  for (auto *section = first; section && is_thread_local(section); section = section->next) {
    first->alignment_power = std::max(first->alignment_power, section->alignment_power);
  }
  if (is_elf_hash_table(info)) elf_hash_table(info).tls_section = first;
  return first;
}

bool quv_elf_size_dynamic_sections(quv *output, quv_link_info &info,
                                   const elf_dynamic_settings &settings,
                                   quv_section *&interpreter) {
  interpreter = nullptr;
  if (!is_elf_hash_table(info)) return true;
  // Every input's symbols have been entered: the few lookups left need no index, and the memory
  // it holds is wanted for the output.
  info.hash->forget_index();
  if (info.execstack || info.noexecstack) {
    elf_tdata(output)->stack_flags = PF_R | PF_W | (info.execstack ? PF_X : 0);
  } else {
    infer_stack_flags(output, info, settings.described);
  }
  elf_link_hash_table &table = elf_hash_table(info);
  table.got_refcount_initial = table.got_offset_initial;
  table.plt_refcount_initial = table.plt_offset_initial;

  const elf_backend_data &backend = elf_backend(output);
  if (backend.always_size_sections && !backend.always_size_sections(output, info)) return false;
  _quv_elf_maybe_strip_eh_frame_hdr(info);
  if (table.dynamic_owner == nullptr) return true;

  dynamic_sizing sizing(output, info, settings);
  const bool dynamic = table.dynamic_sections_made;
  if (dynamic) interpreter = elf_dynamic_section(info, ".interp");
  return (!dynamic || sizing.before_back_end()) &&
         (!backend.size_dynamic_sections || backend.size_dynamic_sections(output, info)) &&
         (!dynamic || sizing.after_back_end());
}
