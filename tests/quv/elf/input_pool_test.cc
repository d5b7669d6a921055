#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pallum/bytes.h"
#include "quv/core/section.h"
#include "quv/core/symbol.h"
#include "quv/core/target.h"
#include "quv/elf/object.h"
#include "tests/quv/core/scratch.h"

namespace {

class input_pool : public in_scratch_folder {};

constexpr unsigned code_sections = 7;

/// A big-endian ELF32 object of `code_sections` small sections of code and one global symbol.
void write_object(const char *name) {
  quv *file = quv_openw(name, "elf32-ntradbigmips");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(quv_set_format(file, quv_object));
  quv_set_arch_mach(file, quv_arch_mips, 0);
  std::vector<quv_section *> sections;
  for (unsigned i = 0; i < code_sections; ++i) {
    const std::string section_name = ".text." + std::to_string(i);
    quv_section *text = quv_make_section_with_flags(file, quv_strdup(file, section_name),
                                                    SEC_ALLOC | SEC_LOAD | SEC_CODE |
                                                        SEC_HAS_CONTENTS | SEC_READONLY);
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(quv_set_section_size(file, text, 8));
    sections.push_back(text);
  }
  quv_symbol *entry = quv_make_empty_symbol(file);
  entry->name = "entry";
  entry->flags = QSF_GLOBAL;
  entry->section = sections.front();
  quv_symbol *symbols[] = {entry};
  ASSERT_TRUE(quv_set_symtab(file, symbols));
  for (quv_section *section : sections) {
    ASSERT_TRUE(quv_set_section_contents(file, section, std::vector<quv_byte>(8), 0));
  }
  ASSERT_TRUE(quv_close(file));
}

std::string file_bytes(const char *name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// An input's sections and their records stay in its pool for as long as the handle is
// open, so a link of thousands of inputs holds thousands of pools: each takes a block of what its
// headers say it will hold, not whole chunks of which the last goes mostly unused.
TEST_F(input_pool, an_input_takes_room_for_what_its_headers_promise) {
  write_object("in.o");
  const quv_ptr input(quv_openr("in.o", nullptr));
  ASSERT_TRUE(quv_check_format(input.get(), quv_object));
  ASSERT_EQ(quv_count_sections(input.get()), code_sections);
  const size_t per_section = elf_tdata(input.get())->section_pool_size;
  EXPECT_LE(input->memory.memory_used(), code_sections * per_section + 1024);
}

// A section read from a header and its back end's record know each other and the handle: the
// header's section, the handle's table of headers, the id, index and relocation form are those
// any section of the handle is given.
TEST_F(input_pool, a_read_section_is_entered_with_its_record) {
  write_object("in.o");
  const quv_ptr input(quv_openr("in.o", nullptr));
  ASSERT_TRUE(quv_check_format(input.get(), quv_object));
  const elf_obj_tdata &elf = *elf_tdata(input.get());
  int last_id = -1;
  int next_index = 0;
  for (quv_section *section : quv_sections(input.get())) {
    const elf_section_data &data = *elf_data(section);
    EXPECT_EQ(data.this_hdr.quv_section, section);
    EXPECT_EQ(elf.elf_sect_ptr[data.this_idx], &data.this_hdr);
    EXPECT_EQ(section->use_rela_p, elf_backend(input.get()).default_use_rela_p);
    EXPECT_EQ(section->owner, input.get());
    EXPECT_EQ(section->index, next_index++);
    EXPECT_GT(section->id, last_id);
    last_id = section->id;
    EXPECT_EQ(section->size, 8u);
    EXPECT_TRUE(section->user_set_vma);
  }
  EXPECT_EQ(next_index, static_cast<int>(code_sections));
}

// Few of an input's sections are ever named by a relocation or a symbol table, or written, so
// each gets its section symbol and what writing it needs only when first asked, and once.
TEST_F(input_pool, what_few_sections_use_is_made_on_first_use) {
  write_object("in.o");
  const quv_ptr input(quv_openr("in.o", nullptr));
  ASSERT_TRUE(quv_check_format(input.get(), quv_object));
  quv_section *text = quv_get_section_by_name(input.get(), ".text.3");
  ASSERT_NE(text, nullptr);
  const quv_section *const read_only = text;
  EXPECT_EQ(text->symbol, nullptr);
  EXPECT_EQ(elf_data(text)->rare, nullptr);
  EXPECT_EQ(elf_output_data(read_only).dynindx, 0);

  quv_symbol **slot = quv_section_symbol_ptr_ptr(text);
  ASSERT_EQ(slot, &text->symbol);
  const quv_symbol *symbol = *slot;
  ASSERT_NE(symbol, nullptr);
  EXPECT_STREQ(symbol->name, ".text.3");
  EXPECT_EQ(symbol->flags, QSF_SECTION_SYM);
  EXPECT_EQ(symbol->section, text);
  EXPECT_EQ(symbol->the_quv, input.get());
  EXPECT_EQ(quv_section_symbol(text), symbol);

  // Reading the rare members makes nothing; the first write makes them for that section alone.
  EXPECT_EQ(elf_rare_data(read_only).fde_list, nullptr);
  EXPECT_EQ(elf_rare_data(read_only).linked_to, nullptr);
  EXPECT_EQ(elf_data(text)->rare, nullptr);
  elf_rare_data_to_write(text).linked_to = text;
  ASSERT_NE(elf_data(text)->rare, nullptr);
  EXPECT_EQ(elf_rare_data(read_only).linked_to, text);
  EXPECT_EQ(elf_data(quv_get_section_by_name(input.get(), ".text.4"))->rare, nullptr);

  // What writing needs is among them.
  EXPECT_EQ(elf_rare_data(read_only).output, nullptr);
  elf_output_data(text).dynindx = 7;
  ASSERT_NE(elf_rare_data(read_only).output, nullptr);
  EXPECT_EQ(elf_output_data(read_only).dynindx, 7);
  EXPECT_EQ(elf_rare_data(read_only).linked_to, text);
  EXPECT_EQ(elf_data(quv_get_section_by_name(input.get(), ".text.4"))->rare, nullptr);

  const elf_obj_tdata &elf = *elf_tdata(input.get());
  EXPECT_EQ(elf_tdata(input.get())->extras_if_made(), nullptr);
  EXPECT_EQ(elf.extras().core_pid, 0);
  EXPECT_EQ(elf_tdata(input.get())->extras_if_made(), nullptr);
}

// A probe that fails once the sections are being made gives back all it took, the block it set
// aside included.
TEST_F(input_pool, a_failed_probe_gives_back_the_room_it_set_aside) {
  write_object("in.o");
  std::string bytes = file_bytes("in.o");
  const auto at = [&](size_t offset) { return reinterpret_cast<const uint8_t *>(&bytes[offset]); };
  const auto word = [&](size_t offset) { return load<uint32_t>(at(offset), byte_order::big); };
  const auto half = [&](size_t offset) { return load<uint16_t>(at(offset), byte_order::big); };
  const size_t headers = word(32);
  bool damaged = false;
  for (unsigned index = 1; index < half(48); ++index) {
    const size_t header = headers + index * half(46);
    if (word(header + 4) != SHT_SYMTAB) continue;
    bytes[header + 39] ^= 1;  // A symbol's size that is no symbol's size.
    damaged = true;
  }
  ASSERT_TRUE(damaged);
  put_file("damaged.o", bytes);

  const quv_ptr input(quv_openr("damaged.o", "elf32-ntradbigmips"));
  ASSERT_NE(input, nullptr);
  const size_t before = input->memory.memory_used();
  EXPECT_FALSE(quv_check_format(input.get(), quv_object));
  EXPECT_EQ(input->memory.memory_used(), before);
}

}  // namespace
