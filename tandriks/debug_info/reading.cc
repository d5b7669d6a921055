// Finding the debugging information of a file and feeding it to the reader for its format.
//
// Stabs in sections come first, then stabs in the symbol table of an a.out file; IEEE-695
// records and COFF symbols are read from handles of those flavours. The object library opens
// none of those three kinds of file today.

#include <array>
#include <cinttypes>
#include <cstring>
#include <string>

#include "formats/stab_entry.h"
#include "pallum/intl.h"
#include "quv/core/byte_access.h"
#include "quv/core/error.h"
#include "quv/core/section.h"
#include "quv/core/symbol.h"
#include "quv/core/target.h"
#include "tandriks/common/tool.h"
#include "tandriks/debug_info/coff_reader.h"
#include "tandriks/debug_info/debug_info.h"
#include "tandriks/debug_info/ieee_reader.h"
#include "tandriks/debug_info/stabs_reader.h"

namespace {

struct stab_section_names {
  const char *stabs;
  const char *strings;
};

constexpr stab_section_names stab_sections[] = {
    {".stab", ".stabstr"},
    {"LC_SYMTAB.stabs", "LC_SYMTAB.stabstr"},
    {"$ZOX_SYMBOLS$", "$ZOX_STRINGS$"},
};

/// The last stabs handed to the reader, shown when it rejects one.
struct saved_stabs {
  struct entry {
    int type = 0;
    int desc = 0;
    uint64_t value = 0;
    std::string string;
    bool used = false;
  };
  std::array<entry, 16> ring;
  size_t saved_stabs_index = 0;

  void save_stab(int type, int desc, uint64_t value, const char *string) {
    ring[saved_stabs_index] = {type, desc, value, string, true};
    saved_stabs_index = (saved_stabs_index + 1) % ring.size();
  }

  void free_saved_stabs() {
    ring = {};
    saved_stabs_index = 0;
  }

  void stab_context() const {
    std::fflush(stdout);
    std::fputs(_("Last stabs entries before error:\n"), stderr);
    std::fputs("n_type n_desc n_value  string\n", stderr);
    for (size_t i = 0; i < ring.size(); ++i) {
      const entry &slot = ring[(saved_stabs_index + i) % ring.size()];
      if (!slot.used) continue;
      if (const char *name = quv_get_stab_name(slot.type)) {
        std::fprintf(stderr, "%-6s", name);
      } else if (slot.type == 0) {
        std::fputs("HdrSym", stderr);
      } else {
        std::fprintf(stderr, "%-6d", slot.type);
      }
      std::fprintf(stderr, " %-6d %016" PRIx64, slot.desc, slot.value);
      if (slot.type != 0) std::fprintf(stderr, " %s", slot.string.c_str());
      std::fputc('\n', stderr);
    }
  }
};

quv_section *section_named(quv *file, const char *name) {
  for (quv_section *section : quv_sections(file)) {
    if (std::strcmp(section->name, name) == 0) return section;
  }
  return nullptr;
}

std::optional<std::vector<quv_byte>> read_whole(quv *file, quv_section *section) {
  std::optional<std::vector<quv_byte>> contents;
  if (quv_section_size_is_sane(file, section)) contents = quv_malloc_and_get_section(file, section);
  if (!contents) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s: %s\n", file->filename, section->name,
                 quv_errmsg(quv_get_error()));
    return std::nullopt;
  }
  contents->resize(section->size);
  return contents;
}

/// Feeds the stabs of one section pair to the reader; false when reading must stop.
bool read_section_stabs(quv *file, stabs_state &reader, const char *stabs_name, byte_span stabs,
                        const std::vector<quv_byte> &strings, saved_stabs &saved) {
  byte_reader in = quv_reader(file, stabs);
  uint64_t unit_strings = 0;
  uint64_t next_unit_strings = 0;
  long number = 0;
  // The table was given a terminating NUL of its own, which no index may reach.
  auto string_at = [&](uint64_t offset) -> const char * {
    if (offset >= strings.size() - 1) return nullptr;
    return reinterpret_cast<const char *>(strings.data()) + offset;
  };
  while (in.holds(1, stab_entry_size)) {
    const stab_entry stab = read_stab_entry(in);
    const long this_number = number++;
    if (stab.type == 0) {
      unit_strings = next_unit_strings;
      next_unit_strings += stab.value;
      continue;
    }
    const char *text = string_at(unit_strings + stab.string_index);
    if (text == nullptr) {
      std::fflush(stdout);
      std::fprintf(stderr, _("%s: %s: stab entry %ld is corrupt, strx = 0x%x, type = %d\n"),
                   file->filename, stabs_name, this_number, stab.string_index, stab.type);
      continue;
    }
    std::string joined;
    const char *string = text;
    // A string cut with a backslash goes on in the next entry.
    for (size_t length = std::strlen(string);
         length > 0 && string[length - 1] == '\\' && in.holds(1, stab_entry_size);
         length = std::strlen(string)) {
      const stab_entry next = read_stab_entry(in);
      ++number;
      const char *rest = string_at(unit_strings + next.string_index);
      if (rest == nullptr) break;
      joined = std::string(string, length - 1) + rest;
      string = joined.c_str();
    }
    const char *kept = reader.save(string);
    saved.save_stab(stab.type, stab.desc, stab.value, kept);
    if (!reader.parse_stab(stab.type, stab.desc, stab.value, kept)) {
      saved.stab_context();
      saved.free_saved_stabs();
      return false;
    }
  }
  saved.free_saved_stabs();
  return true;
}

