#include "platform/tovic/hi_lo_schedule.h"

#include "pallum/text.h"
#include "platform/tovic/assembly_line.h"
#include "platform/tovic/moved_locations.h"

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
/// How many instructions the search for one to fill a distance looks past.
constexpr size_t filler_reach = 32;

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
  bool stores = false;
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
    effects.stores = known->form == operand_form::stores;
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

int distance_after(const instruction_effects &effects, int since_read) {
  return effects.reads.test(hi_lo) ? 0 : std::min(since_read + 1, hazard_distance);
}

bool is_name_character(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$';
}

void add_names(std::set<std::string, std::less<>> &names, std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (!is_name_character(text[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && is_name_character(text[end])) ++end;
    names.emplace(text.substr(i, end - i));
    i = end;
  }
}

bool is_debugging_directive(std::string_view word) {
  return word == ".loc" || word == ".file" || word.starts_with(".cfi_");
}

/// Every name that an instruction, or a directive of a section other than the debugging
/// information's, mentions: the labels that code may reach or data may point at.
std::set<std::string, std::less<>> find_referred_names(std::span<const std::string_view> lines) {
  std::set<std::string, std::less<>> names;
  bool in_debugging_section = false;
  for (std::string_view text : lines) {
    const assembly_line line = read_assembly_line(text);
    if (std::optional<std::string_view> section = section_switched_to(line)) {
      in_debugging_section = section->starts_with(".debug_");
      continue;
    }
    if (line.kind == line_kind::instruction ||
        (line.kind == line_kind::directive && !in_debugging_section &&
         !is_debugging_directive(line.word)))
      add_names(names, line.operands);
  }
  return names;
}

/// Whether a frame directive or a variable's location names HI or LO; a write of them must not
/// cross it.
bool names_hi_or_lo(const assembly_line &line) {
  if (line.kind == line_kind::directive) {
    for (std::string_view operand : split_operands(line.operands)) {
      const std::string_view word = trim(operand);
      if (word == "64" || word == "65" || word.starts_with("$hi") || word.starts_with("$lo") ||
          word.starts_with("$ac"))
        return true;
    }
    return false;
  }
  const std::string_view comment = comment_of(line.text);
  if (!comment.starts_with("DEBUG_VALUE:")) return false;
  return contains(comment, "$hi") || contains(comment, "$lo") || contains(comment, "$ac");
}

/// A `.loc` line's place, without the flags that belong to its one row.
struct source_place {
  std::string file_line_column;
  std::string discriminator;

  bool operator==(const source_place &) const = default;

  /// Whether the row is for no line of the source, as the compiler marks code of none.
  bool names_no_line() const {
    const std::vector<std::string_view> words = split(file_line_column, ' ');
    return words.size() >= 2 && signed_number(words[1]) == 0;
  }

  std::string line_of_no_statement() const {
    std::string text = concat("\t.loc\t", file_line_column);
    if (!discriminator.empty()) text += concat(" discriminator ", discriminator);
    return text + " is_stmt 0";
  }
};

source_place place_of(std::string_view operands) {
  source_place place;
  std::vector<std::string_view> words;
  for (std::string_view word : split(operands, ' '))
    if (!trim(word).empty()) words.push_back(trim(word));
  size_t numbers = 0;
  while (numbers < words.size() && numbers < 3 && signed_number(words[numbers])) ++numbers;
  for (size_t i = 0; i < numbers; ++i) place.file_line_column += concat(i ? " " : "", words[i]);
  for (size_t i = numbers; i + 1 < words.size(); ++i)
    if (words[i] == "discriminator") place.discriminator = words[i + 1];
  return place;
}

/// A line of a run: an instruction that may change places, or a line that only the debugging
/// information has or needs and that no instruction crosses but a write of HI or LO.
struct run_item {
  std::string_view text;
  std::optional<instruction_effects> effects;
  std::optional<source_place> place;  ///< A `.loc` line's.
};

class hazard_keeper {
public:
  hazard_keeper(std::span<const std::string_view> lines, hi_lo_hazards hazards)
      : lines_(lines), hazards_(hazards), referred_(find_referred_names(lines)) {
    if (hazards.slots_filled) slot_reads_ = find_slot_read_targets(lines);
    if (std::ranges::any_of(lines, [](std::string_view text) {
          return section_switched_to(read_assembly_line(text)) == ".debug_info";
        }))
      spans_.emplace();
  }

  std::string run() {
    result_.reserve(lines_.size() * 24);
    for (index_ = 0; index_ < lines_.size(); ++index_) take(read_assembly_line(lines_[index_]));
    close_run(0);
    if (spans_ && !spans_->empty()) return with_debugging_kept_at_moves(result_, *spans_);
    return std::move(result_);
  }

private:
  void emit(std::string_view line) {
    result_ += line;
    result_ += '\n';
  }

  /// Whether the line may stand inside a run: it exists only for the debugging information, or
  /// marks nothing that code reaches or that a location can depend on.
  bool is_transparent(const assembly_line &line) const {
    if (names_hi_or_lo(line)) return false;
    switch (line.kind) {
    case line_kind::label: {
      // A block's label may be reached through a table that the text does not show; the label of
      // a function's start that only the debugging information has is none.
      const std::string_view name = label_name(line.word);
      if (referred_.contains(name)) return false;
      return name.starts_with(".Lfunc_begin") || name.starts_with("$func_begin") ||
             !is_branch_target(name, function_);
    }
    case line_kind::directive: return is_debugging_directive(line.word);
    case line_kind::other: {
      const std::string_view comment = comment_of(line.text);
      return comment != "APP" && comment != "NO_APP";
    }
    case line_kind::instruction: return false;
    }
    return false;
  }

  void take(const assembly_line &line) {
    if (line.kind == line_kind::instruction) return take_instruction(line);
    if (is_transparent(line)) {
      std::optional<source_place> place;
      if (line.kind == line_kind::directive && line.word == ".loc") place = place_of(line.operands);
      run_.push_back({.text = line.text, .place = std::move(place)});
      return;
    }
    close_run(0);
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

  /// A place in the run's new order: an instruction, by its index among the run's instructions,
  /// or a nop.
  using order_entry = std::optional<size_t>;

  const instruction_effects &effects_of(size_t instruction) const {
    return *run_[code_[instruction]].effects;
  }

  /// Whether an instruction may change places with others to fill the distance after a read:
  /// it touches neither HI nor LO.
  bool may_fill(size_t instruction) const {
    const instruction_effects &effects = effects_of(instruction);
    return !effects.reads.test(hi_lo) && !effects.writes.test(hi_lo);
  }

  /// Whether the instruction stores, or writes a register that frames, calls or the global
  /// pointer depend on: then it keeps its place among the other lines, and only a write of HI or
  /// LO may pass it.
  bool stays(size_t instruction) const {
    const instruction_effects &effects = effects_of(instruction);
    return effects.stores || (effects.writes & frame_registers()).any();
  }

  /// Whether the instruction only writes HI or LO: moving it changes nothing that a location
  /// of a variable may name.
  bool writes_only_hi_lo(size_t instruction) const {
    const instruction_effects &effects = effects_of(instruction);
    return effects.writes == hi_lo_only() && !effects.accesses_memory;
  }

  static register_set frame_registers() {
    register_set set;
    for (unsigned n : {28u, 29u, 30u, 31u}) set.set(n);
    return set;
  }

  /// Whether `moving` may change places with every instruction of `crossed`.
  static bool independent(const instruction_effects &moving, const instruction_effects &crossed) {
    if ((moving.writes & (crossed.reads | crossed.writes)).any()) return false;
    if ((moving.reads & crossed.writes).any()) return false;
    // Loads pass loads; nothing that reads memory passes a store.
    return !(moving.accesses_memory && crossed.stores) &&
           !(moving.stores && crossed.accesses_memory);
  }

  static void add_effects(instruction_effects &sum, const instruction_effects &more) {
    sum.reads |= more.reads;
    sum.writes |= more.writes;
    sum.accesses_memory |= more.accesses_memory;
    sum.stores |= more.stores;
  }

  /// Whether the instruction may come first in the run's new order: one that shares a register
  /// with the instruction before the run may stand right after it only where the compiler put it.
  bool may_come_first(size_t instruction) const {
    const instruction_effects &effects = effects_of(instruction);
    return instruction == 0 || ((effects.reads | effects.writes) & unready_).none();
  }

  /// The first instruction after `head` that may move up above it and the others not yet placed
  /// before it, to fill the distance that `head` must keep.
  std::optional<size_t> filler_after(size_t head, const std::vector<bool> &placed,
                                     bool order_empty) const {
    instruction_effects crossed = effects_of(head);
    bool only_writes_crossed = true;  // a store stays where it is, unless the write moves past it
    size_t looked = 0;
    for (size_t next = head + 1; next < code_.size() && looked < filler_reach; ++next) {
      if (placed[next]) continue;
      ++looked;
      if (may_fill(next) && independent(effects_of(next), crossed) &&
          (!stays(next) || only_writes_crossed) && (!order_empty || may_come_first(next)))
        return next;
      add_effects(crossed, effects_of(next));
      only_writes_crossed &= writes_only_hi_lo(next);
    }
    return std::nullopt;
  }

  /// The distance since the last read of HI or LO after each place of the order, from the one
  /// before the run; none where a write comes too close.
  std::optional<std::vector<int>> distances(std::span<const order_entry> order, int since) const {
    std::vector<int> after;
    after.reserve(order.size());
    for (order_entry entry : order) {
      if (!entry) {
        since = std::min(since + 1, hazard_distance);
      } else {
        const instruction_effects &effects = effects_of(*entry);
        if (effects.writes.test(hi_lo) && since < hazard_distance) return std::nullopt;
        since = distance_after(effects, since);
      }
      after.push_back(since);
    }
    return after;
  }

  /// Moves an instruction placed before the last read of HI or LO down past it, and past any
  /// write before it that keeps its distance all the same, to fill the distance after the read;
  /// whether one could.
  bool fill_from_before(std::vector<order_entry> &order, int since_at_start) const {
    size_t read = order.size();
    while (read > 0 && !(order[read - 1] && effects_of(*order[read - 1]).reads.test(hi_lo))) --read;
    if (read-- == 0) return false;
    const std::optional<std::vector<int>> since = distances(order, since_at_start);
    if (!since) return false;
    instruction_effects crossed = effects_of(*order[read]);
    for (size_t at = read, looked = 0; at > 0 && looked < filler_reach; ++looked) {
      const order_entry candidate = order[--at];
      if (!candidate) continue;
      if (may_fill(*candidate) && !stays(*candidate) &&
          independent(effects_of(*candidate), crossed) && !(at == 0 && unready_.any())) {
        // Right after the read, so that what moves down keeps its order.
        std::vector<order_entry> tried(order.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                       order.begin() + static_cast<std::ptrdiff_t>(read) + 1);
        tried.push_back(candidate);
        tried.insert(tried.end(), order.begin() + static_cast<std::ptrdiff_t>(read) + 1,
                     order.end());
        if (distances(tried, at == 0 ? since_at_start : (*since)[at - 1])) {
          std::ranges::copy(tried, order.begin() + static_cast<std::ptrdiff_t>(at));
          return true;
        }
      }
      add_effects(crossed, effects_of(*candidate));
    }
    return false;
  }

  /// The run's instructions in the order that keeps every distance after a read of HI or LO,
  /// with nops where nothing fills one.  The order depends on the instructions alone.  An
  /// instruction stays where it is unless a write of HI or LO must wait: then the first later
  /// instruction that may move up above it goes first, or else an earlier one moves down past the
  /// read; `distance_at_end` is what the instruction after the run needs.
  std::vector<order_entry> order_run(int distance_at_end) {
    std::vector<bool> placed(code_.size());
    std::vector<order_entry> order;
    const int since_at_start = since_read_;
    auto place = [&](size_t instruction) {
      placed[instruction] = true;
      order.push_back(instruction);
      since_read_ = distance_after(effects_of(instruction), since_read_);
    };
    for (size_t head = 0;;) {
      while (head < code_.size() && placed[head]) ++head;
      if (head == code_.size()) break;
      if (!effects_of(head).writes.test(hi_lo) || since_read_ >= hazard_distance) {
        place(head);
      } else if (std::optional<size_t> filler = filler_after(head, placed, order.empty())) {
        place(*filler);
      } else if (fill_from_before(order, since_at_start)) {
        since_read_ = std::min(since_read_ + 1, hazard_distance);
      } else {
        order.emplace_back();
        since_read_ = std::min(since_read_ + 1, hazard_distance);
      }
    }
    for (; since_read_ < distance_at_end; ++since_read_) order.emplace_back();
    return order;
  }

  /// The instructions that keep their places among the run's other lines: the heaviest chain of
  /// them that the new order keeps in their old order, a write of HI or LO weighing least, since
  /// moving it changes no register's value at any label.
  std::vector<bool> anchored_instructions(const std::vector<order_entry> &order) const {
    struct chain_end {
      uint64_t weight = 0;
      std::optional<size_t> at;  ///< Its last place in the order.
    };
    // A tree of the heaviest chain ending below each instruction, by old index.
    std::vector<chain_end> tree(code_.size() + 1);
    std::vector<std::optional<size_t>> before(order.size());
    chain_end best;
    for (size_t at = 0; at < order.size(); ++at) {
      if (!order[at]) continue;
      const size_t instruction = *order[at];
      chain_end below;
      for (size_t i = instruction; i > 0; i -= i & -i)
        if (tree[i].weight > below.weight) below = tree[i];
      const uint64_t weight = writes_only_hi_lo(instruction) ? 1
                              : stays(instruction)           ? 1 << 20
                                                             : 1024;
      const chain_end ending{.weight = below.weight + weight, .at = at};
      before[at] = below.at;
      for (size_t i = instruction + 1; i < tree.size(); i += i & -i)
        if (ending.weight > tree[i].weight) tree[i] = ending;
      if (ending.weight > best.weight) best = ending;
    }
    std::vector<bool> anchored(code_.size());
    for (std::optional<size_t> at = best.at; at; at = before[*at]) anchored[*order[*at]] = true;
    return anchored;
  }

  static register_set hi_lo_only() {
    register_set set;
    set.set(hi_lo);
    return set;
  }

  /// Writes the run in the new order.  The lines that only the debugging information has keep
  /// their places among the instructions that keep theirs; the moved instructions between two of
  /// those go after the labels between them and before their `.loc` lines, each with its own
  /// line in a row that starts no statement.  With debugging information, labels mark where a moved
  /// instruction was and where it is, for the locations of the registers it writes and the scopes
  /// it belongs to.
  void close_run(int distance_at_end) {
    code_.clear();
    for (size_t i = 0; i < run_.size(); ++i)
      if (run_[i].effects) code_.push_back(i);
    const std::vector<order_entry> order = order_run(distance_at_end);
    const std::vector<bool> anchored = anchored_instructions(order);
    // The line in force before each line of the run, and the line that a stop there shows.
    std::vector<std::optional<source_place>> place_before(run_.size() + 1);
    std::vector<std::optional<source_place>> shown_before(run_.size() + 1);
    const bool statements_at_start = statements_;
    for (size_t i = 0; i < run_.size(); ++i) {
      place_before[i] = place_;
      shown_before[i] = statement_place_;
      note_place(run_[i]);
    }
    place_before[run_.size()] = place_;
    place_ = place_before[0];
    statement_place_ = shown_before[0];
    statements_ = statements_at_start;
    std::vector<std::optional<size_t>> spans(run_.size());
    if (spans_) {
      for (size_t i = 0; i < code_.size(); ++i) {
        if (anchored[i]) continue;
        const register_set written = effects_of(i).writes & ~hi_lo_only();
        moved_span &span = spans_->emplace_back();
        for (size_t n = 0; n < hi_lo; ++n) span.registers[n] = written[n];
        const std::string name = concat(".Lmoved", std::to_string(spans_->size()));
        span.at = concat(name, "_at");
        span.past = concat(name, "_past");
        span.was = concat(name, "_was");
        spans[code_[i]] = spans_->size() - 1;
      }
    }
    size_t next_item = 0;
    std::vector<order_entry> group;
    auto write_group = [&](size_t stop) {
      // What moves between two instructions goes after the labels, comments and frame rules that
      // follow the first, which say what holds after it, and before the `.loc` lines there, which
      // start the row of the second.
      std::vector<size_t> lines_of_next;
      for (; next_item < stop; ++next_item) {
        const run_item &item = run_[next_item];
        if (item.effects) {
          if (spans[next_item]) emit(concat((*spans_)[*spans[next_item]].was, ":"));
        } else if (item.place) {
          lines_of_next.push_back(next_item);
        } else {
          emit(item.text);
        }
      }
      // Nops after the last moved instruction pad the second's row, as where nothing moves.
      const auto last_moved = std::ranges::find_if(
          group.rbegin(), group.rend(), [](order_entry entry) { return entry.has_value(); });
      const size_t moved_end = static_cast<size_t>(group.rend() - last_moved);
      // A nop before a moved instruction stands in its row, as padding stands in the row of the
      // instruction it pads.
      size_t nops = 0;
      for (size_t i = 0; i < moved_end; ++i) {
        if (!group[i]) {
          ++nops;
          continue;
        }
        write_moved(*group[i], nops, place_before, shown_before, spans, !lines_of_next.empty());
        nops = 0;
      }
      for (size_t i : lines_of_next) {
        std::string line(run_[i].text);
        note_place(run_[i]);
        restore_statements_in(line);
        emit(line);
      }
      for (size_t i = moved_end; i < group.size(); ++i) emit("\tnop");
      group.clear();
    };
    bool any_instruction = false;
    for (order_entry entry : order) {
      any_instruction = true;
      if (entry && anchored[*entry]) {
        write_group(code_[*entry]);
        emit(run_[code_[*entry]].text);
        ++next_item;
      } else {
        group.push_back(entry);
      }
    }
    // A moved instruction's old place may come after the last that stays.
    write_group(run_.size());
    if (any_instruction) unready_.reset();
    run_.clear();
  }

  /// Follows the `.loc` lines: the line in force, whether its rows start statements, and the
  /// last that started one.
  void note_place(const run_item &item) {
    if (!item.place) return;
    place_ = item.place;
    if (contains(item.text, "is_stmt 0")) statements_ = false;
    if (contains(item.text, "is_stmt 1")) statements_ = true;
    if (statements_) statement_place_ = item.place;
  }

  /// Writes an instruction at its new place, after the nops before it, with its own line in a row
  /// that starts no statement, and then the line in force there in the same way, unless a `.loc`
  /// line follows.  An instruction of no line takes the line that a stop at its old place showed.
  void write_moved(size_t instruction, size_t nops,
                   const std::vector<std::optional<source_place>> &place_before,
                   const std::vector<std::optional<source_place>> &shown_before,
                   const std::vector<std::optional<size_t>> &spans, bool line_follows) {
    const size_t item = code_[instruction];
    const std::optional<source_place> &own =
        place_before[item] && place_before[item]->names_no_line() && shown_before[item]
            ? shown_before[item]
            : place_before[item];
    const bool relined = own && own != place_;
    if (spans[item]) emit(concat((*spans_)[*spans[item]].at, ":"));
    if (relined) emit(own->line_of_no_statement());
    for (; nops > 0; --nops) emit("\tnop");
    emit(run_[item].text);
    if (spans[item]) emit(concat((*spans_)[*spans[item]].past, ":"));
    if (!relined) return;
    if (!line_follows && place_) emit(place_->line_of_no_statement());
    if (statements_) restore_statements_ = true;
  }

  /// Gives the first `.loc` line after a moved instruction's the `is_stmt` that its own would have
  /// had.
  void restore_statements_in(std::string &line) {
    if (!restore_statements_ || read_assembly_line(line).word != ".loc") return;
    if (!contains(line, "is_stmt")) line += " is_stmt 1";
    restore_statements_ = false;
  }

  std::span<const std::string_view> lines_;
  hi_lo_hazards hazards_;
  std::set<std::string, std::less<>> referred_;
  slot_read_targets slot_reads_;
  std::string result_;
  std::vector<run_item> run_;
  std::vector<size_t> code_;  ///< The run's instructions, by their places in it.
  /// Where moved instructions change registers, where the text has location lists.
  std::optional<std::vector<moved_span>> spans_;
  register_set unready_;  ///< Named by the last instruction, where no run has followed it.
  std::optional<source_place> place_;            ///< The last `.loc` line's.
  std::optional<source_place> statement_place_;  ///< The last that started a statement.
  bool statements_ = true;  ///< Whether the last `is_stmt` said rows start statements.
  bool restore_statements_ = false;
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
