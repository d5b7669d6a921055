// Entering one global symbol of an ELF input, and keeping its entry's ELF state.

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "pallum/text.h"
#include "quv/core/intl.h"
#include "quv/core/queries.h"
#include "quv/elf/link/dynamic.h"
#include "quv/elf/link/input/input.h"
#include "quv/elf/sections.h"
#include "quv/link/general_way.h"
#include "quv/link/generic_link.h"
#include "quv/link/journal.h"

namespace {

const char *needed_version_name(const quv *input, unsigned index) {
  for (const elf_internal_verneed &need : elf_tdata(input)->verref) {
    for (const elf_internal_vernaux &version : need.vn_aux_list) {
      if (version.vna_other == index) return version.vna_name_text;
    }
  }
  return nullptr;
}

elf_internal_verdef *version_definition(const quv *input, unsigned index) {
  auto &definitions = elf_tdata(input)->verdef;
  const bool exists = index > VER_NDX_GLOBAL && index <= definitions.size() &&
                      definitions[index - 1].vd_name_text != nullptr;
  return exists ? &definitions[index - 1] : nullptr;
}

quv_section *thread_local_common_section(quv *input) {
  quv_section *section = quv_get_section_by_name(input, ".tcommon");
  if (section != nullptr) return section;
  return quv_make_section_with_flags(
      input, ".tcommon", SEC_ALLOC | SEC_IS_COMMON | SEC_LINKER_CREATED | SEC_THREAD_LOCAL);
}

/// A back end's `common_definition` answers true only for these, so it is not asked of the rest.
bool is_reserved_index(unsigned index) { return index >= SHN_LORESERVE; }

/// What holds for every symbol of one input.
struct input_facts {
  quv_link_info &info;
  quv *input;
  const elf_backend_data &backend;
  elf_input_progress &progress;
  bool shared;
  /// A regular object in an executable that wraps, traces and lists no names: its symbols have no
  /// versions, and what they are cannot make them dynamic, only what their entries met before.
  bool plain;
  /// The back end's filter, or where it has no hook one that wants no plain global (it would
  /// still want a symbol of a reserved section index, but `interpret_plainly` turns those away
  /// before asking): asked of every symbol, it is kept here rather than reached through the back
  /// end each time.
  elf_symbol_hook_filter hook_filter = backend.add_symbol_hook != nullptr
                                           ? backend.add_symbol_hook_filter
                                           : elf_symbol_hook_filter{.every = false};
};

bool takes_symbols_plainly(const quv_link_info &info, const quv *input, bool needed,
                           uint16_t default_version) {
  const quv *archive = input->my_archive;
  return !quv_link_takes_general_way() && is_elf_hash_table(info) && !elf_is_shared_object(input) &&
         needed && default_version == VER_NDX_LOCAL && info.executable &&
         info.wrap_hash == nullptr && !info.notice_all && info.notice_hash == nullptr &&
         info.hash->journal == nullptr && !info.dynamic_list_data && info.dynamic_list == nullptr &&
         !input->no_export && !(archive != nullptr && archive->no_export) &&
         elf_backend(input).relocs_compatible(input->xvec, info.output_quv->xvec);
}

/// What a symbol is in the library's terms, once its binding, its section index and the back end
/// have had their say.
struct hooked_symbol {
  const char *name;  ///< Null when the back end has the symbol ignored.
  quv_vma value;
  flagword flags = QSF_NO_FLAGS;
  quv_section *section = nullptr;
  bool is_common = false;
  /// The symbol is plain but could not meet its entry plainly, which `entry` is, as looked up.
  bool failed_plainly = false;
  elf_link_hash_entry *entry = nullptr;
};

[[gnu::always_inline]] inline void locate(quv *input, elf_internal_sym &sym,
                                          hooked_symbol &symbol) {
  // Most symbols are references, which need no section of the input.
  quv_section *section =
      sym.st_shndx != SHN_UNDEF ? quv_section_from_elf_index(input, sym.st_shndx) : nullptr;
  if (section != nullptr && section->kept_section != nullptr) sym.st_shndx = SHN_UNDEF;
  if (sym.st_shndx == SHN_UNDEF) {
    section = &quv_und_section;
  } else if (sym.st_shndx == SHN_COMMON) {
    section = &quv_com_section;
    symbol.value = sym.st_size;
  } else if (section == nullptr) {
    section = &quv_abs_section;
  } else if (elf_is_linked(input)) {
    symbol.value -= section->vma;
  }
  symbol.section = section;
}

/// Puts the symbol into the library's terms.
bool interpret(const input_facts &facts, elf_internal_sym &sym, hooked_symbol &symbol) {
  symbol.is_common = is_reserved_index(sym.st_shndx) && facts.backend.common_definition(sym);
  const unsigned binding = elf_st_bind(sym.st_info);
  if (binding == STB_GLOBAL && sym.st_shndx != SHN_UNDEF && !symbol.is_common) {
    symbol.flags = QSF_GLOBAL;
  }
  if (binding == STB_WEAK) symbol.flags = QSF_WEAK;
  if (binding == STB_GNU_UNIQUE) symbol.flags = QSF_UNIQUE;
  locate(facts.input, sym, symbol);
  if (sym.st_shndx == SHN_COMMON && elf_st_type(sym.st_info) == STT_TLS &&
      !facts.info.relocatable) {
    symbol.section = thread_local_common_section(facts.input);
    return true;
  }
  const auto hook = facts.backend.add_symbol_hook;
  return hook == nullptr || !facts.backend.add_symbol_hook_filter.wants(sym, symbol.name) ||
         hook(facts.input, facts.info,
              {sym, symbol.name, symbol.flags, symbol.section, symbol.value});
}

/// `interpret` for a plain global of a plain input, undefined or in a section of the input, that
/// the back end's hook does not ask to see; answers false, having changed nothing, for any other.
/// Of the general steps only the binding and the place are left to such a symbol, which nearly
/// every symbol of a plain input is. `IsUndefined` must be whether the symbol's section index is
/// `SHN_UNDEF`: a reference has nothing to locate.
template <bool IsUndefined>
[[gnu::always_inline]] inline bool interpret_plainly(const input_facts &facts,
                                                     elf_internal_sym &sym, hooked_symbol &symbol) {
  if (!elf_is_plain_global(sym) || (!IsUndefined && is_reserved_index(sym.st_shndx))) return false;
  if (facts.hook_filter.wants(sym, symbol.name)) return false;
  if constexpr (IsUndefined) {
    symbol.section = &quv_und_section;
  } else {
    symbol.flags = QSF_GLOBAL;
    locate(facts.input, sym, symbol);
  }
  return true;
}

/// Global, neither common, an alias nor thread-local, of default visibility, in a plain input.
bool is_plain(const input_facts &facts, const elf_internal_sym &sym, const hooked_symbol &symbol) {
  return facts.plain && elf_is_plain_global(sym) && (symbol.flags & ~QSF_GLOBAL) == 0 &&
         !symbol.is_common && !quv_is_com_section(symbol.section) &&
         !quv_is_ind_section(symbol.section);
}

/// What the plain way knows of a symbol: of an `elf_incoming_symbol`, only what it reads, so that
/// the rest need not be made for every symbol.
struct plain_symbol {
  quv *input;
  elf_internal_sym &sym;
  const char *name;
  quv_section *section;
  quv_vma value;
  bool type_change_ok;
  bool size_change_ok = false;
};

const elf_incoming_symbol &whole(const elf_incoming_symbol &symbol) { return symbol; }

/// A plain symbol is neither an alias nor one that overrides.
elf_incoming_symbol whole(const plain_symbol &symbol) {
  return {symbol.input, symbol.sym, symbol.name, symbol.section, symbol.value};
}

// The steps after resolution that the general way and the plain one share. `Symbol` is
// `elf_incoming_symbol` or `plain_symbol`. Those forced in line are called for nearly every
// symbol, where the call costs more than the step.

template <class Symbol>
[[gnu::always_inline]] inline void update_size(const quv_link_info &info,
                                               elf_link_hash_entry *entry, const Symbol &symbol,
                                               bool definition, quv *old_definer) {
  const elf_internal_sym &sym = symbol.sym;
  const quv_size_type old_size = entry->symbol_size;
  if (sym.st_size != 0 && sym.st_shndx != SHN_UNDEF && (definition || old_size == 0)) {
    if (old_size != 0 && old_size != sym.st_size && !symbol.size_change_ok) {
      _quv_error_handler(_("Warning: size of symbol `%s' changed from %lu in %B to %lu in %B"),
                         old_definer != nullptr ? old_definer : info.output_quv, symbol.input,
                         symbol.name, old_size, sym.st_size);
    }
    entry->symbol_size = sym.st_size;
  }
  if (entry->type == quv_link_hash_common) entry->symbol_size = entry->common.size;
}

template <class Symbol>
[[gnu::always_inline]] inline void update_type(elf_link_hash_entry *entry, const Symbol &symbol,
                                               bool definition, bool shared) {
  const unsigned type = elf_st_type(symbol.sym.st_info);
  const unsigned old_type = entry->symbol_type;
  if (type == STT_NOTYPE || (!definition && old_type != STT_NOTYPE)) return;
  const unsigned new_type = shared && type == STT_GNU_IFUNC ? STT_FUNC : type;
  if (old_type != new_type && old_type != STT_NOTYPE && !symbol.type_change_ok) {
    _quv_error_handler(_("Warning: type of symbol `%s' changed from %d to %d in %B"), symbol.input,
                       symbol.name, old_type, new_type);
  }
  entry->symbol_type = new_type;
}

/// A regular object's mention; answers whether the symbol now has to be dynamic. `executable` is
/// the link's, which the plain way knows to be true.
bool record_regular_mention(bool executable, elf_link_hash_entry *entry, bool weak,
                            bool definition) {
  if (!definition) {
    entry->referenced_regular = true;
    entry->referenced_regular_nonweak |= !weak;
  } else {
    entry->defined_regular = true;
    if (entry->defined_dynamic) {
      entry->defined_dynamic = false;
      entry->referenced_dynamic = true;
      entry->dynamic_definition_seen = true;
    }
  }
  return !executable || entry->defined_dynamic || entry->referenced_dynamic;
}

/// A definition in a debugging section is never made dynamic, but by a relocatable link.
bool may_be_dynamic(const quv_link_info &info, const quv_section *section, bool definition) {
  return !definition || (section->flags & SEC_DEBUGGING) == 0 || info.relocatable;
}

/// The default visibility, in an input that may export it, leaves only the back end's bits, and a
/// symbol without any has none to merge.
void merge_plain_attribute(const elf_backend_data &backend, elf_link_hash_entry *entry,
                           const elf_internal_sym &sym, bool definition) {
  if ((sym.st_other & ~STV_MASK) == 0) return;
  if (const auto merge_attribute = backend.merge_symbol_attribute) {
    merge_attribute(entry, sym, definition, false);
  }
}

template <class Symbol>
[[gnu::always_inline]] inline bool add_version_aliases(quv_link_info &info, const Symbol &symbol,
                                                       elf_link_hash_entry *entry, bool definition,
                                                       bool shared, elf_input_progress &progress,
                                                       bool &make_dynamic) {
  if (!definition && entry->type != quv_link_hash_common) return true;
  const char *separator = std::strchr(symbol.name, ELF_VER_CHR);
  if (separator == nullptr) return true;
  if (separator[1] == ELF_VER_CHR) {
    return elf_add_default_version_aliases(info, whole(symbol), entry, make_dynamic);
  }
  if (definition && !shared) progress.non_default_versions.push_back(entry);
  return true;
}

[[gnu::always_inline]] inline bool update_dynamic_state(quv_link_info &info,
                                                        const elf_backend_data &backend,
                                                        elf_link_hash_entry *entry,
                                                        bool &make_dynamic) {
  if (!make_dynamic) return true;
  if (entry->has_dynamic_index()) {
    if (entry->is_invisible()) {
      backend.hide_symbol(info, entry, true);
      make_dynamic = false;
    }
    return true;
  }
  if (!quv_elf_link_record_dynamic_symbol(info, entry)) return false;
  if (entry->weak_alias == nullptr) return true;
  if (info.hash->journal != nullptr) info.hash->journal->note(entry->weak_alias);
  return quv_elf_link_record_dynamic_symbol(info, entry->weak_alias);
}

enum class plain_outcome { failed, entered, general };

/// Enters a plain symbol when its entry is new or meets it plainly, as nearly every one does: a
/// regular object's definition or reference then meets a regular object's, so no common, version,
/// library or dynamic list has a part in it, and of the general way only these steps are left.
/// Answers `general`, having changed nothing but the table, for any other meeting, and then notes
/// in `hooked` (the symbol as `interpret_plainly` made it) the entry that it met.
/// `IsUndefined` says whether the symbol is undefined, so that each kind of symbol has its own
/// copy, made without the tests that only the other kind needs.
template <bool IsUndefined>
[[gnu::always_inline]] inline plain_outcome
enter_plainly(const input_facts &facts, elf_internal_sym &sym, hooked_symbol &hooked,
              elf_link_hash_entry *&slot) {
  quv_link_info &info = facts.info;
  const char *name = hooked.name;
  quv_section *section = IsUndefined ? &quv_und_section : hooked.section;
  const quv_vma value = hooked.value;
  // Without a journal, as a plain input ensures, the link's lookup is the table's own.
  auto *found = elf_entry(static_cast<quv_link_hash_entry *>(info.hash->lookup_or_add(name)));
  elf_link_hash_entry *entry = quv_link_follow(found);
  plain_symbol symbol{facts.input, sym, name, section, value, facts.backend.type_change_ok};
  quv *old_definer = nullptr;
  if (entry->type == quv_link_hash_new) {
    entry->seen_non_elf = false;
  } else if (elf_meet_plainly(symbol, entry)) {
    if (entry->is_defined()) old_definer = entry->def.section->owner;
  } else {
    hooked.failed_plainly = true;
    hooked.entry = found;
    return plain_outcome::general;
  }
  slot = found;
  if (!quv_generic_link_add_plain_symbol_inline(info, facts.input, section, value,
                                                facts.backend.collect, found)) {
    return plain_outcome::failed;
  }
  slot = entry = quv_link_follow(found);
  const bool definition = !IsUndefined;
  entry->unique_binding = false;
  update_size(info, entry, symbol, definition, old_definer);
  update_type(entry, symbol, definition, false);
  merge_plain_attribute(facts.backend, entry, sym, definition);
  // A plain symbol is global, never weak.
  bool make_dynamic =
      record_regular_mention(/*executable=*/true, entry, /*weak=*/false, definition) &&
      may_be_dynamic(info, section, definition);
  return add_version_aliases(info, symbol, entry, definition, false, facts.progress,
                             make_dynamic) &&
                 update_dynamic_state(info, facts.backend, entry, make_dynamic)
             ? plain_outcome::entered
             : plain_outcome::failed;
}

/// `enter_plainly` for a symbol that `interpret_plainly` has placed, by the section it was placed
/// in rather than its own index: a definition in a group's copy that was discarded for one already
/// kept is placed in the undefined section, and is entered as the reference it has become.
[[gnu::always_inline]] inline plain_outcome enter_placed_plainly(const input_facts &facts,
                                                                 elf_internal_sym &sym,
                                                                 hooked_symbol &hooked,
                                                                 elf_link_hash_entry *&slot) {
  return quv_is_und_section(hooked.section) ? enter_plainly<true>(facts, sym, hooked, slot)
                                            : enter_plainly<false>(facts, sym, hooked, slot);
}

class symbol_entry {
public:
  symbol_entry(const input_facts &facts, elf_internal_sym &sym, const hooked_symbol &hooked,
               uint16_t version)
      : info_(facts.info), input_(facts.input), backend_(facts.backend), shared_(facts.shared),
        sym_(sym), version_(version), progress_(facts.progress), is_common_(hooked.is_common),
        flags_(hooked.flags), symbol_{input_, sym, hooked.name, hooked.section, hooked.value},
        plain_(hooked.failed_plainly) {
    symbol_.entry = hooked.entry;
  }

