// The store of declared registers and instructions, the scanner of their files, and what the
// assembler makes of them.

#include "dorp/config/itbl.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>

#include "dorp/config/itbl_grammar.h"
#include "dorp/config/mips.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/target.h"

namespace {

// Covers the types 0 to 5. ITBL_INVALID lies outside, and list_of throws for it, which is why the
// lookups that accept a caller's type check it first.
constexpr int entry_type_count = 6;

/// The lists of processor 0, by entry type; each newest first.
std::array<std::deque<itbl_entry>, entry_type_count> entries;
int itbl_num_opcodes = 0;

/// Scanner state not worth a place in the header: a newline counts after its token is read.
bool line_ended = false;

/// Entries of other processors are read but kept nowhere.
itbl_entry discarded_entry;
// itbl_add_operand recognises the discarded entry by its address and answers with this field, so a
// caller can treat dropped declarations like kept ones.
itbl_field discarded_field;

std::deque<itbl_entry> &list_of(itbl_entry_type type) { return entries.at(type); }

bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

/// The rows appended to the opcode table, and the text they point into.
std::vector<mips_opcode> extended_table;
// A deque leaves its strings in place as it grows at the end; in a vector they could move, and the
// rows' views of them would dangle.
std::deque<std::string> row_text;

}  // namespace

unsigned long apply_range(unsigned long value, itbl_range range) {
  // The range 20 to 16 has width 5 and mask 0x1f, so the value 5 becomes 0x50000. A start bit
  // below the end bit gives width 0 and the result 0.
  const unsigned width = range.sbit >= range.ebit ? range.sbit - range.ebit + 1 : 0;
  // Shifting by the full width of the type is undefined, so wide ranges take the ready-made mask.
  const unsigned long mask = width >= 64 ? ~0ul : (1ul << width) - 1;
  return (value & mask) << range.ebit;
}

itbl_entry *itbl_add_reg(int processor, itbl_entry_type type, const std::string &name,
                         unsigned long number) {
  if (processor != 0) return &discarded_entry;
  itbl_entry entry{.processor = processor, .type = type, .name = name, .value = number};
  list_of(type).push_front(std::move(entry));
  // Stays valid while further entries are added, since a deque does not move its elements when it
  // grows at the front.
  return &list_of(type).front();
}

itbl_entry *itbl_add_insn(int processor, const std::string &name, unsigned long value,
                          itbl_range range, unsigned long flags) {
  if (processor != 0) return &discarded_entry;
  itbl_entry entry{.processor = processor,
                   .type = ITBL_INSN,
                   .name = name,
                   .value = value,
                   .flags = flags,
                   .range = range};
  list_of(ITBL_INSN).push_front(std::move(entry));
  ++itbl_num_opcodes;
  return &list_of(ITBL_INSN).front();
}

itbl_field *itbl_add_operand(itbl_entry *insn, itbl_entry_type type, itbl_range range,
                             unsigned long flags) {
  if (!insn) return nullptr;
  if (insn == &discarded_entry) return &discarded_field;
  insn->fields.push_back({type, range, flags});
  // Points into a vector, so it holds only until the next operand is added to the same
  // instruction.
  return &insn->fields.back();
}

itbl_parser::symbol_type itbl_next_token(itbl_scanner &scanner) {
  const std::string &text = scanner.text;
  size_t &at = scanner.position;
  // Counting is put off to the call after the newline, so an error reported at the newline token
  // still names the line it ends.
  if (std::exchange(line_ended, false)) ++scanner.line;
  // A comment is skipped up to its newline but not past it, so the line still ends with a NEWLINE
  // token.
  for (;;) {
    if (at >= text.size()) return itbl_parser::make_YYEOF();
    const char c = text[at];
    if (c == ' ' || c == '\t') {
      ++at;
    } else if (c == '#') {
      while (at < text.size() && text[at] != '\n') ++at;
    } else {
      break;
    }
  }
  const char c = text[at];
  if (c == '\n') {
    ++at;
    line_ended = true;
    return itbl_parser::make_NEWLINE();
  }
  // At least one hex digit must follow "0x". Otherwise, as in "0xg", the result is the number 0
  // and then the name "xg".
  if (c == '0' && at + 1 < text.size() && text[at + 1] == 'x' && at + 2 < text.size() &&
      std::isxdigit(static_cast<unsigned char>(text[at + 2]))) {
    size_t end = at + 2;
    while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) ++end;
    const unsigned long value =
        std::strtoul(text.substr(at + 2, end - at - 2).c_str(), nullptr, 16);
    at = end;
    return itbl_parser::make_NUMBER(value);
  }
  if (std::isdigit(static_cast<unsigned char>(c))) {
    size_t end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    // Base 0 makes a leading zero mean octal, so "010" is 8.
    const unsigned long value = std::strtoul(text.substr(at, end - at).c_str(), nullptr, 0);
    at = end;
    return itbl_parser::make_NUMBER(value);
  }
  if (is_name_char(c)) {
    size_t end = at;
    while (end < text.size() && is_name_char(text[end])) ++end;
    const std::string word = text.substr(at, end - at);
    at = end;
    // Only "p" and a single digit form a processor number; "p10" is an ordinary name.
    if (word.size() == 2 && word[0] == 'p' && std::isdigit(static_cast<unsigned char>(word[1]))) {
      return itbl_parser::make_PNUM(word[1] - '0');
    }
    // Keywords match in all lower or all upper case; "Dreg" comes out as a name.
    if (word == "dreg" || word == "DREG") return itbl_parser::make_DREG();
    if (word == "creg" || word == "CREG") return itbl_parser::make_CREG();
    if (word == "greg" || word == "GREG") return itbl_parser::make_GREG();
    if (word == "immed" || word == "IMMED") return itbl_parser::make_IMMED();
    if (word == "addr" || word == "ADDR") return itbl_parser::make_ADDR();
    if (word == "insn" || word == "INSN") return itbl_parser::make_INSN();
    return itbl_parser::make_NAME(word);
  }
  // Other characters are their own tokens. Stepping past them first ensures that the scanner moves
  // on even when the grammar rejects one.
  ++at;
  return itbl_parser::symbol_type(c);
}

