// What the memory-image formats share.
//
// An image is a text that is decoded whole when it is recognised, and written whole when its handle
// is closed; until then the bytes stored into its sections are only collected.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "quv/core/quv.h"

inline constexpr flagword image_object_flags =
    HAS_RELOC | EXEC_P | HAS_LINENO | HAS_DEBUG | HAS_SYMS | HAS_LOCALS | WP_TEXT | D_PAGED;
inline constexpr flagword image_section_flags =
    SEC_CODE | SEC_DATA | SEC_ROM | SEC_HAS_CONTENTS | SEC_ALLOC | SEC_LOAD | SEC_RELOC;
inline constexpr flagword loaded_section_flags = SEC_HAS_CONTENTS | SEC_LOAD | SEC_ALLOC;

/// Bytes on their way to a load address.
struct image_block {
  quv_vma address;
  std::span<const quv_byte> data;
  long rank;  ///< Orders blocks of one address.
};

/// The private data of an image.
class image_data : public quv_format_data {
public:
  /// Keeps a copy of bytes stored into a loadable section; others are not part of an image.
  void store(quv *file, const quv_section *section, std::span<const quv_byte> data,
             quv_vma address);

  /// The stored bytes in address order.
  const std::vector<image_block> &sorted_blocks();

  std::vector<quv_symbol *> symbols;  ///< Those read, in file order.

private:
  std::vector<image_block> blocks_;
  quv_vma highest_address_ = 0;
};

/// Makes a section of each run of records with contiguous addresses.
class image_section_builder {
public:
  explicit image_section_builder(quv *file) : file_(file) {}

  bool continues(quv_vma address) const {
    return current_ != nullptr && current_->vma + current_->size == address;
  }
  bool add(quv_vma address, byte_span data, file_ptr record_position);
  void end_section() { current_ = nullptr; }

private:
  quv *file_;
  quv_section *current_ = nullptr;
};

/// The whole file.
std::optional<byte_vector> read_image(quv *file);

quv_symbol *add_image_symbol(quv *file, std::string_view name, flagword flags, quv_section *section,
                             quv_vma value);

/// The section of the output in which a symbol being written ends up.
const quv_section *final_section_of(const quv_symbol *symbol);
/// The symbol's offset in that section.
quv_vma final_offset_of(const quv_symbol *symbol);

// Operations for the vectors.

bool image_mkobject(quv *file);
bool image_get_section_contents(quv *file, quv_section *section, std::span<quv_byte> buffer,
                                file_ptr offset);
bool image_set_section_contents(quv *file, quv_section *section, std::span<const quv_byte> data,
                                file_ptr offset);
std::optional<quv_symbol_table> image_canonicalize_symtab(quv *file);
void image_print_symbol(quv *file, FILE *stream, const quv_symbol *symbol,
                        quv_print_symbol_type level);
/// Also accepts the unknown architecture.
bool image_set_arch_mach(quv *file, quv_architecture arch, unsigned long machine);
