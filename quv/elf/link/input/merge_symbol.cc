// The ELF rules for a symbol that meets an existing entry.
//
// A regular object's definition beats a shared object's in whichever order they come, and among
// shared objects the first wins, weak or not. The generic resolution knows none of this, so the
// loser is disguised as a reference before that runs.

#include <algorithm>

#include "quv/core/intl.h"
#include "quv/elf/link/dynamic.h"
#include "quv/elf/link/input/input.h"

namespace {

/// What the rules need to know of the old symbol, and of the new.
struct side {
  quv *file = nullptr;
  quv_section *section = nullptr;
  unsigned type = STT_NOTYPE;
  bool dynamic = false;
  bool definition = false;  ///< Neither undefined nor common.
  bool function = false;
  bool weak = false;
  /// An uninitialised variable of a shared object, which may have been common when that was linked.
  bool dynamic_common = false;
};

bool is_uninitialised(const quv_section *section) {
  return (section->flags & (SEC_ALLOC | SEC_LOAD)) == SEC_ALLOC;
}

bool report_tls_mismatch(const side &tls, const side &plain, const char *name) {
  if (tls.definition && plain.definition) {
    _quv_error_handler(
        _("%s: TLS definition in %B section %A mismatches non-TLS definition in %B section %A"),
        tls.file, tls.section, plain.file, plain.section, name);
  } else if (tls.definition) {
    _quv_error_handler(_("%s: TLS definition in %B section %A mismatches non-TLS reference in %B"),
                       tls.file, tls.section, plain.file, name);
  } else if (plain.definition) {
    _quv_error_handler(_("%s: TLS reference in %B mismatches non-TLS definition in %B section %A"),
                       tls.file, plain.file, plain.section, name);
  } else {
    _quv_error_handler(_("%s: TLS reference in %B mismatches non-TLS reference in %B"), tls.file,
                       plain.file, name);
  }
  return quv_fail(quv_error_bad_value);
}

class symbol_meeting {
public:
  symbol_meeting(quv_link_info &info, elf_incoming_symbol &symbol)
      : info_(info), symbol_(symbol), backend_(elf_backend(symbol.input)),
        entry_(quv_link_follow(symbol.entry)) {
    describe_sides();
  }

  bool run() {
    if (old_.file == symbol_.input && !(new_.dynamic && entry_->defined_regular)) return true;
    if (is_needless_alias_of_other_type()) return symbol_.skip = true;
    if (new_.type != old_.type && old_.file != nullptr) {
      if (new_.type == STT_TLS) return report_tls_mismatch(new_, old_, entry_->string);
      if (old_.type == STT_TLS) return report_tls_mismatch(old_, new_, entry_->string);
    }
    if (new_.dynamic) note_dynamic_mention();
    if (new_.dynamic && entry_->visibility() != STV_DEFAULT && !quv_is_und_section(new_.section)) {
      symbol_.skip = true;
      entry_->referenced_dynamic = true;
      return entry_->visibility() != STV_PROTECTED ||
             quv_elf_link_record_dynamic_symbol(info_, entry_);
    }
    if (!new_.dynamic && new_visibility() != STV_DEFAULT && entry_->defined_dynamic) {
      remove_dynamic_definition();
      return true;
    }
    weigh_sides();
    return choose_definition();
  }

private:
  unsigned new_binding() const { return elf_st_bind(symbol_.sym.st_info); }
  unsigned new_visibility() const { return elf_st_visibility(symbol_.sym.st_other); }
  bool old_is_common() const { return entry_->type == quv_link_hash_common; }
  bool came_through_alias() const { return symbol_.entry->type == quv_link_hash_indirect; }

  void describe_sides() {
    new_.file = symbol_.input;
    new_.section = symbol_.section;
    new_.type = elf_st_type(symbol_.sym.st_info);
    new_.dynamic = elf_is_shared_object(new_.file);
    new_.definition = !quv_is_und_section(new_.section) && !quv_is_com_section(new_.section);
    new_.function = backend_.is_function_type(new_.type);

    old_.file = hash_entry_quv(entry_);
    old_.definition = entry_->is_defined();
    if (old_.definition) old_.section = entry_->def.section;
    if (old_is_common()) old_.section = entry_->common.section;
    old_.type = entry_->symbol_type;
    old_.function = backend_.is_function_type(old_.type);
    old_.dynamic = old_.file != nullptr ? elf_is_shared_object(old_.file)
                                        : old_.section != nullptr && old_.section->symbol &&
                                              (old_.section->symbol->flags & QSF_DYNAMIC);
  }

