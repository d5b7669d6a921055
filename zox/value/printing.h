// Printing values: the print settings, the entry points that every command and language printer
// goes through, the generic loop over array elements, strings read from the program, and the
// printers of scalars under a format letter.
//
// A printer never changes the options it is given; to vary them it copies the record.

#pragma once

#include <optional>
#include <string>

#include "zox/value/value.h"

struct value_print_options {
  int pretty_mode = 2;  ///< 0 flat, 1 a member a line, 2 as `pretty_structs` says.
  bool pretty_arrays = false;
  bool pretty_structs = false;
  bool vtbl_print = false;
  bool union_print = true;
  bool address_print = true;
  bool object_print = false;
  unsigned elements_limit = 200;  ///< UINT_MAX for no limit.
  unsigned repeat_threshold = 10;
  int output_format = 0;  ///< From the output radix: 0, 'x' or 'o'.
  int format = 0;         ///< The format letter of the command; 0 for none.
  bool null_stop = false;
  bool inspect = false;
  bool array_indexes = false;
  bool deref_references = false;
  bool static_members = true;
  bool pascal_static_members = true;
  bool raw = false;
  bool summary = false;
};

extern value_print_options user_print_options;
value_print_options get_user_print_options();
/// Also flat.
value_print_options get_raw_print_options();
value_print_options get_formatted_print_options(int format);

/// The default radixes of numbers typed and printed.
extern unsigned input_radix;
extern unsigned output_radix;

/// The entry points.  They answer the number of characters printed of a string, or else 0.
int value_print(value *printed, ui_file *stream, const value_print_options &options);
int common_val_print(value *printed, ui_file *stream, int recurse,
                     const value_print_options &options, const language_defn *lang);
int val_print(type *printed, byte_span contents, LONGEST embedded_offset, CORE_ADDR address,
              ui_file *stream, int recurse, const value_print_options &options,
              const language_defn *lang);
/// False after printing why the value cannot be shown.
bool value_check_printable(value *printed, ui_file *stream);
/// Whether a pretty-printer of the scripts printed the value (defined by the scripting layer,
/// which the core does not include; false when no printer applies).
bool apply_val_pretty_printer(type *printed, byte_span contents, LONGEST embedded_offset,
                              CORE_ADDR address, ui_file *stream, int recurse,
                              const value_print_options &options, const language_defn *lang);

/// Called around each outermost value print, so that a scripting layer can hold the errors of its
/// printers until the value's text is whole: `begin` before the value is printed, `end` after it
/// with the stream that the value went to, and whether the print `finished` rather than failed
/// part way. Either may be null.
struct value_print_hooks {
  void (*begin)() = nullptr;
  void (*end)(ui_file *stream, bool finished) = nullptr;
};
extern value_print_hooks printer_error_hooks;

/// The elements of an array from `first` on.
void val_print_array_elements(type *array, byte_span contents, CORE_ADDR address, ui_file *stream,
                              int recurse, const value_print_options &options, unsigned first);
void maybe_print_array_index(type *index_type, LONGEST index, ui_file *stream,
                             const value_print_options &options);
std::optional<discrete_bounds> get_array_bounds(type *array);

/// Reads a string of characters of `element` from the program and prints it; -1 for `length`
/// reads up to a null character.  Answers the characters read.
int val_print_string(type *element, CORE_ADDR address, int length, ui_file *stream,
                     const value_print_options &options);

struct string_read {
  byte_vector bytes;
  int error = 0;  ///< Of the last read; 0 if all went well.
};
string_read read_string(CORE_ADDR address, int length, int width, unsigned fetch_limit,
                        byte_order order);

void print_floating(byte_span contents, type *floating, ui_file *stream);
void print_decimal_floating(byte_span contents, type *decimal, ui_file *stream);
void val_print_type_code_int(type *integer, byte_span contents, ui_file *stream);
void val_print_type_code_flags(type *flags, byte_span contents, ui_file *stream);

/// Throws "Value out of range." if it is no int.
int longest_to_int(LONGEST number);

// Format letters.

/// A decoded "/FMT".
struct format_data {
  int count = 1;
  char format = 0;
  char size = 0;
  bool raw = false;
};

/// Advances `text` past the letters and the blanks after them.
format_data decode_format(const char *&text, int default_format, int default_size);
void validate_format(const format_data &format, const char *command);

void print_formatted(value *printed, int size, const value_print_options &options, ui_file *stream);
void print_scalar_formatted(byte_span contents, type *scalar, const value_print_options &options,
                            int size, ui_file *stream);
/// `print_scalar_formatted` of the scalar at `offset` under the format letter `format`.
void print_formatted_as(type *of, byte_span contents, LONGEST offset,
                        const value_print_options &options, int format, ui_file *stream);
/// A scalar under the format letter, or with `output_format_too` under the output radix's
/// letter when there is no format letter; false when there is neither and nothing is printed.
bool print_by_format_letter(type *of, byte_span contents, LONGEST offset,
                            const value_print_options &options, bool output_format_too,
                            ui_file *stream);
