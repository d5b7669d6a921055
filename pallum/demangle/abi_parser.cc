// A recursive-descent parser of current-ABI names.  Every production answers null on failure.

#include "pallum/demangle/component.h"

#include "pallum/scope.h"
#include "pallum/text.h"

#include <algorithm>

namespace {

using node = demangle_component;
using node_kind = demangle_component_kind;

// Bounds the recursion, so that a long run of nested codes fails the parse before it exhausts the
// stack. The productions that can nest share one counter.
constexpr int depth_limit = 512;

// What a lower-case letter after 'S' stands for. `last_name` is the name that a constructor or
// destructor of the class takes, which differs from the printed name for "Ss"; it is empty for
// "St", a namespace.
struct standard_substitution {
  char code;
  std::string_view simple;
  std::string_view full;
  std::string_view last_name;
};

constexpr standard_substitution standard_subs[] = {
    {'t', "std", "std", ""},
    {'a', "std::allocator", "std::allocator", "allocator"},
    {'b', "std::basic_string", "std::basic_string", "basic_string"},
    {'s', "std::string", "std::basic_string<char, std::char_traits<char>, std::allocator<char> >",
     "basic_string"},
    {'i', "std::istream", "std::basic_istream<char, std::char_traits<char> >", "basic_istream"},
    {'o', "std::ostream", "std::basic_ostream<char, std::char_traits<char> >", "basic_ostream"},
    {'d', "std::iostream", "std::basic_iostream<char, std::char_traits<char> >", "basic_iostream"},
};

struct named_cast {
  std::string_view code;
  std::string_view keyword;
};

constexpr named_cast named_casts[] = {{"sc", "static_cast"},
                                      {"dc", "dynamic_cast"},
                                      {"cc", "const_cast"},
                                      {"rc", "reinterpret_cast"}};

struct fold_form {
  std::string_view code;
  demangle_fold form;
};

constexpr fold_form fold_forms[] = {{"fl", demangle_fold::left},
                                    {"fr", demangle_fold::right},
                                    {"fL", demangle_fold::left_with_initial},
                                    {"fR", demangle_fold::right_with_initial}};

// A code and the node it produces. `accept_any` takes the first row that matches, so a code that
// begins with another one of its table would have to come before it.
struct coded_kind {
  std::string_view code;
  node_kind kind;
};

constexpr coded_kind special_names_of_types[] = {
    {"TV", DCK_VTABLE},        {"TT", DCK_VTT},         {"TI", DCK_TYPEINFO},
    {"TS", DCK_TYPEINFO_NAME}, {"TF", DCK_TYPEINFO_FN}, {"TJ", DCK_JAVA_CLASS},
};

constexpr coded_kind type_modifiers[] = {
    {"P", DCK_POINTER}, {"R", DCK_REFERENCE}, {"O", DCK_RVALUE_REFERENCE},
    {"C", DCK_COMPLEX}, {"G", DCK_IMAGINARY},
};

constexpr coded_kind type_qualifiers[] = {
    {"r", DCK_RESTRICT}, {"V", DCK_VOLATILE}, {"K", DCK_CONST}};
constexpr coded_kind this_qualifiers[] = {
    {"r", DCK_RESTRICT_THIS}, {"V", DCK_VOLATILE_THIS}, {"K", DCK_CONST_THIS}};
constexpr coded_kind ref_qualifiers[] = {{"R", DCK_REFERENCE_THIS},
                                         {"O", DCK_RVALUE_REFERENCE_THIS}};

// `name` must not be null; the qualifiers wrap it through their left operands.
node *without_this_qualifiers(node *name) {
  while (is_this_qualifier(name->kind)) name = name->left;
  return name;
}

/// The name that an encoding declares: a local name declares its entity, which a member
/// function's this-qualifiers may wrap.
node *declared_name(node *name) {
  name = without_this_qualifiers(name);
  while (name->kind == DCK_LOCAL_NAME) name = without_this_qualifiers(name->right);
  return name;
}

/// Only function templates have their return type mangled, and not those that have none.
bool has_return_type(node *name) {
  // A template's left operand is its name, whose last part decides. "_ZN1A1fIiEEvv" ends in `f`,
  // so a result type comes before the parameters; a templated constructor or conversion has none.
  name = declared_name(name);
  if (name->kind != DCK_TEMPLATE) return false;
  name = name->left;
  while (name->kind == DCK_QUAL_NAME || name->kind == DCK_LOCAL_NAME) name = name->right;
  return name->kind != DCK_CTOR && name->kind != DCK_DTOR && name->kind != DCK_CAST;
}

// Matches names such as "_GLOBAL__N_1". The view is a copy, so the caller's text is not shortened.
bool is_anonymous_namespace(std::string_view name) {
  return consume(name, "_GLOBAL_") && contains("._$", char_at(name, 0)) && char_at(name, 1) == 'N';
}

// Parses one name, once. `text_` is the part still unread, and each production takes its own code
// off the front and returns a node in the caller's array. After a failure the text is not put
// back, save in `unresolved_name`, so null has to travel up to `parse`. Beside the tree the
// productions share `candidates_`, whose order gives substitutions their meaning, and
// `last_name_`, which names constructors and destructors.
class abi_parser {
public:
  abi_parser(std::string_view text, int options, std::vector<node> &nodes)
      : text_(text), options_(options), nodes_(nodes), candidate_limit_(text.size()) {
    // Both limits are set here, in proportion to the input. A name that would need more nodes or
    // candidates fails instead of making the arrays grow.
    nodes_.reserve(2 * text.size());
    candidates_.reserve(candidate_limit_);
  }

