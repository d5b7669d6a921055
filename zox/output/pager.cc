#include "zox/output/pager.h"

#include <readline/readline.h>
#include <termcap.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "zox/base/hooks.h"
#include "zox/base/options.h"
#include "zox/base/scanning.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"

unsigned lines_per_page = unlimited_size;
unsigned chars_per_line = unlimited_size;
bool pagination_enabled = true;

namespace {

constexpr unsigned tab_width = 8;

unsigned lines_printed = 0;
unsigned chars_printed = 0;

/// The place where the line will be broken if it grows too long.
struct wrap_point {
  unsigned column = 0;  ///< 0 when there is none.
  std::string indent;
  std::string held_back;  ///< What has been printed since.
} wrap;

void release_held_text() {
  if (wrap.held_back.empty()) return;
  zox_stdout->write(wrap.held_back);
  wrap.held_back.clear();
}

void prompt_for_continue() {
  std::string prompt = _("---Type <return> to continue, or q <return> to quit---");
  if (annotation_level > 1) prompt += "\n\032\032prompt-for-continue\n";

  // Reading a line flushes the output, which must leave the held text for the next page.
  wrap_point pending = std::exchange(wrap, {});
  annotate_input("pre-", "prompt-for-continue");
  reinitialize_more_filter();
  std::optional<std::string> reply = core.read_pager_reply(prompt);
  annotate_input("post-", "prompt-for-continue");
  reinitialize_more_filter();
  if (reply && skip_blanks(*reply).starts_with('q')) quit();
  wrap = std::move(pending);
}

void pause_if_page_is_full() {
  if (lines_per_page == unlimited_size || !core.read_pager_reply) return;
  if (lines_printed >= lines_per_page - 1) prompt_for_continue();
}

/// Without a wrap point the terminal folds the line, and only the counters move.
void handle_full_line() {
  const unsigned column = std::exchange(chars_printed, 0);
  ++lines_printed;
  if (wrap.column) zox_stdout->write("\n");
  pause_if_page_is_full();
  if (!wrap.column) return;
  zox_stdout->write(wrap.indent);
  release_held_text();
  chars_printed = wrap.indent.size() + (column - std::exchange(wrap.column, 0));
}

/// Prints text that holds no newline, a screen line at a time.
void print_within_line(std::string_view text) {
  while (!text.empty()) {
    size_t length = 0;
    do {
      const bool tab = text[length++] == '\t';
      chars_printed += tab ? tab_width - chars_printed % tab_width : 1;
    } while (length < text.size() && chars_printed < chars_per_line);

    if (wrap.column) {
      wrap.held_back += text.substr(0, length);
    } else {
      zox_stdout->write(text.substr(0, length));
    }
    text.remove_prefix(length);
    if (chars_printed >= chars_per_line) handle_full_line();
  }
}

void end_line() {
  release_held_text();
  wrap.column = 0;
  chars_printed = 0;
  ++lines_printed;
  zox_stdout->write("\n");
}

bool pager_is_active() {
  return pagination_enabled &&
         (lines_per_page != unlimited_size || chars_per_line != unlimited_size);
}

unsigned size_or_unlimited(int size) { return size > 0 ? size : unlimited_size; }

}  // namespace

void fputs_filtered(std::string_view text, ui_file *stream) {
  if (text.empty()) return;
  if (immediate_quit) poll_immediate_quit();
  if (stream != zox_stdout) return stream->write(text);
  if (!pager_is_active()) {
    release_held_text();
    return stream->write(text);
  }

  while (!text.empty()) {
    pause_if_page_is_full();
    std::string_view line = text.substr(0, text.find('\n'));
    print_within_line(line);
    text.remove_prefix(line.size());
    if (consume(text, '\n')) end_line();
  }
}

void wrap_here(std::string_view indent) {
  release_held_text();
  wrap.column = 0;
  if (chars_per_line == unlimited_size) return;
  if (chars_printed >= chars_per_line) {
    puts_filtered("\n");
    puts_filtered(indent);
  } else {
    wrap.column = chars_printed;
    wrap.indent = indent;
  }
}

void begin_line() {
  if (chars_printed > 0) puts_filtered("\n");
}

void puts_filtered_tabular(std::string_view text, int width, bool right) {
  zox_assert(chars_per_line > 0);
  if (chars_per_line == unlimited_size) {
    puts_filtered(text);
    puts_filtered("\n");
    return;
  }

  unsigned column_width = std::max(width, 1);
  if (((chars_printed - 1) / column_width + 2) * column_width >= chars_per_line) {
    puts_filtered("\n");
  }
  if (column_width >= chars_per_line) column_width = std::max(chars_per_line - 1, 1u);

  int padding = chars_printed > 0 ? column_width - (chars_printed - 1) % column_width - 1 : 0;
  if (right) padding += static_cast<int>(column_width) - static_cast<int>(text.size());
  print_spaces_filtered(padding, zox_stdout);
  puts_filtered(text);
}

void reinitialize_more_filter() {
  lines_printed = 0;
  chars_printed = 0;
}

void init_page_info() {
  int rows;
  int columns;
  rl_reset_terminal(nullptr);
  rl_get_screen_size(&rows, &columns);
  const bool pages = tgetnum("li") >= 0 && !std::getenv("EMACS") && zox_stdout->isatty();
  lines_per_page = pages ? size_or_unlimited(rows) : unlimited_size;
  chars_per_line = size_or_unlimited(columns);
  set_screen_size();
}

void set_screen_size() {
  // The editor multiplies the two, and sizes its buffers by the width.
  constexpr unsigned largest = 32767;
  rl_set_screen_size(std::min(lines_per_page, largest), std::min(chars_per_line, largest));
}
