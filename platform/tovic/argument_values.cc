#include "platform/tovic/argument_values.h"

#include <algorithm>
#include <iterator>
#include <ranges>
#include <tuple>
#include <utility>

std::map<int64_t, int8_t> argument_values::slots_holding_arguments(std::string_view label) const {
  std::map<int64_t, int8_t> slots;
  auto function = code_.label_functions.find(label);
  auto line = code_.label_lines.find(label);
  if (function == code_.label_functions.end() || line == code_.label_lines.end() ||
      function->second >= code_.spills.size())
    return slots;
  for (const spilled_argument &spill : code_.spills[function->second])
    if (spill.line < line->second) slots[spill.offset] = spill.origin;
  // Where the code runs straight from the entry to LABEL, a word holds what was last stored
  // in it before, whatever is stored there later.
  if (!code_.label_origins.contains(label)) return slots;
  for (const spilled_argument &store : code_.stack_stores[function->second]) {
    if (store.line >= line->second) break;
    for (auto word = slots.begin(); word != slots.end();)
      word = word->first < store.offset + int64_t(store.width) &&
                     store.offset < word->first + int64_t(slot_size_)
                 ? slots.erase(word)
                 : std::next(word);
    if (store.origin >= 0) slots[store.offset] = store.origin;
  }
  return slots;
}

argument_trust
argument_values::trust_in_arguments(const described_variable &variable,
                                    std::optional<std::string_view> function_label) const {
  // A parameter of a function inlined here is judged as a local is.
  const bool own_parameter = variable.tag == "DW_TAG_formal_parameter" && variable.argument;
  if (variable.tag != "DW_TAG_formal_parameter" && variable.tag != "DW_TAG_variable") return {};
  if (!reassigned_) return {.in_argument_order = variable.tag == "DW_TAG_formal_parameter"};
  if (own_parameter) function_label = variable.function;
  if (!function_label) return {};
  auto function = code_.label_functions.find(*function_label);
  if (function == code_.label_functions.end()) return {};
  auto given = reassigned_->find(code_.names[function->second]);
  if (given == reassigned_->end()) return {.in_argument_order = true};
  if (!own_parameter) return {.in_argument_order = !given->second.locals_rearranged};
  const unsigned argument = *variable.argument;
  auto own = given->second.own_registers.find(argument);
  return {.in_argument_order = !given->second.rearranged.contains(argument),
          .entry_registers_doubtful = given->second.before_first_instruction.contains(argument),
          .doubtful_past_calls = given->second.after_call.contains(argument),
          .own_registers = own == given->second.own_registers.end() ? nullptr : &own->second,
          .own_before_call = !given->second.before_call.contains(argument)};
}

/// Follows what one instruction of a function does to the argument values tracked in
/// `origins` and `stores`: the stack words it stores them in, and the registers it moves them
/// into or loads them back into.
void argument_values::follow_argument_values(const assembly_line &line, size_t index,
                                             size_t function, std::optional<int64_t> &frame_size,
                                             register_origins &origins,
                                             std::vector<spilled_argument> &stores) const {
  if (std::optional<spilled_argument> store = stack_store_in(line, index, origins))
    stores.push_back(*store);
  follow_origins(line, slot_size_, origins);
  follow_stack_argument_loads(line, slot_size_, code_.stack_stores[function], frame_size, origins);
  follow_spill_loads(line, slot_size_, big_endian_, stores, origins);
}

