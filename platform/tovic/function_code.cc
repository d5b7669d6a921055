#include "platform/tovic/function_code.h"

#include "pallum/text.h"
#include "platform/tovic/assembly_line.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <ranges>
#include <set>

namespace {

/// The registers that carry no argument into a function.
untouched_registers non_argument_registers(unsigned slot_size) {
  const unsigned last_argument = slot_size == 4 ? 7 : 11;
  untouched_registers registers;
  registers.set();
  for (unsigned n = 4; n <= last_argument; ++n) {
    registers.reset(n);
    registers.reset(32 + 8 + n);  // $f12 on
  }
  return registers;
}

bool is_store(std::string_view mnemonic) {
  static const std::set<std::string_view> stores = {"sb",   "sh",  "sw",  "sd",  "swc1",
                                                    "sdc1", "s.s", "s.d", "swl", "swr",
                                                    "sdl",  "sdr", "sc",  "scd"};
  return stores.contains(mnemonic);
}

/// The source of a copy of a whole register to another, with its destination.  `move`, `or`
/// with $0 and, on 64-bit registers, `daddu` with $0 copy all of it, as `dmtc1` and `dmfc1` do
/// between a general and a floating-point register; a 32-bit operation (`addu`, and `mov.s` on a
/// 64-bit floating-point register) keeps only the low half, sign-extended or not, and is no copy
/// of a value that fills the register.
std::optional<std::pair<unsigned, unsigned>> copied_register(const assembly_line &line,
                                                             unsigned slot_size) {
  const bool wide_registers = slot_size == 8;
  std::vector<std::string_view> parts = split_operands(line.operands);
  if (wide_registers && (line.word == "dmtc1" || line.word == "dmfc1") && parts.size() == 2) {
    std::optional<unsigned> general = register_operand(parts[0]);
    std::optional<unsigned> floating = register_operand(parts[1]);
    if (!general || !floating || *general >= 32 || *floating < 32) return std::nullopt;
    return line.word == "dmtc1" ? std::pair(*floating, *general) : std::pair(*general, *floating);
  }
  const bool three =
      line.word == "or" || (line.word == "addu" && !wide_registers) || line.word == "daddu";
  const bool two =
      line.word == "move" || line.word == "mov.d" || (line.word == "mov.s" && !wide_registers);
  if (!(two && parts.size() == 2) && !(three && parts.size() == 3)) return std::nullopt;
  std::optional<unsigned> to = register_operand(parts[0]);
  std::optional<unsigned> from = register_operand(parts[1]);
  if (three) {
    std::optional<unsigned> other = register_operand(parts[2]);
    if (other != 0u) {
      if (from != 0u) return std::nullopt;
      from = other;
    }
  }
  if (!to || !from || (three && (*to >= 32 || *from >= 32))) return std::nullopt;
  return std::pair(*to, *from);
}

}  // namespace

register_origins entry_origins(unsigned slot_size) {
  register_origins origins;
  origins.fill(-1);
  const untouched_registers not_arguments = non_argument_registers(slot_size);
  for (unsigned n = 0; n < origins.size(); ++n)
    if (!not_arguments.test(n)) origins[n] = int8_t(n);
  return origins;
}

/// Follows what the instruction does to the registers' origins: a copy carries its source's,
/// and any register that it may write has none.
void follow_origins(const assembly_line &line, unsigned slot_size, register_origins &origins) {
  auto forget = [&](unsigned n) {
    origins[n] = -1;
    // Under o32 an instruction on a double may move the odd register of its pair too.
    if (n >= 32 && slot_size == 4) origins[32 + ((n - 32) ^ 1)] = -1;
  };
  if (std::optional<std::pair<unsigned, unsigned>> copy = copied_register(line, slot_size)) {
    const int8_t origin = origins[copy->second];
    forget(copy->first);
    if (copy->first != 0) origins[copy->first] = origin;
    return;
  }
  // A conditional store also writes its register, with whether it stored.
  if (is_store(line.word) && line.word != "sc" && line.word != "scd") return;
  std::vector<std::string_view> parts = split_operands(line.operands);
  const bool to_second = line.word == "mtc1" || line.word == "dmtc1" || line.word == "mthc1" ||
                         line.word == "ctc1" || line.word == "mtc0" || line.word == "dmtc0";
  for (size_t i = 0; i < parts.size() && i < 2; ++i)
    if (std::optional<unsigned> n = register_operand(parts[i]); n && (i == 0 || to_second))
      forget(*n);
}

