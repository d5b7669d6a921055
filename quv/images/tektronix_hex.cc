// Extended Tektronix hex images. The data records fill one sparse memory, and the sections, which
// have records of their own, are windows onto it.
#include <algorithm>
#include <array>
#include <map>
#include <unordered_set>

#include "pallum/hex.h"
#include "pallum/text.h"
#include "quv/archive/archive.h"
#include "quv/images/image.h"

namespace {

constexpr char data_record = '6';
constexpr char symbol_record = '3';
constexpr char section_range_entry = '1';
constexpr std::string_view global_symbol_entries = "0234";
constexpr std::string_view local_symbol_entries = "678";
constexpr std::string_view termination_line = "%0781010\n";
constexpr size_t header_length = 5;  // length, type and checksum
constexpr size_t max_field_length = 16;

constexpr quv_vma line_size = 32;     // the bytes of one data record
constexpr quv_vma chunk_size = 8192;  // records are written a chunk at a time, the newest first

struct tekhex_data : image_data {
  using line = std::array<quv_byte, line_size>;

  void note_chunk(quv_vma address) {
    const quv_vma base = align_down(address, chunk_size);
    if (known_chunks.insert(base).second) chunks.push_back(base);
  }

  void write(quv_vma address, byte_span data) {
    while (!data.empty()) {
      const size_t offset = address % line_size;
      const size_t count = std::min(data.size(), line_size - offset);
      note_chunk(address);
      std::ranges::copy(data.first(count), lines[address - offset].begin() + offset);
      address += count;
      data = data.subspan(count);
    }
  }

  void read(quv_vma address, mutable_byte_span buffer) const {
    while (!buffer.empty()) {
      const size_t offset = address % line_size;
      const size_t count = std::min(buffer.size(), line_size - offset);
      const auto found = lines.find(address - offset);
      const line bytes = found != lines.end() ? found->second : line{};
      std::copy_n(bytes.begin() + offset, count, buffer.begin());
      address += count;
      buffer = buffer.subspan(count);
    }
  }

