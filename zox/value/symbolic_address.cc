// Addresses as users read them: hexadecimal, then the symbol and offset in angle brackets; and
// one instruction printed at an address.

#include <cstring>

#include "opcodes/disassemble.h"
#include "quv/core/arch.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/exceptions.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/output/printing.h"
#include "zox/symtab/block.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"
#include "zox/value/printing.h"

namespace {

unsigned max_symbolic_offset = UINT_MAX;
bool print_symbol_filename = false;

struct symbolic_form {
  std::string name;
  unsigned offset;
  std::string filename;
  int line = -1;
};

std::optional<symbolic_form> build_address_symbolic(zoxarch *arch, CORE_ADDR address,
                                                    bool do_demangle) {
  minimal_symbol *msymbol = lookup_minimal_symbol_by_pc(address);
  symbol *function = find_pc_function(address);
  const bool use_demangled = (do_demangle || asm_demangle) && demangle;
  auto name_of = [&](const general_symbol_info &info) {
    return use_demangled ? symbol_natural_name(info) : info.name;
  };
  const char *name = nullptr;
  CORE_ADDR start = 0;
  if (function) {
    address = zoxarch_addr_bits_remove(arch, address);
    start = function->ginfo.value.block->start;
    name = name_of(function->ginfo);
  }
  if (msymbol && (!function || msymbol_address(msymbol) > start)) {
    start = msymbol_address(msymbol);
    name = name_of(msymbol->ginfo);
  }
  if (!name) return std::nullopt;
  if (max_symbolic_offset != UINT_MAX && address > start + max_symbolic_offset &&
      start + max_symbolic_offset > start)
    return std::nullopt;
  symbolic_form form{name, static_cast<unsigned>(address - start), {}, -1};
  if (print_symbol_filename) {
    const symtab_and_line where = find_pc_line(address, false);
    if (where.symtab) {
      form.filename = where.symtab->filename;
      form.line = where.line;
    }
  }
  return form;
}

}  // namespace

bool describe_code_address(zoxarch *arch, CORE_ADDR address, std::string &name, unsigned &offset) {
  auto form = build_address_symbolic(arch, address, false);
  if (!form) return false;
  name = form->name;
  offset = form->offset;
  return true;
}

bool print_address_symbolic(zoxarch *arch, CORE_ADDR address, ui_file *stream, bool do_demangle,
                            const char *leadin) {
  auto form = build_address_symbolic(arch, address, do_demangle);
  if (!form) return false;
  fputs_filtered(leadin, stream);
  fputs_filtered("<", stream);
  fputs_filtered(form->name, stream);
  if (form->offset) fprintf_filtered(stream, "+%u", form->offset);
  if (print_symbol_filename && !form->filename.empty()) {
    if (form->line == -1)
      fprintf_filtered(stream, " in %s", form->filename.c_str());
    else
      fprintf_filtered(stream, " at %s:%d", form->filename.c_str(), form->line);
  }
  fputs_filtered(">", stream);
  return true;
}

void print_address(zoxarch *arch, CORE_ADDR address, ui_file *stream) {
  fputs_filtered(paddress(arch, address), stream);
  print_address_symbolic(arch, address, stream, asm_demangle, " ");
}

bool print_address_demangle(zoxarch *arch, CORE_ADDR address, ui_file *stream, bool do_demangle) {
  if (address == 0) {
    fputs_filtered("0", stream);
  } else if (user_print_options.address_print) {
    fputs_filtered(paddress(arch, address), stream);
    print_address_symbolic(arch, address, stream, do_demangle, " ");
  } else {
    return print_address_symbolic(arch, address, stream, do_demangle, "");
  }
  return true;
}

void print_function_pointer_address(zoxarch *arch, CORE_ADDR address, ui_file *stream,
                                    bool address_print) {
  const CORE_ADDR function =
      zoxarch_convert_from_func_ptr_addr(arch, address, current_target_ops());
  // Only a descriptor differs from its function; then its own address is shown as well.
  if (function != address && address_print) {
    fputs_filtered("@", stream);
    fputs_filtered(paddress(arch, address), stream);
    fputs_filtered(": ", stream);
  }
  print_address_demangle(arch, function, stream, demangle);
}

const char *pc_prefix(CORE_ADDR address) {
  if (has_stack_frames())
    if (get_frame_pc(get_selected_frame(nullptr)) == address) return "=> ";
  return "   ";
}

namespace {

/// Runs the architecture's printer over the instruction at `address`, showing it on `stream`,
/// or nowhere when that is null; the record holds the printer's findings.
struct decoded_insn {
  int length;
  disassemble_info info;
};

decoded_insn decode_insn(zoxarch *arch, CORE_ADDR address, ui_file *stream) {
  decoded_insn decoded{};
  disassemble_info &info = decoded.info;
  init_disassemble_info(info, [stream](std::string_view text) {
    if (stream) fputs_filtered(text, stream);
  });
  info.read_memory_fn = [](quv_vma at, std::span<std::uint8_t> into, disassemble_info &) {
    return target_read_memory(at, into);
  };
  info.memory_error_fn = [](int status, quv_vma at, disassemble_info &) {
    memory_error(status, at);
  };
  info.print_address_fn = [arch, stream](quv_vma at, disassemble_info &) {
    if (stream) print_address(arch, at, stream);
  };
  if (const quv_arch_info *machine = zoxarch_quv_arch_info(arch)) {
    info.target_arch = machine->arch;
    info.target_mach = machine->mach;
  }
  auto endian = [](byte_order order) {
    return order == byte_order::big ? QUV_ENDIAN_BIG : QUV_ENDIAN_LITTLE;
  };
  info.insn_byte_order = endian(zoxarch_byte_order_for_code(arch));
  info.code_byte_order = endian(zoxarch_byte_order(arch));
  disassemble_init_for_target(info);
  decoded.length = zoxarch_print_insn(arch, address, &info);
  return decoded;
}

}  // namespace

int zox_print_insn(zoxarch *arch, CORE_ADDR address, ui_file *stream, int *delay_slots) {
  const decoded_insn decoded = decode_insn(arch, address, stream);
  if (delay_slots) *delay_slots = decoded.info.result_valid ? decoded.info.result_delay_slots : 0;
  return decoded.length;
}

bool zox_insn_may_branch(zoxarch *arch, CORE_ADDR address) {
  disassemble_info info;
  try {
    info = decode_insn(arch, address, nullptr).info;
  } catch (const zox_error &) {
    return true;
  }
  if (!info.result_valid) return true;
  switch (info.result_kind) {
  case insn_kind_plain:
  case insn_kind_data_ref:
  case insn_kind_data_ref2: return false;
  default: return true;
  }
}

void register_symbolic_address_settings() {
  add_setshow_uinteger_cmd(
      "max-symbolic-offset", class_none, max_symbolic_offset, setprintlist, showprintlist,
      {.set_doc = _("Set the largest offset that will be printed in <symbol+1234> form."),
       .show_doc = _("Show the largest offset that will be printed in <symbol+1234> form."),
       .shown_as = _("The largest offset that will be printed in <symbol+1234> form is %s.\n")});
  add_setshow_boolean_cmd(
      "symbol-filename", class_none, print_symbol_filename, setprintlist, showprintlist,
      {.set_doc = _("Set printing of source filename and line number with <symbol>."),
       .show_doc = _("Show printing of source filename and line number with <symbol>."),
       .shown_as = _("Printing of source filename and line number with <symbol> is %s.\n")});
}
