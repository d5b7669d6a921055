// Writing one link symbol, and the last checks on how it is used.

#include <algorithm>

#include "quv/core/intl.h"
#include "quv/elf/link/dynamic.h"
#include "quv/elf/link/dynamic/versions.h"
#include "quv/elf/link/final/final_link.h"
#include "quv/elf/sections.h"
#include "quv/elf/versions.h"
#include "quv/link/general_way.h"

namespace {

/// Serves one pass over the link symbols.
class link_symbol_writer {
public:
  explicit link_symbol_writer(elf_final_link_state &state)
      : state_(state), info_(state.info), output_(state.output),
        backend_(elf_backend(state.output)), table_(elf_hash_table(state.info)),
        strips_by_name_(info_.strip == strip_all || info_.strip == strip_some),
        may_be_plain_(!info_.relocatable && !info_.shared && !table_.dynamic_sections_made &&
                      !strips_by_name_ && !quv_link_takes_general_way()) {}

  bool run(elf_link_hash_entry *entry) {
    if (entry->type == quv_link_hash_new || entry->type == quv_link_hash_indirect) return true;
    entry_ = entry;
    sym_ = {};
    section_ = &quv_und_section;
    return is_plain_definition() ? take_steps<false>() : take_steps<true>();
  }

private:
  /// Writes the symbol. The steps that only the `general` way takes do nothing for a plain
  /// definition, and are left out of the copy made for it.
  template <bool general>
  bool take_steps() {
    if (general && (!check_reference_from_library() || !check_local_is_not_imported())) {
      return false;
    }
    const bool stripped = general && is_stripped();
    if (stripped && !is_kept_when_stripped()) return true;
    if (!describe()) return false;
    if (general && !finish()) return false;
    if (sym_.st_shndx == SHN_UNDEF) describe_as_import();
    if (general && (!check_invisible_is_defined() || !write_dynamic())) return false;
    return stripped || ((section_->flags & SEC_EXCLUDE) && !is_wanted()) || write();
  }

  bool is_wanted() const { return entry_->output_index == elf_index_wanted; }

  bool is_indirect_function() const { return entry_->symbol_type == STT_GNU_IFUNC; }

  bool is_stripped_as_discarded() const {
    return info_.strip_discarded && entry_->is_defined() &&
           quv_is_discarded_section(entry_->def.section);
  }

  /// Most symbols of a static link: defined by a regular input, neither made local nor wanted by
  /// a relocation, nor an indirect function, and not in a discarded section. Such a symbol passes
  /// every check, is not stripped, and with no dynamic sections needs no finishing and no dynamic
  /// entry, so every step that `take_steps` takes only on the general way does nothing for it.
  bool is_plain_definition() const {
    return may_be_plain_ && entry_->is_defined() && entry_->defined_regular &&
           !entry_->made_local && !is_wanted() && !is_indirect_function() &&
           !is_stripped_as_discarded();
  }

  /// Whether a stripped symbol still needs describing, for its dynamic entry or its finishing.
  bool is_kept_when_stripped() const {
    return entry_->has_dynamic_index() || is_indirect_function() || entry_->made_local;
  }

  /// Undefined symbols of regular objects are reported where they are relocated, and those of
  /// shared objects here.
  bool check_reference_from_library() const {
    if (entry_->type != quv_link_hash_undefined || !entry_->referenced_dynamic ||
        (entry_->referenced_regular && !info_.gc_sections) ||
        info_.unresolved_in_shared_libs == report_ignore ||
        (backend_.ignore_undef_symbol != nullptr && backend_.ignore_undef_symbol(entry_)) ||
        elf_link_check_versioned_symbol(info_, entry_)) {
      return true;
    }
    return info_.callbacks->undefined_symbol(
        info_, entry_->string, entry_->referenced_regular ? nullptr : entry_->undef.owner, nullptr,
        0, info_.unresolved_in_shared_libs == report_error);
  }

  bool check_local_is_not_imported() const {
    if (info_.relocatable || info_.shared || !entry_->made_local || !entry_->referenced_dynamic ||
        entry_->dynamic_definition_seen || entry_->weak_in_dynamic ||
        elf_link_check_versioned_symbol(info_, entry_)) {
      return true;
    }
    quv *definer = hash_entry_quv(entry_);
    const char *kind = entry_->visibility() == STV_INTERNAL ? "internal"
                       : entry_->visibility() == STV_HIDDEN ? "hidden"
                                                            : "local";
    _quv_error_handler(_("%B: %s symbol `%s' in %B is referenced by DSO"), output_,
                       definer != nullptr ? definer : output_, kind, entry_->string);
    return quv_fail(quv_error_bad_value);
  }

