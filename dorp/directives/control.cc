/*
 * Handles directives for section changes, line numbering, inclusion, user messages, function marks
 * and object attributes. The handlers parse their operands at input_line_pointer and usually
 * finish by demanding an empty rest of line, or skip that rest after an error. Line markers, .line
 * and .file all feed new_logical_line. The function opened by .func stays in current_function
 * until .endfunc, and include_dirs, filled by add_include_dir, is searched by .include.
 */
#include "dorp/directives/control.h"

#include <algorithm>

#include "dorp/config/elf_format.h"
#include "dorp/debug/stabs.h"
#include "dorp/emit/section.h"
#include "dorp/expr/expression.h"
#include "dorp/input/cursor.h"
#include "dorp/input/dependencies.h"
#include "dorp/input/source.h"
#include "dorp/settings.h"
#include "pallum/files.h"
#include "pallum/text.h"
#include "quv/elf/attributes.h"
#include "quv/elf/elf.h"

namespace {

/// From this number on, .fail is only a warning.
constexpr int64_t first_harmless_failure = 500;

/// The flags of a preprocessor's line marker.
enum line_marker_flag {
  // The enumerators are compared with numbers read from the source, so their order fixes the
  // meaning: 1 enters a file, 2 returns to one, and 3 and 4 give no direction.
  MARKER_NONE,
  MARKER_ENTER_FILE,
  MARKER_RETURN_TO_FILE,
  MARKER_SYSTEM_HEADER,
  MARKER_EXTERN_C,
};

struct open_function {
  std::string name;
  std::string label;
};

std::optional<open_function> current_function;

flagword read_duplicate_rule() {
  if (is_it_end_of_statement()) return SEC_LINK_DUPLICATES_DISCARD;
  constexpr std::pair<std::string_view, flagword> rules[] = {
      {"discard", SEC_LINK_DUPLICATES_DISCARD},
      {"one_only", SEC_LINK_DUPLICATES_ONE_ONLY},
      {"same_size", SEC_LINK_DUPLICATES_SAME_SIZE},
      {"same_contents", SEC_LINK_DUPLICATES_SAME_CONTENTS},
  };
  const std::string word(read_name());
  for (const auto &[name, rule] : rules) {
    if (equal_ignoring_case(word, name)) return rule;
  }
  as_warn(_("unrecognized .linkonce type `%s'"), word.c_str());
  return SEC_LINK_DUPLICATES_DISCARD;
}

std::optional<int> get_linefile_number() {
  skip_blank();
  // A missing number is no error here: it ends the loop over the flags, and a marker that starts
  // without one is ignored.
  if (!is_digit(*input_line_pointer)) return std::nullopt;
  return static_cast<int>(get_absolute_expression());
}

/// Reads the flags of a line marker, and returns whether it enters a file or returns to one.
int read_marker_direction() {
  int direction = MARKER_NONE;
  while (const std::optional<int> flag = get_linefile_number()) {
    if (flag == MARKER_SYSTEM_HEADER || flag == MARKER_EXTERN_C) continue;
    if (flag != MARKER_ENTER_FILE && flag != MARKER_RETURN_TO_FILE) {
      as_warn(_("unsupported flag %i in line directive"), *flag);
    } else if (direction != MARKER_NONE && direction != flag) {
      // The first direction wins: flags 1 3 2 give MARKER_ENTER_FILE and a warning about the 2.
      // Repeating the same direction is accepted.
      as_warn(_("incompatible flag %i in line directive"), *flag);
    } else {
      direction = *flag;
    }
  }
  return direction;
}

void read_line_marker(int next_line) {
  skip_blank();
  if (*input_line_pointer != '"') return ignore_rest_of_line();
  const std::string file = *demand_copy_string();
  const int direction = read_marker_direction();
  if (is_it_end_of_statement()) {
    if (next_line == 0 && file.empty() && direction == MARKER_RETURN_TO_FILE) {
      reset_logical_line();
    } else {
      // The marker numbers the line that follows it, so one less is passed: 33 becomes 32. Nothing
      // changes if other text is left after the flags.
      new_logical_line(file, next_line - 1);
    }
  }
  ignore_rest_of_line();
}

std::string find_include_file(const std::string &name) {
  for (const std::string &directory : include_dirs) {
    std::string path = concat(directory, "/", name);
    // Opened only to see whether it can be read; the first directory that has the file wins. With
    // no match the name is returned as written.
    if (open_stream(path, "r")) return path;
  }
  return name;
}

void begin_function() {
  if (current_function) {
    as_bad(_(".endfunc missing for previous .func"));
    return ignore_rest_of_line();
  }
  const std::string name(read_name());
  // Without a comma the label equals the name: `.func foo` gives foo twice, `.func foo, bar` gives
  // the label bar.
  current_function = {name, accept_comma() ? std::string(read_name()) : name};
  if (debug_type == debug_format::stabs) stabs_generate_asm_func(name, current_function->label);
  demand_empty_rest_of_line();
}

void end_function() {
  if (!current_function) {
    as_bad(_("missing .func"));
    return ignore_rest_of_line();
  }
  // Comes before the reset, since the stab needs the stored name and label.
  if (debug_type == debug_format::stabs) {
    stabs_generate_asm_endfunc(current_function->name, current_function->label);
  }
  current_function.reset();
  demand_empty_rest_of_line();
}

std::optional<unsigned> read_attribute_number() {
  as_expression number;
  expression(number);
  if (number.X_op != as_operator::constant) return std::nullopt;
  return static_cast<unsigned>(number.X_add_number);
}

void reject_attribute(const char *problem) {
  as_bad("%s", problem);
  ignore_rest_of_line();
}

void read_attribute_value(int vendor, unsigned tag) {
  const int kind = _quv_elf_obj_attrs_arg_type(stdoutput, vendor, tag);
  std::optional<unsigned> number;
  // The bits of `kind` decide the syntax after the tag: a number, a string, or both as in `1,
  // "x"`. From here on `number` is empty exactly when the integer bit is off.
  if ((kind & ATTR_TYPE_INT) && !(number = read_attribute_number())) {
    return reject_attribute(_("expected numeric constant"));
  }
  if (!(kind & ATTR_TYPE_STRING)) {
    quv_elf_add_obj_attr_int(stdoutput, vendor, tag, number.value_or(0));
    return demand_empty_rest_of_line();
  }

  if (number && !accept_comma()) return reject_attribute(_("expected comma"));
  if (*input_line_pointer != '"') return reject_attribute(_("bad string constant"));
  const std::optional<std::string> text = demand_copy_C_string();
  if (!text) return;
  if (number) {
    quv_elf_add_obj_attr_int_string(stdoutput, vendor, tag, *number, *text);
  } else {
    quv_elf_add_obj_attr_string(stdoutput, vendor, tag, *text);
  }
  demand_empty_rest_of_line();
}

}  // namespace

