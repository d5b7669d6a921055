// What the stub may ask of the program's symbol file: where it was relocated to ("qOffsets"), and
// the addresses of symbols it needs ("qSymbol").

#include "zox/remote/symbol_services.h"

#include <optional>
#include <string>
#include <vector>

#include "zox/base/errors.h"
#include "zox/remote/packet.h"
#include "zox/remote/packet_config.h"
#include "zox/remote/remote_threads.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/section_addresses.h"
#include "zox/target/target.h"

namespace {

/// The parts of a qOffsets reply.
struct offsets_reply {
  bool segments = false;  ///< "TextSeg=": segment addresses, else section offsets.
  // Three values (text, data, bss) in the section form, one or two (text, then perhaps data) in
  // the segment form. Code that reads the second value must know which form it has.
  std::vector<CORE_ADDR> values;
};

/// Reads "NAME=HEX" at `pos`; nothing when the text there is another.
std::optional<CORE_ADDR> named_number(std::string_view text, size_t &pos, std::string_view name) {
  // On a mismatch the position is left alone, so the caller can try another name at the same
  // place.
  if (text.substr(pos).substr(0, name.size()) != name) return std::nullopt;
  pos += name.size();
  return static_cast<CORE_ADDR>(unpack_varlen_hex(text, pos));
}

// Reads the names in a fixed order. "Text=1000;Data=2000;Bss=2000" gives 0x1000, 0x2000 and 0x2000
// and ends exactly at the end of the text; anything left over only causes a warning.
offsets_reply parse_offsets(const std::string &text) {
  offsets_reply reply;
  size_t pos = 0;
  auto malformed = [&text]() -> offsets_reply {
    error(_("Malformed response to offset query, %s"), text.c_str());
  };
  if (const auto code = named_number(text, pos, "Text=")) {
    const auto data = named_number(text, pos, ";Data=");
    if (!data) return malformed();
    const auto bss = named_number(text, pos, ";Bss=");
    if (!bss) return malformed();
    reply.values = {*code, *data, *bss};
    // A separate bss offset is not supported: the reply is still used, but bss is later moved by
    // the data offset.
    if (*bss != *data) warning(_("Target reported unsupported offsets: %s"), text.c_str());
  } else if (const auto text_segment = named_number(text, pos, "TextSeg=")) {
    reply.segments = true;
    reply.values = {*text_segment};
    if (const auto data_segment = named_number(text, pos, ";DataSeg=")) {
      reply.values.push_back(*data_segment);
    }
  } else {
    return malformed();
  }
  if (pos != text.size()) warning(_("Target reported unsupported offsets: %s"), text.c_str());
  return reply;
}

}  // namespace

// Asks the stub where the program was loaded and relocates the symbol file to match. Segments are
// tried first if the file describes them, then the text, data and bss sections one by one.
void get_offsets() {
  objfile *file = symfile_objfile();
  if (!file) return;
  const long length = remote_exchange("qOffsets");
  const std::string text = get_remote_state_raw().buf;
  // An empty reply means the stub does not know the query, and the file stays where it is.
  if (length <= 0) return;
  if (text.starts_with('E')) {
    warning(_("Remote failure reply: %s"), text.c_str());
    return;
  }
  const offsets_reply reply = parse_offsets(text);
  // Starting from the current offsets keeps those of sections that the reply does not cover.
  std::vector<CORE_ADDR> offsets = file->section_offsets;
  const std::unique_ptr<symfile_segment_data> data = get_symfile_segment_data(file->oquv);
  bool use_sections = !reply.segments;
  if (data && data->num_segments() > 0) {
    std::vector<CORE_ADDR> bases;
    if (reply.segments) {
      bases = reply.values;
    } else {
      // Mapping needs addresses, while the section form gives displacements, so each is added to
      // the file's own base: base 0x10000 and offset 0x2000 give 0x12000.
      bases.push_back(data->segment_bases[0] + reply.values[0]);
      if (data->num_segments() > 1) bases.push_back(data->segment_bases[1] + reply.values[1]);
    }
    const int mapped = symfile_map_offsets_to_segments(file->oquv, *data, offsets, bases);
    // Segment addresses cannot be used as section offsets, so a failed mapping is final for them.
    // The section form falls through to the code below.
    if (mapped == 0 && reply.segments) {
      error(_("Can not handle qOffsets TextSeg response with this symbol file"));
    }
    if (mapped > 0) use_sections = false;
  }
  // Reached only with the section form, which guarantees that the second value exists.
  if (use_sections) {
    if (file->sect_index_text < 0) {
      internal_error(__FILE__, __LINE__, _("sect_index_text not initialized"));
    }
    if (file->sect_index_data < 0) {
      internal_error(__FILE__, __LINE__, _("sect_index_data not initialized"));
    }
    offsets[static_cast<size_t>(file->sect_index_text)] = reply.values[0];
    offsets[static_cast<size_t>(file->sect_index_data)] = reply.values[1];
    // A program may have no bss section, unlike text and data, whose indexes are required here.
    if (file->sect_index_bss >= 0) {
      offsets[static_cast<size_t>(file->sect_index_bss)] = reply.values[1];
    }
  }
  objfile_relocate(file, offsets);
}

void remote_check_symbols() {
  if (!remote_desc || packet_disabled(PACKET_qSymbol)) return;
  // Selects the current process first, so that a stub serving several asks on behalf of the right
  // one.
  if (remote_multi_process_p() && inferior_ptid != null_ptid) set_general_thread(inferior_ptid);
  std::string &buf = get_remote_state_raw().buf;
  // The empty query offers symbol lookup; the stub answers with the first name it wants, or with
  // "OK" when it wants none.
  long length = remote_exchange("qSymbol::");
  packet_ok(length, PACKET_qSymbol);
  // A stub that asks for ever is cut off: no program has that many symbols to look up.
  for (int asked = 0; length > 0 && buf.starts_with("qSymbol:") && asked < 100000; ++asked) {
    // Copied out of the shared buffer, because the next exchange overwrites it and the answer must
    // repeat the name.
    const std::string hex_name = buf.substr(8);
    std::string name(hex_name.size() / 2, '\0');
    // Two hex digits make one byte; the string is then cut to the bytes actually decoded.
    name.resize(hex2bin(hex_name, reinterpret_cast<unsigned char *>(name.data()), name.size()));
    const minimal_symbol *symbol = lookup_minimal_symbol(name, nullptr, nullptr);
    std::string answer = "qSymbol:";
    // For "main" at 0x8000 the answer is "qSymbol:8000:6d61696e". An unknown symbol leaves the
    // address empty, "qSymbol::6d61696e", so the stub can tell it from one at address 0.
    if (symbol) answer += hexnumstr(msymbol_address(symbol));
    answer += ":" + hex_name;
    length = remote_exchange(answer);
  }
}