  bool check_invisible_is_defined() const {
    if (info_.relocatable || entry_->visibility() == STV_DEFAULT ||
        elf_st_bind(sym_.st_info) == STB_WEAK || entry_->type != quv_link_hash_undefined ||
        entry_->defined_regular) {
      return true;
    }
    const char *kind = entry_->visibility() == STV_PROTECTED  ? "protected"
                       : entry_->visibility() == STV_INTERNAL ? "internal"
                                                              : "hidden";
    _quv_error_handler(_("%B: %s symbol `%s' isn't defined"), output_, kind, entry_->string);
    return quv_fail(quv_error_bad_value);
  }

  bool is_stripped() const {
    if (is_wanted()) return false;
    const bool only_in_libraries = (entry_->defined_dynamic || entry_->referenced_dynamic) &&
                                   !entry_->defined_regular && !entry_->referenced_regular;
    return only_in_libraries ||
           (strips_by_name_ && quv_link_strips_symbol(info_, entry_->string)) ||
           is_stripped_as_discarded();
  }

  unsigned binding() const {
    if (entry_->made_local) return STB_LOCAL;
    if (entry_->unique_binding) return STB_GNU_UNIQUE;
    const bool weak =
        entry_->type == quv_link_hash_undefweak || entry_->type == quv_link_hash_defweak;
    return weak ? STB_WEAK : STB_GLOBAL;
  }

  // Inlined into both copies of `take_steps`, since nearly every symbol is described.
  [[gnu::always_inline]] bool describe() {
    sym_.st_size = entry_->symbol_size;
    sym_.st_info = elf_st_info(binding(), entry_->symbol_type);
    sym_.st_other = entry_->made_local ? entry_->st_other & ~STV_MASK : entry_->st_other;
    if (entry_->type == quv_link_hash_common) {
      section_ = entry_->common.section;
      sym_.st_shndx = backend_.common_section_index(section_);
      sym_.st_value = quv_vma{1} << entry_->common_alignment_power;
    } else if (entry_->is_defined() && entry_->def.section->output_section != nullptr) {
      section_ = entry_->def.section;
      sym_.st_shndx = output_index_of(section_->output_section);
      if (sym_.st_shndx == SHN_BAD) {
        _quv_error_handler(_("%B: could not find output section %A for input section %A"), output_,
                           section_->output_section, section_);
        return false;
      }
      sym_.st_value = state_.symbol_value(section_, entry_->def.value, entry_->symbol_type);
    }
    return true;
  }

  /// The output's index for one of its sections. Most symbols in a row lie in the same section,
  /// whose index is asked for once; a failure ends the walk.
  unsigned output_index_of(const quv_section *section) {
    if (section != indexed_section_) {
      indexed_section_ = section;
      section_index_ = _quv_elf_section_from_quv_section(output_, section);
    }
    return section_index_;
  }

  /// Lets the back end finish a symbol with a dynamic entry or an indirect function.
  bool finish() {
    return !needs_finishing() || backend_.finish_dynamic_symbol == nullptr ||
           backend_.finish_dynamic_symbol(output_, info_, entry_, sym_);
  }

  bool needs_finishing() const {
    if (is_indirect_function() && entry_->defined_regular && !info_.relocatable) {
      return true;
    }
    if (!table_.dynamic_sections_made) return false;
    if (!entry_->made_local) return entry_->has_dynamic_index();
    return info_.shared &&
           (entry_->visibility() == STV_DEFAULT || entry_->type != quv_link_hash_undefweak);
  }

  /// An undefined symbol is as weak as the references to it, whatever its definition is like.
  void describe_as_import() {
    const unsigned bound = elf_st_bind(sym_.st_info);
    if (entry_->referenced_regular && (bound == STB_GLOBAL || bound == STB_WEAK)) {
      const unsigned type = elf_st_type(sym_.st_info);
      sym_.st_info = elf_st_info(entry_->referenced_regular_nonweak ? STB_GLOBAL : STB_WEAK,
                                 type == STT_GNU_IFUNC ? STT_FUNC : type);
    }
    if (entry_->defined_dynamic && !entry_->defined_regular) sym_.st_size = 0;
  }