int itbl_parse(const char *file_name) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) {
    std::printf("Can't open processor instruction specification file \"%s\"\n", file_name);
    return 1;
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  itbl_scanner scanner{contents.str()};
  line_ended = false;
  for (;;) {
    itbl_parser parser(scanner);
    // Each run gets a new parser, but the scanner keeps its position. Comparing it with the start
    // shows a run that failed at the end of the text without reading anything, which would
    // otherwise repeat for ever.
    const size_t start = scanner.position;
    if (parser.parse() == 0) break;
    // A run that stopped on an error goes on from where it stopped, unless nothing is left.
    if (scanner.position >= scanner.text.size() && start == scanner.position) break;
  }
  // Set even if the text declared nothing, so itbl_init also checks the number of instructions.
  itbl_have_entries = true;
  return 0;
}

bool itbl_get_val(int processor, itbl_entry_type type, const char *name, unsigned long *value) {
  if (processor != 0 || type < 0 || type >= entry_type_count) return false;
  // The lists are newest first, so a later declaration of a name hides an earlier one. When
  // nothing matches, the caller's value is left untouched.
  for (const itbl_entry &entry : list_of(type)) {
    if (entry.name == name) {
      *value = entry.value;
      return true;
    }
  }
  return false;
}

bool itbl_get_reg_val(const char *name, unsigned long *value) {
  for (itbl_entry_type type : {ITBL_DREG, ITBL_CREG, ITBL_GREG}) {
    if (itbl_get_val(0, type, name, value)) return true;
  }
  return false;
}

const char *itbl_get_name(int processor, itbl_entry_type type, unsigned long value) {
  if (processor != 0 || type < 0 || type >= entry_type_count) return nullptr;
  for (const itbl_entry &entry : list_of(type)) {
    // Both sides are compared in place, with bits outside the entry's range ignored. If two
    // registers share a number, the newer name is returned.
    if (apply_range(entry.value, entry.range) == (value & apply_range(~0ul, entry.range))) {
      return entry.name.c_str();
    }
  }
  return nullptr;
}

const char *itbl_get_field(const char *&cursor) {
  // Overwritten by the next call, so a caller that needs the text longer has to copy it, as
  // itbl_assemble does. From "$4,5" the first call gives "$4" and leaves the cursor at "5"; the
  // second gives "5" and makes the cursor null.
  static char field[128];
  size_t length = 0;
  while (*cursor && !std::strchr(" \t,()", *cursor) && length + 1 < sizeof field) {
    field[length++] = *cursor++;
  }
  field[length] = '\0';
  if (*cursor) {
    ++cursor;
  } else {
    cursor = nullptr;
  }
  return field;
}

