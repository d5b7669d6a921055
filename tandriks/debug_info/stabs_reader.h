// Turning stabs into the debugging-information model: one state per file, fed every stab in order.
//
// Type numbers index slot tables, one per type file (file 0 is the unit itself, the others come
// from included headers). A reference to a number not yet defined becomes an INDIRECT type over
// its slot, which the later definition fills; so slots never move, and old tables outlive their
// unit.

#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "quv/core/types.h"
#include "tandriks/debug_info/model.h"

struct stab_type_number {
  int file = 0;
  int index = 0;
};

class stabs_state {
public:
  stabs_state(debug_handle &model, quv *file, bool sections, quv_symbol_table symbols);

  /// Handles one stab; false, after a message, when reading must stop.
  bool parse_stab(int type, int desc, uint64_t value, const char *string);
  /// Ends what is still open and settles the tags that were never defined.
  bool finish_stab();

  // What the type parser uses.
  debug_type *stab_find_slot(stab_type_number number);
  debug_type stab_find_type(stab_type_number number);
  bool stab_record_type(stab_type_number number, debug_type type);
  debug_type stab_find_tagged_type(std::string_view name, debug_type_kind kind);
  /// A copy that lives as long as the model, which holds names by reference.
  const char *save(std::string_view text);

  debug_handle &model;
  bool self_crossref = false;
  int depth = 0;

private:
  /// The slots live in the model, since its INDIRECT types keep their addresses.
  struct slot_table {
    std::vector<std::array<debug_type, 16> *> blocks;
  };
  struct include_file {
    std::string name;
    uint64_t value;
    int file_number;
    slot_table *table;
  };
  struct undefined_tag {
    const char *name;
    debug_type_kind kind;
    debug_type *slot;
    debug_type indirect;
  };
  struct pending_variable {
    const char *name;
    debug_type type;
    debug_var_kind kind;
    uint64_t value;
  };

  bool start_unit();
  bool end_function(uint64_t address);
  bool stab_emit_pending_vars();
  bool stab_record_variable(const char *name, debug_type type, debug_var_kind kind, uint64_t value);
  bool parse_symbol(int type, int desc, uint64_t value, const char *string);
  debug_type xcoff_type(int index);
  uint64_t global_value(const char *name, uint64_t value);
  void add_type_file(slot_table *table);

  quv *file_;
  bool sections_;
  quv_symbol_table symbols_;
  std::string pending_unit_;
  bool have_pending_unit_ = false;
  uint64_t pending_unit_value_ = 0;
  uint64_t file_start_offset_ = 0;
  uint64_t function_start_offset_ = 0;
  int compiler_marker_ = 0;
  bool n_opt_ = false;
  const char *main_filename_ = "";
  std::vector<include_file *> include_stack_;
  std::deque<include_file> includes_;  ///< Every N_BINCL, oldest first.
  bool within_function_ = false;
  uint64_t function_end_ = ~uint64_t{0};
  int block_depth_ = 0;
  std::vector<pending_variable> pending_;  ///< Newest last.
  std::deque<slot_table> tables_;          ///< Every table made; none moves.
  std::vector<slot_table *> files_;        ///< The current unit's type files.
  std::array<debug_type, 34> xcoff_types_{};
  std::vector<undefined_tag> undefined_tags_;  ///< Newest last.
};

/// Reports a stab that cannot be read.
void bad_stab(const char *string);
void warn_stab(const char *string, const char *warning);

/// Reads one type description at `p`, advancing it; none after a report. When `slot` is given and
/// the type is defined with a valid number, it receives that number's slot.
debug_type parse_stab_type(stabs_state &state, const char *type_name, const char *&p,
                           debug_type **slot);
bool parse_stab_type_number(const char *&p, stab_type_number &number);

/// What a stub method variant lacks: its linkage name and its type with the argument list.
struct stub_method {
  const char *physname;
  debug_type type;
};

/// Derives them from the variant's mangled argument text and its class's tag; nothing after a
/// report.
std::optional<stub_method> parse_stab_argtypes(stabs_state &state, debug_type class_type,
                                               const char *field_name, const char *tag_name,
                                               debug_type return_type, const char *argtypes,
                                               bool constp, bool volatilep);
uint64_t parse_number(const char *&p, bool *overflow);
