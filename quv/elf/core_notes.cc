// The notes that the core files of the various systems hold.

#include <cstdlib>

#include "pallum/text.h"
#include "quv/elf/notes.h"

namespace {

constexpr unsigned word_alignment_power = 2;

/// The register sets of the notes that are named "LINUX".
struct register_note {
  uint32_t type;
  const char *section;
};
constexpr register_note linux_register_notes[] = {
    {0x100, ".reg-ppc-vmx"},
    {0x102, ".reg-ppc-vsx"},
    {0x300, ".reg-s390-high-gprs"},
    {0x46e62b7f, ".reg-xfp"},
};

/// Where a process-information note has its fields.
struct process_layout {
  size_t signal, pid, command;
};
constexpr size_t longest_command = 31;

/// The thread of the last QNX status note, to which the register notes after it belong.
long current_qnx_thread = 1;

quv_section *make_section(quv *file, std::string_view name, quv_size_type size, file_ptr position,
                          unsigned alignment_power) {
  quv_section *section =
      quv_make_section_anyway_with_flags(file, quv_strdup(file, name), SEC_HAS_CONTENTS);
  if (section == nullptr) return nullptr;
  section->size = size;
  section->filepos = position;
  section->alignment_power = alignment_power;
  return section;
}

/// Gives a thread's section a second, plain name unless another thread's has it.
bool elfcore_maybe_make_sect(quv *file, const char *name, const quv_section *model) {
  if (model == nullptr) return false;
  return quv_get_section_by_name(file, name) != nullptr ||
         make_section(file, name, model->size, model->filepos, model->alignment_power) != nullptr;
}

class note_reader {
public:
  note_reader(quv *file, const elf_internal_note &note)
      : file_(file), elf_(*elf_tdata(file)), note_(note),
        name_(quv_reader(file, note.namedata).padded_string(note.namedata.size())) {}

  bool read() {
    if (name_.starts_with("NetBSD-CORE")) return read_netbsd();
    if (name_.starts_with("OpenBSD")) return read_openbsd();
    if (name_.starts_with("QNX")) return read_qnx();
    if (name_.starts_with("SPU/")) return whole(name_.substr(0, note_.namedata.size() - 1), 1);
    return read_standard();
  }

private:
  byte_reader at(size_t offset) const { return {note_.descdata, quv_byte_order(file_), offset}; }

  quv_section *whole(std::string_view name, unsigned alignment_power = word_alignment_power) const {
    return make_section(file_, name, note_.descdata.size(), note_.descpos, alignment_power);
  }
  bool address_aligned(const char *name) const {
    return whole(name, elf_sizes(file_).log_file_align);
  }
  bool pseudo(const char *name) const {
    return _quv_elfcore_make_pseudosection(file_, name, note_.descdata.size(), note_.descpos);
  }

  /// False, with nothing read, for a note that is too short.
  bool read_process(const process_layout &layout) const {
    if (!at(layout.command).holds(1)) return false;
    elf_.extras().core_signal = at(layout.signal).u32();
    elf_.extras().core_pid = at(layout.pid).u32();
    elf_.extras().core_command =
        _quv_elfcore_strndup(file_, note_, layout.command, longest_command);
    return true;
  }

  bool read_netbsd() const {
    enum : uint32_t { procinfo = 1, registers = 33, float_registers = 35 };
    if (const size_t sign = name_.find('@'); sign != name_.npos) {
      elf_.extras().core_lwpid = strtol(std::string(name_.substr(sign + 1)).c_str(), nullptr, 10);
    }
    // These two number their machine-dependent notes from one lower.
    const quv_architecture arch = quv_get_arch(file_);
    const uint32_t shift = arch == quv_arch_sparc || arch == quv_arch_alpha;
    if (note_.type == procinfo) {
      return !read_process({.signal = 0x08, .pid = 0x50, .command = 0x7c}) ||
             pseudo(".note.netbsdcore.procinfo");
    }
    if (note_.type + shift == registers) return pseudo(".reg");
    return note_.type + shift != float_registers || pseudo(".reg2");
  }

  bool read_openbsd() const {
    enum : uint32_t { procinfo = 10, auxv, registers = 20, float_registers, extended, cookie };
    switch (note_.type) {
    case procinfo: read_process({.signal = 0x08, .pid = 0x20, .command = 0x48}); return true;
    case auxv: return address_aligned(".auxv");
    case registers: return pseudo(".reg");
    case float_registers: return pseudo(".reg2");
    case extended: return pseudo(".reg-xfp");
    case cookie: return address_aligned(".wcookie");
    default: return true;
    }
  }

