// Motorola S-records, and the variant that has a block of symbols in front of the records.
#include "quv/images/srec.h"

#include <cinttypes>
#include <numeric>

#include "pallum/byte_writer.h"
#include "pallum/hex.h"
#include "pallum/text.h"
#include "quv/archive/archive.h"
#include "quv/core/intl.h"
#include "quv/images/image.h"

srec_write_settings srec_settings;

namespace {

constexpr char header_record = '0';
constexpr char count_record = '5';
constexpr size_t max_record_count = 255;  // of address, data and checksum bytes
constexpr size_t max_header_name = 40;

/// The data and termination records that go with one width of address.
struct address_width {
  size_t bytes;
  char data_record;
  char termination_record;
};
constexpr address_width address_widths[] = {{2, '1', '9'}, {3, '2', '8'}, {4, '3', '7'}};

uint8_t checksum_of(byte_span bytes) { return ~std::accumulate(bytes.begin(), bytes.end(), 0u); }

class srec_scanner {
public:
  srec_scanner(quv *file, std::string_view text)
      : file_(file), size_(text.size()), text_(text), sections_(file) {}

  bool scan() {
    while (!text_.empty() && !terminated_) {
      const char first = text_.front();
      text_.remove_prefix(1);
      if (!scan_item(first)) return false;
    }
    return true;
  }

private:
  bool scan_item(char first) {
    if (first == 'S') return scan_record();
    if (first == '\n') ++line_;
    if (first == '\n' || first == '\r') return true;
    sections_.end_section();
    if (first == ' ') return scan_symbols();
    if (first != '$') return unexpected(first);
    consume_while(text_, [](char c) { return c != '\n'; });
    return !text_.empty() || truncated();
  }

  bool scan_symbols() {
    do {
      consume_while(text_, is_blank);
      if (text_.starts_with('\n') || text_.starts_with('\r')) return true;
      const std::string_view name = consume_while(text_, [](char c) { return !is_space(c); });
      consume_while(text_, is_blank);
      consume(text_, '$');
      quv_vma value = 0;
      for (const char digit : consume_while(text_, is_xdigit))
        value = value * 16 + hex_value(digit);
      if (text_.empty()) return truncated();
      add_image_symbol(file_, name, QSF_GLOBAL, &quv_abs_section, value);
    } while (is_blank(text_.front()));
    return text_.front() == '\n' || text_.front() == '\r' || unexpected(text_.front());
  }

  bool scan_record() {
    const file_ptr position = size_ - text_.size() - 1;
    if (text_.size() < 3) return truncated();
    const char type = text_[0];
    if (!hex_p(text_[1])) return unexpected(text_[1]);
    if (!hex_p(text_[2])) return unexpected(text_[2]);
    const size_t length = 2 + 2 * (hex_value(text_[1]) * 16 + hex_value(text_[2]));
    if (text_.size() - 1 < length) return truncated();
    const std::string_view digits = text_.substr(1, length);
    text_.remove_prefix(1 + length);

    if (type == header_record || type == count_record) sections_.end_section();
    for (const address_width &width : address_widths) {
      if (type == width.data_record || type == width.termination_record) {
        return use_record(digits, width.bytes, type == width.termination_record, position);
      }
    }
    return true;
  }

  bool use_record(std::string_view digits, size_t address_size, bool last, file_ptr position) {
    uint8_t buffer[1 + max_record_count];
    const byte_span record(buffer, hex_decode_into(digits, buffer));
    if (record.size() != digits.size() / 2 || checksum_of(record) != 0) {
      _quv_error_handler(_("%B:%d: Bad checksum in S-record file\n"), file_, line_);
      return quv_fail(quv_error_bad_value);
    }
    byte_reader fields(record.first(record.size() - 1), byte_order::big);
    fields.skip(1);
    const quv_vma address = fields.unsigned_of_size(address_size);
    if (fields.overran()) return quv_fail(quv_error_bad_value);
    if (!last) return sections_.add(address, fields.rest(), position);
    file_->start_address = address;
    terminated_ = true;
    return true;
  }

  bool truncated() { return quv_fail(quv_error_file_truncated); }

  bool unexpected(char character) {
    _quv_error_handler(_("%B:%d: Unexpected character `%s' in S-record file\n"), file_, line_,
                       printable_character(character).c_str());
    return quv_fail(quv_error_bad_value);
  }

