/*
 * Drives the assembly of a source file: statements are taken one by one from the buffer between
 * input_line_pointer and buffer_limit and handed to the code for labels, assignments, directives,
 * macros or instructions. The shared input_line_pointer is the position for all of it;
 * read_assignment and read_numeric_label leave it where it was when they decline, so that the next
 * candidate can try. A statement starts where the last one stopped, and the character before it
 * tells whether a new line has begun. line_label and mri_pending_align carry state from one
 * statement to the next.
 */
#include "dorp/input/reader.h"

#include <algorithm>

#include "dorp/debug/ecoff.h"
#include "dorp/debug/stabs.h"
#include "dorp/directives/conditional.h"
#include "dorp/directives/control.h"
#include "dorp/directives/data.h"
#include "dorp/directives/layout.h"
#include "dorp/directives/macros.h"
#include "dorp/directives/symbols.h"
#include "dorp/directives/table.h"
#include "dorp/emit/listing.h"
#include "dorp/expr/local_labels.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/cursor.h"
#include "dorp/input/dependencies.h"
#include "dorp/input/source.h"
#include "dorp/settings.h"
#include "dorp/target.h"
#include "pallum/text.h"

namespace {

class source_reader {
public:
  void read() {
    while (!ended_) {
      if (input_line_pointer < buffer_limit) {
        read_statement();
      } else {
        ended_ = !input_scrub_next_buffer();
        // The same address may turn up in the new run, where it would hide a line from the
        // listing.
        last_listed_end_ = nullptr;
      }
    }
  }

private:
  void read_statement();
  void list_statement();
  void read_named_statement();
  void run_directive(std::string_view name);