  /// `slot` receives the entry that the input's relocations are to use for this symbol.
  bool run(elf_link_hash_entry *&slot) {
    definition_ = !quv_is_und_section(symbol_.section) && !quv_is_com_section(symbol_.section);
    // The machine-less vectors link with the generic table, which keeps no ELF state.
    const bool is_elf = is_elf_hash_table(info_);
    if (is_elf) {
      symbol_.type_change_ok = backend_.type_change_ok;
      // A plain symbol comes here only when it has failed to meet its entry plainly.
      if (!(plain_ ? elf_meet_by_every_rule(info_, symbol_) : meet())) return false;
      slot = symbol_.entry;
      if (symbol_.skip) return true;
      if (symbol_.override) definition_ = false;
      note_previous_state(quv_link_follow(symbol_.entry));
    }
    quv_link_hash_entry *entry = resolve(symbol_.entry);
    if (!is_elf) return entry != nullptr;
    slot = entry_ = elf_entry(entry);
    return entry_ != nullptr && update_entry();
  }

private:
  /// Finds the entry, and applies the ELF rules for meeting what is there.
  bool meet() {
    find_referrer();
    if (!append_version()) return false;
    find_referrer();
    return _quv_elf_merge_symbol(info_, symbol_);
  }

  unsigned type() const { return elf_st_type(sym_.st_info); }
  unsigned version_index() const { return version_ & VERSYM_VERSION; }

