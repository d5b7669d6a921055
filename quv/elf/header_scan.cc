// What each kind of section header means to the reader.

#include "quv/elf/header_scan.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "pallum/process.h"
#include "pallum/scope.h"
#include "quv/core/intl.h"
#include "quv/core/io.h"
#include "quv/elf/sections.h"

namespace {

/// No sound file makes one header wait for more than a few others.
constexpr int deepest_dependency = 32;

bool is_symbol_table(const elf_internal_shdr &header) {
  return header.sh_type == SHT_SYMTAB || header.sh_type == SHT_DYNSYM;
}

/// Chains the users of each string table, the first time a table's use is not plain from the
/// symbol tables read before it: most files never need the chains.
void chain_string_table_users(const quv *file, elf_header_scan &scan) {
  if (std::exchange(scan.users_chained, true)) return;
  const auto &headers = elf_tdata(file)->elf_sect_ptr;
  // Taken from the last header back, so that each chain of users comes out in index order.
  for (unsigned index = headers.size(); index-- > 1;) {
    const elf_internal_shdr &header = *headers[index];
    if (headers[header.sh_link]->sh_type == SHT_STRTAB) {
      elf_header_scan::header_state &table = scan.headers[header.sh_link];
      scan.headers[index].next_user = std::exchange(table.first_user, index);
    }
  }
}

/// One header being handled.
class header_reader {
public:
  header_reader(quv *file, unsigned index, const char *name)
      : file_(file), elf_(*elf_tdata(file)), index_(index), name_(name) {}

  bool read();
  /// For a header of SHT_REL or SHT_RELA.
  bool read_relocations() const;
  /// Makes a relocation header that serves no section of its own into a section.
  bool make_relocation_section() const;

private:
  elf_internal_shdr &header() const { return at(index_); }
  elf_internal_shdr &at(unsigned index) const { return *elf_.elf_sect_ptr[index]; }
  bool make_section() const {
    return _quv_elf_make_section_from_shdr(file_, header(), name_, index_);
  }

  /// Makes `home` the header of this index.
  void move_to(elf_internal_shdr &home) const {
    home = header();
    elf_.elf_sect_ptr[index_] = &home;
  }
  /// A file holds at most one table of each kind: a second one would take the place of the first
  /// under the relocations and symbols already read against it, so it makes the file unreadable.
  bool record_table(unsigned &recorded_index, elf_internal_shdr &home) const {
    if (recorded_index != 0 && recorded_index != index_) return false;
    recorded_index = index_;
    move_to(home);
    return true;
  }
  bool read_version_section(unsigned &recorded_index, elf_internal_shdr &copy) const {
    recorded_index = index_;
    copy = header();
    return make_section();
  }
  bool is_linked_from(unsigned table) const { return table != 0 && at(table).sh_link == index_; }

  bool read_dynamic() const;
  bool read_symbol_table() const;
  bool read_dynamic_symbol_table() const;
  bool read_string_table() const;
  /// Makes the relocations of this header, `count` of them, those of `target`.
  bool attach_relocations(quv_section *target, quv_size_type count) const;
  bool read_group() const;
  bool read_other() const;