enum class symbol_stabs { none, read, failed };

/// Feeds the stabs of the symbol table to a reader of their own. A name cut with a backslash
/// goes on in the names of the symbols that follow.
symbol_stabs read_symbol_stabs(quv *file, debug_handle &model, quv_symbol_table symbols,
                               saved_stabs &saved) {
  std::unique_ptr<stabs_state> reader;
  for (size_t i = 0; i < symbols.size(); ++i) {
    const symbol_info info = quv_get_symbol_info(file, symbols[i]);
    if (info.type != '-') continue;
    if (reader == nullptr) reader = std::make_unique<stabs_state>(model, file, false, symbols);
    std::string name = symbols[i]->name != nullptr ? symbols[i]->name : "";
    while (!name.empty() && name.back() == '\\' && i + 1 < symbols.size()) {
      name.pop_back();
      ++i;
      if (symbols[i]->name != nullptr) name += symbols[i]->name;
    }
    const char *kept = reader->save(name);
    saved.save_stab(info.stab_type, info.stab_desc, info.value, kept);
    if (!reader->parse_stab(info.stab_type, info.stab_desc, info.value, kept)) {
      saved.stab_context();
      saved.free_saved_stabs();
      return symbol_stabs::failed;
    }
  }
  saved.free_saved_stabs();
  if (reader == nullptr) return symbol_stabs::none;
  return reader->finish_stab() ? symbol_stabs::read : symbol_stabs::failed;
}

}  // namespace

std::shared_ptr<debug_handle> read_debugging_info(quv *file, quv_symbol_table symbols,
                                                  bool silent_if_none) {
  std::fflush(stdout);  // The reader reports on standard error, after what came before.
  std::shared_ptr<debug_handle> model = debug_init();
  std::unique_ptr<stabs_state> reader;
  saved_stabs saved;
  bool found = false;
  for (const stab_section_names &names : stab_sections) {
    quv_section *stabs_section = section_named(file, names.stabs);
    quv_section *strings_section = section_named(file, names.strings);
    if (stabs_section == nullptr || strings_section == nullptr) continue;
    std::optional<std::vector<quv_byte>> stabs = read_whole(file, stabs_section);
    if (!stabs) return nullptr;
    std::optional<std::vector<quv_byte>> strings = read_whole(file, strings_section);
    if (!strings) return nullptr;
    // The strings stay for as long as the model, which the reader's copies serve.
    strings->push_back(0);
    if (reader == nullptr) reader = std::make_unique<stabs_state>(*model, file, true, symbols);
    found = true;
    if (!read_section_stabs(file, *reader, names.stabs, {stabs->data(), stabs->size()}, *strings,
                            saved)) {
      return nullptr;
    }
  }
  if (reader != nullptr && !reader->finish_stab()) return nullptr;
  if (quv_get_flavour(file) == quv_target_aout_flavour) {
    switch (read_symbol_stabs(file, *model, symbols, saved)) {
    case symbol_stabs::none: break;
    case symbol_stabs::read: found = true; break;
    case symbol_stabs::failed: return nullptr;
    }
  }
  if (quv_get_flavour(file) == quv_target_ieee_flavour) {
    if (quv_section *debug = section_named(file, ".debug")) {
      std::optional<std::vector<quv_byte>> records = read_whole(file, debug);
      if (!records) return nullptr;
      // The model keeps names that point into the records.
      auto &kept = *model->make<std::vector<quv_byte>>(std::move(*records));
      if (!parse_ieee(*model, file, {kept.data(), kept.size()})) return nullptr;
      return model;
    }
  }
  if (!found && quv_get_flavour(file) == quv_target_coff_flavour && !symbols.empty()) {
    if (!parse_coff(symbols, *model, *library_coff_symbols(file))) return nullptr;
    return model;
  }
  if (!found) {
    if (!silent_if_none) non_fatal(_("%s: no recognized debugging information"), file->filename);
    return nullptr;
  }
  return model;
}
