// The reader of COFF files as the registry chooses it, over a handle whose private data plays a
// COFF back end: entries in the published sizes, big-endian, with a simple auxiliary layout.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pallum/byte_reader.h"
#include "pallum/byte_writer.h"
#include "tests/zox/readers/foreign_handle.h"
#include "tests/zox/readers/pe_image.h"
#include "zox/base/exceptions.h"
#include "zox/cli/registration.h"
#include "zox/readers/coff/coff_format_data.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/symtab.h"

namespace {

// Symbol entry: name (8 bytes, or 0 and a string offset), value 4, section 2, type 2, class 1,
// auxiliary count 1. Auxiliary entry: tag index 4, line 2, size 2, line pointer 4, function
// size 4, or a file name of 14 bytes.
void swap_sym_in(const quv *, byte_span external, coff_syment &symbol, coff_entry_name &name) {
  byte_reader in(external, byte_order::big);
  // A zero first word marks a long name, whose offset in the string table follows. Otherwise the
  // same bytes are the name itself; both branches leave the reader at byte 8.
  if (in.u32() == 0) {
    name.string_offset = in.u32();
  } else {
    const auto *text = reinterpret_cast<const char *>(external.data());
    // A name of exactly eight characters has no terminator, so the length is bounded.
    name.inline_name.assign(text, strnlen(text, 8));
    in.seek(8);
  }
  symbol.n_value = in.u32();
  // Read as signed, because special section numbers are negative, such as the -2 of the ".file"
  // entry.
  symbol.n_scnum = in.s16();
  symbol.n_type = in.u16();
  symbol.n_sclass = in.u8();
  symbol.n_numaux = in.u8();
}

void swap_aux_in(const quv *, byte_span external, unsigned, int sclass, int, int,
                 coff_aux_record &record) {
  byte_reader in(external, byte_order::big);
  // The storage class of the owning symbol decides the layout: a file name fills the entry, and
  // the numeric fields stay untouched.
  if (sclass == C_FILE) {
    const auto *text = reinterpret_cast<const char *>(external.data());
    record.file_name.inline_name.assign(text, strnlen(text, 14));
    return;
  }
  record.aux.x_tagndx = in.u32();
  record.aux.x_lnno = in.u16();
  record.aux.x_size = in.u16();
  record.line_number_pointer = in.u32();
  record.aux.x_fsize = in.u32();
}

void swap_lineno_in(const quv *, byte_span external, coff_line_number &line) {
  byte_reader in(external, byte_order::big);
  // An entry takes six bytes. With line number 0 the first word is a symbol index, otherwise an
  // address.
  line.offset = in.u32();
  line.line = in.u16();
}

struct coff_image {
  // The string table starts with four bytes kept free for its length, so the first long name gets
  // offset 4.
  byte_vector symbols, lines, strings = byte_vector(4, 0);
  // Auxiliary entries are counted too, since they take up symbol indexes.
  int64_t count = 0;

