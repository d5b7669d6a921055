// The sections that are MIPS's own: their headers, and the gp value that two of them hold.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "pallum/byte_writer.h"
#include "pallum/checkers.h"
#include "pallum/text.h"
#include "quv/core/intl.h"
#include "quv/elf/elf.h"
#include "quv/mips/object.h"

namespace {

/// A section type, and a name that goes with it.
struct section_kind {
  uint32_t type;
  std::string_view name;
  bool is_prefix = false;
  quv_vma flags = 0;
  quv_size_type entry_size = 0;

  bool matches(std::string_view other) const {
    return is_prefix ? other.starts_with(name) : other == name;
  }

  /// The same for a name that has not been measured. (Each kind's name is a literal, and so is
  /// followed by a NUL.)
  bool matches(const char *other) const {
    return is_prefix ? std::strncmp(other, name.data(), name.size()) == 0
                     : std::strcmp(other, name.data()) == 0;
  }
};

constexpr section_kind section_kinds[] = {
    {.type = SHT_MIPS_LIBLIST, .name = ".liblist"},
    {.type = SHT_MIPS_MSYM,
     .name = ".msym",
     .flags = SHF_ALLOC,
     .entry_size = MIPS_MSYM_ENTRY_SIZE},
    {.type = SHT_MIPS_CONFLICT, .name = ".conflict"},
    {.type = SHT_MIPS_GPTAB,
     .name = ".gptab.",
     .is_prefix = true,
     .entry_size = MIPS_GPTAB_ENTRY_SIZE},
    {.type = SHT_MIPS_UCODE, .name = ".ucode"},
    {.type = SHT_MIPS_DEBUG, .name = ".mdebug", .entry_size = 1},
    {.type = SHT_MIPS_REGINFO, .name = ".reginfo", .entry_size = MIPS_REGINFO32_SIZE},
    {.type = SHT_MIPS_IFACE, .name = ".MIPS.interfaces", .flags = SHF_MIPS_NOSTRIP},
    {.type = SHT_MIPS_CONTENT,
     .name = ".MIPS.content",
     .is_prefix = true,
     .flags = SHF_MIPS_NOSTRIP},
    {.type = SHT_MIPS_OPTIONS, .name = ".MIPS.options", .flags = SHF_MIPS_NOSTRIP, .entry_size = 1},
    {.type = SHT_MIPS_OPTIONS, .name = ".options", .flags = SHF_MIPS_NOSTRIP, .entry_size = 1},
    {.type = SHT_MIPS_DWARF, .name = ".debug_", .is_prefix = true},
    {.type = SHT_MIPS_DWARF, .name = ".zdebug_", .is_prefix = true},
    {.type = SHT_MIPS_SYMBOL_LIB, .name = ".MIPS.symlib"},
    {.type = SHT_MIPS_EVENTS, .name = ".MIPS.events", .is_prefix = true, .flags = SHF_MIPS_NOSTRIP},
    {.type = SHT_MIPS_EVENTS,
     .name = ".MIPS.post_rel",
     .is_prefix = true,
     .flags = SHF_MIPS_NOSTRIP},
};

/// Whether some name would match two kinds.
constexpr bool kinds_overlap() {
  for (const section_kind &one : section_kinds) {
    for (const section_kind &other : section_kinds) {
      if (&one == &other) continue;
      if (one.is_prefix ? other.name.starts_with(one.name)
                        : !other.is_prefix && one.name == other.name) {
        return true;
      }
    }
  }
  return false;
}
// So the kind of a name is the one kind that matches it.
static_assert(!kinds_overlap());

/// Null for a name that is none of MIPS's own.
const section_kind *kind_of_name(std::string_view name) {
  const auto kind = std::ranges::find_if(section_kinds, [&](auto &k) { return k.matches(name); });
  return kind != std::end(section_kinds) ? kind : nullptr;
}

/// The kinds of each type, which lie together in the table: `first` to `end`, none for a type
/// that has no name of its own. Every input has a .reginfo, whose type is looked up here rather
/// than through the whole table.
struct kind_range {
  uint8_t first = 0;
  uint8_t end = 0;
};
constexpr uint32_t last_named_type = SHT_MIPS_EVENTS;

constexpr auto kinds_of_type = [] {
  std::array<kind_range, last_named_type - SHT_LOPROC + 1> ranges{};
  for (uint8_t index = 0; index < std::size(section_kinds); ++index) {
    kind_range &range = ranges[section_kinds[index].type - SHT_LOPROC];
    if (range.first == range.end) range.first = index;
    range.end = index + 1;
  }
  return ranges;
}();

constexpr bool kinds_lie_together() {
  for (const section_kind &kind : section_kinds) {
    if (kind.type < SHT_LOPROC || kind.type > last_named_type) return false;
    const kind_range range = kinds_of_type[kind.type - SHT_LOPROC];
    for (unsigned index = range.first; index < range.end; ++index) {
      if (section_kinds[index].type != kind.type) return false;
    }
  }
  return true;
}
static_assert(kinds_lie_together());

/// Whether a section of this type has the wrong name: a type of MIPS's own needs a name that goes
/// with it. Only the few kinds of the type are tried, since no name matches two kinds.
bool lacks_its_name(uint32_t type, const char *name) {
  if (type < SHT_LOPROC || type > last_named_type) return false;
  const kind_range range = kinds_of_type[type - SHT_LOPROC];
  for (unsigned index = range.first; index < range.end; ++index) {
    if (section_kinds[index].matches(name)) return false;
  }
  return range.first != range.end;
}

bool is_one_of(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::ranges::find(names, name) != names.end();
}

/// A .reginfo holds one 32-bit register record and nothing else; a file's section of that type
/// with any other size is refused when read and when written alike.
bool holds_one_register_record(const elf_internal_shdr &header) {
  return header.sh_size == MIPS_REGINFO32_SIZE;
}

size_t reginfo_size(const quv *file) {
  return mips_abi_64(file) ? MIPS_REGINFO64_SIZE : MIPS_REGINFO32_SIZE;
}

/// A walk of a section's options: where its register records lie, and how many of its bytes are
/// options that a reader can step through, each from its header to the next.
struct options_walk {
  std::vector<size_t> records;
  size_t walkable = 0;
};

/// Nothing if a register record is cut short by the section's end. An option that a reader cannot
/// step over or use, being smaller than its header, or than its register record, or running past
/// the section's end, ends the walk, and is reported when `report` is set; so do bytes too few
/// for a header, which are not.
std::optional<options_walk> walk_options(const quv *file, byte_span options, bool report) {
  options_walk walk;
  size_t &offset = walk.walkable;
  while (offset < options.size()) {
    // Bytes too few for a header are no option, and a reader stops before them.
    if (!range_fits(offset, MIPS_OPTIONS_HEADER_SIZE, options.size())) break;
    const elf_mips_options_header entry =
        quv_mips_elf_swap_options_in(file, options.subspan(offset));
    if (entry.size < MIPS_OPTIONS_HEADER_SIZE) {
      if (report) {
        _quv_error_handler(_("%B: Warning: bad `%s' option size %u smaller than its header"), file,
                           mips_options_section_name(file), entry.size);
      }
      break;
    }
    if (entry.kind == ODK_REGINFO) {
      // A register entry's record lies inside it; one too small for it would have its record
      // read from the entry after it, and written there.
      if (entry.size < MIPS_OPTIONS_HEADER_SIZE + reginfo_size(file)) {
        if (report) {
          _quv_error_handler(
              _("%B: Warning: bad `%s' option size %u too small for its register record"), file,
              mips_options_section_name(file), entry.size);
        }
        break;
      }
      walk.records.push_back(offset + MIPS_OPTIONS_HEADER_SIZE);
      if (!range_fits(walk.records.back(), reginfo_size(file), options.size())) return std::nullopt;
    }
    if (!range_fits(offset, entry.size, options.size())) {
      if (report) {
        _quv_error_handler(_("%B: Warning: bad `%s' option size %u beyond the section's end"), file,
                           mips_options_section_name(file), entry.size);
      }
      break;
    }
    offset += entry.size;
  }
  return walk;
}

/// The register record of a .reginfo, which has been checked to hold exactly one.
bool read_reginfo_gp_value(quv *file, const elf_internal_shdr &header) {
  std::array<quv_byte, MIPS_REGINFO32_SIZE> record;
  if (!quv_file_holds(file, header.sh_offset, record.size())) return false;
  // Most inputs are held whole by their streams, and need no copy.
  byte_span bytes = record;
  if (const auto held = quv_held_bytes(file, header.sh_offset, record.size())) {
    bytes = *held;
  } else if (!quv_read_at(file, header.sh_offset, record)) {
    return false;
  }
  elf_tdata(file)->gp = quv_mips_elf32_swap_reginfo_in(file, bytes).ri_gp_value;
  return true;
}

/// The last register record among a section's options.
bool read_options_gp_value(quv *file, const elf_internal_shdr &header) {
  const auto contents = quv_read_bytes(file, header.sh_offset, header.sh_size);
  if (!contents) return false;
  const auto walk = walk_options(file, *contents, true);
  if (!walk) return false;
  const auto swap_in =
      mips_abi_64(file) ? quv_mips_elf64_swap_reginfo_in : quv_mips_elf32_swap_reginfo_in;
  for (size_t offset : walk->records) {
    elf_tdata(file)->gp = swap_in(file, byte_span(*contents).subspan(offset)).ri_gp_value;
  }
  return true;
}

/// The gp value is the last field of a register record, which ends at `record_end` in the file.
bool write_gp_value(quv *file, file_ptr record_end, size_t width) {
  byte_vector field(width);
  store_unsigned(field, elf_tdata(file)->gp, quv_byte_order(file));
  return quv_write_at(file, record_end - width, field);
}

bool write_gp_values(quv *file, const elf_internal_shdr &header) {
  if (header.sh_type == SHT_MIPS_REGINFO && header.sh_size != 0) {
    if (!holds_one_register_record(header)) {
      // Data added to the section, or a damaged input's .reginfo of another type placed beside a
      // proper one, would make a file that nothing could read back.
      _quv_error_handler(_("%B: don't know how to handle processor specific section `%s' [0x%8x]"),
                         file, header.quv_section->name, header.sh_type);
      return quv_fail(quv_error_bad_value);
    }
    quv_assert(header.contents == nullptr);
    return write_gp_value(file, header.sh_offset + MIPS_REGINFO32_SIZE, sizeof(uint32_t));
  }
  if (header.sh_type != SHT_MIPS_OPTIONS) return true;
  const auto walk = walk_options(file, mips_private_bytes(header.quv_section), true);
  if (!walk) return quv_fail(quv_error_bad_value);
  return std::ranges::all_of(walk->records, [&](size_t offset) {
    return write_gp_value(file, header.sh_offset + offset + reginfo_size(file),
                          elf_sizes(file).arch_size / 8);
  });
}

void adjust_for_irix(const quv *file, elf_internal_shdr &header, std::string_view name) {
  const bool is_shared = file->flags & DYNAMIC;
  if (is_one_of(name, {".hash", ".dynamic", ".dynstr"})) header.sh_entsize = 0;
  if (name == ".mdebug" && is_shared) header.sh_entsize = 0;
  if (name == ".reginfo" && !is_shared) header.sh_entsize = 1;
  if (name.starts_with(".debug_frame")) header.sh_flags |= SHF_MIPS_NOSTRIP;
}

void set_links(const quv *file, const quv_section *section) {
  elf_internal_shdr &header = elf_data(section)->this_hdr;
  const auto refer = [&](uint32_t &field, std::string_view name) {
    const auto index = elf_index_of_section(file, name);
    field = index.value_or(field);
    return index.has_value();
  };
  std::string_view name = section->name;
  // To the section named by the rest of the name after its prefix; where none has that name the
  // field is left as it is.
  const auto refer_to_rest = [&](uint32_t &field,
                                 std::initializer_list<std::string_view> prefixes) {
    const bool has_prefix = std::ranges::any_of(
        prefixes, [&](std::string_view prefix) { return consume(name, prefix); });
    quv_assert(has_prefix);
    if (has_prefix) refer(field, name);
  };
  switch (header.sh_type) {
  case SHT_MIPS_LIBLIST:
  case SHT_MIPS_MSYM: refer(header.sh_link, ".dynstr"); break;
  case SHT_MIPS_GPTAB: refer_to_rest(header.sh_info, {".gptab"}); break;
  case SHT_MIPS_CONTENT: refer_to_rest(header.sh_link, {".MIPS.content"}); break;
  case SHT_MIPS_SYMBOL_LIB:
    refer(header.sh_link, ".dynsym");
    refer(header.sh_info, ".liblist");
    break;
  case SHT_MIPS_EVENTS: refer_to_rest(header.sh_link, {".MIPS.events", ".MIPS.post_rel"}); break;
  }
}

}  // namespace

