// Arithmetic, logic, shifts and conditional moves on the general registers.

#include <functional>
#include <utility>

#include "sim/mips/alu_trace.h"
#include "sim/mips/decoder.h"
#include "sim/mips/exceptions.h"
#include "sim/mips/fp_registers.h"
#include "sim/mips/itable.h"

namespace mips_sim {
namespace {

/// Where an operation's result goes, and its inputs.
struct operands {
  unsigned destination;
  unsigned_word a;
  unsigned_word b;
};

operands registers(sim_cpu &cpu, const instruction &insn) {
  return {insn.rd(), cpu.registers[insn.rs()], cpu.registers[insn.rt()]};
}

operands signed_immediate(sim_cpu &cpu, const instruction &insn) {
  return {insn.rt(), cpu.registers[insn.rs()], insn.signed_immediate()};
}

operands unsigned_immediate(sim_cpu &cpu, const instruction &insn) {
  return {insn.rt(), cpu.registers[insn.rs()], insn.immediate()};
}

// `sa` alone reaches 31; an `extra` of 32 lifts it into the upper range of a doubleword shift, so
// an `sa` of 8 shifts by 40.
operands constant_shift(sim_cpu &cpu, const instruction &insn, unsigned extra = 0) {
  return {insn.rd(), cpu.registers[insn.rt()], insn.sa() + extra};
}

// The remainder keeps the amount below the operand's width, as C++ leaves larger shifts undefined.
// With a `width` of 32, a register holding 35 shifts by 3.
operands variable_shift(sim_cpu &cpu, const instruction &insn, unsigned width) {
  return {insn.rd(), cpu.registers[insn.rt()], cpu.registers[insn.rs()] % width};
}

constexpr auto add_word = [](unsigned_word a, unsigned_word b) { return word_result(a + b); };
constexpr auto subtract_word = [](unsigned_word a, unsigned_word b) { return word_result(a - b); };
constexpr auto nor = [](unsigned_word a, unsigned_word b) { return ~(a | b); };
// The parameter type alone decides the comparison: a register of all ones is -1 here, less than 0,
// but the largest value for `less_unsigned`. The `bool` becomes 0 or 1 in the destination.
constexpr auto less_signed = std::less<signed_word>();
constexpr auto less_unsigned = std::less<unsigned_word>();
constexpr auto shift_left = [](unsigned_word a, unsigned_word n) { return a << n; };
constexpr auto shift_right = [](unsigned_word a, unsigned_word n) { return a >> n; };
constexpr auto shift_right_signed = [](signed_word a, unsigned_word n) { return a >> n; };
constexpr auto shift_word_left = [](unsigned_word a, unsigned_word n) {
  return word_result(a << n);
};
// The 32-bit parameter drops the upper half before the shift, so zeros come in at bit 31 rather
// than copies of the sign: 0xffffffff80000000 shifted by 4 gives 0x08000000.
constexpr auto shift_word_right = [](std::uint32_t a, unsigned_word n) {
  return word_result(a >> n);
};
// Here the narrowed value is widened again with its sign, so the same input gives
// 0xfffffffff8000000.
constexpr auto shift_word_right_signed = [](std::int32_t a, unsigned_word n) {
  return signed_word{a} >> n;
};

// Inputs are copied into `in` before the write, so the destination may also be a source and the
// trace still gets the old values.
template <bool Traced, typename Operation>
address_word compute(sim_cpu &cpu, address_word cia, const operands &in, Operation operation) {
  return write_result<Traced>(cpu, cia, in.destination, operation(in.a, in.b), in.a, in.b);
}

enum class sign { plus, minus };

/// Adds or subtracts at the width of `Integer`; on overflow the destination keeps its value.
template <typename Integer>
address_word compute_checked(sim_cpu &cpu, address_word cia, const operands &in, sign operation) {
  // For `std::int32_t` this discards the upper half, so overflow is judged on the low word alone:
  // 0x7fffffff plus 1 overflows there but fits in `std::int64_t`.
  const auto a = static_cast<Integer>(in.a);
  const auto b = static_cast<Integer>(in.b);
  Integer result;
  if (operation == sign::plus ? __builtin_add_overflow(a, b, &result)
                              : __builtin_sub_overflow(a, b, &result)) {
    // The exception leaves this function before `write_result`, so the inputs are recorded here
    // for the trace.
    if (cpu.is_tracing_alu()) record_alu_inputs(cpu, in.a, in.b);
    signal_exception(cpu, cia, IntegerOverflow);
  }
  return write_result(cpu, cia, in.destination, signed_word{result}, in.a, in.b);
}

// A failed condition writes and traces nothing, and execution goes on with the next instruction.
address_word move_if(sim_cpu &cpu, const instruction &insn, address_word cia, bool condition) {
  if (!condition) return cia + instruction_size;
  return write_result(cpu, cia, insn.rd(), cpu.registers[insn.rs()]);
}

}  // namespace

// The checked operations have no untraced or chained form: `untraced_form` hands them back
// unchanged and `chained_operation` finds nothing for them.
SEMANTIC(ADD) { return compute_checked<std::int32_t>(cpu, cia, registers(cpu, insn), sign::plus); }
SEMANTIC(ADDI) {
  return compute_checked<std::int32_t>(cpu, cia, signed_immediate(cpu, insn), sign::plus);
}
SEMANTIC(SUB) { return compute_checked<std::int32_t>(cpu, cia, registers(cpu, insn), sign::minus); }
SEMANTIC(DADD) { return compute_checked<std::int64_t>(cpu, cia, registers(cpu, insn), sign::plus); }
SEMANTIC(DADDI) {
  return compute_checked<std::int64_t>(cpu, cia, signed_immediate(cpu, insn), sign::plus);
}
SEMANTIC(DSUB) {
  return compute_checked<std::int64_t>(cpu, cia, registers(cpu, insn), sign::minus);
}

// Each operation has a form that is never traced, which decoded instructions run.

#define OPERATION(id, operands, operation)                                                         \
  template <bool Traced>                                                                           \
  address_word operate_##id(sim_cpu &cpu, const instruction &insn, address_word cia) {             \
    return compute<Traced>(cpu, cia, operands, operation);                                         \
  }                                                                                                \
  SEMANTIC(id) { return operate_##id<true>(cpu, insn, cia); }
#include "sim/mips/operations.def"
#undef OPERATION

/// A nop is traced as such, and shows no operation; untraced it is an operation on register 0.
template <bool Traced>
address_word shift_left_logical(sim_cpu &cpu, const instruction &insn, address_word cia) {
  // With `Traced` false this is a compile-time constant, so the untraced form does not test the
  // word; a zero word then shifts register 0 by 0 into itself.
  const bool is_nop = Traced && insn.word == 0;
  return is_nop ? cia + instruction_size
                : compute<Traced>(cpu, cia, constant_shift(cpu, insn), shift_word_left);
}
SEMANTIC(SLL) { return shift_left_logical<true>(cpu, insn, cia); }

// Bit 15 of the immediate becomes the sign of the word: 0x8000 gives 0xffffffff80000000.
template <bool Traced>
address_word load_upper(sim_cpu &cpu, const instruction &insn, address_word cia) {
  return write_result<Traced>(cpu, cia, insn.rt(), word_result(insn.immediate() << 16),
                              insn.immediate());
}
SEMANTIC(LUI) { return load_upper<true>(cpu, insn, cia); }

namespace {

// Generated from the same list as the functions, so an operation added to `operations.def` appears
// here by itself; SLL and LUI, defined by hand, are entered by hand.
constexpr std::pair<semantic_fn *, semantic_fn *> untraced_forms[] = {
#define OPERATION(id, operands, operation) {semantic_##id, operate_##id<false>},
#include "sim/mips/operations.def"
#undef OPERATION
    {semantic_SLL, shift_left_logical<false>},
    {semantic_LUI, load_upper<false>},
};

}  // namespace

// Functions outside the table come back as they are, so a caller need not know which have a second
// form.
semantic_fn *untraced_form(semantic_fn *semantic) {
  for (const auto &[traced, untraced] : untraced_forms) {
    if (traced == semantic) return untraced;
  }
  return semantic;
}

namespace {

// What the untraced forms do, without the address of the next instruction, for chains.

#define OPERATION(id, operands, operation)                                                         \
  void perform_##id(sim_cpu &cpu, const instruction &insn) {                                       \
    const auto in = operands;                                                                      \
    cpu.registers[in.destination] = operation(in.a, in.b);                                         \
  }
#include "sim/mips/operations.def"
#undef OPERATION

void perform_SLL(sim_cpu &cpu, const instruction &insn) {
  const operands in = constant_shift(cpu, insn);
  cpu.registers[in.destination] = shift_word_left(in.a, in.b);
}

void perform_LUI(sim_cpu &cpu, const instruction &insn) {
  cpu.registers[insn.rt()] = word_result(insn.immediate() << 16);
}

using perform_fn = void(sim_cpu &cpu, const instruction &insn);

template <perform_fn *Perform>
address_word chained(sim_cpu &cpu, const instruction &insn, std::int64_t countdown) {
  Perform(cpu, insn);
  return go_on(cpu, insn, countdown);
}

// The counterpart of `chained` for a slot: `Exit` fixes at compile time how `go_on_after_slot`
// continues, and `goal` is passed through to it.
template <perform_fn *Perform, slot_exit Exit>
address_word in_slot(sim_cpu &cpu, slot_goal goal, std::int64_t countdown,
                     const instruction &insn) {
  Perform(cpu, insn);
  return go_on_after_slot<Exit>(cpu, countdown, goal);
}

struct operation_forms {
  semantic_fn *untraced;
  chained_fn *chained;
  slot_forms_of in_slot;
};

// Both arguments must stand for the same operation, or chained and single execution would give
// different results.
template <semantic_fn *Untraced, perform_fn *Perform>
constexpr operation_forms forms_of = {
    Untraced,
    chained<Perform>,
    {in_slot<Perform, slot_exit::to_address>, in_slot<Perform, slot_exit::to_entry>}};

constexpr operation_forms chained_operations[] = {
#define OPERATION(id, operands, operation) forms_of<operate_##id<false>, perform_##id>,
#include "sim/mips/operations.def"
#undef OPERATION
    forms_of<shift_left_logical<false>, perform_SLL>,
    forms_of<load_upper<false>, perform_LUI>,
};

}  // namespace