  void add(const std::string &name, uint32_t value, int16_t scnum, uint16_t type, uint8_t sclass,
           std::optional<std::array<uint32_t, 5>> aux = std::nullopt, const char *file = nullptr) {
    byte_writer out(symbols, byte_order::big);
    // A short name is padded with zeros to eight bytes. The rest of the entry takes ten more,
    // which makes 18.
    if (name.size() <= 8) {
      std::string padded = name;
      padded.resize(8);
      out.text(padded);
    } else {
      out.u32(0);
      // The offset must be taken before the name is appended, while the size still marks where it
      // will begin.
      out.u32(static_cast<uint32_t>(strings.size()));
      strings.insert(strings.end(), name.begin(), name.end());
      strings.push_back(0);
    }
    out.u32(value);
    out.u16(static_cast<uint16_t>(scnum));
    out.u16(type);
    out.u8(sclass);
    out.u8(aux || file ? 1 : 0);
    ++count;
    if (file) {
      std::string padded = file;
      // A file name fills a whole auxiliary entry of 18 bytes, although the reader above looks at
      // the first 14.
      padded.resize(18);
      out.text(padded);
      ++count;
    } else if (aux) {
      out.u32((*aux)[0]);
      out.u16(static_cast<uint16_t>((*aux)[1]));
      out.u16(static_cast<uint16_t>((*aux)[2]));
      out.u32((*aux)[3]);
      out.u32((*aux)[4]);
      // The fields before this take 16 bytes; two more bring the entry to the 18 that a symbol
      // has.
      out.u16(0);
      ++count;
    }
  }
  void line(uint32_t offset, uint16_t number) {
    byte_writer out(lines, byte_order::big);
    out.u32(offset);
    out.u16(number);
  }
};

// The derived type sits above the four bits of the basic type; the shift binds tighter than the
// bitwise or.
constexpr uint16_t function_of_int = DT_FCN << 4 | T_INT;
// File position of the line numbers, right after the header. The entry for main, the section data
// and the layout made by open() must agree on it.
constexpr size_t lines_at = 16;

class coff_file : public testing::Test {
protected:
  /// "prog.c" with `int main()` at 0x10, lines 10 and 11, and a global with a long name.
  void standard_image() {
    image.add(".file", 0, -2, 0, C_FILE, std::nullopt, "/src/prog.c");
    image.add(".text", 0, 1, 0, C_STAT, std::array<uint32_t, 5>{0, 0, 0x40, 0, 0});
    // This is symbol 4, because ".file" and ".text" take two entries each; the line entry with
    // number 0 refers to it by that index.
    image.add("main", 0x10, 1, function_of_int, C_EXT,
              std::array<uint32_t, 5>{0, 0, 0, lines_at, 0x10});
    image.add(".bf", 0x10, 1, 0, C_FCN, std::array<uint32_t, 5>{0, 10, 0, 0, 0});
    image.add(".ef", 0x1c, 1, 0, C_FCN, std::array<uint32_t, 5>{0, 3, 0, 0, 0});
    image.add("a_rather_long_global", 0x100, 2, T_INT, C_EXT);
    image.line(4, 0);  // the function's own entry: its symbol
    image.line(0x14, 1);
    image.line(0x18, 2);
  }

  /// The file: a header, the line numbers, the symbols and the string table.
  objfile *open(const char *target = "coff-mips-big", byte_vector *whole = nullptr) {
    byte_vector bytes(lines_at, 0);
    bytes.insert(bytes.end(), image.lines.begin(), image.lines.end());
    const size_t symbols_at = bytes.size();
    bytes.insert(bytes.end(), image.symbols.begin(), image.symbols.end());
    // The length goes into a copy, so the image keeps its four free bytes. It counts those bytes
    // as well: 25 for the standard image, with 20 characters and a terminator.
    byte_vector strings = image.strings;
    store<uint32_t>(strings.data(), static_cast<uint32_t>(strings.size()), byte_order::big);
    bytes.insert(bytes.end(), strings.begin(), strings.end());
    // Replaces the assembled bytes entirely. The symbol position worked out above then no longer
    // describes them, so this suits an image read without COFF symbols.
    if (whole) bytes = *whole;
    handle = std::make_unique<foreign_handle>(quv_target_coff_flavour, target, bytes);
    quv_section *text = handle->add_section(".text", 0, 0x40, SEC_CODE | SEC_ALLOC | SEC_LOAD);
    // Symbols refer to sections by these numbers: main is in 1 and the long-named global in 2.
    text->target_index = 1;
    quv_section_rare_data_to_write(text).line_filepos = lines_at;
    // The count is derived from the six bytes of an entry, so the standard image gives 3.
    quv_section_rare_data_to_write(text).lineno_count =
        static_cast<unsigned>(image.lines.size() / 6);
    handle->add_section(".data", 0, 0x200, SEC_DATA | SEC_ALLOC | SEC_LOAD)->target_index = 2;
    // These are empty sections; it is their names that the damage cases depend on.
    for (const char *name : extra_sections) handle->add_section(name, 0, 0, SEC_HAS_CONTENTS);
    handle->get()->symcount = static_cast<unsigned>(image.count);
    auto data = std::make_unique<coff_format_data>();
    data->symbol_table_position = static_cast<int64_t>(symbols_at);
    data->swap_sym_in = swap_sym_in;
    data->swap_aux_in = swap_aux_in;
    data->swap_lineno_in = swap_lineno_in;
    // The private data is handed over here, so its fields must be set before this line.
    handle->get()->tdata = std::move(data);
    return foreign_objfile(*handle);
  }

