/*
 * Cuts lines of MIPS assembly text into a kind, a word and operands, and answers questions about
 * those pieces. read_assembly_line makes the first cut, up to the point that comment_start finds;
 * split_operands, label_name and register_operand then take the operands apart, and the mnemonic
 * tests compare the word exactly, case included. The string views handed back point into the
 * caller's text, which must outlive them, while with_bare_names and label_lines build strings of
 * their own. Only reorder_mode carries state from one line to the next, so it has to see the lines
 * in order.
 */
#include "platform/tovic/assembly_line.h"

#include "pallum/text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace {

bool is_name_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.' || c == '$';
}

/// What the assembler takes in a name: bytes beyond ASCII too.  No name begins with a digit.
bool is_assembler_name_character(char c) {
  // The cast matters where char is signed: a byte such as 0xc3 would otherwise be negative and
  // fail the comparison.
  return is_name_character(c) || static_cast<unsigned char>(c) >= 0x80;
}

// Decides whether with_bare_names may drop the quotes: `a$b` passes, while an empty name, `1x` and
// `a b` do not.
bool is_bare_name(std::string_view name) {
  return !name.empty() && !(name[0] >= '0' && name[0] <= '9') &&
         std::ranges::all_of(name, is_assembler_name_character);
}

/// Where a '#' comment begins outside quotes, or the end.
size_t comment_start(std::string_view text) {
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash inside quotes hides the next character, so in `"a\"#b" # c` the escaped quote
    // does not end the string and the first '#' stays data.
    if (quoted && text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      quoted = !quoted;
    } else if (!quoted && text[i] == '#') {
      return i;
    }
  }
  // The size, not npos, so that callers can cut with substr(0, result) whether or not there is a
  // comment.
  return text.size();
}

template <size_t n>
bool is_one_of(std::string_view word, const std::array<std::string_view, n> &names) {
  return std::ranges::find(names, word) != names.end();
}

// The array size must equal the number of names: a spare element would be an empty view, and
// is_one_of would then match an empty word. The same holds for the arrays below.
constexpr std::array<std::string_view, 44> branches_and_jumps = {
    "b",       "bal",      "beq",      "bne",      "beqz",     "bnez",  "bgez",  "bgtz",  "blez",
    "bltz",    "bgezal",   "bltzal",   "beql",     "bnel",     "beqzl", "bnezl", "bgezl", "bgtzl",
    "blezl",   "bltzl",    "bgezall",  "bltzall",  "bc1t",     "bc1f",  "bc1tl", "bc1fl", "bc0t",
    "bc0f",    "bc2t",     "bc2f",     "j",        "jal",      "jr",    "jalr",  "jalx",  "jr.hb",
    "jalr.hb", "bc1any2t", "bc1any2f", "bc1any4t", "bc1any4f", "bc3t",  "bc3f",  "jalrs"};

constexpr std::array<std::string_view, 18> hi_lo_writers = {
    "mult", "multu", "dmult", "dmultu", "div",   "divu", "ddiv", "ddivu", "mthi",
    "mtlo", "madd",  "maddu", "msub",   "msubu", "mul",  "dmul", "mulu",  "dmulu"};

constexpr std::array<std::string_view, 8> coprocessor_moves = {"mtc1", "mfc1", "dmtc1", "dmfc1",
                                                               "ctc1", "cfc1", "mthc1", "mfhc1"};

}  // namespace

// `addiu $2, $2, 1 # x` becomes an instruction with the word `addiu` and the operands `$2, $2, 1`;
// `text` still holds the whole line, comment included, so that it can be written out unchanged. A
// blank line or one with only a comment stays `other`.
assembly_line read_assembly_line(std::string_view text) {
  assembly_line line{.text = text};
  std::string_view rest = trim(text.substr(0, comment_start(text)));
  if (rest.empty()) return line;

  size_t end = 0;
  if (rest[0] == '"') {
    end = rest.find('"', 1);
    end = end == rest.npos ? rest.size() : end + 1;
  } else {
    while (end < rest.size() && is_name_character(rest[end])) ++end;
  }
  // The colon must directly follow the name. This test comes before the one for a leading dot, or
  // `.LBB0_1:` would be taken for a directive.
  if (end < rest.size() && rest[end] == ':') {
    line.kind = line_kind::label;
    line.word = rest.substr(0, end);
    line.operands = trim(rest.substr(end + 1));
    return line;
  }
  // The line starts with something that is no ASCII name character. It stays `other` with an empty
  // word, and the rewriter copies such a line as it stands.
  if (end == 0) return line;
  line.word = rest.substr(0, end);
  line.operands = trim(rest.substr(end));
  line.kind = line.word.starts_with('.') ? line_kind::directive : line_kind::instruction;
  return line;
}