  quv *file_;
  elf_obj_tdata &elf_;
  unsigned index_;
  const char *name_;
};

bool header_reader::read() {
  switch (header().sh_type) {
  case SHT_NULL:
  case SHT_SHLIB: return true;
  case SHT_PROGBITS:
  case SHT_NOBITS:
  case SHT_HASH:
  case SHT_NOTE:
  case SHT_INIT_ARRAY:
  case SHT_FINI_ARRAY:
  case SHT_PREINIT_ARRAY:
  case SHT_GNU_HASH:
  case SHT_GNU_LIBLIST: return make_section();
  case SHT_DYNAMIC: return read_dynamic();
  case SHT_SYMTAB: return read_symbol_table();
  case SHT_DYNSYM: return read_dynamic_symbol_table();
  case SHT_SYMTAB_SHNDX: return record_table(elf_.symtab_shndx_section, elf_.symtab_shndx_hdr());
  case SHT_STRTAB: return read_string_table();
  case SHT_REL:
  case SHT_RELA: return read_relocations();
  case SHT_GNU_verdef: return read_version_section(elf_.dynverdef_section, elf_.dynverdef_hdr());
  case SHT_GNU_verneed: return read_version_section(elf_.dynverref_section, elf_.dynverref_hdr());
  case SHT_GNU_versym:
    return header().sh_entsize == ELF_VERSYM_SIZE &&
           read_version_section(elf_.dynversym_section, elf_.dynversym_hdr());
  case SHT_GROUP: return read_group();
  default: return read_other();
  }
}

bool header_reader::read_dynamic() const {
  if (at(header().sh_link).sh_type != SHT_STRTAB) {
    // Some producers get the link wrong; the dynamic symbols use the same strings.
    if (const unsigned table = elf_.header_scan->survey.first_dynamic_symbol_table) {
      header().sh_link = at(table).sh_link;
    }
  }
  return make_section();
}

bool header_reader::read_symbol_table() const {
  if (header().sh_entsize != elf_sizes(file_).sizeof_sym ||
      header().sh_info > elf_entry_count(header())) {
    return false;
  }
  if (!record_table(elf_.symtab_section, elf_.symtab_hdr)) return false;
  file_->flags |= HAS_SYMS;
  if ((header().sh_flags & SHF_ALLOC) && (file_->flags & DYNAMIC) && !make_section()) return false;

  if (is_linked_from(elf_.symtab_shndx_section)) return true;
  if (elf_.header_scan->survey.extended_index_table_count == 0) return true;
  const unsigned count = elf_numsections(file_);
  for (unsigned step = 1; step < count; ++step) {
    const unsigned other = (index_ + step) % count;
    if (at(other).sh_type == SHT_SYMTAB_SHNDX && is_linked_from(other)) {
      return quv_section_from_shdr(file_, other);
    }
  }
  return true;
}

bool header_reader::read_dynamic_symbol_table() const {
  if (header().sh_entsize != elf_sizes(file_).sizeof_sym) return false;
  if (!record_table(elf_.dynsymtab_section, elf_.dynsymtab_hdr())) return false;
  file_->flags |= HAS_SYMS;
  return make_section();
}

bool header_reader::read_string_table() const {
  if (index_ == elf_.elf_header.e_shstrndx) {
    move_to(elf_.shstrtab_hdr);
    return true;
  }

  // What the table is for shows only once a symbol table that uses it has been seen.
  const auto is_claimed = [&] {
    return is_linked_from(elf_.symtab_section) || is_linked_from(elf_.dynsymtab_section);
  };
  if ((elf_.symtab_section == 0 || elf_.dynsymtab_section == 0) && !is_claimed()) {
    chain_string_table_users(file_, *elf_.header_scan);
    const auto &headers = elf_.header_scan->headers;
    for (unsigned user = headers[index_].first_user; user != 0; user = headers[user].next_user) {
      if (is_claimed()) break;
      if (user == index_ || !quv_section_from_shdr(file_, user)) return false;
    }
  }

  if (is_linked_from(elf_.symtab_section)) {
    move_to(elf_.strtab_hdr);
    return true;
  }
  if (is_linked_from(elf_.dynsymtab_section)) move_to(elf_.dynstrtab_hdr());
  return make_section();
}

bool header_reader::make_relocation_section() const {
  ++elf_.header_scan->relocation_sections;
  return make_section();
}

bool header_reader::read_relocations() const {
  const elf_size_info &sizes = elf_sizes(file_);
  elf_internal_shdr &relocs = header();
  if (relocs.sh_entsize != (relocs.sh_type == SHT_REL ? sizes.sizeof_rel : sizes.sizeof_rela)) {
    return false;
  }
  // The count sizes what a link sets aside for the relocations before it reads one of them.
  if (!quv_file_holds(file_, relocs.sh_offset, relocs.sh_size)) return false;
  if (relocs.sh_link >= elf_numsections(file_)) {
    _quv_error_handler(_("%B: invalid link %lu for reloc section %s (index %u)"), file_,
                       static_cast<unsigned long>(relocs.sh_link), name_, index_);
    return make_relocation_section();
  }

  const elf_header_survey &survey = elf_.header_scan->survey;
  if (!elf_is_linked(file_) && !is_symbol_table(at(relocs.sh_link)) &&
      survey.symbol_table_count == 1) {
    relocs.sh_link = survey.first_symbol_table;
  }
  if (is_symbol_table(at(relocs.sh_link)) && !quv_section_from_shdr(file_, relocs.sh_link)) {
    return false;
  }

  // Only relocations of one section against the main symbol table can be attached to that section.
  if (elf_.symtab_section == 0 || relocs.sh_link != elf_.symtab_section || relocs.sh_info == 0 ||
      elf_is_reloc_header(at(relocs.sh_info))) {
    return make_relocation_section();
  }
  if (!quv_section_from_shdr(file_, relocs.sh_info)) return false;
  quv_section *target = quv_section_from_elf_index(file_, relocs.sh_info);
  if (target == nullptr) return false;
  const quv_size_type count = elf_entry_count(relocs);
  if (count > INT32_MAX) return false;
  return attach_relocations(target, count);
}

bool header_reader::attach_relocations(quv_section *target, quv_size_type count) const {
  elf_section_data &data = *elf_data(target);
  // A second header is taken only after a first with relocations, which stays; until then the
  // section's relocations are those of this header alone.
  quv_size_type relocations = count;
  if (data.rel_hdr == nullptr) {
    elf_.elf_sect_ptr[index_] = data.rel_hdr = quv_new<elf_internal_shdr>(file_, header());
  } else if (elf_entry_count(*data.rel_hdr) == 0) {
    move_to(*data.rel_hdr);
  } else if (elf_rare_data(data).rel_hdr2 == nullptr) {
    elf_rare_data_to_write(target).rel_hdr2 = &header();
    ++elf_.header_scan->second_reloc_tables;
    relocations += elf_entry_count(*data.rel_hdr);
  } else {
    // A section has room for two relocation sections, one of each form; a third would drop one.
    return false;
  }
  target->reloc_count = relocations;
  target->flags |= SEC_RELOC;
  target->rel_filepos = header().sh_offset;
  if (header().sh_size != 0) target->use_rela_p = header().sh_type == SHT_RELA;
  file_->flags |= HAS_RELOC;
  return true;
}

bool header_reader::read_group() const {
  if (!elf_is_valid_group_header(header()) || !make_section()) return false;
  elf_adopt_group_members(file_, header().quv_section, index_);
  return true;
}

bool header_reader::read_other() const {
  const elf_backend_data &backend = elf_backend(file_);
  const uint32_t type = header().sh_type;
  if (type == SHT_GNU_ATTRIBUTES || type == backend.obj_attrs_section_type) {
    if (!make_section()) return false;
    _quv_elf_parse_attributes(file_, header());
    return true;
  }
  if (backend.section_from_shdr(file_, header(), name_, index_)) return true;

  const char *complaint;
  if (type >= SHT_LOUSER) {
    if (!(header().sh_flags & SHF_ALLOC)) return make_section();
    complaint =
        _("%B: don't know how to handle allocated, application specific section `%s' [0x%8x]");
  } else if (type >= SHT_LOPROC) {
    complaint = _("%B: don't know how to handle processor specific section `%s' [0x%8x]");
  } else if (type >= SHT_LOOS) {
    if (!(header().sh_flags & SHF_OS_NONCONFORMING)) return make_section();
    complaint = _("%B: don't know how to handle OS specific section `%s' [0x%8x]");
  } else {
    complaint = _("%B: don't know how to handle section `%s' [0x%8x]");
  }
  _quv_error_handler(complaint, file_, name_, type);
  return false;
}

/// Relocations made sections of their own are debugging information when their section is.
void mark_debugging_relocations(quv *file) {
  for (quv_section *section : quv_sections(file)) {
    const elf_internal_shdr &header = elf_data(section)->this_hdr;
    if (!elf_is_reloc_header(header) || header.sh_info == 0) continue;
    if (const quv_section *target = quv_section_from_elf_index(file, header.sh_info)) {
      section->flags |= target->flags & SEC_DEBUGGING;
    }
  }
}

bool resolve_link_order(quv *file, quv_section *section) {
  elf_section_data &data = *elf_data(section);
  if (!(data.this_hdr.sh_flags & SHF_LINK_ORDER)) return true;
  if (data.this_hdr.sh_link == 0) {
    elf_warn_of_missing_link(file, section);
    return true;
  }
  if (quv_section *linked = quv_section_from_elf_index(file, data.this_hdr.sh_link)) {
    elf_rare_data_to_write(section).linked_to = linked;
    return true;
  }
  _quv_error_handler(_("%B: sh_link [%d] in section `%A' is incorrect"), file, section,
                     data.this_hdr.sh_link);
  return false;
}

/// `elf_header_name`, in line in the loop over an input's headers, which asks it of nearly every
/// one.
[[gnu::always_inline]] inline const char *header_name(quv *file, const elf_internal_shdr &header) {
  const unsigned names = elf_header(file).e_shstrndx;
  if (const char *name = elf_string_from_read_table(file, names, header.sh_name)) return name;
  return quv_elf_string_from_elf_section(file, names, header.sh_name);
}

/// The names of an input's sections, as the loop over its headers asks them: once the table of
/// names is read, each name in it is found there at once. (The same table read again, as happens
/// where it is also a section, holds the same bytes.)
class section_names {
public:
  const char *of(quv *file, const elf_internal_shdr &header) {
    if (header.sh_name != 0 && header.sh_name < read_.size()) return read_.data() + header.sh_name;
    const char *name = header_name(file, header);
    if (name != nullptr && read_.empty()) read_ = table_as_read(file);
    return name;
  }

private:
  static std::string_view table_as_read(const quv *file) {
    const elf_internal_shdr &table = *elf_tdata(file)->elf_sect_ptr[elf_header(file).e_shstrndx];
    if (table.contents == nullptr) return {};
    return {reinterpret_cast<const char *>(table.contents), static_cast<size_t>(table.sh_size)};
  }