namespace {

/// Storage for the per-file data: a free list, then the rest of the newest block. The blocks live
/// as long as the program. Handles are made and closed on one thread.
struct tdata_storage {
  static constexpr size_t records_per_block = 64;
  union slot {
    slot *next_free;
    alignas(mips_elf_obj_tdata) std::byte bytes[sizeof(mips_elf_obj_tdata)];
  };

  slot *free = nullptr;
  slot *next = nullptr;
  slot *end = nullptr;
  std::vector<std::unique_ptr<slot[]>> blocks;

  void *take() {
    if (slot *first = free) {
      free = first->next_free;
      return first;
    }
    if (next == end) {
      blocks.push_back(std::make_unique_for_overwrite<slot[]>(records_per_block));
      next = blocks.back().get();
      end = next + records_per_block;
    }
    return next++;
  }

  void give_back(void *record) {
    slot *returned = static_cast<slot *>(record);
    returned->next_free = free;
    free = returned;
  }
};

#if defined(PALLUM_ADDRESS_CHECKER) || defined(PALLUM_THREAD_CHECKER)
// Under the sanitizers each record has storage of its own, so that misuse of one is caught.
constexpr bool pooled_tdata = false;
#else
constexpr bool pooled_tdata = true;
#endif

tdata_storage &storage() {
  static tdata_storage *const pool = new tdata_storage;  // outlives every handle
  return *pool;
}

}  // namespace

