/*
 * Walks the assembly text once, adding up the bytes of each debugging line and comparing the
 * running position with what the comments claim. A section directive chooses which of three
 * handlers gets the lines after it; other sections are skipped. The handlers share one walker
 * object that holds the unit offset, the state of the current list entry and the first failure.
 * That failure ends the walk and is the result, and no failure means that the text can be
 * rewritten.
 */
#include "platform/tovic/debug_layout.h"

#include "pallum/text.h"
#include "platform/tovic/assembly_line.h"

#include <cstdio>

namespace {

enum class section { other, abbreviations, information, locations };

/// The bytes that a data directive gives, or nothing if it is not one that the rewrite reads.
std::optional<uint64_t> data_size(const assembly_line &line) {
  // Zero means that the line takes no room, which the handlers let pass; nothing means that its
  // size is unknown, which ends the walk. An instruction in a debugging section is of the second
  // sort.
  if (line.kind == line_kind::label || line.kind == line_kind::other) return 0;
  if (line.kind != line_kind::directive) return std::nullopt;
  if (line.word == ".byte") return split_operands(line.operands).size();
  if (line.word == ".2byte") return 2;
  if (line.word == ".4byte") return 4;
  if (line.word == ".8byte") return 8;
  if (line.word == ".ascii" || line.word == ".asciz") {
    std::optional<std::vector<unsigned>> bytes = string_bytes(line.operands);
    if (!bytes) return std::nullopt;
    // The comparison adds one for the terminating zero: "abc" takes 3 bytes as `.ascii` and 4 as
    // `.asciz`.
    return bytes->size() + (line.word == ".asciz");
  }
  return std::nullopt;
}

// The whole text must be one number, so "0x2a" gives 42 while "12+1" gives nothing.
std::optional<uint64_t> number_of(std::string_view text) {
  text = trim(text);
  std::optional<uint64_t> value =
      consume(text, "0x") ? consume_number(text, 16) : consume_number(text);
  if (!value || !trim(text).empty()) return std::nullopt;
  return value;
}

std::string hexadecimal(uint64_t value) {
  // The longest result is "0x", 16 digits and the terminator, 19 characters.
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

/// The offset in an entry's comment, "Abbrev [N] 0xOFFSET:0xSIZE TAG".
std::optional<uint64_t> entry_offset(std::string_view comment) {
  if (!consume(comment, "Abbrev [")) return std::nullopt;
  const size_t close = comment.find(']');
  if (close == comment.npos) return std::nullopt;
  comment = trim_left(comment.substr(close + 1));
  // With no colon the whole rest is taken, which then must be a number and nothing else.
  return number_of(comment.substr(0, comment.find(':')));
}

/// The first address of an entry that selects the base address of those after it.
bool is_largest_address(std::string_view text) {
  return text == "-1" || text == "0xffffffff" || text == "0xffffffffffffffff";
}

// The sum is 4 + 2 + 4 + 1, so a unit's first entry lies at 0xb, counted from its length field.
constexpr uint64_t unit_header_size = 11;  // length 4, version 2, abbreviations 4, address 1

class layout_walk {
public:
  explicit layout_walk(std::span<const std::string_view> lines) : lines_(lines) {}

  std::optional<unreadable_debug_line> run() {
    section current = section::other;
    // The index is a member so that `fail` can record the current line from within any handler.
    for (index_ = 0; index_ < lines_.size() && !failure_; ++index_) {
      const assembly_line line = read_assembly_line(lines_[index_]);
      if (line.kind == line_kind::directive && (line.word == ".section" || line.word == ".text" ||
                                                line.word == ".data" || line.word == ".bss")) {
        // Must come before `current` changes, since it judges the section being left. The unit's
        // offset is kept, so .debug_info may be left and taken up again.
        leave(current);
        const std::vector<std::string_view> operands = split_operands(line.operands);
        const std::string_view name =
            line.word == ".section" && !operands.empty() ? operands[0] : line.word;
        // Each unit's abbreviations begin afresh.
        if (name == ".debug_abbrev" && current != section::abbreviations)
          abbreviations_marked_ = false;
        current = name == ".debug_abbrev" ? section::abbreviations
                  : name == ".debug_info" ? section::information
                  : name == ".debug_loc"  ? section::locations
                                          : section::other;
        continue;
      }
      // Skipped before sizes are asked for, as the instructions of ordinary code have none here
      // and would end the walk.
      if (current == section::other) continue;
      const std::optional<uint64_t> size = data_size(line);
      if (!size) {
        fail("the rewrite cannot tell how many bytes this line of a debugging section gives");
      } else if (current == section::abbreviations) {
        abbreviation_line(*size);
      } else if (current == section::information) {
        information_line(line, *size);
      } else {
        location_line(line, *size);
      }
    }
    if (!failure_) {
      // After a full walk the index is one past the end; it steps back so that a list cut short is
      // reported at a line that exists.
      index_ = lines_.size() - (lines_.empty() ? 0 : 1);
      leave(current);
    }
    return failure_;
  }

private:
  void fail(std::string reason) {
    // The first reason stands: a handler may go on to further checks after one has failed.
    if (!failure_) failure_ = unreadable_debug_line{index_, std::move(reason)};
  }

  void leave(section current) {
    if (current == section::locations && list_state_ != list_state::between)
      fail("a location list entry ends before its expression does");
  }

  void abbreviation_line(uint64_t size) {
    // Only the first line with bytes after entering the section is checked; labels before it do
    // not count.
    if (size == 0 || abbreviations_marked_) return;
    if (comment_of(lines_[index_]) != "Abbreviation Code")
      return fail("the abbreviations do not begin with the comment \"Abbreviation Code\"");
    abbreviations_marked_ = true;
  }

  void information_line(const assembly_line &line, uint64_t size) {
    if (size == 0) return;
    const std::string_view comment = comment_of(line.text);
    if (comment.starts_with("Length of Unit")) {
      // In DWARF a length of 0xffffffff announces the 64-bit format, whose offsets are eight bytes
      // wide.
      if (line.word != ".4byte" || line.operands == "0xffffffff")
        return fail("the rewrite reads units of the 32-bit format only");
      unit_started_ = true;
      offset_ = 0;
    } else if (!unit_started_) {
      return fail("debugging information before a unit's \"Length of Unit\"");
    }
    // From here to the addition below, `offset_` is where this line begins: 0 for the length, 4
    // the version, 6 the abbreviations' offset, 10 the address size.
    if (offset_ == 4) check_version(line);
    // An operand that is no plain number gives an empty optional, which equals neither value and
    // so fails too.
    if (offset_ == 10 && (line.word != ".byte" ||
                          (number_of(line.operands) != 4u && number_of(line.operands) != 8u)))
      return fail("the unit's address size is neither 4 nor 8");
    // A field split in two is caught here: a `.2byte` at 6 would put the next line at 8.
    if (offset_ < unit_header_size && offset_ != 0 && offset_ != 4 && offset_ != 6 && offset_ != 10)
      return fail("the unit's header is not laid out as DWARF 2 and 3 lay it out");
    check_entry_offset(comment);
    offset_ += size;
  }

  void check_version(const assembly_line &line) {
    const std::optional<uint64_t> version = number_of(line.operands);
    if (line.word != ".2byte" || !version) return fail("the unit's version cannot be read");
    if (*version != 2 && *version != 3)
      fail(concat("a unit of DWARF version ", std::to_string(*version),
                  ", where the rewrite reads versions 2 and 3"));
  }

  /// Each entry must lie where its comment says, since references are moved by those offsets;
  /// the first must have the comment at all.
  void check_entry_offset(std::string_view comment) {
    const std::optional<uint64_t> said = entry_offset(comment);
    if (!said) {
      // Past the first entry a line without the comment is an attribute's value or an end mark,
      // and passes.
      if (offset_ == unit_header_size)
        fail("the unit's first entry does not have the comment \"Abbrev [N] 0xOFFSET\"");
      return;
    }
    if (*said != offset_)
      fail(concat("this entry lies at ", hexadecimal(offset_), " of its unit, not at ",
                  hexadecimal(*said), " as its comment says"));
  }

  /// A list is a label and entries of two addresses, a two-byte size and that many bytes, ended
  /// by two zero addresses; an entry whose first address is the largest has no size or bytes.
  void location_line(const assembly_line &line, uint64_t size) {
    if (size == 0) {
      // Labels may stand only between entries, where lists begin.
      if (line.kind == line_kind::label && list_state_ != list_state::between)
        fail("a label inside a location list entry");
      return;
    }
    switch (list_state_) {
    case list_state::between:
    case list_state::after_start:
      if (line.word != ".4byte" && line.word != ".8byte")
        return fail("a location list entry does not begin with an address");
      if (list_state_ == list_state::between) {
        // Kept until the second address is read, because only the pair tells an end, a base or an
        // ordinary entry.
        start_ = trim(line.operands);
        list_state_ = list_state::after_start;
      } else if (is_largest_address(start_)) {
        list_state_ = list_state::between;  // the base of the entries after it
      } else {
        // Compared as text: a range that starts at its base is written as a difference of labels,
        // not "0", and so does not end the list. A "0" followed by another address is an ordinary
        // entry.
        list_state_ =
            start_ == "0" && trim(line.operands) == "0" ? list_state::between : list_state::size;
      }
      return;
    case list_state::size: {
      const std::optional<uint64_t> bytes = number_of(line.operands);
      if (line.word != ".2byte" || !bytes || comment_of(line.text) != "Loc expr size")
        return fail("a location list entry's size is not a \".2byte N # Loc expr size\"");
      expression_left_ = *bytes;
      // An empty expression has no lines to wait for, so the entry is already complete.
      list_state_ = expression_left_ == 0 ? list_state::between : list_state::expression;
      return;
    }
    case list_state::expression:
      // With a size of 3, a `.byte` leaves 2 and a `.2byte` then ends the entry, but a `.4byte` in
      // its place would run past it.
      if (size > expression_left_)
        return fail("this line runs past the size of its location list entry");
      expression_left_ -= size;
      if (expression_left_ == 0) list_state_ = list_state::between;
      return;
    }
  }

  // What the next line with bytes must be: a first address, a second address, the size, or more of
  // the expression.
  enum class list_state { between, after_start, size, expression };

  std::span<const std::string_view> lines_;
  size_t index_ = 0;
  std::optional<unreadable_debug_line> failure_;
  bool abbreviations_marked_ = false;
  // Guards against bytes before the first unit; once set it stays set, and later units only
  // restart `offset_`.
  bool unit_started_ = false;
  uint64_t offset_ = 0;  ///< Into the current unit.
  list_state list_state_ = list_state::between;
  std::string_view start_;  ///< The first address of the entry being read.
  uint64_t expression_left_ = 0;
};

}  // namespace

// `location_rewrite::run` calls this before it reads anything else, and on a failure hands back
// its text unchanged with the offending line quoted.
std::optional<unreadable_debug_line> check_debug_layout(std::span<const std::string_view> lines) {
  return layout_walk(lines).run();
}