  /// Writes the symbol's entries in .dynsym, .hash and .gnu.version, if it has them.
  bool write_dynamic() {
    if (!entry_->has_dynamic_index() || !table_.dynamic_sections_made) return true;
    const size_t index = entry_->dynamic_index;
    sym_.st_name = entry_->dynstr_offset;
    if (!elf_store_dynamic_symbol(output_, state_.dynsym_section, index, sym_)) return false;
    if (state_.hash_section != nullptr) chain_into_hash_table(index);
    if (quv_section *versions = state_.versym_section; versions && versions->contents != nullptr) {
      _quv_elf_swap_versym_out(output_, version_word(),
                               {versions->contents + index * ELF_VERSYM_SIZE, ELF_VERSYM_SIZE});
    }
    return true;
  }

  void chain_into_hash_table(size_t index) const {
    constexpr size_t header_words = 2;
    const size_t width = elf_data(state_.hash_section)->this_hdr.sh_entsize;
    const auto word = [&](size_t position) {
      return mutable_byte_span(state_.hash_section->contents + (header_words + position) * width,
                               width);
    };
    const mutable_byte_span bucket = word(entry_->name_hash % table_.hash_bucket_count);
    std::ranges::copy(bucket, word(table_.hash_bucket_count + index).begin());
    store_unsigned(bucket, index, quv_byte_order(output_));
  }

  uint16_t version_word() const {
    unsigned number = VER_NDX_LOCAL;
    if (entry_->defined_regular) {
      number = VER_NDX_GLOBAL + info_.default_symver +
               (entry_->script_version != nullptr ? entry_->script_version->version_number : 0);
    } else if (entry_->dynamic_version != nullptr) {
      number = entry_->dynamic_version->vd_export_ref + 1;
    }
    return entry_->version_hidden ? number | VERSYM_HIDDEN : number;
  }

  bool write() {
    const long index = state_.symbols.next_index();
    const elf_symbol_output outcome = state_.symbols.add_link_symbol(sym_, section_, entry_);
    if (outcome == elf_symbol_output::written) entry_->output_index = index;
    if (outcome == elf_symbol_output::left_out && is_wanted()) _quv_abort();
    return outcome != elf_symbol_output::failed;
  }

  elf_final_link_state &state_;
  quv_link_info &info_;
  quv *output_;
  const elf_backend_data &backend_;
  elf_link_hash_table &table_;
  const bool strips_by_name_;
  /// Neither relocatable nor shared, with no dynamic sections and no stripping by name, and not
  /// sent down the general way (quv/link/general_way.h).
  const bool may_be_plain_;
  elf_link_hash_entry *entry_ = nullptr;
  elf_internal_sym sym_;
  quv_section *section_ = nullptr;
  const quv_section *indexed_section_ = nullptr;
  unsigned section_index_ = SHN_UNDEF;
};

/// Visits the symbols in the order they were walked in. Each symbol, its name and its section
/// lie wherever the table and the inputs put them, so they are fetched some symbols ahead of their
/// use: the symbol first, and its parts once it is at hand.
template <class Visitor>
bool takes_walked_symbols(const std::vector<elf_link_hash_entry *> &entries, Visitor &&visit) {
  constexpr size_t symbols_ahead = 16, parts_ahead = 8;
  const size_t count = entries.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + symbols_ahead < count) __builtin_prefetch(entries[i + symbols_ahead]);
    if (i + parts_ahead < count) {
      const elf_link_hash_entry *later = entries[i + parts_ahead];
      __builtin_prefetch(later->string);
      if (later->is_defined()) __builtin_prefetch(later->def.section);
    }
    if (!visit(entries[i])) return false;
  }
  return true;
}

}  // namespace

bool elf_link_output_extsyms(elf_final_link_state &state, bool made_local) {
  link_symbol_writer writer(state);
  const auto visit = [&](elf_link_hash_entry *entry) {
    return entry->made_local != made_local || writer.run(entry);
  };
  const quv_link_hash_table &table = *state.info.hash;
  auto &walked = state.walked_symbols;
  if (!made_local && walked.count == table.count && walked.buckets == table.table.size() &&
      walked.entries.size() == table.count) {
    return takes_walked_symbols(std::exchange(walked.entries, {}), visit);
  }
  if (!made_local) return elf_link_hash_traverse(state.info, visit);
  walked = {.count = table.count, .buckets = table.table.size()};
  walked.entries.reserve(table.count);
  return elf_link_hash_traverse(state.info, [&](elf_link_hash_entry *entry) {
    walked.entries.push_back(entry);
    return visit(entry);
  });
}
