// Expressions, registers, memory and disassembly for a front end.

#include <climits>
#include <cstdlib>
#include <vector>

#include "zox/arch/regcache.h"
#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/language.h"
#include "zox/mi/mi_cmds.h"
#include "zox/output/ui_out.h"
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/value.h"

namespace {

/// The registers that "-data-list-changed-registers" compares with next time.
regcache_up this_regs;

int register_count(zoxarch *arch) { return zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch); }

bool register_named(zoxarch *arch, int regnum) {
  const char *name = zoxarch_register_name(arch, regnum);
  return name && *name;
}

/// A register number from the arguments, which must be in range and, with `named`, have a name.
int register_argument(zoxarch *arch, const std::string &text, bool named) {
  const int regnum = std::atoi(text.c_str());
  if (regnum < 0 || regnum >= register_count(arch) || (named && !register_named(arch, regnum)))
    error(_("bad register number"));
  return regnum;
}

/// The registers asked for, or every named one.
std::vector<int> registers_listed(zoxarch *arch, std::span<const std::string> args) {
  std::vector<int> regnums;
  if (args.empty()) {
    for (int regnum = 0; regnum < register_count(arch); ++regnum) {
      if (register_named(arch, regnum)) regnums.push_back(regnum);
    }
  } else {
    // Registers come back in the order asked for, duplicates included, while the full listing
    // skips the unnamed ones. One bad number raises an error before any register is returned.
    for (const std::string &arg : args) regnums.push_back(register_argument(arch, arg, true));
  }
  return regnums;
}

// Reads the register as the given frame sees it and returns its text. Format 'r' gives the raw
// bytes as one hexadecimal number, 'N' is passed on as 0, for no particular format, and other
// letters go to the value printer as they are.
std::string get_register(frame_info *frame, int regnum, char format) {
  zoxarch *arch = get_frame_arch(frame);
  std::vector<zox_byte> contents(register_size(arch, regnum));
  if (frame_register(frame, regnum, contents).optimized_out) error(_("Optimized out"));

  if (format == 'r') {
    std::string text = "0x";
    const bool big = zoxarch_byte_order(arch) == byte_order::big;
    for (size_t i = 0; i < contents.size(); ++i) {
      // The most significant byte is written first in either byte order. A little-endian register
      // holding the bytes 78 56 34 12 is walked from the last index down and gives 0x12345678; a
      // big-endian one is walked from index 0.
      string_appendf(text, "%02x", contents[big ? i : contents.size() - 1 - i]);
    }
    return text;
  }
  value_print_options options = get_formatted_print_options(format == 'N' ? 0 : format);
  options.deref_references = true;
  mem_file stream;
  val_print(register_type(arch, regnum), contents, 0, 0, &stream, 0, options, current_language);
  return stream.release();
}

// A register with no valid value now is not reported. One that is valid now counts as changed when
// there is nothing to compare it with: no earlier snapshot, one from another architecture, or one
// lacking this register. Only after those checks are the bytes compared.
bool register_changed(regcache *now, regcache *before, int regnum) {
  if (!regcache_valid_p(now, regnum)) return false;
  if (!before || get_regcache_arch(before) != get_regcache_arch(now) ||
      !regcache_valid_p(before, regnum))
    return true;
  const int size = register_size(get_regcache_arch(now), regnum);
  std::vector<zox_byte> old_bytes(size), new_bytes(size);
  regcache_cooked_read(before, regnum, old_bytes.data());
  regcache_cooked_read(now, regnum, new_bytes.data());
  return old_bytes != new_bytes;
}

/// The memory word type of a size, and the letter that names its size for printing.
struct word_type {
  type *of;
  char size_letter;
};

word_type memory_word_type(zoxarch *arch, long word_size) {
  const builtin_type_set *builtins = builtin_type(arch);
  switch (word_size) {
  case 2: return {builtins->bt_int16, 'h'};
  case 4: return {builtins->bt_int32, 'w'};
  case 8: return {builtins->bt_int64, 'g'};
  default: return {builtins->bt_int8, 'b'};
  }
}

/// The "-o" option of the memory commands, and the arguments after it.
struct offset_and_arguments {
  long offset = 0;
  std::span<const std::string> rest;
};

// If "-o" is repeated the last one wins, and without it the offset is 0. The unit is left to the
// caller: the read command counts it in bytes, the write command in words. The remaining arguments
// are a view into argv, not a copy.
offset_and_arguments read_offset_option(std::string_view prefix,
                                        std::span<const std::string> argv) {
  static constexpr mi_opt options[] = {{"o", 0, true}};
  offset_and_arguments result;
  int optind = 0;
  const std::string *optarg;
  while (mi_getopt(prefix, argv, options, optind, optarg) >= 0) {
    result.offset = std::atol(optarg->c_str());
  }
  result.rest = argv.subspan(optind);
  return result;
}

