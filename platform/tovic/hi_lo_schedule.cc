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

/// Whether a write of HI or LO that reads `operands` may move past the instruction.
bool may_cross(const instruction_effects &crossed, const register_set &operands) {
  return !crossed.reads.test(hi_lo) && !crossed.writes.test(hi_lo) &&
         ((crossed.reads | crossed.writes) & operands).none();
}

class hazard_keeper {
public:
  hazard_keeper(std::span<const std::string_view> lines, hi_lo_hazards hazards)
      : lines_(lines), hazards_(hazards), referred_(find_referred_names(lines)) {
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

  /// A write of HI or LO too close to the last read, moving down its run.
  struct moving_write {
    const run_item *write;
    std::optional<source_place> own_place;
    size_t insert_at;  ///< Where in the run's output it goes if it moves no further.
    std::optional<source_place> place_there;
    bool statements_there = true;  ///< Whether rows there start statements, as `.loc` left it.
    bool moved = false;
    bool first_of_run = false;
  };

  /// Writes the run with each write of HI or LO that stands too close to the last read moved
  /// down past the instructions after it that it may cross, as few as keep the distance, and
  /// nops where they do not; `distance_at_end` is what the instruction after the run needs.
  /// Nothing else changes places, so every label and `.loc` line keeps the instructions it
  /// bounds, and a build with debugging information is scheduled as one without.
  void close_run(int distance_at_end) {
    std::vector<std::string> out;
    std::optional<moving_write> moving;
    bool any_instruction = false;
    auto place = [&](moving_write &write) {
      std::vector<std::string> lines;
      for (; since_read_ < hazard_distance; ++since_read_) lines.emplace_back("\tnop");
      const bool relined = write.moved && write.own_place && write.place_there &&
                           write.own_place != write.place_there;
      if (relined) lines.push_back(write.own_place->line_of_no_statement());
      lines.emplace_back(write.write->text);
      if (relined) lines.push_back(write.place_there->line_of_no_statement());
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(write.insert_at), lines.begin(),
                 lines.end());
      // The assembler keeps the last `is_stmt` for the `.loc` lines after it.
      if (relined && write.statements_there) {
        restore_statements_ = true;
        for (size_t i = write.insert_at + lines.size(); i < out.size() && restore_statements_; ++i)
          restore_statements_in(out[i]);
      }
      since_read_ = distance_after(*write.write->effects, since_read_);
    };
    for (const run_item &item : run_) {
      if (!item.effects) {
        out.emplace_back(item.text);
        if (item.place) {
          place_ = item.place;
          if (contains(item.text, "is_stmt 0")) statements_ = false;
          if (contains(item.text, "is_stmt 1")) statements_ = true;
          restore_statements_in(out.back());
        }
        continue;
      }
      const instruction_effects &effects = *item.effects;
      const bool first = !any_instruction;
      any_instruction = true;
      if (moving) {
        const bool unready = moving->first_of_run && !moving->moved &&
                             ((effects.reads | effects.writes) & unready_).any();
        if (unready || !may_cross(effects, moving->write->effects->reads)) {
          place(*moving);
          moving.reset();
        }
      }
      if (!moving && effects.writes.test(hi_lo) && since_read_ < hazard_distance) {
        moving = moving_write{.write = &item,
                              .own_place = place_,
                              .insert_at = out.size(),
                              .place_there = place_,
                              .statements_there = statements_,
                              .first_of_run = first};
        continue;
      }
      out.emplace_back(item.text);
      since_read_ = distance_after(effects, since_read_);
      if (moving) {
        moving->moved = true;
        moving->insert_at = out.size();
        moving->place_there = place_;
        moving->statements_there = statements_;
        if (since_read_ >= hazard_distance) {
          place(*moving);
          moving.reset();
        }
      }
    }
    if (moving) place(*moving);
    for (; since_read_ < distance_at_end; ++since_read_) {
      out.emplace_back("\tnop");
      any_instruction = true;
    }
    for (const std::string &line : out) emit(line);
    if (any_instruction) unready_.reset();
    run_.clear();
  }

  /// Gives the first `.loc` line after a moved write's the `is_stmt` that its own would have had.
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
  register_set unready_;  ///< Named by the last instruction, where no run has followed it.
  std::optional<source_place> place_;  ///< The last `.loc` line's.
  bool statements_ = true;             ///< Whether the last `is_stmt` said rows start statements.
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