  // Text without "_Z" is read as a bare type.
  node *parse() {
    node *root = accept("_Z") ? encoding(true) : type();
    // Unread text is an error only when parameters were asked for; without them `encoding` stops
    // after the name and leaves the rest. A number too large anywhere spoils the whole result,
    // even if its value was to be dropped.
    return overflowed_ || ((options_ & DMO_PARAMS) && !text_.empty()) ? nullptr : root;
  }

private:
  // Reading.

  char peek(size_t ahead = 0) const { return char_at(text_, ahead); }
  bool accept(char c) { return consume(text_, c); }
  bool accept(std::string_view code) { return consume(text_, code); }

  char next() {
    char c = peek();
    accept(c);
    return c;
  }

  std::optional<node_kind> accept_any(std::span<const coded_kind> table) {
    for (const coded_kind &row : table)
      if (accept(row.code)) return row.kind;
    return std::nullopt;
  }

  // The argument is evaluated before the call, so `closed_by('E', type())` reads the type first
  // and then looks for the "E". A null result stays null even if the closer is there.
  node *closed_by(char closer, node *result) { return accept(closer) ? result : nullptr; }

  // A number with no digits counts as 0, so callers that need one must check for themselves.
  int64_t number() {
    bool negative = accept('n');
    std::string_view digits = consume_while(text_, is_digit);
    if (digits.empty()) return 0;
    std::optional<uint64_t> value = consume_number(digits);
    // The bound leaves room for the 1 that `compact_number` adds. The flag stays set, and numbers
    // read after it come out as 0.
    overflowed_ |= !value || *value >= INT64_MAX - 1;
    if (overflowed_) return 0;
    return negative ? -static_cast<int64_t>(*value) : static_cast<int64_t>(*value);
  }

  // The index form of parameters and closures: "_" is 0, "0_" is 1 and "3_" is 4. A negative
  // number is refused.
  std::optional<int64_t> compact_number() {
    if (accept('_')) return 0;
    if (peek() == 'n') return std::nullopt;
    int64_t value = number() + 1;
    if (!accept('_')) return std::nullopt;
    return value;
  }

  // A discriminator tells apart local entities of the same name. It is not printed, so it is read
  // and dropped; having none is fine.
  bool skip_discriminator() { return !accept('_') || number() >= 0; }

  bool skip_offset() {
    number();
    return accept('_');
  }

  // "h" has one offset and "v" has two, as in "h16_" and "v0_n24_". The values are adjustments
  // that the printed name does not show.
  bool skip_call_offset() {
    if (accept('h')) return skip_offset();
    return accept('v') && skip_offset() && skip_offset();
  }

  // Building.  The node array never grows, so that pointers into it stay valid.

  node *make(const node &contents) {
    // Capacity is tested first because `emplace_back` on a full vector would move the nodes and
    // leave the links between them dangling.
    return nodes_.size() < nodes_.capacity() ? &nodes_.emplace_back(contents) : nullptr;
  }

  // Checking operands here lets callers pass a production's result straight in: where the kind
  // requires the operand, a null from a failed parse makes this null too. Kinds whose operand may
  // be absent have to be checked by the caller.
  node *make(node_kind kind, node *left, node *right = nullptr) {
    required_operands required = required_operands_of(kind);
    bool both = required == required_operands::both;
    if (!left && (both || required == required_operands::left)) return nullptr;
    if (!right && (both || required == required_operands::right)) return nullptr;
    return make({.kind = kind, .left = left, .right = right});
  }

  node *make_name(std::string_view text) { return make({.kind = DCK_NAME, .text = text}); }

  node *make_numbered(node_kind kind, std::optional<int64_t> number) {
    return number ? make({.kind = kind, .number = *number}) : nullptr;
  }

  node *make_numbered(node_kind kind, std::optional<int64_t> number, node *operand) {
    return number && operand ? make({.kind = kind, .left = operand, .number = *number}) : nullptr;
  }

  /// Records what a later substitution may refer to.
  node *candidate(node *result) {
    // The order of these calls is the numbering: the first node recorded is "S_", the second
    // "S0_". An extra or missing call shifts the meaning of later substitutions. Null passes
    // through, so results need no check beforehand.
    if (!result || candidates_.size() == candidate_limit_) return nullptr;
    return candidates_.emplace_back(result);
  }

  /// One or more elements, up to an 'E' or the end.
  node *list(node_kind kind, node *(abi_parser::*element)()) {
    // Each element gets a list node whose left is the element and whose right is the next list
    // node. With no elements the result is null, which callers take as failure.
    node *head = nullptr;
    for (node **link = &head; peek() != 'E' && !text_.empty() && !at_ref_qualifier_end();
         link = &(*link)->right) {
      node *item = (this->*element)();
      if (!item || !(*link = make(kind, item))) return nullptr;
    }
    return head;
  }

