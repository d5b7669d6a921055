// Completing an expression: the members of a structure after "." or "->", the tags after
// "struct", "union" and "enum", else locations.

#include "zox/cli/completion.h"

#include <optional>

#include "zox/expr/expression.h"
#include "zox/value/types/type.h"

namespace {

// Goes depth first through the base classes, so inherited members come before the type's own. An
// empty prefix matches every named member; unnamed ones are passed over.
void add_data_members(type *t, std::string_view prefix, std::string_view text,
                      std::string_view word, completion_list &out) {
  type_nesting nesting;
  for (const field &base : t->base_classes()) {
    add_data_members(check_typedef(base.type), prefix, text, word, out);
  }
  for (const field &member : t->data_members()) {
    if (member.name && std::string_view(member.name).starts_with(prefix)) {
      out.push_back(completion_for_word(member.name, text, word));
    }
  }
}

void add_methods(type *t, std::string_view prefix, std::string_view text, std::string_view word,
                 completion_list &out) {
  // A constructor is recognised below by comparing with the type's name, so a type without one has
  // to leave here.
  if (!t->name()) return;
  const std::span<fn_fieldlist> groups = t->fn_fieldlists();
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
    if (!group->name || std::string_view(group->name) == t->name()) continue;
    if (std::string_view(group->name).starts_with(prefix)) {
      out.push_back(completion_for_word(group->name, text, word));
    }
  }
}

}  // namespace

completion_list expression_completer(cmd_element &command, std::string_view text,
                                     std::string_view word) {
  if (std::optional<completion_list> tags = tag_completion(text, word)) return std::move(*tags);
  if (std::optional<field_expression> field = parse_field_expression(text)) {
    if (type *t = field->aggregate) {
      t = check_typedef(t);
      // Typedefs are stripped again at each step, since the target of a pointer or reference may
      // itself be a typedef for another pointer.
      while (t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF) {
        t = check_typedef(t->target_type());
      }
      completion_list out;
      // Once the aggregate's type is known the answer is final: a type without members gives an
      // empty list, not locations.
      if (t->is_struct_or_union()) {
        add_data_members(t, field->name, field->name, word, out);
        add_methods(t, field->name, field->name, word, out);
      }
      return out;
    }
  }
  // Only the part after the last blank is taken as a location: `1 + ma` is completed as `ma`, a
  // text without blanks as a whole.
  const std::size_t blank = text.find_last_of(" \t");
  return location_completer(command,
                            blank == std::string_view::npos ? text : text.substr(blank + 1), word);
}