  std::string_view read_;
};

// The blocks of headers are freed without their headers being destroyed.
static_assert(std::is_trivially_copyable_v<elf_internal_shdr>);

/// The index of the header that `header` points at in a block of `count`, or SIZE_MAX.
size_t index_in_block(const elf_internal_shdr *block, size_t count,
                      const elf_internal_shdr *header) {
  const uintptr_t offset = reinterpret_cast<uintptr_t>(header) - reinterpret_cast<uintptr_t>(block);
  return offset < count * sizeof(elf_internal_shdr) ? offset / sizeof(elf_internal_shdr) : SIZE_MAX;
}

/// Blocks of headers are made for a whole number of these, so that the one given back serves a
/// next file of a few more headers.
constexpr size_t header_block_step = 64;

struct spare_header_block {
  std::unique_ptr<elf_internal_shdr, elf_free_block> block;
  size_t capacity = 0;
  /// The block last taken, and how many headers it has room for.
  const elf_internal_shdr *taken = nullptr;
  size_t taken_capacity = 0;
};

spare_header_block &spare_headers() {
  static thread_local spare_header_block spare;
  return spare;
}

/// Once the scan is over the headers have moved into the records of their sections or into the
/// handle's table records. The few others go, in index order, to the handle's pool, and the block
/// read from the file is given back.
void give_back_header_table(quv *file) {
  elf_obj_tdata &elf = *elf_tdata(file);
  const elf_internal_shdr *const block = elf.header_storage.get();
  if (block == nullptr) return;
  const size_t count = elf.elf_sect_ptr.size();
  // A slot that still points into the block points at the header read for its own index: a
  // header that moves takes its slot with it, and no slot is ever pointed at another's.
  for (size_t index = 0; index < count; ++index) {
    elf_internal_shdr *&slot = elf.elf_sect_ptr[index];
    if (slot == block + index) slot = quv_new<elf_internal_shdr>(file, *slot);
  }
  // A second relocation header is the one read for its index, whose slot has just moved.
  if (elf.header_scan->second_reloc_tables != 0) {
    for (quv_section *section : quv_sections(file)) {
      elf_section_rare_data *rare = elf_data(section)->rare;
      if (rare == nullptr || rare->rel_hdr2 == nullptr) continue;
      elf_internal_shdr *&second = rare->rel_hdr2;
      if (const size_t index = index_in_block(block, count, second); index != SIZE_MAX) {
        second = elf.elf_sect_ptr[index];
      }
    }
  }
  spare_header_block &spare = spare_headers();
  const size_t capacity = block == spare.taken ? spare.taken_capacity : count;
  if (capacity >= spare.capacity) {
    spare.block = std::move(elf.header_storage);
    spare.capacity = capacity;
  } else {
    elf.header_storage.reset();
  }
}

}  // namespace