  /// A function type's ref-qualifier stands just before its "E"; no element of a list begins
  /// so, for a reference type needs a type after it.
  bool at_ref_qualifier_end() const {
    return text_.size() > 1 && (text_[0] == 'R' || text_[0] == 'O') && text_[1] == 'E';
  }

  node *list_closed_by_e(node_kind kind, node *(abi_parser::*element)()) {
    // An empty list is a node without an element, so that it can be told from a failure.
    return closed_by('E', peek() == 'E' ? make(kind, nullptr) : list(kind, element));
  }

  /// Reads qualifiers, then puts them around `inner()`, the first of them outermost.
  template <typename Parse>
  node *qualified(std::span<const coded_kind> qualifiers, Parse inner) {
    // `link` is the place where the next node belongs. "VKi" makes volatile, hangs const below it
    // and then int below that. With no qualifiers the result is just what `inner()` returned.
    node *outermost = nullptr;
    node **link = &outermost;
    while (std::optional<node_kind> kind = accept_any(qualifiers)) {
      if (!(*link = make(*kind, nullptr))) return nullptr;
      link = &(*link)->left;
    }
    return (*link = inner()) ? outermost : nullptr;
  }

  /// The cv-qualifiers of a member function, then its ref-qualifier, around `inner()`.  The
  /// ref-qualifier goes outermost, for it is written after the cv-qualifiers.
  template <typename Parse>
  node *member_qualified(Parse inner) {
    // For "NKR1A1fEv" the "K" is read first and the "R" inside the callback, before the prefix.
    // The result is the reference node around the const node around `A::f`.
    std::optional<node_kind> reference = std::nullopt;
    node *qualified_name = qualified(this_qualifiers, [&] {
      reference = accept_any(ref_qualifiers);
      return inner();
    });
    return reference && qualified_name ? make(*reference, qualified_name) : qualified_name;
  }

  // Names.

  node *encoding(bool top_level = false) {
    depth_guard nesting(depth_, depth_limit);
    if (nesting.exceeded()) return nullptr;
    // Special names, such as those of virtual tables and thunks, have productions of their own.
    if (peek() == 'G' || peek() == 'T') return special_name();
    node *entity = name();
    if (!entity) return nullptr;
    // Without parameters the name alone is the result: its function type stays unread, and the
    // qualifiers that would be printed after the parameters are taken off, for a local entity as
    // well.
    if (top_level && !(options_ & DMO_PARAMS)) {
      entity = without_this_qualifiers(entity);
      if (entity->kind == DCK_LOCAL_NAME) entity->right = without_this_qualifiers(entity->right);
      return entity;
    }
    // A name with nothing after it is a variable's, which has no type in its mangling.
    if (text_.empty() || peek() == 'E') return entity;
    node *declared = declared_name(entity);
    // Template parameters read in this function type are bound to this template. A function that
    // is no template sets null, so an encoding nested in another does not pick up the outer
    // template, and the old value returns on leaving.
    scoped_restore binding(function_template_, declared->kind == DCK_TEMPLATE ? declared : nullptr);
    return make(DCK_TYPED_NAME, entity, bare_function_type(has_return_type(entity)));
  }

  node *special_name() {
    if (auto kind = accept_any(special_names_of_types)) return make(*kind, type());
    if (accept("GV")) return make(DCK_GUARD, name());
    if (accept("GR")) return reference_temporary();
    if (accept("GA")) return make(DCK_HIDDEN_ALIAS, encoding());
    if (accept("TH")) return make(DCK_TLS_INIT, name());
    if (accept("TW")) return make(DCK_TLS_WRAPPER, name());
    if (accept("Gr")) return make(DCK_JAVA_RESOURCE, java_resource());
    if (accept("TC")) {
      node *derived = type();
      // The derived class is written first, then an offset that is dropped, then the base. It is
      // kept in a variable because the base becomes the left operand and the derived class the
      // right.
      if (!derived || number() < 0 || !accept('_')) return nullptr;
      return make(DCK_CONSTRUCTION_VTABLE, type(), derived);
    }
    if (!accept('T')) return nullptr;
    // The "c" is taken here, but the "v" is only looked at, since `skip_call_offset` needs it to
    // know that two offsets follow.
    node_kind kind = accept('c')     ? DCK_COVARIANT_THUNK
                     : peek() == 'v' ? DCK_VIRTUAL_THUNK
                                     : DCK_THUNK;
    // A covariant thunk adjusts both `this` and the result, so it has a second call offset.
    if (!skip_call_offset() || (kind == DCK_COVARIANT_THUNK && !skip_call_offset())) return nullptr;
    return make(kind, encoding());
  }

  /// After the "GR": the name, then an optional base-36 number of the temporary and an
  /// underscore, which newer compilers write and older ones leave out.
  node *reference_temporary() {
    node *object = name();
    if (object && (is_digit(peek()) || is_upper(peek()) || peek() == '_')) {
      consume_while(text_, [](char c) { return is_digit(c) || is_upper(c); });
      if (!accept('_')) return nullptr;
    }
    return make(DCK_REFTEMP, object);
  }

  std::string_view counted_text(int64_t length) {
    // Zero, negative and overlong lengths give empty text and leave the cursor where it was. The
    // cast follows the sign test, so it cannot turn a negative length into a huge one.
    if (length <= 0 || static_cast<uint64_t>(length) > text_.size()) return {};
    std::string_view counted = text_.substr(0, length);
    text_.remove_prefix(length);
    return counted;
  }

