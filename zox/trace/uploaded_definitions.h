// Tracepoint and trace state variable definitions as a target or a trace file reports them, and
// their merging into the local ones: a target may trace already when the debugger connects, and a
// trace file carries the definitions its frames were made by.

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zox/base/defs.h"

struct uploaded_tp {
  int number = 0;  ///< On the target.
  int type = 0;    ///< `bp_tracepoint` or `bp_fast_tracepoint`.
  ULONGEST addr = 0;
  int enabled = 0;
  int step = 0;
  int pass = 0;
  int orig_size = 0;
  std::string cond;  ///< Bytecode as hexadecimal text; empty for none.
  std::vector<std::string> actions;
  std::vector<std::string> step_actions;
  std::unique_ptr<uploaded_tp> next;
};

struct uploaded_tsv {
  std::string name;
  int number = 0;
  LONGEST initial_value = 0;
  int builtin = 0;
  std::unique_ptr<uploaded_tsv> next;
};

/// The pieces a record keeps of each kind; more are dropped.
inline constexpr std::size_t max_uploaded_pieces = 100;

/// One "T", "A" or "S" piece, into the record of its number and address.
void parse_tracepoint_definition(std::string_view text, uploaded_tp **list);
/// "number:initial:builtin:hex-name".
void parse_tsv_definition(std::string_view text, uploaded_tsv **list);
uploaded_tp *get_uploaded_tp(int number, ULONGEST address, uploaded_tp **list);
uploaded_tsv *get_uploaded_tsv(int number, uploaded_tsv **list);
void free_uploaded_tps(uploaded_tp **list);
void free_uploaded_tsvs(uploaded_tsv **list);

/// Both free the list.
void merge_uploaded_tracepoints(uploaded_tp **list);
void merge_uploaded_trace_state_variables(uploaded_tsv **list);