namespace {

/// Clears each register that the instruction names; false if it names one by a name that is
/// not read here.
bool strike_named_registers(const assembly_line &line, untouched_registers &registers) {
  static const std::map<std::string_view, unsigned> names = {
      {"zero", 0}, {"at", 1}, {"gp", 28}, {"sp", 29}, {"fp", 30}, {"s8", 30}, {"ra", 31}};
  for (std::string_view rest = line.operands; !rest.empty();) {
    const size_t dollar = rest.find('$');
    if (dollar == rest.npos) break;
    rest.remove_prefix(dollar + 1);
    size_t end = 0;
    while (end < rest.size() && std::isalnum(static_cast<unsigned char>(rest[end]))) ++end;
    std::string_view name = rest.substr(0, end);
    rest.remove_prefix(end);
    unsigned base = 0;
    if (name.size() > 1 && name[0] == 'f' && std::isdigit(static_cast<unsigned char>(name[1]))) {
      base = 32;
      name.remove_prefix(1);
    }
    std::string_view digits = name;
    if (std::optional<uint64_t> number = consume_number(digits); number && digits.empty()) {
      if (*number >= 32) return false;
      registers.reset(base + *number);
      // An instruction on a double names the even register of a pair and moves the odd one.
      if (base != 0) registers.reset(base + (*number ^ 1));
    } else if (auto known = names.find(name); base == 0 && known != names.end()) {
      registers.reset(known->second);
    } else {
      return false;
    }
  }
  return true;
}

/// How many bytes a load or store moves; 0 for another instruction, or for one that moves part
/// of a word (lwl, sdr), whose place says little.
unsigned access_width(std::string_view mnemonic) {
  static const std::map<std::string_view, unsigned> widths = {
      {"lb", 1},   {"lbu", 1}, {"sb", 1},  {"lh", 2},   {"lhu", 2},  {"sh", 2},
      {"lw", 4},   {"lwu", 4}, {"sw", 4},  {"lwc1", 4}, {"swc1", 4}, {"l.s", 4},
      {"s.s", 4},  {"ll", 4},  {"sc", 4},  {"ld", 8},   {"sd", 8},   {"ldc1", 8},
      {"sdc1", 8}, {"l.d", 8}, {"s.d", 8}, {"lld", 8},  {"scd", 8}};
  auto found = widths.find(mnemonic);
  return found == widths.end() ? 0 : found->second;
}

/// N in "$r, N($sp)".
std::optional<int64_t> stack_offset(std::string_view operands) {
  std::vector<std::string_view> parts = split_operands(operands);
  if (parts.size() != 2) return std::nullopt;
  std::string_view address = parts[1];
  if (!address.ends_with("($sp)") && !address.ends_with("($29)")) return std::nullopt;
  address.remove_suffix(5);
  const bool negative = consume(address, '-');
  std::optional<uint64_t> value = consume_number(address);
  if (!value || !address.empty() || *value > 0x7fffffff) return std::nullopt;
  return negative ? -int64_t(*value) : int64_t(*value);
}

/// The stores of one function to its stack words, each with the origin of the register stored
/// where the store lies on the straight run from the entry.
struct stack_store {
  int64_t offset;
  unsigned width;
  int8_t origin;
  size_t line;
};

std::vector<spilled_argument> all_stores(const std::vector<stack_store> &stores) {
  std::vector<spilled_argument> all;
  for (const stack_store &store : stores)
    all.push_back({store.offset, store.width, store.origin, store.line});
  return all;
}

/// The stores that put an argument in a word that nothing else stores to.
std::vector<spilled_argument> spilled_arguments(const std::vector<stack_store> &stores) {
  std::vector<spilled_argument> spills;
  for (const stack_store &store : stores) {
    if (store.origin < 0) continue;
    const bool alone = std::ranges::none_of(stores, [&](const stack_store &other) {
      return &other != &store && other.offset < store.offset + int64_t(store.width) &&
             store.offset < other.offset + int64_t(other.width);
    });
    if (alone) spills.push_back({store.offset, store.width, store.origin, store.line});
  }
  return spills;
}

}  // namespace