  // '$' starts an escape: "$S" is a slash, "$_" a dot and "$$" the dollar itself. Other text up to
  // the next '$' is one piece.
  node *java_resource_piece(std::string_view &text) {
    if (!consume(text, '$')) return make_name(consume_while(text, [](char c) { return c != '$'; }));
    if (consume(text, 'S')) return make_numbered(DCK_CHARACTER, '/');
    if (consume(text, '_')) return make_numbered(DCK_CHARACTER, '.');
    return consume(text, '$') ? make_numbered(DCK_CHARACTER, '$') : nullptr;
  }

  node *java_resource() {
    // The length counts the underscore that comes before the resource's name. Pieces are then
    // taken from this view, not from `text_`, and chained to the left.
    std::string_view text = counted_text(number());
    if (!consume(text, '_') || text.empty()) return nullptr;
    node *whole = java_resource_piece(text);
    while (whole && !text.empty())
      whole = make(DCK_COMPOUND_NAME, whole, java_resource_piece(text));
    return whole;
  }

  node *name() {
    depth_guard nesting(depth_, depth_limit);
    if (nesting.exceeded()) return nullptr;
    if (accept('N')) return closed_by('E', member_qualified([&] { return prefix(); }));
    if (accept('Z')) return local_name();
    // A name of internal linkage ("L") may be a template's like any unscoped name.
    if (peek() == 'U') return unqualified_name();
    // Must be tried before the plain 'S' below, which would read "St" as the namespace alone and
    // lose the name after it.
    if (accept("St")) {
      node *scope = make_name("std");
      return with_recorded_template(make(DCK_QUAL_NAME, scope, unqualified_name()));
    }
    // The base came from a substitution, so it is not recorded again before its template
    // arguments.
    if (accept('S')) return with_template(substitution(false));
    return with_recorded_template(unqualified_name());
  }

  node *with_template(node *base) {
    return base && peek() == 'I' ? make(DCK_TEMPLATE, base, template_arguments()) : base;
  }

  node *with_recorded_template(node *base) {
    // The template's name is recorded before its arguments are read, because they may add
    // candidates that have to come after it. In "St6vectorIiE" the name `std::vector` is "S_", and
    // the whole is recorded later by `type`.
    return with_template(peek() == 'I' ? candidate(base) : base);
  }

  node *prefix() {
    node *so_far = nullptr;
    while (peek() != 'E') {
      // "M" marks the member whose initializer holds a closure. It is dropped, and the prefix
      // before it was already recorded.
      if (so_far && accept('M')) continue;
      // Noted before the 'S' is consumed, for a step that is a substitution must not become a
      // candidate again.
      bool substituted = peek() == 'S';
      if (so_far && peek() == 'I') {
        so_far = with_template(so_far);
      } else {
        node *step = accept('S')   ? substitution(true)
                     : accept('T') ? template_parameter()
                                   : unqualified_name();
        so_far = so_far ? make(DCK_QUAL_NAME, so_far, step) : step;
      }
      // The complete name is left out here, because `type` records it if it is used as a type.
      // "N1A1B1CE" records `A` and `A::B`, and `type` then adds `A::B::C`. Template arguments
      // after a substitution do form something new and are recorded unless they end the name.
      if (!so_far || (!substituted && peek() != 'E' && !candidate(so_far))) return nullptr;
    }
    return so_far;
  }

  node *local_name() {
    node *function = closed_by('E', encoding());
    return function ? make(DCK_LOCAL_NAME, function, local_entity()) : nullptr;
  }

  node *local_entity() {
    if (accept('s')) return skip_discriminator() ? make_name("string literal") : nullptr;
    std::optional<int64_t> parameter;
    // "d" means a default argument's scope, followed by the parameter's index in compact form.
    if (accept('d') && !(parameter = compact_number())) return nullptr;
    node *entity = name();
    if (!entity) return nullptr;
    // Closures and unnamed types have a number in their own code, so no discriminator is read
    // after them.
    bool numbered = entity->kind == DCK_LAMBDA || entity->kind == DCK_UNNAMED_TYPE;
    if (!numbered && !skip_discriminator()) return nullptr;
    return parameter ? make_numbered(DCK_DEFAULT_ARG, parameter, entity) : entity;
  }

  /// Closures and unnamed types become substitution candidates as part of the prefix or type
  /// that holds them, not on their own.
  node *unqualified_name() {
    if (is_digit(peek())) return with_abi_tags(source_name());
    if (is_lower(peek())) return with_abi_tags(operator_name());
    // "DC" has to come before the 'D' of destructors, which would consume the letter.
    if (accept("DC"))
      return make(DCK_STRUCTURED_BINDING, list_closed_by_e(DCK_ARGLIST, &abi_parser::source_name));
    if (accept('C')) return special_member(DCK_CTOR, "1234");
    if (accept('D')) return special_member(DCK_DTOR, "0124");
    // A constructor that follows belongs to the unnamed class, and is named for it.
    if (accept("Ut")) return last_name_ = make_numbered(DCK_UNNAMED_TYPE, compact_number());
    if (accept("Ul")) {
      node *parameters = closed_by('E', parameter_list());
      return last_name_ = make_numbered(DCK_LAMBDA, compact_number(), parameters);
    }
    // Without the "L" there is no name, and the null carries through `with_abi_tags` to fail the
    // production.
    node *internal = accept('L') ? source_name() : nullptr;
    return skip_discriminator() ? with_abi_tags(internal) : nullptr;
  }

