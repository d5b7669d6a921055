// Printing the listing.

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>

#include "dorp/emit/frag.h"
#include "dorp/emit/listing.h"
#include "dorp/emit/listing_entries.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/settings.h"
#include "dorp/version.h"
#include "pallum/files.h"
#include "pallum/hex.h"
#include "pallum/output_buffer.h"
#include "pallum/process.h"

namespace {

constexpr size_t bytes_per_word = 4;
/// Two digits for each byte, and a blank.
constexpr size_t word_columns = 2 * bytes_per_word + 1;
constexpr int header_lines = 3;
/// A title this many entries down a page still applies to that page.
constexpr size_t title_lookahead = 10;

// Source files.

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  do {
    lines.emplace_back(consume_while(text, [](char c) { return c != '\n' && c != '\r'; }));
  } while (consume(text, "\r\n") || consume(text, "\n\r") || consume(text, '\n') ||
           consume(text, '\r'));
  return lines;
}

/// The last element is what follows the last line end. A file that cannot be read has no elements.
const std::vector<std::string> &lines_of(listing_file_record &file) {
  if (!file.lines) {
    std::error_code ignored;
    const bool can_read_again = std::filesystem::is_regular_file(file.path, ignored);
    const auto text = can_read_again ? read_whole_file(file.path) : std::nullopt;
    file.lines = text ? split_lines(*text) : std::vector<std::string>();
  }
  return *file.lines;
}

size_t source_width() { return std::min(listing_rhs_width, recorded_listing.paper_width) - 1; }

std::string buffer_line(listing_file_record &file) {
  constexpr std::string_view end_mark = "...";
  const std::vector<std::string> &lines = lines_of(file);
  file.at_end = file.lines_read + 1 >= lines.size();
  if (lines.empty()) return {};

  std::string line = lines[file.lines_read++].substr(0, source_width());
  if (file.at_end && line.size() + end_mark.size() <= source_width()) line += end_mark;
  return line;
}

bool has_lines_before(const listing_file_record &file, unsigned line) {
  return file.lines_read < line && !file.at_end;
}

// The bytes of a line.

struct line_bytes {
  uint64_t address = 0;
  byte_vector bytes;
};

line_bytes bytes_of_entry(const listing_entry &entry) {
  const size_t limit = bytes_per_word * (listing_lhs_width + size_t{1} * listing_lhs_width_second *
                                                                 listing_lhs_cont_lines);
  line_bytes line;
  const auto add = [&](const uint8_t *bytes, size_t size) {
    line.bytes.insert(line.bytes.end(), bytes, bytes + std::min(size, limit - line.bytes.size()));
  };
  for (const frag *at = entry.first_frag; at && at->fr_listing_line == &entry; at = at->fr_next) {
    if (line.bytes.empty()) line.address = at->fr_address;
    add(at->fr_bytes, at->fr_fixed_size);
    if (at->fr_type != FT_FILL || at->fr_var_size == 0) continue;
    for (int64_t i = 0; i < at->fr_var_offset && line.bytes.size() < limit; ++i) {
      add(at->fr_bytes + at->fr_fixed_size, at->fr_var_size);
    }
  }
  return line;
}

/// Removes up to `words` words from `bytes` and returns them as text.
std::string take_words(byte_span &bytes, int words) {
  std::string text;
  for (; words > 0 && !bytes.empty(); --words) {
    const size_t size = std::min(bytes.size(), bytes_per_word);
    append_hex(text, bytes.first(size), letter_case::upper);
    if (size == bytes_per_word) text += ' ';
    bytes = bytes.subspan(size);
  }
  return text;
}

bool is_debugging_directive(std::string_view line) {
  constexpr std::string_view prefixes[] = {".def",  ".val",  ".scl", ".line", ".endef", ".ln",
                                           ".type", ".size", ".dim", ".tag",  ".stabs", ".stabn"};
  return std::ranges::any_of(prefixes,
                             [&](std::string_view prefix) { return line.starts_with(prefix); });
}