/// Whether a list entry of a parameter given another value after a call names, past the
/// call, registers or stack words (one, or one for each piece) that all hold where the entry
/// begins values that entries of the same list named before the call: the entry says the
/// parameter still has its old value.  A register's value is followed from the call that the
/// code reaches straight from the function's entry, over what the text writes to it up to the
/// entry's beginning; a word holds an argument where nothing else in the function stores to it.
bool argument_values::holds_value_from_before_call(const std::vector<expression_item> &items,
                                                   const entry_of_list &entry) {
  const std::optional<std::vector<piece_place>> places = piece_places(items);
  if (!places || std::ranges::any_of(*places, [](const piece_place &place) {
        return place.named && *place.named >= std::tuple_size_v<register_origins>;
      }))
    return false;
  auto origin_of = [&](const piece_place &place, const register_origins &origins) {
    if (place.named) return origins[*place.named];
    const std::map<int64_t, int8_t> slots = slots_holding_arguments(entry.start);
    auto found = slots.find(place.word);
    return found == slots.end() ? int8_t(-1) : found->second;
  };
  if (auto before = code_.label_origins.find(entry.start); before != code_.label_origins.end()) {
    for (const piece_place &place : *places)
      if (const int8_t origin = origin_of(place, before->second); origin >= 0)
        old_values_[entry.list].insert(origin);
    return false;
  }
  // The registers that the parameter arrives in hold its old value as well, where no entry
  // before the call names them (a number split over two).
  std::set<int8_t> &old = old_values_[entry.list];
  if (entry.trust.own_registers)
    for (unsigned n : *entry.trust.own_registers) old.insert(int8_t(n));
  auto start = code_.label_lines.find(entry.start);
  if (old.empty() || start == code_.label_lines.end()) return false;
  auto function = code_.label_functions.find(entry.start);
  if (function == code_.label_functions.end() || function->second >= code_.frame_sizes.size() ||
      function->second >= code_.stack_stores.size())
    return false;
  auto call = code_.call_origins.upper_bound(code_.entry_lines[function->second]);
  if (call == code_.call_origins.end() || call->first >= start->second) return false;
  // From the function's first call on, past later calls too: a value traded after it may be
  // spilled and reloaded around others.
  register_origins origins = call->second;
  // A register loaded past the call from an argument word on the stack holds that argument.
  std::optional<int64_t> frame_size = code_.frame_sizes[function->second];
  // A word that the code stores to holds what the last such store put there: before the
  // call, where the code runs straight from the entry, and past it.
  std::vector<spilled_argument> stores;
  std::ranges::copy_if(code_.stack_stores[function->second], std::back_inserter(stores),
                       [&](const spilled_argument &store) { return store.line < call->first; });
  bool in_delay_slot = false;
  for (size_t i = call->first + 1; i < start->second; ++i) {
    const assembly_line line = read_assembly_line(lines_[i]);
    if (line.kind == line_kind::directive && (line.word == ".ent" || line.word == ".end"))
      return false;
    if (line.kind != line_kind::instruction) continue;
    follow_argument_values(line, i, function->second, frame_size, origins, stores);
    if (std::exchange(in_delay_slot, is_linking(line.word)))
      forget_past_call(slot_size_, origins, stores);
  }
  // A value narrower than a slot (a float under n32 and n64) may lie in a word of its own size.
  const uint64_t narrow =
      places->size() == 1 && entry.size && *entry.size < slot_size_ ? *entry.size : 0;
  return std::ranges::all_of(*places, [&](const piece_place &place) {
    int8_t origin = origin_of(place, origins);
    const int64_t width = narrow ? int64_t(narrow) : int64_t(slot_size_);
    if (!place.named)
      if (auto last = std::ranges::find_if(stores | std::views::reverse,
                                           [&](const spilled_argument &store) {
                                             return store.offset < place.word + width &&
                                                    place.word < store.offset + store.width;
                                           });
          last != stores.rend())
        origin = last->offset == place.word &&
                         (last->width == slot_size_ || (narrow && last->width == narrow))
                     ? last->origin
                     : -1;
    return origin >= 0 && old.contains(origin);
  });
}

/// Whether a list entry of a parameter that keeps its own argument up to the function's first
/// call, and is given another value past it, begins before that call and names a register or
/// stack word that holds another argument there: the compiler may describe the parameter by
/// its new value from where the code fetches that value, before the call.  What each register
/// holds is followed from the function's entry, through the stack words the code stores
/// arguments in and loads back (a double under o32 that arrives in general registers goes
/// into floating-point registers that way).
bool argument_values::names_other_argument_before_call(const std::vector<expression_item> &items,
                                                       std::string_view start_label,
                                                       const argument_trust &trust) const {
  if (!trust.own_registers || !trust.own_before_call || !code_.label_origins.contains(start_label))
    return false;
  const std::optional<std::vector<piece_place>> places = piece_places(items);
  auto function = code_.label_functions.find(start_label);
  auto start = code_.label_lines.find(start_label);
  if (!places || function == code_.label_functions.end() || start == code_.label_lines.end() ||
      function->second >= code_.stack_stores.size())
    return false;
  register_origins origins = entry_origins(slot_size_);
  std::optional<int64_t> frame_size = code_.frame_sizes[function->second];
  std::vector<spilled_argument> stores;
  for (size_t i = code_.entry_lines[function->second] + 1; i < start->second; ++i) {
    const assembly_line line = read_assembly_line(lines_[i]);
    if (line.kind != line_kind::instruction) continue;
    if (is_linking(line.word)) return false;
    follow_argument_values(line, i, function->second, frame_size, origins, stores);
  }
  const std::map<int64_t, int8_t> slots = slots_holding_arguments(start_label);
  const std::vector<unsigned> &own = *trust.own_registers;
  return std::ranges::any_of(*places, [&](const piece_place &place) {
    int8_t origin = -1;
    if (place.named && *place.named < origins.size()) origin = origins[*place.named];
    if (!place.named)
      if (auto found = slots.find(place.word); found != slots.end()) origin = found->second;
    return origin >= 0 && std::ranges::find(own, unsigned(origin)) == own.end();
  });
}
