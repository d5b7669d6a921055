// The encoding of action lists into collection requests.

#include "zox/trace/action_encoding.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pallum/hex.h"
#include "zox/arch/regcache.h"
#include "zox/arch/reggroups.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/base/options.h"
#include "zox/base/scanning.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/output/printing.h"
#include "zox/readers/symbol_computed_ops.h"
#include "zox/symtab/block.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/symtab.h"
#include "zox/trace/agent_compile.h"
#include "zox/trace/agent_expr.h"
#include "zox/trace/tracepoint.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

// Turns the action lines of a tracepoint into two sets of request strings, one for the hit and one
// for the stepping after it. encode_actions feeds the lines in order to per-item encoders, which
// fill a collection_list with register bits, memory ranges and bytecode programs. Plain registers
// and variables become bits or ranges where their storage allows it; other expressions go through
// the agent compiler and are checked before they are kept. Once the lines are read, the ranges are
// sorted and merged, and only then are the lists written as text.
std::string default_collect;

namespace {

// Sizes regs_mask at 256 / 8 = 32 bytes, and is the bound add_register enforces before it indexes
// that array.
constexpr int max_registers = 256;
/// Ranges closer than this merge: it is the largest register, so a gap this small costs little.
constexpr LONGEST merge_gap = 16;
constexpr std::size_t range_bound = 27;

// Covers the bytes from range_start up to but not including range_end. With a base register both
// are signed offsets from its value, so they may be negative.
struct memrange {
  int type;  ///< -1 for absolute memory, else the base register.
  LONGEST range_start;
  LONGEST range_end;
};

// Gathers what is recorded at one moment. Collecting a register twice just sets the same bit
// again, while ranges may overlap until memrange_sortmerge runs, and programs stay in the order
// they were added.
struct collection_list {
  zox_byte regs_mask[max_registers / 8] = {};
  std::vector<memrange> ranges;
  std::vector<agent_expr_up> exprs;
};

/// Where a tracepoint's locals are: a register and an offset from it.
struct locals_base {
  int regnum;
  LONGEST offset;
};

void add_register(collection_list &list, int regnum) {
  if (info_verbose) printf_filtered("collect register %d\n", regnum);
  if (regnum >= max_registers) {
    error(_("Internal: register number %d too large for tracepoint"), regnum);
  }
  // Register n is bit n % 8 of byte n / 8: register 10 sets bit 2 of byte 1, the value 0x04.
  list.regs_mask[regnum / 8] |= static_cast<zox_byte>(1 << (regnum % 8));
}

void add_memrange(collection_list &list, int type, LONGEST base, ULONGEST length) {
  if (info_verbose) {
    printf_filtered("(%d,", type);
    std::printf("%s", phex(static_cast<ULONGEST>(base), 8));
    printf_filtered(",%ld)\n", static_cast<long>(length));
  }
  list.ranges.push_back({type, base, base + static_cast<LONGEST>(length)});
  // The offsets mean nothing without the value of the base register, so that register is collected
  // along with the range.
  if (type != -1) add_register(list, type);
}

/// Checks a trace program as an action's must be, then keeps it and the registers it reads.
void add_checked_program(collection_list &list, agent_expr_up ax, bool add_registers) {
  const agent_requirements reqs = ax_reqs(ax.get());
  if (reqs.flaw != flaw_none) error(_("malformed expression"));
  if (reqs.min_height < 0) error(_("zox: Internal error: expression has min height < 0"));
  if (reqs.max_height > max_agent_stack_height) {
    error(_("expression too complicated, try simplifying"));
  }
  // The program is moved in only after the checks have passed, so a rejected one leaves the list
  // as it was.
  list.exprs.push_back(std::move(ax));
  if (!add_registers) return;
  for (std::size_t byte = 0; byte < reqs.reg_mask.size(); ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      // Undoes the bit layout of the mask: bit 3 of byte 2 is register 2 * 8 + 3 = 19.
      if (reqs.reg_mask[byte] & (1 << bit)) add_register(list, static_cast<int>(byte * 8 + bit));
    }
  }
}

