#include "platform/tovic/assembly_rewrite.h"

#include "pallum/intl.h"
#include "pallum/text.h"
#include "platform/tovic/assembly_line.h"
#include "platform/tovic/hi_lo_schedule.h"
#include "platform/tovic/unit_labels.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace {

constexpr unsigned return_address_register = 31;

/// The assembler takes each file number once, counting from 1 without gaps, and one path for it;
/// the compiler may give a number twice, skip numbers, or name a file by directory and name.
class file_numbers {
public:
  /// The compiler's numbers belong to one compilation; the paths stay declared.
  void start_unit() { ours_.clear(); }

  /// The directive that declares the file, or nothing when it is already declared.
  std::optional<std::string> declare(unsigned number, const std::string &path) {
    if (ours_.contains(number)) return std::nullopt;
    auto [place, is_new] = by_path_.try_emplace(path, next_);
    ours_[number] = place->second;
    if (!is_new) return std::nullopt;
    return concat("\t.file\t", std::to_string(next_++), " \"", path, "\"");
  }

  std::optional<unsigned> find(unsigned number) const {
    auto place = ours_.find(number);
    if (place == ours_.end()) return std::nullopt;
    return place->second;
  }

private:
  std::map<unsigned, unsigned> ours_;
  std::map<std::string, unsigned> by_path_;
  unsigned next_ = 1;
};

std::optional<unsigned> read_number(std::string_view &text) {
  text = trim_left(text);
  std::optional<uint64_t> value =
      consume(text, "0x") ? consume_number(text, 16) : consume_number(text);
  if (!value || *value > 0xffffffffu) return std::nullopt;
  return static_cast<unsigned>(*value);
}

/// Reads one quoted string from the front of `text`, escapes kept.
std::optional<std::string_view> read_string(std::string_view &text) {
  text = trim_left(text);
  if (!text.starts_with('"')) return std::nullopt;
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      std::string_view contents = text.substr(1, i - 1);
      text.remove_prefix(i + 1);
      return contents;
    }
  }
  return std::nullopt;
}

std::string joined_path(std::string_view directory, std::string_view name) {
  if (directory.empty() || name.starts_with('/')) return std::string(name);
  return concat(directory, directory.ends_with('/') ? "" : "/", name);
}

/// Section types the assembler knows; any other becomes progbits, which is what the data is.
bool is_known_section_type(std::string_view type) {
  for (std::string_view known :
       {"progbits", "nobits", "note", "init_array", "fini_array", "preinit_array"})
    if (type.substr(1) == known) return true;
  return false;
}

/// The linker's standard script and sim.lds sort the tables of constructors and destructors by
/// the names of their sections, where the compiler writes a priority in as few digits as it needs;
/// in five digits, the most a priority takes, the order of the names is the order of the numbers.
/// In .ctors and .dtors the number is 65535 less the priority, which the compiler already writes
/// in five digits, but a name given in the source may be shorter.
std::string sorted_table_name(std::string_view name) {
  constexpr size_t priority_digits = 5;
  const bool quoted = name.size() >= 2 && name.starts_with('"') && name.ends_with('"');
  const std::string_view bare = quoted ? name.substr(1, name.size() - 2) : name;
  for (std::string_view table : {".init_array.", ".fini_array.", ".ctors.", ".dtors."}) {
    if (!bare.starts_with(table)) continue;
    const std::string_view digits = bare.substr(table.size());
    std::string_view rest = digits;
    if (!consume_number(rest) || !rest.empty() || digits.size() >= priority_digits) break;
    const std::string zeros(priority_digits - digits.size(), '0');
    return concat(quoted ? "\"" : "", table, zeros, digits, quoted ? "\"" : "");
  }
  return std::string(name);
}