  bool ended_ = false;
  const char *last_listed_end_ = nullptr;
};

/// Whether a directive leaves alone the alignment that MRI mode owes after an odd byte count.
bool keeps_odd_alignment(const pseudo_op *directive) {
  if (!directive) return false;
  const directive_handler handler = directive->handler;
  if (handler == cons || handler == s_space) return directive->argument == 1;
  constexpr directive_handler neutral[] = {s_if,   s_ifdef, s_ifc,   s_ifeqs,
                                           s_else, s_endif, s_globl, s_ignore};
  return std::ranges::find(neutral, handler) != std::end(neutral);
}

void do_pending_mri_alignment() {
  do_align(1, {}, 0);
  mri_pending_align = false;
  // The label was set before the padding and has to move behind it, to what it names.
  if (line_label) symbol_set_value_now(line_label);
}

void generate_lineno_debug() {
  if (debug_type == debug_format::stabs) {
    stabs_generate_asm_lineno();
  } else if (debug_type == debug_format::ecoff) {
    ecoff_generate_asm_lineno();
  }
}

void assemble_instruction(char *start) {
  char *const end = find_end_of_line(input_line_pointer, buffer_limit);
  generate_lineno_debug();
  if (try_macro({start, end})) return;
  if (mri_pending_align) do_pending_mri_alignment();

  // md_assemble gets a string that ends with the statement, in the buffer itself. The terminator
  // must come back, as read_statement looks at it next to see whether a line has ended.
  const char terminator = std::exchange(*end, '\0');
  md_assemble(start);
  *end = terminator;
  input_line_pointer = end + 1;
}

void call_dotted_macro(std::string_view name) {
  skip_to_end_of_statement();
  if (try_macro({name.data(), input_line_pointer})) return;
  as_bad(_("unknown pseudo-op: `%s'"), std::string(name).c_str());
  ignore_rest_of_line();
}

/// Handles "name = value" and "name == value", if that is what follows the name.
bool read_assignment(std::string_view name) {
  char *const sign = input_line_pointer + (is_blank(*input_line_pointer) ? 1 : 0);
  if (*sign != '=') return false;
  input_line_pointer = sign + 1;
  const assignment_mode mode = accept_char('=') ? ASSIGN_FORWARD : ASSIGN_VOLATILE;
  while (is_blank(*input_line_pointer)) ++input_line_pointer;
  assign_symbol(name, mode);
  demand_empty_rest_of_line();
  return true;
}

/// Handles "1:" and "1$:", if that is what the digits start.
bool read_numeric_label() {
  char *const start = input_line_pointer;
  uint64_t number = 0;
  while (is_digit(*input_line_pointer)) number = number * 10 + (*input_line_pointer++ - '0');

  const bool is_dollar_label = accept_char('$');
  if (!accept_char(':')) {
    // `12:` and `12$:` are labels; for `12$` alone both the digits and the `$` are given back.
    input_line_pointer = start;
    return false;
  }
  if (is_dollar_label) {
    define_dollar_label(number);
  } else {
    define_fb_label(number);
  }
  return true;
}

/// In unscrubbed compiler output, a comment may open a block of the user's own, free-form text.
void read_comment() {
  constexpr std::string_view block_start = "#APP\n";
  constexpr std::string_view block_end = "#NO_APP\n";

  std::string_view rest(input_line_pointer, buffer_limit);
  if (!consume(rest, block_start)) return ignore_rest_of_line();

  // The newline after the opening mark is consumed here, where read_statement will not come across
  // it, so it is counted here.
  bump_line_counters();
  const std::string_view block = rest.substr(0, rest.find(block_end));
  rest.remove_prefix(block.size());
  consume(rest, block_end);
  input_line_pointer = buffer_limit - rest.size();
  input_scrub_insert_text(block, false);
}

void source_reader::read_statement() {
  const char previous = input_line_pointer[-1];
  // A newline is counted when the statement after it starts, so messages about a statement still
  // name its own line. This needs a readable character before the first one of a run.
  if (previous == '\n') bump_line_counters();
  if (listing) list_statement();
  // After `foo:` the character before is the colon or a blank, so the label lasts for the
  // statement that follows on its line.
  if (is_end_of_line(previous)) line_label = nullptr;

  while (is_blank(*input_line_pointer) || *input_line_pointer == '\f') ++input_line_pointer;
  const char first = *input_line_pointer;
  if (is_end_of_line(first)) {
    ++input_line_pointer;
  } else if (first == comment_char) {
    read_comment();
  } else if (ignore_input(input_line_pointer)) {
    input_line_pointer = find_end_of_line(input_line_pointer, buffer_limit) + 1;
  } else if (is_name_beginner(first)) {
    read_named_statement();
  } else if (!is_digit(first) || !read_numeric_label()) {
    demand_empty_rest_of_line();
  }
}

void source_reader::list_statement() {
  if (!(listing & LISTING_MACROS) || macro_nest == 0) return listing_newline();

  // What follows a label is read as a statement of its own, but has been listed with the label.
  char *const end = find_end_of_line(input_line_pointer, buffer_limit);
  if (std::exchange(last_listed_end_, end) == end) return;
  listing_newline(
      concat(std::string(macro_nest, '>'), " ", std::string_view(input_line_pointer, end)));
}

void source_reader::read_named_statement() {
  char *const start = input_line_pointer;
  const std::string_view name = read_name();
  if (accept_char(':')) {
    line_label = colon(name);
    skip_blank();
    return;
  }
  if (read_assignment(name)) return;

  // Done once labels and assignments are ruled out, so those names keep their case. `name` views
  // the same characters and changes with them.
  std::transform(start, input_line_pointer, start, to_lower);
  if (name.front() == '.') {
    run_directive(name);
  } else {
    assemble_instruction(start);
  }
}

void source_reader::run_directive(std::string_view name) {
  const pseudo_op *directive = find_directive(name.substr(1));
  // Has to come before the handler, whose output would otherwise start at the odd address.
  if (mri_pending_align && !keeps_odd_alignment(directive)) do_pending_mri_alignment();
  if (!directive) return call_dotted_macro(name);

  if (is_blank(*input_line_pointer)) ++input_line_pointer;
  directive->handler(directive->argument);
  // s_end stops the loop in read, leaving the rest of the buffer unread.
  ended_ = directive->handler == s_end;
}

}  // namespace

void read_a_source_file(const std::string &name) {
  input_scrub_new_file(name);
  listing_file(name);
  listing_newline();
  register_dependency(name);
  if (debug_type == debug_format::stabs) stabs_generate_asm_file();

  source_reader().read();
  input_scrub_close();
}
