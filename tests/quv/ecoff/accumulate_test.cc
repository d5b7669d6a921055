// Accumulating an input that has no ECOFF tables of its own, and writing the accumulation.

#include <gtest/gtest.h>

#include "formats/ecoff.h"
#include "pallum/files.h"
#include "quv/core/quv.h"
#include "quv/ecoff/debug.h"
#include "quv/link/link_info.h"
#include "quv/mips/mdebug.h"
#include "tests/quv/core/scratch.h"

namespace {

class ecoff_accumulation : public in_scratch_folder {};

/// An object with a local and a global symbol in its .text.
void write_input(const char *name) {
  quv *file = quv_openw(name, "elf32-tradbigmips");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(quv_set_format(file, quv_object));
  quv_set_arch_mach(file, quv_arch_mips, 0);
  quv_section *text = quv_make_section_with_flags(
      file, ".text", SEC_ALLOC | SEC_LOAD | SEC_CODE | SEC_HAS_CONTENTS | SEC_READONLY);
  ASSERT_TRUE(quv_set_section_size(file, text, 16));
  const auto symbol = [&](const char *name, quv_vma value, flagword flags) {
    quv_symbol *made = quv_make_empty_symbol(file);
    made->name = name;
    made->value = value;
    made->flags = flags;
    made->section = text;
    return made;
  };
  quv_symbol *symbols[] = {symbol("helper", 4, QSF_LOCAL), symbol("entry", 8, QSF_GLOBAL)};
  ASSERT_TRUE(quv_set_symtab(file, symbols));
  ASSERT_TRUE(quv_set_section_contents(file, text, std::vector<quv_byte>(16), 0));
  ASSERT_TRUE(quv_close(file));
}

TEST_F(ecoff_accumulation, an_input_without_tables_becomes_one_file_of_its_local_symbols) {
  write_input("in.o");
  quv_ptr input(quv_openr("in.o", nullptr));
  ASSERT_TRUE(quv_check_format(input.get(), quv_object));

  quv *output = quv_openw("out", "binary");
  ASSERT_NE(output, nullptr);
  const ecoff_debug_swap &swap = mips_elf32_ecoff_debug_swap;
  quv_link_info info;
  ecoff_debug_info debug;
  debug.symbolic_header.magic = swap.symbol_magic;
  ecoff_accumulator_ptr handle = quv_ecoff_debug_init(output, debug, swap, info);
  ASSERT_NE(handle, nullptr);
  ASSERT_TRUE(quv_ecoff_debug_accumulate_other(*handle, output, debug, swap, input.get(), info));
  ecoff_ext record{.ifd = 0, .asym = {.st = stProc, .sc = scText}};
  ASSERT_TRUE(quv_ecoff_debug_one_external(output, debug, swap, "entry", record));
  const quv_size_type size = quv_ecoff_debug_size(output, debug, swap);
  ASSERT_TRUE(quv_ecoff_write_accumulated_debug(*handle, output, debug, swap, info, 0));
  quv_ecoff_debug_free(std::move(handle), output, debug, swap, info);
  ASSERT_TRUE(quv_close_all_done(output));

  const auto bytes = read_whole_file("out");
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), size);
  const byte_span written = bytes_of(*bytes);
  quv_ptr order = new_object("elf32-tradbigmips");
  const ecoff_hdr hdr = swap.hdr_in(order.get(), written);
  EXPECT_EQ(hdr.magic, magicSym);
  ASSERT_EQ(hdr.ifdMax, 1);
  // Every symbol that is not global, the section's own among them.
  ASSERT_EQ(hdr.isymMax, 2);
  EXPECT_EQ(hdr.iextMax, 1);

  const byte_span strings = written.subspan(hdr.cbSsOffset, hdr.issMax);
  const ecoff_fdr fdr = swap.fdr_in(order.get(), written.subspan(hdr.cbFdOffset));
  EXPECT_STREQ(string_at(strings, fdr.issBase + fdr.rss), "in.o");
  EXPECT_EQ(fdr.csym, 2);
  const ecoff_sym sym = swap.sym_in(order.get(), written.subspan(hdr.cbSymOffset));
  EXPECT_STREQ(string_at(strings, fdr.issBase + sym.iss), "helper");
  EXPECT_EQ(sym.value, 4);
  EXPECT_EQ(sym.sc, scUndefined);
  EXPECT_EQ(sym.index, indexNil);
  const ecoff_ext ext = swap.ext_in(order.get(), written.subspan(hdr.cbExtOffset));
  EXPECT_STREQ(string_at(written.subspan(hdr.cbSsExtOffset, hdr.issExtMax), ext.asym.iss), "entry");
}

}  // namespace
