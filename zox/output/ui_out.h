// Structured output. A command describes its result as named fields, grouped into tuples, lists
// and tables and mixed with free text; the current builder, `uiout`, decides how that looks. The
// console shows values and text, the machine interface names and values.
//
//   table_scope table(uiout, 2, rows.size(), "Widgets");
//   ui_out_table_header(uiout, 3, align_left, "number", "Num");
//   ui_out_table_header(uiout, 10, align_none, "name", "Name");
//   ui_out_table_body(uiout);
//   for (const widget &row : rows) {
//     tuple_scope tuple(uiout, "widget");
//     ui_out_field_int(uiout, "number", row.number);
//     ui_out_field_string(uiout, "name", row.name);
//     ui_out_text(uiout, "\n");
//   }
//
// An empty name is no name. Breaking the order above is an internal error.

#pragma once

#include <memory>
#include <string_view>

#include "pallum/text.h"
#include "zox/base/defs.h"
#include "zox/output/stream.h"

enum ui_out_kind : int { ui_out_tuple, ui_out_list };

/// `align_none` means no padding and no separator after the field.
enum field_align : int { align_left = -1, align_center, align_right, align_none };

enum ui_out_flag : int {
  /// Source lines are listed in full, not as a line number and a file name.
  ui_flag_source_list = 2,
};

/// The builder that commands print through.
extern ui_out *uiout;

void ui_out_field_int(ui_out *out, std::string_view name, int value);
void ui_out_field_fmt_int(ui_out *out, int width, field_align align, std::string_view name,
                          int value);
void ui_out_field_string(ui_out *out, std::string_view name, std::string_view value);
/// "0x" and 8 or 16 digits, as the architecture's addresses need.
void ui_out_field_core_addr(ui_out *out, std::string_view name, zoxarch *arch, CORE_ADDR address);
/// Emits what `stream` has collected (a skipped field if nothing) and empties it.
void ui_out_field_stream(ui_out *out, std::string_view name, mem_file &stream);
/// An empty field that keeps its column.
void ui_out_field_skip(ui_out *out, std::string_view name);
/// A field that is never padded.
PRINTF_LIKE(3, 4)
void ui_out_field_fmt(ui_out *out, std::string_view name, const char *format, ...);

void ui_out_text(ui_out *out, std::string_view text);
void ui_out_spaces(ui_out *out, int count);
/// Unpaged text, shown when `verbosity` is at most 0.
PRINTF_LIKE(3, 4) void ui_out_message(ui_out *out, int verbosity, const char *format, ...);
void ui_out_wrap_hint(ui_out *out, std::string_view indent);
void ui_out_flush(ui_out *out);

void ui_out_table_header(ui_out *out, int width, field_align align, std::string_view column_name,
                         std::string_view header);
void ui_out_table_body(ui_out *out);

/// Prefer `tuple_scope` and `list_scope`, which also close when an error passes.
void ui_out_begin(ui_out *out, ui_out_kind kind, std::string_view id);
void ui_out_end(ui_out *out, ui_out_kind kind);

/// Keeps a tuple or a list open for its lifetime.
template <ui_out_kind Kind>
class [[nodiscard]] ui_out_scope {
public:
  explicit ui_out_scope(ui_out *out, std::string_view id = {}) : out_(out) {
    ui_out_begin(out, Kind, id);
  }
  ~ui_out_scope();
  ui_out_scope(const ui_out_scope &) = delete;
  ui_out_scope &operator=(const ui_out_scope &) = delete;

private:
  ui_out *out_;
};
extern template class ui_out_scope<ui_out_tuple>;
extern template class ui_out_scope<ui_out_list>;
using tuple_scope = ui_out_scope<ui_out_tuple>;
using list_scope = ui_out_scope<ui_out_list>;

/// Keeps a table open for its lifetime. The console shows nothing of a table without rows.
class [[nodiscard]] table_scope {
public:
  table_scope(ui_out *out, int columns, int rows, std::string_view id);
  ~table_scope();
  table_scope(const table_scope &) = delete;
  table_scope &operator=(const table_scope &) = delete;

private:
  ui_out *out_;
};

bool ui_out_is_mi_like_p(const ui_out *out);

/// Setting and clearing return the previous flags.
int ui_out_set_flags(ui_out *out, int mask);
int ui_out_clear_flags(ui_out *out, int mask);
int ui_out_test_flags(const ui_out *out, int mask);

/// Sends the builder's output to `stream`, until called with null. False if it cannot.
bool ui_out_redirect(ui_out *out, ui_file *stream);

/// Where a field falls in its row or group.
struct field_place {
  int number;
  int width;
  field_align align;
  std::string_view name;
};

/// A presentation. The builder has checked each call before it arrives here; the base class shows
/// nothing. `end` and `table_end` run during unwinding and must not throw.
class ui_out_impl {
public:
  virtual ~ui_out_impl() = default;

  virtual void table_begin(int /*columns*/, int /*rows*/, std::string_view /*id*/) {}
  virtual void table_header(int /*width*/, field_align, std::string_view /*column_name*/,
                            std::string_view /*header*/) {}
  virtual void table_body() {}
  virtual void table_end() {}
  virtual void begin(ui_out_kind, int /*level*/, std::string_view /*id*/) {}
  virtual void end(ui_out_kind, int /*level*/) {}
  /// By default a string field of the decimal digits.
  virtual void field_int(const field_place &place, int value);
  virtual void field_skip(const field_place &) {}
  virtual void field_string(const field_place &, std::string_view) {}
  virtual void field_fmt(const field_place &, std::string_view /*formatted*/) {}
  virtual void spaces(int /*count*/) {}
  virtual void text(std::string_view) {}
  virtual void message(int /*verbosity*/, std::string_view /*formatted*/) {}
  virtual void wrap_hint(std::string_view /*indent*/) {}
  virtual void flush() {}
  virtual bool redirect(ui_file *) { return false; }
  virtual bool is_mi_like_p() const { return false; }
};

struct ui_out_deleter {
  void operator()(ui_out *out) const;
};
using ui_out_ptr = std::unique_ptr<ui_out, ui_out_deleter>;

ui_out_ptr ui_out_new(std::unique_ptr<ui_out_impl> impl, int flags = 0);

/// The builder's presentation.
ui_out_impl &ui_out_data(ui_out *out);

/// A builder of aligned text for people. With a null stream it writes to whatever `zox_stdout` is
/// at the time.
ui_out_ptr cli_out_new(ui_file *stream);
