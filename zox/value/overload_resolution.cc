// Choosing among the overloads of a method by how well the arguments fit each.

#include "zox/base/errors.h"
#include "zox/cli/settings.h"
#include "zox/lang/cp_abi.h"
#include "zox/output/printing.h"
#include "zox/symtab/cp_names.h"
#include "zox/symtab/symtab.h"
#include "zox/value/members.h"
#include "zox/value/operations.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

// Picks the function or method for a call by ranking candidates against the argument types and
// keeping the best so far as champion. Free functions are sought namespace by namespace, innermost
// first, and methods in the nearest class that has the name. Both paths weigh later candidates
// through note_candidate, then turn the champion's ranks into a match_class that decides between
// silence, a warning and an error. Ranks are moved into the champion, so a candidate's own vector
// must not be read after it has been weighed.
enum class match_class { standard, non_standard, incompatible };

// Entry 0 of the ranks belongs to no single argument and is passed over here, though
// compare_badness sees the whole vector. static_offset takes off the object argument that a static
// method does not receive: with 3 arguments and an offset of 1, entries 1 and 2 are examined.
match_class classify(const rank_vector &ranks, size_t arguments, size_t static_offset) {
  for (size_t i = 1; i + static_offset <= arguments && i < ranks.size(); ++i) {
    // Tested first, because a rank that reaches both thresholds has to count as incompatible.
    if (ranks[i] >= INCOMPATIBLE_BADNESS) return match_class::incompatible;
    if (ranks[i] >= NON_STANDARD_BADNESS) return match_class::non_standard;
  }
  return match_class::standard;
}

// A null group means that nothing was found. The owner is the class that declares the group, which
// may be a base of the class searched.
struct method_list {
  type *owner = nullptr;
  fn_fieldlist *group = nullptr;
};

/// The nearest group of methods of that name, from the class through its bases, last first.
method_list find_method_list(type *aggregate, std::string_view name) {
  type_nesting nesting;
  aggregate = check_typedef(aggregate);
  auto groups = aggregate->fn_fieldlists();
  // The test comes before the decrement, so three groups are visited as 2, 1, 0 and an unsigned g
  // never wraps inside the loop.
  for (size_t g = groups.size(); g-- > 0;)
    if (method_group_spelling(groups[g]) == name) {
      check_stub_method_group(aggregate, static_cast<int>(g));
      return {aggregate, &groups[g]};
    }
  // Bases are reached only when the class itself has no group of that name, so a method in a
  // derived class hides those of the same name in its bases, whatever their parameters.
  auto bases = aggregate->base_classes();
  for (auto base = bases.rbegin(); base != bases.rend(); ++base)
    if (method_list found = find_method_list(base->type, name); found.group) return found;
  return {};
}

// A null function means there were no candidates. The index is the position in the candidate list
// and serves only the debug output.
struct function_champion {
  symbol *function = nullptr;
  rank_vector ranks;
  int index = -1;
};

/// Weighs a later candidate against the champion: a better one takes its place (`take`); an
/// equal or incomparable one leaves it and is remembered only as an ambiguity (1 or 2).
template <typename Take>
void note_candidate(rank_vector &ranks, rank_vector &champion_ranks, int &champion, int &ambiguity,
                    int index, Take take) {
  // The order is seen from the new candidate's side, so "better" means better than the champion.
  // Only that case clears an earlier ambiguity: if candidate 1 equals champion 0 and candidate 2
  // beats it, the result is champion 2 with ambiguity 0.
  switch (compare_badness(ranks, champion_ranks)) {
  case badness_order::better:
    champion = index;
    champion_ranks = std::move(ranks);
    ambiguity = 0;
    take();
    break;
  case badness_order::equal: ambiguity = 1; break;
  case badness_order::incomparable: ambiguity = 2; break;
  case badness_order::worse: break;
  }
}

/// The best of the candidates; of equal or incomparable ones, the first.
function_champion best_function(const std::vector<symbol *> &candidates,
                                std::span<type *const> arguments) {
  function_champion best;
  int ambiguity = 0, index = 0;
  for (symbol *candidate : candidates) {
    type *function_type = check_typedef(candidate->type);
    rank_vector ranks = rank_function(function_type->fields(), arguments);
    if (overload_debug) {
      // The ranks are printed before the weighing below, which may move them away.
      fprintf_filtered(zox_stderr, "Overloaded function instance %s # of parms %d\n",
                       symbol_natural_name(candidate->ginfo), function_type->nfields());
      for (size_t r = 0; r < ranks.size(); ++r)
        fprintf_filtered(zox_stderr, "...Badness @ %d : %d\n", static_cast<int>(r), ranks[r]);
    }
    // The first candidate becomes champion even if its ranks are incompatible; judging the winner
    // is left to the callers, through classify.
    if (!best.function) {
      best.function = candidate;
      best.ranks = std::move(ranks);
      best.index = 0;
    } else {
      note_candidate(ranks, best.ranks, best.index, ambiguity, index,
                     [&] { best.function = candidate; });
    }
    if (overload_debug)
      fprintf_filtered(zox_stderr, "Overload resolution champion is %d, ambiguous? %d\n",
                       best.index, ambiguity);
    ++index;
  }
  return best;
}