const char *elf_header_name(quv *file, const elf_internal_shdr &header) {
  return header_name(file, header);
}

bool elf_read_section_header(quv *file, unsigned index) {
  elf_header_scan &scan = *elf_tdata(file)->header_scan;
  const depth_guard guard(scan.depth, deepest_dependency);
  const char *name = elf_header_name(file, *elf_tdata(file)->elf_sect_ptr[index]);
  return !guard.exceeded() && name != nullptr && header_reader(file, index, name).read();
}

elf_header_scan::elf_header_scan(size_t count, const elf_header_survey &survey) : survey(survey) {
  static_assert(std::is_trivially_destructible_v<header_state>);
  if (count <= few_headers) {
    // A state starts all zero, and as an aggregate comes to life in bytes set so.
    static_assert(header_state{}.begun == false && header_state{}.first_user == 0 &&
                  header_state{}.next_user == 0);
    std::memset(few_, 0, count * sizeof(header_state));
    headers = std::span(std::launder(reinterpret_cast<header_state *>(few_)), count);
  } else {
    many_.resize(count);
    headers = many_;
  }
}

size_t elf_pool_room_for_sections(const quv *file, std::span<const elf_internal_shdr> headers,
                                  const elf_header_survey &survey) {
  // What the pool keeps to the end: the sections with their data, and what a link adds, the
  // relocations and local symbols it keeps and the links of the global symbols. What a link
  // keeps beyond a chunk's worth is taken in blocks of its own sizes anyway, so that part of the
  // guess goes no further.
  const elf_obj_tdata &elf = *elf_tdata(file);
  size_t sections = survey.sections;
  const unsigned names = elf.elf_header.e_shstrndx;
  const auto is_string_table = [&](unsigned index) {
    return index < headers.size() && headers[index].sh_type == SHT_STRTAB;
  };
  // Counted among the sections, with the table of the section names; nor are the strings of the
  // first symbol table a section.
  if (is_string_table(names)) --sections;
  const unsigned symbol_strings = survey.first_ordinary_symbol_table != 0
                                      ? headers[survey.first_ordinary_symbol_table].sh_link
                                      : 0;
  if (symbol_strings != names && is_string_table(symbol_strings)) --sections;
  // Room too for the null header, which stays in the pool (see `give_back_header_table`), and
  // for those of relocations, which their sections keep. The few small records that a link
  // hangs on each input have no size the headers tell: they run over into a small chunk.
  return sections * elf.section_pool_size +
         (survey.relocation_headers + 1) * sizeof(elf_internal_shdr) +
         std::min(survey.link_records, objalloc::small_chunk_space);
}

