// Register names: symbols of the register section whose value is a type mask and a number.

#include <array>
#include <cctype>
#include <cstring>

#include "dorp/config/mips.h"
#include "dorp/diagnostics.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/hash_table.h"
#include "dorp/input/cursor.h"
#include "dorp/target.h"
#include "pallum/char_class.h"

namespace {

// Keeps register names as symbols in the register section and turns text into register numbers.
// mips_enter_register_names fills the symbol table, a hash table and two small arrays, and has to
// run before the built-in names can be found. A symbol's value holds type bits and, in its low
// eight bits, the number. reg_lookup tries the arrays, then the hash table, then the symbol table,
// and matches the type bits against those the caller accepts. The two functions after it wrap it
// and differ in what they do on failure.
struct reg_name {
  const char *name;
  // The bare number; the type bits are ORed in when the name is entered.
  unsigned value;
};

constexpr reg_name numeric_regs[] = {
    {"$0", 0},   {"$1", 1},   {"$2", 2},   {"$3", 3},   {"$4", 4},   {"$5", 5},   {"$6", 6},
    {"$7", 7},   {"$8", 8},   {"$9", 9},   {"$10", 10}, {"$11", 11}, {"$12", 12}, {"$13", 13},
    {"$14", 14}, {"$15", 15}, {"$16", 16}, {"$17", 17}, {"$18", 18}, {"$19", 19}, {"$20", 20},
    {"$21", 21}, {"$22", 22}, {"$23", 23}, {"$24", 24}, {"$25", 25}, {"$26", 26}, {"$27", 27},
    {"$28", 28}, {"$29", 29}, {"$30", 30}, {"$31", 31},
};

constexpr reg_name symbolic_regs[] = {
    {"$zero", 0}, {"$at", 1},   {"$AT", 1},  {"$v0", 2},  {"$v1", 3},  {"$a0", 4},  {"$a1", 5},
    {"$a2", 6},   {"$a3", 7},   {"$s0", 16}, {"$s1", 17}, {"$s2", 18}, {"$s3", 19}, {"$s4", 20},
    {"$s5", 21},  {"$s6", 22},  {"$s7", 23}, {"$t8", 24}, {"$t9", 25}, {"$k0", 26}, {"$kt0", 26},
    {"$k1", 27},  {"$kt1", 27}, {"$gp", 28}, {"$sp", 29}, {"$s8", 30}, {"$fp", 30}, {"$ra", 31},
};

// These names clash with n32n64_regs: "$t0" is 8 here and 12 there, while "$ta0" is 12 here and 8
// there. So just one of the two tables is entered.
constexpr reg_name o32_regs[] = {
    {"$t0", 8},  {"$t1", 9},  {"$t2", 10},  {"$t3", 11},  {"$t4", 12},  {"$t5", 13},
    {"$t6", 14}, {"$t7", 15}, {"$ta0", 12}, {"$ta1", 13}, {"$ta2", 14}, {"$ta3", 15},
};

constexpr reg_name n32n64_regs[] = {
    {"$a4", 8},   {"$a5", 9},   {"$a6", 10}, {"$a7", 11}, {"$ta0", 8}, {"$ta1", 9},
    {"$ta2", 10}, {"$ta3", 11}, {"$t0", 12}, {"$t1", 13}, {"$t2", 14}, {"$t3", 15},
};

/// The symbols of the built-in names, found without a search of the whole symbol table. A name
/// whose symbol has been redefined since is looked up there after all.
as_hash_table<as_symbol> builtin_registers;
/// "$0" to "$31", the names met most often, found without hashing.
std::array<as_symbol *, 32> numeric_registers{};
/// The names of a letter and a letter or digit after "$", such as "$sp" and "$a0", by those two.
std::array<as_symbol *, 26 * 36> short_registers{};

// Gives "$a0" 0 * 36 + 26 + 0 = 26 and "$sp" 18 * 36 + 15 = 663; the highest result, for "$z9", is
// 935, the last slot of short_registers. Names such as "$AT" give -1. The length is not looked at,
// so callers check first that the name has three characters.
int short_index(const char *name) {
  const unsigned char first = name[1], second = name[2];
  if (name[0] != '$' || first < 'a' || first > 'z') return -1;
  if (second >= 'a' && second <= 'z') return (first - 'a') * 36 + (second - 'a');
  if (second >= '0' && second <= '9') return (first - 'a') * 36 + 26 + (second - '0');
  return -1;
}

void enter(const char *name, unsigned value) {
  as_symbol *symbol = symbol_new(name, reg_section, value, &zero_address_frag);
  symbol_table_insert(symbol);
  // The key is the symbol's own name, because the argument may be a temporary string, as it is
  // from enter_numbered.
  builtin_registers.jam(S_GET_NAME(symbol), symbol);
  if (std::strlen(name) == 3 && short_index(name) >= 0) short_registers[short_index(name)] = symbol;
}

void enter_numbered(const char *prefix, int count, unsigned type) {
  for (int n = 0; n < count; ++n) {
    enter((std::string(prefix) + std::to_string(n)).c_str(), type | n);
  }
}

}  // namespace

