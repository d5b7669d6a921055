#include "quv/images/image.h"

#include <algorithm>

#include "pallum/text.h"

void image_data::store(quv *file, const quv_section *section, std::span<const quv_byte> data,
                       quv_vma address) {
  constexpr flagword loadable = SEC_ALLOC | SEC_LOAD;
  if (data.empty() || (section->flags & loadable) != loadable) return;
  // A block that arrives in address order follows its equals; a latecomer precedes them.
  const long arrival = static_cast<long>(blocks_.size());
  blocks_.push_back(
      {address, file->memory.copy_array(data), address >= highest_address_ ? arrival : -arrival});
  highest_address_ = std::max(highest_address_, address);
}

const std::vector<image_block> &image_data::sorted_blocks() {
  std::ranges::sort(blocks_, {}, [](const image_block &b) { return std::pair(b.address, b.rank); });
  return blocks_;
}

bool image_section_builder::add(quv_vma address, byte_span data, file_ptr record_position) {
  if (!continues(address)) {
    const char *name = quv_strdup(file_, string_printf(".sec%u", file_->section_count + 1));
    current_ = quv_make_section_with_flags(file_, name, loaded_section_flags);
    if (current_ == nullptr) return false;
    current_->vma = current_->lma = address;
    current_->filepos = record_position;
    current_->used_by_quv = quv_new<byte_vector>(file_);
  }
  byte_vector &contents = *static_cast<byte_vector *>(current_->used_by_quv);
  contents.insert(contents.end(), data.begin(), data.end());
  current_->size = contents.size();
  return true;
}

std::optional<byte_vector> read_image(quv *file) {
  return quv_read_bytes(file, 0, quv_get_size(file));
}

quv_symbol *add_image_symbol(quv *file, std::string_view name, flagword flags, quv_section *section,
                             quv_vma value) {
  quv_symbol *symbol = _quv_generic_make_empty_symbol(file);
  symbol->name = quv_strdup(file, name);
  symbol->flags = flags;
  symbol->section = section;
  symbol->value = value;
  quv_tdata<image_data>(file)->symbols.push_back(symbol);
  ++file->symcount;
  return symbol;
}

const quv_section *final_section_of(const quv_symbol *symbol) {
  return symbol->section->output_section ? symbol->section->output_section : symbol->section;
}

quv_vma final_offset_of(const quv_symbol *symbol) {
  return symbol->value + symbol->section->output_offset;
}

bool image_mkobject(quv *file) {
  file->tdata = std::make_unique<image_data>();
  return true;
}

bool image_get_section_contents(quv *, quv_section *section, std::span<quv_byte> buffer,
                                file_ptr offset) {
  if (buffer.empty()) return true;
  const auto *contents = static_cast<const byte_vector *>(section->used_by_quv);
  if (contents == nullptr || !range_fits(offset, buffer.size(), contents->size())) {
    return quv_fail(quv_error_invalid_operation);
  }
  std::copy_n(contents->begin() + offset, buffer.size(), buffer.begin());
  return true;
}

bool image_set_section_contents(quv *file, quv_section *section, std::span<const quv_byte> data,
                                file_ptr offset) {
  quv_tdata<image_data>(file)->store(file, section, data, section->lma + offset);
  return true;
}

std::optional<quv_symbol_table> image_canonicalize_symtab(quv *file) {
  return file->memory.copy_array(quv_tdata<image_data>(file)->symbols);
}

void image_print_symbol(quv *file, FILE *stream, const quv_symbol *symbol,
                        quv_print_symbol_type level) {
  if (level == quv_print_symbol_name) {
    std::fputs(symbol->name, stream);
    return;
  }
  quv_print_symbol_vandf(file, stream, symbol);
  std::fprintf(stream, " %-5s %s", symbol->section->name, symbol->name);
}

bool image_set_arch_mach(quv *file, quv_architecture arch, unsigned long machine) {
  if (arch != quv_arch_unknown) return quv_default_set_arch_mach(file, arch, machine);
  file->arch_info = &quv_default_arch_struct;
  return true;
}