  /// Who is waiting for this definition matters only if it may make the library needed.
  void find_referrer() {
    if (progress_.needed || referrer_ != nullptr || quv_is_und_section(symbol_.section)) return;
    const elf_link_hash_entry *known =
        elf_link_hash_lookup(info_, symbol_.name, false, false, false);
    if (known != nullptr && known->type == quv_link_hash_undefined) referrer_ = known->undef.owner;
  }

  /// Null, after a report, when the input does not have the symbol's version.
  const char *version_name() const {
    const unsigned index = version_index();
    if (sym_.st_shndx == SHN_UNDEF) {
      if (const char *name = needed_version_name(input_, index)) return name;
      _quv_error_handler(_("%B: %s: invalid needed version %d"), input_, symbol_.name, index);
      return nullptr;
    }
    const unsigned defined = elf_tdata(input_)->cverdefs;
    if (index <= defined && index <= VER_NDX_GLOBAL) return "";
    if (const auto *definition = version_definition(input_, index)) return definition->vd_name_text;
    _quv_error_handler(_("%B: %s: invalid version %u (max %d)"), input_, symbol_.name, index,
                       defined);
    return nullptr;
  }

  bool append_version() {
    const bool hidden = version_ & VERSYM_HIDDEN;
    if (!hidden && version_index() <= VER_NDX_GLOBAL) return true;
    // This may be the symbol that stands for the version itself.
    if (!hidden && quv_is_abs_section(symbol_.section) && !backend_.is_function_type(type())) {
      return true;
    }
    const char *version = version_name();
    if (version == nullptr) return quv_fail(quv_error_bad_value);
    const bool is_default = !hidden && sym_.st_shndx != SHN_UNDEF;
    symbol_.name =
        info_.hash->memory.copy_string(concat(symbol_.name, is_default ? "@@" : "@", version));
    return true;
  }

