/*
 * Keeps a stack of the texts being read and points the reader's two globals, input_line_pointer
 * and buffer_limit, into the top level's run. Opening a file or inserting text pushes a level that
 * remembers where the outer one stopped. input_scrub_next_buffer then refills the top level, or
 * pops it and restores those pointers and the line counters. Files are scrubbed a run at a time,
 * inserted text at once.
 */
#include "dorp/input/source.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <memory>
#include <optional>

#include <sys/stat.h>

#include "dorp/directives/conditional.h"
#include "dorp/emit/listing.h"
#include "dorp/input/cursor.h"
#include "dorp/input/scrubber.h"
#include "dorp/notes.h"
#include "dorp/settings.h"
#include "pallum/files.h"
#include "pallum/process.h"
#include "pallum/text.h"

namespace {

constexpr size_t run_size = 32768;
constexpr int max_macro_nest = 100;
constexpr int max_include_depth = 200;

/// NULs after every run, for parsers that look a few characters ahead.
constexpr size_t run_padding = 8;

struct line_counters {
  source_position physical;
  const char *logical_file = nullptr;
  // Negative while no logical line is set; as_where then ignores the logical file as well.
  int logical_line = -1;
};

enum class input_kind { file, inserted_text, expansion };

/// A source file's bytes. A file whose size is known is read straight into a block of that size;
/// one that is not (standard input, a pipe), or that changes size while it is read, in pieces.
struct source_bytes {
  std::unique_ptr<char[]> block;
  size_t block_size = 0;
  std::string pieces;

  std::string_view text() const {
    return block ? std::string_view(block.get(), block_size) : std::string_view(pieces);
  }
};

// The default initializers copy the reader's globals when the level is created, so a level has to
// be pushed before start_reading_run moves those globals to its own run.
struct input_level {
  input_kind kind = input_kind::file;
  source_bytes file_bytes;
  std::string_view unread;                ///< of `file_bytes`, before scrubbing
  std::optional<scrubber> file_scrubber;  ///< reads `unread`; absent if it is taken as it is
  std::string run;                        ///< a newline, then the lines being read

  // Where the outer level goes on.
  char *resume_position = input_line_pointer;
  char *resume_limit = buffer_limit;
  line_counters resume_counters;
};

// A deque, because the levels below must not move when one is pushed: saved pointers and views
// lead into strings that they own.
std::deque<input_level> levels;
line_counters counters;
bool reading_generated_text = false;
int include_depth = 0;
/// Set until a runaway recursion has unwound, so that it is reported once and ends quickly.
bool includes_too_deep = false;

// The size is taken before the padding, so buffer_limit marks the end of the text and not of the
// NULs. For "\nab\n" reading starts at offset 1, after the leading newline, and stops at 4. Text
// added to the run later could move its buffer and leave both pointers behind.
void start_reading_run(input_level &level) {
  const size_t size = level.run.size();
  level.run.append(run_padding, '\0');
  input_line_pointer = level.run.data() + 1;
  buffer_limit = level.run.data() + size;
}

input_level &push_level(input_kind kind) {
  input_level &level = levels.emplace_back();
  level.kind = kind;
  level.run = "\n";
  level.resume_counters = counters;
  reading_generated_text = kind != input_kind::file;
  return level;
}

void pop_level() {
  const input_level &level = levels.back();
  // Runs before the decrement, so the check gets the nesting depth of the expansion that is
  // ending.
  if (level.kind == input_kind::expansion) cond_finish_check(macro_nest);
  if (level.kind != input_kind::file) {
    --macro_nest;
  } else if (--include_depth == 0) {
    includes_too_deep = false;
  }
  input_line_pointer = level.resume_position;
  buffer_limit = level.resume_limit;
  counters = level.resume_counters;
  levels.pop_back();
  reading_generated_text = levels.back().kind != input_kind::file;
}

std::optional<source_bytes> read_named_file(std::FILE *file) {
  struct stat status;
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) {
    std::optional<std::string> text = read_whole_stream(file);
    if (!text) return std::nullopt;
    return source_bytes{.pieces = std::move(*text)};
  }
  const size_t size = static_cast<size_t>(status.st_size);
  source_bytes bytes{.block = std::make_unique_for_overwrite<char[]>(size), .block_size = size};
  const size_t count = std::fread(bytes.block.get(), 1, size, file);
  // One more character tells whether the file has grown. With a size of 10 and 15 bytes now
  // present, the block takes 10, next is the 11th, and the rest is 4. If fewer than 10 came, the
  // file has shrunk and only the bytes read are kept.
  const int next = count == size ? std::fgetc(file) : EOF;
  if (std::ferror(file)) return std::nullopt;
  if (count == size && next == EOF) return bytes;

  source_bytes changed{.pieces = std::string(bytes.block.get(), count)};
  if (next != EOF) {
    changed.pieces += static_cast<char>(next);
    std::optional<std::string> rest = read_whole_stream(file);
    if (!rest) return std::nullopt;
    changed.pieces += *rest;
  }
  return changed;
}

