// The process notes of a MIPS core file, whose layouts depend on the ABI.

#include "quv/elf/notes.h"
#include "quv/mips/object.h"

namespace {

// Picks a note layout by the file's ABI, then stores the signal, process id, program and command
// from a core file's notes in the file's ELF data and exposes the registers as a ".reg"
// pseudosection. A note whose size is not exactly the layout's is refused before anything is read,
// which keeps the fixed offsets inside its bytes.
struct note_layouts {
  size_t status_size, pid_offset, registers_offset, registers_size;
  size_t information_size, program_offset;
};

// The command must end within the information note: here 32 + 16 + 80 = 128.
constexpr note_layouts o32_layouts = {256, 24, 72, 180, 128, 32};
constexpr note_layouts n32_layouts = {440, 24, 72, 360, 128, 32};
constexpr note_layouts n64_layouts = {480, 32, 112, 360, 136, 40};

constexpr size_t signal_offset = 12;
constexpr size_t program_size = 16;
constexpr size_t command_size = 80;  ///< The command follows the program.

const note_layouts &layouts_of(const quv *file) {
  if (mips_abi_64(file)) return n64_layouts;
  return mips_abi_n32(file) ? n32_layouts : o32_layouts;
}

}  // namespace

bool mips_elf_grok_prstatus(quv *file, const elf_internal_note &note) {
  const note_layouts &layout = layouts_of(file);
  if (note.descdata.size() != layout.status_size) return false;
  elf_tdata(file)->extras().core_signal = quv_get_16(file, &note.descdata[signal_offset]);
  elf_tdata(file)->extras().core_pid = quv_get_32(file, &note.descdata[layout.pid_offset]);
  // The registers stay where they are in the file, so the offset within the note is added to the
  // note's own file position.
  return _quv_elfcore_make_pseudosection(file, ".reg", layout.registers_size,
                                         note.descpos + layout.registers_offset);
}

bool mips_elf_grok_psinfo(quv *file, const elf_internal_note &note) {
  const note_layouts &layout = layouts_of(file);
  if (note.descdata.size() != layout.information_size) return false;
  elf_obj_tdata &elf = *elf_tdata(file);
  elf.extras().core_program = _quv_elfcore_strndup(file, note, layout.program_offset, program_size);

  // Some systems leave a space after the last argument.
  std::string_view command =
      _quv_elfcore_strndup(file, note, layout.program_offset + program_size, command_size);
  if (command.ends_with(' ')) command.remove_suffix(1);
  elf.extras().core_command = quv_strdup(file, command);
  return true;
}