/// The register numbers of call-frame directives, which the assembler takes only as numbers.
std::string numbered_registers(std::string_view text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$') {
      const bool floating = i + 1 < text.size() && text[i + 1] == 'f';
      std::string_view digits = text.substr(i + 1 + floating);
      std::string_view rest = digits;
      if (std::optional<uint64_t> number = consume_number(rest)) {
        result += std::to_string(*number + (floating ? 32 : 0));
        i = text.size() - rest.size() - 1;
        continue;
      }
    }
    result += text[i];
  }
  return result;
}

/// Personality and LSDA pointers are written absolute; the assembler encodes no other kind.
std::string absolute_pointer_encoding(const assembly_line &line) {
  std::vector<std::string_view> operands = split_operands(line.operands);
  std::string_view encoding_text = operands.empty() ? "" : operands[0];
  std::optional<unsigned> encoding = read_number(encoding_text);
  if (!encoding || *encoding == 0xff || operands.size() != 2) return std::string(line.text);
  const unsigned absolute = *encoding & 0x80;
  return concat("\t", line.word, " 0x", absolute ? "80" : "0", ", ", operands[1]);
}

class rewriter {
public:
  rewriter(delay_slots slots, coprocessor_moves moves, pipeline_hazards hazards)
      : slots_filled_(slots == delay_slots::filled),
        moves_delayed_(moves == coprocessor_moves::delayed), hazards_(hazards) {}

  rewrite_result run(std::span<const assembly_unit> units, bool dollar_labels) {
    for (unit_ = 0; unit_ < units.size(); ++unit_) {
      unit_name_ = units[unit_].name;
      files_.start_unit();
      line_number_ = 0;
      abbreviations_labelled_ = false;
      for (std::string_view rest = units[unit_].text; !rest.empty();) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        ++line_number_;
        std::string_view line = rest.substr(0, end);
        if (unit_ == 0) {
          take_line(line);
        } else {
          take_line(with_unit_labels(line, unit_, dollar_labels));
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
      }
      flush_held_locations();
    }
    if (hazards_ != pipeline_hazards::none)
      result_.text = with_hi_lo_hazards_kept(
          result_.text, {.slots_filled = slots_filled_,
                         .load_delays = hazards_ == pipeline_hazards::hi_lo_and_loads});
    return std::move(result_);
  }

private:
  void emit(std::string_view line) {
    result_.text += line;
    result_.text += '\n';
  }

  void fail(const char *format, std::string_view word) {
    result_.errors.push_back(concat(unit_name_, unit_name_.empty() ? "" : ": ", "assembly line ",
                                    std::to_string(line_number_), ": ",
                                    string_printf(format, std::string(word).c_str())));
  }

  void take_line(std::string_view text) {
    const assembly_line line = read_assembly_line(text);
    if (!contains(text, '"') || !names_symbols(line)) return take(line);
    const bare_names bare = with_bare_names(line);
    if (bare.unspellable && refused_names_.emplace(*bare.unspellable).second)
      fail(_("the assembler takes no symbol named %s"), *bare.unspellable);
    take(read_assembly_line(bare.text));
  }

  void take(const assembly_line &line) {
    switch (line.kind) {
    case line_kind::instruction: return take_instruction(line);
    case line_kind::directive: return take_directive(line);

    default: return emit(line.text);
    }
  }

  void take_instruction(const assembly_line &line) {
    const bool in_delay_slot = last_was_branch_;
    if (in_delay_slot && moves_delayed_ && is_coprocessor_move(line.word)) {
      const std::string_view text = result_.text;
      const std::string_view branch_text =
          text.substr(last_branch_start_, text.find('\n', last_branch_start_) - last_branch_start_);
      const assembly_line branch = read_assembly_line(branch_text);
      if (leaves_function(branch) && !shares_registers(line, branch))
        return move_before_branch(line);
    }
    const size_t start = result_.text.size();
    emit(line.text);
    last_was_branch_ = is_branch_or_jump(line.word) && !in_delay_slot;
    if (last_was_branch_) {
      last_branch_start_ = start;
    } else {
      flush_held_locations();
    }
  }