  quv *file_;
  size_t size_;
  std::string_view text_;
  image_section_builder sections_;
  int line_ = 1;
  bool terminated_ = false;
};

const quv_target *scan_file(quv *file, bool signature_matches) {
  if (!signature_matches) {
    quv_set_error(quv_error_wrong_format);
    return nullptr;
  }
  const std::optional<byte_vector> image = read_image(file);
  if (!image || !image_mkobject(file) || !srec_scanner(file, text_of(*image)).scan())
    return nullptr;
  if (file->symcount > 0) file->flags |= HAS_SYMS;
  return file->xvec;
}

const quv_target *srec_object_p(quv *file) {
  quv_byte start[4];
  if (!quv_read_at(file, 0, start)) return nullptr;
  return scan_file(file, start[0] == 'S' && hex_p(start[1]) && hex_p(start[2]) && hex_p(start[3]));
}

const quv_target *symbolsrec_object_p(quv *file) {
  quv_byte start[2];
  if (!quv_read_at(file, 0, start)) return nullptr;
  return scan_file(file, text_of(start) == "$$");
}

void append_record(std::string &text, char type, size_t address_size, quv_vma address,
                   byte_span data) {
  uint8_t buffer[1 + max_record_count];
  byte_writer record(buffer, byte_order::big);
  record.u8(address_size + data.size() + 1);
  record.unsigned_of_size(address, address_size);
  record.bytes(data);
  record.u8(checksum_of({buffer, record.position()}));
  text += 'S';
  text += type;
  append_hex(text, {buffer, record.position()}, letter_case::upper);
  text += "\r\n";
}

const address_width &width_for(const std::vector<image_block> &blocks) {
  if (srec_settings.s3_forced) return address_widths[2];
  quv_vma last = 0;
  for (const image_block &block : blocks)
    last = std::max(last, block.address + block.data.size() - 1);
  return address_widths[last <= 0xffff ? 0 : last <= 0xffffff ? 1 : 2];
}

bool srec_write_object_contents(quv *file) {
  const std::vector<image_block> &blocks = quv_tdata<image_data>(file)->sorted_blocks();
  const address_width &width = width_for(blocks);
  const size_t chunk =
      std::clamp<size_t>(srec_settings.chunk, 1, max_record_count - 1 - width.bytes);

  std::string text;
  const std::string_view name = std::string_view(file->filename).substr(0, max_header_name);
  append_record(text, header_record, address_widths[0].bytes, 0, bytes_of(name));
  for (const auto &[address, data, rank] : blocks) {
    for (size_t done = 0; done < data.size(); done += chunk) {
      append_record(text, width.data_record, width.bytes, address + done,
                    data.subspan(done, std::min(chunk, data.size() - done)));
    }
  }
  append_record(text, width.termination_record, width.bytes, file->start_address, {});
  return quv_write(file, text);
}

bool write_symbol_block(quv *file) {
  if (quv_outsymbols(file).empty()) return true;
  std::string text = concat("$$ ", file->filename, "\r\n");
  for (const quv_symbol *symbol : quv_outsymbols(file)) {
    if (quv_is_local_label(file, symbol) || (symbol->flags & QSF_DEBUGGING) != 0) continue;
    string_appendf(text, "  %s $%" PRIx64 "\r\n", symbol->name,
                   final_section_of(symbol)->lma + final_offset_of(symbol));
  }
  return quv_write(file, text + "$$ \r\n");
}

bool symbolsrec_write_object_contents(quv *file) {
  return write_symbol_block(file) && srec_write_object_contents(file);
}

constexpr quv_target make_vector(const char *name, const quv_target *(*probe)(quv *),
                                 bool (*write)(quv *)) {
  return {
      .name = name,
      .flavour = quv_target_srec_flavour,
      .object_flags = image_object_flags,
      .section_flags = image_section_flags,
      ._quv_check_format = {.object = probe},
      ._quv_set_format = {.object = image_mkobject, .archive = _quv_generic_mkarchive},
      ._quv_write_contents = {.object = write, .archive = _quv_write_archive_contents},
      ._quv_get_section_contents = image_get_section_contents,
      ._quv_canonicalize_symtab = image_canonicalize_symtab,
      ._quv_print_symbol = image_print_symbol,
      ._quv_set_arch_mach = image_set_arch_mach,
      ._quv_set_section_contents = image_set_section_contents,
  };
}

}  // namespace

const quv_target srec_vec = make_vector("srec", srec_object_p, srec_write_object_contents);
const quv_target symbolsrec_vec =
    make_vector("symbolsrec", symbolsrec_object_p, symbolsrec_write_object_contents);