bool names_symbols(const assembly_line &line) {
  // Directives whose operands are names or expressions; a quoted operand of any other (a string,
  // a file, a section) is text.
  static constexpr std::array<std::string_view, 32> symbol_directives = {
      ".globl", ".global", ".weak",    ".local", ".hidden", ".protected", ".internal", ".type",
      ".size",  ".set",    ".equ",     ".equiv", ".comm",   ".lcomm",     ".byte",     ".2byte",
      ".4byte", ".8byte",  ".half",    ".short", ".word",   ".long",      ".int",      ".dword",
      ".quad",  ".gpword", ".gpdword", ".ent",   ".end",    ".aent",      ".weakref",  ".reloc"};
  switch (line.kind) {
  case line_kind::label:
  case line_kind::instruction: return true;
  case line_kind::directive: return is_one_of(line.word, symbol_directives);
  default: return false;
  }
}

// Copies the code part, replacing each closed quoted name that can stand bare and leaving other
// quoted text as it is, then appends the comment untouched. `unspellable` is a view into
// line.text, not into the new string, so it lasts only as long as the original text.
bare_names with_bare_names(const assembly_line &line) {
  bare_names result;
  const std::string_view text = line.text;
  // The comment stays as it is: its quotes are the compiler's remarks.
  const size_t code_end = comment_start(text);
  result.text.reserve(text.size());
  for (size_t i = 0; i < code_end; ++i) {
    if (text[i] != '"') {
      result.text += text[i];
      continue;
    }
    size_t close = i + 1;
    while (close < code_end && text[close] != '"') close += text[close] == '\\' ? 2 : 1;
    // Stepping over an escape can carry `close` past code_end, hence the min. From here on `close
    // < code_end` means that a closing quote was found; without one only the opening quote is
    // taken off below.
    const std::string_view quoted = text.substr(i, std::min(close + 1, code_end) - i);
    const std::string_view name = quoted.substr(1, quoted.size() - (close < code_end ? 2 : 1));
    if (close < code_end && is_bare_name(name)) {
      result.text += name;
    } else {
      if (close < code_end && !result.unspellable) result.unspellable = quoted;
      result.text += quoted;
    }
    // Leaves i on the last quoted character, as the loop adds one more: a 3-character piece at 4
    // gives 6, and copying goes on at 7.
    i = i + quoted.size() - 1;
  }
  result.text += text.substr(code_end);
  return result;
}

std::string_view comment_of(std::string_view text) {
  const size_t start = comment_start(text);
  // Without the test, substr would be asked to start one past the end and throw. A lone '#' gives
  // the same empty result as no comment.
  return start == text.size() ? std::string_view() : trim(text.substr(start + 1));
}

std::vector<std::string_view> split_operands(std::string_view operands) {
  std::vector<std::string_view> pieces;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < operands.size(); ++i) {
    if (quoted && operands[i] == '\\') {
      ++i;
    } else if (operands[i] == '"') {
      quoted = !quoted;
    } else if (!quoted && operands[i] == ',') {
      pieces.push_back(trim(operands.substr(start, i - start)));
      start = i + 1;
    }
  }
  // Blank operands give no pieces at all, but an empty place between or after commas is kept: `a,`
  // gives `a` and an empty piece, so positions stay meaningful.
  if (!trim(operands).empty())
    pieces.push_back(trim(operands.substr(std::min(start, operands.size()))));
  return pieces;
}

std::string_view unquote(std::string_view operand) {
  // The size test keeps a single `"` from counting as both the opening and the closing quote.
  if (operand.size() < 2 || operand.front() != '"' || operand.back() != '"') return {};
  return operand.substr(1, operand.size() - 2);
}

