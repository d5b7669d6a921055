// Evaluation of script expressions, and the state that it shares with the sizing passes.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>

#include "jov/script/expression.h"

struct lang_statement;

enum class link_phase {
  first,       ///< scripts are being read: only constants have a value
  mark,        ///< a trial sizing that finds the empty output sections
  allocating,  ///< sections are being given addresses
  final,       ///< every address is known
};

/// How far the sizing has come with DATA_SEGMENT_ALIGN, _RELRO_END and _END. The first pass notes
/// where they lie; a second, in one of the adjust phases, moves the data segment.
enum class data_segment_phase { none, align_seen, relro_seen, end_seen, relro_adjust, adjust };

enum class relro_marker { none, start, end };

struct data_segment_state {
  data_segment_phase phase = data_segment_phase::none;
  std::uint64_t base = 0;
  std::uint64_t min_base = 0;
  std::uint64_t relro_end = 0;
  std::uint64_t end = 0;
  std::uint64_t pagesize = 0;
  std::uint64_t maxpagesize = 0;
  relro_marker marker = relro_marker::none;  ///< which built-in was evaluated last
  lang_statement *relro_start_stat = nullptr;
  lang_statement *relro_end_stat = nullptr;
};

struct evaluation_state {
  link_phase phase = link_phase::first;
  data_segment_state dataseg;
  /// Counts the walks over the statements; DEFINED sees only assignments of the current one.
  int statement_iteration = 0;
  /// Set for the last walk only, so that ASSERT does not judge a layout that is still changing.
  bool check_assertions = false;
};
extern evaluation_state expld;

/// A start address given by -Ttext and its kin, for SEGMENT_START.
struct segment_start {
  std::string name;
  std::uint64_t value = 0;
  bool used = false;
};
extern std::list<segment_start> segment_starts;

struct exp_value {
  std::uint64_t value = 0;
  quv_section *section = nullptr;  ///< an output section or the absolute section; null when invalid
  std::string_view digits;         ///< of a number written with "0x"

  bool valid() const { return section != nullptr; }
  std::uint64_t absolute() const;
};

/// Evaluates inside an output section (or the absolute section); assignments to "." change `dot`.
exp_value exp_fold_tree(exp_tree *tree, quv_section *current_section, std::uint64_t &dot);
exp_value exp_fold_tree_no_dot(exp_tree *tree);
/// As exp_fold_tree, but a symbol or section that does not exist just makes the value invalid.
exp_value exp_fold_tree_leniently(exp_tree *tree, quv_section *current_section, std::uint64_t dot);

// The value of a tree that must be constant by now; `what` names it in the fatal message when it is
// not. No tree gives the default.

std::uint64_t exp_get_vma(exp_tree *tree, std::uint64_t default_value, const char *what);
int exp_get_value_int(exp_tree *tree, int default_value, const char *what);
std::uint64_t exp_get_abs_int(exp_tree *tree, std::uint64_t default_value, const char *what);
const fill_type *exp_get_fill(exp_tree *tree, const char *what);

/// Rounds up to a multiple of `alignment`, which need not be a power of two.
constexpr std::uint64_t align_n(std::uint64_t value, std::uint64_t alignment) {
  return alignment < 2 ? value : (value + alignment - 1) / alignment * alignment;
}
