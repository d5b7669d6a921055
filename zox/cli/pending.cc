// Temporary bodies that let the command interpreter run before the modules above it exist.

#include "zox/cli/pending.h"

#include <array>
#include <unistd.h>

#include "quv/core/quv.h"
#include "zox/arch/target_integers.h"
#include "zox/cli/completion.h"
#include "zox/cli/inferior_events.h"
#include "zox/cli/registration.h"
#include "zox/output/printing.h"
#include "zox/run/progspace.h"
#include "zox/target/exec.h"
#include "zox/target/target.h"
#include <cstring>

struct expression {
  LONGEST constant;
};

LONGEST parse_and_eval_long(std::string_view text) {
  consume(text, "(");
  if (auto number = consume_integer(text, 0)) return *number;
  error("No symbol table is loaded.  Use the \"file\" command.");
}
std::shared_ptr<expression> parse_expression(std::string_view text) {
  return std::make_shared<expression>(parse_and_eval_long(text));
}
bool evaluate_condition(expression &e) { return e.constant; }
const char *language_word_break_characters() { return " \t\n!@#$%^&*()+=|~`}{[]\"';:?/>.<,-"; }
void forget_cached_source_info() {}
zoxarch *target_zoxarch;
void register_listing_commands() {}
void register_symbol_maintenance_commands() {
  add_com(
      "load", class_files,
      [](std::string_view args, bool from_tty) {
        reopen_exec_file();
        std::string file(args);
        if (file.empty()) {
          for (const char *c = get_exec_file(true); *c; ++c) {
            if (std::strchr("\\\"' \t", *c)) file += '\\';
            file += *c;
          }
        }
        target_load(file, from_tty);
      },
      "Dynamically load FILE into the running program, and record its symbols\n"
      "for access from ZOX.\nA load OFFSET may also be given.");
}
completion_list symbol_completer(cmd_element &, std::string_view, std::string_view) { return {}; }
completion_list location_completer(cmd_element &, std::string_view, std::string_view) { return {}; }
void register_set_prefix() {
  add_prefix_cmd("set", class_data, not_just_help_class_command, "Set.", setlist, "set ",
                 unknown_words::accept, cmdlist);
}

[[noreturn]] static void not_yet(const char *what) { error(_("%s is not available yet."), what); }

CORE_ADDR parse_and_eval_address(std::string_view text) { return parse_and_eval_long(text); }
value *parse_and_eval(std::string_view) { not_yet("Evaluating expressions"); }
bool value_is_lvalue(value *) { return false; }
CORE_ADDR value_address(value *) { return 0; }
std::span<const zox_byte> value_contents(value *) { return {}; }
void symbol_file_add_main(std::string_view, bool) { not_yet("Reading symbols"); }
void directory_switch(std::string_view, bool) {}

// Registers, as a flat cache of the 90 raw MIPS registers of the current thread, read through the
// target stack on demand.
struct regcache {
  static constexpr int register_count = 90;
  static constexpr int register_bytes = 8;
  std::array<std::array<zox_byte, register_bytes>, register_count> contents{};
  std::array<bool, register_count> valid{};
};

namespace {

regcache current_registers;
byte_order file_byte_order = byte_order::big;

regcache *registers_of(regcache *regs, int regnum) {
  if (regnum < 0 || regnum >= regcache::register_count) error(_("Invalid register #%d"), regnum);
  if (!regs->valid[regnum]) target_fetch_registers(regs, regnum);
  if (!regs->valid[regnum]) error(_("Register %d is not available"), regnum);
  return regs;
}

constexpr int pc_regnum = 37;

}  // namespace

regcache *get_current_regcache() { return &current_registers; }
regcache *get_thread_regcache(ptid) { return &current_registers; }
zoxarch *get_regcache_arch(const regcache *) { return target_zoxarch; }
address_space *get_regcache_aspace(const regcache *) {
  return target_thread_address_space(inferior_ptid);
}
CORE_ADDR regcache_read_pc(regcache *regs) {
  return load<std::uint64_t>(registers_of(regs, pc_regnum)->contents[pc_regnum].data(),
                             file_byte_order);
}
void regcache_write_pc(regcache *regs, CORE_ADDR pc) {
  store<std::uint64_t>(regs->contents[pc_regnum].data(), pc, file_byte_order);
  regs->valid[pc_regnum] = true;
  target_store_registers(regs, pc_regnum);
}
void regcache_raw_supply(regcache *regs, int regnum, const void *bytes) {
  if (regnum < 0 || regnum >= regcache::register_count) return;
  if (bytes) std::memcpy(regs->contents[regnum].data(), bytes, regcache::register_bytes);
  regs->valid[regnum] = bytes != nullptr;
}
void regcache_raw_collect(const regcache *regs, int regnum, void *bytes) {
  std::memcpy(bytes, regs->contents[regnum].data(), regcache::register_bytes);
}
void registers_changed() { current_registers.valid.fill(false); }
void reinit_frame_cache() {}
int zoxarch_num_regs(zoxarch *) { return regcache::register_count; }
int register_size(zoxarch *, int) { return regcache::register_bytes; }
byte_order zoxarch_byte_order(zoxarch *) { return file_byte_order; }
const zox_byte *zoxarch_breakpoint_from_pc(zoxarch *, CORE_ADDR *, int *length) {
  static constexpr zox_byte big[] = {0x00, 0x00, 0x00, 0x0d};
  static constexpr zox_byte little[] = {0x0d, 0x00, 0x00, 0x00};
  *length = 4;
  return file_byte_order == byte_order::big ? big : little;
}
void set_zoxarch_from_file(quv *file) {
  file_byte_order = file && quv_little_endian(file) ? byte_order::little : byte_order::big;
}