  void note_previous_state(elf_link_hash_entry *entry) {
    if (entry->is_defined() || entry->type == quv_link_hash_common) {
      old_definer_ = hash_entry_quv(entry);
    }
    if (entry->type == quv_link_hash_common) symbol_.old_alignment = entry->common_alignment_power;
    if (elf_internal_verdef *version = version_definition(input_, version_index());
        version != nullptr && definition_) {
      entry->dynamic_version = version;
    }
  }

  /// Runs the generic resolution; answers the entry that the symbol ends up at, or null.
  quv_link_hash_entry *resolve(quv_link_hash_entry *entry) {
    const bool added =
        plain_ ? _quv_generic_link_add_plain_symbol(info_, input_, symbol_.section, symbol_.value,
                                                    backend_.collect, entry)
               : _quv_generic_link_add_one_symbol(info_, input_, symbol_.name, flags_,
                                                  symbol_.section, symbol_.value, nullptr, false,
                                                  backend_.collect, &entry);
    if (!added) return nullptr;
    entry = quv_link_follow(entry);
    if (entry->type == quv_link_hash_common &&
        (is_common_ || quv_is_com_section(symbol_.section))) {
      // A shared object's variable that is treated as common is aligned as its section was.
      const quv_section *home = quv_section_from_elf_index(input_, sym_.st_shndx);
      const unsigned alignment =
          is_common_ || home == nullptr ? quv_log2(sym_.st_value) : home->alignment_power;
      entry->common_alignment_power = std::max(alignment, symbol_.old_alignment);
    }
    return entry;
  }