std::unique_ptr<elf_internal_shdr, elf_free_block> elf_take_header_block(size_t count) {
  spare_header_block &spare = spare_headers();
  if (spare.block && spare.capacity >= count) {
    spare.taken = spare.block.get();
    spare.taken_capacity = std::exchange(spare.capacity, 0);
    return std::move(spare.block);
  }
  const size_t capacity = (count / header_block_step + 1) * header_block_step;
  const size_t size = capacity * sizeof(elf_internal_shdr);
  std::unique_ptr<elf_internal_shdr, elf_free_block> block(
      xallocate(size, [size] { return static_cast<elf_internal_shdr *>(std::malloc(size)); }));
  spare.taken = block.get();
  spare.taken_capacity = capacity;
  return block;
}

bool _quv_elf_make_sections(quv *file, const elf_header_survey &survey) {
  elf_header_scan scan(elf_numsections(file), survey);
  scan.headers[SHN_UNDEF].begun = true;
  const scoped_restore attached(elf_tdata(file)->header_scan, &scan);
  quv_set_error(quv_error_wrong_format);  // What a failure means unless it says otherwise.
  const auto &headers = elf_tdata(file)->elf_sect_ptr;
  section_names names;
  for (unsigned index = 1; index < headers.size(); ++index) {
    if (std::exchange(scan.headers[index].begun, true)) continue;
    // Most headers are of sections with or without bits, which need nothing of the others: they
    // are made here, as the reader of a header would make them, without its setting up. (What
    // such a section may read first, as a group's member, is never deep.)
    elf_internal_shdr &header = *headers[index];
    if (header.sh_type == SHT_PROGBITS || header.sh_type == SHT_NOBITS) {
      const char *name = names.of(file, header);
      if (name == nullptr || !elf_make_section_from_read_header(file, header, name, index)) {
        return false;
      }
    } else {
      // As `elf_read_section_header` would read it, with the name found as above. The scan is
      // at its first level here, which no depth exceeds. Relocations, most of the rest, are
      // read without the choice of what to read.
      const depth_guard guard(scan.depth, deepest_dependency);
      const char *name = names.of(file, header);
      if (name == nullptr) return false;
      header_reader reader(file, index, name);
      const bool read = elf_is_reloc_header(header) ? reader.read_relocations() : reader.read();
      if (!read) return false;
    }
  }
  give_back_header_table(file);

  bool ok = true;
  if (survey.link_order_headers != 0) {
    for (quv_section *section : quv_sections(file)) ok &= resolve_link_order(file, section);
  }
  ok &= elf_finish_groups(file);
  if (!ok) return quv_fail(quv_error_wrong_format);
  if (scan.relocation_sections != 0) mark_debugging_relocations(file);
  return true;
}