std::optional<spilled_argument> stack_store_in(const assembly_line &line, size_t index,
                                               const register_origins &origins) {
  if (line.kind != line_kind::instruction || !is_store(line.word)) return std::nullopt;
  const std::optional<int64_t> offset = stack_offset(line.operands);
  if (!offset) return std::nullopt;
  // A store of part of a word may touch any byte of the words about its address.
  if (line.word == "swl" || line.word == "swr" || line.word == "sdl" || line.word == "sdr")
    return spilled_argument{*offset - 7, 15, -1, index};
  const unsigned width = access_width(line.word);
  if (width == 0) return std::nullopt;
  const std::optional<unsigned> stored = register_operand(split_operands(line.operands)[0]);
  return spilled_argument{*offset, width, stored ? origins[*stored] : int8_t(-1), index};
}

void follow_stack_argument_loads(const assembly_line &line, unsigned slot_size,
                                 std::span<const spilled_argument> stores,
                                 std::optional<int64_t> &frame_size, register_origins &origins) {
  if (line.kind != line_kind::instruction || is_store(line.word)) return;
  const std::vector<std::string_view> parts = split_operands(line.operands);
  const std::optional<unsigned> loaded = parts.empty() ? std::nullopt : register_operand(parts[0]);
  if (loaded == 29u) frame_size.reset();
  const std::optional<int64_t> offset = stack_offset(line.operands);
  if (!frame_size || !loaded || *loaded >= origins.size() || !offset ||
      access_width(line.word) != slot_size || *offset < *frame_size ||
      (*offset - *frame_size) % slot_size != 0)
    return;
  // Under o32 the caller leaves room below the words it passes for the four argument registers.
  const int64_t word = (*offset - *frame_size) / slot_size - (slot_size == 4 ? 4 : 0);
  const bool stored = std::ranges::any_of(stores, [&](const spilled_argument &store) {
    return store.offset < *offset + int64_t(slot_size) && *offset < store.offset + store.width;
  });
  if (word >= 0 && word < INT8_MAX - first_stack_argument && !stored)
    origins[*loaded] = int8_t(first_stack_argument + word);
}

void follow_spill_loads(const assembly_line &line, unsigned slot_size, bool big_endian,
                        std::span<const spilled_argument> stores, register_origins &origins) {
  if (line.kind != line_kind::instruction || is_store(line.word)) return;
  const unsigned width = access_width(line.word);
  const std::vector<std::string_view> parts = split_operands(line.operands);
  const std::optional<int64_t> offset = stack_offset(line.operands);
  if (parts.empty() || !offset) return;
  const unsigned loaded = register_operand(parts[0]).value_or(29);
  if (loaded >= origins.size() || loaded == 29) return;
  // The origin of the last store that wrote the slot at `at` whole, or -1.
  auto origin_at = [&](int64_t at) {
    auto last =
        std::ranges::find_if(stores | std::views::reverse, [&](const spilled_argument &store) {
          return store.offset < at + int64_t(slot_size) && at < store.offset + store.width;
        });
    return last != stores.rend() && last->offset == at && last->width == slot_size ? last->origin
                                                                                   : int8_t(-1);
  };
  if (width == slot_size) {
    if (const int8_t origin = origin_at(*offset); origin >= 0) origins[loaded] = origin;
    return;
  }
  // Under o32 an even floating-point register and the odd one above it take a double from two
  // words at once, the even one its low half: the word at the higher address on a big-endian
  // target, at the lower one on a little-endian target.
  if (slot_size == 4 && width == 2 * slot_size && loaded >= 32 && loaded % 2 == 0 &&
      loaded + 1 < origins.size()) {
    origins[loaded] = origin_at(big_endian ? *offset + 4 : *offset);
    origins[loaded + 1] = origin_at(big_endian ? *offset : *offset + 4);
  }
}

