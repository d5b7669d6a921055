// The stabs reader of a.out files, and the stab sections that the COFF reader hands it: files
// that no target vector of the library reads, so the test gives the handle its a.out layout.

#include <gtest/gtest.h>

#include <string>

#include "formats/stab.h"
#include "pallum/byte_writer.h"
#include "quv/core/symbol.h"
#include "tests/zox/readers/foreign_handle.h"
#include "zox/base/exceptions.h"
#include "zox/cli/registration.h"
#include "zox/readers/stabs/aout_layout.h"
#include "zox/readers/stabs/stab_reading.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/psymtab.h"
#include "zox/symtab/symtab.h"

namespace {

struct stab {
  std::string text;
  uint8_t type;
  uint16_t desc;
  uint32_t value;
};

/// Entries and their strings as an a.out symbol table writes them: big-endian, string indexes
/// from the start of the string table, which opens with its own size.
struct symbol_table {
  byte_vector entries, strings = byte_vector(4, 0);

  /// With `unit_strings`, indexes count from the strings of the unit, as in stab sections.
  void add(const stab &s, size_t unit_base = 0) {
    byte_writer out(entries, byte_order::big);
    uint32_t index = 0;
    if (!s.text.empty()) {
      index = static_cast<uint32_t>(strings.size() - unit_base);
      strings.insert(strings.end(), s.text.begin(), s.text.end());
      strings.push_back(0);
    }
    out.u32(index);
    out.u8(s.type);
    out.u8(0);
    out.u16(s.desc);
    out.u32(s.value);
  }
  byte_vector string_table() const {
    byte_vector table = strings;
    store<uint32_t>(table.data(), static_cast<uint32_t>(table.size()), byte_order::big);
    return table;
  }
};

constexpr size_t header_size = 32;

class aout_file : public testing::Test {
protected:
  /// "prog.c" with `main` at 0x100 and the linker's symbols `_main` and `counter`.
  void standard_table() {
    table.add({"prog.c", N_SO, 0, 0x100});
    table.add({"main:F1", N_FUN, 0, 0x100});
    table.add({"", N_SLINE, 3, 0x100});
    table.add({"_main", N_TEXT | N_EXT, 0, 0x100});
    table.add({"counter", N_DATA | N_EXT, 0, 0x200});
    table.add({"libc.o", N_TEXT, 0, 0x140});
  }

  /// The file: a header, the entries, then the string table (its size field replaced when
  /// `string_size` is given); `count` entries claimed.
  objfile *open(std::optional<uint64_t> count = std::nullopt,
                std::optional<uint32_t> string_size = std::nullopt, bool with_strings = true,
                bool with_text = true) {
    byte_vector bytes(header_size, 0);
    bytes.insert(bytes.end(), table.entries.begin(), table.entries.end());
    const size_t strings_at = bytes.size();
    byte_vector strings = table.string_table();
    if (string_size) store<uint32_t>(strings.data(), *string_size, byte_order::big);
    if (with_strings) bytes.insert(bytes.end(), strings.begin(), strings.end());
    handle = std::make_unique<foreign_handle>(quv_target_aout_flavour, "a.out-mips-big", bytes);
    if (with_text) handle->add_section(".text", 0, 0, SEC_CODE | SEC_ALLOC, 0x100);
    handle->add_section(".data", 0, 0, SEC_DATA | SEC_ALLOC, 0x200);
    auto layout = std::make_unique<aout_symbol_layout>();
    layout->symbol_position = header_size;
    layout->string_position = with_strings ? static_cast<int64_t>(strings_at) : 0;
    layout->symbol_count = count.value_or(table.entries.size() / 12);
    handle->get()->tdata = std::move(layout);
    return foreign_objfile(*handle);
  }

  std::string message_of_read(objfile *file) { return read_symbols(file, _initialize_dbxread); }

  static partial_symtab *psymtab_named(objfile *file, const char *name) {
    for (partial_symtab *p = file->psymtabs; p; p = p->next)
      if (std::string(p->filename) == name) return p;
    return nullptr;
  }

