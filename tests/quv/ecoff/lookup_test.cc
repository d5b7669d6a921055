// Writing one object's ECOFF tables as the assembler does, and looking lines up in tables.

#include <gtest/gtest.h>

#include "formats/ecoff.h"
#include "formats/stab.h"
#include "quv/core/quv.h"
#include "quv/ecoff/debug.h"
#include "quv/ecoff/line_lookup.h"
#include "quv/mips/mdebug.h"
#include "tests/quv/core/scratch.h"

namespace {

/// Tables of one file, built from host records.
struct one_file {
  const quv *file;
  const ecoff_debug_swap &swap;
  ecoff_debug_info info;

  one_file(const quv *handle, const ecoff_debug_swap &width) : file(handle), swap(width) {}

  int64_t string(std::string_view text) {
    const int64_t at = info.ss.size();
    info.ss.insert(info.ss.end(), text.begin(), text.end());
    info.ss.push_back(0);
    info.symbolic_header.issMax = info.ss.size();
    return at;
  }

  void symbol(const ecoff_sym &sym) {
    info.external_sym.resize(info.external_sym.size() + swap.size_sym);
    swap.sym_out(file, sym,
                 *ecoff_record(info.external_sym, info.symbolic_header.isymMax++, swap.size_sym));
  }

  void procedure(const ecoff_pdr &pdr) {
    info.external_pdr.resize(info.external_pdr.size() + swap.size_pdr);
    swap.pdr_out(file, pdr,
                 *ecoff_record(info.external_pdr, info.symbolic_header.ipdMax++, swap.size_pdr));
  }

  void lines(byte_span bytes) {
    info.line.insert(info.line.end(), bytes.begin(), bytes.end());
    info.symbolic_header.cbLine = info.line.size();
    info.symbolic_header.ilineMax += bytes.size();
  }