/// A product of counts that a front end gave, when it stays within what one transfer can take.
std::optional<long> checked_product(std::initializer_list<long> factors) {
  long product = 1;
  for (const long factor : factors) {
    // The limit is tested after each factor. As the caller has made sure that each factor is at
    // least 1, the product cannot shrink again, so stopping early rejects nothing that would have
    // fitted. 2 rows of 4 columns of 8 bytes give 64. The INT_MAX bound also lets the totals be
    // cast to int when they are printed.
    if (__builtin_mul_overflow(product, factor, &product) || product > INT_MAX) return std::nullopt;
  }
  return product;
}

// Lays out one block of memory as rows, each with its address, its words and, if aschar is set,
// its bytes as text. The span has room for all the rows, but just the first bytes_read bytes of it
// hold memory; the rest must be marked rather than shown.
void print_memory_rows(zoxarch *arch, CORE_ADDR address, std::span<const zox_byte> bytes,
                       long bytes_read, long word_size, long rows, long columns, char format,
                       std::optional<char> aschar) {
  const word_type word = memory_word_type(arch, word_size);
  const value_print_options options = get_formatted_print_options(format);
  list_scope memory(uiout, "memory");
  for (long row = 0; row < rows; ++row) {
    const long row_start = row * columns * word_size;
    tuple_scope tuple(uiout);
    ui_out_field_core_addr(uiout, "addr", arch, address + row_start);
    {
      list_scope data(uiout, "data");
      for (long column = 0; column < columns; ++column) {
        const long start = row_start + column * word_size;
        // A word is shown only if all its bytes were read. With 2-byte words, 4 columns and 10
        // bytes read, the second row starts at 8: its first word ends at 10 and is printed, the
        // next would end at 12 and becomes N/A.
        if (start + word_size > bytes_read) {
          ui_out_field_string(uiout, "", "N/A");
          continue;
        }
        mem_file stream;
        print_scalar_formatted(bytes.subspan(start, word_size), word.of, options, word.size_letter,
                               &stream);
        ui_out_field_stream(uiout, "", stream);
      }
    }
    if (!aschar) continue;
    std::string ascii;
    for (long i = row_start; i < row_start + columns * word_size; ++i) {
      // This goes byte by byte, so a word marked N/A can still show the part of it that was read.
      // Bytes 32 to 126 are printable ASCII and appear as themselves.
      if (i >= bytes_read) {
        ascii += 'X';
      } else if (bytes[i] < 32 || bytes[i] > 126) {
        ascii += *aschar;
      } else {
        ascii += static_cast<char>(bytes[i]);
      }
    }
    ui_out_field_string(uiout, "ascii", ascii);
  }
}

}  // namespace

void mi_cmd_data_evaluate_expression(std::string_view command, std::span<const std::string> argv) {
  if (argv.size() != 1) error(_("Usage: %s EXPRESSION"), c_str(command));
  expression_up parsed = parse_expression(argv[0]);
  value *result = evaluate_expression(*parsed);
  value_print_options options = get_user_print_options();
  options.deref_references = false;
  mem_file stream;
  val_print(value_type(result), value_contents_all(result), result->embedded_offset,
            value_address(result), &stream, 0, options, current_language);
  ui_out_field_stream(uiout, "value", stream);
}

// A register without a name gives an empty string rather than being left out, so in the full list
// the position of an entry, counted from 0, is its register number.
void mi_cmd_data_list_register_names(std::string_view, std::span<const std::string> argv) {
  zoxarch *arch = get_frame_arch(get_selected_frame(nullptr));
  list_scope names(uiout, "register-names");
  auto name_of = [&](int regnum) {
    const char *name = zoxarch_register_name(arch, regnum);
    return name ? name : "";
  };
  if (argv.empty()) {
    for (int regnum = 0; regnum < register_count(arch); ++regnum)
      ui_out_field_string(uiout, "", name_of(regnum));
    return;
  }
  for (const std::string &arg : argv)
    ui_out_field_string(uiout, "", name_of(register_argument(arch, arg, false)));
}

void mi_cmd_data_list_register_values(std::string_view, std::span<const std::string> argv) {
  if (argv.empty()) {
    error(_("mi_cmd_data_list_register_values: Usage: -data-list-register-values <format> "
            "[<regnum1>...<regnumN>]"));
  }
  frame_info *frame = get_selected_frame(nullptr);
  zoxarch *arch = get_frame_arch(frame);
  const char format = argv[0].empty() ? 0 : argv[0][0];
  list_scope values(uiout, "register-values");
  // The list of numbers is complete before the first tuple is opened, so a bad number stops the
  // command before any register is printed; a register that was optimized out stops it part way.
  for (const int regnum : registers_listed(arch, argv.subspan(1))) {
    tuple_scope tuple(uiout);
    ui_out_field_int(uiout, "number", regnum);
    ui_out_field_string(uiout, "value", get_register(frame, regnum, format));
  }
}

