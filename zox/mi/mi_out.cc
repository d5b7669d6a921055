#include "zox/mi/mi_out.h"

#include <string>

#include "zox/base/errors.h"
#include "zox/output/printing.h"

namespace {

class mi_presentation final : public ui_out_impl {
public:
  explicit mi_presentation(int version) : version_(version) {}

  void table_begin(int columns, int rows, std::string_view id) override {
    open(ui_out_tuple, id);
    put_field("nr_rows", std::to_string(rows));
    put_field("nr_cols", std::to_string(columns));
    open(ui_out_list, "hdr");
  }

  void table_body() override {
    close(ui_out_list);
    open(ui_out_list, "body");
  }

  void table_end() override {
    close(ui_out_list);
    close(ui_out_tuple);
  }

  void table_header(int width, field_align align, std::string_view column_name,
                    std::string_view header) override {
    open(ui_out_tuple, {});
    put_field("width", std::to_string(width));
    put_field("alignment", std::to_string(static_cast<int>(align)));
    put_field("col_name", column_name);
    put_field("colhdr", header);
    close(ui_out_tuple);
  }

  void begin(ui_out_kind kind, int, std::string_view id) override { open(kind, id); }
  void end(ui_out_kind kind, int) override { close(kind); }

  void field_skip(const field_place &place) override { put_field(place.name, ""); }
  void field_string(const field_place &place, std::string_view value) override {
    put_field(place.name, value);
  }
  /// Escaped like any other string, so that a quote in the text cannot end the value early.
  void field_fmt(const field_place &place, std::string_view formatted) override {
    put_field(place.name, formatted);
  }

  void wrap_hint(std::string_view indent) override { wrap_here(indent); }
  void flush() override {}
  bool is_mi_like_p() const override { return true; }

  int version() const { return version_; }
  std::string &buffer() { return text_; }

private:
  void separate() {
    if (!std::exchange(suppress_separator_, false)) text_ += ',';
  }

  void open(ui_out_kind kind, std::string_view id) {
    separate();
    suppress_separator_ = true;
    if (!id.empty()) (text_ += id) += '=';
    switch (kind) {
    case ui_out_tuple: text_ += '{'; break;
    case ui_out_list: text_ += '['; break;
    default: internal_error(__FILE__, __LINE__, _("bad switch"));
    }
  }

  void close(ui_out_kind kind) {
    switch (kind) {
    case ui_out_tuple: text_ += '}'; break;
    case ui_out_list: text_ += ']'; break;
    default: internal_error(__FILE__, __LINE__, _("bad switch"));
    }
    suppress_separator_ = false;
  }

  void put_field(std::string_view name, std::string_view value) {
    separate();
    if (!name.empty()) (text_ += name) += '=';
    text_ += '"';
    mi_append_escaped(text_, value, '"');
    text_ += '"';
  }

  int version_;
  bool suppress_separator_ = false;
  std::string text_;  ///< The fields collected since the owner last took them.
};

mi_presentation *presentation_of(ui_out *out) {
  return dynamic_cast<mi_presentation *>(&ui_out_data(out));
}

mi_presentation &mi_presentation_of(ui_out *out) {
  mi_presentation *mi = presentation_of(out);
  zox_assert(mi);
  return *mi;
}

class mi_console_file final : public ui_file {
public:
  mi_console_file(ui_file *raw, std::string_view prefix, int quote)
      : raw_(raw), prefix_(prefix), quote_(quote) {}

  ~mi_console_file() override { flush(); }

  void write(std::string_view text) override {
    buffer_ += text;
    if (text.find('\n') != std::string_view::npos) flush();
  }

  void flush() override {
    if (buffer_.empty()) return;
    std::string record = prefix_;
    if (quote_) record += static_cast<char>(quote_);
    mi_append_escaped(record, buffer_, quote_);
    if (quote_) record += static_cast<char>(quote_);
    record += '\n';
    buffer_.clear();
    raw_->write(record);
    raw_->flush();
  }

private:
  ui_file *raw_;
  std::string prefix_;
  int quote_;
  std::string buffer_;
};

}  // namespace

void mi_append_escaped(std::string &to, std::string_view text, int quote) {
  mem_file escaped;
  fputstr_unfiltered(text, quote, &escaped);
  to += escaped.contents();
}

ui_out_ptr mi_out_new(int mi_version) {
  return ui_out_new(std::make_unique<mi_presentation>(mi_version));
}

void mi_out_put(ui_out *out, ui_file *stream) {
  std::string &buffer = mi_presentation_of(out).buffer();
  stream->write(buffer);
  buffer.clear();
}

void mi_out_rewind(ui_out *out) { mi_presentation_of(out).buffer().clear(); }

int mi_version(ui_out *out) {
  const mi_presentation *mi = presentation_of(out);
  return mi ? mi->version() : 0;
}

std::unique_ptr<ui_file> mi_console_file_new(ui_file *raw, std::string_view prefix, int quote) {
  return std::make_unique<mi_console_file>(raw, prefix, quote);
}
