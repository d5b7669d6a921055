// Writing the program's state as a core file: a note section that the target layer fills, and a
// loadable segment for each memory region, copied from target memory.
//
// No process layer of this system makes the notes, so every write stops at that step, after the
// output file was created; the rest serves a layer that does.

#include "zox/target/gcore.h"

#include <algorithm>
#include <vector>

#include "formats/elf.h"
#include "pallum/scope.h"
#include "pallum/text.h"
#include "quv/core/arch.h"
#include "quv/core/error.h"
#include "quv/core/handle.h"
#include "quv/core/queries.h"
#include "quv/core/section.h"
#include "quv/core/target.h"
#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/options.h"
#include "zox/cli/commands.h"
#include "zox/cli/completion.h"
#include "zox/frame/frame.h"
#include "zox/output/printing.h"
#include "zox/run/infcall.h"
#include "zox/run/progspace.h"
#include "zox/run/solib.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/value.h"

namespace {

constexpr quv_size_type copy_chunk = 1048576;

/// Whether the region lies within a section of an object file read from disk, or contains one;
/// the section's range is widened to its alignment.
bool region_in_file_section(CORE_ADDR start, CORE_ADDR end) {
  for (objfile *file : all_objfiles()) {
    if (!file->oquv || (file->oquv->flags & QUV_IN_MEMORY)) continue;
    for (const obj_section &section : file->sections) {
      const CORE_ADDR align = CORE_ADDR{1} << section.the_quv_section->alignment_power;
      const CORE_ADDR low = obj_section_addr(&section) & ~(align - 1);
      const CORE_ADDR high = (obj_section_endaddr(&section) + align - 1) & ~(align - 1);
      if ((start >= low && end <= high) || (low >= start && high <= end)) return true;
    }
  }
  return false;
}

int gcore_create_callback(quv *output, CORE_ADDR start, unsigned long size, int read, int write,
                          int execute) {
  if (!read && !write && !execute) {
    if (info_verbose) {
      fprintf_filtered(zox_stdout, "Ignore segment, %s bytes at %s\n", plongest(size),
                       paddress(target_zoxarch, start));
    }
    return 0;
  }
  flagword flags = SEC_ALLOC | SEC_HAS_CONTENTS | SEC_LOAD;
  if (!write && !solib_keep_data_in_core(start, size)) {
    flags |= SEC_READONLY;
    if (region_in_file_section(start, start + size)) flags &= ~SEC_LOAD;
    if (!(flags & SEC_LOAD)) flags |= SEC_NEVER_LOAD;
  }
  flags |= execute ? SEC_CODE : SEC_DATA;
  quv_section *section = quv_make_section_anyway_with_flags(output, "load", flags);
  if (!section) {
    warning(_("Couldn't make gcore segment: %s"), quv_errmsg(quv_get_error()));
    return 1;
  }
  if (info_verbose) {
    fprintf_filtered(zox_stdout, "Save segment, %s bytes at %s\n", plongest(size),
                     paddress(target_zoxarch, start));
  }
  quv_set_section_size(output, section, size);
  section->vma = start;
  section->user_set_vma = true;
  section->lma = 0;
  return 0;
}

unsigned long segment_type(const quv_section *section) {
  std::string_view name = section->name;
  if (name.starts_with("load")) return PT_LOAD;
  if (name.starts_with("note")) return PT_NOTE;
  return PT_NULL;
}

void make_output_phdrs(quv *output) {
  for (quv_section *section = output->sections; section; section = section->next) {
    flagword segment_flags = PF_R;
    if (!(section->flags & SEC_READONLY)) segment_flags |= PF_W;
    if (section->flags & SEC_CODE) segment_flags |= PF_X;
    quv_section *one[] = {section};
    quv_record_phdr(output, segment_type(section), true, segment_flags, false, 0, false, false,
                    one);
  }
}

void gcore_copy_callback(quv *output, quv_section *section) {
  if (!(section->flags & SEC_LOAD) || !std::string_view(section->name).starts_with("load")) return;
  const quv_size_type size = section->size;
  std::vector<zox_byte> buffer(std::min(size, copy_chunk));
  for (quv_size_type offset = 0; offset < size; offset += copy_chunk) {
    const quv_size_type count = std::min(copy_chunk, size - offset);
    std::span<zox_byte> chunk(buffer.data(), count);
    if (target_read_memory(section->vma + offset, chunk) != 0) {
      warning(_("Memory read failed for corefile section, %s bytes at %s."), plongest(count),
              paddress(target_zoxarch, section->vma));
      return;
    }
    if (!quv_set_section_contents(output, section, chunk, offset)) {
      warning(_("Failed to write corefile contents (%s)."), quv_errmsg(quv_get_error()));
      return;
    }
  }
}

void gcore_command(std::string_view args, bool from_tty) {
  if (!target_has_execution()) noprocess();
  const std::string name =
      args.empty() ? string_printf("core.%d", inferior_ptid.pid) : std::string(args);
  if (info_verbose)
    fprintf_filtered(zox_stdout, "Opening corefile '%s' for output.\n", name.c_str());
  quv *output = create_gcore_quv(name);
  // A failed write still closes the handle, which writes what it holds.
  bool closed = false;
  scope_exit close_on_error([&] {
    if (!closed && !quv_close(output)) quv_close_all_done(output);
  });
  write_gcore_file(output);
  closed = true;
  close_gcore_quv(output, name);
  printf_filtered(_("Saved corefile %s\n"), name.c_str());
  (void)from_tty;
}

}  // namespace

