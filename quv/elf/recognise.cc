// Recognising ELF objects and core files.

#include <algorithm>
#include <array>

#include "pallum/process.h"
#include "quv/core/intl.h"
#include "quv/core/io.h"
#include "quv/elf/class.h"
#include "quv/elf/notes.h"
#include "quv/elf/sections.h"

namespace {

// The most headers that a file may claim to have.
constexpr uint32_t most_section_headers = 53687091;
constexpr uint32_t most_core_program_headers = 0x3ffffff;

bool wrong_format() { return quv_fail(quv_error_wrong_format); }

bool names_machine(const elf_backend_data &backend, int machine) {
  return machine == backend.elf_machine_code ||
         (machine != EM_NONE &&
          (machine == backend.elf_machine_alt1 || machine == backend.elf_machine_alt2));
}

bool is_generic(const quv *file) { return elf_backend(file).elf_machine_code == EM_NONE; }

/// A generic vector takes only the machines that no other vector of its class handles.
bool accepts_machine(const quv *file) {
  const int machine = elf_header(file).e_machine;
  if (names_machine(elf_backend(file), machine)) return true;
  return is_generic(file) && !quv_search_for_target([&](const quv_target *other) {
           return other->flavour == quv_target_elf_flavour &&
                  elf_backend(other).size_info->arch_size == elf_sizes(file).arch_size &&
                  names_machine(elf_backend(other), machine);
         });
}

/// A vector for no system in particular leaves a file to one that is for the file's system.
bool accepts_osabi(const quv *file) {
  const elf_internal_ehdr &header = elf_header(file);
  const int osabi = header.e_ident[EI_OSABI];
  if (is_generic(file) || osabi == elf_backend(file).elf_osabi) return true;
  return elf_backend(file).elf_osabi == ELFOSABI_NONE &&
         !quv_search_for_target([&](const quv_target *other) {
           return other->flavour == quv_target_elf_flavour &&
                  other->byteorder == file->xvec->byteorder &&
                  elf_backend(other).elf_osabi == osabi &&
                  names_machine(elf_backend(other), header.e_machine);
         });
}

/// Reads the file header and, if it is one for this vector, attaches the ELF data.
bool read_file_header(quv *file, quv_format format) {
  // Every vector's size record is one of the two classes' or a copy of one.
  std::array<quv_byte, std::max(_quv_elf32_size_info.sizeof_ehdr, _quv_elf64_size_info.sizeof_ehdr)>
      buffer;
  const size_t size = elf_sizes(file).sizeof_ehdr;
  // Where the stream holds the file, the header is taken where it lies, as every probe of a
  // format search would otherwise copy it.
  byte_span record;
  if (const std::optional<byte_span> held = quv_held_bytes(file, quv_tell(file), size)) {
    record = *held;
  } else if (quv_read(file, std::span(buffer).first(size))) {
    record = std::span(buffer).first(size);
  } else {
    return quv_get_error() != quv_error_system_call && wrong_format();
  }

  const elf_internal_ehdr header = elf_sizes(file).swap_ehdr_in(file, record);
  if (!elf_ident_matches(file, header)) return wrong_format();
  if (!file->xvec->_quv_set_format[format](file)) return false;
  elf_header(file) = header;
  return accepts_machine(file) || wrong_format();
}

bool set_architecture(quv *file) {
  return quv_default_set_arch_mach(file, elf_backend(file).arch, 0) || is_generic(file);
}

/// Whether the backend takes the file, by its header alone.
bool backend_takes(quv *file) {
  const auto hook = elf_backend(file).object_p;
  return hook == nullptr || hook(file);
}

bool backend_accepts(quv *file) { return backend_takes(file) || wrong_format(); }

std::optional<elf_internal_shdr> read_first_section_header(quv *file) {
  const auto record = quv_read_bytes(file, elf_header(file).e_shoff, elf_sizes(file).sizeof_shdr);
  if (!record) return std::nullopt;
  return elf_sizes(file).swap_shdr_in(file, *record);
}

/// Takes the counts that do not fit the file header from the first section header.
bool resolve_extended_numbering(quv *file, const elf_internal_shdr &first) {
  elf_internal_ehdr &header = elf_header(file);
  if (header.e_shnum == 0) {
    if (first.sh_size == 0 || first.sh_size > most_section_headers) return wrong_format();
    header.e_shnum = first.sh_size;
  }
  if (header.e_shstrndx == SHN_FILE_XINDEX) header.e_shstrndx = first.sh_link;
  if (header.e_phnum == PN_XNUM && first.sh_info != 0) header.e_phnum = first.sh_info;
  return true;
}

std::optional<quv_transient_bytes> read_section_header_table(quv *file) {
  const size_t count = elf_header(file).e_shnum;
  return quv_read_transient_bytes(file, elf_header(file).e_shoff,
                                  count * elf_sizes(file).sizeof_shdr);
}

/// The raw section headers, once the counts are settled.
std::optional<quv_transient_bytes> read_all_section_headers(quv *file) {
  // A file that gives its count in the file header has its first header read with the others.
  // Where that fails, the first is read alone, as for any file, so that the same error comes
  // first; the table is then read once more and fails the same way.
  if (elf_header(file).e_shnum != 0) {
    auto table = read_section_header_table(file);
    if (table) {
      const auto first =
          elf_sizes(file).swap_shdr_in(file, table->bytes().first(elf_sizes(file).sizeof_shdr));
      if (!resolve_extended_numbering(file, first)) return std::nullopt;
      return table;
    }
  }
  const auto first = read_first_section_header(file);
  if (!first || !resolve_extended_numbering(file, *first)) return std::nullopt;
  return read_section_header_table(file);
}

bool links_are_in_range(const elf_internal_shdr &header, uint32_t count) {
  const bool info_is_index = (header.sh_flags & SHF_INFO_LINK) || elf_is_reloc_header(header);
  return header.sh_link < count && (!info_is_index || header.sh_info < count);
}

bool can_be_paged(const quv *file, const elf_internal_shdr &header) {
  return header.sh_size == 0 || !(header.sh_flags & SHF_ALLOC) || header.sh_type == SHT_NOBITS ||
         (header.sh_addr - header.sh_offset) % elf_backend(file).minpagesize == 0;
}

/// The tables that a link reads once as it loads a relocatable file, as `read_section_headers`
/// finds them: those that follow one another are one, and those past the last room are kept.
struct tables_read_once {
  static constexpr size_t most = 32;
  std::array<quv_byte_range, most> ranges;
  size_t count = 0;

