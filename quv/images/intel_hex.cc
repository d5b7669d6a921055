// Intel hex images. A record has a 16-bit offset; records of their own set the base it is added to.
#include <cinttypes>
#include <numeric>

#include "pallum/byte_writer.h"
#include "pallum/hex.h"
#include "pallum/text.h"
#include "quv/archive/archive.h"
#include "quv/core/intl.h"
#include "quv/images/image.h"

namespace {

enum record_type : uint8_t {
  data_record,
  end_of_file,
  extended_segment_address,
  start_segment_address,
  extended_linear_address,
  start_linear_address,
};

constexpr size_t header_size = 4;  // count, offset and type
constexpr size_t max_record_size = header_size + 255 + 1;
constexpr size_t written_data_size = 16;
constexpr quv_vma window_size = 0x10000;
constexpr quv_vma last_segmented_address = 0xfffff;
constexpr quv_vma last_address = 0xffffffff;

uint8_t checksum_of(byte_span bytes) { return -std::accumulate(bytes.begin(), bytes.end(), 0u); }

class ihex_scanner {
public:
  ihex_scanner(quv *file, std::string_view text)
      : file_(file), size_(text.size()), text_(text), sections_(file) {}

  bool scan() {
    file_->start_address = 0;
    while (!text_.empty() && !ended_) {
      if (consume(text_, '\n')) {
        ++line_;
      } else if (!consume(text_, '\r') && !scan_record()) {
        return false;
      }
    }
    return true;
  }

private:
  bool read_bytes(mutable_byte_span bytes) {
    if (text_.size() < 2 * bytes.size()) return quv_fail(quv_error_file_truncated);
    const size_t decoded = hex_decode_into(text_, bytes);
    text_.remove_prefix(2 * decoded);
    return decoded == bytes.size() || unexpected(text_[hex_p(text_[0]) ? 1 : 0]);
  }

  bool scan_record() {
    const file_ptr position = size_ - text_.size();
    if (!consume(text_, ':')) return unexpected(text_.front());
    uint8_t buffer[max_record_size];
    if (!read_bytes({buffer, header_size})) return false;
    const byte_span record(buffer, header_size + buffer[0]);
    if (!read_bytes({buffer + header_size, buffer[0] + 1u})) return false;
    const unsigned expected = checksum_of(record), found = buffer[record.size()];
    if (expected != found) {
      return report(_("%B:%u: bad checksum in Intel Hex file (expected %u, found %u)"), expected,
                    found);
    }

    byte_reader fields(record, byte_order::big, 1);
    const quv_vma offset = fields.u16();
    const unsigned type = fields.u8();
    if (type == data_record) {
      return fields.at_end() ||
             sections_.add(linear_base_ + segment_base_ + offset, fields.rest(), position);
    }
    sections_.end_section();
    if (type != end_of_file) return use_address_record(type, fields);
    if (file_->start_address == 0) file_->start_address = offset;
    ended_ = true;
    return true;
  }

  bool use_address_record(unsigned type, byte_reader &data) {
    const size_t count = data.remaining();
    const quv_vma first = data.u16(), second = data.u16();
    switch (type) {
    case extended_segment_address:
      segment_base_ = first * 16;
      return count == 2 || report(_("%B:%u: bad extended address record length in Intel Hex file"));
    case start_segment_address:
      file_->start_address += first * 16 + second;
      return count == 4 || report(_("%B:%u: bad extended start address length in Intel Hex file"));
    case extended_linear_address:
      linear_base_ = first * window_size;
      return count == 2 ||
             report(_("%B:%u: bad extended linear address record length in Intel Hex file"));
    case start_linear_address:
      file_->start_address = first * window_size + (count == 2 ? file_->start_address : second);
      return count == 2 || count == 4 ||
             report(_("%B:%u: bad extended linear start address length in Intel Hex file"));
    default: return report(_("%B:%u: unrecognized ihex type %u in Intel Hex file"), type);
    }
  }

  template <typename... Arguments>
  bool report(const char *format, Arguments... arguments) {
    _quv_error_handler(format, file_, line_, arguments...);
    return quv_fail(quv_error_bad_value);
  }

  bool unexpected(char character) {
    return report(_("%B:%d: unexpected character `%s' in Intel Hex file"),
                  printable_character(character).c_str());
  }

