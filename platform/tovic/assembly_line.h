// One line of assembly text, cut into what the rewrite looks at.

#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class line_kind { other, label, directive, instruction };

struct assembly_line {
  std::string_view text;  ///< The whole line, without its newline.
  line_kind kind = line_kind::other;
  std::string_view word;      ///< The directive with its dot, or the mnemonic.
  std::string_view operands;  ///< What follows the word, up to a comment, trimmed.
};

assembly_line read_assembly_line(std::string_view text);

/// The text of a line's '#' comment, trimmed, or nothing; a '#' inside quotes is a byte of data
/// (the compiler writes constants as `.ascii` strings, in which any byte may appear).
std::string_view comment_of(std::string_view text);

/// Splits operands at the commas that lie outside quotes, trimming each piece.
std::vector<std::string_view> split_operands(std::string_view operands);

/// The text of a quoted string without its quotes, escapes kept; empty if it is not one.
std::string_view unquote(std::string_view operand);

/// The bytes of a quoted `.ascii` operand, escapes read as C reads them.
std::optional<std::vector<unsigned>> string_bytes(std::string_view operand);

/// Where the compiler quotes a symbol's name because it holds bytes beyond ASCII, which the
/// assembler reads as name characters, the text with each such name written bare.
struct bare_names {
  std::string text;
  /// The first quoted name that no bare name can spell (a blank, a quote), with its quotes.
  std::optional<std::string_view> unspellable;
};
/// The line's operands are expressions or symbols throughout; a label's name is the word.
bool names_symbols(const assembly_line &line);
bare_names with_bare_names(const assembly_line &line);

/// Whether the text fills the delay slots (`.set noreorder`) or the assembler does (`.set reorder`,
/// its mode until told otherwise), followed through `.set push` and `.set pop`: the compiler's
/// inline assembly says `.set reorder` inside a push and pop of its own.
class reorder_mode {
public:
  /// Follows one line; any other line changes nothing.
  void see(const assembly_line &line);
  /// Whether the instruction after a branch here is the one in its slot.
  bool text_fills_slots() const { return !reorder_; }

private:
  bool reorder_ = true;
  std::vector<bool> saved_;
};

/// A label as it is defined (`L:`) or used (`L`, or `(L)` in o32 code), without those marks.
/// The section that a directive switches to (`.section NAME`, `.text`, `.data`), if it is one.
std::optional<std::string_view> section_switched_to(const assembly_line &line);

std::string_view label_name(std::string_view text);

/// Calls `visit(section, index, line)` for each line but those that switch sections, with the
/// name of the section that the line stands in.
template <class visitor>
void for_each_line_in_sections(std::span<const std::string_view> lines, visitor &&visit) {
  std::string_view section;
  for (size_t i = 0; i < lines.size(); ++i) {
    const assembly_line line = read_assembly_line(lines[i]);
    if (std::optional<std::string_view> switched = section_switched_to(line)) {
      section = *switched;
      continue;
    }
    visit(section, i, line);
  }
}

/// The line of each label that the text defines, by `L:` or as another's name, `.set L, M`.
std::map<std::string, size_t, std::less<>> label_lines(std::span<const std::string_view> lines);

/// The DWARF number of a register operand ("$5", "$f12", "$sp"), if it is one.
std::optional<unsigned> register_operand(std::string_view operand);

/// A decimal number operand with an optional minus sign ("-24", "40"), if it is one.
std::optional<long> signed_number(std::string_view operand);

/// A label that code may branch to; the compiler's labels of places in straight code, and the
/// location rewrite's, are none.
bool is_branch_target(std::string_view label, std::string_view function);

bool is_branch_or_jump(std::string_view mnemonic);
/// A jump or branch that links: a call.
bool is_linking(std::string_view mnemonic);
/// A call, a return, or a jump to anything but one of the function's own blocks.
bool leaves_function(const assembly_line &branch);
bool reads_hi_or_lo(std::string_view mnemonic);
/// A move between a general register and one of the floating-point unit's.
bool is_coprocessor_move(std::string_view mnemonic);
/// A multiply, divide or move to HI or LO: it must come two instructions after a read of them.
bool writes_hi_or_lo(std::string_view mnemonic);
