// What the code of each function in an assembly text does that judging its variables' locations
// needs: the widths of the loads and stores at each place on the stack, and, at each label that
// the code reaches straight from the function's entry, the registers not yet touched there.
//
// Along the same run each register's origin is followed: the argument register whose value from
// the entry it still holds, through plain copies.  The calling conventions put a value that spans
// two argument registers in them in the order of its bytes in memory, the lower register first,
// so a value split over registers is ordered by the origins of its pieces.  A stack word that
// the run stores such a register in, and that nothing else in the function stores to, holds that
// origin from the store on: every path from the entry passes the store.  On the straight run
// itself the word holds it up to the next store there.
//
// A register that carries an argument in is never untouched.  A branch, a label that a branch may
// reach, or an instruction that names a register in a way not read here ends the straight run:
// what is not known to be untouched is taken as touched.

#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "platform/tovic/assembly_line.h"

/// Widths of the loads and stores that a function makes at each offset from $sp.
using stack_accesses = std::map<int64_t, std::set<unsigned>>;

/// Registers that hold nothing of the function's own where a list entry begins: the function has
/// not touched them on its way there, and they carry no argument, so they hold what the caller
/// left.  The compiler sometimes names such a register for a parameter from the function's
/// entry on (the register that a copy of it is given later); a piece in one is left empty.
using untouched_registers = std::bitset<64>;  ///< By DWARF number: $0-$31, then $f0-$f31.

/// By DWARF number, as `untouched_registers`: the argument register (by the same numbering) whose
/// value at the function's entry the register holds, or -1 where that is not known.
using register_origins = std::array<int8_t, 64>;

/// Origins from this one on are the argument words that the caller leaves on the stack, past
/// those it passes in registers, in their order.
constexpr int8_t first_stack_argument = 64;

/// A stack word that holds an argument's value from the entry on, from the line that stores it.
struct spilled_argument {
  int64_t offset;  ///< From $sp.
  unsigned width;
  int8_t origin;  ///< As `register_origins`.
  size_t line;    ///< Of the store, in the text.
};

struct function_code {
  std::map<std::string_view, size_t> label_functions;  ///< By label, the function it is in.
  /// By label, where the code from the function's entry runs straight to it.
  std::map<std::string_view, untouched_registers> label_untouched;
  /// By label, on the same runs: where each register's value came from.
  std::map<std::string_view, register_origins> label_origins;
  std::vector<std::string_view> names;   ///< Of each function, in the order of the text.
  std::vector<size_t> entry_lines;       ///< Of each function's `.ent`.
  std::vector<stack_accesses> accesses;  ///< For each function, in the order of the text.
  std::vector<std::vector<spilled_argument>> spills;  ///< For each function.
  /// For each function, every store to its stack words in the order of the text, with the
  /// origin of the register stored where the store lies on the straight run (else -1).
  std::vector<std::vector<spilled_argument>> stack_stores;
  std::map<std::string_view, size_t> label_lines;  ///< Where each label is, in the text.
  /// By the line of a call that the straight run reaches, the registers' origins there.
  std::map<size_t, register_origins> call_origins;
  /// For each function, how far below where the caller left it the prologue moves $sp, where
  /// the function says so of $sp (`.frame`).
  std::vector<std::optional<int64_t>> frame_sizes;
};

/// The origins at a function's entry: each argument register holds its own value; nothing else
/// is known.
register_origins entry_origins(unsigned slot_size);

/// Follows what the instruction does to the registers' origins: a copy carries its source's,
/// and any register that it may write has none.
void follow_origins(const assembly_line &line, unsigned slot_size, register_origins &origins);

/// Gives a register that the instruction loads a whole argument word into, one that the caller
/// left on the stack, that word's origin (`first_stack_argument`).  `frame_size` is how far $sp
/// lies below where the caller left it; an instruction that moves $sp makes that unknown.  A word
/// that one of `stores` (the function's) writes holds no argument.
void follow_stack_argument_loads(const assembly_line &line, unsigned slot_size,
                                 std::span<const spilled_argument> stores,
                                 std::optional<int64_t> &frame_size, register_origins &origins);