  /// Each "B" and source name that follows tags the name with an ABI, as in "f[abi:v2]".  A tag
  /// is not a name of its own: a constructor that follows is still named for the class.
  node *with_abi_tags(node *name) {
    while (name && accept('B')) {
      scoped_restore keep_name(last_name_);
      name = make(DCK_TAGGED_NAME, name, source_name());
    }
    return name;
  }

  /// Constructors and destructors come in variants, numbered 1 up in the order of `codes`.
  node *special_member(node_kind kind, std::string_view codes) {
    // The position in `codes` gives the number: "C1" is 1, but "D0" is 1 and "D1" is 2, since
    // destructors start from "0". With no name read before it, `last_name_` is null and the member
    // fails.
    size_t variant = codes.find(next());
    if (variant == std::string_view::npos) return nullptr;
    return make_numbered(kind, static_cast<int64_t>(variant + 1), last_name_);
  }

  node *source_name() {
    std::string_view text = counted_text(number());
    // A failure also clears the remembered name, so a stale one cannot name a constructor.
    if (text.empty()) return last_name_ = nullptr;
    if (options_ & DMO_JAVA) accept('$');
    return last_name_ = make_name(is_anonymous_namespace(text) ? "(anonymous namespace)" : text);
  }

  node *operator_name() {
    // A vendor's operator gives its operand count as a digit before its name: "v13foo" is `foo`
    // with one operand. `operation` reads that count back from the node.
    if (is_digit(peek(1)) && accept('v')) {
      int operands = next() - '0';
      return make_numbered(DCK_EXTENDED_OPERATOR, operands, source_name());
    }
    if (accept("cv")) return make(DCK_CAST, type());
    if (accept("li")) return make(DCK_LITERAL_OPERATOR, source_name());
    // The binary search needs the operator table sorted by code. It finds the first code not less
    // than the text, which `accept` then confirms as a real match.
    auto row = std::ranges::lower_bound(cplus_demangle_operators, text_.substr(0, 2), {},
                                        &demangle_operator::code);
    if (row == cplus_demangle_operators.end() || !accept(row->code)) return nullptr;
    return make({.kind = DCK_OPERATOR, .op = &*row});
  }

  static bool starts_substitution_index(char c) { return c == '_' || is_digit(c) || is_upper(c); }

  /// After the 'S'.
  node *substitution(bool in_prefix) {
    if (starts_substitution_index(peek())) return numbered_substitution();
    auto row = std::ranges::find(standard_subs, next(), &standard_substitution::code);
    if (row == std::end(standard_subs)) return nullptr;
    // Set apart from the printed text, because a constructor of `std::string` is named
    // `basic_string`. For "St" the remembered name stays as it was.
    if (!row->last_name.empty()) last_name_ = make({.kind = DCK_SUB_STD, .text = row->last_name});
    // Before a constructor or destructor the class is written out in full, so that its name agrees
    // with the member's.
    bool full = (options_ & DMO_VERBOSE) || (in_prefix && (peek() == 'C' || peek() == 'D'));
    return make({.kind = DCK_SUB_STD, .text = full ? row->full : row->simple});
  }

  node *numbered_substitution() {
    std::string_view digits =
        consume_while(text_, [](char c) { return is_digit(c) || is_upper(c); });
    size_t index = 0;
    if (!digits.empty()) {
      std::optional<uint64_t> value = consume_number(digits, 36);
      // Compared before 1 is added, so a huge index cannot wrap to a small one. "S_" is 0, "S0_"
      // is 1, and "SA_" is 11 because the digits are base 36.
      if (!value || *value >= candidates_.size()) return nullptr;
      index = *value + 1;
    }
    return accept('_') && index < candidates_.size() ? candidates_[index] : nullptr;
  }

  // Types.

  node *type() {
    depth_guard nesting(depth_, depth_limit);
    if (nesting.exceeded()) return nullptr;
    // Built-in types return at once and are not candidates. Codes that begin with 'D' but are
    // missing from that table fall through to the cases below.
    if (node *builtin = builtin_type()) return builtin;
    if (accept("DF")) return fixed_point_type();
    if (accept("DT") || accept("Dt"))
      return candidate(closed_by('E', make(DCK_DECLTYPE, expression())));
    if (accept("Dp")) return candidate(make(DCK_PACK_EXPANSION, type()));
    if (starts_substitution_index(peek(1)) && accept('S')) {
      node *earlier = numbered_substitution();
      // Repeating an earlier type adds no candidate, but giving an earlier template new arguments
      // makes a new type.
      return peek() == 'I' ? candidate(with_template(earlier)) : earlier;
    }
    node *composed = composed_type();
    // A bare standard abbreviation such as "Ss" is not recorded, while "SaIcE" is a template node
    // and is.
    return composed && composed->kind == DCK_SUB_STD ? composed : candidate(composed);
  }