void mi_cmd_data_list_changed_registers(std::string_view, std::span<const std::string> argv) {
  // The new snapshot replaces the old one before anything is compared, and it is taken of the
  // frame, not just of the registers asked for. A change in a register that was not listed this
  // time is therefore not reported next time. On the first call previous is null, and each listed
  // register with a valid value is reported.
  regcache_up previous = std::move(this_regs);
  frame_info *frame = get_selected_frame(nullptr);
  this_regs = frame_save_as_regcache(frame);
  zoxarch *arch = get_regcache_arch(this_regs.get());
  list_scope changed(uiout, "changed-registers");
  for (const int regnum : registers_listed(arch, argv)) {
    if (register_changed(this_regs.get(), previous.get(), regnum))
      ui_out_field_int(uiout, "", regnum);
  }
}

void mi_cmd_data_write_register_values(std::string_view, std::span<const std::string> argv) {
  if (argv.empty()) {
    error(_("mi_cmd_data_write_register_values: Usage: -data-write-register-values <format> "
            "[<regnum1> <value1>...<regnumN> <valueN>]"));
  }
  if (!target_has_registers()) error(_("mi_cmd_data_write_register_values: No registers."));
  if (argv.size() == 1)
    error(_("mi_cmd_data_write_register_values: No regs and values specified."));
  // The format comes first, so a well-formed list has an odd length: a format and two pairs make
  // 5.
  if (argv.size() % 2 == 0)
    error(_("mi_cmd_data_write_register_values: Regs and vals are not in pairs."));

  regcache *registers = get_current_regcache();
  zoxarch *arch = get_regcache_arch(registers);
  for (size_t i = 1; i < argv.size(); i += 2) {
    const int regnum = register_argument(arch, argv[i], true);
    const LONGEST number = static_cast<LONGEST>(parse_and_eval_address(argv[i + 1]));
    // Pairs are written as they are reached, so an error in a later pair leaves the earlier
    // registers changed.
    regcache_cooked_write_signed(registers, regnum, number);
  }
}

void mi_cmd_data_read_memory(std::string_view, std::span<const std::string> argv) {
  const auto [offset, args] = read_offset_option("mi_cmd_data_read_memory", argv);
  if (args.size() != 5 && args.size() != 6)
    error(
        _("mi_cmd_data_read_memory: Usage: ADDR WORD-FORMAT WORD-SIZE NR-ROWS NR-COLS [ASCHAR]."));

  zoxarch *arch = get_current_arch();
  const CORE_ADDR address = parse_and_eval_address(args[0]) + offset;
  const char format = args[1].empty() ? 0 : args[1][0];
  const long word_size = std::atol(args[2].c_str());
  const long rows = std::atol(args[3].c_str());
  const long columns = std::atol(args[4].c_str());
  if (word_size < 1) error(_("mi_cmd_data_read_memory: invalid word size."));
  if (rows < 1) error(_("mi_cmd_data_read_memory: invalid number of rows."));
  if (columns < 1) error(_("mi_cmd_data_read_memory: invalid number of columns."));
  const std::optional<long> total = checked_product({rows, word_size, columns});
  if (!total) error(_("mi_cmd_data_read_memory: too many bytes requested."));
  std::optional<char> aschar;
  if (args.size() == 6) aschar = args[5].empty() ? '\0' : args[5][0];

  std::vector<zox_byte> bytes(*total);
  // The target may stop short; what it did read is kept, and print_memory_rows marks the rest.
  // Only when nothing at all came back is it an error.
  const LONGEST bytes_read = target_read_until_error(&current_target, TARGET_OBJECT_MEMORY, nullptr,
                                                     bytes.data(), address, *total);
  if (bytes_read <= 0) error(_("Unable to read memory."));

  const long row_size = columns * word_size;
  ui_out_field_core_addr(uiout, "addr", arch, address);
  ui_out_field_int(uiout, "nr-bytes", static_cast<int>(bytes_read));
  ui_out_field_int(uiout, "total-bytes", static_cast<int>(*total));
  // These addresses let a front end scroll without doing the sums itself. For 3 rows of 4 columns
  // of 2 bytes at 0x1000, next-row is 0x1008 and next-page is 0x1018.
  ui_out_field_core_addr(uiout, "next-row", arch, address + row_size);
  ui_out_field_core_addr(uiout, "prev-row", arch, address - row_size);
  ui_out_field_core_addr(uiout, "next-page", arch, address + *total);
  ui_out_field_core_addr(uiout, "prev-page", arch, address - *total);
  print_memory_rows(arch, address, bytes, bytes_read, word_size, rows, columns, format, aschar);
}