std::string_view label_name(std::string_view text) {
  text = trim(text);
  if (text.ends_with(':')) text.remove_suffix(1);
  if (text.starts_with('(') && text.ends_with(')')) text = text.substr(1, text.size() - 2);
  return text;
}

bool is_linking(std::string_view mnemonic) {
  return mnemonic == "jal" || mnemonic == "jalr" || mnemonic == "jalr.hb" || mnemonic == "bal" ||
         mnemonic == "bgezal" || mnemonic == "bltzal" || mnemonic == "jalx";
}

bool is_branch_or_jump(std::string_view mnemonic) {
  return is_one_of(mnemonic, branches_and_jumps);
}

bool reads_hi_or_lo(std::string_view mnemonic) { return mnemonic == "mfhi" || mnemonic == "mflo"; }

bool writes_hi_or_lo(std::string_view mnemonic) { return is_one_of(mnemonic, hi_lo_writers); }

// Conditional branches that do not link count as staying inside. For `j` and `b` the target's
// prefix decides: `j $BB0_2` stays, `j memcpy` leaves, and a jump without operands is taken to
// leave.
bool leaves_function(const assembly_line &branch) {
  if (is_linking(branch.word) || branch.word == "jr" || branch.word == "jr.hb") return true;
  if (branch.word != "j" && branch.word != "b") return false;
  const std::vector<std::string_view> operands = split_operands(branch.operands);
  const std::string_view target = operands.empty() ? "" : label_name(operands.back());
  return !target.starts_with("$BB") && !target.starts_with(".LBB");
}

bool is_coprocessor_move(std::string_view mnemonic) {
  return is_one_of(mnemonic, coprocessor_moves);
}

// Gives one element from 0 to 255 for each byte. The result is nullopt if the outer quotes are
// missing, the text ends in a lone backslash, or `\x` has no digit after it.
std::optional<std::vector<unsigned>> string_bytes(std::string_view operand) {
  if (operand.size() < 2 || operand.front() != '"' || operand.back() != '"') return std::nullopt;
  operand = operand.substr(1, operand.size() - 2);
  std::vector<unsigned> bytes;
  for (size_t i = 0; i < operand.size(); ++i) {
    if (operand[i] != '\\') {
      bytes.push_back(static_cast<unsigned char>(operand[i]));
      continue;
    }
    if (++i >= operand.size()) return std::nullopt;
    const char escape = operand[i];
    if (escape >= '0' && escape <= '7') {
      unsigned value = 0;
      // Takes at most three octal digits, starting with the one already read: `\101` gives 1, 8,
      // then 65, and a fourth digit would be a character of its own.
      for (int digits = 0;
           digits < 3 && i < operand.size() && operand[i] >= '0' && operand[i] <= '7';
           ++digits, ++i)
        value = value * 8 + unsigned(operand[i] - '0');
      // The digit loop stops one past the last digit and the outer loop adds one again, so step
      // back or a character would be lost.
      --i;
      bytes.push_back(value & 0xff);
      continue;
    }
    if (escape == 'x') {
      unsigned value = 0;
      size_t digits = 0;
      // Hex digits are taken for as long as they follow, and only the low eight bits are kept:
      // `\x141` gives 0x41.
      while (i + 1 < operand.size() && std::isxdigit(static_cast<unsigned char>(operand[i + 1]))) {
        const char digit = operand[++i];
        value =
            value * 16 + unsigned(std::isdigit(static_cast<unsigned char>(digit))
                                      ? digit - '0'
                                      : std::tolower(static_cast<unsigned char>(digit)) - 'a' + 10);
        ++digits;
      }
      if (digits == 0) return std::nullopt;
      bytes.push_back(value & 0xff);
      continue;
    }
    static constexpr std::string_view named = "abfnrtv", codes = "\a\b\f\n\r\t\v";
    // `named` and `codes` run in parallel, so their order must match. An escape not listed stands
    // for its own character, as in `\\` and `\"`.
    const size_t at = named.find(escape);
    bytes.push_back(at != named.npos ? static_cast<unsigned char>(codes[at])
                                     : static_cast<unsigned char>(escape));
  }
  return bytes;
}