  void note(const elf_internal_shdr &header) {
    const unsigned type = header.sh_type;
    if (type != SHT_SYMTAB && type != SHT_REL && type != SHT_RELA) return;
    const auto offset = static_cast<ufile_ptr>(header.sh_offset);
    if (count != 0 && ranges[count - 1].offset + ranges[count - 1].size == offset) {
      ranges[count - 1].size += header.sh_size;
    } else if (count < most) {
      ranges[count++] = {offset, header.sh_size};
    }
  }
};

bool read_section_headers(quv *file, tables_read_once &tables, elf_header_survey &survey) {
  elf_internal_ehdr &file_header = elf_header(file);
  if (file_header.e_shoff == 0) return file_header.e_shstrndx == 0 || wrong_format();
  const auto table = read_all_section_headers(file);
  if (!table) return false;

  const elf_size_info &sizes = elf_sizes(file);
  const size_t count = file_header.e_shnum;
  auto &slots = elf_tdata(file)->elf_sect_ptr;
  auto &storage = elf_tdata(file)->header_storage;
  storage = elf_take_header_block(count);
  const std::span headers(storage.get(), count);
  // Every vector's size record is one of the two classes' or a copy of one.
  if (sizes.elfclass == ELFCLASS64) {
    elf_class<uint64_t>::swap_shdrs_in(file, table->bytes(), headers);
  } else {
    elf_class<uint32_t>::swap_shdrs_in(file, table->bytes(), headers);
  }
  const bool relocatable = file_header.e_type == ET_REL;
  for (unsigned index = 1; index < count; ++index) {
    const elf_internal_shdr &header = headers[index];
    if (!links_are_in_range(header, count)) return wrong_format();
    // Only a file with segments starts out paged.
    if ((file->flags & D_PAGED) && !can_be_paged(file, header)) file->flags &= ~D_PAGED;
    if (relocatable) tables.note(header);
    survey.note(header, index);
  }

  if (file_header.e_shstrndx >= count) {
    _quv_error_handler(_("warning: %s has a corrupt string table index - ignoring"),
                       file->filename);
    file_header.e_shstrndx = SHN_UNDEF;
  }
  // The slots live in the handle's pool with the sections' records, in the block set aside for
  // those, which are made only where the sections have names.
  const size_t slots_size = count * sizeof(elf_internal_shdr *);
  file->memory.reserve(file_header.e_shstrndx != SHN_UNDEF
                           ? slots_size + elf_pool_room_for_sections(file, headers, survey)
                           : slots_size);
  slots.place(quv_new_array<elf_internal_shdr *>(file, count));
  for (size_t index = 0; index < count; ++index) slots[index] = &headers[index];
  return true;
}

/// The section headers are read once, into records of their own, so the stream need not keep
/// their table; nor, where a link takes what it needs of them as it loads a relocatable file,
/// the tables of its symbols and relocations once it is loaded.
void give_up_section_header_table(quv *file, const tables_read_once &tables) {
  const elf_internal_ehdr &header = elf_header(file);
  if (header.e_shoff == 0) return;
  const quv_byte_range table{header.e_shoff, size_t{header.e_shnum} * elf_sizes(file).sizeof_shdr};
  quv_give_up_held_bytes(file, std::span(&table, 1), std::span(tables.ranges).first(tables.count));
}

bool read_program_headers(quv *file) {
  const elf_size_info &sizes = elf_sizes(file);
  const size_t count = elf_header(file).e_phnum;
  if (count == 0) return true;
  const auto table = quv_read_bytes(file, elf_header(file).e_phoff, count * sizes.sizeof_phdr);
  if (!table) return false;
  for (size_t offset = 0; offset < table->size(); offset += sizes.sizeof_phdr) {
    elf_tdata(file)->phdr.push_back(sizes.swap_phdr_in(file, byte_span(*table).subspan(offset)));
  }
  return true;
}

bool is_object_header(const quv *file) {
  const elf_internal_ehdr &header = elf_header(file);
  if (header.e_ident[EI_VERSION] != EV_CURRENT || header.e_type == ET_CORE) return false;
  if (header.e_shoff == 0) return header.e_type != ET_REL && header.e_shnum == 0;
  return header.e_shnum == 0 || header.e_shentsize == elf_sizes(file).sizeof_shdr;
}

bool read_object(quv *file) {
  if (!read_file_header(file, quv_object)) return false;
  if (!is_object_header(file) || !accepts_osabi(file)) return wrong_format();

  const elf_internal_ehdr &header = elf_header(file);
  if (header.e_type == ET_EXEC) file->flags |= EXEC_P;
  if (header.e_type == ET_DYN) file->flags |= DYNAMIC;
  if (header.e_phnum != 0) file->flags |= D_PAGED;

  tables_read_once tables;
  elf_header_survey survey;
  if (!set_architecture(file) || !read_section_headers(file, tables, survey) ||
      !read_program_headers(file)) {
    return false;
  }
  // A vector that turns the file away leaves the table for the next to be asked. Its backend
  // looks only at the header, and so is asked before the sections are made; a file that fails
  // both ways still fails as its sections do.
  const bool taken = backend_takes(file);
  if (taken) give_up_section_header_table(file, tables);
  if (header.e_shstrndx != SHN_UNDEF && !_quv_elf_make_sections(file, survey)) return false;
  if (!taken) return wrong_format();
  file->start_address = header.e_entry;
  return true;
}

void warn_if_truncated(quv *file) {
  quv_size_type expected = 0;
  for (const elf_internal_phdr &segment : elf_tdata(file)->phdr) {
    if (segment.p_filesz != 0) expected = std::max(expected, segment.p_offset + segment.p_filesz);
  }
  const ufile_ptr found = quv_get_size(file);
  if (found != 0 && found < expected) {
    _quv_error_handler(_("Warning: %B is truncated: expected core file size >= %lu, found: %lu."),
                       file, expected, found);
  }
}

bool read_core(quv *file) {
  if (!read_file_header(file, quv_core)) return false;
  elf_internal_ehdr &header = elf_header(file);
  if (header.e_type != ET_CORE || header.e_phoff == 0 ||
      header.e_phentsize != elf_sizes(file).sizeof_phdr) {
    return wrong_format();
  }
  if (header.e_shoff != 0 && header.e_phnum == PN_XNUM) {
    const auto first = read_first_section_header(file);
    if (!first) return false;
    if (first->sh_info != 0) header.e_phnum = first->sh_info;
  }
  if (header.e_phnum > most_core_program_headers) return wrong_format();

  // The notes are read for the machine, so that is settled first.
  if (!read_program_headers(file) || !set_architecture(file) || !backend_accepts(file)) {
    return false;
  }
  int index = 0;
  for (const elf_internal_phdr &segment : elf_tdata(file)->phdr) {
    if (!quv_section_from_phdr(file, segment, index++)) return false;
  }
  warn_if_truncated(file);
  file->start_address = header.e_entry;
  return true;
}

}  // namespace

