// The final link of the formats that have no linker of their own, and their answer to a request
// to collect unused sections.

#include "quv/core/intl.h"
#include "quv/core/target.h"
#include "quv/link/generic_link.h"
#include "quv/link/link_order.h"

namespace {

/// Makes an input's symbol agree with how the link resolved it.
void resolve_input_symbol(quv_symbol *symbol, const quv_link_hash_entry *entry) {
  // Noted before the chain is followed, because a weak definition reached through an alias or a
  // warning makes the symbol global instead of weak.
  const bool is_alias = entry->is_link();
  entry = quv_link_follow(entry);
  // A strong undefined entry or a new one matches no branch and leaves the symbol unchanged.
  if (entry->is_defined()) {
    symbol->flags |= entry->type == quv_link_hash_defweak && !is_alias ? QSF_WEAK : QSF_GLOBAL;
    symbol->flags &= ~QSF_CONSTRUCTOR;
    symbol->section = entry->def.section;
    symbol->value = entry->def.value;
  } else if (entry->type == quv_link_hash_undefweak) {
    symbol->flags |= QSF_WEAK;
  } else if (entry->type == quv_link_hash_common) {
    symbol->flags |= QSF_GLOBAL;
    set_symbol_from_hash(symbol, entry);
  }
}

// One run of the link. The symbols written with their inputs are gathered first, then the
// remaining globals, and section contents come last because their relocations refer to the symbols
// chosen here.
class generic_final_link {
public:
  generic_final_link(quv *output, quv_link_info &info) : output_(output), info_(info) {}

  bool run() {
    mark_used_sections();
    for (quv *input : quv_link_inputs(info_)) {
      if (!add_input_symbols(input)) return false;
    }
    // Runs after the inputs so that entries already marked `written` are passed over; a warning
    // entry stands for the real one behind it.
    quv_link_hash_traverse<quv_generic_link_hash_entry>(info_.hash, [this](auto *entry) {
      add_global_symbol(quv_link_skip_warning(entry));
      return true;
    });
    // `symbols_` goes away with this object, so the output gets a copy in its own memory.
    output_->outsymbols = output_->memory.copy_array(symbols_).data();
    output_->symcount = symbols_.size();

    // Every section gets its relocation array before any is written, as writing a relocation order
    // fills the next free slot.
    for (quv_section *section : quv_sections(output_)) {
      if (info_.relocatable && !make_room_for_relocations(section)) return false;
    }
    for (quv_section *section : quv_sections(output_)) {
      for (quv_link_order *order : quv_link_orders(section)) {
        if (!write_order(section, *order)) return false;
      }
    }
    return true;
  }

private:
  void mark_used_sections() {
    for (quv_section *section : quv_sections(output_)) {
      for (quv_link_order *order : quv_link_orders(section)) {
        if (order->is_indirect()) order->section->linker_mark = true;
      }
    }
  }

  void add_file_symbol(quv *input) {
    // Takes the first input section that was placed in the object symbols section; an input that
    // has none gets no file symbol.
    quv_section *section = quv_sections_find_if(input, [this](const quv_section *candidate) {
      return candidate->output_section == info_.object_symbols_section;
    });
    if (section == nullptr) return;
    quv_symbol *symbol = quv_make_empty_symbol(input);
    symbol->name = input->filename;
    symbol->flags = QSF_LOCAL | QSF_FILE;
    symbol->section = section;
    symbols_.push_back(symbol);
  }

  bool add_input_symbols(quv *input) {
    if (!quv_generic_link_read_symbols(input)) return false;
    if (info_.object_symbols_section != nullptr) add_file_symbol(input);
    // The loop variable refers to the slot in the input's own symbol array, so replacing the
    // symbol also redirects relocations that are later read against that array.
    for (quv_symbol *&symbol : quv_outsymbols(input)) {
      quv_generic_link_hash_entry *entry = entry_of(symbol);
      if (entry != nullptr) {
        // Every relocation against the name must end up at one output symbol.
        if (output_->xvec == input->xvec && entry->sym != nullptr) symbol = entry->sym;
        resolve_input_symbol(symbol, entry);
      }
      // Tested after resolution, which may have changed the flags and section that these checks
      // look at.
      if (!is_written_with_input(symbol, input) || !has_output_section(symbol)) continue;
      symbols_.push_back(symbol);
      // Keeps the later walk over the table from listing the symbol a second time.
      if (entry != nullptr) entry->written = true;
    }
    return true;
  }

