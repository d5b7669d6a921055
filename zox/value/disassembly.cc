// The structured disassembly listing: one tuple per instruction, optionally grouped under the
// source lines that the instructions belong to.

#include <algorithm>

#include "opcodes/disassemble.h"
#include "zox/base/errors.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/symtab/source.h"
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/value/printing.h"

namespace {

struct line_range {
  int line;
  CORE_ADDR start;
  CORE_ADDR end;
};

int dump_insns(zoxarch *arch, ui_out *uiout, CORE_ADDR low, CORE_ADDR high, int how_many,
               int flags) {
  int shown = 0;
  mem_file text;
  for (CORE_ADDR address = low; address < high;) {
    poll_quit();
    if (how_many >= 0 && shown >= how_many) break;
    tuple_scope tuple(uiout, "");
    ui_out_text(uiout, pc_prefix(address));
    ui_out_field_core_addr(uiout, "address", arch, address);
    std::string name;
    unsigned offset = 0;
    if (describe_code_address(arch, address, name, offset)) {
      ui_out_text(uiout, " <");
      if (!(flags & zox_disassembly_no_function_name))
        ui_out_field_string(uiout, "func-name", name);
      ui_out_text(uiout, "+");
      ui_out_field_int(uiout, "offset", static_cast<int>(offset));
      ui_out_text(uiout, ">:\t");
    } else {
      ui_out_text(uiout, ":\t");
    }
    text.rewind();
    const int length = zox_print_insn(arch, address, &text, nullptr);
    if (flags & zox_disassembly_raw_bytes) {
      std::string bytes;
      for (int i = 0; i < length; ++i) {
        zox_byte byte;
        const int status = target_read_memory(address + i, std::span(&byte, 1));
        if (status != 0) memory_error(status, address + i);
        bytes += string_printf(" %02x", byte);
      }
      mem_file shown_text;
      shown_text.write(bytes);
      shown_text.write("\t");
      shown_text.write(text.contents());
      text.rewind();
      text.write(shown_text.contents());
    }
    address += std::max(length, 1);
    ui_out_field_stream(uiout, "inst", text);
    ++shown;
    ui_out_text(uiout, "\n");
  }
  return shown;
}

void mixed_source_and_assembly(zoxarch *arch, ui_out *uiout, symtab *file, CORE_ADDR low,
                               CORE_ADDR high, int how_many, int flags) {
  const auto &items = file->linetable->items;
  // From the line that holds `low`, which may have begun before it.
  size_t first = 0;
  while (first + 1 < items.size() && items[first + 1].pc <= low) ++first;
  std::vector<line_range> ranges;
  bool out_of_order = false;
  if (items[first].pc < high) {
    size_t i = first;
    for (; i + 1 < items.size() && items[i].pc < high; ++i) {
      if (items[i].line == items[i + 1].line && items[i].pc == items[i + 1].pc) continue;
      if (items[i].line == 0) continue;
      // A line can run on past the end asked for, into padding or the next function.
      ranges.push_back(
          {items[i].line, std::max(items[i].pc, low), std::min(items[i + 1].pc, high)});
      if (items[i].line > items[i + 1].line) out_of_order = true;
    }
    if (i + 1 == items.size() && items[i].pc < high) {
      const symtab_and_line sal = find_pc_line(items[i].pc, false);
      ranges.push_back({items[i].line, std::max(items[i].pc, low), std::min(sal.end, high)});
    }
  }
  if (out_of_order)
    std::sort(ranges.begin(), ranges.end(), [](const line_range &a, const line_range &b) {
      return a.line != b.line ? a.line < b.line : a.start < b.start;
    });

  list_scope all(uiout, "asm_insns");
  int next_line = 0, shown = 0;
  std::optional<tuple_scope> source_tuple;
  std::optional<list_scope> instructions;
  for (size_t r = 0; r < ranges.size(); ++r) {
    const line_range &range = ranges[r];
    if (range.line >= next_line) {
      if (next_line != 0 && next_line != range.line)
        for (int line = next_line; line < range.line; ++line) {
          tuple_scope empty(uiout, "src_and_asm_line");
          print_source_lines(file, line, line + 1, false);
          list_scope none(uiout, "line_asm_insn");
        }
      // The lines of the gap have had their tuples, so each line shows once.
      source_tuple.emplace(uiout, "src_and_asm_line");
      print_source_lines(file, range.line, range.line + 1, false);
      next_line = range.line + 1;
      instructions.emplace(uiout, "line_asm_insn");
    }
    shown += dump_insns(arch, uiout, range.start, range.end, how_many, flags);
    if (r + 1 == ranges.size() || ranges[r + 1].line > range.line) {
      instructions.reset();
      source_tuple.reset();
      ui_out_text(uiout, "\n");
    }
    if (how_many >= 0 && shown >= how_many) break;
  }
}

}  // namespace

void zox_disassembly(zoxarch *arch, ui_out *uiout, int flags, int how_many, CORE_ADDR low,
                     CORE_ADDR high) {
  symtab *file = find_pc_symtab(low);
  if ((flags & zox_disassembly_source) && file && file->linetable &&
      !file->linetable->items.empty()) {
    mixed_source_and_assembly(arch, uiout, file, low, high, how_many, flags);
  } else {
    list_scope all(uiout, "asm_insns");
    dump_insns(arch, uiout, low, high, how_many, flags);
  }
  zox_flush(zox_stdout);
}
