#include "platform/tovic/hi_lo_schedule.h"

#include "pallum/text.h"
#include "platform/tovic/assembly_line.h"

#include <algorithm>
#include <bitset>
#include <optional>
#include <set>
#include <vector>

namespace {

constexpr unsigned return_address_register = 31;
/// Registers by DWARF number, $0-$31 then $f0-$f31, and HI and LO as one more.
constexpr size_t hi_lo = 64;
using register_set = std::bitset<hi_lo + 1>;

/// The distance that a write of HI or LO must keep from the last read of them.
constexpr int hazard_distance = 2;
/// How far ahead of the first instruction not yet placed the scheduler looks for one to place;
/// it keeps the work linear in a long run.
constexpr size_t look_ahead = 32;

enum class operand_form {
  computes,        ///< The first operand is written, the others read.
  computes_float,  ///< The same, all in floating-point registers.
  loads,           ///< `r, offset(base)`: r is written.
  merges,          ///< A partial load: r is read and written.
  stores,          ///< `r, offset(base)`: both read.
  reads_hi_lo,     ///< `mfhi r`
  writes_hi_lo,    ///< `mthi r`
  multiplies,      ///< `mult a, b`, `divu $zero, a, b`: both read, HI and LO written.
};

struct movable_instruction {
  std::string_view mnemonic;
  operand_form form;
};

constexpr movable_instruction movable_instructions[] = {
    {"addu", operand_form::computes},
    {"addiu", operand_form::computes},
    {"subu", operand_form::computes},
    {"daddu", operand_form::computes},
    {"daddiu", operand_form::computes},
    {"dsubu", operand_form::computes},
    {"and", operand_form::computes},
    {"andi", operand_form::computes},
    {"or", operand_form::computes},
    {"ori", operand_form::computes},
    {"xor", operand_form::computes},
    {"xori", operand_form::computes},
    {"nor", operand_form::computes},
    {"slt", operand_form::computes},
    {"slti", operand_form::computes},
    {"sltu", operand_form::computes},
    {"sltiu", operand_form::computes},
    {"sll", operand_form::computes},
    {"srl", operand_form::computes},
    {"sra", operand_form::computes},
    {"sllv", operand_form::computes},
    {"srlv", operand_form::computes},
    {"srav", operand_form::computes},
    {"dsll", operand_form::computes},
    {"dsrl", operand_form::computes},
    {"dsra", operand_form::computes},
    {"dsll32", operand_form::computes},
    {"dsrl32", operand_form::computes},
    {"dsra32", operand_form::computes},
    {"dsllv", operand_form::computes},
    {"dsrlv", operand_form::computes},
    {"dsrav", operand_form::computes},
    {"lui", operand_form::computes},
    {"move", operand_form::computes},
    {"negu", operand_form::computes},
    {"dnegu", operand_form::computes},
    {"not", operand_form::computes},
    {"lb", operand_form::loads},
    {"lbu", operand_form::loads},
    {"lh", operand_form::loads},
    {"lhu", operand_form::loads},
    {"lw", operand_form::loads},
    {"lwu", operand_form::loads},
    {"ld", operand_form::loads},
    {"lwl", operand_form::merges},
    {"lwr", operand_form::merges},
    {"ldl", operand_form::merges},
    {"ldr", operand_form::merges},
    {"sb", operand_form::stores},
    {"sh", operand_form::stores},
    {"sw", operand_form::stores},
    {"sd", operand_form::stores},
    {"swl", operand_form::stores},
    {"swr", operand_form::stores},
    {"sdl", operand_form::stores},
    {"sdr", operand_form::stores},
    {"mfhi", operand_form::reads_hi_lo},
    {"mflo", operand_form::reads_hi_lo},
    {"mthi", operand_form::writes_hi_lo},
    {"mtlo", operand_form::writes_hi_lo},
    {"mult", operand_form::multiplies},
    {"multu", operand_form::multiplies},
    {"dmult", operand_form::multiplies},
    {"dmultu", operand_form::multiplies},
    {"div", operand_form::multiplies},
    {"divu", operand_form::multiplies},
    {"ddiv", operand_form::multiplies},
    {"ddivu", operand_form::multiplies},
    {"lwc1", operand_form::loads},
    {"ldc1", operand_form::loads},
    {"swc1", operand_form::stores},
    {"sdc1", operand_form::stores},
    {"add.s", operand_form::computes_float},
    {"add.d", operand_form::computes_float},
    {"sub.s", operand_form::computes_float},
    {"sub.d", operand_form::computes_float},
    {"mul.s", operand_form::computes_float},
    {"mul.d", operand_form::computes_float},
    {"div.s", operand_form::computes_float},
    {"div.d", operand_form::computes_float},
    {"sqrt.s", operand_form::computes_float},
    {"sqrt.d", operand_form::computes_float},
    {"abs.s", operand_form::computes_float},
    {"abs.d", operand_form::computes_float},
    {"neg.s", operand_form::computes_float},
    {"neg.d", operand_form::computes_float},
    {"mov.s", operand_form::computes_float},
    {"mov.d", operand_form::computes_float},
    {"cvt.s.d", operand_form::computes_float},
    {"cvt.d.s", operand_form::computes_float},
    {"cvt.s.w", operand_form::computes_float},
    {"cvt.d.w", operand_form::computes_float},
    {"cvt.s.l", operand_form::computes_float},
    {"cvt.d.l", operand_form::computes_float},
    {"cvt.w.s", operand_form::computes_float},
    {"cvt.w.d", operand_form::computes_float},
    {"cvt.l.s", operand_form::computes_float},
    {"cvt.l.d", operand_form::computes_float},
    {"trunc.w.s", operand_form::computes_float},
    {"trunc.w.d", operand_form::computes_float},
    {"trunc.l.s", operand_form::computes_float},
    {"trunc.l.d", operand_form::computes_float},
};

/// What an instruction that may change places reads and writes.
struct instruction_effects {
  register_set reads;
  register_set writes;
  bool accesses_memory = false;
};

std::optional<unsigned> base_register(std::string_view operand);

/// Adds a register to a set; a floating-point one comes with the other of its pair, which an
/// operation on a double may use too.
void add_register(register_set &set, unsigned n) {
  if (n == 0) return;
  set.set(n);
  if (n >= 32) set.set(32 + ((n - 32) ^ 1));
}

/// Every register that the instruction names.
register_set named_registers(const assembly_line &line) {
  register_set named;
  for (std::string_view operand : split_operands(line.operands)) {
    std::optional<unsigned> n = register_operand(operand);
    if (!n) n = base_register(operand);
    if (n) add_register(named, *n);
  }
  return named;
}

/// The base register of an `offset(base)` operand.
std::optional<unsigned> base_register(std::string_view operand) {
  operand = trim(operand);
  const size_t open = operand.rfind('(');
  if (open == operand.npos || !operand.ends_with(')')) return std::nullopt;
  return register_operand(operand.substr(open + 1, operand.size() - open - 2));
}

/// What the instruction does, where it is one that may change places: every operand is read
/// as its form says, and nothing else is touched.
std::optional<instruction_effects> movable_effects(const assembly_line &line, bool load_delays) {
  const auto known =
      std::ranges::find(movable_instructions, line.word, &movable_instruction::mnemonic);
  if (known == std::end(movable_instructions)) return std::nullopt;
  const std::vector<std::string_view> operands = split_operands(line.operands);
  instruction_effects effects;
  const auto add = add_register;
  switch (known->form) {
  case operand_form::computes:
  case operand_form::computes_float: {
    const bool floating = known->form == operand_form::computes_float;
    auto of_kind = [&](unsigned n) { return (n >= 32) == floating; };
    if (operands.size() < 2 || operands.size() > 3) return std::nullopt;
    const std::optional<unsigned> target = register_operand(operands[0]);
    if (!target || !of_kind(*target)) return std::nullopt;
    add(effects.writes, *target);
    for (size_t i = 1; i < operands.size(); ++i) {
      if (std::optional<unsigned> source = register_operand(operands[i])) {
        if (!of_kind(*source)) return std::nullopt;
        add(effects.reads, *source);
      } else if (floating || i + 1 != operands.size() || contains(operands[i], '$')) {
        return std::nullopt;  // only the last operand may be a constant
      }
    }
    break;
  }
  case operand_form::loads:
  case operand_form::merges:
  case operand_form::stores: {
    if (load_delays && known->form != operand_form::stores) return std::nullopt;
    if (operands.size() != 2) return std::nullopt;
    const std::optional<unsigned> value = register_operand(operands[0]);
    const std::optional<unsigned> base = base_register(operands[1]);
    const bool floating = line.word.ends_with("c1");
    if (!value || (*value >= 32) != floating || !base || *base >= 32) return std::nullopt;
    add(effects.reads, *base);
    if (known->form != operand_form::loads) add(effects.reads, *value);
    if (known->form != operand_form::stores) add(effects.writes, *value);
    effects.accesses_memory = true;
    break;
  }
  case operand_form::reads_hi_lo:
  case operand_form::writes_hi_lo: {
    const std::optional<unsigned> target =
        operands.size() == 1 ? register_operand(operands[0]) : std::nullopt;
    if (!target || *target >= 32) return std::nullopt;
    const bool reads = known->form == operand_form::reads_hi_lo;
    add(reads ? effects.writes : effects.reads, *target);
    (reads ? effects.reads : effects.writes).set(hi_lo);
    break;
  }
  case operand_form::multiplies: {
    // Three operands name $zero first: with another register it is the assembler's longer form.
    std::span<const std::string_view> sources = operands;
    if (operands.size() == 3) {
      if (register_operand(operands[0]) != 0u) return std::nullopt;
      sources = sources.subspan(1);
    }
    if (sources.size() != 2) return std::nullopt;
    for (std::string_view source : sources) {
      const std::optional<unsigned> n = register_operand(source);
      if (!n || *n >= 32) return std::nullopt;
      add(effects.reads, *n);
    }
    effects.writes.set(hi_lo);
    break;
  }
  }
  return effects;
}

/// A read of HI or LO in a delay slot is the last instruction before the branch's target, so the
/// first two there must not write HI or LO.  The targets of direct branches are known from the
/// text; those of an indirect jump are any label that code may reach.
struct slot_read_targets {
  std::set<std::string, std::less<>> labels;
  bool indirect = false;  ///< An indirect jump other than a return has such a slot.
};

slot_read_targets find_slot_read_targets(std::span<const std::string_view> lines) {
  slot_read_targets found;
  std::optional<assembly_line> branch;
  for (std::string_view line : lines) {
    const assembly_line read = read_assembly_line(line);
    if (read.kind != line_kind::instruction) continue;
    if (branch && reads_hi_or_lo(read.word) && !is_linking(branch->word)) {
      const std::vector<std::string_view> operands = split_operands(branch->operands);
      const std::string_view target = operands.empty() ? "" : label_name(operands.back());
      if (register_operand(target)) {
        found.indirect |= *register_operand(target) != return_address_register;
      } else if (!target.empty()) {
        found.labels.emplace(target);
      }
    }
    if (branch || !is_branch_or_jump(read.word)) {
      branch.reset();
    } else {
      branch = read;
    }
  }
  return found;
}

/// One instruction of a run, with those before it in the run that must stay before it.
struct run_instruction {
  std::string_view text;
  instruction_effects effects;
  std::vector<size_t> after;  ///< Indexes in the run.
};

int distance_after(const instruction_effects &effects, int since_read) {
  return effects.reads.test(hi_lo) ? 0 : std::min(since_read + 1, hazard_distance);
}

/// An order of a run's instructions, with nops where nothing can stand (`nop_place`).
constexpr size_t nop_place = SIZE_MAX;

struct run_order {
  std::vector<size_t> places;
  size_t nops = 0;
  int since_read = hazard_distance;
};

/// Which instruction a place takes among those that are ready and keep the hazard: the first in
/// the run's order, or a read of HI or LO before any other, so that what stood before the read can
/// fill the distance after it, or any multiply, divide or move of HI and LO before any other, so
/// that the rest of the run fills the distances within their chain.
enum class placing { in_order, reads_first, hi_lo_first };

/// Places the run's instructions one by one as `how` says.  A nop goes where no instruction can;
/// `distance_at_end` is what the instruction after the run needs.  With `keep_last` the run's last
/// instruction stays last: a label after it may begin a location that it sets up, or end one that
/// it overwrites.  The first place takes no
/// instruction but the run's own first that names any of `unready`: the registers of the
/// instruction before the run, which may not have its result ready for the next.
run_order place_run(std::span<const run_instruction> run, int since_read, int distance_at_end,
                    const register_set &unready, bool keep_last, placing how) {
  run_order order;
  std::vector<bool> placed(run.size(), false);
  size_t first_open = 0;
  auto ready = [&](size_t i, size_t left) {
    if (keep_last && i + 1 == run.size() && left > 1) return false;
    return std::ranges::all_of(run[i].after, [&](size_t before) { return placed[before]; });
  };
  auto keeps_hazard = [&](size_t i) {
    if (order.places.empty() && i != 0 &&
        ((run[i].effects.reads | run[i].effects.writes) & unready).any())
      return false;
    return !run[i].effects.writes.test(hi_lo) || since_read >= hazard_distance;
  };
  for (size_t left = run.size(); left > 0;) {
    const size_t end = std::min(run.size(), first_open + look_ahead);
    std::optional<size_t> chosen;
    auto preferred = [&](size_t i) {
      const instruction_effects &effects = run[i].effects;
      if (how == placing::reads_first) return effects.reads.test(hi_lo);
      return how == placing::hi_lo_first && (effects.reads | effects.writes).test(hi_lo);
    };
    for (size_t i = first_open; i < end && !chosen; ++i)
      if (!placed[i] && preferred(i) && keeps_hazard(i) && ready(i, left)) chosen = i;
    for (size_t i = first_open; i < end && !chosen; ++i)
      if (!placed[i] && keeps_hazard(i) && ready(i, left)) chosen = i;
    if (!chosen) {
      order.places.push_back(nop_place);
      ++order.nops;
      since_read = std::min(since_read + 1, hazard_distance);
      continue;
    }
    placed[*chosen] = true;
    order.places.push_back(*chosen);
    since_read = distance_after(run[*chosen].effects, since_read);
    while (first_open < run.size() && placed[first_open]) ++first_open;
    --left;
  }
  for (; since_read < distance_at_end; ++since_read) {
    order.places.push_back(nop_place);
    ++order.nops;
  }
  order.since_read = since_read;
  return order;
}

/// Which of the run's earlier instructions each must stay after: those that write what it reads
/// or writes, those that read what it writes, and any other memory access where it makes one.
void find_dependences(std::vector<run_instruction> &run) {
  for (size_t i = 0; i < run.size(); ++i) {
    const instruction_effects &later = run[i].effects;
    for (size_t j = i > look_ahead ? i - look_ahead : 0; j < i; ++j) {
      const instruction_effects &earlier = run[j].effects;
      if ((earlier.writes & (later.reads | later.writes)).any() ||
          (earlier.reads & later.writes).any() ||
          (earlier.accesses_memory && later.accesses_memory))
        run[i].after.push_back(j);
    }
  }
}

class hazard_keeper {
public:
  hazard_keeper(std::span<const std::string_view> lines, hi_lo_hazards hazards)
      : lines_(lines), hazards_(hazards) {
    if (hazards.slots_filled) slot_reads_ = find_slot_read_targets(lines);
  }