void add_include_dir(std::string_view path) {
  // Puts the current directory ahead of the first path added: adding inc gives ".", "inc". A list
  // that is still empty makes .include use the name as written.
  if (include_dirs.empty()) include_dirs.emplace_back(".");
  include_dirs.emplace_back(path);
}

void s_text(int) {
  subseg_set(text_section, get_absolute_expression());
  demand_empty_rest_of_line();
}

void s_data(int) {
  const unsigned subsection = get_absolute_expression();
  if (flag_readonly_data_in_text) {
    // Folded data is shifted by a fixed base, so `.data 2` goes to text subsection
    // first_folded_data_subsection + 2 and the data subsections keep their order.
    subseg_set(text_section, first_folded_data_subsection + subsection);
  } else {
    subseg_set(data_section, subsection);
  }
  demand_empty_rest_of_line();
}

void s_struct(int) {
  abs_section_offset = get_absolute_expression();
  // Runs while the section being left is still current; subseg_set then replaces it.
  obj_elf_section_change_hook();
  subseg_set(absolute_section, 0);
  demand_empty_rest_of_line();
}

void s_linkonce(int) {
  const flagword rule = read_duplicate_rule();
  if (!(stdoutput->xvec->section_flags & SEC_LINK_ONCE)) {
    as_warn(_(".linkonce is not supported for this object file format"));
  }
  now_seg->flags |= SEC_LINK_ONCE | rule;
  demand_empty_rest_of_line();
}