// Frames: only the innermost one, known by its pc.
struct frame_info {
  CORE_ADDR pc;
};
namespace {
frame_info innermost_frame;
}
bool has_stack_frames() { return target_has_registers() && target_has_stack(); }
frame_info *get_current_frame() {
  if (!has_stack_frames()) error(_("No stack."));
  innermost_frame.pc = regcache_read_pc(get_current_regcache());
  return &innermost_frame;
}
frame_info *get_selected_frame(const char *message) {
  if (!has_stack_frames()) error("%s", message ? message : _("No stack."));
  return get_current_frame();
}
void select_frame(frame_info *) {}
frame_id get_frame_id(frame_info *frame) { return frame_id_build_wild(frame->pc); }
frame_id get_stack_frame_id(frame_info *frame) { return get_frame_id(frame); }
CORE_ADDR get_frame_pc(frame_info *frame) { return frame->pc; }
zoxarch *get_frame_arch(frame_info *) { return target_zoxarch; }
frame_info *get_prev_frame(frame_info *) { return nullptr; }
frame_info *frame_find_by_id(frame_id) {
  return has_stack_frames() ? get_current_frame() : nullptr;
}
frame_id frame_unwind_caller_id(frame_info *) { return null_frame_id; }
CORE_ADDR frame_unwind_caller_pc(frame_info *) { return 0; }
int frame_relative_level(frame_info *) { return 0; }
void print_stack_frame(frame_info *frame, int print_level, print_what) {
  if (print_level) printf_filtered("#0  ");
  printf_filtered("%s in ?? ()\n", paddress(target_zoxarch, frame->pc));
}
void set_current_sal_from_frame(frame_info *, int) {}
void clear_inline_frame_state(ptid) {}
CORE_ADDR zoxarch_skip_prologue(zoxarch *, CORE_ADDR pc) { return pc; }

// Symbols: none yet, so a location is an address.
symtab_and_line find_pc_line(CORE_ADDR pc, int) {
  symtab_and_line sal;
  sal.pc = pc;
  sal.pspace = current_program_space;
  return sal;
}
bool find_pc_line_pc_range(CORE_ADDR, CORE_ADDR *start, CORE_ADDR *end) {
  *start = *end = 0;
  return false;
}
std::vector<symtab_and_line> decode_line_1(std::string_view &text, int, symtab *, int) {
  if (!consume(text, "*")) error(_("No symbol table is loaded.  Use the \"file\" command."));
  std::string_view expression = text;
  const std::size_t end = expression.find_first_of(" \t");
  if (end != std::string_view::npos) expression = expression.substr(0, end);
  CORE_ADDR address = parse_and_eval_address(expression);
  if (address <= 0xffffffff) address = static_cast<CORE_ADDR>(static_cast<std::int32_t>(address));
  symtab_and_line sal = find_pc_line(address, 0);
  sal.explicit_pc = true;
  text.remove_prefix(expression.size());
  return {sal};
}
symbol *find_pc_function(CORE_ADDR) { return nullptr; }
bool find_pc_partial_function(CORE_ADDR, const char **, CORE_ADDR *, CORE_ADDR *) { return false; }
const char *symtab_filename(const symtab *) { return ""; }
const char *symbol_print_name(const symbol *) { return ""; }
CORE_ADDR entry_point_address() { error(_("Entry point address is not known.")); }
const char *main_name() { return "main"; }
void symbol_file_command(std::string_view, bool) {}
void clear_symtab_users() {}
std::optional<std::string> finish_return_value_text(symbol *) { return std::nullopt; }

// Frame identities and target integers.
bool frame_id_p(const frame_id &id) {
  return id.stack_addr.has_value() || id.code_addr.has_value() || id.special_addr.has_value();
}
bool frame_id_inlined_p(const frame_id &id) { return frame_id_p(id) && id.inline_depth != 0; }
bool frame_id_eq(const frame_id &left, const frame_id &right) {
  if (!frame_id_p(left) || !frame_id_p(right)) return false;
  if (left.stack_addr != right.stack_addr) return false;
  if (left.code_addr && right.code_addr && left.code_addr != right.code_addr) return false;
  if (left.special_addr && right.special_addr && left.special_addr != right.special_addr) {
    return false;
  }
  return left.inline_depth == right.inline_depth;
}
ULONGEST extract_unsigned_integer(byte_span bytes, byte_order order) {
  if (bytes.size() > 8)
    error(_("That operation is not available on integers of more than 8 bytes."));
  ULONGEST value = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const zox_byte b = order == byte_order::big ? bytes[i] : bytes[bytes.size() - 1 - i];
    value = (value << 8) | b;
  }
  return value;
}
LONGEST extract_signed_integer(byte_span bytes, byte_order order) {
  const ULONGEST value = extract_unsigned_integer(bytes, order);
  const int bits = static_cast<int>(bytes.size()) * 8;
  if (bits == 0 || bits >= 64) return static_cast<LONGEST>(value);
  const ULONGEST sign = ULONGEST{1} << (bits - 1);
  return static_cast<LONGEST>((value ^ sign) - sign);
}
void store_unsigned_integer(mutable_byte_span bytes, byte_order order, ULONGEST number) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::size_t at = order == byte_order::big ? bytes.size() - 1 - i : i;
    bytes[at] = static_cast<zox_byte>(number);
    number >>= 8;
  }
}
void store_signed_integer(mutable_byte_span bytes, byte_order order, LONGEST number) {
  store_unsigned_integer(bytes, order, static_cast<ULONGEST>(number));
}