/// Enters the register names of every ABI and those of the selected one.
void mips_enter_register_names() {
  // 155 names are entered below, whichever ABI table is used, so this covers them all.
  builtin_registers.reserve(160);
  for (const reg_name &reg : numeric_regs) {
    enter(reg.name, RTYPE_NUM | reg.value);
    // Keeps the symbol rather than the number, so that numeric_register can see whether it has
    // been changed since.
    numeric_registers[reg.value] = builtin_registers.find(reg.name);
  }
  enter_numbered("$f", 32, RTYPE_FPU);
  enter_numbered("$fcc", 8, RTYPE_FCC);
  // With both type bits set, these names satisfy a caller that accepts either kind.
  enter_numbered("$cc", 8, RTYPE_FCC | RTYPE_CCC);
  for (const reg_name &reg : symbolic_regs) enter(reg.name, RTYPE_GP | reg.value);
  enter("$pc", RTYPE_PC);
  // Starts at 2 because "$v0" and "$v1" were entered above as general registers 2 and 3;
  // reg_lookup maps those two back to vector registers 0 and 1.
  for (int n = 2; n < 32; ++n) enter(("$v" + std::to_string(n)).c_str(), RTYPE_VEC | n);
  enter_numbered("$ac", 4, RTYPE_ACC);
  for (const reg_name &reg : abi_is_new(mips_abi) ? std::span<const reg_name>(n32n64_regs)
                                                  : std::span<const reg_name>(o32_regs)) {
    enter(reg.name, RTYPE_GP | reg.value);
  }
}

/// A numeric name whose symbol still stands for its register, or -1.
int numeric_register(const char *cursor, char *&end) {
  if (cursor[0] != '$' || !is_digit(cursor[1])) return -1;
  int value = cursor[1] - '0';
  int length = 2;
  if (is_digit(cursor[2])) {
    value = value * 10 + (cursor[2] - '0');
    ++length;
  }
  // Rejects "$32" as out of range, "$123" because a name character follows the two digits, and
  // "$05" for its leading zero. Such text may still be an ordinary symbol, which the slower path
  // in reg_lookup finds.
  if (value > 31 || is_part_of_name(cursor[length]) || (length == 3 && cursor[1] == '0')) return -1;
  const as_symbol *symbol = numeric_registers[value];
  // A symbol that was moved to another section or given another value no longer stands for the
  // register.
  if (!symbol || S_GET_SEGMENT(symbol) != reg_section ||
      symbol->sy_value.X_add_number != (RTYPE_NUM | value)) {
    return -1;
  }
  end = const_cast<char *>(cursor) + length;
  return value;
}

// On success the cursor moves past the name and the number is stored. On failure the cursor stays
// where it was, the number becomes -1, and a warning is given if the types include RWARN. The
// number pointer may be null.
bool reg_lookup(char *&cursor, unsigned types, int *number) {
  if (types & RTYPE_NUM) {
    char *end = nullptr;
    if (const int value = numeric_register(cursor, end); value >= 0) {
      cursor = end;
      if (number) *number = value;
      return true;
    }
  }
  char *end = cursor;
  if (is_name_beginner(*end)) ++end;
  end = skip_lexical_classes(end, LEX_NAME_PART);
  const std::string_view name(cursor, end - cursor);

  int found = -1;
  if (!name.empty()) {
    as_symbol *symbol = nullptr;
    if (name.size() == 3 && short_index(cursor) >= 0) symbol = short_registers[short_index(cursor)];
    if (!symbol) symbol = builtin_registers.find(name);
    if (!symbol || S_GET_SEGMENT(symbol) != reg_section) {
      // The text is ended at the name for the length of the search and then restored, so the
      // buffer must be writable even though a lookup leaves it unchanged.
      const char saved = *end;
      *end = '\0';
      symbol = symbol_find_noref(name);
      *end = saved;
    }
    if (symbol && S_GET_SEGMENT(symbol) == reg_section) {
      const unsigned value = static_cast<unsigned>(symbol->sy_value.X_add_number);
      if (value & types & RTYPE_MASK) {
        found = value & 0xff;
      } else if ((types & RTYPE_VEC) && (value & RTYPE_GP) &&
                 ((value & 0xff) == 2 || (value & 0xff) == 3)) {
        // "$v0" holds general register 2, so a caller that wants a vector register gets 2 - 2 = 0,
        // and "$v1" gives 1.
        found = (value & 0xff) - 2;
      } else if ((types & RTYPE_GP) && !(value & RTYPE_MASK)) {
        // Declared by an instruction table: a general register under its bare name.
        found = value & 0xff;
      }
    } else if (!symbol && (types & RTYPE_GP) && itbl_have_entries) {
      // Reached when no symbol has this name at all; the instruction tables are asked for it
      // without the "$".
      std::string bare(name.starts_with('$') ? name.substr(1) : name);
      unsigned long value = 0;
      if (itbl_get_reg_val(bare.c_str(), &value)) found = static_cast<int>(value);
    }
  }
  if (found < 0) {
    if (types & RWARN) {
      as_warn(_("Unrecognized register name `%s'"), std::string(name).c_str());
    }
    if (number) *number = -1;
    return false;
  }
  cursor = end;
  if (number) *number = found;
  return true;
}

int tc_get_register(bool frame) {
  skip_blank();
  int reg = 0;
  // A failed lookup stores -1, so the result is set back to register 0 here.
  if (!reg_lookup(input_line_pointer, RWARN | RTYPE_NUM | RTYPE_GP, &reg)) reg = 0;
  if (frame) {
    // Register 0, whether written or left by a failed lookup, selects the stack pointer as the
    // frame register.
    mips_frame_reg = reg != 0 ? reg : SP;
    mips_frame_reg_valid = 1;
    mips_cprestore_valid = 0;
  }
  return reg;
}

int tc_mips_regname_to_dw2regnum(std::string_view name) {
  // reg_lookup writes into the text it scans and reads up to a terminator, neither of which a
  // string_view allows, so it works on a copy.
  std::string text(name);
  char *cursor = text.data();
  int reg = -1;
  if (!reg_lookup(cursor, RTYPE_NUM | RTYPE_GP, &reg)) return -1;
  return reg;
}