/// Gives a register that the instruction loads a whole stack word into the origin of the
/// register that the last of `stores` (in the order the code makes them) stored there whole;
/// under o32, each of a pair of floating-point registers that takes a double from two words
/// the origin of the word that holds its half.
void follow_spill_loads(const assembly_line &line, unsigned slot_size, bool big_endian,
                        std::span<const spilled_argument> stores, register_origins &origins);

/// Forgets what a call may change: the registers that a callee need not keep, and under o32
/// the words below 16($sp), where the callee may keep its own arguments.
void forget_past_call(unsigned slot_size, register_origins &origins,
                      std::vector<spilled_argument> &stores);

/// The store to the stack that the instruction makes, with the origin of the register it stores
/// (-1 where that is not known, or the store writes part of words about its address); nothing
/// where it stores nowhere on the stack.
std::optional<spilled_argument> stack_store_in(const assembly_line &line, size_t index,
                                               const register_origins &origins);

/// Where a value split over `registers` (a long long over two, a long double over two 64-bit
/// ones) may be half old and half new in the code of `lines` from `from` to `to`: the lines of
/// the first instruction that writes one of them, where a later one writes another, and of the
/// last that writes any.  The compiler goes on naming a piece's register until the piece is
/// computed again, so between those writes the pieces may hold two different values of the
/// variable.  None where fewer than two of them are written.
std::optional<std::pair<size_t, size_t>> split_writes(std::span<const std::string_view> lines,
                                                      size_t from, size_t to,
                                                      const std::vector<unsigned> &registers,
                                                      unsigned slot_size);

/// Where a value split over registers is half old and half new from where a list entry begins
/// to where the pieces it keeps naming are computed again: the previous entry, from
/// `previous_from`, named `previous` for the pieces; this one, from `from` to `to`, names
/// `registers`.  Where some pieces but not all are new there (in registers that hold no copy of
/// their old ones, or written since), and the code of the entry writes the register of a piece
/// that stayed, the line of the last such write; none otherwise.
std::optional<size_t> catching_up_write(std::span<const std::string_view> lines,
                                        size_t previous_from, size_t from, size_t to,
                                        const std::vector<unsigned> &previous,
                                        const std::vector<unsigned> &registers, unsigned slot_size);

/// The line of the first instruction in the code of `lines` from `from` to `to` that fills the
/// delay slot of a branch there (one the text fills itself, `.set noreorder`) and writes one of
/// `registers`.  The compiler does not see such a write: it goes on naming the register for what
/// it held before.
std::optional<size_t> write_in_filled_slot(std::span<const std::string_view> lines, size_t from,
                                           size_t to, const std::vector<unsigned> &registers,
                                           unsigned slot_size);

/// Whether the code of `lines` from `from` to `to` loads the stack word at `offset` from $sp and
/// then stores to it before its last instruction, after which the word holds another value
/// within the code: the compiler may give a spill slot to another value (one computed from the
/// first) and go on describing the first by it.  A store last in the code counts too where it
/// fills a branch's delay slot.
bool stores_within(std::span<const std::string_view> lines, size_t from, size_t to, int64_t offset);

/// The line of the first instruction after a line (the end of the text where there is none).
size_t next_instruction(std::span<const std::string_view> lines, size_t line);

/// The first call instruction after a line, before the end of its function.
std::optional<size_t> first_call_after(std::span<const std::string_view> lines, size_t line);

/// The line that a label put before it marks where a call returns to: the instruction after
/// the call's delay slot where the text fills the slot itself (`.set noreorder`), the call
/// otherwise.
size_t after_delay_slot(std::span<const std::string_view> lines, size_t call);

/// `slot_size` is the size of an argument slot on the stack: 4 under o32 (four argument
/// registers), 8 under n32 and n64 (eight).
function_code read_function_code(std::span<const std::string_view> lines, unsigned slot_size);
