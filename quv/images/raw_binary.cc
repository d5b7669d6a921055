// Raw bytes. Read, a file is one data section with symbols for its start, end and size; written,
// each section lies at its load address less the lowest one.
#include <algorithm>

#include "pallum/text.h"
#include "quv/core/intl.h"
#include "quv/images/image.h"

namespace {

std::string mangle_name(const quv *file, const char *suffix) {
  std::string name = concat("_binary_", file->filename, "_", suffix);
  std::ranges::replace_if(
      name, [](char c) { return !is_alnum(c); }, '_');
  return name;
}

const quv_target *binary_object_p(quv *file) {
  // Any file would match, so this format has to be asked for by name.
  if (file->target_defaulted) {
    quv_set_error(quv_error_wrong_format);
    return nullptr;
  }
  if (!quv_stat(file)) return nullptr;
  quv_section *data = quv_make_section_with_flags(file, ".data", loaded_section_flags | SEC_DATA);
  if (data == nullptr) return nullptr;
  data->size = quv_get_size(file);
  image_mkobject(file);
  add_image_symbol(file, mangle_name(file, "start"), QSF_GLOBAL, data, 0);
  add_image_symbol(file, mangle_name(file, "end"), QSF_GLOBAL, data, data->size);
  add_image_symbol(file, mangle_name(file, "size"), QSF_GLOBAL, &quv_abs_section, data->size);
  return file->xvec;
}

bool has_bytes(const quv_section *section, flagword wanted) {
  return (section->flags & (wanted | SEC_NEVER_LOAD)) == wanted && section->size != 0;
}

void assign_file_positions(quv *file) {
  std::optional<quv_vma> origin;
  for (const quv_section *section : quv_sections(file)) {
    if (has_bytes(section, loaded_section_flags)) {
      origin = std::min(origin.value_or(section->lma), section->lma);
    }
  }
  for (quv_section *section : quv_sections(file)) {
    section->filepos = section->lma - origin.value_or(0);
    if (section->filepos < 0 && has_bytes(section, SEC_HAS_CONTENTS | SEC_ALLOC)) {
      _quv_error_handler(
          _("Warning: Writing section `%s' to huge (ie negative) file offset 0x%lx."),
          section->name, static_cast<unsigned long>(section->filepos));
    }
  }
}

bool binary_set_section_contents(quv *file, quv_section *section, std::span<const quv_byte> data,
                                 file_ptr offset) {
  if (!std::exchange(file->output_has_begun, true)) assign_file_positions(file);
  if (data.empty() || (section->flags & (SEC_LOAD | SEC_ALLOC)) == 0 ||
      (section->flags & SEC_NEVER_LOAD) != 0) {
    return true;
  }
  return _quv_generic_set_section_contents(file, section, data, offset);
}

}  // namespace

const quv_target binary_vec = {
    .name = "binary",
    .object_flags = EXEC_P,
    .section_flags = image_section_flags | SEC_READONLY,
    ._quv_check_format = {.object = binary_object_p},
    ._quv_set_format = {.object = image_mkobject},
    ._quv_write_contents = {.object = quv_true},
    ._quv_canonicalize_symtab = image_canonicalize_symtab,
    ._quv_print_symbol = image_print_symbol,
    ._quv_set_section_contents = binary_set_section_contents,
};