quv *create_gcore_quv(const std::string &file_name) {
  const char *target = zoxarch_gcore_quv_target_p(target_zoxarch)
                           ? zoxarch_gcore_quv_target(target_zoxarch)
                           : nullptr;
  quv *exec = current_program_space_exec_quv();
  if (!target && exec) target = quv_get_target(exec);
  quv *output = quv_openw(file_name, target);
  if (!output) error(_("Failed to open '%s' for output."), file_name.c_str());
  quv_set_format(output, quv_core);
  const quv_arch_info *info = zoxarch_quv_arch_info(target_zoxarch);
  if (info) {
    quv_set_arch_mach(output, info->arch, 0);
  } else if (exec) {
    quv_set_arch_mach(output, quv_get_arch(exec), 0);
  } else {
    quv_close(output);
    error(_("Can't find quv architecture for corefile (need execfile)."));
  }
  return output;
}

void close_gcore_quv(quv *output, const std::string &file_name) {
  if (quv_close(output)) return;
  const quv_error_type failure = quv_get_error();
  quv_close_all_done(output);
  error(_("Failed to write core file %s: %s"), file_name.c_str(), quv_errmsg(failure));
}

void write_gcore_file(quv *output) {
  const std::vector<zox_byte> notes = current_target.to_make_corefile_notes(output);
  quv_section *note_section = nullptr;
  if (!notes.empty()) {
    note_section = quv_make_section_anyway_with_flags(output, "note0",
                                                      SEC_ALLOC | SEC_READONLY | SEC_HAS_CONTENTS);
    if (!note_section) {
      error(_("Failed to create 'note' section for corefile: %s"), quv_errmsg(quv_get_error()));
    }
    note_section->vma = 0;
    note_section->lma = 0;
    note_section->alignment_power = 0;
    quv_set_section_size(output, note_section, notes.size());
  }
  auto each_region = [output](CORE_ADDR start, unsigned long size, int read, int write,
                              int execute) {
    return gcore_create_callback(output, start, size, read, write, execute);
  };
  if (current_target.to_find_memory_regions(each_region) != 0) {
    error(_("gcore: failed to get corefile memory sections from target."));
  }
  make_output_phdrs(output);
  for (quv_section *section = output->sections; section; section = section->next) {
    gcore_copy_callback(output, section);
  }
  if (note_section && !quv_set_section_contents(output, note_section, notes, 0)) {
    warning(_("writing note section (%s)"), quv_errmsg(quv_get_error()));
  }
}

int objfile_find_memory_regions(memory_region_callback callback) {
  for (objfile *file : all_objfiles()) {
    for (const obj_section &section : file->sections) {
      const quv_section *raw = section.the_quv_section;
      if (!(raw->flags & (SEC_ALLOC | SEC_LOAD))) continue;
      const int answer = callback(obj_section_addr(&section), raw->size, 1,
                                  !(raw->flags & SEC_READONLY), (raw->flags & SEC_CODE) != 0);
      if (answer != 0) return answer;
    }
  }

  if (target_has_stack() && target_has_registers() && has_stack_frames()) {
    frame_info *frame = get_current_frame();
    CORE_ADDR top = get_frame_base(frame);
    const CORE_ADDR sp = get_frame_sp(frame);
    if (zoxarch_inner_than(get_frame_arch(frame), sp, top)) top = sp;
    while (frame_info *outer = get_prev_frame(frame)) frame = outer;
    const CORE_ADDR bottom = get_frame_base(frame);
    const CORE_ADDR low = std::min(top, bottom);
    callback(low, std::max(top, bottom) - low, 1, 1, 0);
  }

  if (target_has_execution()) {
    CORE_ADDR end_of_data = 0;
    if (quv *exec = current_program_space_exec_quv()) {
      for (quv_section *section = exec->sections; section; section = section->next) {
        if ((section->flags & SEC_DATA) || std::string_view(section->name) == ".bss") {
          end_of_data = std::max<CORE_ADDR>(end_of_data, section->vma + section->size);
        }
      }
    }
    const char *sbrk = lookup_minimal_symbol("sbrk", nullptr, nullptr)    ? "sbrk"
                       : lookup_minimal_symbol("_sbrk", nullptr, nullptr) ? "_sbrk"
                                                                          : nullptr;
    if (sbrk) {
      value *function = find_function_in_inferior(sbrk).function;
      if (function) {
        value *zero = value_from_longest(builtin_type(target_zoxarch)->bt_int, 0);
        const LONGEST top_of_heap = value_as_long(call_function_by_hand(function, {&zero, 1}));
        if (top_of_heap > 0 && top_of_heap != 0xffffffff &&
            static_cast<CORE_ADDR>(top_of_heap) > end_of_data) {
          callback(end_of_data, top_of_heap - end_of_data, 1, 1, 0);
        }
      }
    }
  }
  return 0;
}

void _initialize_gcore() {
  cmd_element *command =
      add_com("generate-core-file", class_files, gcore_command,
              _("Save a core file with the current state of the debugged process.\n"
                "Argument is optional filename.  Default filename is 'core.<process_id>'."));
  set_cmd_completer(command, filename_completer);
  add_com_alias("gcore", "generate-core-file", class_files, alias_kind::listed);
}