bool elf_ident_matches(const quv *file, const elf_internal_ehdr &header) {
  const auto &ident = header.e_ident;
  return ident[EI_MAG0] == ELFMAG0 && ident[EI_MAG1] == ELFMAG1 && ident[EI_MAG2] == ELFMAG2 &&
         ident[EI_MAG3] == ELFMAG3 && ident[EI_CLASS] == elf_sizes(file).elfclass &&
         ident[EI_DATA] == (quv_big_endian(file) ? ELFDATA2MSB : ELFDATA2LSB);
}

const quv_target *quv_elf_object_p(quv *file) { return read_object(file) ? file->xvec : nullptr; }

const quv_target *quv_elf_core_file_p(quv *file) { return read_core(file) ? file->xvec : nullptr; }

const char *quv_elf_core_file_failing_command(quv *core) {
  return elf_tdata(core)->extras().core_command;
}

int quv_elf_core_file_failing_signal(quv *core) { return elf_tdata(core)->extras().core_signal; }

bool quv_elf_core_file_matches_executable_p(quv *core, quv *executable) {
  if (core->xvec != executable->xvec) return quv_fail(quv_error_system_call);
  const char *program = elf_tdata(core)->extras().core_program;
  const std::string_view path = executable->filename;
  return program == nullptr || path.substr(path.rfind('/') + 1) == program;
}