// Picks the cheapest record for the symbol's storage class. Classes that cannot be collected print
// a message and return rather than raise an error, so the items after them are still encoded.
void collect_symbol(collection_list &list, symbol *sym, zoxarch *arch, locals_base frame,
                    CORE_ADDR scope) {
  const char *name = symbol_print_name(sym);
  const ULONGEST len = check_typedef(symbol_type(sym))->length;
  switch (sym->aclass) {
  case LOC_CONST:
    printf_filtered(_("constant %s (value %ld) will not be collected.\n"), name,
                    static_cast<long>(sym->ginfo.value.ivalue));
    return;
  case LOC_STATIC: {
    const CORE_ADDR address = sym->ginfo.value.address;
    if (info_verbose) {
      printf_filtered("LOC_STATIC %s: collect %ld bytes at %s.\n", name, static_cast<long>(len),
                      phex(address, 8));
    }
    add_memrange(list, -1, static_cast<LONGEST>(address), len);
    return;
  }
  case LOC_REGISTER: {
    if (info_verbose) printf_filtered("LOC_REG[parm] %s: ", name);
    const int regnum = sym->register_ops()->register_number(sym, arch);
    add_register(list, regnum);
    type *t = check_typedef(symbol_type(sym));
    // A floating-point value longer than its register is taken to continue in the next one: an
    // 8-byte value in 4-byte register 2 also collects register 3.
    if (t->code() == TYPE_CODE_FLT && t->length > register_type(arch, regnum)->length) {
      add_register(list, regnum + 1);
    }
    return;
  }
  case LOC_ARG:
  case LOC_LOCAL: {
    // Both parts are signed: a frame offset of 16 and a symbol value of -24 give -8 from the frame
    // register.
    const LONGEST offset = frame.offset + sym->ginfo.value.ivalue;
    if (info_verbose) {
      printf_filtered("LOC_LOCAL %s: Collect %ld bytes at offset ", name, static_cast<long>(len));
      std::printf("%s", phex(static_cast<ULONGEST>(offset), 8));
      printf_filtered(" from frame ptr reg %d\n", frame.regnum);
    }
    add_memrange(list, frame.regnum, offset, len);
    return;
  }
  case LOC_REF_ARG:
    printf_filtered(_("Sorry, don't know how to do LOC_REF_ARG yet.\n"));
    printf_filtered(_("       (will not collect %s)\n"), name);
    return;
  case LOC_REGPARM_ADDR: {
    const int regnum = static_cast<int>(sym->ginfo.value.ivalue);
    if (info_verbose) {
      printf_filtered("LOC_REGPARM_ADDR %s: Collect %ld bytes at offset ", name,
                      static_cast<long>(len));
      std::printf("%s", phex(0, 8));
      printf_filtered(" from reg %d\n", regnum);
    }
    // The register holds the argument's address, so the range begins at offset 0 from it.
    add_memrange(list, regnum, 0, len);
    return;
  }
  case LOC_UNRESOLVED: printf_filtered(_("Don't know LOC_UNRESOLVED %s\n"), name); return;
  case LOC_OPTIMIZED_OUT:
    printf_filtered(_("%s has been optimized out of existence.\n"), name);
    return;
  case LOC_COMPUTED: add_checked_program(list, gen_trace_for_var(scope, arch, sym), true); return;
  default:
    printf_filtered(_("%s: don't know symbol class %d\n"), name, static_cast<int>(sym->aclass));
    return;
  }
}

void add_local_symbols(collection_list &list, zoxarch *arch, CORE_ADDR scope, locals_base frame,
                       char kind) {
  int count = 0;
  for (const block *b = block_for_pc(scope); b; b = b->superblock) {
    for (symbol *sym : block_symbols(b->dict)) {
      // One pass takes either the arguments or everything else, so "$arg" and "$loc" never collect
      // the same symbol.
      if (sym->is_argument != (kind == 'A')) continue;
      collect_symbol(list, sym, arch, frame, scope);
      ++count;
    }
    // The function's outermost block is still searched before the walk stops; blocks enclosing the
    // function are not.
    if (block_function(b)) break;
  }
  if (count == 0) warning(_("No %s found in scope."), kind == 'L' ? "locals" : "args");
}

bool range_before(const memrange &a, const memrange &b) {
  if (a.type != b.type) return a.type < b.type;
  // Absolute addresses compare unsigned, so those in the upper half of the address space sort
  // last. Register offsets compare signed, so -8 comes before 4.
  if (a.type == -1) {
    return static_cast<ULONGEST>(a.range_start) < static_cast<ULONGEST>(b.range_start);
  }
  return a.range_start < b.range_start;
}

