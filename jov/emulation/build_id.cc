// The note of --build-id: a digest of the output, random bytes, or bytes that the user gives.
#include "jov/emulation/elf.h"
#include "jov/inputs/input_files.h"
#include "jov/messages.h"
#include "pallum/byte_writer.h"
#include "pallum/digest.h"
#include "pallum/files.h"
#include "pallum/hex.h"
#include "pallum/text.h"
#include "quv/elf/object.h"

namespace {

constexpr std::string_view note_owner = "GNU";
constexpr size_t note_header_size = 16;  // with the owner's name
constexpr size_t uuid_size = 16;

/// Pairs of digits after "0x", with any '-' and ':' between them.
std::optional<byte_vector> literal_identifier(std::string_view style) {
  if (!consume(style, "0x") || style.empty()) return std::nullopt;
  byte_vector bytes;
  while (!style.empty()) {
    if (consume(style, '-') || consume(style, ':')) continue;
    if (hex_decode_into(style, {&bytes.emplace_back(), 1}) == 0) return std::nullopt;
    style.remove_prefix(2);
  }
  return bytes;
}

std::optional<size_t> identifier_size(std::string_view style) {
  if (style == "md5") return sizeof(md5_ctx::digest);
  if (style == "sha1") return sizeof(sha1_ctx::digest);
  if (style == "uuid") return uuid_size;
  const std::optional<byte_vector> literal = literal_identifier(style);
  return literal ? std::optional(literal->size()) : std::nullopt;
}

template <typename Context>
std::optional<byte_vector> digest_of(quv *output) {
  Context context;
  if (!elf_sizes(output).checksum_contents(output,
                                           [&](byte_span bytes) { context.process_bytes(bytes); }))
    return std::nullopt;
  const typename Context::digest digest = context.finish();
  return byte_vector(digest.begin(), digest.end());
}

std::optional<byte_vector> random_identifier() {
  byte_vector bytes(uuid_size);
  const unique_stream source = open_stream("/dev/urandom", "rb");
  if (source && std::fread(bytes.data(), 1, bytes.size(), source.get()) == bytes.size())
    return bytes;
  quv_set_error(quv_error_system_call);
  return std::nullopt;
}

std::optional<byte_vector> make_identifier(quv *output, std::string_view style) {
  if (style == "md5") return digest_of<md5_ctx>(output);
  if (style == "sha1") return digest_of<sha1_ctx>(output);
  return style == "uuid" ? random_identifier() : literal_identifier(style);
}

bool write_build_id_section(quv *output, const quv_section *section) {
  if (quv_is_abs_section(section->output_section)) {
    einfo(_("%P: warning: .note.gnu.build-id section discarded, --build-id ignored.\n"));
    return true;
  }
  const std::optional<byte_vector> identifier = make_identifier(output, link_info.build_id_style);
  if (!identifier) return false;
  byte_vector note;
  byte_writer out(note, quv_byte_order(output));
  out.u32(note_owner.size() + 1);
  out.u32(identifier->size());
  out.u32(NT_GNU_BUILD_ID);
  out.c_string(note_owner);
  out.bytes(*identifier);
  return quv_write_at(output, section->output_section->filepos + section->output_offset, note);
}

/// The first input whose sections are placed and can have an ELF type.
quv *note_owner_file() {
  for (const lang_input_statement *input : file_chain) {
    if (elf_has_tdata(input->handle) && !input->just_syms_flag) return input->handle;
  }
  return nullptr;
}

}  // namespace

void make_build_id_section() {
  if (file_chain.empty()) return;
  const std::optional<size_t> size = identifier_size(link_info.build_id_style);
  if (!size) return einfo(_("%P: warning: unrecognized --build-id style ignored.\n"));

  constexpr flagword flags =
      SEC_ALLOC | SEC_LOAD | SEC_IN_MEMORY | SEC_LINKER_CREATED | SEC_READONLY | SEC_DATA;
  quv *owner = note_owner_file();
  quv_section *section =
      owner != nullptr ? quv_make_section_with_flags(owner, ".note.gnu.build-id", flags) : nullptr;
  if (section == nullptr)
    return einfo(_("%P: warning: Cannot create .note.gnu.build-id section, --build-id ignored.\n"));
  section->alignment_power = 2;
  section->size = note_header_size + *size;
  section->contents = quv_new_array<quv_byte>(owner, section->size).data();
  elf_section_type(section) = SHT_NOTE;
  elf_tdata(link_info.output_quv)->output().after_write_object_contents = [section](quv *output) {
    return write_build_id_section(output, section);
  };
}
