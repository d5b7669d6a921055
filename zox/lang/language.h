// Source languages.  Each is a table of properties and operations, in a folder of its own, which
// its initialiser registers; the rest of the debugger reaches it only through that table.

#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pallum/bytes.h"
#include "zox/base/errors.h"

struct exp_descriptor;
struct op_print;
struct parser_state;
struct value_print_options;
enum domain_enum : uint8_t;

enum check_setting : int { check_off, check_warn, check_on };
enum case_setting : int { case_sensitive_on, case_sensitive_off };
enum array_ordering : int { array_row_major, array_column_major };
/// Whether expressions may use the program's source macros.
enum macro_expansion : int { macro_expansion_no, macro_expansion_c };

/// A language's primitive types on one architecture.
struct language_arch_info {
  std::vector<type *> primitive_type_vector;
  type *string_char_type = nullptr;
  const char *bool_type_symbol =
      nullptr;  ///< The program's own boolean type, preferred if it exists.
  type *bool_type_default = nullptr;
};

/// A string read out of a value, for scripts.
struct value_string {
  byte_vector bytes;
  type *char_type = nullptr;
  std::string charset;
};

// What a language gets unless it says otherwise.
extern const exp_descriptor exp_descriptor_standard;
void default_print_typedef(type *defined, symbol *name, ui_file *stream);
symbol *basic_lookup_symbol_nonlocal(std::string_view name, const char *linkage_name,
                                     const block *scope, domain_enum domain);
type *basic_lookup_transparent_type(std::string_view name);
std::vector<std::string> default_make_symbol_completion_list(std::string_view text,
                                                             std::string_view word);
void default_print_array_index(value *index, ui_file *stream, const value_print_options &options);
value_string default_get_string(value *string, std::optional<LONGEST> length);
inline constexpr char default_word_break_characters[] = " \t\n!@#$%^&*()+=|~`}{[]\"';:?/>.<,-";

/// What `add_language` checks that a table has at its end.
inline constexpr uint64_t language_magic = 910823;

struct language_defn {
  const char *name;
  enum language language;
  check_setting range_check = check_off;
  check_setting type_check = check_off;
  case_setting case_sensitivity = case_sensitive_on;
  enum array_ordering array_ordering = array_row_major;
  enum macro_expansion macro_expansion = macro_expansion_no;

  const exp_descriptor *exp_desc = &exp_descriptor_standard;
  /// Writes the expression in postfix order, or throws.
  void (*parser)(parser_state &state);
  /// May rewrite the expression, which is in prefix order by then.
  void (*post_parser)(std::unique_ptr<expression> &parsed, bool void_context) = nullptr;

  void (*printchar)(int character, type *char_type, ui_file *stream);
  /// Without a `length`, in characters, the string ends at a null character or with the bytes.
  void (*printstr)(ui_file *stream, type *char_type, byte_span bytes, std::optional<size_t> length,
                   const char *encoding, bool force_ellipses, const value_print_options &options);
  void (*emit_char)(int character, type *char_type, ui_file *stream, int quoter);
  void (*print_type)(type *printed, std::string_view variable, ui_file *stream, int show,
                     int level);
  void (*print_typedef)(type *defined, symbol *name, ui_file *stream) = default_print_typedef;
  /// Both answer the number of characters printed of a string, and otherwise 0.
  int (*val_print)(type *printed, byte_span contents, LONGEST embedded_offset, CORE_ADDR address,
                   ui_file *stream, int recurse, const value_print_options &options);
  int (*value_print)(value *printed, ui_file *stream, const value_print_options &options);

  /// Where the trampoline at `pc` leads; 0 if there is none.
  CORE_ADDR (*skip_trampoline)(frame_info *frame, CORE_ADDR pc) = nullptr;
  const char *name_of_this = nullptr;
  symbol *(*lookup_symbol_nonlocal)(std::string_view name, const char *linkage_name,
                                    const block *scope,
                                    domain_enum domain) = basic_lookup_symbol_nonlocal;
  type *(*lookup_transparent_type)(std::string_view name) = basic_lookup_transparent_type;
  std::optional<std::string> (*demangle)(std::string_view mangled, int options) = nullptr;
  std::optional<std::string> (*class_name_from_physname)(std::string_view physname) = nullptr;

