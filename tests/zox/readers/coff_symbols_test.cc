// The COFF reader over a symbol table made here: no COFF file can reach it through the object
// library, so the test plays the part of the back end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/mips_vector.h"
#include "tests/zox/readers/foreign_handle.h"
#include "zox/base/exceptions.h"
#include "zox/readers/coff/coff_symbols.h"
#include "zox/readers/complaints.h"
#include "zox/run/progspace.h"
#include "zox/symtab/block.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/symtab.h"
#include "zox/value/types/type.h"

namespace {

// The three parts that read_symbol hands out for one symbol number, kept together so that a test
// can still change a slot after adding it.
struct entry {
  std::string name;
  coff_syment sym;
  coff_auxent aux;
};

/// Section 1 is code at offset 0 of the objfile, section 2 data.
class table_source : public coff_symbol_source {
public:
  std::vector<entry> entries;  ///< Indexed by symbol number; auxiliary slots hold copies.
  std::vector<coff_line_number> lines;
  std::string file = "prog.c";

  // Appends a symbol and returns its number, which is its slot in the table. A symbol with an
  // auxiliary record takes two slots, as in a COFF file: if the first symbol has one, the next is
  // number 2.
  int64_t add(std::string name, uint8_t sclass, uint64_t value, int scnum, unsigned type,
              std::optional<coff_auxent> aux = std::nullopt) {
    const int64_t at = static_cast<int64_t>(entries.size());
    coff_syment sym{.n_value = value,
                    .n_scnum = scnum,
                    .n_type = type,
                    .n_sclass = sclass,
                    .n_numaux = static_cast<uint8_t>(aux ? 1 : 0)};
    entries.push_back({std::move(name), sym, aux.value_or(coff_auxent{})});
    // The copy keeps the numbers of later symbols right. Code that changes an auxiliary record
    // afterwards has to change both slots.
    if (aux) entries.push_back(entries.back());
    return at;
  }

  int64_t symbol_count() const override { return static_cast<int64_t>(entries.size()); }
  // Fails for a number outside the table and leaves the outputs as they were. A symbol without an
  // auxiliary record gives a default one; n_numaux tells the two cases apart.
  bool read_symbol(int64_t index, coff_syment &symbol, std::string &name,
                   coff_auxent &aux) const override {
    if (index < 0 || index >= symbol_count()) return false;
    symbol = entries[index].sym;
    name = entries[index].name;
    aux = entries[index].aux;
    return true;
  }
  std::string file_name(int64_t) const override { return "/src/" + file; }
  // The argument is ignored, so one list of lines serves the whole table.
  std::vector<coff_line_number> lines_of(int64_t) const override { return lines; }
  // Both sections map to index 0, the one entry that SetUp puts in section_offsets. Its offset of
  // 0 leaves symbol values as addresses. Undefined, absolute and debug numbers give -1.
  int section_index(int scnum) const override { return scnum >= 1 && scnum <= 2 ? 0 : -1; }
  coff_section_kind section_kind(int scnum) const override {
    return scnum == 1   ? coff_section_kind::code
           : scnum == 2 ? coff_section_kind::data
                        : coff_section_kind::none;
  }
};

// A COFF type word keeps the basic type in its low four bits and derivations in two-bit fields
// above, the outermost first. Shifting by 4 fills the first field, which gives a function
// returning the base type.
constexpr unsigned function_of(unsigned base) { return DT_FCN << 4 | base; }
constexpr unsigned pointer_to(unsigned base) { return DT_PTR << 4 | base; }
constexpr unsigned array_of(unsigned base) { return DT_ARY << 4 | base; }

class coff_reading : public testing::Test {
protected:
  // The program space is made once and stays for later tests, while each test gets an objfile of
  // its own.
  void SetUp() override {
    if (!current_program_space) initialize_progspace();
    file = allocate_objfile(nullptr, 0);
    file->arch = mips_vector(byte_order::big);
    file->section_offsets = {0};
    file->sect_index_text = file->sect_index_data = file->sect_index_bss = 0;
  }
  void TearDown() override { free_foreign_objfile(file); }