  std::string run() {
    result_.reserve(lines_.size() * 24);
    for (index_ = 0; index_ < lines_.size(); ++index_) take(read_assembly_line(lines_[index_]));
    close_run(0);
    return std::move(result_);
  }

private:
  void emit(std::string_view line) {
    result_ += line;
    result_ += '\n';
  }

  void take(const assembly_line &line) {
    if (line.kind == line_kind::instruction) return take_instruction(line);
    close_run(0, line.kind == line_kind::label);
    if (line.kind == line_kind::label) {
      const std::string_view name = label_name(line.word);
      if (slot_reads_.labels.contains(name) ||
          (slot_reads_.indirect && is_branch_target(name, function_)))
        since_read_ = 0;
    } else if (line.kind == line_kind::directive && line.word == ".ent") {
      function_ = line.operands;
      // A caller may have read HI or LO in the delay slot of its call.
      if (hazards_.slots_filled) since_read_ = 0;
    } else if (line.kind == line_kind::other) {
      const std::string_view comment = comment_of(line.text);
      if (comment == "APP") inline_assembly_ = true;
      if (comment == "NO_APP") inline_assembly_ = false;
    }
    emit(line.text);
  }

  void take_instruction(const assembly_line &line) {
    const bool in_delay_slot = last_was_branch_;
    last_was_branch_ = is_branch_or_jump(line.word) && !in_delay_slot;
    const bool slot_after_call = in_delay_slot && last_branch_links_;
    last_branch_links_ = last_was_branch_ && is_linking(line.word);
    if (!in_delay_slot && !last_was_branch_ && !inline_assembly_) {
      if (std::optional<instruction_effects> effects =
              movable_effects(line, hazards_.load_delays)) {
        run_.push_back({.text = line.text, .effects = *effects});
        return;
      }
    }
    int needed = writes_hi_or_lo(line.word) ? hazard_distance : 0;
    if (last_was_branch_ && writes_hi_or_lo(next_instruction_word())) needed = hazard_distance - 1;
    close_run(needed);
    emit(line.text);
    unready_ = named_registers(line);
    since_read_ = reads_hi_or_lo(line.word) ? 0 : std::min(since_read_ + 1, hazard_distance);
    // The callee may return with a read of HI or LO in its own delay slot.
    if (hazards_.slots_filled && slot_after_call) since_read_ = 0;
  }

