// Locating and reading the DWARF sections of an object file, and keeping its units.

#include "zox/readers/dwarf/per_objfile.h"

#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "pallum/scope.h"
#include "quv/core/error.h"
#include "quv/core/handle.h"
#include "quv/core/io.h"
#include "quv/core/queries.h"
#include "quv/core/section.h"
#include "quv/core/target.h"
#include "zox/base/errors.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/readers/dwarf/maintenance.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/symtab/symfile.h"

// The file whose DWARF is in use, set by dwarf2_has_info and dwarf2_build_psymtabs. The reference
// callbacks below read it, so it must match the unit they are called for.
dwarf2_per_objfile *dwarf2_per_objfile_current = nullptr;

namespace {

/// zlib cannot shrink data by more than this, so a larger uncompressed size is damage.
constexpr uint64_t max_compression_ratio = 1032;

// Ties a section name to the member of the per-file state that describes it, so that one loop can
// serve all sections.
struct section_slot {
  const char *name;
  dwarf2_section_info dwarf2_per_objfile::*info;
};

// Names are without the leading dot, as section_is_p expects. One entry covers both `.debug_info`
// and `.zdebug_info`.
const section_slot section_slots[] = {
    {"debug_info", &dwarf2_per_objfile::info},
    {"debug_abbrev", &dwarf2_per_objfile::abbrev},
    {"debug_line", &dwarf2_per_objfile::line},
    {"debug_pubnames", &dwarf2_per_objfile::pubnames},
    {"debug_aranges", &dwarf2_per_objfile::aranges},
    {"debug_loc", &dwarf2_per_objfile::loc},
    {"debug_macinfo", &dwarf2_per_objfile::macinfo},
    {"debug_str", &dwarf2_per_objfile::str},
    {"debug_frame", &dwarf2_per_objfile::frame},
    {"eh_frame", &dwarf2_per_objfile::eh_frame},
    {"debug_ranges", &dwarf2_per_objfile::ranges},
    {"debug_types", &dwarf2_per_objfile::types},
};

void locate_section(dwarf2_per_objfile &state, quv_section *section) {
  for (const section_slot &slot : section_slots) {
    if (!section_is_p(section->name, slot.name)) continue;
    // An eh_frame section without contents leaves its slot unset. The break ends only the loop, so
    // the check for address zero below still runs.
    if (slot.info == &dwarf2_per_objfile::eh_frame && !(section->flags & SEC_HAS_CONTENTS)) break;
    dwarf2_section_info &info = state.*slot.info;
    // Assigning the whole record clears the read flag and the buffer. If two sections match one
    // slot, the later one stays.
    info = {.section = section, .size = section->size};
    break;
  }
  // Checked for every section, DWARF or not: a loaded section at address 0 means that 0 can be a
  // real address.
  if ((section->flags & SEC_LOAD) && section->vma == 0) state.section_at_zero = true;
}

[[noreturn]] void cannot_read(const objfile *file) {
  error(_("Dwarf Error: Can't read DWARF data from '%s'"), file->name.c_str());
}

// The data is the 4 bytes `ZLIB`, the uncompressed size as 8 big-endian bytes, then one or more
// zlib streams. On success `info` describes the inflated bytes, and the state owns them.
void inflate_section(dwarf2_per_objfile &state, dwarf2_section_info &info, byte_span compressed) {
  const char *module = state.file->name.c_str();
  byte_reader in(compressed, byte_order::big);
  // The header alone is 12 bytes. Reading the magic also moves the reader on to the size.
  if (compressed.size() <= 11 || text_of(in.bytes(4)) != "ZLIB") {
    error(_("Dwarf Error: Corrupt DWARF ZLIB header from '%s'"), module);
  }
  uint64_t size = in.u64();
  // Refuses an impossible size before memory is allocated for it. With 100 bytes of input, 104231
  // passes (104231 / 1032 = 100) and 104232 does not. The second limit keeps the size within 32
  // bits for zlib's counters.
  if (size / max_compression_ratio > in.remaining() || size > UINT32_MAX) {
    error(_("Dwarf Error: Corrupt DWARF ZLIB header from '%s'"), module);
  }
  auto output = std::make_unique<zox_byte[]>(size ? size : 1);
  z_stream stream{};
  stream.next_in = const_cast<Bytef *>(in.rest().data());
  stream.avail_in = static_cast<uInt>(in.remaining());
  int status = inflateInit(&stream);
  uint64_t produced = 0;
  // Each turn inflates one whole stream and appends it to the output. With size 100, a first
  // stream of 60 bytes leaves avail_out at 40, so `produced` is 60 and the next stream starts
  // there.
  while (stream.avail_in > 0) {
    if (status != Z_OK) {
      error(_("Dwarf Error: setting up DWARF uncompression in '%s': %d"), module, status);
    }
    stream.next_out = output.get() + produced;
    stream.avail_out = static_cast<uInt>(size - produced);
    status = inflate(&stream, Z_FINISH);
    produced = size - stream.avail_out;
    // Z_FINISH asks for the whole stream in one call, so any other status means damaged data or
    // more output than the header stated.
    if (status != Z_STREAM_END) {
      inflateEnd(&stream);
      error(_("Dwarf Error: zlib error uncompressing from '%s': %d"), module, status);
    }
    // Readies zlib for a following stream without touching the input position.
    status = inflateReset(&stream);
  }
  status = inflateEnd(&stream);
  // The streams together must fill exactly the stated size.
  if (status != Z_OK || produced != size) {
    error(_("Dwarf Error: concluding DWARF uncompression in '%s': %d"), module, status);
  }
  info.buffer = output.get();
  info.size = size;
  // Moving the pointer does not move the bytes, so info.buffer stays valid for as long as the
  // state keeps its buffers.
  state.buffers.push_back(std::move(output));
}

}  // namespace