  std::map<quv_vma, line> lines;
  std::vector<quv_vma> chunks;  ///< In the order in which they were first needed.
  std::unordered_set<quv_vma> known_chunks;
};

tekhex_data &data_of(quv *file) { return *quv_tdata<tekhex_data>(file); }

bool tekhex_mkobject(quv *file) {
  file->tdata = std::make_unique<tekhex_data>();
  return true;
}

/// A length digit, where 0 stands for 16, and that many characters.
std::optional<std::string_view> consume_field(std::string_view &text) {
  if (text.empty() || !hex_p(text[0])) return std::nullopt;
  const size_t length = text[0] == '0' ? max_field_length : hex_value(text[0]);
  if (text.size() <= length) return std::nullopt;
  const std::string_view field = text.substr(1, length);
  text.remove_prefix(1 + length);
  return field;
}

std::optional<quv_vma> consume_value(std::string_view &text) {
  std::optional<std::string_view> digits = consume_field(text);
  if (!digits || !std::ranges::all_of(*digits, hex_p)) return std::nullopt;
  return consume_number(*digits, 16);
}

bool read_data_record(quv *file, std::string_view text) {
  const std::optional<quv_vma> address = consume_value(text);
  const std::optional<byte_vector> bytes = hex_decode(text);
  if (address && bytes) data_of(file).write(*address, *bytes);
  return address && bytes;
}

bool read_section_range(quv_section *section, std::string_view &text) {
  const std::optional<quv_vma> start = consume_value(text), end = consume_value(text);
  if (!start || !end) return false;
  section->vma = section->lma = *start;
  // The writer keeps 32 bits of each value, so a section may end at 0.
  section->size = *end >= *start ? *end - *start : static_cast<uint32_t>(*end - *start);
  section->flags = loaded_section_flags;
  return true;
}

bool read_symbol(quv *file, quv_section *section, char entry, std::string_view &text) {
  const bool global = contains(global_symbol_entries, entry);
  if (!global && !contains(local_symbol_entries, entry)) return false;
  const std::optional<std::string_view> name = consume_field(text);
  const std::optional<quv_vma> address = consume_value(text);
  if (!name || !address) return false;
  add_image_symbol(file, *name, global ? QSF_GLOBAL : QSF_LOCAL, section, *address - section->vma);
  file->flags |= HAS_SYMS;
  return true;
}

bool read_symbol_record(quv *file, std::string_view text) {
  const std::optional<std::string_view> name = consume_field(text);
  quv_section *section = name ? quv_make_section_old_way(file, quv_strdup(file, *name)) : nullptr;
  if (section == nullptr) return false;
  while (!text.empty()) {
    const char entry = text.front();
    text.remove_prefix(1);
    const bool sound = entry == section_range_entry
                           ? !quv_is_const_section(section) && read_section_range(section, text)
                           : read_symbol(file, section, entry, text);
    if (!sound) return false;
  }
  return true;
}

bool read_records(quv *file, std::string_view text) {
  for (size_t start; (start = text.find('%')) != text.npos;) {
    text.remove_prefix(start + 1);
    if (text.size() < header_length) return false;
    if (!hex_p(text[0]) || !hex_p(text[1])) break;
    const size_t length = hex_value(text[0]) * 16 + hex_value(text[1]);
    if (length < header_length || length > text.size()) return false;
    const char type = text[2];
    const std::string_view data = text.substr(header_length, length - header_length);
    text.remove_prefix(length);
    if (type == data_record && !read_data_record(file, data)) return false;
    if (type == symbol_record && !read_symbol_record(file, data)) return false;
  }
  return true;
}

const quv_target *tekhex_object_p(quv *file) {
  quv_byte start[4];
  if (!quv_read_at(file, 0, start)) return nullptr;
  if (start[0] == '%' && hex_p(start[1]) && hex_p(start[2]) && hex_p(start[3])) {
    const std::optional<byte_vector> image = read_image(file);
    if (!image) return nullptr;
    if (tekhex_mkobject(file) && read_records(file, text_of(*image))) return file->xvec;
  }
  quv_set_error(quv_error_wrong_format);
  return nullptr;
}

bool is_in_memory_image(const quv_section *section) {
  return (section->flags & (SEC_LOAD | SEC_ALLOC)) != 0;
}

bool tekhex_get_section_contents(quv *file, quv_section *section, std::span<quv_byte> buffer,
                                 file_ptr offset) {
  if (!is_in_memory_image(section)) return quv_fail(quv_error_no_contents);
  data_of(file).read(section->vma + offset, buffer);
  return true;
}

/// The order of the chunks follows that of the sections, not that in which bytes are stored.
void note_chunks_of_sections(quv *file) {
  for (const quv_section *section : quv_sections(file)) {
    if ((section->flags & SEC_LOAD) == 0) continue;
    const quv_vma base = align_down(section->vma, chunk_size);
    for (quv_vma step = 0; step < section->vma - base + section->size; step += chunk_size - 1) {
      data_of(file).note_chunk(base + step);
    }
  }
}

bool tekhex_set_section_contents(quv *file, quv_section *section, std::span<const quv_byte> data,
                                 file_ptr offset) {
  if (!file->output_has_begun) note_chunks_of_sections(file);
  if (is_in_memory_image(section)) data_of(file).write(section->vma + offset, data);
  return true;
}

unsigned checksum_value(char c) {
  constexpr std::string_view alphabet =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ$%._abcdefghijklmnopqrstuvwxyz";
  const size_t value = alphabet.find(c);
  return value == alphabet.npos ? 0 : value;
}

std::string name_field(std::string_view name) {
  name = name.empty() ? "$" : name.substr(0, max_field_length);
  return hex_digit(name.size(), letter_case::upper) + std::string(name);
}

std::string value_field(quv_vma value) {
  return name_field(string_printf("%X", static_cast<uint32_t>(value)));
}

void append_record(std::string &text, char type, std::string_view data) {
  const std::string header = string_printf("%02zX%c", header_length + data.size(), type);
  unsigned sum = 0;
  for (const char c : header) sum += checksum_value(c);
  for (const char c : data) sum += checksum_value(c);
  string_appendf(text, "%%%s%02X%.*s\n", header.c_str(), sum & 0xff, PRINTF_VIEW(data));
}

void append_data_records(std::string &text, const tekhex_data &data) {
  for (auto base = data.chunks.rbegin(); base != data.chunks.rend(); ++base) {
    for (auto line = data.lines.lower_bound(*base);
         line != data.lines.end() && line->first - *base < chunk_size; ++line) {
      if (line->second == tekhex_data::line{}) continue;
      append_record(text, data_record,
                    value_field(line->first) + hex_encode(line->second, letter_case::upper));
    }
  }
}

/// The entry type for a class letter; nothing for a symbol that has no address to record.
std::optional<char> symbol_entry_of(char letter) {
  if (contains("?-NIwv", letter)) return std::nullopt;
  const std::string_view entries = is_upper(letter) ? "234" : "678";
  return entries[to_upper(letter) == 'A' ? 0 : to_upper(letter) == 'T' ? 1 : 2];
}

bool tekhex_write_object_contents(quv *file) {
  std::string text;
  append_data_records(text, data_of(file));
  for (const quv_section *section : quv_sections(file)) {
    append_record(text, symbol_record,
                  name_field(section->name) + section_range_entry + value_field(section->vma) +
                      value_field(section->vma + section->size));
  }
  for (const quv_symbol *symbol : quv_outsymbols(file)) {
    const char letter = quv_decode_symclass(symbol);
    if (letter == 'C' || letter == 'U') return quv_fail(quv_error_wrong_format);
    if (const std::optional<char> entry = symbol_entry_of(letter)) {
      const quv_section *section = final_section_of(symbol);
      append_record(text, symbol_record,
                    name_field(section->name) + *entry + name_field(symbol->name) +
                        value_field(section->vma + final_offset_of(symbol)));
    }
  }
  return quv_write(file, text.append(termination_line));
}

void tekhex_print_symbol(quv *file, FILE *stream, const quv_symbol *symbol,
                         quv_print_symbol_type level) {
  if (level != quv_print_symbol_more) image_print_symbol(file, stream, symbol, level);
}

}  // namespace

const quv_target tekhex_vec = {
    .name = "tekhex",
    .flavour = quv_target_tekhex_flavour,
    .object_flags = image_object_flags,
    .section_flags = image_section_flags,
    ._quv_check_format = {.object = tekhex_object_p},
    ._quv_set_format = {.object = tekhex_mkobject, .archive = _quv_generic_mkarchive},
    ._quv_write_contents = {.object = tekhex_write_object_contents,
                            .archive = _quv_write_archive_contents},
    ._quv_get_section_contents = tekhex_get_section_contents,
    ._quv_canonicalize_symtab = image_canonicalize_symtab,
    ._quv_print_symbol = tekhex_print_symbol,
    ._quv_set_section_contents = tekhex_set_section_contents,
};