  /// "prog.c": struct point { int x; char tag; }, a global of it, an array, a pointer, an
  /// enumeration with a negative member, and int add(int a, int b) with a local and two lines.
  void standard_table() {
    s.add(".file", C_FILE, 1000, N_DEBUG_SECTION, 0, coff_auxent{});
    s.add(".text", C_STAT, 0, 1, 0, coff_auxent{.x_size = 0x60});  // the unit's code
    // Auxiliary records use up numbers: .file is 0, .text 2, point 4, x 6, tag 7 and .eos 8, the
    // number that x_endndx gives here.
    const int64_t tag = s.add("point", C_STRTAG, 0, N_DEBUG_SECTION, T_STRUCT,
                              coff_auxent{.x_size = 8, .x_endndx = 8});
    s.add("x", C_MOS, 0, N_ABS_SECTION, T_INT);
    s.add("tag", C_MOS, 4, N_ABS_SECTION, T_CHAR);
    s.add(".eos", C_EOS, 8, N_ABS_SECTION, 0, coff_auxent{.x_tagndx = tag, .x_size = 8});
    s.add("origin", C_EXT, 0x100, 2, T_STRUCT, coff_auxent{.x_tagndx = tag, .x_size = 8});
    auto dims = coff_auxent{};
    dims.x_dimen[0] = 3;
    dims.x_dimen[1] = 4;
    // The first derivation is at bit 4 and the second at bit 6: an array of arrays of int. Its 3
    // rows of 4 ints take 48 bytes, from 0x108 to 0x138, where the next symbol begins.
    s.add("grid", C_EXT, 0x108, 2, DT_ARY << 6 | array_of(T_INT), dims);
    s.add("where", C_STAT, 0x138, 2, pointer_to(T_STRUCT), coff_auxent{.x_tagndx = tag});
    const int64_t color = s.add("color", C_ENTAG, 0, N_DEBUG_SECTION, T_ENUM,
                                coff_auxent{.x_size = 4, .x_endndx = 0});
    s.add("cold", C_MOE, static_cast<uint64_t>(-1), N_ABS_SECTION, 0);
    s.add("hot", C_MOE, 1, N_ABS_SECTION, 0);
    s.add(".eos", C_EOS, 4, N_ABS_SECTION, 0, coff_auxent{.x_tagndx = color, .x_size = 4});
    // The end is known only once .eos has been added, so it is filled in afterwards, in the slot
    // of the tag and in its copy. Here it is 22, the number of "add".
    s.entries[color].aux.x_endndx = s.entries[color + 1].aux.x_endndx =
        static_cast<int64_t>(s.entries.size());
    // Code from 0x40 with a size of 16 gives the block end 0x50.
    s.add("add", C_EXT, 0x40, 1, function_of(T_INT), coff_auxent{.x_tagndx = 0, .x_fsize = 16});
    s.add(".bf", C_FCN, 0x40, 1, 0, coff_auxent{.x_lnno = 10});
    s.add("a", C_ARG, 0, N_ABS_SECTION, T_INT);
    s.add("b", C_ARG, 4, N_ABS_SECTION, T_INT);
    s.add("sum", C_AUTO, static_cast<uint64_t>(-8), N_ABS_SECTION, T_INT);
    s.add(".ef", C_FCN, 0x4c, 1, 0, coff_auxent{.x_lnno = 4});
    s.lines = {{0, 0}, {2, 0x40}, {3, 0x48}, {0, 0}};
  }

  // Looks in both file-level blocks of each symtab, so it finds statics such as "where" as well as
  // globals. The domain keeps a tag apart from a variable of the same name. Gives nullptr when
  // nothing matches.
  symbol *global(const char *name, domain_enum domain = VAR_DOMAIN) {
    for (symtab *t = file->symtabs; t; t = t->next)
      for (int which : {GLOBAL_BLOCK, STATIC_BLOCK})
        for (symbol *sym : block_symbols(t->blockvector->blocks[which]->dict))
          if (sym->domain == domain && std::string(sym->ginfo.name) == name) return sym;
    return nullptr;
  }