// Accepts the plain name and the one with a `z` in front: `.zdebug_line` loses the dot, then the
// `z`, and matches `debug_line`. A name without a dot never matches.
bool section_is_p(std::string_view section_name, std::string_view name) {
  if (!section_name.starts_with('.')) return false;
  section_name.remove_prefix(1);
  if (section_name == name) return true;
  return section_name.starts_with('z') && section_name.substr(1) == name;
}

dwarf2_per_objfile::~dwarf2_per_objfile() {
  // Units go before the mappings that they read from. They are dropped without keeping their
  // types, since the table for those belongs to the state being destroyed.
  drop_cached_comp_units(*this);
  // Unmapping a mapping of our own cannot fail.
  for (const section_mapping &mapping : mappings) munmap(mapping.start, mapping.length);
}

// Null when the file has no state, so callers that can run before dwarf2_has_info must check.
dwarf2_per_objfile *dwarf2_objfile_state(objfile *file) {
  return objfile_data(file).find<dwarf2_per_objfile>();
}

// Starts from a fresh state, so buffers and units of an earlier one are gone. Sections are only
// located here; dwarf2_read_section reads them later. Both sections are required because DIEs
// cannot be decoded without their abbreviations.
bool dwarf2_has_info(objfile *file) {
  objfile_data(file).erase<dwarf2_per_objfile>();
  dwarf2_per_objfile &state = objfile_data(file).obtain<dwarf2_per_objfile>();
  state.file = file;
  dwarf2_per_objfile_current = &state;
  for (quv_section *section : quv_sections(file->oquv)) locate_section(state, section);
  return state.info.section && state.abbrev.section;
}

namespace {

/// The host's page size, asked for once.
size_t host_page_size() {
  static const size_t size = static_cast<size_t>(getpagesize());
  return size;
}

/// Maps a large section that needs no relocation, rather than copying it; false when it cannot.
bool map_section(dwarf2_per_objfile &state, dwarf2_section_info &info) {
  size_t page = host_page_size();
  // With 4096-byte pages only sections above 16384 bytes are mapped. One that needs relocation has
  // to be changed in memory, which a read-only mapping does not allow.
  if (info.size <= 4 * page || (info.section->flags & SEC_RELOC)) return false;
  quv *handle = state.file->oquv;
  // Touching a mapping beyond the end of the file would kill the debugger.
  if (!quv_file_holds(handle, info.section->filepos, info.size)) return false;
  ufile_ptr position = handle->origin + info.section->filepos;
  // A mapping must start on a page boundary. For position 0x12345 and pages of 0x1000, start is
  // 0x12000 and the skew 0x345, which is added to the length here and to the buffer address below.
  ufile_ptr start = position & ~ufile_ptr(page - 1);
  size_t skew = position - start;
  void *mapping = quv_mmap(handle, nullptr, info.size + skew, PROT_READ, MAP_PRIVATE,
                           static_cast<file_ptr>(start));
  if (mapping == MAP_FAILED) return false;
  // Records the mapping as it was made, not the skewed buffer address, because munmap needs the
  // page-aligned start.
  state.mappings.push_back({mapping, info.size + skew});
  info.buffer = static_cast<const zox_byte *>(mapping) + skew;
  info.mapped = true;
  return true;
}

}  // namespace

