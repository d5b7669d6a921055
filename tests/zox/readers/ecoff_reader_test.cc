// The reader of ECOFF-flavoured files, over a handle whose private data a back end of that flavour
// would fill: the library has none, so the test plays its part.

#include <gtest/gtest.h>

#include <cstring>

#include "formats/ecoff.h"
#include "pallum/byte_writer.h"
#include "quv/ecoff/format_data.h"
#include "quv/mips/mdebug.h"
#include "tests/zox/readers/foreign_handle.h"
#include "zox/base/exceptions.h"
#include "zox/cli/registration.h"
#include "zox/readers/ecoff/ecoff_reader.h"
#include "zox/symtab/minsyms.h"

namespace {

/// The tables that the fake back end reads; empty means the read fails.
std::optional<ecoff_debug_info> tables_on_file;

bool read_tables(quv *, quv_section *section, ecoff_debug_info &info) {
  EXPECT_EQ(section, nullptr);  // the whole symbol table of the file
  if (!tables_on_file) return quv_fail(quv_error_file_truncated);
  info = *tables_on_file;
  return true;
}

/// One file, "prog.c", with the externals `main` (code) and `count` (data).
ecoff_debug_info two_externals(quv *handle, const ecoff_debug_swap &swap) {
  ecoff_debug_info info;
  const std::string ss("\0prog.c\0", 8), ssext("\0main\0count\0", 12);
  info.ss.assign(ss.begin(), ss.end());
  info.ssext.assign(ssext.begin(), ssext.end());
  info.symbolic_header = {
      .magic = swap.symbol_magic, .issMax = 8, .issExtMax = 12, .ifdMax = 1, .iextMax = 2};
  info.external_fdr.resize(swap.size_fdr);
  swap.fdr_out(handle, {.rss = 1, .cbSs = 8}, info.external_fdr);
  info.external_ext.resize(2 * swap.size_ext);
  const ecoff_ext main_ext{.asym = {.iss = 1, .value = 0x400100, .st = stProc, .sc = scText}};
  const ecoff_ext count_ext{.asym = {.iss = 6, .value = 0x410000, .st = stGlobal, .sc = scData}};
  swap.ext_out(handle, main_ext, mutable_byte_span(info.external_ext).first(swap.size_ext));
  swap.ext_out(handle, count_ext, mutable_byte_span(info.external_ext).subspan(swap.size_ext));
  return info;
}

class ecoff_file : public testing::Test {
protected:
  void SetUp() override {
    swap.read_debug_info = read_tables;
    auto data = std::make_unique<ecoff_format_data>();
    data->debug_swap = &swap;
    handle.get()->tdata = std::move(data);
    file = foreign_objfile(handle);
  }
  void TearDown() override {
    free_foreign_objfile(file);
    tables_on_file.reset();
  }

  ecoff_debug_swap swap = mips_elf32_ecoff_debug_swap;
  foreign_handle handle{quv_target_ecoff_flavour, "ecoff-bigmips", std::vector<quv_byte>(64)};
  objfile *file = nullptr;
};

TEST_F(ecoff_file, the_registered_reader_reads_the_handles_tables) {
  tables_on_file = two_externals(handle.get(), swap);
  const sym_fns *reader = reader_of(handle.get(), _initialize_mipsread);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->sym_flavour, quv_target_ecoff_flavour);
  EXPECT_EQ(read_symbols(file, _initialize_mipsread), "");

  minimal_symbol *main_symbol = lookup_minimal_symbol("main", nullptr, file);
  ASSERT_NE(main_symbol, nullptr);
  EXPECT_EQ(msymbol_address(main_symbol), 0x400100u);
  EXPECT_EQ(main_symbol->type, mst_text);
  minimal_symbol *count = lookup_minimal_symbol("count", nullptr, file);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->type, mst_data);
  // The handle keeps what its back end read.
  EXPECT_EQ(quv_ecoff_data(handle.get())->debug_info.symbolic_header.iextMax, 2);
}

TEST_F(ecoff_file, unreadable_tables_stop_the_read_and_keep_no_symbols) {
  EXPECT_EQ(read_symbols(file, _initialize_mipsread), "Error reading symbol table: File truncated");
  EXPECT_EQ(file->minimal_symbol_count, 0);
}

// Alpha dynamic symbols: 64-bit little-endian records.

struct dynamic_image {
  byte_vector bytes;
  byte_writer out{bytes, byte_order::little};
  size_t dynamic = 0, dynsym = 0, dynstr = 0, got = 0;
  std::string strings = std::string(1, '\0');

  uint32_t name(const std::string &text) {
    const auto at = static_cast<uint32_t>(strings.size());
    strings += text;
    strings += '\0';
    return at;
  }
};