void *mips_elf_obj_tdata::operator new(size_t size) {
  if (!pooled_tdata || size != sizeof(mips_elf_obj_tdata)) return ::operator new(size);
  return storage().take();
}

void mips_elf_obj_tdata::operator delete(void *record, size_t size) {
  if (!pooled_tdata || size != sizeof(mips_elf_obj_tdata)) return ::operator delete(record);
  storage().give_back(record);
}

bool _quv_mips_elf_mkobject(quv *file) {
  // Every member is set by its initialiser or constructor: the record is not zeroed first, as
  // `make_unique` would zero it for want of a constructor of its own.
  file->tdata = std::make_unique_for_overwrite<mips_elf_obj_tdata>();
  elf_tdata(file)->object_id = MIPS_ELF_TDATA;
  elf_tdata(file)->section_pool_size = sizeof(quv_section) + sizeof(mips_elf_section_data);
  elf_tdata(file)->make_read_section_data = elf_make_read_section_data<mips_elf_section_data>;
  return true;
}

void mips_set_private_bytes(quv_section *section, mutable_byte_span bytes) {
  elf_rare_data_to_write(section).private_bytes = bytes;
}

bool _quv_mips_elf_new_section_hook(quv *file, quv_section *section) {
  if (quv_is_const_section(section)) return true;
  if (section->used_by_quv == nullptr) {
    section->used_by_quv = static_cast<elf_section_data *>(quv_new<mips_elf_section_data>(file));
  }
  return elf_set_up_section_data(file, section);
}