unsigned long itbl_assemble(const char *name, const char *operands) {
  const itbl_entry *insn = nullptr;
  for (const itbl_entry &entry : list_of(ITBL_INSN)) {
    if (entry.name == name) {
      insn = &entry;
      break;
    }
  }
  if (!insn) return 0;
  // The constant sets bits 30 and 25, the two that itbl_disassemble demands; the zero term stands
  // in the processor's position.
  unsigned long word = apply_range(insn->value, insn->range) | (0ul << 26) | 0x42000000;
  const char *cursor = operands;
  for (const itbl_field &field : insn->fields) {
    while (cursor && (*cursor == ' ' || *cursor == '\t')) ++cursor;
    // Fewer operands than declared fields make the whole instruction fail.
    if (!cursor || !*cursor) return 0;
    const std::string text = itbl_get_field(cursor);
    unsigned long value = 0;
    if (field.type == ITBL_DREG || field.type == ITBL_CREG || field.type == ITBL_GREG) {
      // "$4" gives the number directly, without a declaration. Other text must be a name declared
      // for the field's own register type, so a DREG name is refused in a CREG field.
      if (text.size() > 1 && text[0] == '$' && std::isdigit(static_cast<unsigned char>(text[1]))) {
        value = std::strtoul(text.c_str() + 1, nullptr, 10);
      } else if (!itbl_get_val(0, field.type, text.c_str(), &value)) {
        return 0;
      }
    } else {
      char *end = nullptr;
      // Without "0x" the number is decimal even with a leading zero, unlike in the declarations.
      // The whole text must be used up: "12a" stops at the "a" and fails.
      value = std::strtoul(text.c_str(), &end, text.starts_with("0x") ? 16 : 10);
      if (end == text.c_str() || *end) return 0;
    }
    // Bits that do not fit are masked off, so 33 in a five-bit field is stored as 1.
    word |= apply_range(value, field.range);
  }
  while (cursor && (*cursor == ' ' || *cursor == '\t')) ++cursor;
  // A null cursor means the last operand reached the end of the text; anything left over is one
  // operand too many.
  if (cursor && *cursor) return 0;
  return word;
}

bool itbl_disassemble(std::string &text, unsigned long word) {
  if (!((word >> 25) & 1) || !((word >> 30) & 1)) return false;
  // The six bits from 26 up include bit 30, which itbl_assemble always sets, so 0x10 is cleared:
  // 0x42000000 shifted down gives 0x10 and thus processor 0.
  const int processor = ((word >> 26) & 0x3f) & ~0x10;
  if (processor != 0) return false;
  for (const itbl_entry &entry : list_of(ITBL_INSN)) {
    const unsigned long mask = apply_range(~0ul, entry.range);
    // Only the bits of the instruction's own range decide, and the newest declaration that fits is
    // taken.
    if ((word & mask) != apply_range(entry.value, entry.range)) continue;
    text = entry.name + "\t";
    bool first = true;
    for (const itbl_field &field : entry.fields) {
      if (!first) text += ",";
      first = false;
      // Reverses apply_range: with the range 20 to 16, 0x50000 gives 5. A register without a
      // declared name is then written as "$5", a form itbl_assemble reads back.
      const unsigned long value = (word & apply_range(~0ul, field.range)) >> field.range.ebit;
      char buffer[32];
      if (field.type == ITBL_DREG || field.type == ITBL_CREG || field.type == ITBL_GREG) {
        const char *name = itbl_get_name(0, field.type, value);
        if (name) {
          text += name;
          continue;
        }
        std::snprintf(buffer, sizeof buffer, "$%lu", value);
      } else {
        std::snprintf(buffer, sizeof buffer, "0x%lx", value);
      }
      text += buffer;
    }
    return true;
  }
  return false;
}

void itbl_enter_registers() {
  for (itbl_entry_type type : {ITBL_DREG, ITBL_CREG, ITBL_GREG}) {
    for (const itbl_entry &entry : list_of(type)) {
      symbol_table_insert(symbol_new(entry.name, reg_section, entry.value, &zero_address_frag));
    }
  }
}

void itbl_init() {
  // Registers alone add no rows, so the opcode table then stays as it was.
  if (!itbl_have_entries || itbl_num_opcodes == 0) return;
  extended_table.assign(mips_opcodes.begin(), mips_opcodes.end());
  extended_table.reserve(extended_table.size() + itbl_num_opcodes);
  for (const itbl_entry &entry : list_of(ITBL_INSN)) {
    std::string letters;
    for (const itbl_field &field : entry.fields) {
      // Each operand type becomes one letter, in the order declared: a DREG and an IMMED field
      // give "d,i".
      const char *letter = field.type == ITBL_DREG    ? "d"
                           : field.type == ITBL_CREG  ? "t"
                           : field.type == ITBL_GREG  ? "s"
                           : field.type == ITBL_ADDR  ? "a"
                           : field.type == ITBL_IMMED ? "i"
                                                      : nullptr;
      if (!letter) continue;
      if (!letters.empty()) letters += ',';
      letters += letter;
    }
    const std::string &name = row_text.emplace_back(entry.name);
    const std::string &args = row_text.emplace_back(letters);
    const uint32_t bits = static_cast<uint32_t>(apply_range(entry.value, entry.range));
    // Declared rows follow the existing ones, newest first, and carry P2_DECLARED so that
    // is_declared_row can tell them apart.
    extended_table.push_back(
        {name, args, bits, bits, 0, P2_DECLARED, static_cast<uint32_t>(LEVEL_MIPS1)});
  }
  mips_opcodes = extended_table;
}

void itbl_reset() {
  // Pointers handed out by the add functions and by itbl_get_name end here. An opcode table that
  // itbl_init has already extended is not cut back.
  for (auto &list : entries) list.clear();
  itbl_num_opcodes = 0;
  itbl_have_entries = false;
}
