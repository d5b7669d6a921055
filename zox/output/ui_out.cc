#include "zox/output/ui_out.h"

#include <array>
#include <optional>
#include <vector>

#include "zox/base/errors.h"
#include "zox/base/hooks.h"
#include "zox/base/number_text.h"

namespace {

constexpr int MAX_UI_OUT_LEVELS = 8;

struct ui_out_level {
  int field_count = 0;
  ui_out_kind type = ui_out_tuple;
};

struct table_column {
  int width;
  field_align align;
};

struct open_table {
  int declared_columns;
  int row_level;
  bool body_started = false;
  std::vector<table_column> columns;
};

}  // namespace

struct ui_out {
  std::unique_ptr<ui_out_impl> impl;
  int flags = 0;
  int level = 0;
  std::array<ui_out_level, MAX_UI_OUT_LEVELS> levels;
  std::optional<open_table> table;
};

namespace {

ui_out def_uiout{std::make_unique<ui_out_impl>()};

[[noreturn]] void misuse(int line, const char *message) {
  internal_error("zox/output-builder", line, "%s", message);
}

ui_out_level *current_level(ui_out *out) { return &out->levels[out->level]; }

bool in_table_head(const ui_out *out) { return out->table && !out->table->body_started; }

/// Counts a field, which in a table's row takes the next column.
field_place place_field(ui_out *out, std::string_view name) {
  if (in_table_head(out)) {
    misuse(
        __LINE__,
        _("table_body missing; table fields must be specified after table_body and inside a list."));
  }
  const int number = ++current_level(out)->field_count;
  if (out->table && out->level == out->table->row_level && number <= out->table->declared_columns) {
    const table_column &column = out->table->columns[number - 1];
    return {number, column.width, column.align, name};
  }
  return {number, 0, align_none, name};
}

/// The nesting checks, reported in the builder's own terms.
void check_nesting(bool condition, int line, const char *function, const char *expression) {
  if (!condition) assertion_failed("zox/output-builder", line, function, expression);
}

void push_level(ui_out *out, ui_out_kind type) {
  check_nesting(out->level + 1 < MAX_UI_OUT_LEVELS, __LINE__, "push_level",
                "uiout->level >= 0 && uiout->level < MAX_UI_OUT_LEVELS");
  out->levels[++out->level] = {.type = type};
}

int pop_level(ui_out *out, ui_out_kind type) {
  check_nesting(out->level > 0, __LINE__, "pop_level",
                "uiout->level > 0 && uiout->level < MAX_UI_OUT_LEVELS");
  check_nesting(current_level(out)->type == type, __LINE__, "pop_level",
                "current_level (uiout)->type == type");
  return out->level--;
}

}  // namespace

ui_out *uiout = &def_uiout;

void ui_out_deleter::operator()(ui_out *out) const { delete out; }

ui_out_ptr ui_out_new(std::unique_ptr<ui_out_impl> impl, int flags) {
  return ui_out_ptr(new ui_out{std::move(impl), flags});
}

ui_out_impl &ui_out_data(ui_out *out) { return *out->impl; }

void ui_out_impl::field_int(const field_place &place, int value) {
  field_string(place, std::to_string(value));
}

// Out of line: inlined where a scope is kept in an `optional`, the destructor draws a false
// warning that the builder may be uninitialised.
template <ui_out_kind Kind>
ui_out_scope<Kind>::~ui_out_scope() {
  ui_out_end(out_, Kind);
}
template class ui_out_scope<ui_out_tuple>;
template class ui_out_scope<ui_out_list>;

table_scope::table_scope(ui_out *out, int columns, int rows, std::string_view id) : out_(out) {
  if (out->table) {
    misuse(__LINE__, _("tables cannot be nested; table_begin found before previous table_end."));
  }
  out->impl->table_begin(columns, rows, id);
  out->table = open_table{.declared_columns = columns, .row_level = out->level + 1};
}