  /// The mnemonic of the next instruction in the text: a branch's delay slot.
  std::string_view next_instruction_word() const {
    for (size_t i = index_ + 1; i < lines_.size(); ++i) {
      const assembly_line line = read_assembly_line(lines_[i]);
      if (line.kind == line_kind::instruction) return line.word;
    }
    return {};
  }

  /// Writes the run in an order that keeps the hazard, leaving the distance since the last read
  /// at least `distance_at_end` for the instruction after it.  The run's own order is kept unless
  /// another takes fewer nops.
  void close_run(int distance_at_end, bool keep_last = false) {
    find_dependences(run_);
    run_order order =
        place_run(run_, since_read_, distance_at_end, unready_, keep_last, placing::in_order);
    for (placing how : {placing::reads_first, placing::hi_lo_first}) {
      if (order.nops == 0) break;
      run_order other = place_run(run_, since_read_, distance_at_end, unready_, keep_last, how);
      if (other.nops < order.nops) order = std::move(other);
    }
    for (size_t place : order.places) emit(place == nop_place ? "\tnop" : run_[place].text);
    if (!order.places.empty()) unready_.reset();
    since_read_ = order.since_read;
    run_.clear();
  }

  std::span<const std::string_view> lines_;
  hi_lo_hazards hazards_;
  slot_read_targets slot_reads_;
  std::string result_;
  std::vector<run_instruction> run_;
  register_set unready_;  ///< Named by the last instruction, where no run has followed it.
  std::string_view function_;
  size_t index_ = 0;
  int since_read_ = hazard_distance;
  bool last_was_branch_ = false;
  bool last_branch_links_ = false;
  bool inline_assembly_ = false;
};

}  // namespace

std::string with_hi_lo_hazards_kept(std::string_view text, hi_lo_hazards hazards) {
  std::vector<std::string_view> lines = split(text, '\n');
  // The text's last newline leaves an empty piece after it.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return hazard_keeper(lines, hazards).run();
}
