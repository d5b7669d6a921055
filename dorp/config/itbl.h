// Instruction tables: coprocessor registers and instructions declared in a text file (--itbl).
//
// The file is read while the options are parsed; `itbl_init` then enters the registers as
// register names and appends the instructions to the opcode table, before the table is indexed.
// Only processor 0 has a store; lines for other processors are read and dropped.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum itbl_entry_type : int {
  ITBL_INSN = 0,
  ITBL_DREG = 1,
  ITBL_CREG = 2,
  ITBL_GREG = 3,
  ITBL_ADDR = 4,
  ITBL_IMMED = 5,
  ITBL_INVALID = 7,
};

struct itbl_range {
  unsigned sbit = 31;
  unsigned ebit = 0;
};

struct itbl_field {
  itbl_entry_type type = ITBL_INVALID;
  itbl_range range;
  unsigned long flags = 0;
};

struct itbl_entry {
  int processor = 0;
  itbl_entry_type type = ITBL_INVALID;
  std::string name;
  unsigned long value = 0;
  unsigned long flags = 0;
  itbl_range range;
  std::vector<itbl_field> fields;
};

/// `value` masked to the range's width and moved to its end bit.
unsigned long apply_range(unsigned long value, itbl_range range);

itbl_entry *itbl_add_reg(int processor, itbl_entry_type type, const std::string &name,
                         unsigned long number);
itbl_entry *itbl_add_insn(int processor, const std::string &name, unsigned long value,
                          itbl_range range, unsigned long flags);
itbl_field *itbl_add_operand(itbl_entry *insn, itbl_entry_type type, itbl_range range,
                             unsigned long flags);

/// Reads a file's declarations into the store. Returns nonzero when the file cannot be read.
int itbl_parse(const char *file_name);
bool itbl_get_val(int processor, itbl_entry_type type, const char *name, unsigned long *value);
bool itbl_get_reg_val(const char *name, unsigned long *value);
/// The name of the first entry of the list whose value in its range is `value`, or null.
const char *itbl_get_name(int processor, itbl_entry_type type, unsigned long value);
/// The next operand up to a blank, tab, comma or parenthesis; `cursor` moves past the delimiter
/// and becomes null at the end of the text.
const char *itbl_get_field(const char *&cursor);
/// The instruction word for a declared instruction and its operands, or 0.
unsigned long itbl_assemble(const char *name, const char *operands);
/// Writes the declared instruction that `word` encodes. Returns false if none does.
bool itbl_disassemble(std::string &text, unsigned long word);

/// The scanner's state: the whole file, read at once, and where it stands in it. A parse that
/// stops on an error resumes where the scanner stopped.
struct itbl_scanner {
  std::string text;
  size_t position = 0;
  int line = 1;
};

/// Enters the declared registers as register names. The register section must exist, so this
/// waits for md_begin, while the instructions are added by `itbl_init`.
void itbl_enter_registers();

/// Resets the store; for tests.
void itbl_reset();
