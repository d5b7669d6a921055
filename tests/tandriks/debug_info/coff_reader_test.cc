// COFF symbol tables, built entry by entry, converted and printed as declarations.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "quv/core/section.h"
#include "quv/core/symbol.h"
#include "tandriks/common/tool.h"
#include "tandriks/debug_info/coff_reader.h"
#include "tests/tandriks/debug_info/printed.h"

namespace {

/// A symbol table as the library would hand it out, numbered as COFF numbers it.
class coff_table : public coff_symbol_source {
public:
  coff_table() {
    text.name = ".text";
    text.vma = 0x1000;
    absolute.name = "*ABS*";
  }

  struct row {
    quv_symbol symbol;
    coff_syment entry;
    std::vector<coff_auxent> aux;
    std::vector<coff_line_number> lines;
  };

  /// Adds a symbol and answers its COFF number.
  int64_t add(const char *name, uint8_t storage, unsigned type, uint64_t value,
              std::vector<coff_auxent> aux = {}, quv_section *section = nullptr) {
    row &r = rows_.emplace_back();
    r.symbol.name = name;
    r.symbol.value = value;
    r.symbol.section = section != nullptr ? section : &absolute;
    r.symbol.udata.p = &r;
    r.entry = {.n_value = value,
               .n_type = type,
               .n_sclass = storage,
               .n_numaux = static_cast<uint8_t>(aux.size())};
    r.aux = std::move(aux);
    symbols_.push_back(&r.symbol);
    const int64_t number = next_number_;
    next_number_ += 1 + static_cast<int64_t>(r.aux.size());
    return number;
  }
  int64_t next_number() const { return next_number_; }
  row &last() { return rows_.back(); }

  bool syment(const quv_symbol *symbol, coff_syment &entry) override {
    entry = of(symbol).entry;
    return true;
  }
  bool auxent(const quv_symbol *symbol, int index, coff_auxent &entry) override {
    entry = of(symbol).aux.at(static_cast<size_t>(index));
    return true;
  }
  std::span<const coff_line_number> line_numbers(const quv_symbol *symbol) override {
    return of(symbol).lines;
  }
  coff_type_fields type_fields() const override { return coff_standard_type_fields; }

  /// The converted table as declarations, or what went wrong.
  std::string converted() {
    std::shared_ptr<debug_handle> model = debug_init();
    program_name = "kodrim";
    testing::internal::CaptureStderr();
    const bool read = parse_coff(symbols_, *model, *this);
    const std::string errors = testing::internal::GetCapturedStderr();
    if (!read) return "(failed) " + errors;
    return errors + printed(*model);
  }

  quv_section text{};
  quv_section absolute{};

private:
  static row &of(const quv_symbol *symbol) { return *static_cast<row *>(symbol->udata.p); }