  node *builtin_type() {
    if (!is_lower(peek()) && peek() != 'D') return nullptr;
    for (const demangle_builtin &row : cplus_demangle_builtin_types)
      if (accept(row.code)) return make({.kind = DCK_BUILTIN_TYPE, .builtin = &row});
    return nullptr;
  }

  node *composed_type() {
    if (is_digit(peek()) || contains("NZS", peek())) return name();
    // A run of qualifiers counts as one type with what it qualifies, so "VKi" adds one candidate,
    // not two.
    if (contains("rVK", peek())) return qualified(type_qualifiers, [&] { return type(); });
    if (auto modifier = accept_any(type_modifiers)) return make(*modifier, type());
    switch (next()) {
    case 'u': return make(DCK_VENDOR_TYPE, source_name());
    case 'A': return array_type();
    case 'M': return pointer_to_member_type();
    case 'T': return with_recorded_template(template_parameter());
    case 'F': return function_type();
    case 'D': {
      // Only a function type follows "Do": the other types of "D" are built in.
      if (!accept('o') || !accept('F')) return nullptr;
      node *function = function_type();
      return function ? make(DCK_NOEXCEPT, function) : nullptr;
    }
    case 'U': {
      // Read into a variable first, for C++ does not fix the order in which a call's arguments are
      // evaluated and the qualifier comes before the type.
      node *qualifier = source_name();
      return make(DCK_VENDOR_TYPE_QUAL, type(), qualifier);
    }
    default: return nullptr;
    }
  }

  /// After the "F".
  node *function_type() {
    accept('Y');  // extern "C"
    // A function type states its result even where a function's own name would not, hence the
    // `true`.
    node *function = bare_function_type(true);
    std::optional<node_kind> reference = accept_any(ref_qualifiers);
    if (reference && function) function = make(*reference, function);
    return closed_by('E', function);
  }

  node *fixed_point_type() {
    // Digits right after "DF" mark an accumulator and give its integral bits. They and the later
    // number of fractional bits are read and dropped; the last letter tells whether it saturates.
    bool accumulator = is_digit(peek());
    if (accumulator) number();
    node *length = type();
    number();
    if (!length || text_.empty()) return nullptr;
    return make({.kind = DCK_FIXED_TYPE,
                 .accumulator = accumulator,
                 .saturating = next() == 's',
                 .left = length});
  }

  node *array_type() {
    node *dimension = nullptr;
    if (!accept('_')) {
      // A plain dimension is kept as text, so "A10_i" needs no conversion. "A_i" has no dimension,
      // and anything else is an expression.
      dimension = is_digit(peek()) ? make_name(consume_while(text_, is_digit)) : expression();
      if (!closed_by('_', dimension)) return nullptr;
    }
    return make(DCK_ARRAY_TYPE, dimension, type());
  }

  node *pointer_to_member_type() {
    node *owner = type();
    node *unqualified = nullptr;
    // The qualifiers are read as those of `this`, because they may belong to a member function.
    // `unqualified` remembers the type below them, and equals `member` when there were none.
    node *member =
        owner ? qualified(this_qualifiers, [&] { return unqualified = type(); }) : nullptr;
    // For "M1AKi" the const int has to be recorded here, as `type` would have done had it read the
    // qualifier. A qualified function type is not recorded on its own.
    if (member && member != unqualified && !is_function_type(unqualified))
      member = candidate(member);
    if (member && member != unqualified && is_function_suffix(unqualified->kind))
      member = function_suffixes_outermost(member, unqualified);
    return make(DCK_PTRMEM_TYPE, owner, member);
  }

  /// What a function type holds that is written after its parameters and cv-qualifiers.
  static bool is_function_suffix(node_kind kind) {
    return kind == DCK_REFERENCE_THIS || kind == DCK_RVALUE_REFERENCE_THIS || kind == DCK_NOEXCEPT;
  }

  /// "M1AKDoFivRE" reads the cv-qualifiers before the function type that holds the ref-qualifier
  /// and "noexcept"; those are written after the cv-qualifiers, as a member function's are.  The
  /// function type itself stays as it was read, for a substitution may name it.
  node *function_suffixes_outermost(node *qualified, const node *suffixed) {
    // The caller makes sure that at least one qualifier lies above `suffixed`; otherwise this walk
    // would miss it.
    node *innermost_qualifier = qualified;
    while (innermost_qualifier->left != suffixed) innermost_qualifier = innermost_qualifier->left;
    std::vector<node_kind> suffixes;  // outermost first
    const node *function = suffixed;
    for (; function && is_function_suffix(function->kind); function = function->left)
      suffixes.push_back(function->kind);
    innermost_qualifier->left = const_cast<node *>(function);
    // Wrapping starts with the innermost suffix to keep their order: "noexcept" around "&" around
    // the function becomes "noexcept" around "&" around const around the function. The nodes are
    // made anew because the old ones may be substitution candidates.
    for (auto kind = suffixes.rbegin(); kind != suffixes.rend() && qualified; ++kind)
      qualified = make(*kind, qualified);
    return qualified;
  }

  /// A function type, with or without a ref-qualifier and "noexcept".
  static bool is_function_type(const node *type) {
    while (type && is_function_suffix(type->kind)) type = type->left;
    return type && type->kind == DCK_FUNCTION_TYPE;
  }