  // Answers null for a symbol that takes no part in resolution, and for a constructor with no
  // entry stored in `udata`; such symbols keep their own section and value.
  quv_generic_link_hash_entry *entry_of(const quv_symbol *symbol) const {
    if (!quv_link_is_external(symbol)) return nullptr;
    if ((symbol->flags & QSF_CONSTRUCTOR) && symbol->udata.p == nullptr) return nullptr;
    return static_cast<quv_generic_link_hash_entry *>(
        quv_link_entry_of_symbol(output_, info_, symbol));
  }

  // The order of the tests matters: globals and weak symbols are settled before the local rules,
  // and debugging symbols before the section tests and discard options.
  bool is_written_with_input(const quv_symbol *symbol, quv *input) const {
    const flagword flags = symbol->flags;
    if (quv_link_strips_symbol(info_, symbol->name)) return false;
    if (flags & (QSF_GLOBAL | QSF_WEAK)) {
      // A shared symbol may stand in several inputs' arrays, so only its owner may write it here.
      // Without QSF_NOT_AT_END it waits for the walk over the table.
      return symbol->the_quv == input && (flags & QSF_NOT_AT_END);
    }
    if (quv_is_ind_section(symbol->section)) return false;
    if (flags & QSF_DEBUGGING) return info_.strip == strip_none;
    if (quv_is_und_section(symbol->section) || quv_is_com_section(symbol->section)) return false;
    if (!(flags & QSF_LOCAL)) return flags & QSF_CONSTRUCTOR;
    if (flags & QSF_WARNING) return false;
    // File and section symbols escape the name-based discarding of locals and are dropped only
    // under `discard_all`.
    if (flags & (QSF_FILE | QSF_SECTION_SYM)) return info_.discard != discard_all;
    return !quv_link_discards_local(info_, input, symbol->name, symbol->section);
  }

  // Absolute symbols need no placement. Others need an output section that is still in the
  // output's list, since a removed one can no longer carry them.
  bool has_output_section(const quv_symbol *symbol) const {
    const quv_section *placed = symbol->section->output_section;
    return quv_is_abs_section(symbol->section) ||
           (placed != nullptr && !quv_section_removed_from_list(output_, placed));
  }

  void add_global_symbol(quv_generic_link_hash_entry *entry) {
    if (std::exchange(entry->written, true) || quv_link_strips_symbol(info_, entry->string)) return;
    if (entry->sym == nullptr) {
      if (entry->is_link()) return;  // An alias has no section or value of its own to write.
      entry->sym = quv_make_empty_symbol(output_);
      entry->sym->name = entry->string;
    }
    // Done again even for a symbol that came from an input, so that it leaves with the entry's
    // final section and value.
    set_symbol_from_hash(entry->sym, entry);
    entry->sym->flags |= QSF_GLOBAL;
    symbols_.push_back(entry->sym);
  }

  // Reserves slots for the relocation orders and for all relocations of the inputs placed here. If
  // the orders count 2 and two inputs hold 3 and 5 relocations, 10 slots are made.
  bool make_room_for_relocations(quv_section *section) {
    size_t count = _quv_count_link_order_relocs(section);
    for (quv_link_order *order : quv_link_orders(section)) {
      if (!order->is_indirect()) continue;
      quv *input = order->section->owner;
      // Must follow `add_input_symbols`, which puts the shared symbols into the array that these
      // relocations are read against.
      const auto relocations = quv_canonicalize_reloc(input, order->section, quv_outsymbols(input));
      if (!relocations) return false;
      count += relocations->size();
    }
    // From here on the count is the index of the next free slot, not the number reserved.
    section->reloc_count = 0;
    if (count > 0) {
      section->orelocation = quv_new_array<arelent *>(output_, count).data();
      section->flags |= SEC_RELOC;
    }
    return true;
  }

  bool write_order(quv_section *section, quv_link_order &order) {
    if (order.is_indirect()) return quv_write_indirect_link_order(output_, info_, section, order);
    if (order.is_reloc()) return write_relocation_order(section, order);
    return _quv_default_link_order(output_, info_, section, order);
  }