  static constexpr int N_ABS_SECTION = -1;
  static constexpr int N_DEBUG_SECTION = -2;
  table_source s;
  objfile *file = nullptr;
};

TEST_F(coff_reading, a_unit_gives_types_symbols_blocks_and_lines) {
  standard_table();
  coff_read_symbols(file, s);
  ASSERT_NE(file->symtabs, nullptr);
  // The source gives "/src/prog.c"; the symtab is expected to carry the name without its
  // directory.
  EXPECT_STREQ(file->symtabs->filename, "prog.c");
  EXPECT_STREQ(file->symtabs->debugformat, "COFF");

  symbol *origin = global("origin");
  ASSERT_NE(origin, nullptr);
  type *point = check_typedef(origin->type);
  EXPECT_EQ(point->code(), TYPE_CODE_STRUCT);
  EXPECT_STREQ(point->tagname(), "point");
  ASSERT_EQ(point->nfields(), 2);
  EXPECT_STREQ(point->fields()[1].name, "tag");
  // Positions are in bits: byte 4 is bit 32.
  EXPECT_EQ(point->fields()[1].bitpos, 32);
  EXPECT_EQ(origin->ginfo.value.address, 0x100u);

  symbol *where = global("where");
  ASSERT_NE(where, nullptr);
  // This compares pointers: both symbols name the tag by its number and have to share one type
  // object.
  EXPECT_EQ(where->type->target_type(), point) << "one tag, one type";

  type *grid = global("grid")->type;
  ASSERT_EQ(grid->code(), TYPE_CODE_ARRAY);
  EXPECT_EQ(grid->length, 48u) << "three rows of four ints";
  EXPECT_EQ(grid->target_type()->length, 16u);

  symbol *cold = global("cold");
  ASSERT_NE(cold, nullptr);
  EXPECT_EQ(cold->ginfo.value.ivalue, -1);
  EXPECT_FALSE(cold->type->is_unsigned()) << "a negative member makes the enumeration signed";
  EXPECT_EQ(global("color", STRUCT_DOMAIN)->type, cold->type);

  symbol *add = global("add");
  ASSERT_NE(add, nullptr);
  ASSERT_EQ(add->aclass, LOC_BLOCK);
  const block *body = add->ginfo.value.block;
  EXPECT_EQ(body->start, 0x40u);
  EXPECT_EQ(body->end, 0x50u);
  // The two arguments and the local "sum".
  EXPECT_EQ(dict_size(body->dict), 3);
  EXPECT_EQ(add->type->nfields(), 2) << "parameter types from the arguments";
  EXPECT_EQ(find_pc_line(0x48, false).line, 12) << "lines count from the .bf line";
}

TEST_F(coff_reading, a_pointer_to_a_structure_empty_here_is_completed_from_another_unit) {
  // Adds a whole unit. The tag's number is taken from add(), because the second unit's numbers
  // start where the first one's end.
  auto unit = [&](const char *name, unsigned size, bool with_member) {
    s.add(".file", C_FILE, 1000, N_DEBUG_SECTION, 0, coff_auxent{});
    s.add(".text", C_STAT, 0, 1, 0, coff_auxent{.x_size = 0x10});
    const int64_t tag =
        s.add("node", C_STRTAG, 0, N_DEBUG_SECTION, T_STRUCT, coff_auxent{.x_size = size});
    if (with_member) s.add("v", C_MOS, 0, N_ABS_SECTION, T_INT);
    s.add(".eos", C_EOS, size, N_ABS_SECTION, 0, coff_auxent{.x_tagndx = tag, .x_size = size});
    s.entries[tag].aux.x_endndx = s.entries[tag + 1].aux.x_endndx =
        static_cast<int64_t>(s.entries.size());
    s.add(name, C_TPDEF, 0, N_DEBUG_SECTION, pointer_to(T_STRUCT), coff_auxent{.x_tagndx = tag});
  };
  // The first unit knows the structure as empty; the second gives it the member "v" and a length
  // of 4. Both typedefs have to reach the full one.
  unit("node_ptr", 0, false);
  unit("node_ptr", 4, true);
  coff_read_symbols(file, s);
  int completed = 0;
  for (symtab *t = file->symtabs; t; t = t->next)
    for (symbol *sym : block_symbols(t->blockvector->static_block()->dict))
      if (sym->aclass == LOC_TYPEDEF && sym->domain == VAR_DOMAIN) {
        type *node = sym->type->target_type();
        EXPECT_EQ(node->length, 4u);
        ASSERT_EQ(node->nfields(), 1);
        EXPECT_STREQ(node->fields()[0].name, "v");
        ++completed;
      }
  // The checks above sit inside the loop, so without this count the test would pass with no
  // typedef found.
  EXPECT_EQ(completed, 2);
}

TEST_F(coff_reading, damaged_function_markers_are_complaints_or_errors) {
  s.add(".file", C_FILE, 1000, N_DEBUG_SECTION, 0, coff_auxent{});
  s.add("odd", C_EXTDEF, 0, 1, 0);
  // Neither end marker has its start in the table: no .bb comes before .eb, and no .bf before .ef.
  s.add(".eb", C_BLOCK, 0, 1, 0);
  s.add(".ef", C_FCN, 0, 1, 0);
  // An empty result means that the read ended without a zox_error.
  auto message_of = [&] {
    try {
      coff_read_symbols(file, s);
    } catch (const zox_error &e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(message_of(), "Bad coff function information.");
}

TEST_F(coff_reading, thumb_classes_are_read_as_their_plain_kinds) {
  s.add(".file", C_FILE, 1000, N_DEBUG_SECTION, 0, coff_auxent{});
  s.add("shared", C_THUMBEXT, 0x100, 2, T_INT);
  s.add("hidden", C_THUMBSTAT, 0x104, 2, T_INT);
  s.add("common", C_EXT, 4, 0, T_INT);  // the target knows no address for it
  coff_read_symbols(file, s);
  // Section 2 is data, so the external class gives mst_data and the static one the file-local
  // mst_file_data.
  EXPECT_EQ(lookup_minimal_symbol("shared", nullptr, file)->type, mst_data);
  EXPECT_EQ(lookup_minimal_symbol("hidden", nullptr, file)->type, mst_file_data);
  // In COFF an external symbol of section 0 with a value is a common symbol, here of 4 bytes. It
  // has no address, so no minimal symbol is made.
  EXPECT_EQ(lookup_minimal_symbol("common", nullptr, file), nullptr);
  ASSERT_NE(global("shared"), nullptr);
  EXPECT_EQ(global("shared")->aclass, LOC_STATIC);
  ASSERT_NE(global("hidden"), nullptr);
}

}  // namespace