  node *bare_function_type(bool has_result) {
    node *result = nullptr;
    // `accept('J')` stands first so that the marker is consumed even where a result is expected
    // anyway.
    if ((accept('J') || has_result) && !(result = type())) return nullptr;
    node *parameters = parameter_list();
    return parameters ? make(DCK_FUNCTION_TYPE, result, parameters) : nullptr;
  }

  node *parameter_list() {
    node *parameters = list(DCK_ARGLIST, &abi_parser::type);
    // A single `void` means no parameters. The list node stays, with no element, since a null list
    // would mean failure.
    if (parameters && !parameters->right && parameters->left->builtin &&
        parameters->left->builtin->style == literal_style::as_void)
      parameters->left = nullptr;
    return parameters;
  }

  // Templates and expressions.

  /// In a function template's type, a parameter is bound to that template, so that it keeps its
  /// meaning where a substitution repeats it outside.
  node *template_parameter() {
    std::optional<int64_t> index = compact_number();
    if (!index) return nullptr;
    return make({.kind = DCK_TEMPLATE_PARAM, .right = function_template_, .number = *index});
  }

  node *template_arguments() {
    depth_guard nesting(depth_, depth_limit);
    // The old form of an argument pack also comes through here, so nested packs count toward the
    // depth.
    if (nesting.exceeded() || !accept('I')) return nullptr;
    // A constructor that follows is named for the template, not for one of its arguments.
    scoped_restore keep_name(last_name_);
    return list_closed_by_e(DCK_TEMPLATE_ARGLIST, &abi_parser::template_argument);
  }

  /// An argument pack is written "J" ... "E", or in older names as a nested "I" ... "E".
  node *template_argument() {
    if (accept('L')) return literal();
    if (accept('X')) return closed_by('E', expression());
    if (accept('J')) return argument_pack();
    return peek() == 'I' ? template_arguments() : type();
  }

  node *argument_pack() {
    // Packs can nest directly in one another without passing through `type`, so they need a guard
    // of their own.
    depth_guard nesting(depth_, depth_limit);
    if (nesting.exceeded()) return nullptr;
    return list_closed_by_e(DCK_TEMPLATE_ARGLIST, &abi_parser::template_argument);
  }

  /// After the 'L'.
  node *literal() {
    // The address of a function or object, given as an encoding instead of a type and a value.
    if (accept("_Z") || accept('Z')) return closed_by('E', encoding());
    node *value_type = type();
    node_kind kind = accept('n') ? DCK_LITERAL_NEG : DCK_LITERAL;
    // The value is kept as it is written, without being read as a number. A leading "n" was taken
    // off and is kept in the node's kind.
    node *value = make_name(consume_while(text_, [](char c) { return c != 'E'; }));
    return closed_by('E', make(kind, value_type, value));
  }

  node *expression_list() { return list_closed_by_e(DCK_ARGLIST, &abi_parser::expression); }

  node *expression() {
    depth_guard nesting(depth_, depth_limit);
    if (nesting.exceeded()) return nullptr;
    if (is_digit(peek())) return with_template(unqualified_name());
    if (accept('L')) return literal();
    if (accept('T')) return template_parameter();
    if (accept("fp")) return make_numbered(DCK_FUNCTION_PARAM, compact_number());
    if (accept("sp")) return make(DCK_PACK_EXPANSION, expression());
    if (accept("sr")) return unresolved_name();
    for (const named_cast &cast : named_casts)
      if (accept(cast.code)) return make_named_cast(cast.keyword);
    if (accept("sZ")) return make(DCK_SIZEOF_PACK, expression());
    if (accept("nw")) return new_expression("new");
    if (accept("na")) return new_expression("new[]");
    for (const fold_form &form : fold_forms)
      if (accept(form.code)) return fold(form.form);
    // Operators come last, after the codes that need operands of a special form.
    node *op = operator_name();
    return op ? operation(op) : nullptr;
  }

  node *make_named_cast(std::string_view keyword) {
    // The type comes first in the text, and separate statements keep that order of reading.
    node *target = type();
    node *operand = target ? expression() : nullptr;
    if (!operand) return nullptr;
    return make({.kind = DCK_NAMED_CAST, .left = target, .right = operand, .text = keyword});
  }

  /// The placement arguments up to "_", the type, and a parenthesised initializer ("pi") or none.
  node *new_expression(std::string_view keyword) {
    node *placement = nullptr;
    for (node **link = &placement; !accept('_'); link = &(*link)->right) {
      // At the end of the text no "_" can follow, so the loop has to fail there.
      node *argument = text_.empty() ? nullptr : expression();
      if (!argument || !(*link = make(DCK_ARGLIST, argument))) return nullptr;
    }
    node *allocated = type();
    if (!allocated) return nullptr;
    // Null means no initializer, while "piE" gives an empty list, which keeps `new T` and `new
    // T()` apart.
    node *initializer = nullptr;
    if (accept("pi")) {
      initializer = list_closed_by_e(DCK_ARGLIST, &abi_parser::expression);
      if (!initializer) return nullptr;
    }
    // A node has two operands, so the type and the initializer share this one and leave the other
    // for the placement arguments.
    node *parts = make({.kind = DCK_BINARY_ARGS, .left = allocated, .right = initializer});
    if (!parts || !accept('E')) return nullptr;
    return make({.kind = DCK_NEW, .left = placement, .right = parts, .text = keyword});
  }