// The key is the untraced form; a `semantic_` function is not in this table and has to go through
// `untraced_form` first. Null means that there is no chained form here.
chained_fn *chained_operation(semantic_fn *entry_form) {
  for (const operation_forms &each : chained_operations) {
    if (each.untraced == entry_form) return each.chained;
  }
  return nullptr;
}

slot_forms_of operation_in_slot(semantic_fn *entry_form) {
  for (const operation_forms &each : chained_operations) {
    if (each.untraced == entry_form) return each.in_slot;
  }
  return {};
}

namespace {

/// `addu`, `daddu` or `or` of a register and register 0.
template <bool IsWord>
void perform_move(sim_cpu &cpu, const instruction &insn) {
  const unsigned_word value = cpu.registers[insn.rs()];
  cpu.registers[insn.rd()] = IsWord ? word_result(value) : value;
}

template <bool IsWord>
constexpr chain_forms move_forms = {chained<perform_move<IsWord>>,
                                    {in_slot<perform_move<IsWord>, slot_exit::to_address>,
                                     in_slot<perform_move<IsWord>, slot_exit::to_entry>}};

}  // namespace

chain_forms move_chain(itable_index nr, const instruction &insn) {
  // Only `rt` is examined, so an `or` with register 0 in `rs` instead is not taken for a move and
  // gets the empty forms.
  if (insn.rt() != reg_zero) return {};
  // Not a plain copy: the word is cut out and its sign extended, so 0x0000000180000000 becomes
  // 0xffffffff80000000.
  if (nr == itable_ADDU) return move_forms<true>;
  if (nr == itable_DADDU || nr == itable_OR) return move_forms<false>;
  return {};
}

SEMANTIC(MOVN) { return move_if(cpu, insn, cia, cpu.registers[insn.rt()] != 0); }
SEMANTIC(MOVZ) { return move_if(cpu, insn, cia, cpu.registers[insn.rt()] == 0); }

// `tf` gives the value of the condition code on which the move happens, so one function serves
// both senses. The register is written directly, without `write_result`.
SEMANTIC(MOVtf) {
  if (condition_code(cpu, insn.cc()) == insn.tf())
    cpu.registers[insn.rd()] = cpu.registers[insn.rs()];
  return cia + instruction_size;
}

}  // namespace mips_sim