  /// The slot is the last instruction before the callee's first or the caller's next, whose
  /// needs the compiler does not know, so it is left a nop.
  void move_before_branch(const assembly_line &move) {
    result_.text.insert(last_branch_start_, concat(move.text, "\n"));
    emit("\tnop");
    last_was_branch_ = false;
    flush_held_locations();
  }

  /// Whether the slot's instruction names a register that its branch reads or writes, so that it
  /// cannot run before the branch.
  static bool shares_registers(const assembly_line &slot, const assembly_line &branch) {
    std::vector<unsigned> branch_registers;
    if (is_linking(branch.word)) branch_registers.push_back(return_address_register);
    for (std::string_view operand : split_operands(branch.operands))
      if (std::optional<unsigned> number = register_operand(operand))
        branch_registers.push_back(*number);
    for (std::string_view operand : split_operands(slot.operands))
      if (std::optional<unsigned> number = register_operand(operand);
          number && std::ranges::find(branch_registers, *number) != branch_registers.end())
        return true;
    return false;
  }

  void take_directive(const assembly_line &line) {
    const std::string_view word = line.word;
    if (word == ".nan" || word == ".module" || word == ".addrsig" || word == ".addrsig_sym" ||
        word == ".cfi_label")
      return;
    if (word == ".set" && (line.operands == "nomicromips")) return;
    if (word == ".set" && line.operands == "micromips")
      return fail(_("microMIPS code is not supported"), word);
    if (word == ".cfi_val_offset" || word == ".base64" || word == ".attach_to_group" ||
        word == ".nops")
      return fail(_("the assembler has no counterpart of %s"), word);
    if (word == ".file") return take_file(line);
    if (word == ".loc") return take_location(line);
    if (word == ".section") return take_section(line);
    // Each unit's information points at the start of its own abbreviations.
    if (unit_ > 0 && (word == ".4byte" || word == ".8byte") && line.operands == ".debug_abbrev")
      return emit(concat("\t", word, "\t", unit_abbreviations_label(unit_)));
    if (word == ".cfi_personality" || word == ".cfi_lsda")
      return emit(absolute_pointer_encoding(line));
    if (word == ".cfi_sections") return emit(known_frame_sections(line));
    if (word.starts_with(".cfi_")) return emit(numbered_registers(line.text));
    if (word == ".ehword") return emit(concat("\t.4byte\t", line.operands));
    if (word == ".tprelword" || word == ".tpreldword" || word == ".dtprelword" ||
        word == ".dtpreldword")
      return fail(_("thread-local storage is not supported (%s)"), word);
    if (word == ".nop") return emit("\tnop");
    emit(line.text);
  }

  /// `.file N "dir" "name" [md5 X] [source "text"]`, or `.file "name"`.
  void take_file(const assembly_line &line) {
    std::string_view rest = line.operands;
    if (rest.starts_with('"')) return emit(line.text);
    std::optional<unsigned> number = read_number(rest);
    std::optional<std::string_view> first = read_string(rest);
    if (!number || !first) return fail(_("malformed %s directive"), line.word);
    std::optional<std::string_view> second = read_string(rest);
    if (*number == 0) return;  // the compilation's own directory and file, already named by 1
    const std::string path = second ? joined_path(*first, *second) : std::string(*first);
    if (std::optional<std::string> directive = files_.declare(*number, path)) emit(*directive);
  }

  void take_location(const assembly_line &line) {
    std::string_view rest = line.operands;
    std::optional<unsigned> number = read_number(rest);
    std::optional<unsigned> ours = number ? files_.find(*number) : std::nullopt;
    if (!ours) return fail(_("%s names a file that was not declared"), line.word);
    std::string directive = concat("\t.loc\t", std::to_string(*ours), rest);
    // A line-table row must not fall on a delay slot: it moves to the instruction after it.
    if (last_was_branch_) {
      held_locations_.push_back(std::move(directive));
    } else {
      emit(directive);
    }
  }