/// The `count` elements of `array` as a string of the current language; with `null_stop` the
/// string ends before the first zero element within the elements limit.
void print_array_as_string(type *element, byte_span array, unsigned count,
                           const value_print_options &options, ui_file *stream);
/// An array in the manner of the C family: of unknown length as the address of its first
/// element; of `textual` elements as a string; otherwise its elements in braces, where a table
/// of virtual functions (`virtual_table`) is counted first and shown from its second entry.
void print_c_style_array(type *resolved, byte_span contents, LONGEST offset, CORE_ADDR address,
                         ui_file *stream, int recurse, const value_print_options &options,
                         bool textual, bool virtual_table);
/// A function as "{TYPE} " and the symbolic form of its address; under a format letter by that.
void print_function_value(type *printed, type *resolved, byte_span contents, LONGEST offset,
                          CORE_ADDR address, ui_file *stream, const value_print_options &options);
/// A character as its code, a blank and the current language's form of it; under a format
/// letter (or the output radix's) by that instead.
void print_char_with_code(type *printed, type *resolved, byte_span contents, LONGEST offset,
                          ui_file *stream, const value_print_options &options);
/// A boolean by the language's words for its two truths; any other value as the word for true
/// and the number in parentheses, "TRUE (2)".  Under a format letter (or the output radix's)
/// by that instead.
void print_boolean_value(type *resolved, byte_span contents, LONGEST offset, ui_file *stream,
                         const value_print_options &options, const char *true_word,
                         const char *false_word);
/// An enumeration value by its enumerator's name, else its number; under a format letter by that.
void print_enum_value(type *resolved, byte_span contents, LONGEST offset, ui_file *stream,
                      const value_print_options &options);
/// A reference as "@" and its address when addresses print, then, with `deref_references`, the
/// value referred to (printed at `recurse`).
void print_reference_target(type *resolved, byte_span contents, LONGEST offset, ui_file *stream,
                            int recurse, const value_print_options &options);
void print_longest(ui_file *stream, int letter, bool c_format, LONGEST number);
void print_hex_chars(ui_file *stream, byte_span bytes, byte_order order);
void print_octal_chars(ui_file *stream, byte_span bytes, byte_order order);
void print_decimal_chars(ui_file *stream, byte_span bytes, byte_order order);
void print_binary_chars(ui_file *stream, byte_span bytes, byte_order order);
void print_char_chars(ui_file *stream, type *character, byte_span bytes, byte_order order);
type *float_type_from_length(type *of);

// Addresses.

/// The address, and "<symbol+offset>" after it if a symbol is near.
void print_address(zoxarch *arch, CORE_ADDR address, ui_file *stream);
/// Only the symbolic part, with `leadin` before it; false if nothing was printed.
bool print_address_symbolic(zoxarch *arch, CORE_ADDR address, ui_file *stream, bool do_demangle,
                            const char *leadin);
/// As `print_address`, but the symbol only when "print address" is on.
bool print_address_demangle(zoxarch *arch, CORE_ADDR address, ui_file *stream, bool do_demangle);
void print_function_pointer_address(zoxarch *arch, CORE_ADDR address, ui_file *stream,
                                    bool address_print);

/// Prints the instruction at `address` and answers its length; `branch_delay_insns`, if given,
/// receives the number of delay-slot instructions that belong to it.
int zox_print_insn(zoxarch *arch, CORE_ADDR address, ui_file *stream, int *branch_delay_insns);
/// Whether the instruction at `address` may transfer control, as far as the architecture's
/// printer can tell; an instruction it cannot classify may.
bool zox_insn_may_branch(zoxarch *arch, CORE_ADDR address);
/// What a disassembly listing shows besides the instructions.
enum : int {
  zox_disassembly_source = 1,
  zox_disassembly_raw_bytes = 2,
  zox_disassembly_no_function_name = 4,
};
/// The instructions from `low` up to `high`, at most `how_many` unless it is negative.
void zox_disassembly(zoxarch *arch, ui_out *uiout, int flags, int how_many, CORE_ADDR low,
                     CORE_ADDR high);
/// The symbol that a code address lies in, without demangling; false if none is near.
bool describe_code_address(zoxarch *arch, CORE_ADDR address, std::string &name, unsigned &offset);

/// "=> " before the instruction at the selected frame's pc, else three blanks.
const char *pc_prefix(CORE_ADDR address);

/// Where "x" goes on from, and the architecture of that address.
extern CORE_ADDR next_address;
extern zoxarch *next_zoxarch;
extern int branch_delay_insns;

/// The default address of "x", which "$_" holds too.
void set_next_address(zoxarch *arch, CORE_ADDR address);

// Displays.
void do_displays();
void disable_current_display();
void clear_displays();

/// The commands print, call, inspect, output and x; and "set", registered after all settings.
void register_print_commands();
void register_set_prefix();
/// Examines `format.count` units at `address`, as "x" does.
void do_examine(format_data format, zoxarch *arch, CORE_ADDR address);

/// "NAME = VALUE" of a variable in a frame, for the listings of arguments and locals.
void print_variable_and_value(const char *name, symbol *variable, frame_info *frame,
                              ui_file *stream, int indent);

/// The "output" command.
void output_command(std::string_view args, bool from_tty);