  // Returns the address of a symbol pointer, as relocations hold one. A name counts only if its
  // entry was written and has a symbol; otherwise the result is null.
  quv_symbol **relocation_target(const quv_link_order &order) {
    if (order.type == quv_section_reloc_link_order)
      return quv_section_symbol_ptr_ptr(order.reloc.section);
    auto *entry = static_cast<quv_generic_link_hash_entry *>(
        quv_wrapped_link_hash_lookup(output_, info_, order.reloc.name, false, false, true));
    if (entry != nullptr && entry->written && entry->sym != nullptr) return &entry->sym;
    // A callback that answers false stops the link with no error code added here; after true the
    // error is set, and the link fails as well.
    if (info_.callbacks->unattached_reloc(info_, order.reloc.name, nullptr, nullptr, 0)) {
      quv_set_error(quv_error_bad_value);
    }
    return nullptr;
  }

  bool write_relocation_order(quv_section *section, const quv_link_order &order) {
    // Relocation orders make sense only in relocatable output, after `make_room_for_relocations`
    // has allocated the array.
    if (!info_.relocatable || section->orelocation == nullptr) _quv_abort();
    const reloc_howto_struct *howto = quv_reloc_type_lookup(output_, order.reloc.reloc);
    if (howto == nullptr) return quv_fail(quv_error_bad_value);
    quv_symbol **target = relocation_target(order);
    if (target == nullptr) return false;

    quv_vma addend = order.reloc.addend;
    // A partial-inplace relocation keeps its addend in the section contents. With an addend of 8,
    // the exchange passes 8 to be written there and leaves 0 for the record below, so it is not
    // applied twice.
    if (howto->partial_inplace && !quv_write_link_order_addend(output_, info_, section, order,
                                                               howto, std::exchange(addend, 0))) {
      return false;
    }
    section->orelocation[section->reloc_count++] =
        quv_new<arelent>(output_, target, order.offset, addend, howto);
    return true;
  }

  quv *output_;
  quv_link_info &info_;
  std::vector<quv_symbol *> symbols_;
};

}  // namespace

// Only warns and reports success, so the link goes on with all sections kept.
bool quv_generic_gc_sections(quv *, quv_link_info &) {
  _quv_error_handler(_("Warning: gc-sections option ignored"));
  return true;
}

bool _quv_generic_final_link(quv *output, quv_link_info &info) {
  return generic_final_link(output, info).run();
}

// An entry stored in `udata` is returned as it is, possibly an alias, while one found by name has
// been followed. Only references are subject to wrapping: with `malloc` wrapped, an undefined
// `malloc` finds `__wrap_malloc`, but a definition finds `malloc`. Nothing is created, so an
// unknown name gives null.
quv_link_hash_entry *quv_link_entry_of_symbol(quv *output, quv_link_info &info,
                                              const quv_symbol *symbol) {
  if (symbol->udata.p != nullptr) return static_cast<quv_link_hash_entry *>(symbol->udata.p);
  return quv_is_und_section(symbol->section)
             ? quv_wrapped_link_hash_lookup(output, info, symbol->name, false, false, true)
             : quv_link_hash_lookup(info.hash, symbol->name, false, false, true);
}

// Flags are only added, never cleared, and an alias or warning entry changes nothing, so callers
// follow the chain first if they want its end.
void set_symbol_from_hash(quv_symbol *symbol, const quv_link_hash_entry *entry) {
  if (entry->type == quv_link_hash_undefweak || entry->type == quv_link_hash_defweak) {
    symbol->flags |= QSF_WEAK;
  }
  if (entry->is_defined()) {
    symbol->section = entry->def.section;
    symbol->value = entry->def.value;
  } else if (entry->is_undefined()) {
    symbol->section = &quv_und_section;
    symbol->value = 0;
  } else if (entry->type == quv_link_hash_common) {
    // The value of a common symbol is its size. A section that is already some common section is
    // kept, so that a format's special one is not replaced by the general one.
    symbol->value = entry->common.size;
    if (symbol->section == nullptr || !quv_is_com_section(symbol->section)) {
      symbol->section = &quv_com_section;
    }
  } else if (entry->type == quv_link_hash_new && symbol->section == nullptr) {
    symbol->flags |= QSF_CONSTRUCTOR;
    symbol->section = &quv_abs_section;
    symbol->value = 0;
  }
}
