// Relocating a whole section at a time, for the generic linker and for readers of debugging data.

#include "pallum/bytes.h"
#include "pallum/scope.h"
#include "quv/core/intl.h"
#include "quv/core/target.h"
#include "quv/link/link_hash.h"
#include "quv/link/link_order.h"

namespace {

// Neutralizes a relocation against a discarded section. The field is cleared while the old howto
// still says which bits are its own; then the record is pointed at the absolute section with
// `none_howto`, so that a relocatable link can still write it out without its referring to
// something that is gone.
quv_reloc_status drop_relocation(quv *input, quv_section *section, arelent *reloc,
                                 mutable_byte_span data) {
  if (reloc->howto == nullptr) return quv_reloc_notsupported;
  if (!quv_reloc_offset_in_range(reloc->howto, section, reloc->address))
    return quv_reloc_outofrange;
  _quv_clear_contents(reloc->howto, input, data.data() + reloc->address);
  reloc->sym_ptr_ptr = quv_section_symbol_ptr_ptr(&quv_abs_section);
  reloc->addend = 0;
  reloc->howto = &none_howto;
  return quv_reloc_ok;
}

/// Tells the linker of a relocation that went wrong, and answers whether to go on.
bool report_status(quv_link_info &info, quv_section *section, const arelent *reloc,
                   quv_reloc_status status, const char *message) {
  const quv_link_callbacks &callbacks = *info.callbacks;
  const char *name = (*reloc->sym_ptr_ptr)->name;
  quv *input = section->owner;
  switch (status) {
  // True lets the loop in `quv_read_and_relocate` go on to the next relocation. For the three
  // statuses that have a callback, the linker's answer decides; the others set an error and end
  // the section.
  case quv_reloc_ok: return true;
  case quv_reloc_undefined:
    return callbacks.undefined_symbol(info, name, input, section, reloc->address, true);
  case quv_reloc_dangerous:
    // The message comes from whoever applied the relocation, through the pointer that the loop
    // sets to null before each one.
    quv_assert(message != nullptr);
    return callbacks.reloc_dangerous(info, message, input, section, reloc->address);
  case quv_reloc_overflow:
    return callbacks.reloc_overflow(info, nullptr, name, reloc->howto->name, reloc->addend, input,
                                    section, reloc->address);
  case quv_reloc_outofrange:
    _quv_error_handler(_("%B: %A+0x%lx: relocation lies outside its section"), input, section,
                       reloc->address);
    return quv_fail(quv_error_bad_value);
  default:
    _quv_error_handler(_("%B: %A+0x%lx: relocation cannot be applied"), input, section,
                       reloc->address);
    return quv_fail(quv_error_bad_value);
  }
}

/// For as long as it lives, debugging sections and unplaced ones are their own output, so that
/// references between them come out as offsets.
class self_placement {
public:
  explicit self_placement(quv *file) {
    for (quv_section *section : quv_sections(file)) {
      // Sections that a link has already placed keep their placement, unless they hold debugging
      // data.
      if ((section->flags & SEC_DEBUGGING) == 0 && section->output_section != nullptr) continue;
      saved_.push_back({section, section->output_section, section->output_offset});
      section->output_section = section;
      section->output_offset = 0;
    }
  }

  // Runs on every way out of the owning function, failures included, so the file does not keep the
  // temporary placement.
  ~self_placement() {
    for (const placement &old : saved_) {
      old.section->output_section = old.output_section;
      old.section->output_offset = old.output_offset;
    }
  }

private:
  struct placement {
    quv_section *section;
    quv_section *output_section;
    quv_vma output_offset;
  };

  std::vector<placement> saved_;
};

}  // namespace

bool quv_get_relocated_section_contents(quv *output, quv_link_info &info, quv_link_order &order,
                                        mutable_byte_span data, bool relocatable,
                                        quv_symbol_table symbols) {
  // An order that is not indirect has no input section, and a section may have no owner; the
  // output's target then serves.
  const quv *owner = order.is_indirect() ? order.section->owner : nullptr;
  const quv_target *target = owner != nullptr ? owner->xvec : output->xvec;
  return target->_quv_get_relocated_section_contents(output, info, order, data, relocatable,
                                                     symbols);
}