class alpha_dynamic_symbols : public testing::Test {
protected:
  /// Symbols: 1 `puts` undefined with value 0 (GOT entry 0x120001000), 2 `gone` undefined with a
  /// zero GOT entry, 3 `helper` defined in text at 0x40, 4 `.hidden`, 5 `weakfn` undefined but
  /// weak, 6 `limit` absolute.
  void build(bool with_gotsym) {
    image.dynamic = 0;
    for (auto [tag, value] : {std::pair<uint64_t, uint64_t>{0x7000000a, 2},
                              {with_gotsym ? 0x70000013 : 0x70000014, 1},
                              {0, 0}}) {
      image.out.u64(tag);
      image.out.u64(value);
    }
    image.dynsym = image.bytes.size();
    struct row {
      const char *name;
      uint8_t info;
      uint16_t shndx;
      uint64_t value;
    };
    const row rows[] = {{"", 0, 0, 0},
                        {"puts", 0x12, 0, 0},
                        {"gone", 0x12, 0, 0},
                        {"helper", 0x12, 0xff01, 0x40},
                        {".hidden", 0x12, 0xff01, 0x80},
                        {"weakfn", 0x22, 0, 0x900},
                        {"limit", 0x11, 0xfff1, 0x1234}};
    for (const row &r : rows) {
      image.out.u32(*r.name ? image.name(r.name) : 0);
      image.out.u8(r.info);
      image.out.u8(0);
      image.out.u16(r.shndx);
      image.out.u64(r.value);
      image.out.u64(0);
    }
    image.dynstr = image.bytes.size();
    image.out.text(image.strings);
    image.got = image.bytes.size();
    // Local entries 0 and 1, then those of symbols 1 (`puts`) and 2 (`gone`).
    for (uint64_t entry : {0ull, 0ull, 0x120001000ull, 0ull}) image.out.u64(entry);
  }

  /// With `dynsym_size`, the dynamic symbol table claims that size instead of its own.
  objfile *read(bool stripped, quv_size_type dynsym_size = 0) {
    handle = std::make_unique<foreign_handle>(quv_target_ecoff_flavour, "ecoff-littlealpha",
                                              image.bytes, QUV_ENDIAN_LITTLE);
    handle->add_section(".dynamic", image.dynamic, image.dynsym - image.dynamic);
    handle->add_section(".dynsym", image.dynsym,
                        dynsym_size ? dynsym_size : image.dynstr - image.dynsym);
    handle->add_section(".dynstr", image.dynstr, image.got - image.dynstr);
    handle->add_section(".got", image.got, image.bytes.size() - image.got);
    handle->get()->symcount = stripped ? 0 : 10;
    objfile *file = foreign_objfile(*handle);
    file->section_offsets.assign(file->section_offsets.size(), 0x10000);
    {
      minimal_symbol_reader reader;
      read_alphacoff_dynamic_symtab(file);
      install_minimal_symbols(file);
    }
    return file;
  }

  static std::vector<std::pair<std::string, CORE_ADDR>> symbols(objfile *file) {
    std::vector<std::pair<std::string, CORE_ADDR>> found;
    for (int i = 0; i < file->minimal_symbol_count; ++i) {
      const minimal_symbol &m = file->msymbols[i];
      found.emplace_back(msymbol_linkage_name(&m), msymbol_address(&m));
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  dynamic_image image;
  std::unique_ptr<foreign_handle> handle;
};

TEST_F(alpha_dynamic_symbols, a_full_file_gets_only_its_undefined_functions) {
  build(true);
  objfile *file = read(false);
  using list = std::vector<std::pair<std::string, CORE_ADDR>>;
  EXPECT_EQ(symbols(file), (list{{"puts", 0x120001000}}));
  EXPECT_EQ(lookup_minimal_symbol("puts", nullptr, file)->type, mst_solib_trampoline);
  free_foreign_objfile(file);
}

TEST_F(alpha_dynamic_symbols, a_stripped_file_gets_its_defined_symbols_too) {
  build(true);
  objfile *file = read(true);
  using list = std::vector<std::pair<std::string, CORE_ADDR>>;
  EXPECT_EQ(symbols(file), (list{{"helper", 0x10040}, {"limit", 0x1234}, {"puts", 0x120001000}}));
  EXPECT_EQ(lookup_minimal_symbol("helper", nullptr, file)->type, mst_text);
  EXPECT_EQ(lookup_minimal_symbol("limit", nullptr, file)->type, mst_abs);
  free_foreign_objfile(file);
}

TEST_F(alpha_dynamic_symbols, a_table_larger_than_the_file_is_not_read) {
  build(true);
  objfile *file = read(true, quv_size_type{1} << 40);
  EXPECT_EQ(file->minimal_symbol_count, 0);
  free_foreign_objfile(file);
}

TEST_F(alpha_dynamic_symbols, without_the_got_tags_nothing_is_read) {
  build(false);
  objfile *file = read(true);
  EXPECT_EQ(file->minimal_symbol_count, 0);
  free_foreign_objfile(file);
}

}  // namespace
