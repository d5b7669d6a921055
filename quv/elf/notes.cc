/*
 * Turns program headers into sections, and reads and writes ELF notes. The type of a header
 * selects a name stem or sends the header to the back end; with a stem, the segment becomes up to
 * two sections, one for its bytes in the file and one for the memory beyond them. A note segment
 * is also read and split into notes: an object file yields its build ID, while a core file passes
 * each note to `elfcore_grok_note`. The writer produces the layout that the parser expects.
 */
#include "quv/elf/notes.h"

#include "pallum/byte_writer.h"
#include "pallum/text.h"
#include "quv/core/io.h"
#include "quv/core/queries.h"

namespace {

constexpr size_t note_alignment = 4;

/// Null for a type that is left to the back end.
const char *segment_section_stem(uint32_t type) {
  switch (type) {
  case PT_NULL: return "null";
  case PT_LOAD: return "load";
  case PT_DYNAMIC: return "dynamic";
  case PT_INTERP: return "interp";
  case PT_NOTE: return "note";
  case PT_SHLIB: return "shlib";
  case PT_PHDR: return "phdr";
  case PT_GNU_EH_FRAME: return "eh_frame_hdr";
  case PT_GNU_STACK: return "stack";
  case PT_GNU_RELRO: return "relro";
  default: return nullptr;
  }
}

/// A section for the part of a segment that begins `start` bytes into it.
quv_section *make_segment_part(quv *file, const elf_internal_phdr &segment, const std::string &name,
                               quv_vma start) {
  // The name is copied into the file's pool because the caller's string is a temporary.
  quv_section *section = quv_make_section(file, quv_strdup(file, name));
  if (section == nullptr) return nullptr;
  section->vma = segment.p_vaddr + start;
  section->lma = segment.p_paddr + start;
  section->filepos = segment.p_offset + start;
  if (!(segment.p_flags & PF_W)) section->flags |= SEC_READONLY;
  if (segment.p_type == PT_LOAD) {
    section->flags |= (segment.p_flags & PF_X) ? SEC_ALLOC | SEC_CODE : SEC_ALLOC;
  }
  return section;
}

void read_object_note(quv *file, const elf_internal_note &note) {
  // The size counts the terminating NUL, as the name size of a note does, so the comparison covers
  // four bytes.
  constexpr std::string_view owner("GNU", sizeof "GNU");
  if (note.type == NT_GNU_BUILD_ID && text_of(note.namedata) == owner) {
    elf_tdata(file)->build_id.assign(note.descdata.begin(), note.descdata.end());
  }
}

}  // namespace

bool _quv_elf_make_section_from_phdr(quv *file, const elf_internal_phdr &segment, int index,
                                     const char *type_name) {
  // A load segment of index 2 with 0x1000 bytes in the file and 0x1800 in memory gives "load2a" of
  // 0x1000 bytes and "load2b" for the other 0x800. The letters appear only when both parts exist,
  // and an empty segment makes no section at all.
  const bool has_contents = segment.p_filesz > 0;
  const bool has_zeros = segment.p_memsz > segment.p_filesz;
  const auto name = [&](const char *part) {
    return string_printf("%s%d%s", type_name, index, has_contents && has_zeros ? part : "");
  };

  if (has_contents) {
    quv_section *section = make_segment_part(file, segment, name("a"), 0);
    if (section == nullptr) return false;
    section->flags |= segment.p_type == PT_LOAD ? SEC_HAS_CONTENTS | SEC_LOAD : SEC_HAS_CONTENTS;
    section->size = segment.p_filesz;
    section->alignment_power = quv_log2(segment.p_align);
  }
  if (has_zeros) {
    quv_section *section = make_segment_part(file, segment, name("b"), segment.p_filesz);
    if (section == nullptr) return false;
    // What a core file leaves out is not zero but unchanged: it is to be had from the program.
    const bool is_left_out = segment.p_type == PT_LOAD && file->format == quv_core;
    section->size = is_left_out ? 0 : segment.p_memsz - segment.p_filesz;
    // The lowest set bit of the address is the most alignment it can have. At 0x1800 that is
    // 0x800, hence power 11 if the segment asks for 0x1000. Address 0 has no set bit and takes the
    // segment's alignment, which is also the upper limit.
    const quv_vma natural = section->vma & -section->vma;
    section->alignment_power =
        quv_log2(natural == 0 || natural > segment.p_align ? segment.p_align : natural);
  }
  return true;
}

bool quv_section_from_phdr(quv *file, const elf_internal_phdr &header, int index) {
  const char *stem = segment_section_stem(header.p_type);
  if (stem == nullptr) return elf_backend(file).section_from_phdr(file, header, index, "proc");
  if (!_quv_elf_make_section_from_phdr(file, header, index, stem)) return false;
  if (header.p_type != PT_NOTE || header.p_filesz == 0) return true;
  const auto notes = quv_read_bytes(file, header.p_offset, header.p_filesz);
  return notes && elf_parse_notes(file, *notes, header.p_offset);
}

bool elf_parse_notes(quv *file, byte_span notes, file_ptr position) {
  // Three words come first, then name and descriptor, each padded to four bytes. With a name of 5
  // bytes and a descriptor of 20, the name fills 12 to 17, the descriptor 20 to 40, and the next
  // note starts at 40.
  for (byte_reader in = quv_reader(file, notes); !in.at_end(); in.align(note_alignment)) {
    const uint32_t name_size = in.u32();
    const uint32_t descriptor_size = in.u32();
    elf_internal_note note{.type = in.u32(), .namedata = in.bytes(name_size), .descdata = {}};
    in.align(note_alignment);
    // Counted from the start of the file, not of `notes`, so that a section can point at the
    // descriptor.
    note.descpos = position + in.position();
    note.descdata = in.bytes(descriptor_size);
    // One check covers all the reads above, and must precede any use of the note.
    if (in.overran()) return false;

    if (file->format == quv_object) read_object_note(file, note);
    if (file->format == quv_core && !elfcore_grok_note(file, note)) return false;
  }
  return true;
}

void elfcore_write_note(const quv *file, byte_vector &notes, const char *name, uint32_t type,
                        byte_span descriptor) {
  byte_writer out(notes, quv_byte_order(file));
  // The size includes the NUL: "CORE" gives 5, an empty name 1, and a null one 0 with no name
  // bytes written.
  out.u32(name ? std::string_view(name).size() + 1 : 0);
  out.u32(descriptor.size());
  out.u32(type);
  if (name != nullptr) out.c_string(name);
  out.align(note_alignment);
  out.bytes(descriptor);
  out.align(note_alignment);
}
