// Recording the listing, and the directives that control it.

#include "dorp/emit/listing.h"

#include "dorp/emit/frag.h"
#include "dorp/emit/listing_entries.h"
#include "dorp/emit/section.h"
#include "dorp/expr/expression.h"
#include "dorp/input/cursor.h"
#include "dorp/input/source.h"
#include "dorp/settings.h"

namespace {

constexpr int64_t largest_paper_height = 1000;

listing_file_record *file_record(std::string_view path) {
  auto &files = recorded_listing.files;
  auto found = files.find(path);
  if (found == files.end()) found = files.emplace(path, std::string(path)).first;
  return &found->second;
}

void flag_debugging_line() {
  if (!(listing & LISTING_NO_DEBUGGING) || !listing_tail) return;
  const std::string_view section = now_seg->name;
  listing_tail->debugging |= section.starts_with(".debug") || section.starts_with(".line");
}

/// Returns whether there is to be an entry for a line here.
bool leave_line() {
  if (!listing || now_seg == absolute_section) return false;
  flag_debugging_line();
  return true;
}

void start_entry(std::optional<std::string> text) {
  const source_position where = as_where();
  listing_tail = &recorded_listing.entries.emplace_back();
  listing_tail->file = file_record(where.file);
  listing_tail->line = where.line;
  listing_tail->text = std::move(text);
  frag_close();
  listing_tail->first_frag = frag_now;
  flag_debugging_line();
}

std::string printable_statement() {
  std::string text;
  for (const char *next = input_line_pointer; !is_end_of_line(*next); ++next) {
    if (!is_cntrl(*next)) text += *next;
  }
  return text;
}

void set_message(const char *severity, std::string_view message) {
  if (listing_tail) listing_tail->message = concat(severity, message);
}

void read_paper_width() {
  const int64_t width = get_absolute_expression();
  if (width < 1 || width > INT32_MAX) return as_bad(_("invalid paper width %ld"), width);
  recorded_listing.paper_width = width;
}

}  // namespace

void listing_file(std::string_view name) { recorded_listing.input_name = name; }

void listing_newline() {
  if (!leave_line()) return;
  const source_position where = as_where();
  if (listing_tail && listing_tail->line == where.line && listing_tail->file->path == where.file) {
    return;
  }
  const bool is_standard_input = std::string_view(where.file) == standard_input_name();
  start_entry(is_standard_input ? std::optional(printable_statement()) : std::nullopt);
}

void listing_newline(std::string text) {
  if (leave_line()) start_entry(std::move(text));
}

void listing_prev_line() {
  std::deque<listing_entry> &entries = recorded_listing.entries;
  if (entries.size() < 2) return;
  for (frag *at = listing_tail->first_frag; at && at->fr_listing_line == listing_tail;
       at = at->fr_next) {
    at->fr_listing_line = &entries[entries.size() - 2];
  }
  frag_close();
  listing_tail->first_frag = frag_now;
}

void listing_source_file(std::string_view name) {
  if (listing_tail) listing_tail->high_level_file = file_record(name);
}

void listing_source_line(unsigned line) {
  if (listing_tail) listing_tail->high_level_line = line;
}

void listing_error(std::string_view message) { set_message(_("Error:"), message); }

void listing_warning(std::string_view message) { set_message(_("Warning:"), message); }

void listing_list(int how) {
  if (!listing_tail) return;
  using enum listing_edict;
  listing_edict &edict = listing_tail->edict;
  if (how == LISTING_ON) {
    edict = edict == nolist || edict == nolist_next ? none : list;
  } else if (how == LISTING_OFF) {
    edict = edict == list ? none : nolist;
  } else {
    edict = nolist_next;
  }
}

void listing_title(int is_subtitle) {
  skip_blank();
  const bool quoted = accept_char('"');
  std::string title;
  while (quoted ? !accept_char('"') : !is_end_of_line(*input_line_pointer)) {
    if (*input_line_pointer == '\n' || *input_line_pointer == '\0') {
      as_bad(_("new line in title"));
      return demand_empty_rest_of_line();
    }
    title += *input_line_pointer++;
  }
  if (listing_tail) {
    listing_tail->edict = is_subtitle ? listing_edict::subtitle : listing_edict::title;
    listing_tail->edict_text = title;
  }
  demand_empty_rest_of_line();
}

void listing_eject(int) {
  if (listing_tail) listing_tail->edict = listing_edict::eject;
}

void listing_nopage(int) { recorded_listing.paper_height = 0; }

void listing_psize(int width_only) {
  if (!width_only) {
    int64_t height = get_absolute_expression();
    if (height < 0 || height > largest_paper_height) {
      as_warn(_("strange paper height, set to no form"));
      height = 0;
    }
    recorded_listing.paper_height = height;
  }
  if (width_only || accept_comma()) read_paper_width();
  demand_empty_rest_of_line();
}