  bool update_entry() {
    entry_->unique_binding = (flags_ & QSF_UNIQUE) != 0;
    if (shared_ && definition_ && (flags_ & QSF_WEAK) && !backend_.is_function_type(type()) &&
        entry_->weak_alias == nullptr) {
      progress_.weak_definitions.push_back(entry_);
    }
    if ((symbol_.old_alignment != 0 || is_common_) && entry_->is_defined()) check_alignment();
    update_size(info_, entry_, symbol_, definition_, old_definer_);
    update_type(entry_, symbol_, definition_, shared_);
    merge_st_other();

    bool make_dynamic = record_mention() && may_be_dynamic(info_, symbol_.section, definition_);
    if (!add_version_aliases(info_, symbol_, entry_, definition_, shared_, progress_,
                             make_dynamic) ||
        !update_dynamic_state(info_, backend_, entry_, make_dynamic)) {
      return false;
    }
    return progress_.needed || !definition_ || !makes_library_needed(make_dynamic) ||
           promote_library();
  }

  void merge_st_other() {
    if (!plain_) return elf_merge_st_other(input_, entry_, sym_, definition_);
    merge_plain_attribute(backend_, entry_, sym_, definition_);
  }

  /// A common symbol and a definition have met: is the definition aligned well enough?
  void check_alignment() const {
    quv_section *section = entry_->def.section;
    const auto low_word = static_cast<uint32_t>(entry_->def.value);
    unsigned normal = low_word != 0 ? std::countr_zero(low_word) : UINT_MAX;
    if (section->owner != nullptr && !elf_is_shared_object(section->owner)) {
      normal = std::min(normal, section->alignment_power);
    }
    const bool common_came_first = symbol_.old_alignment != 0;
    const unsigned common = common_came_first ? symbol_.old_alignment : quv_log2(sym_.st_value);
    if (normal >= common) return;

    quv *common_file = common_came_first && old_definer_ != nullptr ? old_definer_ : input_;
    quv *normal_file = common_came_first ? input_ : old_definer_;
    const auto bytes = [](unsigned power) { return static_cast<unsigned>(quv_vma{1} << power); };
    if (normal_file == nullptr) {
      _quv_error_handler(_("Warning: alignment %u of common symbol `%s' in %B is greater than the "
                           "alignment (%u) of its section %A"),
                         common_file, section, bytes(common), symbol_.name, bytes(normal));
    } else {
      _quv_error_handler(_("Warning: alignment %u of symbol `%s' in %B is smaller than %u in %B"),
                         normal_file, common_file, bytes(normal), symbol_.name, bytes(common));
    }
  }