void dwarf2_read_section(dwarf2_per_objfile &state, dwarf2_section_info &info) {
  // Makes repeated calls cheap. The flag is set before the work, so a section whose reading failed
  // is not tried again and keeps a null buffer.
  if (info.read) return;
  info.read = true;
  info.buffer = nullptr;
  info.mapped = false;
  if (!info.section || info.size == 0) return;
  quv *handle = state.file->oquv;
  std::array<zox_byte, 4> magic{};
  // Compression is told by the first 4 bytes, not by the section's name.
  bool compressed = info.size > 4 && quv_get_section_contents(handle, info.section, magic, 0) &&
                    std::memcmp(magic.data(), "ZLIB", 4) == 0;
  // Compressed data is never mapped, since it has to be inflated into a buffer of its own.
  if (!compressed && map_section(state, info)) return;
  // The size comes from the file, so it is checked before that much memory is allocated.
  if (!quv_section_size_is_sane(handle, info.section)) cannot_read(state.file);
  auto buffer = std::make_unique<zox_byte[]>(info.size);
  std::span<zox_byte> contents(buffer.get(), info.size);
  bool relocated = false;
  if (!compressed && (info.section->flags & SEC_RELOC)) {
    // When relocation gives no result, the plain contents are read below instead.
    relocated = symfile_relocate_debug_section(handle, info.section, contents).has_value();
  }
  if (!relocated && !quv_get_section_contents(handle, info.section, contents, 0)) {
    cannot_read(state.file);
  }
  if (compressed) {
    inflate_section(state, info, contents);
    // The compressed bytes in `buffer` are freed here; inflate_section has stored its own output.
    return;
  }
  info.buffer = buffer.get();
  state.buffers.push_back(std::move(buffer));
}

// Accepts only the two frame sections; any other name is an internal error, even for a file
// without DWARF state. Reads the section on first use.
dwarf2_frame_section dwarf2_get_section_info(objfile *file, std::string_view name) {
  dwarf2_per_objfile *state = dwarf2_objfile_state(file);
  dwarf2_section_info dwarf2_per_objfile::*slot;
  if (section_is_p(name, "eh_frame")) {
    slot = &dwarf2_per_objfile::eh_frame;
  } else if (section_is_p(name, "debug_frame")) {
    slot = &dwarf2_per_objfile::frame;
  } else {
    internal_error(__FILE__, __LINE__, "dwarf2_get_section_info: %s", c_str(name));
  }
  if (!state) return {};
  dwarf2_section_info &info = state->*slot;
  if (info.section && info.size != 0) dwarf2_read_section(*state, info);
  // The size is reported as 0 when there is no buffer, so a caller never gets a length without
  // data.
  return {.section = info.section, .buffer = info.buffer, .size = info.buffer ? info.size : 0};
}

dwarf2_file_view dwarf2_view(const dwarf2_per_objfile &state, bool types) {
  quv *handle = state.file->oquv;
  // A negative answer means that the file's format does not say how addresses extend, and such a
  // file is not expected here.
  int sign_extend = quv_get_sign_extend_vma(handle);
  if (sign_extend < 0) {
    internal_error(__FILE__, __LINE__, "%s", "read_comp_unit_head: dwarf from non elf file");
  }
  // The view also notes whether the string section ends in a zero byte. If it does, a string
  // starting anywhere inside it ends inside it.
  byte_span str = state.str.contents();
  return {.module = state.file->name.c_str(),
          .order = quv_big_endian(handle) ? byte_order::big : byte_order::little,
          .signed_addr = sign_extend > 0,
          .info = (types ? state.types : state.info).contents(),
          .abbrev = state.abbrev.contents(),
          .str = str,
          .str_terminated = !str.empty() && str.back() == 0};
}

