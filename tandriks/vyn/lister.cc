#include "tandriks/vyn/lister.h"

#include <unistd.h>

#include <algorithm>
#include <clocale>

#include "quv/archive/archive.h"
#include "quv/core/quv.h"
#include "tandriks/common/files.h"
#include "tandriks/common/tool.h"
#include "tandriks/vyn/formats.h"
#include "tandriks/vyn/locations.h"

namespace {

constexpr int largest_exit_status = 255;

void add_synthetic_symbols(quv *file, bool dynamic, std::vector<quv_symbol *> &symbols) {
  // Relocations that are read on the way keep pointing into these tables.
  const quv_symbol_table listed = file->memory.copy_array(symbols);
  quv_symbol_table dynamic_symbols = listed;
  if (!dynamic) {
    const std::optional<quv_symbol_table> table = quv_canonicalize_dynamic_symtab(file);
    if (!table && quv_get_error() != quv_error_invalid_operation) quv_fatal(file->filename);
    dynamic_symbols = table.value_or(quv_symbol_table());
  }
  const std::optional<std::span<quv_symbol>> synthetic =
      quv_get_synthetic_symtab(file, dynamic ? quv_symbol_table() : listed, dynamic_symbols);
  if (!synthetic) return;
  for (quv_symbol &symbol : *synthetic) symbols.push_back(&symbol);
}

std::vector<quv_symbol *> read_symbols(const list_settings &settings, quv *file) {
  if (!settings.dynamic && !(file->flags & HAS_SYMS)) return {};
  std::optional<std::vector<quv_symbol *>> symbols = quv_read_minisymbols(file, settings.dynamic);
  if (!symbols) quv_fatal(file->filename);
  if (settings.show_synthetic && !symbols->empty()) {
    add_synthetic_symbols(file, settings.dynamic, *symbols);
  }
  return std::move(*symbols);
}

void display_rel_file(const listing_target &target) {
  const list_settings &settings = target.settings;
  const output_fns &format = output_format(settings.style);
  quv *file = target.file;
  if (target.archive != nullptr) {
    format.print_archive_member(target);
  } else {
    format.print_object_filename(target);
  }
  const std::vector<quv_symbol *> symbols = read_symbols(settings, file);
  if (symbols.empty()) return non_fatal(_("%s: no symbols"), file->filename);

  std::optional<symbol_locator> locator;
  if (settings.line_numbers) locator.emplace(file);
  for (const listed_symbol &entry : select_symbols(settings, file, symbols)) {
    if (settings.filename_per_symbol) format.print_symbol_filename(target);
    format.print_symbol_info(target, entry, quv_get_symbol_info(file, entry.symbol));
    if (const auto location = locator ? locator->locate(entry.symbol) : std::nullopt) {
      target.out.printf("\t%s:%u", location->file, location->line);
    }
    target.out.put('\n');
  }
}

bool display_object(const list_settings &settings, quv *file, const quv *archive) {
  if (!check_format_or_report(file, quv_object)) return false;
  display_rel_file(listing_target(settings, file, archive));
  return true;
}

void print_archive_index(const listing_target &archive) {
  const std::span<const armap_entry> map = quv_archive_symbol_map(archive.file);
  if (!map.empty()) archive.out.put(_("\nArchive index:\n"));
  for (symindex index = 0; index < map.size(); ++index) {
    const quv *member = quv_get_elt_at_index(archive.file, index);
    if (member == nullptr) quv_fatal("quv_get_elt_at_index");
    archive.print_symname(map[index].name);
    archive.out.printf(" in %s\n", member->filename);
  }
}

void display_archive(const list_settings &settings, quv *archive) {
  const listing_target target(settings, archive, nullptr);
  output_format(settings.style).print_archive_filename(target);
  if (settings.print_armap) print_archive_index(target);
  if (!visit_and_close_members(archive,
                               [&](quv *member) { display_object(settings, member, archive); })) {
    quv_fatal(archive->filename);
  }
}

bool display_file(const list_settings &settings, const char *name) {
  if (get_file_size(name) < 1) return false;
  const quv_ptr file(quv_openr(name, settings.target ? settings.target->c_str() : nullptr));
  if (!file) {
    quv_nonfatal(name);
    return false;
  }
  if (!quv_check_format(file.get(), quv_archive))
    return display_object(settings, file.get(), nullptr);
  display_archive(settings, file.get());
  return true;
}

}  // namespace

int run_lister(const list_settings &settings) {
  std::setlocale(LC_COLLATE, "");
  int failures = 0;
  if (settings.files.empty()) failures = !display_file(settings, "a.out");
  for (const std::string &name : settings.files) failures += !display_file(settings, name.c_str());
  if (settings.show_stats) {
    non_fatal(_("data size %ld"),
              reinterpret_cast<intptr_t>(sbrk(0)) - reinterpret_cast<intptr_t>(&environ));
  }
  return std::min(failures, largest_exit_status);
}