void memrange_sortmerge(collection_list &list) {
  std::stable_sort(list.ranges.begin(), list.ranges.end(), range_before);
  std::vector<memrange> kept;
  for (const memrange &range : list.ranges) {
    // Sorting has put ranges of one base side by side in order of start, so comparing with the
    // last kept range is enough. Absolute ranges 0x100-0x108 and 0x110-0x114 are 8 bytes apart and
    // become 0x100-0x114; overlapping ranges give a negative gap and merge too.
    if (!kept.empty() && kept.back().type == range.type &&
        range.range_start - kept.back().range_end <= merge_gap) {
      // A range may lie wholly inside the one before it, so the end must not move backwards.
      kept.back().range_end = std::max(kept.back().range_end, range.range_end);
    } else {
      kept.push_back(range);
    }
  }
  list.ranges = std::move(kept);
}

std::vector<std::string> stringify_collection_list(const collection_list &list) {
  std::vector<std::string> out;
  int top = max_registers / 8 - 1;
  while (top >= 0 && list.regs_mask[top] == 0) --top;
  if (top >= 0) {
    std::string mask = "R";
    if (info_verbose) printf_filtered("\nCollecting registers (mask): 0x");
    // The highest non-zero byte is written first: registers 0 and 9 give bytes 01 and 02, hence
    // "R0201". With no register set there is no "R" string at all.
    for (int i = top; i >= 0; --i) {
      char digits[3];
      std::snprintf(digits, sizeof digits, "%02X", list.regs_mask[i]);
      mask += digits;
      if (info_verbose) printf_filtered("%s", digits);
    }
    if (info_verbose) printf_filtered("\n");
    out.push_back(std::move(mask));
  }
  std::string current;
  bool started = false;
  // Must run before an item is appended: it starts a new string when the item's bound would not
  // fit, so an item is never split between two strings.
  auto make_room = [&](std::size_t bound) {
    if (started && current.size() + bound > static_cast<std::size_t>(max_agent_expr_len)) {
      out.push_back(std::move(current));
      current.clear();
    }
    started = true;
  };
  if (info_verbose && !list.ranges.empty()) printf_filtered("Collecting memranges: \n");
  for (const memrange &range : list.ranges) {
    make_room(range_bound);
    if (info_verbose) {
      printf_filtered("(%d, %s, %ld)\n", range.type,
                      phex(static_cast<ULONGEST>(range.range_start), 8),
                      static_cast<long>(range.range_end - range.range_start));
    }
    if (range.type == -1) {
      // Written out because the %X of the other branch would print -1 as FFFFFFFF.
      current += "M-1,";
    } else {
      current += string_printf("M%X,", range.type);
    }
    current += phex(static_cast<ULONGEST>(range.range_start), 8);
    current +=
        string_printf(",%lX", static_cast<unsigned long>(range.range_end - range.range_start));
  }
  for (const agent_expr_up &ax : list.exprs) {
    // The letter, eight length digits and comma take 10 characters, and each program byte takes
    // two hex digits: 5 bytes need 20.
    make_room(10 + 2 * static_cast<std::size_t>(ax->length()));
    current += string_printf("X%08X,", static_cast<unsigned>(ax->length()));
    append_hex(current, ax->bytes);
  }
  if (!current.empty()) out.push_back(std::move(current));
  return out;
}

/// Advances `p` past one comma-separated item, to its comma or the end.
void skip_item(const char *&p) {
  const char *comma = std::strchr(p, ',');
  p = comma ? comma : p + std::strlen(p);
}