  // Reads with the COFF registration function and returns the error text, which is empty for a
  // successful read.
  std::string message_of_read(objfile *file) { return read_symbols(file, _initialize_coffread); }

  coff_image image;
  std::vector<const char *> extra_sections;
  // The file object is opened on this handle, so a test frees that object before the handle is
  // replaced or the fixture goes.
  std::unique_ptr<foreign_handle> handle;
};

TEST_F(coff_file, the_registered_reader_reads_symbols_lines_and_strings) {
  standard_image();
  objfile *file = open();
  EXPECT_EQ(message_of_read(file), "");

  minimal_symbol *main_symbol = lookup_minimal_symbol("main", nullptr, file);
  ASSERT_NE(main_symbol, nullptr);
  EXPECT_EQ(main_symbol->type, mst_text);
  EXPECT_EQ(msymbol_address(main_symbol), 0x10u);
  minimal_symbol *global = lookup_minimal_symbol("a_rather_long_global", nullptr, file);
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(global->type, mst_data);

  ASSERT_NE(file->symtabs, nullptr);
  symtab *unit = nullptr;
  // The file may have further symbol tables, so the one wanted is picked by name; "/src/prog.c" is
  // recorded without its directory.
  for (symtab *s = file->symtabs; s; s = s->next)
    if (std::string(s->filename) == "prog.c") unit = s;
  ASSERT_NE(unit, nullptr);
  ASSERT_NE(unit->linetable, nullptr);
  std::vector<std::pair<int, CORE_ADDR>> lines;
  for (const linetable_entry &entry : unit->linetable->items)
    lines.emplace_back(entry.line, entry.pc);
  EXPECT_EQ(lines, (std::vector<std::pair<int, CORE_ADDR>>{{10, 0x14}, {11, 0x18}}));
  free_foreign_objfile(file);
}

TEST_F(coff_file, damaged_tables_and_missing_sections_stop_the_read) {
  struct damage {
    const char *extra_section;
    bool cut_string_table;
    const char *message;
  };
  const damage cases[] = {
      {".stab", false,
       "The debugging information in `foreign' is corrupted.\nThe file has a `.stabs' section, "
       "but no `.stabstr' section."},
      {".stab.index", false, ""},  // no stab section
      {nullptr, true, "\"foreign\": can't get string table"},
  };
  for (const damage &d : cases) {
    SCOPED_TRACE(d.message);
    // Adding entries appends to the image, so each case must start from an empty one.
    image = {};
    standard_image();
    extra_sections.clear();
    if (d.extra_section) extra_sections.push_back(d.extra_section);
    // The last byte is the terminator of the long name. Overwriting it leaves a table that does
    // not end in zero, while its length stays right.
    if (d.cut_string_table) image.strings.back() = 'x';
    objfile *file = open();
    EXPECT_EQ(message_of_read(file), d.message);
    free_foreign_objfile(file);
  }
}

TEST_F(coff_file, a_pe_image_without_symbols_names_its_exports) {
  pe_image pe;
  objfile *file = open("pei-i386", &pe.bytes);
  file->oquv->symcount = 0;
  // The section was added at address 0. The address expected for the export below lies 0x10 past
  // this new start.
  quv_get_section_by_name(file->oquv, ".text")->vma = 0x401000;
  EXPECT_EQ(message_of_read(file), "");
  minimal_symbol *beta = lookup_minimal_symbol("my!beta", nullptr, file);
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(msymbol_address(beta), 0x401010u);
  // The export is found under its plain name as well as with the library's name in front.
  ASSERT_NE(lookup_minimal_symbol("beta", nullptr, file), nullptr);
  EXPECT_EQ(lookup_minimal_symbol("alpha", nullptr, file), nullptr);  // in no row
  free_foreign_objfile(file);
}

}  // namespace