// For a separate debug file this gives the file it belongs to, not the one that holds the DWARF.
objfile *dwarf2_per_cu_objfile(const dwarf2_per_cu_data *unit) {
  objfile *file = unit->file;
  return file->separate_debug_objfile_backlink ? file->separate_debug_objfile_backlink : file;
}

// Takes the size from the loaded unit if there is one, otherwise from the header in the section,
// without loading the unit.
int dwarf2_per_cu_addr_size(const dwarf2_per_cu_data *unit) {
  if (unit->cu) return unit->cu->unit->header.addr_size;
  dwarf2_per_objfile *state = dwarf2_objfile_state(unit->file);
  byte_reader in(dwarf2_view(*state, unit->from_debug_types).info,
                 quv_big_endian(unit->file->oquv) ? byte_order::big : byte_order::little,
                 unit->offset);
  initial_length length = read_initial_length(in);
  // Skips the version and the abbreviation offset. In 32-bit DWARF the address size is then byte
  // 10 of the unit: 4 + 2 + 4.
  in.skip(2 + (length.size == 4 ? 4 : 8));
  return in.u8();
}

dwarf2_per_cu_data *dwarf2_find_containing_comp_unit(uint64_t offset, dwarf2_per_objfile &state) {
  auto &units = state.all_comp_units;
  // Finds the first unit that starts after the offset; the one before it is the candidate. With
  // units at 0, 0x100 and 0x250, offset 0x120 stops at 0x250 and gives the unit at 0x100.
  auto after = std::upper_bound(
      units.begin(), units.end(), offset,
      [](uint64_t at, const dwarf2_per_cu_data *unit) { return at < unit->offset; });
  if (after == units.begin()) {
    error(_("Dwarf Error: could not find partial DIE containing offset 0x%lx [in module %s]"),
          static_cast<unsigned long>(offset), state.file->name.c_str());
  }
  dwarf2_per_cu_data *unit = after[-1];
  // The candidate may end before the offset. The sum is made in 64 bits so that it cannot wrap.
  if (offset >= uint64_t{unit->offset} + unit->length) {
    error(_("invalid dwarf2 offset %u"), static_cast<unsigned>(offset));
  }
  return unit;
}

namespace {

/// Keeps `target` cached as long as the unit `from` is.
void add_dependency(const dwarf2_unit &from, dwarf2_per_cu_data &target) {
  // A unit without a cached state has nowhere to keep the list, and a unit need not depend on
  // itself.
  if (!from.per_cu || !from.per_cu->cu || from.per_cu == &target) return;
  auto &dependencies = from.per_cu->cu->dependencies;
  if (std::find(dependencies.begin(), dependencies.end(), &target) == dependencies.end()) {
    dependencies.push_back(&target);
  }
}

die_info *follow_into_other_unit(dwarf2_unit &from, uint64_t offset) {
  dwarf2_per_objfile *state = dwarf2_per_objfile_current;
  // The offset counts from the start of the current file's .debug_info. A unit from another
  // section or file gets null.
  if (!state || from.view.info.data() != state->info.buffer) return nullptr;
  dwarf2_per_cu_data *target = dwarf2_find_containing_comp_unit(offset, *state);
  // While symbols are being read in full, the unit referred to joins the queue, once only.
  if (state->expanding && !target->queued) {
    target->queued = true;
    state->queue.push_back(target);
  }
  dwarf2_unit &unit = load_comp_unit(*target, *state);
  add_dependency(from, *target);
  return unit.find_die(offset);
}

const dwarf2_type_unit *find_type_unit(uint64_t signature) {
  dwarf2_per_objfile *state = dwarf2_per_objfile_current;
  if (!state) return nullptr;
  auto found = state->type_units.find(signature);
  return found == state->type_units.end() ? nullptr : found->second;
}

die_info *follow_type_unit(dwarf2_unit &from_unit, const dwarf2_type_unit *type_unit,
                           const die_info *from) {
  dwarf2_per_objfile *state = dwarf2_per_objfile_current;
  // The table gives type units as const, but loading one changes its record.
  auto &per_cu = const_cast<dwarf2_per_cu_data &>(type_unit->per_cu);
  dwarf2_unit &unit = load_comp_unit(per_cu, *state);
  add_dependency(from_unit, per_cu);
  // type_offset counts from the start of its unit, while find_die takes a section offset: 0x200 +
  // 0x1d = 0x21d.
  die_info *found = unit.find_die(type_unit->offset + type_unit->type_offset);
  if (!found) {
    error(_("Dwarf Error: Cannot find signatured DIE at 0x%x referenced from DIE at 0x%x "
            "[in module %s]"),
          static_cast<unsigned>(type_unit->type_offset), static_cast<unsigned>(from->offset),
          state->file->name.c_str());
  }
  return found;
}

}  // namespace