  symbol_table table;
  std::unique_ptr<foreign_handle> handle;
};

TEST_F(aout_file, the_scan_gives_units_and_the_linkers_symbols) {
  standard_table();
  objfile *file = open();
  EXPECT_EQ(message_of_read(file), "");
  partial_symtab *unit = psymtab_named(file, "prog.c");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->textlow, 0x100u);
  EXPECT_EQ(unit->n_global_syms, 1);

  minimal_symbol *main_symbol = lookup_minimal_symbol("_main", nullptr, file);
  ASSERT_NE(main_symbol, nullptr);
  EXPECT_EQ(main_symbol->type, mst_text);
  EXPECT_EQ(msymbol_address(main_symbol), 0x100u);
  minimal_symbol *counter = lookup_minimal_symbol("counter", nullptr, file);
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->type, mst_data);
  // An object-file name among the text symbols marks a boundary, not a symbol.
  EXPECT_EQ(lookup_minimal_symbol("libc.o", nullptr, file), nullptr);
  free_foreign_objfile(file);
}

TEST_F(aout_file, a_file_without_strings_is_read_with_an_empty_table) {
  standard_table();
  objfile *file = open(std::nullopt, std::nullopt, false);
  EXPECT_EQ(message_of_read(file), "");
  free_foreign_objfile(file);
}

TEST_F(aout_file, damaged_tables_stop_the_read) {
  struct damage {
    std::optional<uint64_t> count;
    std::optional<uint32_t> string_size;
    bool with_text;
    const char *message;
  };
  const damage cases[] = {
      {std::nullopt, 4, true, "ridiculous string table size (4 bytes)."},
      {std::nullopt, 0x7fffffff, true, "ridiculous string table size (2147483647 bytes)."},
      {5000, std::nullopt, true, "Premature end of file reading symbol table"},
      {std::nullopt, std::nullopt, false, "Can't find .text section in symbol file"},
  };
  for (const damage &d : cases) {
    SCOPED_TRACE(d.message);
    table = {};
    standard_table();
    objfile *file = open(d.count, d.string_size, true, d.with_text);
    EXPECT_EQ(message_of_read(file), d.message);
    free_foreign_objfile(file);
  }
}

TEST_F(aout_file, stab_sections_of_a_coff_file_are_one_table) {
  // Two sections, the unit's strings counted from its header's.
  symbol_table sections;
  sections.add({"", N_UNDF, 4, 0});
  sections.add({"prog.c", N_SO, 0, 0x100}, 4);
  sections.add({"main:F1", N_FUN, 0, 0x100}, 4);
  const size_t first_size = sections.entries.size();
  sections.add({"helper:f1", N_FUN, 0, 0x120}, 4);
  sections.add({"", N_SO, 0, 0x140}, 4);
  // The header's value is the size of the unit's strings, and its string index 1.
  store<uint32_t>(sections.entries.data(), 1, byte_order::big);
  store<uint32_t>(sections.entries.data() + 8, static_cast<uint32_t>(sections.strings.size() - 4),
                  byte_order::big);
  byte_vector bytes(16, 0);
  bytes.insert(bytes.end(), sections.entries.begin(), sections.entries.end());
  bytes.insert(bytes.end(), sections.strings.begin() + 4, sections.strings.end());
  handle = std::make_unique<foreign_handle>(quv_target_coff_flavour, "coff-mips-big", bytes);
  quv_section *first = handle->add_section(".stab", 16, first_size);
  quv_section *second =
      handle->add_section(".stab1", 16 + first_size, sections.entries.size() - first_size);
  objfile *file = foreign_objfile(*handle);
  file->sf = reader_of(file->oquv, _initialize_coffread);  // which frees the stabs' information
  quv_section *stabs[] = {first, second};
  const int64_t strings_at = static_cast<int64_t>(16 + sections.entries.size());
  coffstab_build_psymtabs(file, 0x100, 0x40, stabs, strings_at, sections.strings.size() - 4);

  partial_symtab *unit = psymtab_named(file, "prog.c");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->n_global_syms, 1);  // main
  EXPECT_EQ(unit->n_static_syms, 1);  // helper, from the second section
  free_foreign_objfile(file);
}