  /// The operator of a fold, then its pack, or its pack and its initial value in the order in
  /// which they are written.
  node *fold(demangle_fold form) {
    node *op = operator_name();
    // A fold needs a binary operator from the table. Casts, literal operators and vendor operators
    // have no table row.
    if (!op || !op->op || op->op->operands != 2) return nullptr;
    node *first = expression();
    if (form == demangle_fold::left || form == demangle_fold::right)
      return first ? make({.kind = DCK_FOLD, .left = op, .right = first, .number = form}) : nullptr;
    node *operands = first ? make(DCK_BINARY_ARGS, first, expression()) : nullptr;
    if (!operands) return nullptr;
    return make({.kind = DCK_FOLD, .left = op, .right = operands, .number = form});
  }

  /// After the "sr" of a dependent name: "N", a type, qualifiers and "E"; qualifiers and "E";
  /// or, as older compilers write it, a type.  Then the name itself.
  node *unresolved_name() {
    if (accept('N')) {
      node *scope = type();
      while (scope && is_digit(peek())) scope = make(DCK_QUAL_NAME, scope, qualifier_level());
      return closed_by('E', scope) ? make(DCK_QUAL_NAME, scope, base_unresolved_name()) : nullptr;
    }
    if (!is_digit(peek())) {
      node *scope = type();
      return scope ? make(DCK_QUAL_NAME, scope, base_unresolved_name()) : nullptr;
    }
    // The two forms look alike until an "E" turns up: "1AE1x" has qualifiers, but in "1A1x" the
    // `x` would be taken for another qualifier before the missing "E" shows. The position is saved
    // so that the text can be read again.
    std::string_view before = text_;
    size_t candidates_before = candidates_.size();
    node *scope = qualifier_level();
    while (scope && is_digit(peek())) scope = make(DCK_QUAL_NAME, scope, qualifier_level());
    if (scope && accept('E')) return make(DCK_QUAL_NAME, scope, base_unresolved_name());
    text_ = before;  // no "E": the older form, whose scope is a type
    // Candidates recorded by the failed attempt must go, or later substitutions would count them.
    // Its nodes stay in the array unused.
    candidates_.resize(candidates_before);
    scope = type();
    return scope ? make(DCK_QUAL_NAME, scope, base_unresolved_name()) : nullptr;
  }

  node *qualifier_level() { return with_template(source_name()); }

  /// A name, an operator ("on") or a destructor ("dn") at the end of a dependent name.
  node *base_unresolved_name() {
    if (accept("on")) return with_template(operator_name());
    if (accept("dn")) {
      node *type_name = is_digit(peek()) ? qualifier_level() : type();
      // A dependent destructor has no variant in its mangling, so a fixed one is filled in.
      return make_numbered(DCK_DTOR, kro_v3_complete_object_dtor, type_name);
    }
    return with_template(unqualified_name());
  }

  node *operation(node *op) {
    // "cv" and a type are followed by one expression, or by "_" and a list closed by "E".
    if (op->kind == DCK_CAST)
      return make(DCK_UNARY, op, accept('_') ? expression_list() : expression());
    std::string_view code = op->op ? op->op->code : "";
    // `sizeof` of a type takes a type where other operators take an expression.
    if (code == "st") return make(DCK_UNARY, op, type());

    int64_t operands = op->op ? op->op->operands : op->number;
    // The count is the table's, or a vendor operator's digit. Outside 1 to 3 no operand is read.
    node *first = operands >= 1 && operands <= 3 ? expression() : nullptr;
    if (!first || operands == 1) return make(DCK_UNARY, op, first);
    // In a call the first operand is what is called, and the second is the whole list of
    // arguments.
    node *second = code == "cl" ? expression_list() : expression();
    if (!second || operands == 2) return make(DCK_BINARY, op, make(DCK_BINARY_ARGS, first, second));
    // Three operands are nested in pairs: the first beside a node that holds the second and third.
    node *alternatives = make(DCK_TRINARY_ARG2, second, expression());
    return make(DCK_TRINARY, op, make(DCK_TRINARY_ARG1, first, alternatives));
  }

  std::string_view text_;
  int options_;
  std::vector<node> &nodes_;
  std::vector<node *> candidates_;
  size_t candidate_limit_;
  // The latest name read, for a constructor or destructor that follows. Template arguments and ABI
  // tags put it back after them.
  node *last_name_ = nullptr;
  node *function_template_ = nullptr;  ///< Whose function type is being read.
  int depth_ = 0;
  bool overflowed_ = false;
};

}  // namespace

// Gives an empty tree for text that does not start with "_Z", unless types are allowed. The nodes
// view the text of `mangled`, which must outlive the tree, and point at each other inside `nodes`,
// so a copied vector would still point into the old one.
demangle_tree cplus_demangle_v3_components(std::string_view mangled, int options) {
  demangle_tree tree;
  if (mangled.starts_with("_Z") || (options & DMO_TYPES))
    tree.root = abi_parser(mangled, options, tree.nodes).parse();
  return tree;
}