bool quv_generic_get_relocated_section_contents(quv *output, quv_link_info &info,
                                                quv_link_order &order, mutable_byte_span data,
                                                bool relocatable, quv_symbol_table symbols) {
  quv_section *section = order.section;
  const auto apply = [&](arelent *reloc, const char **message) {
    // A null output is what makes `quv_perform_relocation` treat this as a final link.
    return quv_perform_relocation(section->owner, reloc, data, section,
                                  relocatable ? output : nullptr, message);
  };
  return quv_read_and_relocate(info, section, data, relocatable, symbols, apply);
}

bool quv_read_and_relocate(quv_link_info &info, quv_section *section, mutable_byte_span data,
                           bool relocatable, quv_symbol_table symbols, quv_reloc_applier apply) {
  quv *input = section->owner;
  // The caller's buffer must be at least as long as the section's limit, since `first` does not
  // check. Whatever lies beyond is left alone.
  data = data.first(quv_get_section_limit(section));
  if (!quv_get_section_contents(input, section, data, 0)) return false;
  const std::optional<quv_reloc_list> relocations = quv_canonicalize_reloc(input, section, symbols);
  if (!relocations) return false;

  for (arelent *reloc : *relocations) {
    const char *message = nullptr;
    // Tested before `apply` is called, so that a target's method never sees a symbol whose section
    // was discarded.
    const quv_reloc_status status = quv_is_discarded_section((*reloc->sym_ptr_ptr)->section)
                                        ? drop_relocation(input, section, reloc, data)
                                        : apply(reloc, &message);
    if (relocatable) {
      quv_section *destination = section->output_section;
      // `reloc_count` serves as the fill position, so the output section's array must already have
      // room for the records of all its inputs. The record is entered even if its status is bad,
      // and before that is reported.
      destination->orelocation[destination->reloc_count++] = reloc;
    }
    if (!report_status(info, section, reloc, status, message)) return false;
  }
  return true;
}

bool quv_generic_relax_section(quv *, quv_section *, quv_link_info &info, bool &again) {
  if (info.relocatable) info.callbacks->einfo(_("%P%F: --relax and -r may not be used together\n"));
  // No section is changed, so no further pass is asked for.
  again = false;
  return true;
}

std::optional<byte_vector> quv_simple_get_relocated_section_contents(quv *file,
                                                                     quv_section *section,
                                                                     quv_symbol_table symbols) {
  // Relocations are applied just to a plain object: with EXEC_P or DYNAMIC set as well, the masked
  // flags differ from HAS_RELOC and the bytes are returned as they are stored.
  if ((file->flags & (HAS_RELOC | EXEC_P | DYNAMIC)) != HAS_RELOC ||
      (section->flags & SEC_RELOC) == 0) {
    return quv_malloc_and_get_section(file, section);
  }
  // Comes before the buffer is allocated from the sizes that the file states.
  if (!quv_section_size_is_sane(file, section)) return std::nullopt;

  // The least of a link that relocation needs: this one file as both input and output.
  const std::unique_ptr<quv_link_hash_table> table(_quv_generic_link_hash_table_create(file));
  quv_link_info info;
  info.output_quv = file;
  info.input_quvs = file;
  // The input list has one member, so its tail is that member's own link.
  info.input_quvs_tail = &file->link_next;
  info.hash = table.get();
  quv_link_order order{.type = quv_indirect_link_order, .size = section->size, .section = section};
  // Made before symbols are added and relocations applied, and undone when the function returns.
  const self_placement placement(file);
  if (symbols.empty()) {
    if (!_quv_generic_link_add_symbols(file, info)) return std::nullopt;
    symbols = quv_outsymbols(file);
  }

  // Applying a relocation uses up its addend, and the records stay with the section.
  const std::optional<quv_reloc_list> relocations = quv_canonicalize_reloc(file, section, symbols);
  if (!relocations) return std::nullopt;
  std::vector<arelent> originals;
  originals.reserve(relocations->size());
  for (const arelent *reloc : *relocations) originals.push_back(*reloc);
  // Declared after the list and the copies, so it runs while both still exist, whether relocation
  // succeeded or not. Without it a second call would find the addends already zeroed by the first.
  const scope_exit restore_relocations([&] {
    for (size_t i = 0; i < originals.size(); ++i) *(*relocations)[i] = originals[i];
  });

  // Room for the larger of the two sizes, as `quv_read_and_relocate` cuts the buffer down to the
  // section's limit. The result keeps this length, which can exceed `size`.
  byte_vector contents(std::max(section->rawsize, section->size));
  if (!quv_get_relocated_section_contents(file, info, order, contents, false, symbols)) {
    return std::nullopt;
  }
  return contents;
}