  /// The one file descriptor, covering everything added.
  void finish(quv_vma adr, int64_t rss = 0) {
    ecoff_fdr fdr{.adr = adr,
                  .rss = rss,
                  .cbSs = info.symbolic_header.issMax,
                  .csym = info.symbolic_header.isymMax,
                  .cline = info.symbolic_header.ilineMax,
                  .cpd = info.symbolic_header.ipdMax,
                  .cbLine = info.symbolic_header.cbLine};
    info.fdr.push_back(fdr);
    info.external_fdr.resize(swap.size_fdr);
    swap.fdr_out(file, fdr, info.external_fdr);
    info.symbolic_header.ifdMax = 1;
  }
};

/// A file "x.c" whose procedure "main" starts at `adr`, lines from 5.
void add_main(one_file &tables, quv_vma adr, bool prof = false) {
  const int64_t name = tables.string("x.c");
  tables.symbol({.iss = name, .st = stFile, .sc = scText});
  tables.symbol({.iss = tables.string("main"), .value = 0, .st = stProc, .sc = scText});
  tables.procedure({.adr = adr, .isym = 1, .lnLow = 5, .prof = prof});
  // Line 5 for four instructions, then line 7 for one.
  tables.lines(std::array<uint8_t, 2>{0x03, 0x20});
  tables.finish(adr);
}

std::string where(const std::optional<quv_source_location> &found) {
  if (!found) return "none";
  return std::string(found->file ? found->file : "?") + ":" +
         (found->function ? found->function : "?") + ":" + std::to_string(found->line);
}

class ecoff_lines : public in_scratch_folder {};

TEST_F(ecoff_lines, an_object_written_with_its_externals_reads_back) {
  quv *output = quv_openw("t.o", "elf32-tradbigmips");
  ASSERT_NE(output, nullptr);
  ASSERT_TRUE(quv_set_format(output, quv_object));
  quv_set_arch_mach(output, quv_arch_mips, 0);
  quv_section *text = quv_make_section_with_flags(
      output, ".text", SEC_ALLOC | SEC_LOAD | SEC_CODE | SEC_HAS_CONTENTS | SEC_READONLY);
  quv_section *mdebug = quv_make_section_with_flags(output, ".mdebug", SEC_HAS_CONTENTS);
  ASSERT_TRUE(quv_set_section_size(output, text, 32));

  quv_symbol *main_symbol = quv_make_empty_symbol(output);
  main_symbol->name = "main";
  main_symbol->section = text;
  main_symbol->value = 8;
  main_symbol->flags = QSF_GLOBAL;
  quv_symbol *symbols[] = {main_symbol};
  ASSERT_TRUE(quv_set_symtab(output, symbols));

  one_file tables(output, mips_elf32_ecoff_debug_swap);
  add_main(tables, 8);
  std::vector<quv_size_type> indexes;
  ASSERT_TRUE(quv_ecoff_debug_externals(
      output, tables.info, tables.swap, true,
      [](quv_symbol *, ecoff_ext &record) {
        record.asym = {.st = stProc, .sc = scText, .index = indexNil};
        record.ifd = 0;
        return true;
      },
      [&](quv_symbol *, quv_size_type index) { indexes.push_back(index); }));
  EXPECT_EQ(indexes, std::vector<quv_size_type>{0});
  const quv_size_type size = quv_ecoff_debug_size(output, tables.info, tables.swap);
  // The header, 4 line bytes, a procedure, two symbols, 12 string bytes, 8 external string
  // bytes, a file and an external.
  EXPECT_EQ(size, 96u + 4 + 52 + 2 * 12 + 12 + 8 + 72 + 16);
  ASSERT_TRUE(quv_set_section_size(output, mdebug, size));
  ASSERT_TRUE(quv_set_section_contents(output, text, std::vector<quv_byte>(32), 0));
  ASSERT_TRUE(quv_ecoff_write_debug(output, tables.info, tables.swap, mdebug->filepos));
  ASSERT_TRUE(quv_close(output));

  quv_ptr input(quv_openr("t.o", nullptr));
  ASSERT_TRUE(quv_check_format(input.get(), quv_object));
  quv_section *read_text = quv_get_section_by_name(input.get(), ".text");
  quv_section *read_mdebug = quv_get_section_by_name(input.get(), ".mdebug");
  ASSERT_NE(read_mdebug, nullptr);
  ecoff_debug_info info;
  ASSERT_TRUE(_quv_mips_elf_read_ecoff_info(input.get(), read_mdebug, info));
  EXPECT_EQ(info.symbolic_header.magic, magicSym);
  ASSERT_EQ(info.symbolic_header.iextMax, 1);
  const ecoff_ext ext = mips_elf32_ecoff_debug_swap.ext_in(input.get(), info.external_ext);
  EXPECT_STREQ(string_at(info.ssext, ext.asym.iss), "main");
  EXPECT_EQ(ext.asym.value, 8);
  EXPECT_EQ(ext.asym.st, stProc);

  EXPECT_EQ(where(quv_find_nearest_line(input.get(), read_text, {}, 8)), "x.c:main:5");
  EXPECT_EQ(where(quv_find_nearest_line(input.get(), read_text, {}, 0x18)), "x.c:main:7");
}

TEST(ecoff_lookup, an_answer_holds_for_the_rest_of_its_line_entry) {
  quv_ptr file = new_object("elf32-tradbigmips");
  one_file tables(file.get(), mips_elf32_ecoff_debug_swap);
  add_main(tables, 0x400100);
  quv_section text;
  ecoff_find_line find_line;
  const auto locate = [&](quv_vma address) {
    return where(
        _quv_ecoff_locate_line(file.get(), &text, address, tables.info, tables.swap, find_line));
  };
  EXPECT_EQ(locate(0x400100), "x.c:main:5");
  EXPECT_EQ(find_line.stop, 0x400110u);
  // Within the entry the tables are not looked at again.
  tables.info.line.assign(tables.info.line.size(), 0xff);
  EXPECT_EQ(locate(0x400104), "x.c:main:5");
  EXPECT_EQ(locate(0x400110), "x.c:main:4");
  EXPECT_EQ(locate(0x4000fc), "none");
}

TEST(ecoff_lookup, a_profiled_procedure_starts_sixteen_bytes_early) {
  quv_ptr file = new_object("elf64-tradbigmips");
  one_file tables(file.get(), mips_elf64_ecoff_debug_swap);
  tables.symbol({.iss = tables.string("x.c"), .st = stFile, .sc = scText});
  tables.symbol({.iss = tables.string("first"), .st = stProc, .sc = scText});
  tables.symbol({.iss = tables.string("second"), .st = stProc, .sc = scText});
  // Procedure addresses count from the file's first procedure.
  tables.procedure({.adr = 0, .isym = 1, .lnLow = 1});
  tables.procedure({.adr = 0x100, .isym = 2, .lnLow = 50, .cbLineOffset = 1, .prof = true});
  tables.lines(std::array<uint8_t, 2>{0x0f, 0x0f});
  tables.finish(0x400000);
  quv_section text;
  ecoff_find_line find_line;
  const auto locate = [&](quv_vma address) {
    return where(
        _quv_ecoff_locate_line(file.get(), &text, address, tables.info, tables.swap, find_line));
  };
  EXPECT_EQ(locate(0x400004), "x.c:first:1");
  EXPECT_EQ(locate(0x4000ec), "x.c:first:1");
  EXPECT_EQ(locate(0x4000f0), "x.c:second:50");
}

TEST(ecoff_lookup, the_nearest_procedure_below_wins_and_the_first_of_a_tie) {
  quv_ptr file = new_object("elf32-tradbigmips");
  one_file tables(file.get(), mips_elf32_ecoff_debug_swap);
  tables.symbol({.iss = tables.string("x.c"), .st = stFile, .sc = scText});
  // Out of address order, and two of them entered at one address.
  const std::pair<const char *, quv_vma> procedures[] = {
      {"a", 0}, {"c", 0x200}, {"b", 0x100}, {"b_too", 0x100}};
  for (const auto &[name, adr] : procedures) {
    const int64_t isym = tables.info.symbolic_header.isymMax;
    tables.symbol({.iss = tables.string(name), .st = stProc, .sc = scText});
    tables.procedure({.adr = adr, .isym = isym, .lnLow = 10 * isym});
  }
  tables.lines(std::array<uint8_t, 8>{0x0f, 0x0f, 0x0f, 0x0f, 0x0f, 0x0f, 0x0f, 0x0f});
  tables.finish(0x400000);
  quv_section text;
  ecoff_find_line find_line;
  const auto locate = [&](quv_vma address) {
    find_line.sect = nullptr;
    return where(
        _quv_ecoff_locate_line(file.get(), &text, address, tables.info, tables.swap, find_line));
  };
  EXPECT_EQ(locate(0x400080), "x.c:a:10");
  EXPECT_EQ(locate(0x400100), "x.c:b:30");
  EXPECT_EQ(locate(0x400180), "x.c:b:30");
  EXPECT_EQ(locate(0x400250), "x.c:c:20");
}

TEST(ecoff_lookup, files_without_procedures_answer_nothing) {
  quv_ptr file = new_object("elf32-tradlittlemips");
  one_file tables(file.get(), mips_elf32_ecoff_debug_swap);
  tables.symbol({.iss = tables.string("x.c"), .st = stFile});
  tables.finish(0);
  quv_section text;
  ecoff_find_line find_line;
  EXPECT_FALSE(_quv_ecoff_locate_line(file.get(), &text, 0, tables.info, tables.swap, find_line));
}

TEST(ecoff_lookup, stabs_among_the_local_symbols) {
  quv_ptr file = new_object("elf32-tradbigmips");
  one_file tables(file.get(), mips_elf32_ecoff_debug_swap);
  const auto stab = [&](std::string_view name, uint32_t type, int64_t value) {
    tables.symbol({.iss = tables.string(name), .value = value, .index = STABS_SYMBOL_MARK + type});
  };
  tables.symbol({.iss = tables.string("a.c"), .st = stFile});
  tables.symbol({.iss = tables.string(STABS_SYMBOL), .st = stNil});
  stab("/src/", N_SO, 0x400000);
  stab("a.c", N_SO, 0x400000);
  stab("main:F1", N_FUN, 0x400000);
  tables.symbol({.iss = 0, .value = 0x400000, .st = stLabel, .index = 12});
  tables.symbol({.iss = 0, .value = 0x400010, .st = stLabel, .index = 13});
  stab("other:F1", N_FUN, 0x400100);
  tables.procedure({.adr = 0x400000, .isym = 4});
  tables.finish(0x400000);

  quv_section text;
  ecoff_find_line find_line;
  EXPECT_EQ(where(_quv_ecoff_locate_line(file.get(), &text, 0x400008, tables.info, tables.swap,
                                         find_line)),
            "/src/a.c:main:12");
  EXPECT_EQ(where(_quv_ecoff_locate_line(file.get(), &text, 0x400014, tables.info, tables.swap,
                                         find_line)),
            "/src/a.c:main:13");
}

}  // namespace
