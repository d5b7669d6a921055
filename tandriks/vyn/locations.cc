#include "tandriks/vyn/locations.h"

#include "quv/core/quv.h"
#include "tandriks/common/tool.h"

symbol_locator::symbol_locator(quv *file) : file_(file) {
  const std::optional<quv_symbol_table> symbols = quv_canonicalize_symtab(file);
  if (!symbols) quv_fatal(file->filename);
  symbols_ = *symbols;
}

std::optional<quv_source_location> symbol_locator::locate(quv_symbol *symbol) {
  return quv_is_und_section(symbol->section) ? first_use(symbol) : definition(symbol);
}

void symbol_locator::index_references() {
  references_.emplace();
  for (quv_section *section : quv_sections(file_)) {
    if (!(section->flags & SEC_RELOC)) continue;
    const std::optional<quv_reloc_list> relocations =
        quv_canonicalize_reloc(file_, section, symbols_);
    if (!relocations) quv_fatal(file_->filename);
    for (const arelent *reloc : *relocations) {
      const quv_symbol *target = reloc->sym_ptr_ptr != nullptr ? *reloc->sym_ptr_ptr : nullptr;
      if (target != nullptr && quv_is_und_section(target->section)) {
        (*references_)[target->name].push_back({section, reloc});
      }
    }
  }
}

std::optional<quv_source_location> symbol_locator::first_use(const quv_symbol *symbol) {
  if (!references_) index_references();
  for (const auto &[section, reloc] : (*references_)[symbol->name]) {
    if ((*reloc->sym_ptr_ptr)->value != symbol->value) continue;
    const std::optional<quv_source_location> location =
        quv_find_nearest_line(file_, section, symbols_, reloc->address);
    if (location && location->file != nullptr) return location;
  }
  return std::nullopt;
}

std::optional<quv_source_location> symbol_locator::definition(quv_symbol *symbol) {
  if (symbol->section->owner != file_) return std::nullopt;
  std::optional<quv_source_location> location = quv_find_line(file_, symbols_, symbol);
  if (!location) location = quv_find_nearest_line(file_, symbol->section, symbols_, symbol->value);
  return location && location->file != nullptr && location->line != 0 ? location : std::nullopt;
}