// Finds the loaded unit that a DIE belongs to, or null. It loads nothing.
dwarf2_unit *dwarf2_unit_holding(dwarf2_per_objfile &state, const die_info *die) {
  dwarf2_per_cu_data *holder = nullptr;
  if (die->from_debug_types()) {
    for (dwarf2_type_unit &type_unit : state.type_unit_storage) {
      dwarf2_per_cu_data &per_cu = type_unit.per_cu;
      if (die->offset >= per_cu.offset && die->offset - per_cu.offset < per_cu.length) {
        holder = &per_cu;
        break;
      }
    }
  } else if (!state.all_comp_units.empty() && die->offset >= state.all_comp_units[0]->offset) {
    holder = dwarf2_find_containing_comp_unit(die->offset, state);
  }
  if (!holder || !holder->cu) return nullptr;
  dwarf2_unit &unit = *holder->cu->unit;
  // The pointers are compared because a unit loaded again has new DIEs at the same offsets.
  return unit.find_die(die->offset) == die ? &unit : nullptr;
}

// Replaces whatever state the unit had, so references to its old unit or DIEs are invalid after
// this call. Only the unit is opened; load_comp_unit reads the whole tree.
dwarf2_unit &open_unit_state(dwarf2_per_cu_data &per_cu, dwarf2_per_objfile &state) {
  free_one_comp_unit(per_cu);
  dwarf2_unit_links links{.follow_other_unit = follow_into_other_unit};
  if (!state.type_units.empty() || state.types.buffer) {
    links.find_type_unit = find_type_unit;
    links.follow_type_unit = follow_type_unit;
  }
  auto cu = std::make_unique<dwarf2_cu_state>();
  cu->unit = open_unit(dwarf2_view(state, per_cu.from_debug_types), per_cu.offset,
                       per_cu.from_debug_types, links);
  cu->unit->per_cu = &per_cu;
  cu->unit->section_at_zero = state.section_at_zero;
  // A freed unit stays on the chain until the next walk, so the flag keeps it from being added
  // twice.
  if (!per_cu.on_cache_chain) {
    state.cache_chain.push_back(&per_cu);
    per_cu.on_cache_chain = true;
  }
  // The record now owns the state through a plain pointer, which drop_one_comp_unit deletes.
  per_cu.cu = cu.release();
  return *per_cu.cu->unit;
}

// Gives the unit with its full DIE tree, reading it only if needed. If it was open for partial
// DIEs alone, that state is replaced.
dwarf2_unit &load_comp_unit(dwarf2_per_cu_data &per_cu, dwarf2_per_objfile &state) {
  // A unit loaded for its partial DIEs has only its unit DIE in full.
  if (!per_cu.cu || !per_cu.cu->unit->full_tree) {
    dwarf2_unit &unit = open_unit_state(per_cu, state);
    // If reading the tree throws, the half-read unit is freed. Once the tree is complete the guard
    // is dismissed.
    scope_exit unload([&per_cu] { free_one_comp_unit(per_cu); });
    read_die_tree(unit);
    unload.dismiss();
    if (dwarf2_die_debug) {
      fprintf_unfiltered(zox_stdlog, "\nRead die from %s of %s:\n",
                         per_cu.from_debug_types ? ".debug_types" : ".debug_info",
                         state.file->name.c_str());
      if (unit.root) dump_die(unit.root, dwarf2_die_debug);
    }
  }
  // Every use makes the unit young again for age_cached_comp_units.
  per_cu.cu->last_used = 0;
  return *per_cu.cu->unit;
}