void forget_past_call(unsigned slot_size, register_origins &origins,
                      std::vector<spilled_argument> &stores) {
  for (unsigned n = 0; n < origins.size(); ++n) {
    // Kept by every callee: $s0-$s7, $gp, $sp, $fp; of the floating-point registers, $f20-$f31
    // under o32 and, in both other ABIs, $f24, $f26, $f28 and $f30.
    const bool kept = (n >= 16 && n <= 23) || (n >= 28 && n <= 30) ||
                      (slot_size == 4 ? n >= 32 + 20 : n >= 32 + 24 && n % 2 == 0);
    if (!kept) origins[n] = -1;
  }
  if (slot_size == 4)
    for (spilled_argument &store : stores)
      if (store.offset < 16) store.origin = -1;
}

namespace {

/// The registers among `registers` that the instruction writes.
std::set<unsigned> registers_written(const assembly_line &line, unsigned slot_size,
                                     const std::vector<unsigned> &registers) {
  // Each register is its own origin; one that the instruction writes loses it.
  register_origins origins;
  for (size_t n = 0; n < origins.size(); ++n) origins[n] = int8_t(n);
  follow_origins(line, slot_size, origins);
  std::set<unsigned> written;
  for (unsigned n : registers)
    if (n < origins.size() && origins[n] != int8_t(n)) written.insert(n);
  return written;
}

}  // namespace

std::optional<std::pair<size_t, size_t>> split_writes(std::span<const std::string_view> lines,
                                                      size_t from, size_t to,
                                                      const std::vector<unsigned> &registers,
                                                      unsigned slot_size) {
  std::optional<size_t> first;
  std::optional<size_t> last;
  std::set<unsigned> written_first;  // by the first such instruction (both halves of a double)
  for (size_t i = from; i < to && i < lines.size(); ++i) {
    const assembly_line line = read_assembly_line(lines[i]);
    if (line.kind != line_kind::instruction) continue;
    const std::set<unsigned> written = registers_written(line, slot_size, registers);
    if (written.empty()) continue;
    if (!first) {
      first = i;
      written_first = written;
    }
    if (!std::ranges::includes(written_first, written) || last) last = i;
  }
  if (!last) return std::nullopt;
  return std::pair(*first, *last);
}

std::optional<size_t> catching_up_write(std::span<const std::string_view> lines,
                                        size_t previous_from, size_t from, size_t to,
                                        const std::vector<unsigned> &previous,
                                        const std::vector<unsigned> &registers,
                                        unsigned slot_size) {
  if (previous.size() != registers.size() || registers.size() < 2) return std::nullopt;
  // What each register holds where the entry begins, by the register it held it in where the
  // previous one began.
  register_origins origins;
  for (size_t n = 0; n < origins.size(); ++n) origins[n] = int8_t(n);
  for (size_t i = previous_from; i < from && i < lines.size(); ++i) {
    const assembly_line line = read_assembly_line(lines[i]);
    if (line.kind == line_kind::instruction) follow_origins(line, slot_size, origins);
  }
  // A piece stays where its register still holds what it held; one in a register that holds a
  // copy of its old one keeps its value too; any other is new.
  std::vector<unsigned> stayed;
  bool some_new = false;
  for (size_t k = 0; k < registers.size(); ++k) {
    if (registers[k] >= origins.size() || previous[k] >= origins.size()) return std::nullopt;
    if (origins[registers[k]] != int8_t(previous[k]))
      some_new = true;
    else if (registers[k] == previous[k])
      stayed.push_back(registers[k]);
  }
  if (!some_new || stayed.empty()) return std::nullopt;
  std::optional<size_t> last;
  for (size_t i = from; i < to && i < lines.size(); ++i) {
    const assembly_line line = read_assembly_line(lines[i]);
    if (line.kind == line_kind::instruction && !registers_written(line, slot_size, stayed).empty())
      last = i;
  }
  return last;
}