size_t mips_walkable_options_size(const quv *file, byte_span options) {
  const std::optional<options_walk> walk = walk_options(file, options, false);
  return walk ? walk->walkable : 0;
}

bool _quv_mips_elf_section_from_shdr(quv *file, elf_internal_shdr &header, const char *name,
                                     unsigned index) {
  const uint32_t type = header.sh_type;
  if (lacks_its_name(type, name)) return false;
  if (type == SHT_MIPS_REGINFO && !holds_one_register_record(header)) return false;
  if (!_quv_elf_make_section_from_shdr(file, header, name, index)) return false;

  flagword &flags = header.quv_section->flags;
  if (type == SHT_MIPS_DEBUG) flags |= SEC_DEBUGGING;
  if (type == SHT_MIPS_REGINFO) flags |= SEC_LINK_ONCE | SEC_LINK_DUPLICATES_SAME_SIZE;
  // Each input holds one record, which a link combines into the first (see the final link).
  if (type == SHT_MIPS_ABIFLAGS && std::string_view(name) == ".MIPS.abiflags") {
    flags |= SEC_LINK_ONCE | SEC_LINK_DUPLICATES_SAME_SIZE;
  }
  if (type == SHT_MIPS_REGINFO) return read_reginfo_gp_value(file, header);
  if (type != SHT_MIPS_OPTIONS) return true;
  mips_tdata(file).has_options_sections = true;
  return read_options_gp_value(file, header);
}