  bool read_qnx_status() const {
    constexpr uint32_t is_current_thread = 0x80;
    byte_reader in = at(0);
    const uint32_t pid = in.u32();
    const uint32_t thread = in.u32();
    const uint32_t flags = in.u32();
    in.skip(2);
    const int signal = in.s16();
    if (in.overran()) return true;

    elf_.extras().core_pid = pid;
    current_qnx_thread = thread;
    if (signal > 0) elf_.extras().core_signal = signal;
    if (signal > 0 || (flags & is_current_thread)) elf_.extras().core_lwpid = thread;
    return elfcore_maybe_make_sect(
        file_, ".qnx_core_status",
        whole(string_printf(".qnx_core_status/%ld", current_qnx_thread)));
  }

  /// Here the plain name goes to the current thread, not to the first.
  bool read_qnx_registers(const char *name) const {
    const quv_section *section = whole(string_printf("%s/%ld", name, current_qnx_thread));
    return current_qnx_thread == elf_.extras().core_lwpid
               ? elfcore_maybe_make_sect(file_, name, section)
               : section != nullptr;
  }

  bool read_qnx() const {
    enum : uint32_t { information = 7, status, registers, float_registers };
    switch (note_.type) {
    case information: return pseudo(".qnx_core_info");
    case status: return read_qnx_status();
    case registers: return read_qnx_registers(".reg");
    case float_registers: return read_qnx_registers(".reg2");
    default: return true;
    }
  }

  bool read_win32() const {
    enum : uint32_t { process = 1, thread, module };
    constexpr size_t context_offset = 12, context_size = 716;
    if (!name_.starts_with("win32") || !at(context_offset).holds(context_size)) return true;

    byte_reader in = at(0);
    const uint32_t kind = in.u32();
    const long module_base = in.u32();
    const long id = in.u32();
    if (kind == process) {
      elf_.extras().core_pid = id;
      elf_.extras().core_signal = in.u32();
    } else if (kind == thread) {
      const quv_section *section =
          make_section(file_, string_printf(".reg/%ld", id), context_size,
                       note_.descpos + context_offset, word_alignment_power);
      return id != 0 ? elfcore_maybe_make_sect(file_, ".reg", section) : section != nullptr;
    } else if (kind == module) {
      return whole(string_printf(".module/%08lx", module_base));
    }
    return true;
  }

  bool read_standard() const {
    const elf_backend_data &backend = elf_backend(file_);
    switch (note_.type) {
    case NT_PRSTATUS:
      if (backend.grok_prstatus) backend.grok_prstatus(file_, note_);
      return true;
    case NT_PRPSINFO:
    case NT_PSINFO:
      if (backend.grok_psinfo) backend.grok_psinfo(file_, note_);
      return true;
    case NT_FPREGSET: return pseudo(".reg2");
    case NT_AUXV: return address_aligned(".auxv");
    case NT_WIN32PSTATUS: return read_win32();
    }
    if (name_ != "LINUX" || note_.namedata.size() != name_.size() + 1) return true;
    for (const register_note &registers : linux_register_notes) {
      if (registers.type == note_.type) return pseudo(registers.section);
    }
    return true;
  }

  quv *file_;
  elf_obj_tdata &elf_;
  const elf_internal_note &note_;
  std::string_view name_;
};

}  // namespace

bool elfcore_grok_note(quv *file, const elf_internal_note &note) {
  return note_reader(file, note).read();
}

bool _quv_elfcore_make_pseudosection(quv *file, const char *name, quv_size_type size,
                                     file_ptr position) {
  const elf_obj_tdata &elf = *elf_tdata(file);
  const int thread = (static_cast<unsigned>(elf.extras().core_lwpid) << 16) + elf.extras().core_pid;
  return elfcore_maybe_make_sect(file, name,
                                 make_section(file, string_printf("%s/%d", name, thread), size,
                                              position, word_alignment_power));
}

const char *_quv_elfcore_strndup(quv *file, const elf_internal_note &note, size_t offset,
                                 size_t size) {
  byte_reader in(note.descdata, quv_byte_order(file), offset);
  return quv_strdup(file, in.padded_string(std::min(size, in.remaining())));
}

bool elfcore_write_register_note(const quv *file, byte_vector &notes, std::string_view section,
                                 byte_span registers) {
  if (section == ".reg2") {
    elfcore_write_note(file, notes, "CORE", NT_FPREGSET, registers);
    return true;
  }
  for (const register_note &note : linux_register_notes) {
    if (section != note.section) continue;
    elfcore_write_note(file, notes, "LINUX", note.type, registers);
    return true;
  }
  return false;
}
