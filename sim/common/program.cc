/*
 * Opens a simulator instance's object file and copies its loadable sections into simulated memory.
 * sim_analyze_program opens and checks the file and makes it the instance's program; sim_load runs
 * that step first, then a program_loader on the handle now held in sd.program. A failed analysis
 * leaves the earlier program in place, while a failed load drops the new one.
 */
#include "sim/common/program.h"

#include <ctime>

#include "quv/core/queries.h"
#include "quv/core/quv.h"
#include "sim/common/state.h"

namespace {

const char *library_error() { return quv_errmsg(quv_get_error()); }

// Assigning through the base-class reference resets the symbols and the text range along with the
// handle, but leaves the architecture, target and load options of sim_program as they were. A null
// file, or one without .text, ends with the range 0 to 0.
void replace_program(sim_state &sd, quv_ptr file) {
  sim_program_file &program = sd.program;
  program = {.file = std::move(file)};
  if (!program.file) return;
  if (quv_section *text = quv_get_section_by_name(program.file.get(), ".text")) {
    program.text_section = text;
    program.text_start = text->vma;
    program.text_end = text->vma + text->size;
  }
}

/// Copies the sections of an analysed program into simulated memory.
class program_loader {
public:
  explicit program_loader(sim_state &sd)
      : sd_(sd), file_(sd.program.file.get()), verbose_(sd.open_kind == SIM_OPEN_DEBUG) {}

  bool load() {
    const std::time_t started = std::time(nullptr);
    std::uint64_t total = 0;
    for (quv_section *section : quv_sections(file_)) {
      if (!(section->flags & SEC_LOAD) || section->size == 0) continue;
      if (!load_section(section)) return false;
      total += section->size;
    }
    // Empty sections are skipped above, so a zero total means that no section was loaded.
    if (total == 0) {
      sim_io_eprintf(sd_, "%s: no loadable sections \"%s\"\n", my_name(), file_->filename);
      return false;
    }
    if (verbose_) report_transfer(total, std::time(nullptr) - started);
    quv_cache_close(file_);
    return true;
  }

private:
  const char *my_name() const { return sd_.my_name.c_str(); }

  /// An address as the program knows it: a 32-bit file's addresses are held sign-extended.
  unsigned long shown_address(quv_vma address) const {
    const int bits =
        quv_is_elf(file_) ? quv_get_arch_size(file_) : quv_arch_bits_per_address(file_);
    // Shifting by 64 would be undefined, so full-width addresses skip the mask. With 32 bits,
    // 0xffffffff80000000 is shown as 0x80000000.
    if (bits > 0 && bits < 64) address &= (quv_vma{1} << bits) - 1;
    return static_cast<unsigned long>(address);
  }

  bool load_section(quv_section *section) {
    // The size comes from the file, so it is checked before it decides an allocation.
    if (!quv_section_size_is_sane(file_, section)) return report_unreadable(section);
    const std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[section->size]);
    if (!buffer) {
      sim_io_eprintf(sd_, "%s: insufficient memory to load \"%s\"\n", my_name(), file_->filename);
      return false;
    }
    const bool at_lma = sd_.program.load_at_lma;
    const std::uint64_t base = at_lma ? section->lma : section->vma;
    if (verbose_) {
      sim_io_printf(sd_, "Loading section %s, size 0x%lx %s 0x%lx\n", section->name, section->size,
                    at_lma ? "lma" : "vma", shown_address(base));
    }

    const mutable_byte_span contents(buffer.get(), section->size);
    if (!quv_get_section_contents(file_, section, contents, 0)) return report_unreadable(section);
    const std::size_t written = sim_write(&sd_, static_cast<std::uint32_t>(base), contents);
    // A short write is reported but does not fail the load. With base 0x1000 and 0x180 bytes
    // written, the message names 0x1180, the first address left out.
    if (written < contents.size()) {
      sim_io_eprintf(sd_, "%s: section %s does not fit in simulated memory: none at 0x%lx\n",
                     my_name(), section->name, shown_address(base + written));
    }
    return true;
  }

  bool report_unreadable(const quv_section *section) {
    sim_io_eprintf(sd_, "%s: can't read section %s of \"%s\": %s\n", my_name(), section->name,
                   file_->filename, library_error());
    return false;
  }

  void report_transfer(std::uint64_t bytes, std::time_t seconds) {
    sim_io_printf(sd_, "Start address 0x%lx\n", shown_address(file_->start_address));
    // The clock is read in whole seconds, so a quick load measures 0 and must not reach the
    // division.
    if (seconds <= 0) {
      sim_io_printf(sd_, "Transfer rate: %ld bits in <1 sec.\n", 8 * bytes);
    } else {
      sim_io_printf(sd_, "Transfer rate: %ld bits/sec.\n", 8 * bytes / seconds);
    }
  }

  sim_state &sd_;
  quv *const file_;
  const bool verbose_;
};

}  // namespace

SIM_RC sim_analyze_program(sim_state &sd, const char *name, quv *program) {
  if (program && program == sd.program.file.get()) return SIM_RC_OK;
  // A handle other than the instance's own lends just its file name: the file is opened anew, so
  // the instance owns the handle it keeps.
  if (program) name = program->filename;
  if (!name) return SIM_RC_OK;

  const std::optional<std::string> &target = sd.program.target;
  quv_ptr file(quv_openr(name, target ? target->c_str() : nullptr));
  if (!file) {
    sim_io_eprintf(sd, "%s: can't open \"%s\": %s\n", sd.my_name.c_str(), name, library_error());
    return SIM_RC_FAIL;
  }
  if (!quv_check_format(file.get(), quv_object)) {
    sim_io_eprintf(sd, "%s: \"%s\" is not an object file: %s\n", sd.my_name.c_str(), name,
                   library_error());
    return SIM_RC_FAIL;
  }

  // An architecture already set, by option or by an earlier program, is imposed on the file;
  // otherwise the file's own is adopted if it ranks above quv_arch_obscure.
  if (sd.program.architecture) {
    quv_set_arch_info(file.get(), sd.program.architecture);
  } else if (quv_get_arch(file.get()) > quv_arch_obscure) {
    sd.program.architecture = quv_get_arch_info(file.get());
  }
  quv_cache_close(file.get());
  replace_program(sd, std::move(file));
  return SIM_RC_OK;
}

SIM_RC sim_load(SIM_DESC sd, const std::string &name, quv *program) {
  if (sim_analyze_program(*sd, name.c_str(), program) != SIM_RC_OK) return SIM_RC_FAIL;
  if (program_loader(*sd).load()) return SIM_RC_OK;
  // Sections copied before the failure stay in simulated memory; the handle and what points into
  // it go.
  replace_program(*sd, nullptr);
  return SIM_RC_FAIL;
}