table_scope::~table_scope() {
  out_->table.reset();
  out_->impl->table_end();
}

void ui_out_table_header(ui_out *out, int width, field_align align, std::string_view column_name,
                         std::string_view header) {
  if (!in_table_head(out)) {
    misuse(__LINE__, _("table header must be specified after table_begin and before table_body."));
  }
  out->table->columns.push_back({width, align});
  out->impl->table_header(width, align, column_name, header);
}

void ui_out_table_body(ui_out *out) {
  if (!out->table) {
    misuse(
        __LINE__,
        _("table_body outside a table is not valid; it must be after a table_begin and before a table_end."));
  }
  if (out->table->body_started) {
    misuse(
        __LINE__,
        _("extra table_body call not allowed; there must be only one table_body after a table_begin and before a table_end."));
  }
  if (out->table->columns.empty() ||
      std::ssize(out->table->columns) != out->table->declared_columns) {
    misuse(__LINE__, _("number of headers differ from number of table columns."));
  }
  out->table->body_started = true;
  out->impl->table_body();
}

void ui_out_begin(ui_out *out, ui_out_kind kind, std::string_view id) {
  if (in_table_head(out)) {
    misuse(__LINE__,
           _("table header or table_body expected; lists must be specified after table_body."));
  }
  place_field(out, id);
  push_level(out, kind);
  out->impl->begin(kind, out->level, id);
}

void ui_out_end(ui_out *out, ui_out_kind kind) { out->impl->end(kind, pop_level(out, kind)); }

void ui_out_field_int(ui_out *out, std::string_view name, int value) {
  out->impl->field_int(place_field(out, name), value);
}

void ui_out_field_fmt_int(ui_out *out, int width, field_align align, std::string_view name,
                          int value) {
  out->impl->field_int({place_field(out, name).number, width, align, name}, value);
}

void ui_out_field_string(ui_out *out, std::string_view name, std::string_view value) {
  out->impl->field_string(place_field(out, name), value);
}

void ui_out_field_core_addr(ui_out *out, std::string_view name, zoxarch *arch, CORE_ADDR address) {
  const int digits = core.address_bits(arch) <= 32 ? 8 : 16;
  ui_out_field_string(out, name, hex_string_custom(significant_address(arch, address), digits));
}

void ui_out_field_stream(ui_out *out, std::string_view name, mem_file &stream) {
  if (stream.contents().empty()) {
    ui_out_field_skip(out, name);
  } else {
    ui_out_field_string(out, name, stream.contents());
  }
  stream.rewind();
}

void ui_out_field_skip(ui_out *out, std::string_view name) {
  out->impl->field_skip(place_field(out, name));
}

void ui_out_field_fmt(ui_out *out, std::string_view name, const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = string_vprintf(format, args);
  va_end(args);
  out->impl->field_fmt(place_field(out, name), text);
}

void ui_out_message(ui_out *out, int verbosity, const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = string_vprintf(format, args);
  va_end(args);
  out->impl->message(verbosity, text);
}

void ui_out_text(ui_out *out, std::string_view text) { out->impl->text(text); }
void ui_out_spaces(ui_out *out, int count) { out->impl->spaces(count); }
void ui_out_wrap_hint(ui_out *out, std::string_view indent) { out->impl->wrap_hint(indent); }
void ui_out_flush(ui_out *out) { out->impl->flush(); }
bool ui_out_redirect(ui_out *out, ui_file *stream) { return out->impl->redirect(stream); }
bool ui_out_is_mi_like_p(const ui_out *out) { return out->impl->is_mi_like_p(); }

int ui_out_set_flags(ui_out *out, int mask) { return std::exchange(out->flags, out->flags | mask); }

int ui_out_clear_flags(ui_out *out, int mask) {
  return std::exchange(out->flags, out->flags & ~mask);
}

int ui_out_test_flags(const ui_out *out, int mask) { return out->flags & mask; }
