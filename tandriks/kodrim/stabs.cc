// The raw entries of stabs sections.

#include "formats/stab_entry.h"
#include "tandriks/kodrim/dump.h"

namespace {

// Ties a section of entries to the section that holds their strings.
struct stab_section_pair {
  std::string_view stabs_name;
  const char *strings_name;
};

constexpr stab_section_pair stab_section_pairs[] = {
    {".stab", ".stabstr"},
    {".stab.excl", ".stab.exclstr"},
    {".stab.index", ".stab.indexstr"},
    {"LC_SYMTAB.stabs", "LC_SYMTAB.stabstr"},
    {"$ZOX_SYMBOLS$", "$ZOX_STRINGS$"},
};

/// The name itself, or one of the numbered pieces that a link may split it into.
bool is_piece_of(std::string_view name, std::string_view whole) {
  // For ".stab" this accepts ".stab" and ".stab.1" but neither ".stabstr" nor ".stab.excl". The
  // digit test keeps the sections of one pair from being read with the strings of another.
  return consume(name, whole) && (name.empty() || (name[0] == '.' && is_digit(char_at(name, 1))));
}

std::optional<byte_vector> read_strings(const dump_object &object, const char *name) {
  if (quv_section *section = quv_get_section_by_name(object.file, name)) {
    return object.read_section(section);
  }
  object.out.printf(_("No %s section present\n\n"), name);
  return std::nullopt;
}

void print_stab_fields(const dump_object &object, int number, const stab_entry &stab) {
  output_buffer &out = object.out;
  out.printf("\n%-6d ", number);
  if (const char *name = quv_get_stab_name(stab.type)) {
    out.printf("%-6s", name);
  } else if (stab.type == N_UNDF) {
    out.put("HdrSym");
  } else {
    out.printf("%-6d", stab.type);
  }
  out.printf(" %-6d %-6d ", stab.other, stab.desc);
  object.print_vma(stab.value);
  out.printf(" %-6u", stab.string_index);
}

/// `next_unit_strings` is where the next unit's strings begin; it carries over between pieces.
void print_section_stabs(const dump_object &object, const char *name, byte_span stabs,
                         std::string_view strings, uint64_t &next_unit_strings) {
  output_buffer &out = object.out;
  out.printf(_("Contents of %s section:\n\n"), name);
  out.put("Symnum n_type n_othr n_desc n_value  n_strx String\n");
  // Until the first header is met, string indexes count from the start of the string section.
  uint64_t unit_strings = 0;
  int number = -1;  // The first entry is a header.
  // Bytes at the end that are too few for a whole entry are left out.
  for (byte_reader in = quv_reader(object.file, stabs); in.holds(stab_entry_size); ++number) {
    const stab_entry stab = read_stab_entry(in);
    print_stab_fields(object, number, stab);
    const uint64_t offset = unit_strings + stab.string_index;
    if (stab.type == N_UNDF) {
      // A header's value is the size of its unit's strings, so each unit begins where the one
      // before it ended. With header values of 100 and 60, the units begin at 0 and 100, and index
      // 5 in the second means byte 105. The next header, perhaps in a later piece, would begin its
      // unit at 160.
      unit_strings = std::exchange(next_unit_strings, next_unit_strings + stab.value);
    } else if (offset < strings.size()) {
      // If no terminator follows, `find` gives npos, and npos less the offset is still no shorter
      // than the rest of the text, so `substr` takes all that remains.
      out.put(' ').put(strings.substr(offset, strings.find('\0', offset) - offset));
    } else {
      // The star stands for a string index that lies beyond the string section.
      out.put(" *");
    }
  }
  out.put("\n\n");
}

void dump_stabs_section(const dump_object &object, const stab_section_pair &pair) {
  std::optional<byte_vector> strings;
  // This lives outside the loop because the pieces of a split section share one string section,
  // and a later piece goes on where the earlier one stopped.
  uint64_t next_unit_strings = 0;
  for (quv_section *section : quv_sections(object.file)) {
    if (!is_piece_of(section->name, pair.stabs_name)) continue;
    // The strings are looked for at the first matching section, so a file without such sections
    // gets no message about missing strings. Once read, they serve the remaining pieces.
    if (!strings) strings = read_strings(object, pair.strings_name);
    if (!strings) continue;
    if (const std::optional<byte_vector> stabs = object.read_section(section)) {
      print_section_stabs(object, section->name, *stabs, text_of(*strings), next_unit_strings);
    }
  }
}

}  // namespace

void dump_stabs(const dump_object &object) {
  for (const stab_section_pair &pair : stab_section_pairs) dump_stabs_section(object, pair);
}