std::optional<size_t> write_in_filled_slot(std::span<const std::string_view> lines, size_t from,
                                           size_t to, const std::vector<unsigned> &registers,
                                           unsigned slot_size) {
  std::optional<size_t> branch;  // the instruction before, where it is a branch
  for (size_t i = from; i < to && i < lines.size(); ++i) {
    const assembly_line line = read_assembly_line(lines[i]);
    if (line.kind != line_kind::instruction) continue;
    if (branch && !registers_written(line, slot_size, registers).empty() &&
        after_delay_slot(lines, *branch) != *branch)
      return i;
    branch = is_branch_or_jump(line.word) ? std::optional(i) : std::nullopt;
  }
  return std::nullopt;
}

/// The line of the first instruction after a line (the end of the text where there is none).
size_t next_instruction(std::span<const std::string_view> lines, size_t line) {
  for (size_t i = line + 1; i < lines.size(); ++i)
    if (read_assembly_line(lines[i]).kind == line_kind::instruction) return i;
  return lines.size();
}

/// The first call instruction after a line, before the end of its function.
std::optional<size_t> first_call_after(std::span<const std::string_view> lines, size_t line) {
  for (size_t i = line + 1; i < lines.size(); ++i) {
    const assembly_line next = read_assembly_line(lines[i]);
    if (next.kind == line_kind::directive && next.word == ".end") return std::nullopt;
    if (next.kind != line_kind::instruction) continue;
    if (is_linking(next.word)) return i;
  }
  return std::nullopt;
}

/// The line that a label put before it marks where a call returns to: the instruction after
/// the call's delay slot where the text fills the slot itself (`.set noreorder`), the call
/// otherwise.
size_t after_delay_slot(std::span<const std::string_view> lines, size_t call) {
  bool noreorder = false;
  for (size_t i = call; i-- > 0;) {
    const assembly_line line = read_assembly_line(lines[i]);
    if (line.kind != line_kind::directive) continue;
    if (line.word == ".ent" || line.word == ".end") break;
    if (line.word == ".set" &&
        (trim(line.operands) == "noreorder" || trim(line.operands) == "reorder")) {
      noreorder = trim(line.operands) == "noreorder";
      break;
    }
  }
  if (!noreorder) return call;
  bool slot_seen = false;
  for (size_t i = call + 1; i < lines.size(); ++i) {
    const assembly_line line = read_assembly_line(lines[i]);
    if (line.kind == line_kind::directive && line.word == ".end") return call;
    if (line.kind != line_kind::instruction) continue;
    if (slot_seen) return i;
    slot_seen = true;
  }
  return call;
}

bool stores_within(std::span<const std::string_view> lines, size_t from, size_t to,
                   int64_t offset) {
  auto touches = [&](const assembly_line &line) {
    const std::optional<int64_t> at = stack_offset(line.operands);
    const unsigned width = access_width(line.word);
    return at && width && *at <= offset && offset < *at + int64_t(width);
  };
  std::optional<size_t> store;  // the first past a load of the word
  bool loaded = false, after_branch = false, last_after_branch = false;
  size_t last = from;
  for (size_t i = from; i < to && i < lines.size(); ++i) {
    const assembly_line line = read_assembly_line(lines[i]);
    if (line.kind != line_kind::instruction) continue;
    if (touches(line) && !is_store(line.word)) loaded = true;
    if (touches(line) && is_store(line.word) && loaded && !store) store = i;
    last = i;
    last_after_branch = after_branch;
    after_branch = is_branch_or_jump(line.word);
  }
  return store && (*store != last || last_after_branch);
}

