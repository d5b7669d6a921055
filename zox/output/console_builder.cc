// The presentation of structured output as aligned text.

#include <algorithm>
#include <optional>
#include <utility>

#include "zox/output/printing.h"
#include "zox/output/ui_out.h"

namespace {

class console_presentation final : public ui_out_impl {
public:
  explicit console_presentation(ui_file *stream) : current_(stream) {}

  void table_begin(int, int rows, std::string_view) override { suppress_output_ = rows == 0; }
  void table_body() override { text("\n"); }
  void table_end() override { suppress_output_ = false; }

  void table_header(int width, field_align align, std::string_view,
                    std::string_view header) override {
    field_string({.width = width, .align = align}, header);
  }

  void field_string(const field_place &place, std::string_view value) override {
    if (place.align == align_none) return text(value);
    const int padding = std::max(place.width - static_cast<int>(value.size()), 0);
    const int after = place.align == align_left     ? padding
                      : place.align == align_center ? padding / 2
                                                    : 0;
    spaces(padding - after);
    text(value);
    spaces(after + 1);
  }

  void field_skip(const field_place &place) override { field_string(place, ""); }

  void field_fmt(const field_place &place, std::string_view formatted) override {
    field_string({.width = 0, .align = place.align}, formatted);
  }

  void spaces(int count) override { text(n_spaces(count)); }

  void text(std::string_view text) override {
    if (!suppress_output_) fputs_filtered(text, stream());
  }

  void message(int verbosity, std::string_view formatted) override {
    if (!suppress_output_ && verbosity <= 0) fputs_unfiltered(formatted, stream());
  }

  void wrap_hint(std::string_view indent) override {
    if (!suppress_output_) wrap_here(indent);
  }

  void flush() override { zox_flush(stream()); }

  /// Remembers one level: a second redirection forgets the stream the first one replaced.
  bool redirect(ui_file *stream) override {
    if (stream) {
      saved_ = current_;
      current_ = stream;
    } else if (saved_) {
      current_ = *std::exchange(saved_, std::nullopt);
    }
    return true;
  }

private:
  ui_file *stream() const { return current_ ? current_ : zox_stdout; }

  /// Null for whatever `zox_stdout` is at the time.
  ui_file *current_;
  std::optional<ui_file *> saved_;
  bool suppress_output_ = false;  ///< Inside a table without rows.
};

}  // namespace

ui_out_ptr cli_out_new(ui_file *stream) {
  return ui_out_new(std::make_unique<console_presentation>(stream), ui_flag_source_list);
}
