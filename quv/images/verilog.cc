// Text for the memory loaders of hardware simulators. It is only written, and not by the linker.
#include "pallum/hex.h"
#include "pallum/text.h"
#include "quv/images/image.h"

namespace {

constexpr size_t bytes_per_line = 16;

bool verilog_write_object_contents(quv *file) {
  std::string text;
  for (const image_block &block : quv_tdata<image_data>(file)->sorted_blocks()) {
    string_appendf(text, "@%08X\r\n", static_cast<uint32_t>(block.address));
    for (size_t done = 0; done < block.data.size();) {
      append_hex(text, block.data.subspan(done++, 1), letter_case::upper);
      text += done % bytes_per_line == 0 || done == block.data.size() ? " \r\n" : " ";
    }
  }
  return quv_write(file, text);
}

}  // namespace

const quv_target verilog_vec = {
    .name = "verilog",
    .flavour = quv_target_verilog_flavour,
    .object_flags = image_object_flags,
    .section_flags = image_section_flags,
    ._quv_set_format = {.object = image_mkobject},
    ._quv_write_contents = {.object = verilog_write_object_contents},
    ._quv_canonicalize_symtab = quv_unsupported,
    ._quv_set_arch_mach = image_set_arch_mach,
    ._quv_set_section_contents = image_set_section_contents,
    ._quv_link_hash_table_create = quv_unsupported,
    ._quv_link_add_symbols = quv_unsupported,
    ._quv_final_link = quv_unsupported,
};