std::string time_stamp() {
  const std::time_t now = std::time(nullptr);
  char text[64];
  return {text, std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000%z", std::localtime(&now))};
}

class listing_printer {
public:
  explicit listing_printer(std::FILE *stream) : out_(stream) {}

  void print_general_information(std::span<const std::string> arguments);
  void print_assembly();
  void print_symbols();

private:
  void start_page_if_due();
  void look_ahead_for_titles();
  void eject() {
    eject_ = true;
    start_page_if_due();
  }
  PRINTF_LIKE(2, 3) void emit_line(const char *format, ...);

  void print_options(std::span<const std::string> arguments);
  void print_entry(const listing_entry &entry);
  void print_high_level_source(unsigned line);
  void print_source_lines(const listing_entry &entry);
  void print_line(const listing_entry &entry, unsigned number, const std::string &text,
                  const line_bytes &data);
  bool is_debugging_line(const listing_entry &entry, std::string_view text);
  void print_defined_symbol(as_symbol *symbol);

  output_buffer out_;
  const std::deque<listing_entry> &entries_ = recorded_listing.entries;
  const int paper_height_ = listing & LISTING_NO_FORMS ? 0 : recorded_listing.paper_height;
  size_t index_ = entries_.size();  ///< of the entry being printed
  int page_ = 0;
  int lines_on_page_ = 0;
  bool eject_ = false;
  std::string title_;
  std::string subtitle_;
  int listing_depth_ = 1;  ///< lines are shown while this is positive
  listing_file_record *high_level_file_ = nullptr;
  bool after_debugging_line_ = false;
};

void listing_printer::start_page_if_due() {
  if (paper_height_ == 0 || (!eject_ && lines_on_page_ < paper_height_)) return;
  look_ahead_for_titles();
  if (++page_ > 1) out_.put('\f');
  out_.printf("%s %s \t\t\tpage %d\n", "DORP LISTING", recorded_listing.input_name.c_str(), page_);
  out_.put(title_).put('\n').put(subtitle_).put('\n');
  lines_on_page_ = header_lines;
  eject_ = false;
}

void listing_printer::look_ahead_for_titles() {
  // Going backwards leaves the first of each kind in force.
  for (size_t i = std::min(index_ + title_lookahead, entries_.size()); i-- > index_;) {
    if (entries_[i].edict == listing_edict::title) title_ = entries_[i].edict_text;
    if (entries_[i].edict == listing_edict::subtitle) subtitle_ = entries_[i].edict_text;
  }
}

void listing_printer::emit_line(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  out_.vprintf(format, arguments);
  va_end(arguments);
  ++lines_on_page_;
  start_page_if_due();
}

void listing_printer::print_options(std::span<const std::string> arguments) {
  const std::string_view heading = _("\n options passed\t: ");
  out_.put(heading);
  size_t column = heading.size();
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string &argument = arguments[i];
    if (argument == "-o") ++i;
    if (!argument.starts_with('-') || argument == "-o" || argument == "-v") continue;
    column += argument.size();
    if (column >= static_cast<size_t>(recorded_listing.paper_width)) {
      out_.put("\n\t");
      column = argument.size();
    }
    out_.put(argument).put(' ');
  }
}

void listing_printer::print_general_information(std::span<const std::string> arguments) {
  eject();
  out_.printf(_(" KRO assembler version %s (%s)\n\t using QUV version %s."), KALDRUNEX_VERSION,
              KALDRUNEX_TARGET, package_version);
  print_options(arguments);
  out_.printf(_("\n input file    \t: %s"), recorded_listing.input_name.c_str());
  out_.printf(_("\n output file   \t: %s"), out_file_name.c_str());
  out_.printf(_("\n target        \t: %s"), KALDRUNEX_TARGET_TRIPLE);
  out_.printf(_("\n time stamp    \t: %s\n\n"), time_stamp().c_str());
}

void listing_printer::print_assembly() {
  eject_ = true;
  // The first entry stands for the place before the first line.
  for (index_ = 1; index_ < entries_.size(); ++index_) print_entry(entries_[index_]);
}

void listing_printer::print_entry(const listing_entry &entry) {
  using enum listing_edict;
  if (entry.edict == title) title_ = entry.edict_text;
  if (entry.edict == subtitle) subtitle_ = entry.edict_text;
  if (entry.edict == nolist) --listing_depth_;

  // The line that switches the listing on is itself shown.
  const bool switches_on = entry.edict == list || (entry.edict == nolist_next && !listing_depth_);
  if (listing_depth_ <= 0) {
    while (has_lines_before(*entry.file, entry.line - switches_on)) buffer_line(*entry.file);
  }
  if (switches_on) ++listing_depth_;

  if (listing_depth_ > 0) {
    if (entry.high_level_file) high_level_file_ = entry.high_level_file;
    if (high_level_file_ && entry.high_level_line != 0 && (listing & LISTING_HIGH_LEVEL)) {
      print_high_level_source(entry.high_level_line);
    }
    print_source_lines(entry);
    if (entry.edict == listing_edict::eject) eject_ = true;
  }
  if (entry.edict == nolist_next && listing_depth_ == 1) --listing_depth_;
}