void mi_cmd_data_write_memory(std::string_view, std::span<const std::string> argv) {
  const auto [offset, args] = read_offset_option("mi_cmd_data_write_memory", argv);
  if (args.size() != 4)
    error(_("mi_cmd_data_write_memory: Usage: [-o COLUMN_OFFSET] ADDR FORMAT WORD-SIZE VALUE."));

  const CORE_ADDR address = parse_and_eval_address(args[0]);
  const long word_size = std::atol(args[2].c_str());
  if (word_size < 1 || word_size > static_cast<long>(sizeof(LONGEST)))
    error(_("mi_cmd_data_write_memory: invalid word size."));
  // The offset counts words here: "-o 3" with a word size of 4 writes 12 bytes past the address.
  // The front end may give any offset, so the product is checked for overflow.
  long displacement;
  if (__builtin_mul_overflow(word_size, offset, &displacement))
    error(_("mi_cmd_data_write_memory: offset out of range."));
  const LONGEST number = static_cast<LONGEST>(parse_and_eval_address(args[3]));
  std::vector<zox_byte> bytes(word_size);
  store_signed_integer(bytes, zoxarch_byte_order(get_current_arch()), number);
  write_memory(address + displacement, bytes);
}

void mi_cmd_disassemble(std::string_view, std::span<const std::string> argv) {
  enum { FILE_OPT, LINE_OPT, NUM_OPT, START_OPT, END_OPT };
  static constexpr mi_opt options[] = {{"f", FILE_OPT, true},
                                       {"l", LINE_OPT, true},
                                       {"n", NUM_OPT, true},
                                       {"s", START_OPT, true},
                                       {"e", END_OPT, true}};
  std::optional<std::string> file;
  std::optional<int> line;
  int how_many = -1;
  // Kept apart from how_many so that "-n" together with an address range is refused even when its
  // value is -1, the default.
  bool have_count = false;
  std::optional<CORE_ADDR> low, high;
  int optind = 0;
  const std::string *optarg;
  for (int option;
       (option = mi_getopt("mi_cmd_disassemble", argv, options, optind, optarg)) >= 0;) {
    switch (option) {
    case FILE_OPT: file = *optarg; break;
    case LINE_OPT: line = std::atoi(optarg->c_str()); break;
    case NUM_OPT:
      how_many = std::atoi(optarg->c_str());
      have_count = true;
      break;
    case START_OPT: low = parse_and_eval_address(*optarg); break;
    case END_OPT: high = parse_and_eval_address(*optarg); break;
    }
  }

  // Two forms are accepted: a file and line, optionally with a count, or both ends of a range
  // without one. Passing this test is also what guarantees that low and high are set when they are
  // dereferenced at the end: a range has them from the options, and the line form fills them in
  // below.
  const bool by_line = file && line && !low && !high;
  const bool by_range = low && high && !file && !line && !have_count;
  if (!by_line && !by_range) {
    error(_("mi_cmd_disassemble: Usage: ( [-f filename -l linenum [-n howmany]] | "
            "[-s startaddr -e endaddr]) [--] mixed_mode."));
  }
  if (static_cast<int>(argv.size()) - optind != 1) {
    error(_("mi_cmd_disassemble: Usage: [-f filename -l linenum [-n howmany]] [-s startaddr -e "
            "endaddr] [--] mixed_mode."));
  }
  const int mixed_mode = std::atoi(argv[optind].c_str());
  if (mixed_mode != 0 && mixed_mode != 1)
    error(_("mi_cmd_disassemble: Mixed_mode argument must be 0 or 1."));

  if (by_line) {
    symtab *source = lookup_symtab(*file);
    if (!source) error(_("mi_cmd_disassemble: Invalid filename."));
    // The line is turned into an address and then widened to the bounds of the function around it,
    // so "-l" selects a whole function rather than a place to start from.
    CORE_ADDR start;
    if (!find_line_pc(source, *line, &start)) error(_("mi_cmd_disassemble: Invalid line number"));
    partial_function function;
    if (!find_pc_partial_function(start, &function))
      error(_("mi_cmd_disassemble: No function contains specified address"));
    low = function.start;
    high = function.end;
  }
  zox_disassembly(get_current_arch(), uiout, mixed_mode ? zox_disassembly_source : 0, how_many,
                  *low, *high);
}