  /// Answers whether the symbol now has to be dynamic.
  bool record_mention() {
    if (!shared_) {
      return record_regular_mention(info_.executable, entry_, elf_st_bind(sym_.st_info) == STB_WEAK,
                                    definition_);
    }
    entry_->defined_dynamic |= definition_;
    entry_->referenced_dynamic |= !definition_;
    return entry_->defined_regular || entry_->referenced_regular ||
           (entry_->weak_alias != nullptr && entry_->weak_alias->has_dynamic_index());
  }

  bool makes_library_needed(bool is_dynamic) const {
    if (is_dynamic && entry_->referenced_regular) return true;
    // Another library's reference counts unless some library already names this one itself.
    const elf_obj_tdata *data = elf_tdata(input_);
    return entry_->referenced_dynamic && (data->dyn_lib_class & lib_as_needed) &&
           std::ranges::none_of(elf_hash_table(info_).needed_list, [&](const needed_entry &need) {
             return std::string_view(need.name) == data->dt_name;
           });
  }

  bool promote_library() {
    elf_obj_tdata *data = elf_tdata(input_);
    if (referrer_ != nullptr && (data->dyn_lib_class & lib_no_needed)) {
      _quv_error_handler(_("%B: undefined reference to symbol '%s'"), referrer_, symbol_.name);
      _quv_error_handler(
          _("note: '%s' is defined in DSO %B so try adding it to the linker command line"), input_,
          symbol_.name);
      return quv_fail(quv_error_invalid_operation);
    }
    data->dyn_lib_class &= ~lib_as_needed;
    progress_.needed = true;
    return elf_add_dt_needed_tag(input_, info_, data->dt_name, true) != elf_needed_tag::failed;
  }