void listing_printer::print_high_level_source(unsigned line) {
  listing_file_record &file = *high_level_file_;
  const auto show = [&](unsigned number, const std::string &text) {
    start_page_if_due();
    emit_line("%4u:%-13s **** %s\n", number, file.path.c_str(), text.c_str());
  };
  if (file.lines_read > line) show(line, lines_of(file)[line - 1].substr(0, source_width()));
  while (has_lines_before(file, line)) {
    const std::string text = buffer_line(file);
    show(file.lines_read, text);
  }
}

void listing_printer::print_source_lines(const listing_entry &entry) {
  listing_file_record &file = *entry.file;
  if (entry.text) {
    const unsigned number = file.lines_read != 0 ? file.lines_read : entry.line;
    return print_line(entry, number, *entry.text, bytes_of_entry(entry));
  }
  while (has_lines_before(file, entry.line)) {
    const std::string text = buffer_line(file);
    const bool is_own_line = file.lines_read == entry.line;
    print_line(entry, file.lines_read, text, is_own_line ? bytes_of_entry(entry) : line_bytes());
  }
}

void listing_printer::print_line(const listing_entry &entry, unsigned number,
                                 const std::string &text, const line_bytes &data) {
  if ((listing & LISTING_NO_DEBUGGING) && is_debugging_line(entry, text)) return;
  start_page_if_due();

  byte_span bytes = data.bytes;
  if (bytes.empty()) {
    out_.printf("% 4d     ", number);
  } else if (had_errors()) {
    out_.printf("% 4d ???? ", number);
  } else {
    out_.printf("% 4d %04x ", number, static_cast<unsigned>(data.address));
  }
  out_.left_justified(take_words(bytes, listing_lhs_width), word_columns * listing_lhs_width);
  emit_line("\t%s\n", text.c_str());

  if (!entry.message.empty() && (entry.text || number == entry.line)) {
    emit_line("****  %s\n", entry.message.c_str());
  }
  while (!bytes.empty()) {
    out_.printf("% 4d      ", number);
    emit_line("%s\n", take_words(bytes, listing_lhs_width_second).c_str());
  }
}

bool listing_printer::is_debugging_line(const listing_entry &entry, std::string_view text) {
  text = trim_left(text);
  const bool next_is_debugging = index_ + 1 < entries_.size() && entries_[index_ + 1].debugging;
  return after_debugging_line_ = entry.debugging || is_debugging_directive(text) ||
                                 (text.empty() && after_debugging_line_ && next_is_debugging);
}

void listing_printer::print_defined_symbol(as_symbol *symbol) {
  const std::string value = string_printf("%016lx", S_GET_VALUE(symbol));
  const char *section = S_GET_SEGMENT(symbol)->name;
  if (const listing_entry *entry = symbol_get_frag(symbol)->fr_listing_line) {
    emit_line("%20s:%-5d  %s:%s %s\n", entry->file->path.c_str(), entry->line, section,
              value.c_str(), S_GET_NAME(symbol));
  } else {
    emit_line("%33s:%s %s\n", section, value.c_str(), S_GET_NAME(symbol));
  }
}

void listing_printer::print_symbols() {
  std::vector<as_symbol *> defined;
  std::vector<as_symbol *> undefined;
  for (as_symbol *symbol = symbol_rootP; symbol; symbol = symbol_next(symbol)) {
    const quv_section *section = S_GET_SEGMENT(symbol);
    if (symbol_section_p(symbol) || section == reg_section || section == expr_section) continue;
    if (*S_GET_NAME(symbol)) (S_IS_DEFINED(symbol) ? defined : undefined).push_back(symbol);
  }

  eject();
  emit_line(defined.empty() ? "NO DEFINED SYMBOLS\n" : "DEFINED SYMBOLS\n");
  for (as_symbol *symbol : defined) print_defined_symbol(symbol);
  emit_line("\n");
  emit_line(undefined.empty() ? "NO UNDEFINED SYMBOLS\n" : "UNDEFINED SYMBOLS\n");
  for (const as_symbol *symbol : undefined) emit_line("%s\n", S_GET_NAME(symbol));
}

void print_to(std::FILE *stream, std::span<const std::string> arguments) {
  listing_printer printer(stream);
  if (listing & LISTING_GENERAL) printer.print_general_information(arguments);
  if (listing & LISTING_ASSEMBLY) printer.print_assembly();
  if (listing & LISTING_SYMBOLS) printer.print_symbols();
}

}  // namespace

void listing_print(std::span<const std::string> arguments) {
  if (!listing) return;
  unique_stream file;
  if (listing_filename && !(file = open_stream(*listing_filename, "w"))) {
    as_warn(_("can't open %s: %s"), listing_filename->c_str(), xstrerror(errno));
  }
  print_to(file ? file.get() : stdout, arguments);
  if (file && !close_stream(std::move(file))) {
    as_warn(_("can't close %s: %s"), listing_filename->c_str(), xstrerror(errno));
  }
}
