// Complex relocations: the symbol's name is an expression, and the addend describes a bit field.
//
// Expressions are in prefix notation. "+:s3:foo:#10" is foo + 0x10, and "-:.:S5:.text" is the
// relocation's address less that of the section .text.

#include <bit>
#include <cstdlib>

#include "pallum/text.h"
#include "quv/core/intl.h"
#include "quv/elf/link/final/final_link.h"
#include "quv/elf/sections.h"
#include "quv/elf/symbols.h"

namespace {

constexpr size_t max_expression_length = 4096;

/// The operands of one operator, and how they are to be read.
struct operands {
  quv_vma a;
  quv_vma b;
  bool is_signed;

  quv_signed_vma signed_a() const { return a; }
  quv_signed_vma signed_b() const { return b; }
  unsigned shift() const { return b % 64; }
  std::strong_ordering order() const { return is_signed ? signed_a() <=> signed_b() : a <=> b; }
  bool can_divide() const {
    return b != 0 && !(is_signed && signed_a() == INT64_MIN && signed_b() == -1);
  }
};

struct expression_operator {
  enum shape { unary, binary, division };

  std::string_view text;
  shape kind;
  quv_vma (*apply)(operands);
};

using enum expression_operator::shape;

/// The first whose text fits is taken, so longer ones come first.
constexpr expression_operator operators[] = {
    {"0-", unary, [](operands x) -> quv_vma { return -x.a; }},
    {"<<", binary, [](operands x) -> quv_vma { return x.a << x.shift(); }},
    {">>", binary,
     [](operands x) -> quv_vma {
       return x.is_signed ? x.signed_a() >> x.shift() : x.a >> x.shift();
     }},
    {"==", binary, [](operands x) -> quv_vma { return x.a == x.b; }},
    {"!=", binary, [](operands x) -> quv_vma { return x.a != x.b; }},
    {"<=", binary, [](operands x) -> quv_vma { return x.order() <= 0; }},
    {">=", binary, [](operands x) -> quv_vma { return x.order() >= 0; }},
    {"&&", binary, [](operands x) -> quv_vma { return x.a != 0 && x.b != 0; }},
    {"||", binary, [](operands x) -> quv_vma { return x.a != 0 || x.b != 0; }},
    {"~", unary, [](operands x) -> quv_vma { return ~x.a; }},
    {"!", unary, [](operands x) -> quv_vma { return x.a == 0; }},
    {"*", binary, [](operands x) -> quv_vma { return x.a * x.b; }},
    {"/", division,
     [](operands x) -> quv_vma { return x.is_signed ? x.signed_a() / x.signed_b() : x.a / x.b; }},
    {"%", division,
     [](operands x) -> quv_vma { return x.is_signed ? x.signed_a() % x.signed_b() : x.a % x.b; }},
    {"^", binary, [](operands x) -> quv_vma { return x.a ^ x.b; }},
    {"|", binary, [](operands x) -> quv_vma { return x.a | x.b; }},
    {"&", binary, [](operands x) -> quv_vma { return x.a & x.b; }},
    {"+", binary, [](operands x) -> quv_vma { return x.a + x.b; }},
    {"-", binary, [](operands x) -> quv_vma { return x.a - x.b; }},
    {"<", binary, [](operands x) -> quv_vma { return x.order() < 0; }},
    {">", binary, [](operands x) -> quv_vma { return x.order() > 0; }},
};

std::nullopt_t invalid() {
  quv_set_error(quv_error_invalid_operation);
  return std::nullopt;
}

struct evaluator {
  std::string_view text;
  elf_final_link_state &state;
  const elf_input_locals &locals;
  quv_vma dot;
  bool is_signed;

  /// The limit on the length also bounds the recursion.
  std::optional<quv_vma> expression() {
    if (text.empty() || text.size() > max_expression_length) return invalid();
    if (consume(text, '.')) return dot;
    if (consume(text, '#')) return constant();
    if (consume(text, 's')) return name(false);
    if (consume(text, 'S')) return name(true);
    for (const expression_operator &candidate : operators) {
      if (consume(text, candidate.text)) return operation(candidate);
    }
    _quv_error_handler(_("unknown operator '%c' in complex symbol"), text.front());
    return invalid();
  }

  quv_vma constant() {
    const std::string digits(text);
    char *end = nullptr;
    const quv_vma value = std::strtoull(digits.c_str(), &end, 16);
    text.remove_prefix(end - digits.c_str());
    return value;
  }

  std::optional<quv_vma> operation(const expression_operator &which) {
    consume(text, ':');
    const std::optional<quv_vma> first = expression();
    if (!first) return std::nullopt;
    if (which.kind == unary) return which.apply({*first, 0, is_signed});
    if (!text.empty()) text.remove_prefix(1);
    const std::optional<quv_vma> second = expression();
    if (!second) return std::nullopt;
    const operands both{*first, *second, is_signed};
    if (which.kind == division && !both.can_divide()) return invalid();
    return which.apply(both);
  }