  /// A library's default version need not claim a name that the program uses for something else.
  bool is_needless_alias_of_other_type() const {
    return symbol_.is_default_alias && !info_.shared && !info_.export_dynamic &&
           !entry_->referenced_dynamic && new_.dynamic && new_.definition && !old_.dynamic &&
           (old_.definition || old_is_common()) && new_.type != old_.type &&
           new_.type != STT_NOTYPE && old_.type != STT_NOTYPE && !(new_.function && old_.function);
  }

  void note_dynamic_mention() {
    if (entry_->dynamic_definition_seen) return;
    if (!quv_is_und_section(new_.section)) {
      entry_->dynamic_definition_seen = true;
    } else if (!entry_->referenced_dynamic) {
      entry_->weak_in_dynamic |= new_binding() == STB_WEAK;
    } else if (new_binding() != STB_WEAK) {
      entry_->weak_in_dynamic = false;
    }
  }

  /// A symbol that is not visible outside the output cannot be satisfied by a shared object.
  void remove_dynamic_definition() {
    if (came_through_alias()) {
      if (entry_->referenced_regular) move_references_to_plain_name();
      entry_ = symbol_.entry;
    }
    if (info_.hash->is_referenced(entry_) && quv_is_und_section(new_.section)) {
      entry_->make_undefined(symbol_.input);
      quv_link_add_undef(info_.hash, entry_);
    } else {
      entry_->type = quv_link_hash_new;
      entry_->undef.owner = nullptr;
    }
    if (entry_->defined_dynamic) {
      entry_->defined_dynamic = false;
      entry_->referenced_dynamic = true;
      entry_->dynamic_definition_seen = true;
    }
    entry_->symbol_size = 0;
    entry_->symbol_type = STT_NOTYPE;
  }

  void move_references_to_plain_name() {
    elf_link_hash_entry *plain = symbol_.entry;
    plain->type = entry_->type;
    entry_->make_indirect(plain);
    backend_.copy_indirect_symbol(info_, plain, entry_);
    if (new_visibility() == STV_PROTECTED) {
      plain->dynamic_definition_seen = true;
      plain->referenced_dynamic = true;
    } else {
      entry_->type = plain->type;
      plain->referenced_dynamic = false;
      backend_.hide_symbol(info_, plain, true);
    }
  }

  void weigh_sides() {
    if (new_binding() == STB_GNU_UNIQUE) entry_->unique_binding = true;
    new_.weak = new_binding() == STB_WEAK && !(new_.definition && !new_.dynamic && old_.dynamic);
    old_.weak = entry_->type == quv_link_hash_undefweak ||
                (entry_->type == quv_link_hash_defweak && !new_.dynamic);

    const bool was_undefined = entry_->type == quv_link_hash_undefined;
    symbol_.type_change_ok |= (new_.function && old_.function) || old_.weak || new_.weak ||
                              (new_.definition && was_undefined);
    symbol_.size_change_ok |= symbol_.type_change_ok || was_undefined;

    new_.dynamic_common = new_.dynamic && new_.definition && !new_.weak && !new_.function &&
                          is_uninitialised(new_.section) && symbol_.sym.st_size != 0;
    old_.dynamic_common = old_.dynamic && entry_->type == quv_link_hash_defined &&
                          entry_->defined_dynamic && !old_.function &&
                          is_uninitialised(old_.section) && entry_->symbol_size != 0;
  }

  bool report_common_meeting() {
    return info_.callbacks->multiple_common(info_, entry_->string, old_.file, quv_link_hash_common,
                                            entry_->symbol_size, new_.file, quv_link_hash_common,
                                            symbol_.sym.st_size);
  }

  bool choose_definition() {
    if (new_.dynamic && !demote_dynamic_definition()) return false;
    if (new_.definition && old_.definition && new_.weak) {
      symbol_.skip = true;
      elf_merge_st_other(symbol_.input, entry_, symbol_.sym, true);
      if (entry_->has_dynamic_index() && entry_->is_invisible()) {
        backend_.hide_symbol(info_, entry_, true);
      }
    }
    return new_.dynamic || displace_dynamic_definition();
  }

  /// The new symbol is a shared object's, and gives way to whatever is there.
  bool demote_dynamic_definition() {
    if (old_.dynamic_common && new_.dynamic_common && symbol_.sym.st_size != entry_->symbol_size) {
      if (!report_common_meeting()) return false;
      entry_->symbol_size = std::max(entry_->symbol_size, symbol_.sym.st_size);
      symbol_.size_change_ok = true;
    }
    if (new_.definition && (old_.definition || (old_is_common() && (new_.weak || new_.function)))) {
      symbol_.section = &quv_und_section;
      symbol_.type_change_ok |= old_is_common();
    } else if (new_.dynamic_common && old_is_common()) {
      symbol_.section = backend_.common_section(old_.section);
      symbol_.value = symbol_.sym.st_size;
    } else {
      return true;
    }
    symbol_.override = true;
    symbol_.size_change_ok = true;
    new_.definition = false;
    return true;
  }