// After an error the result is empty. open_file still pushes a level for it, which ends at its
// first refill.
source_bytes read_source(const std::string &name) {
  unique_stream file;
  if (!name.empty() && !(file = open_stream(name, "r"))) {
    as_bad(_("can't open %s for reading: %s"), name.c_str(), xstrerror(errno));
    return {};
  }
  const char *shown_name = file ? name.c_str() : standard_input_name();
  std::optional<source_bytes> bytes;
  if (file) {
    bytes = read_named_file(file.get());
  } else if (std::optional<std::string> text = read_whole_stream(stdin)) {
    bytes.emplace(source_bytes{.pieces = std::move(*text)});
  }
  if (!bytes) {
    as_bad(_("can't read from %s: %s"), shown_name, xstrerror(errno));
    return {};
  }
  if (file && !close_stream(std::move(file))) {
    as_warn(_("can't close %s: %s"), shown_name, xstrerror(errno));
  }
  return std::move(*bytes);
}

bool starts_with_word(std::string_view text, std::string_view word) {
  return consume(text, word) && is_space(char_at(text, 0));
}

/// A compiler can say in the first line whether its output needs scrubbing.
bool needs_scrubbing(std::string_view text) {
  if (starts_with_word(text, "#NO_APP")) return false;
  return !flag_no_comments || starts_with_word(text, "#APP");
}

void open_file(const std::string &name) {
  source_bytes bytes = read_source(name);
  input_level &level = push_level(input_kind::file);
  level.file_bytes = std::move(bytes);
  // The view is taken only once the bytes are in the level: a short string keeps its characters
  // inside itself, so moving it later would leave the view behind.
  level.unread = level.file_bytes.text();
  if (needs_scrubbing(level.unread)) level.file_scrubber.emplace(level.unread);
  counters.physical = {name.empty() ? standard_input_name() : notes.copy_string(name), 0};
  // The run holds just its leading newline, so the reader finds it empty and has to ask
  // input_scrub_next_buffer for the first real lines.
  start_reading_run(level);
}

bool read_next_run(input_level &level) {
  if (level.file_scrubber ? level.file_scrubber->at_end() : level.unread.empty()) return false;
  level.run = "\n";
  if (level.file_scrubber) {
    level.file_scrubber->scrub_lines(level.run, run_size);
  } else {
    // The whole remainder becomes one run, and emptying unread makes the next call report the end.
    // The file's bytes can go only after this copy.
    level.run += std::exchange(level.unread, {});
    level.file_bytes = {};
  }
  if (level.run.back() != '\n') {
    // The lines of this run are not counted yet; the run's first newline stands before its first.
    const auto last_line = counters.physical.line + std::ranges::count(level.run, '\n');
    as_warn_where(counters.physical.file, static_cast<unsigned>(last_line),
                  _("end of file not at end of a line; newline inserted"));
    level.run += '\n';
  }
  start_reading_run(level);
  return true;
}

}  // namespace

const char *standard_input_name() { return _("{standard input}"); }

void input_scrub_new_file(const std::string &name) { open_file(name); }

void input_scrub_close() {
  levels.clear();
  input_line_pointer = buffer_limit = nullptr;
  macro_nest = include_depth = 0;
}

bool seen_at_least_1_file() { return counters.physical.file != nullptr; }

void input_scrub_insert_file(const std::string &name) {
  if (includes_too_deep) return;
  if (include_depth == max_include_depth) {
    as_bad(_("includes nested too deeply"));
    includes_too_deep = true;
    return;
  }
  ++include_depth;
  open_file(name);
  // Cleared only after open_file has saved the includer's logical position, which pop_level brings
  // back.
  counters.logical_file = nullptr;
  counters.logical_line = -1;
}

void input_scrub_insert_text(std::string_view text, bool is_expansion) {
  if (macro_nest > max_macro_nest) as_fatal(_("macros nested too deeply"));
  ++macro_nest;
  input_level &level = push_level(is_expansion ? input_kind::expansion : input_kind::inserted_text);
  // The run already starts with a newline, so keeping the text's own would add an empty line.
  consume(text, '\n');
  level.run.reserve(text.size() + 2 * run_padding);
  scrubber(text).scrub_lines(level.run);
  if (!is_end_of_line(level.run.back())) level.run += '\n';
  start_reading_run(level);
}

bool input_scrub_next_buffer() {
  input_level &level = levels.back();
  input_line_pointer = buffer_limit;
  if (level.kind == input_kind::file) {
    if (read_next_run(level)) return true;
    listing_newline();
    if (levels.size() == 1) return false;
  }
  pop_level();
  return true;
}

void bump_line_counters() {
  if (reading_generated_text) return;
  ++counters.physical.line;
  // Unsigned, so that the largest int wraps instead of overflowing: 2147483647 becomes
  // -2147483648, which counts as unset, and as_where goes back to the physical line.
  if (counters.logical_line >= 0) counters.logical_line = counters.logical_line + 1u;
}

source_position as_where() {
  if (!counters.logical_file || counters.logical_line < 0) return counters.physical;
  return {counters.logical_file, static_cast<unsigned>(counters.logical_line)};
}

const char *as_where_file() {
  return counters.logical_file ? counters.logical_file : counters.physical.file;
}

bool new_logical_line(std::optional<std::string_view> file, int line) {
  if (line >= 0) counters.logical_line = line;
  if (!file || (counters.logical_file && *file == counters.logical_file)) return false;
  // Copied into the pool, because the caller's view may not last while positions hand out this
  // pointer. The comparison above keeps a repeated name from taking space again.
  counters.logical_file = notes.copy_string(*file);
  return true;
}

void reset_logical_line() {
  // Set to the physical position rather than cleared, so both lines now advance together.
  counters.logical_file = counters.physical.file;
  counters.logical_line = static_cast<int>(counters.physical.line);
}