function_code read_function_code(std::span<const std::string_view> lines, unsigned slot_size) {
  function_code code;
  bool in_function = false;
  // Registers not yet named since the function's entry, while its code runs straight on.
  untouched_registers untouched;
  register_origins origins{};
  bool straight = false;
  std::string_view name;            // of the function
  std::vector<stack_store> stores;  // of the function
  for (size_t index = 0; index < lines.size(); ++index) {
    assembly_line line = read_assembly_line(lines[index]);
    if (line.kind == line_kind::directive && (line.word == ".ent" || line.word == ".end")) {
      if (in_function) {
        code.spills.push_back(spilled_arguments(stores));
        code.stack_stores.push_back(all_stores(stores));
      }
      stores.clear();
      in_function = line.word == ".ent";
      if (in_function) {
        code.accesses.emplace_back();
        code.names.push_back(trim(line.operands));
        code.entry_lines.push_back(index);
        code.frame_sizes.emplace_back();
      }
      untouched = non_argument_registers(slot_size);
      origins = entry_origins(slot_size);
      straight = in_function;
      name = line.operands;
      continue;
    }
    if (!in_function) continue;
    const size_t function = code.accesses.size() - 1;
    if (line.kind == line_kind::label) {
      code.label_functions[label_name(line.text)] = function;
      code.label_lines[label_name(line.text)] = index;
      if (line.word != name && !line.word.starts_with(".Ltmp") && !line.word.starts_with("$tmp"))
        straight = false;
      if (straight) {
        code.label_untouched[label_name(line.text)] = untouched;
        code.label_origins[label_name(line.text)] = origins;
      }
    } else if (line.kind == line_kind::directive && line.word == ".frame") {
      std::vector<std::string_view> operands = split_operands(line.operands);
      if (operands.size() == 3 && register_operand(operands[0]) == 29u)
        if (std::optional<uint64_t> bytes = consume_number(operands[1]);
            bytes && operands[1].empty() && *bytes <= 0x7fffffff)
          code.frame_sizes[function] = int64_t(*bytes);
    } else if (line.kind == line_kind::directive && line.word == ".set") {
      std::vector<std::string_view> operands = split_operands(line.operands);
      if (operands.size() == 2) {
        code.label_functions[operands[0]] = function;
        if (auto known = code.label_lines.find(label_name(operands[1]));
            known != code.label_lines.end())
          code.label_lines[operands[0]] = known->second;
        if (auto known = code.label_untouched.find(label_name(operands[1]));
            known != code.label_untouched.end())
          code.label_untouched[operands[0]] = known->second;
        if (auto known = code.label_origins.find(label_name(operands[1]));
            known != code.label_origins.end())
          code.label_origins[operands[0]] = known->second;
      }
    } else if (line.kind == line_kind::instruction) {
      if (const unsigned width = access_width(line.word))
        if (std::optional<int64_t> offset = stack_offset(line.operands))
          code.accesses[function][*offset].insert(width);
      if (std::optional<spilled_argument> store = stack_store_in(line, index, origins))
        stores.push_back(
            {store->offset, store->width, straight ? store->origin : int8_t(-1), index});
      if (straight && is_linking(line.word)) code.call_origins[index] = origins;
      if (straight) follow_origins(line, slot_size, origins);
      if (straight && (is_branch_or_jump(line.word) || !strike_named_registers(line, untouched)))
        straight = false;
    }
  }
  if (in_function) {
    code.spills.push_back(spilled_arguments(stores));
    code.stack_stores.push_back(all_stores(stores));
  }
  return code;
}