  quv_link_info &info_;
  quv *input_;
  const elf_backend_data &backend_;
  const bool shared_;
  elf_internal_sym &sym_;
  const uint16_t version_;
  elf_input_progress &progress_;
  const bool is_common_;
  const flagword flags_;
  elf_incoming_symbol symbol_;
  const bool plain_;
  bool definition_ = false;
  quv *referrer_ = nullptr;
  quv *old_definer_ = nullptr;
  elf_link_hash_entry *entry_ = nullptr;  ///< Followed to its end.
};

}  // namespace

namespace {

/// One symbol, by whichever way fits it.
[[gnu::noinline]] bool enter_symbol(const input_facts &facts, elf_internal_sym &sym,
                                    const char *name, uint16_t version,
                                    elf_link_hash_entry *&slot) {
  hooked_symbol hooked{name, sym.st_value};
  bool plain = false;
  const auto interpreted_plainly = [&] {
    return sym.st_shndx == SHN_UNDEF ? interpret_plainly<true>(facts, sym, hooked)
                                     : interpret_plainly<false>(facts, sym, hooked);
  };
  if (facts.plain && interpreted_plainly()) {
    plain = !quv_is_com_section(hooked.section);
  } else {
    if (!interpret(facts, sym, hooked)) return false;
    if (hooked.name == nullptr) return true;
    if (hooked.section == nullptr) return quv_fail(quv_error_bad_value);
    plain = is_plain(facts, sym, hooked);
  }
  if (plain) {
    const plain_outcome outcome = enter_placed_plainly(facts, sym, hooked, slot);
    if (outcome != plain_outcome::general) return outcome == plain_outcome::entered;
  }
  return symbol_entry(facts, sym, hooked, version).run(slot);
}

/// The general way for a plain symbol that is common or has failed to meet its entry plainly.
/// `hooked` is taken as a copy, so that the plain way can keep it in registers.
[[gnu::noinline]] bool enter_after_plain_meeting(const input_facts &facts, elf_internal_sym &sym,
                                                 const hooked_symbol hooked,
                                                 elf_link_hash_entry *&slot) {
  return symbol_entry(facts, sym, hooked, VER_NDX_LOCAL).run(slot);
}

/// One global of a plain input, whose section index is undefined if `IsUndefined`, so that
/// references and definitions each have a copy of their own.
template <bool IsUndefined>
[[gnu::always_inline]] inline bool enter_plain_global(const input_facts &facts,
                                                      elf_internal_sym &sym, const char *name,
                                                      elf_link_hash_entry *&slot) {
  hooked_symbol hooked{name, sym.st_value};
  if (!interpret_plainly<IsUndefined>(facts, sym, hooked)) {
    return enter_symbol(facts, sym, name, VER_NDX_LOCAL, slot);
  }
  // A section of the input that a small common has been given to is a common section, and what
  // it holds is resolved as commons are.
  if (!IsUndefined && quv_is_com_section(hooked.section)) {
    return enter_after_plain_meeting(facts, sym, hooked, slot);
  }
  const plain_outcome outcome = IsUndefined ? enter_plainly<true>(facts, sym, hooked, slot)
                                            : enter_placed_plainly(facts, sym, hooked, slot);
  switch (outcome) {
  case plain_outcome::failed: return false;
  case plain_outcome::entered: return true;
  case plain_outcome::general: break;
  }
  return enter_after_plain_meeting(facts, sym, hooked, slot);
}

/// The symbols of a plain input, in a loop of their own: what `enter_symbol` does for a plain
/// global that the back end's hook does not ask to see is done here in line, and only the rest
/// are handed to it. A plain input has no versions, and its default one is local.
bool enter_plain_input(const input_facts &facts, elf_global_symbols &globals,
                       std::span<elf_link_hash_entry *> slots) {
  const std::span<elf_internal_sym> symbols = globals.symbols;
  for (size_t i = 0; i < symbols.size(); ++i) {
    elf_internal_sym &sym = symbols[i];
    if (elf_st_bind(sym.st_info) == STB_LOCAL) continue;
    const char *name = globals.name(sym);
    if (name == nullptr) return quv_fail(quv_error_bad_value);
    elf_link_hash_entry *&slot = slots[i];
    const bool entered = sym.st_shndx == SHN_UNDEF
                             ? enter_plain_global<true>(facts, sym, name, slot)
                             : enter_plain_global<false>(facts, sym, name, slot);
    if (!entered) return false;
  }
  return true;
}

}  // namespace