/// Searches the namespaces of `qualified` from the one that ends at `namespace_length` inwards
/// first.  True when a standard match was found; otherwise `answer` holds the innermost level's
/// champion.
bool search_namespaces(std::string_view qualified, size_t namespace_length,
                       std::string_view function_name, std::span<type *const> arguments,
                       function_champion &answer) {
  // Steps over the "::" after the current namespace. For "A::B::f" the lengths passed down are 0,
  // 1 and 4, so the lists are tried for "A::B", then "A", then the global level.
  size_t next = namespace_length == 0 ? 0 : namespace_length + 2;
  // substr throws when its start lies past the end, so this has to be checked first.
  if (next > qualified.size()) return false;
  next += cp_find_first_component(qualified.substr(next));
  const bool deeper = next < qualified.size() && qualified[next] == ':';
  if (deeper && search_namespaces(qualified, next, function_name, arguments, answer)) return true;
  function_champion here = best_function(
      make_symbol_overload_list(function_name, qualified.substr(0, namespace_length)), arguments);
  if (here.function && classify(here.ranks, arguments.size(), 0) == match_class::standard) {
    answer = std::move(here);
    return true;
  }
  // Only the innermost level may leave an imperfect champion; one found further out is dropped
  // unless its match is standard.
  if (!deeper && here.function) answer = std::move(here);
  return false;
}

}  // namespace

symbol *find_overloaded_function(symbol *function, std::span<type *const> arguments) {
  const char *qualified = symbol_demangled_name(function->ginfo);
  // Without a demangled name, a function name in it or a champion, the function given is returned
  // unchanged.
  if (!qualified) return function;
  const std::optional<std::string> function_name = cp_func_name(qualified);
  if (!function_name) return function;
  function_champion champion;
  search_namespaces(qualified, 0, *function_name, arguments, champion);
  if (!champion.function) return function;
  switch (classify(champion.ranks, arguments.size(), 0)) {
  case match_class::incompatible:
    // error does not return, so this case cannot run on into the warning.
    error(_("Cannot resolve function %s to any overloaded instance"), function_name->c_str());
  case match_class::non_standard:
    warning(_("Using non-standard conversion to match function %s to supplied arguments"),
            function_name->c_str());
    break;
  case match_class::standard: break;
  }
  return champion.function;
}

// The object is both input and output: it is replaced by the dereferenced value only at the end,
// so an error on the way leaves the caller's value as it was.
member_value find_overloaded_method(value *&object, std::span<type *const> arguments,
                                    std::string_view name, method_dispatch dispatch) {
  zox_assert(object);
  value *working = object;
  // Peels one pointer or reference per turn, so a reference to a pointer to a class takes two
  // turns.
  while (true) {
    type *resolved = check_typedef(working->type);
    if (resolved->code() != TYPE_CODE_PTR && resolved->code() != TYPE_CODE_REF) break;
    working = value_ind(working);
    if (check_typedef(working->type)->code() != TYPE_CODE_FUNC) working = coerce_array(working);
  }
  type *aggregate = check_typedef(working->type);
  if (!aggregate->is_struct_or_union())
    error(_("Attempt to extract a component of a value that is not a struct or union"));
  // An unnamed class gives an empty name and no separator, so messages show "f" and not "::f".
  const char *class_name = aggregate->name() ? aggregate->name() : "";
  const char *separator = *class_name ? "::" : "";

  method_list found = find_method_list(aggregate, name);
  if (!found.group || found.group->fn_fields.empty())
    error(_("Couldn't find method %s%s%s"), class_name, separator, c_str(name));

  int champion = -1, ambiguity = 0;
  rank_vector champion_ranks;
  for (size_t i = 0; i < found.group->fn_fields.size(); ++i) {
    const fn_field &method = found.group->fn_fields[i];
    // For a static method the leading object argument is left out of the ranking. The min keeps
    // subspan within bounds when there are no arguments at all.
    const size_t skip = method.is_static() ? 1 : 0;
    rank_vector ranks =
        rank_function(method.type->fields(), arguments.subspan(std::min(skip, arguments.size())));
    if (overload_debug) {
      fprintf_filtered(zox_stderr, "Overloaded method instance %s, # of parms %d\n",
                       method.physname ? method.physname : "", method.type->nfields());
      for (size_t r = 0; r < ranks.size(); ++r)
        fprintf_filtered(zox_stderr, "...Badness @ %d : %d\n", static_cast<int>(r), ranks[r]);
    }
    if (champion < 0) {
      champion = static_cast<int>(i);
      champion_ranks = std::move(ranks);
    } else {
      // The index alone identifies a method, so nothing further has to be taken over.
      note_candidate(ranks, champion_ranks, champion, ambiguity, static_cast<int>(i), [] {});
    }
    if (overload_debug)
      fprintf_filtered(zox_stderr, "Overload resolution champion is %d, ambiguous? %d\n", champion,
                       ambiguity);
  }
  // The champion is at least 0 here, because an empty group was rejected above.
  const fn_field &chosen = found.group->fn_fields[champion];
  switch (classify(champion_ranks, arguments.size(), chosen.is_static() ? 1 : 0)) {
  case match_class::incompatible:
    error(_("Cannot resolve method %s%s%s to any overloaded instance"), class_name, separator,
          c_str(name));
  case match_class::non_standard:
    warning(_("Using non-standard conversion to match method %s%s%s to supplied arguments"),
            class_name, separator, c_str(name));
    break;
  case match_class::standard: break;
  }
  // The chosen entry belongs to the owner's group, so the owner is passed and not the class of the
  // object.
  value *function = dispatch == method_dispatch::direct
                        ? value_fn_field(working, chosen, found.owner)
                        : value_method(working, chosen, found.owner);
  object = working;
  return {function, chosen.is_static()};
}

void _initialize_valops() {
  // The finders above do not test this setting, so a caller that wants it obeyed must do so before
  // calling them.
  add_setshow_boolean_cmd(
      "overload-resolution", class_support, overload_resolution, setlist, showlist,
      {.set_doc = _("Set overload resolution in evaluating C++ functions."),
       .show_doc = _("Show overload resolution in evaluating C++ functions."),
       .shown_as = _("Overload resolution in evaluating C++ functions is %s.\n")});
}