  /// A length, a separator and the name. Producers may guess wrong what kind of name it is.
  std::optional<quv_vma> name(bool section_first) {
    const std::optional<uint64_t> length = consume_number(text);
    if (!length || *length >= text.size()) return invalid();
    const std::string wanted(text.substr(1, *length));
    text.remove_prefix(1 + *length);
    std::optional<quv_vma> value = section_first ? resolve_section(wanted) : resolve_symbol(wanted);
    if (!value) value = section_first ? resolve_symbol(wanted) : resolve_section(wanted);
    if (!value) {
      _quv_error_handler(_("undefined %s reference in complex symbol: %s"),
                         section_first ? "section" : "symbol", wanted.c_str());
      quv_set_error(quv_error_bad_value);
    }
    return value;
  }

  std::optional<quv_vma> resolve_symbol(std::string_view wanted) const {
    const unsigned names = elf_tdata(locals.input)->symtab_hdr.sh_link;
    for (size_t i = 0; i < locals.symbols.size(); ++i) {
      const elf_internal_sym &sym = locals.symbols[i];
      const quv_section *section = locals.sections[i];
      if (elf_st_bind(sym.st_info) != STB_LOCAL || section == nullptr ||
          section->output_section == nullptr) {
        continue;
      }
      // Values in merged sections have been moved already.
      const char *candidate = quv_elf_string_from_elf_section(locals.input, names, sym.st_name);
      if (candidate != nullptr && candidate == wanted) {
        return quv_output_address(section) + sym.st_value;
      }
    }
    const elf_link_hash_entry *entry = elf_link_hash_lookup(state.info, wanted, false, false, true);
    if (entry == nullptr || !entry->is_defined() || entry->def.section->output_section == nullptr) {
      return std::nullopt;
    }
    return entry->address();
  }

  /// "NAME" is the start of an output section, and "NAME.end" its end.
  std::optional<quv_vma> resolve_section(std::string_view wanted) const {
    if (const quv_section *section = quv_get_section_by_name(state.output, wanted)) {
      return section->vma;
    }
    for (const quv_section *section : quv_sections(state.output)) {
      if (wanted.starts_with(concat(section->name, ".end"))) return section->vma + section->size;
    }
    return std::nullopt;
  }
};

/// The bit field that an addend describes. It lies in a word that is stored in chunks, most
/// significant first.
struct complex_field {
  explicit complex_field(quv_vma addend)
      : start(addend & 0x3f), length(addend >> 6 & 0x3f), word_size(addend >> 18 & 0xf),
        chunk_size(addend >> 22 & 0xf), numbered_from_low_bit(addend >> 27 & 1),
        is_signed(addend >> 28 & 1), truncates(addend >> 29 & 1) {}

  unsigned shift() const {
    return (numbered_from_low_bit ? start + 1 - length : 8 * word_size - (start + length)) % 64;
  }
  quv_vma mask() const { return low_bits_mask(length == 0 ? 64 : length); }
  unsigned chunk_shift() const { return 8 * chunk_size % 64; }

  unsigned start;
  unsigned length;
  unsigned word_size;
  unsigned chunk_size;
  bool numbered_from_low_bit;
  bool is_signed;
  bool truncates;
};

}  // namespace

std::optional<quv_vma> eval_symbol(std::string_view expression, elf_final_link_state &state,
                                   const elf_input_locals &locals, quv_vma dot, bool is_signed) {
  return evaluator{expression, state, locals, dot, is_signed}.expression();
}

quv_reloc_status quv_elf_perform_complex_relocation(const quv *input, mutable_byte_span contents,
                                                    const elf_internal_rela &reloc, quv_vma value) {
  const complex_field field(reloc.r_addend);
  if (!std::has_single_bit(field.chunk_size) || field.word_size % field.chunk_size != 0) {
    return quv_reloc_notsupported;
  }
  if (!range_fits(reloc.r_offset, field.word_size, contents.size())) return quv_reloc_outofrange;
  const auto chunk = [&](unsigned offset) {
    return contents.subspan(reloc.r_offset + offset, field.chunk_size);
  };
  const byte_order order = quv_byte_order(input);

  quv_vma word = 0;
  for (unsigned offset = 0; offset < field.word_size; offset += field.chunk_size) {
    word = word << field.chunk_shift() | load_unsigned(chunk(offset), order);
  }
  word = (word & ~(field.mask() << field.shift())) | (value & field.mask()) << field.shift();
  for (unsigned end = field.word_size; end > 0; end -= field.chunk_size) {
    store_unsigned(chunk(end - field.chunk_size), word, order);
    word >>= field.chunk_shift();
  }
  if (field.truncates) return quv_reloc_ok;
  return quv_check_overflow(field.is_signed ? complain_overflow_signed : complain_overflow_unsigned,
                            field.length, 0, 8 * field.word_size, value);
}