bool elf_enter_symbols(quv_link_info &info, elf_global_symbols &globals,
                       std::span<const uint16_t> versions, elf_input_progress &progress) {
  quv *input = globals.input;
  elf_obj_tdata *data = elf_tdata(input);
  data->sym_hashes = quv_new_array<elf_link_hash_entry *>(input, globals.symbols.size());
  const uint16_t default_version = info.default_imported_symver ? data->cverdefs : VER_NDX_LOCAL;
  const input_facts facts{info,
                          input,
                          elf_backend(input),
                          progress,
                          elf_is_shared_object(input),
                          versions.empty() &&
                              takes_symbols_plainly(info, input, progress.needed, default_version)};
  if (facts.plain) return enter_plain_input(facts, globals, data->sym_hashes);
  for (size_t i = 0; i < globals.symbols.size(); ++i) {
    elf_internal_sym &sym = globals.symbols[i];
    if (elf_st_bind(sym.st_info) == STB_LOCAL) continue;
    const char *name = globals.name(sym);
    if (name == nullptr) return quv_fail(quv_error_bad_value);
    // The stand-in version is one that the input defines, so it cannot serve a reference.
    const uint16_t version = !versions.empty()           ? versions[i]
                             : sym.st_shndx == SHN_UNDEF ? VER_NDX_LOCAL
                                                         : default_version;
    if (!enter_symbol(facts, sym, name, version, data->sym_hashes[i])) return false;
  }
  return true;
}
