// A file of any bytes is identified, and its sections, symbols and relocations are read and the
// source lines of its code looked up, without a crash, a hang or a giant allocation. Archives are
// walked member by member.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "quv/archive/archive.h"
#include "quv/core/quv.h"

namespace {

void read_object(quv *file) {
  auto symbols = quv_canonicalize_symtab(file);
  quv_symbol_table table = symbols ? *symbols : quv_symbol_table{};
  std::vector<quv_byte> contents;
  for (quv_section *section : quv_sections(file)) {
    (void)quv_canonicalize_reloc(file, section, table);
    if (section->size <= (1u << 20)) {
      contents.resize(section->size);
      (void)quv_get_section_contents(file, section, contents, 0);
    }
    if (section->flags & SEC_CODE) {
      for (quv_vma offset = 0; offset < section->size && offset < 64; offset += 4) {
        (void)quv_find_nearest_line(file, section, table, offset);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // The library's complaints about damage are made, but not printed.
  quv_set_error_handler(
      [](const char *format, va_list arguments) { (void)quv_format_message(format, arguments); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  quv_ptr file(quv_openr_memory("fuzz", nullptr, std::vector<quv_byte>(data, data + size)));
  if (!file) return 0;
  if (quv_check_format(file.get(), quv_object)) {
    read_object(file.get());
  } else if (quv_check_format(file.get(), quv_archive)) {
    quv *member = nullptr;
    for (int count = 0; count < 64; ++count) {
      member = quv_openr_next_archived_file(file.get(), member);
      if (!member) break;
      if (quv_check_format(member, quv_object)) read_object(member);
    }
  }
  return 0;
}