void encode_collect_item(collection_list &list, const char *&p, breakpoint *t, zoxarch *arch,
                         locals_base frame) {
  const CORE_ADDR address = tracepoint_scope_address(t);
  // Just the first four characters are compared, ignoring case, and skip_item passes over whatever
  // follows them up to the comma.
  if (strncasecmp(p, "$reg", 4) == 0) {
    for (int regnum = 0; regnum < zoxarch_num_regs(arch); ++regnum) add_register(list, regnum);
    skip_item(p);
    return;
  }
  if (strncasecmp(p, "$arg", 4) == 0 || strncasecmp(p, "$loc", 4) == 0) {
    add_local_symbols(list, arch, address, frame, strncasecmp(p, "$arg", 4) == 0 ? 'A' : 'L');
    skip_item(p);
    return;
  }
  expression_up exp = parse_exp_1(p, block_for_pc(address), true);
  // Only the outermost operator, stored first, decides: a bare register, memory view or variable
  // is collected directly, and anything built from them becomes a program.
  switch (exp->op(0)) {
  case OP_REGISTER: {
    const LONGEST length = exp->elts[1].longconst;
    const std::string name(exp->string_at(2, length));
    const int regnum = user_reg_map_name_to_regnum(arch, name.c_str(), static_cast<int>(length));
    if (regnum < 0) error(_("Register $%s not available"), name.c_str());
    if (info_verbose) printf_filtered("OP_REGISTER: ");
    add_register(list, regnum);
    return;
  }
  case UNOP_MEMVAL: {
    // The address is worked out here, while encoding, and goes into the list as an absolute range.
    value *v = evaluate_expression(*exp);
    add_memrange(list, -1, static_cast<LONGEST>(value_address(v)),
                 check_typedef(exp->elts[1].typ)->length);
    return;
  }
  case OP_VAR_VALUE: collect_symbol(list, exp->elts[2].sym, arch, frame, address); return;
  default: add_checked_program(list, gen_trace_for_expr(address, *exp), true); return;
  }
}

// Compiles for evaluation without recording memory, and so does not add the registers the program
// reads to the mask.
void encode_teval_item(collection_list &list, const char *&p, breakpoint *t) {
  const CORE_ADDR address = tracepoint_scope_address(t);
  expression_up exp = parse_exp_1(p, block_for_pc(address), true);
  add_checked_program(list, gen_eval_for_expr(address, *exp), false);
}

// Relies on `encode` to leave `p` at the end of its item. Anything but a comma there ends the
// list, and the text must be null-terminated.
template <typename Encode>
void for_each_action_item(const char *p, Encode encode) {
  while (true) {
    p = skip_blanks(p).data();
    encode(p);
    p = skip_blanks(p).data();
    if (*p != ',') return;
    ++p;
  }
}

}  // namespace

encoded_actions encode_actions(breakpoint *t) {
  const CORE_ADDR address = tracepoint_scope_address(t);
  zoxarch *arch = t->loc->arch ? t->loc->arch : t->arch;
  locals_base frame{};
  zoxarch_virtual_frame_pointer(arch, address, &frame.regnum, &frame.offset);
  std::vector<std::string> lines;
  if (!default_collect.empty()) {
    std::string line = "collect " + default_collect;
    // A default that does not validate for this tracepoint is left out, and the tracepoint's own
    // actions are still encoded.
    if (validate_actionline(line.c_str(), t) != action_bad) lines.push_back(std::move(line));
  }
  lines.insert(lines.end(), t->actions.begin(), t->actions.end());
  collection_list tracepoint_list, stepping_list;
  collection_list *current = &tracepoint_list;
  for (const std::string &whole : lines) {
    std::string_view line = skip_blanks(whole);
    if (line.empty() || line.starts_with('#')) continue;
    std::string_view rest = line;
    cmd_element *command = action_command(rest);
    const std::string arguments(rest);
    if (command->name == "collect") {
      for_each_action_item(arguments.c_str(), [&](const char *&p) {
        encode_collect_item(*current, p, t, arch, frame);
      });
    } else if (command->name == "teval") {
      for_each_action_item(arguments.c_str(),
                           [&](const char *&p) { encode_teval_item(*current, p, t); });
    } else if (command->name == "while-stepping") {
      // Later items go to the stepping list until the matching "end" switches back; an "end"
      // outside stepping finishes the whole action list.
      current = &stepping_list;
    } else if (command->name == "end") {
      if (current == &tracepoint_list) break;
      current = &tracepoint_list;
    }
  }
  // Merging has to precede the conversion to text, which writes the ranges exactly as it finds
  // them.
  memrange_sortmerge(tracepoint_list);
  memrange_sortmerge(stepping_list);
  return {stringify_collection_list(tracepoint_list), stringify_collection_list(stepping_list)};
}

void initialize_action_encoding() {
  add_setshow_string_cmd("default-collect", class_tracepoints, default_collect, setlist, showlist,
                         {.set_doc = _("Set the list of expressions to collect by default"),
                          .show_doc = _("Show the list of expressions to collect by default")});
}