void s_app_line(int is_appline) {
  const std::optional<int> next_line =
      is_appline ? static_cast<int>(get_absolute_expression()) : get_linefile_number();
  if (!next_line) return ignore_rest_of_line();
  if (*next_line < 0) {
    as_warn(_("line numbers must be positive; line number %d rejected"), *next_line);
    return ignore_rest_of_line();
  }
  if (!is_appline) return read_line_marker(*next_line);
  new_logical_line(std::nullopt, *next_line - 1);
  demand_empty_rest_of_line();
}

void s_app_file(int is_appfile) {
  const std::optional<std::string> name = demand_copy_string();
  if (!name) return;
  const bool changed = new_logical_line(*name, -1);
  demand_empty_rest_of_line();
  // With is_appfile set, a name that changes nothing is not recorded again; without it the name is
  // recorded every time.
  if (changed || !is_appfile) s_app_file_string(*name, is_appfile);
}

void s_app_file_string(std::string_view name, bool is_appfile) {
  register_dependency(name);
  elf_file_symbol(name, is_appfile);
}

void s_include(int) {
  const std::optional<std::string> name = demand_copy_string();
  if (!name) return;
  // This statement has to be finished before input_scrub_insert_file brings in the new file, so
  // the check of its rest comes first.
  demand_empty_rest_of_line();
  const std::string path = find_include_file(*name);
  register_dependency(path);
  input_scrub_insert_file(path);
}

void s_err(int) {
  as_bad(_(".err encountered"));
  demand_empty_rest_of_line();
}

void s_errwarn(int is_error) {
  // The default text stands only if there is no operand. The final call prints through "%s", so
  // percent signs in the user's string come out as written.
  std::optional<std::string> text = is_error ? _(".error directive invoked in source file")
                                             : _(".warning directive invoked in source file");
  if (!is_it_end_of_statement()) {
    if (*input_line_pointer != '"') {
      as_bad(_("%s argument must be a string"), is_error ? ".error" : ".warning");
      return ignore_rest_of_line();
    }
    if (!(text = demand_copy_C_string())) return;
  }
  (is_error ? as_bad : as_warn)("%s", text->c_str());
  demand_empty_rest_of_line();
}

void s_fail(int) {
  // Codes below 500, negative ones included, are errors: 499 raises had_errors(), while 500 raises
  // had_warnings() unless warnings are off.
  const int64_t code = get_absolute_expression();
  (code >= first_harmless_failure ? as_warn : as_bad)(_(".fail %ld encountered"), code);
  demand_empty_rest_of_line();
}

void s_print(int) {
  const std::optional<std::string> text = demand_copy_C_string();
  if (!text) return;
  std::puts(text->c_str());
  demand_empty_rest_of_line();
}

void s_abort(int) { as_fatal(_(".abort detected.  Abandoning ship.")); }

void s_end(int) {
  // In MRI mode * and ! open a comment, so only some other operand draws the warning.
  if (flag_mri && !is_it_end_of_statement() && !contains("*!", *input_line_pointer)) {
    as_warn(_("start address not supported"));
  }
}

void s_func(int is_end) { is_end ? end_function() : begin_function(); }

void s_mri(int) {
  flag_mri = get_absolute_expression() != 0;
  demand_empty_rest_of_line();
}

void s_gnu_attribute(int) {
  skip_blank();
  if (is_identifier_start(*input_line_pointer)) {
    // The whole operand is skipped first, then its leading identifier is cut out for the message:
    // `Tag_x, 1` reports Tag_x.
    std::string_view operands = skip_to_end_of_statement();
    as_bad(_("Attribute name not recognised: %s"),
           std::string(consume_while(operands, is_identifier_char)).c_str());
    return ignore_rest_of_line();
  }
  std::optional<unsigned> tag;
  // Anything but a digit leaves `tag` empty and ends in the same error as a non-constant tag or a
  // missing comma.
  if (is_digit(*input_line_pointer)) tag = read_attribute_number();
  if (!tag || !accept_comma()) return reject_attribute(_("expected <tag> , <value>"));
  read_attribute_value(OBJ_ATTR_GNU, *tag);
}