  std::span<const op_print> (*op_print_tab)() = nullptr;
  bool c_style_arrays = true;  ///< Arrays decay to pointers.
  int string_lower_bound = 0;
  const char *word_break_characters = default_word_break_characters;
  std::vector<std::string> (*make_symbol_completion_list)(
      std::string_view text, std::string_view word) = default_make_symbol_completion_list;
  struct language_arch_info (*language_arch_info)(zoxarch *arch);
  void (*print_array_index)(value *index, ui_file *stream,
                            const value_print_options &options) = default_print_array_index;
  bool (*pass_by_reference)(type *argument) = nullptr;
  /// The argument that a called function of this language receives for `actual` in a
  /// parameter of type `formal`; may place data on the program's stack below `stack_pointer`.
  value *(*convert_actual)(value *actual, type *formal, zoxarch *arch,
                           CORE_ADDR &stack_pointer) = nullptr;
  /// Reads `length` characters, or up to a null character.
  value_string (*get_string)(value *string, std::optional<LONGEST> length) = default_get_string;
  /// The name of the main program when the language's run time spells it its own way.
  std::optional<std::string> (*main_name)() = nullptr;
  uint64_t magic = language_magic;
};

/// The table must live for ever.
void add_language(const language_defn &lang);

/// The main program's name from the first language, in the order of registration, that finds
/// one in the program.
std::optional<std::string> language_main_name();

extern const language_defn *current_language;
/// The language that the user was last told of.
extern const language_defn *expected_language;

/// In automatic mode the language follows the selected frame.
enum language_mode : int { language_mode_auto, language_mode_manual };
extern enum language_mode language_mode;

// The values in force.
extern check_setting range_check;
extern check_setting type_check;
extern case_setting case_sensitivity;

extern const char lang_frame_mismatch_warn[];

/// Answers the language that was current before.
language set_language(language id);

/// Makes a language current for a scope.
class [[nodiscard]] scoped_language {
public:
  explicit scoped_language(language id) : saved_(set_language(id)) {}
  scoped_language(const scoped_language &) = delete;
  ~scoped_language() { set_language(saved_); }

private:
  language saved_;
};

/// Null, "Unknown" and `language_unknown` for what is not registered.
const language_defn *language_def(language id);
const char *language_str(language id);
language language_enum(std::string_view name);

/// Announces the current language; if `brief`, only when it has changed, and without the checks.
void language_info(bool brief);

/// Print, warn or throw, as the check is set.
PRINTF_LIKE(1, 2) void range_error(const char *format, ...);
PRINTF_LIKE(1, 2) void type_error(const char *format, ...);

/// Asks every language; 0 if none knows a trampoline there.
CORE_ADDR skip_language_trampoline(frame_info *frame, CORE_ADDR pc);
/// For these two the language may be null.
std::optional<std::string> language_demangle(const language_defn *lang, std::string_view mangled,
                                             int options);
std::optional<std::string> language_class_name_from_physname(const language_defn *lang,
                                                             std::string_view physname);
bool language_pass_by_reference(type *argument);
/// The size that `sizeof` gives an object of the type: in C++, that of a reference is the size
/// of the type it refers to.
LONGEST language_sizeof_length(const language_defn *lang, type *of);

type *language_lookup_primitive_type_by_name(const language_defn *lang, zoxarch *arch,
                                             std::string_view name);
type *language_string_char_type(const language_defn *lang, zoxarch *arch);
type *language_bool_type(const language_defn *lang, zoxarch *arch);

/// The characters that end a word for completion, in the current language.
const char *language_word_break_characters();