  void flush_held_locations() {
    for (const std::string &directive : held_locations_) emit(directive);
    held_locations_.clear();
  }

  void take_section(const assembly_line &line) {
    emit(rewritten_section(line));
    const std::vector<std::string_view> operands = split_operands(line.operands);
    if (unit_ > 0 && !abbreviations_labelled_ && !operands.empty() &&
        operands[0] == ".debug_abbrev") {
      emit(concat(unit_abbreviations_label(unit_), ":"));
      abbreviations_labelled_ = true;
    }
  }

  std::string rewritten_section(const assembly_line &line) {
    std::vector<std::string_view> operands = split_operands(line.operands);
    if (operands.empty()) return std::string(line.text);
    const std::string name = sorted_table_name(operands[0]);
    if (operands.size() < 2) {
      if (name == operands[0]) return std::string(line.text);
      return concat("\t.section\t", name);
    }
    std::string flags;
    for (char flag : unquote(operands[1]))
      if (contains("awxMSGT", flag)) flags += flag;
    const bool linked = contains(unquote(operands[1]), 'o');

    std::string directive = concat("\t.section\t", name, ",\"", flags, "\"");
    size_t next = 2;
    if (next < operands.size() &&
        (operands[next].starts_with('@') || operands[next].starts_with('%'))) {
      directive += ",";
      directive += is_known_section_type(operands[next]) ? operands[next] : "@progbits";
      ++next;
    } else if (contains(flags, 'M') || contains(flags, 'G')) {
      directive += ",@progbits";
    }
    if (contains(flags, 'M') && next < operands.size()) directive += concat(",", operands[next++]);
    if (contains(flags, 'G') && next < operands.size()) {
      directive += concat(",", operands[next++]);
      if (next < operands.size() && operands[next] == "comdat")
        directive += concat(",", operands[next++]);
    }
    if (linked && next < operands.size()) ++next;
    if (next < operands.size() && operands[next] == "unique") next += 2;
    for (; next < operands.size(); ++next) directive += concat(",", operands[next]);
    return directive;
  }

  std::string known_frame_sections(const assembly_line &line) {
    std::vector<std::string_view> kept;
    for (std::string_view section : split_operands(line.operands))
      if (section == ".eh_frame" || section == ".debug_frame") kept.push_back(section);
    return kept.empty() ? std::string() : concat("\t.cfi_sections\t", join(kept, ", "));
  }

  rewrite_result result_;
  file_numbers files_;
  std::set<std::string, std::less<>> refused_names_;
  std::vector<std::string> held_locations_;
  bool last_was_branch_ = false;
  bool slots_filled_;
  bool moves_delayed_;
  pipeline_hazards hazards_;
  size_t last_branch_start_ = 0;  ///< Where the branch whose delay slot is next begins.
  unsigned line_number_ = 0;
  size_t unit_ = 0;
  std::string_view unit_name_;
  bool abbreviations_labelled_ = false;
};

}  // namespace

rewrite_result rewrite_assembly(std::string_view text, delay_slots slots, coprocessor_moves moves,
                                pipeline_hazards hazards) {
  const assembly_unit unit{.text = text};
  return rewriter(slots, moves, hazards).run({&unit, 1}, false);
}

rewrite_result rewrite_units(std::span<const assembly_unit> units, bool dollar_labels,
                             delay_slots slots, coprocessor_moves moves, pipeline_hazards hazards) {
  return rewriter(slots, moves, hazards).run(units, dollar_labels);
}

std::string final_instructions(std::string_view text) {
  std::string instructions;
  for (std::string_view line : split(text, '\n')) {
    assembly_line read = read_assembly_line(line);
    if (read.kind == line_kind::instruction)
      instructions += concat(read.word, " ", read.operands, "\n");
  }
  return instructions;
}
