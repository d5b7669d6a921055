/*
 * Gives each definition of a numeric label a symbol of its own by building a unique name from
 * per-number counters. A definition raises the counter before it builds the name, so a backward
 * reference uses the counter as it stands and a forward one uses the next value; the later
 * definition then arrives at the same name. Dollar labels also record the stretch they were last
 * defined in.
 */
#include "dorp/expr/local_labels.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <unordered_map>

#include "dorp/expr/symbol.h"
#include "pallum/text.h"

namespace {

constexpr char dollar_label_mark = '\001';
constexpr char fb_label_mark = '\002';

struct dollar_label_state {
  uint64_t instances = 0;
  uint64_t stretch = 0;  ///< of the latest definition
};

std::unordered_map<uint64_t, uint64_t> fb_label_instances;
std::unordered_map<uint64_t, dollar_label_state> dollar_labels;
// Starts at 1 so that a fresh dollar_label_state, with stretch 0, counts as not defined here.
uint64_t current_stretch = 1;

/// A generated label's name, made in place: ".L", the number, the mark and the instance.
class label_name {
public:
  label_name(uint64_t number, char mark, uint64_t instance) {
    char *at = text_.data();
    *at++ = '.';
    *at++ = 'L';
    // A zero is left out, and decode_local_label_name reads a missing number back as 0.
    if (number != 0) at = std::to_chars(at, text_.data() + text_.size(), number).ptr;
    *at++ = mark;
    if (instance != 0) at = std::to_chars(at, text_.data() + text_.size(), instance).ptr;
    size_ = at - text_.data();
  }
  // The view points into this object, so it must not outlive it.
  operator std::string_view() const { return {text_.data(), size_}; }

private:
  std::array<char, 2 + 20 + 1 + 20> text_;  ///< the widest number has twenty digits
  size_t size_;
};

}  // namespace

void define_fb_label(uint64_t number) {
  colon(label_name(number, fb_label_mark, ++fb_label_instances[number]));
}

as_symbol *previous_fb_label(uint64_t number) {
  // Definitions count from 1, so before the first one this asks for instance 0, which none of them
  // creates.
  as_symbol *label = symbol_find(label_name(number, fb_label_mark, fb_label_instances[number]));
  return label && S_IS_DEFINED(label) ? label : nullptr;
}

as_symbol *next_fb_label(uint64_t number) {
  return symbol_find_or_make(label_name(number, fb_label_mark, fb_label_instances[number] + 1));
}

void define_dollar_label(uint64_t number) {
  dollar_label_state &label = dollar_labels[number];
  if (label.stretch == current_stretch) {
    as_fatal(_("label \"%d$\" redefined"), static_cast<int>(number));
  }
  label.stretch = current_stretch;
  colon(label_name(number, dollar_label_mark, ++label.instances));
}

as_symbol *dollar_label(uint64_t number) {
  const dollar_label_state &label = dollar_labels[number];
  // After two definitions this is 2 within the stretch of the second, and 3 in a later stretch
  // until the label is defined again.
  const uint64_t instance = label.instances + (label.stretch == current_stretch ? 0 : 1);
  return symbol_find_or_make(label_name(number, dollar_label_mark, instance));
}

void dollar_label_clear() { ++current_stretch; }

bool is_generated_label_name(std::string_view name) {
  return std::ranges::any_of(name,
                             [](char c) { return c == dollar_label_mark || c == fb_label_mark; });
}

std::optional<std::string> decode_local_label_name(std::string_view name) {
  consume(name, '.');
  if (!consume(name, 'L')) return std::nullopt;
  const int number = consume_number(name).value_or(0);
  const bool is_dollar = consume(name, dollar_label_mark);
  if (!is_dollar && !consume(name, fb_label_mark)) return std::nullopt;
  const int instance = consume_number(name).value_or(0);
  return string_printf(_("\"%d\" (instance number %d of a %s label)"), number, instance,
                       is_dollar ? "dollar" : "fb");
}