namespace {

/// Moves the types that the unit's DIEs were given from their slots into the file's table, which
/// outlives the DIEs: a reference that loads the unit again finds them there.
void keep_given_types(const dwarf2_unit &unit, dwarf2_per_objfile &state) {
  for (const die_info *die : unit.by_offset) {
    if (!die->has_type_slot()) continue;
    if (type *given = die->given_type()) state.file_die_type(die, given);
  }
}

/// Frees the unit's DIEs, keeping nothing of them: for a file whose symbols go too.
void drop_one_comp_unit(dwarf2_per_cu_data &per_cu) {
  delete per_cu.cu;
  per_cu.cu = nullptr;
}

}  // namespace

// The types have to be moved before the DIEs are deleted, since they are found through the DIEs.
// Calling this for a unit that is not loaded does nothing.
void free_one_comp_unit(dwarf2_per_cu_data &per_cu) {
  // A unit read for its partial DIEs alone has made no types.
  if (per_cu.cu && per_cu.cu->unit->full_tree) {
    if (dwarf2_per_objfile *state = dwarf2_objfile_state(per_cu.file))
      keep_given_types(*per_cu.cu->unit, *state);
  }
  drop_one_comp_unit(per_cu);
}

namespace {

/// Calls `each` with every unit record whose DIEs are loaded, after dropping from the chain the
/// units freed since it was last walked.
template <typename Each>
void for_each_cached_unit(dwarf2_per_objfile &state, Each each) {
  // Freeing a unit only clears its `cu`, so `each` may free units while the loop below runs. It
  // must not open any, as that can add to the chain.
  std::erase_if(state.cache_chain, [](dwarf2_per_cu_data *per_cu) {
    if (per_cu->cu) return false;
    per_cu->on_cache_chain = false;
    return true;
  });
  for (dwarf2_per_cu_data *per_cu : state.cache_chain) each(*per_cu);
}

// Uses a list of pending units in place of recursion. The mark also ends cycles, where two units
// depend on each other.
void mark_with_dependencies(dwarf2_per_cu_data &per_cu) {
  std::vector<dwarf2_per_cu_data *> pending{&per_cu};
  while (!pending.empty()) {
    dwarf2_cu_state *cu = pending.back()->cu;
    pending.pop_back();
    if (!cu || cu->mark) continue;
    cu->mark = true;
    pending.insert(pending.end(), cu->dependencies.begin(), cu->dependencies.end());
  }
}

}  // namespace

// Works in three passes: clear the marks, mark the young units with all they depend on, free the
// rest. Freeing waits for the last pass because a young unit late in the chain may need an old one
// near its start.
void age_cached_comp_units(dwarf2_per_objfile &state) {
  for_each_cached_unit(state, [](dwarf2_per_cu_data &per_cu) { per_cu.cu->mark = false; });
  for_each_cached_unit(state, [](dwarf2_per_cu_data &per_cu) {
    // With a maximum age of 5, a unit survives five calls after its last use and goes at the
    // sixth, unless a younger unit depends on it.
    if (++per_cu.cu->last_used <= dwarf2_max_cache_age) mark_with_dependencies(per_cu);
  });
  for_each_cached_unit(state, [](dwarf2_per_cu_data &per_cu) {
    if (!per_cu.cu->mark) free_one_comp_unit(per_cu);
  });
}

// Types made from the units' DIEs are kept, so this suits a file that stays in use.
void free_cached_comp_units(dwarf2_per_objfile &state) {
  for_each_cached_unit(state, free_one_comp_unit);
}

void free_queued_comp_units(dwarf2_per_objfile &state) {
  for (dwarf2_per_cu_data *queued : state.queue) free_one_comp_unit(*queued);
}

// Keeps no types, unlike free_cached_comp_units, so it is for a file that is going away.
void drop_cached_comp_units(dwarf2_per_objfile &state) {
  for_each_cached_unit(state, drop_one_comp_unit);
}

void dwarf2_free_objfile(objfile *file) {
  if (dwarf2_per_objfile *state = dwarf2_objfile_state(file)) drop_cached_comp_units(*state);
}