  quv *file_;
  size_t size_;
  std::string_view text_;
  image_section_builder sections_;
  quv_vma segment_base_ = 0;
  quv_vma linear_base_ = 0;
  unsigned line_ = 1;
  bool ended_ = false;
};

const quv_target *ihex_object_p(quv *file) {
  quv_byte start[1 + 2 * header_size];
  if (!quv_read_at(file, 0, start)) {
    if (quv_get_error() == quv_error_file_truncated) quv_set_error(quv_error_wrong_format);
    return nullptr;
  }
  uint8_t header[header_size];
  if (start[0] != ':' || hex_decode_into(text_of(start).substr(1), header) != header_size ||
      header[header_size - 1] > start_linear_address) {
    quv_set_error(quv_error_wrong_format);
    return nullptr;
  }
  const std::optional<byte_vector> image = read_image(file);
  if (!image || !image_mkobject(file) || !ihex_scanner(file, text_of(*image)).scan())
    return nullptr;
  return file->xvec;
}

/// A sign-extended address stands for its low 32 bits.
quv_vma without_sign_extension(quv_vma address) {
  return static_cast<quv_vma>(sign_extend(address, 32)) == address ? address & last_address
                                                                   : address;
}

bool ihex_set_section_contents(quv *file, quv_section *section, std::span<const quv_byte> data,
                               file_ptr offset) {
  quv_tdata<image_data>(file)->store(file, section, data,
                                     without_sign_extension(section->lma + offset));
  return true;
}

class ihex_writer {
public:
  explicit ihex_writer(quv *file) : file_(file) {}

  bool write() {
    for (const image_block &block : quv_tdata<image_data>(file_)->sorted_blocks()) {
      if (!append_block(block.address, block.data)) return false;
    }
    append_start_address(without_sign_extension(file_->start_address));
    append_record(end_of_file, 0, {});
    return quv_write(file_, text_);
  }

private:
  bool append_block(quv_vma address, byte_span data) {
    while (!data.empty()) {
      if (address > last_address) {
        _quv_error_handler(_("%s: address 0x%s out of range for Intel Hex file"), file_->filename,
                           string_printf("%016" PRIx64, address).c_str());
        return quv_fail(quv_error_bad_value);
      }
      if (address - base() >= window_size) move_base(address);
      const quv_vma offset = address - base();
      const size_t count = std::min({data.size(), written_data_size, window_size - offset});
      append_record(data_record, offset, data.first(count));
      address += count;
      data = data.subspan(count);
    }
    return true;
  }

  quv_vma base() const { return linear_base_ + segment_base_; }

  void move_base(quv_vma address) {
    if (address <= last_segmented_address && linear_base_ == 0) {
      segment_base_ = align_down(address, window_size);
      append_value(extended_segment_address, segment_base_ / 16, 2);
      return;
    }
    if (std::exchange(segment_base_, 0) != 0) append_value(extended_segment_address, 0, 2);
    linear_base_ = align_down(address, window_size);
    append_value(extended_linear_address, linear_base_ / window_size, 2);
  }

  void append_start_address(quv_vma start) {
    if (start > last_segmented_address) {
      append_value(start_linear_address, start, 4);
    } else if (start != 0) {
      const quv_vma segment = align_down(start, window_size) / 16;
      append_value(start_segment_address, segment * window_size + start % window_size, 4);
    }
  }

  void append_value(record_type type, quv_vma value, size_t size) {
    uint8_t bytes[4];
    store_unsigned({bytes, size}, value, byte_order::big);
    append_record(type, 0, {bytes, size});
  }

  void append_record(record_type type, quv_vma offset, byte_span data) {
    uint8_t buffer[max_record_size];
    byte_writer record(buffer, byte_order::big);
    record.u8(data.size());
    record.u16(offset);
    record.u8(type);
    record.bytes(data);
    record.u8(checksum_of({buffer, record.position()}));
    text_ += ':';
    append_hex(text_, {buffer, record.position()}, letter_case::upper);
    text_ += "\r\n";
  }

  quv *file_;
  std::string text_;
  quv_vma segment_base_ = 0;
  quv_vma linear_base_ = 0;
};

bool ihex_write_object_contents(quv *file) { return ihex_writer(file).write(); }

}  // namespace

const quv_target ihex_vec = {
    .name = "ihex",
    .flavour = quv_target_ihex_flavour,
    .section_flags = loaded_section_flags,
    ._quv_check_format = {.object = ihex_object_p},
    ._quv_set_format = {.object = image_mkobject, .archive = _quv_generic_mkarchive},
    ._quv_write_contents = {.object = ihex_write_object_contents,
                            .archive = _quv_write_archive_contents},
    ._quv_get_section_contents = image_get_section_contents,
    ._quv_canonicalize_symtab = image_canonicalize_symtab,
    ._quv_set_arch_mach = image_set_arch_mach,
    ._quv_set_section_contents = ihex_set_section_contents,
};