// The dynamic symbols of a dynamic a.out file, from its vector: globals in code, data and the
// allocated bss, at their sections' addresses.
std::vector<quv_symbol> dynamic_symbols;
std::vector<quv_symbol *> dynamic_table;

std::optional<quv_symbol_table> canonicalize_dynamic(quv *) {
  dynamic_table.clear();
  for (quv_symbol &sym : dynamic_symbols) dynamic_table.push_back(&sym);
  return quv_symbol_table(dynamic_table);
}

TEST_F(aout_file, a_dynamic_file_adds_its_dynamic_symbols) {
  standard_table();
  objfile *file = open();
  quv_section *text = handle->add_section(".dyntext", 0, 0x40, SEC_CODE | SEC_ALLOC, 0x100);
  quv_section *data = handle->add_section(".dyndata", 0, 0x10, SEC_DATA | SEC_ALLOC, 0x200);
  quv_section *bss = handle->add_section(".dynbss", 0, 0x10, SEC_ALLOC, 0x300);
  dynamic_symbols = {
      {.name = "shared_fn", .value = 0x20, .flags = QSF_GLOBAL, .section = text},
      {.name = "shared_data", .value = 0x4, .flags = QSF_GLOBAL, .section = data},
      {.name = "shared_bss", .value = 0x8, .flags = QSF_GLOBAL, .section = bss},
  };
  handle->vector()._quv_canonicalize_dynamic_symtab = canonicalize_dynamic;
  file->oquv->flags |= DYNAMIC;
  EXPECT_EQ(read_symbols(file, _initialize_dbxread), "");
  struct expected {
    const char *name;
    CORE_ADDR address;
    minimal_symbol_type type;
  };
  for (const expected &e :
       {expected{"shared_fn", 0x120, mst_text}, expected{"shared_data", 0x204, mst_data},
        expected{"shared_bss", 0x308, mst_bss}}) {
    SCOPED_TRACE(e.name);
    minimal_symbol *found = lookup_minimal_symbol(e.name, nullptr, file);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(msymbol_address(found), e.address);
    EXPECT_EQ(found->type, e.type);
  }
  free_foreign_objfile(file);
}

TEST_F(aout_file, the_compilers_marker_puts_a_first_line_at_its_function) {
  // The second form of the family's compiler gives the first line of a function where the
  // function starts, wherever its line stab is.
  for (const char *marker : {"yrc2_compiled.", "other.o"}) {
    SCOPED_TRACE(marker);
    table = {};
    table.add({marker, N_TEXT, 0, 0x100});
    table.add({"prog.c", N_SO, 0, 0x100});
    table.add({"main:F1", N_FUN, 0, 0x100});
    table.add({"", N_SLINE, 3, 0x108});
    table.add({"", N_SLINE, 4, 0x110});
    table.add({"", N_FUN, 0, 0x20});
    table.add({"", N_SO, 0, 0x120});
    objfile *file = open();
    ASSERT_EQ(read_symbols(file, _initialize_dbxread), "");
    partial_symtab *unit = psymtab_named(file, "prog.c");
    ASSERT_NE(unit, nullptr);
    symtab *expanded = psymtab_to_symtab(unit);
    ASSERT_NE(expanded, nullptr);
    ASSERT_NE(expanded->linetable, nullptr);
    ASSERT_GE(expanded->linetable->nitems(), 1);
    const linetable_entry &first = expanded->linetable->items[0];
    EXPECT_EQ(first.line, 3);
    EXPECT_EQ(first.pc, std::string_view(marker) == "yrc2_compiled." ? 0x100u : 0x108u);
    free_foreign_objfile(file);
  }
}

}  // namespace