bool _quv_mips_elf_fake_sections(quv *file, elf_internal_shdr &header, quv_section *section) {
  const std::string_view name = section->name;
  if (const section_kind *kind = kind_of_name(name)) {
    header.sh_type = kind->type;
    header.sh_flags |= kind->flags;
    if (kind->entry_size != 0) header.sh_entsize = kind->entry_size;
    if (kind->type == SHT_MIPS_LIBLIST) header.sh_info = section->size / MIPS_LIBLIST_ENTRY_SIZE;
  } else if (name == ".MIPS.abiflags") {
    header.sh_type = SHT_MIPS_ABIFLAGS;
  } else if (is_one_of(name, {".got", ".srdata", ".sdata", ".sbss", ".lit4", ".lit8"})) {
    header.sh_flags |= SHF_MIPS_GPREL;
  }
  if (mips_sgi_compat(file)) adjust_for_irix(file, header, name);
  return true;
}

std::optional<unsigned> _quv_mips_elf_section_from_quv_section(quv *, const quv_section *section) {
  const std::string_view name = section->name;
  if (name == ".scommon") return SHN_MIPS_SCOMMON;
  if (name == ".acommon") return SHN_MIPS_ACOMMON;
  return std::nullopt;
}

bool _quv_mips_elf_set_section_contents(quv *file, quv_section *section, byte_span data,
                                        file_ptr offset) {
  // The options are remembered, to find their gp values again when those are known. Nearly every
  // write is of another section, told apart by the name's second character.
  const char *name = section->name;
  if (name[0] == '.' && (name[1] == 'M' || name[1] == 'o') &&
      is_one_of(name, {".MIPS.options", ".options"})) {
    // A section that the file cannot describe, placed at a wild alignment, is never copied.
    const quv_size_type largest = elf_sizes(file).arch_size == 32 ? UINT32_MAX : INT64_MAX;
    if (section->size > largest) return quv_fail(quv_error_file_too_big);
    mutable_byte_span copy = mips_private_bytes(section);
    if (copy.empty()) {
      copy = quv_new_array<quv_byte>(file, section->size);
      mips_set_private_bytes(section, copy);
    }
    byte_writer out(copy, quv_byte_order(file));
    out.seek(offset);
    out.bytes(data);
  }
  return _quv_elf_set_section_contents(file, section, data, offset);
}

bool _quv_mips_elf_section_processing(quv *file, elf_internal_shdr &header) {
  if (header.quv_section == nullptr) return true;
  const std::string_view name = header.quv_section->name;
  // A section of a type of MIPS's own placed under another name (by a script, say) would be
  // refused when read back, and its links could not be found from its name.
  if (lacks_its_name(header.sh_type, header.quv_section->name)) {
    _quv_error_handler(_("%B: don't know how to handle processor specific section `%s' [0x%8x]"),
                       file, header.quv_section->name, header.sh_type);
    return quv_fail(quv_error_bad_value);
  }
  if (!write_gp_values(file, header)) return false;

  if (is_one_of(name, {".sdata", ".lit8", ".lit4", ".srdata"})) {
    // A section that was given no room in the file cannot claim to have contents.
    if (header.sh_type != SHT_NOBITS || header.sh_size == 0) header.sh_type = SHT_PROGBITS;
    header.sh_flags |= SHF_ALLOC | SHF_MIPS_GPREL | (name == ".srdata" ? 0 : SHF_WRITE);
  } else if (name == ".compact_rel") {
    header.sh_type = SHT_PROGBITS;
    header.sh_flags = 0;
  } else if (name == ".rtproc" && header.sh_addralign != 0 && header.sh_entsize == 0) {
    header.sh_size = align_up(header.sh_size, header.sh_addralign);
  }
  return true;
}

void _quv_mips_elf_final_write_processing(quv *file, bool) {
  // Old objects combine a processor with an architecture that does not follow from it.
  uint32_t &flags = elf_header(file).e_flags;
  if (!(flags & EF_MIPS_MACH))
    flags = (flags & ~EF_MIPS_ARCH) | mips_flags_of_machine(quv_get_mach(file));
  for (const quv_section *section : quv_sections(file)) set_links(file, section);
}

unsigned _quv_mips_elf_eh_frame_address_size(quv *file, quv_section *section) {
  if (mips_abi_64(file)) return 8;
  if ((elf_header(file).e_flags & EF_MIPS_ABI) != E_MIPS_ABI_EABI64) return 4;

  const bool long32 = quv_get_section_by_name(file, ".yrc_compiled_long32") != nullptr;
  const bool long64 = quv_get_section_by_name(file, ".yrc_compiled_long64") != nullptr;
  if (long32 && long64) return 0;
  if (long32 || long64) return long32 ? 4 : 8;
  const auto relocs = elf_data(section)->relocs;
  return !relocs.empty() && elf32_r_type(relocs.front().r_info) == R_MIPS_64 ? 8 : 0;
}