  /// The new symbol is a regular object's, and a shared object's definition gives way to it.
  bool displace_dynamic_definition() {
    const bool is_common = quv_is_com_section(new_.section);
    if ((new_.definition || (is_common && (old_.weak || old_.function))) && old_.dynamic &&
        old_.definition && entry_->defined_dynamic) {
      if (is_common && old_.function) {
        entry_->defined_dynamic = false;
        entry_->symbol_type = STT_NOTYPE;
      }
    } else if (is_common && old_.dynamic_common) {
      if (!report_common_meeting()) return false;
      symbol_.value = std::max(symbol_.value, entry_->symbol_size);
      symbol_.old_alignment = old_.section->alignment_power;
    } else {
      return true;
    }
    symbol_.type_change_ok |= is_common;
    symbol_.size_change_ok = true;
    entry_->make_undefined(old_.section->owner);
    if (came_through_alias()) {
      reverse_alias();
    } else {
      entry_->dynamic_version = nullptr;
    }
    return true;
  }

  /// The plain name led to the library's versioned one; now that must lead to the plain one.
  void reverse_alias() {
    elf_link_hash_entry *plain = symbol_.entry;
    plain->make_undefined(entry_->undef.owner);
    entry_->make_indirect(plain);
    backend_.copy_indirect_symbol(info_, plain, entry_);
    if (entry_->defined_dynamic) {
      entry_->defined_dynamic = false;
      plain->referenced_dynamic = true;
    }
  }

  quv_link_info &info_;
  elf_incoming_symbol &symbol_;
  const elf_backend_data &backend_;
  elf_link_hash_entry *entry_;
  side new_;
  side old_;
};

}  // namespace

bool _quv_elf_merge_symbol(quv_link_info &info, elf_incoming_symbol &symbol) {
  // The thread-local block of a symbols-only input is not part of this program's.
  if (elf_st_type(symbol.sym.st_info) == STT_TLS &&
      symbol.section->sec_info_type == SEC_INFO_JUST_SYMS) {
    return symbol.skip = true;
  }
  symbol.entry = elf_entry(
      quv_is_und_section(symbol.section)
          ? quv_wrapped_link_hash_lookup(symbol.input, info, symbol.name, true, false, false)
          : quv_link_hash_lookup(info.hash, symbol.name, true, false, false));
  return elf_meet_entry(info, symbol);
}

bool elf_meet_entry(quv_link_info &info, elf_incoming_symbol &symbol) {
  if (!elf_backend(symbol.input).relocs_compatible(symbol.input->xvec, info.output_quv->xvec)) {
    return true;
  }
  elf_link_hash_entry *entry = quv_link_follow(symbol.entry);
  quv_elf_link_mark_dynamic_symbol(info, entry, &symbol.sym);
  if (entry->type == quv_link_hash_new) {
    entry->seen_non_elf = false;
    return true;
  }
  return (!elf_is_shared_object(symbol.input) && elf_is_plain_global(symbol.sym) &&
          elf_meet_plainly(symbol, entry)) ||
         elf_meet_by_every_rule(info, symbol);
}

bool elf_meet_by_every_rule(quv_link_info &info, elf_incoming_symbol &symbol) {
  return symbol_meeting(info, symbol).run();
}

void elf_merge_st_other(const quv *input, elf_link_hash_entry *entry, elf_internal_sym &sym,
                        bool definition) {
  const bool dynamic = elf_is_shared_object(input);
  if (const auto merge_attribute = elf_backend(input).merge_symbol_attribute) {
    merge_attribute(entry, sym, definition, dynamic);
  }
  if (dynamic) return;
  const bool no_export = input->no_export || (input->my_archive && input->my_archive->no_export);
  if (definition && no_export && elf_st_visibility(sym.st_other) != STV_INTERNAL) {
    sym.st_other = (sym.st_other & ~STV_MASK) | STV_HIDDEN;
  }
  const uint8_t visibility = elf_st_visibility(sym.st_other);
  if (visibility != STV_DEFAULT &&
      (entry->visibility() == STV_DEFAULT || visibility < entry->visibility())) {
    entry->set_visibility(visibility);
  }
}