std::optional<long> signed_number(std::string_view operand) {
  operand = trim(operand);
  const bool negative = consume(operand, '-');
  std::optional<uint64_t> number = consume_number(operand);
  // The whole operand must be the number, so an address such as `24($sp)` is refused.
  if (!number || !operand.empty()) return std::nullopt;
  return negative ? -long(*number) : long(*number);
}

std::optional<unsigned> register_operand(std::string_view operand) {
  static const std::map<std::string_view, unsigned> names = {
      {"zero", 0}, {"at", 1}, {"gp", 28}, {"sp", 29}, {"fp", 30}, {"s8", 30}, {"ra", 31}};
  operand = trim(operand);
  if (!consume(operand, '$')) return std::nullopt;
  unsigned base = 0;
  // The digit test tells `$f12` from `$fp`. The first gets base 32 and becomes 44; the second
  // falls through to the names and becomes 30.
  if (operand.size() > 1 && operand[0] == 'f' &&
      std::isdigit(static_cast<unsigned char>(operand[1]))) {
    base = 32;
    operand.remove_prefix(1);
  }
  std::string_view digits = operand;
  // A number must fill the rest of the operand and be below 32, so `$32` and `$f32` give nothing.
  if (std::optional<uint64_t> number = consume_number(digits); number && digits.empty())
    return *number < 32 ? std::optional(unsigned(base + *number)) : std::nullopt;
  if (auto known = names.find(operand); base == 0 && known != names.end()) return known->second;
  return std::nullopt;
}

bool is_branch_target(std::string_view label, std::string_view function) {
  for (std::string_view straight : {".Ltmp", "$tmp", ".Lfunc_end", "$func_end", ".Lentry_cut",
                                    ".Lframe_cut", ".Lepilogue_cut", ".Lmoved"})
    if (label.starts_with(straight)) return false;
  // The function's own name marks its entry and is no target; a label that is neither that nor one
  // of the prefixes above is taken as one.
  return label != function;
}

std::optional<std::string_view> section_switched_to(const assembly_line &line) {
  if (line.kind != line_kind::directive ||
      (line.word != ".section" && line.word != ".text" && line.word != ".data"))
    return std::nullopt;
  const std::vector<std::string_view> operands = split_operands(line.operands);
  // `.section .rodata,"a"` gives `.rodata`, while `.text` and `.data` are themselves the names of
  // their sections.
  return line.word == ".section" && !operands.empty() ? operands[0] : line.word;
}

void reorder_mode::see(const assembly_line &line) {
  if (line.kind != line_kind::directive || line.word != ".set") return;
  const std::string_view mode = trim(line.operands);
  if (mode == "reorder" || mode == "noreorder") {
    reorder_ = mode == "reorder";
  } else if (mode == "push") {
    // A push saves the mode without changing it, so after `noreorder`, `push`, `reorder`, `pop`
    // the mode is `noreorder` again. A pop with nothing saved changes nothing.
    saved_.push_back(reorder_);
  } else if (mode == "pop" && !saved_.empty()) {
    reorder_ = saved_.back();
    saved_.pop_back();
  }
}

std::map<std::string, size_t, std::less<>> label_lines(std::span<const std::string_view> lines) {
  std::map<std::string, size_t, std::less<>> found;
  for (size_t i = 0; i < lines.size(); ++i) {
    const assembly_line line = read_assembly_line(lines[i]);
    // Line numbers count from 0, and emplace keeps the first definition if a name comes twice.
    if (line.kind == line_kind::label) found.emplace(label_name(line.word), i);
    if (line.kind != line_kind::directive || line.word != ".set") continue;
    const std::vector<std::string_view> operands = split_operands(line.operands);
    // Mode settings such as `.set noreorder` have one operand and end here.
    if (operands.size() != 2) continue;
    // An alias gets the line of the label it names, not its own, and only if that label was found
    // further up; chains of aliases resolve in the same way.
    if (auto named = found.find(label_name(operands[1])); named != found.end())
      found.emplace(label_name(operands[0]), named->second);
  }
  return found;
}