  std::deque<row> rows_;
  std::vector<quv_symbol *> symbols_;
  int64_t next_number_ = 0;
};

constexpr unsigned pointer_to(unsigned base) { return DT_PTR << 4 | base; }
constexpr unsigned function_returning(unsigned base) { return DT_FCN << 4 | base; }
constexpr unsigned array_of_array_of(unsigned base) { return (DT_ARY << 6) | (DT_ARY << 4) | base; }

coff_auxent tag_aux(int64_t tag, unsigned size = 0, int64_t end = 0) {
  coff_auxent aux;
  aux.x_tagndx = tag;
  aux.x_size = size;
  aux.x_endndx = end;
  return aux;
}

TEST(coff_reader, files_types_variables_and_a_function_with_lines_and_a_block) {
  coff_table t;
  t.add("x.c", C_FILE, 0, 0, {coff_auxent{}});
  t.add(".text", C_STAT, 0, 0, {coff_auxent{}});  // a section's symbol: nothing
  // A pointer to a struct whose tag comes later, then the tag with an int and a bit-field.
  const int64_t later_tag = t.next_number() + 4;
  t.add("head", C_STAT, pointer_to(T_STRUCT), 0x40, {tag_aux(later_tag)});
  coff_auxent matrix;
  matrix.x_dimen[0] = 3;
  matrix.x_dimen[1] = 4;
  t.add("m", C_EXT, array_of_array_of(T_INT), 0x50, {matrix});
  const int64_t end = later_tag + 2 + 2 + 2 + 2;
  EXPECT_EQ(t.add("node", C_STRTAG, T_STRUCT, 0, {tag_aux(0, 8, end)}), later_tag);
  t.add("value", C_MOS, T_INT, 0, {coff_auxent{}});
  coff_auxent width;
  width.x_size = 3;
  t.add("flags", C_FIELD, T_UINT, 37, {width});
  t.add(".eos", C_EOS, T_NULL, 8, {tag_aux(later_tag, 8)});
  t.add("node_t", C_TPDEF, T_STRUCT, 0, {tag_aux(later_tag)});
  // unsigned short f (int n) { register char c; ... } at 0x1000, 0x20 long.
  coff_auxent fsize;
  fsize.x_fsize = 0x20;
  t.add("f", C_EXT, function_returning(T_USHORT), 0, {fsize}, &t.text);
  t.last().lines = {{0, 0}, {1, 0x4}, {3, 0x10}, {0, 0x18}, {9, 0x1c}};
  coff_auxent first_line;
  first_line.x_lnno = 10;
  t.add(".bf", C_FCN, 0, 0, {first_line}, &t.text);
  t.add("n", C_ARG, T_INT, 8);
  t.add(".bb", C_BLOCK, 0, 0x8, {}, &t.text);
  t.add("c", C_REG, T_CHAR, 17);
  t.add(".eb", C_BLOCK, 0, 0x14, {}, &t.text);
  t.add(".ef", C_FCN, 0, 0x1c, {}, &t.text);
  EXPECT_EQ(t.converted(), "x.c:\n"
                           "static struct node /* id 1 */ *head /* 0x40 */;\n"
                           "typedef int32 int;\n"
                           "int m[3][4] /* 0x50 */;\n"
                           "typedef uint32 unsigned int;\n"
                           "struct node { /* size 8 id 1 */\n"
                           "  int value; /* bitpos 0 */\n"
                           "  unsigned int flags; /* bitsize 3, bitpos 37 */\n"
                           "};\n"
                           "typedef struct node /* id 1 */ node_t;\n"
                           "typedef uint16 unsigned short;\n"
                           "unsigned short f (int n /* 0x8 */)\n"
                           "{ /* 0x1000 */\n"
                           "  /* file x.c line 10 addr 0x1004 */\n"
                           "  { /* 0x1008 */\n"
                           "    register int8 c /* 0x11 */;\n"
                           "    /* file x.c line 12 addr 0x1010 */\n"
                           "  } /* 0x1014 */\n"
                           "} /* 0x1020 */\n"
                           "typedef int8 char;\n");
}

TEST(coff_reader, enumerations_and_the_globals_after_the_last_file) {
  coff_table t;
  const int64_t globals = 2 + 2 + 1 + 1 + 1 + 2;
  coff_auxent file_aux;
  t.add("e.c", C_FILE, 0, static_cast<uint64_t>(globals), {file_aux});
  const int64_t tag = t.next_number();
  t.add("colour", C_ENTAG, T_ENUM, 0, {tag_aux(0, 4, globals)});
  t.add("red", C_MOE, T_MOE, 0);
  t.add("green", C_MOE, T_MOE, 1);
  t.add("blue", C_MOE, T_MOE, 5);
  t.add(".eos", C_EOS, T_NULL, 4, {tag_aux(tag, 4)});
  EXPECT_EQ(t.next_number(), globals);
  t.add("paint", C_EXT, T_ENUM, 0x10, {tag_aux(tag)});
  EXPECT_EQ(t.converted(), "e.c:\n"
                           "enum colour { red, green, blue = 5 };\n"
                           "*globals*:\n"
                           "enum colour paint /* 0x10 */;\n");
}

TEST(coff_reader, malformed_brackets_and_type_words_stop_the_conversion) {
  struct damaged {
    const char *name;
    uint8_t storage;
    unsigned type;
    const char *message;
  };
  const damaged cases[] = {
      {".ef", C_FCN, 0, "kodrim: 0: unexpected .ef\n\n"},
      {".bf", C_FCN, 0, "kodrim: 0: .bf without preceding function\n"},
      {"x", C_EXT, 0x40 | T_INT, "kodrim: parse_coff_type: Bad type code 0x44\n"},
  };
  for (const damaged &c : cases) {
    coff_table t;
    t.add(c.name, c.storage, c.type, 0);
    EXPECT_EQ(t.converted(), std::string("(failed) ") + c.message) << c.name;
  }
}

TEST(coff_reader, a_tag_number_beyond_the_table_is_an_unresolved_type) {
  coff_table t;
  t.add("x.c", C_FILE, 0, 0);
  t.add("p", C_EXT, pointer_to(T_STRUCT), 0, {tag_aux(int64_t{1} << 40)});
  EXPECT_EQ(t.converted(), "x.c:\n<undefined> *p /* 0x0 */;\n");
}

}  // namespace
