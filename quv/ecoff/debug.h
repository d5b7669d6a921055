// Building and writing ".mdebug" sections.
//
// Two producers write them: the assembler, which builds one object's local tables itself and then
// adds its external symbols and writes the lot (`quv_ecoff_debug_externals`,
// `quv_ecoff_debug_size`, `quv_ecoff_write_debug`), and the final link, which merges the tables of
// all its inputs. The link copies no table data while it accumulates: it lists the pieces of the
// inputs' sections and of memory that make up each output table, and copies them only when the
// section is written. The section's tables follow the symbolic header in one fixed order, each
// aligned to the width's table alignment, and the header holds their absolute file positions.
#pragma once

#include <memory>

#include "pallum/function_ref.h"
#include "quv/ecoff/records.h"

/// The accumulation of a link's inputs into its output's tables.
struct ecoff_accumulator;
struct ecoff_accumulator_deleter {
  void operator()(ecoff_accumulator *handle) const;
};
using ecoff_accumulator_ptr = std::unique_ptr<ecoff_accumulator, ecoff_accumulator_deleter>;

/// Starts accumulating into `output_info`, whose header the caller has set to its magic and zero
/// counts. Null with the memory-exhausted error on failure.
ecoff_accumulator_ptr quv_ecoff_debug_init(quv *output, ecoff_debug_info &output_info,
                                           const ecoff_debug_swap &output_swap,
                                           quv_link_info &info);

/// Ends an accumulation, releasing its lists and tables.
void quv_ecoff_debug_free(ecoff_accumulator_ptr handle, quv *output, ecoff_debug_info &output_info,
                          const ecoff_debug_swap &output_swap, quv_link_info &info);

/// Adds the tables of one input. `input_info` gets the file-index map. False on failure, with the
/// library's error set: a table that an input's file descriptor points into is too short.
bool quv_ecoff_debug_accumulate(ecoff_accumulator &handle, quv *output,
                                ecoff_debug_info &output_info, const ecoff_debug_swap &output_swap,
                                quv *input, ecoff_debug_info &input_info,
                                const ecoff_debug_swap &input_swap, quv_link_info &info);

/// Adds an input without ECOFF information as one file descriptor holding its local symbols.
bool quv_ecoff_debug_accumulate_other(ecoff_accumulator &handle, quv *output,
                                      ecoff_debug_info &output_info,
                                      const ecoff_debug_swap &output_swap, quv *input,
                                      quv_link_info &info);

/// Fills an external record for a symbol, or answers false to leave the symbol out.
using ecoff_get_extr_fn = function_ref<bool(quv_symbol *symbol, ecoff_ext &record)>;
/// Learns the external index that a symbol received.
using ecoff_set_index_fn = function_ref<void(quv_symbol *symbol, quv_size_type index)>;

/// Adds the output symbols of `file` as external symbols. `set_index` may be empty.
bool quv_ecoff_debug_externals(quv *file, ecoff_debug_info &info, const ecoff_debug_swap &swap,
                               bool relocatable, ecoff_get_extr_fn get_extr,
                               ecoff_set_index_fn set_index);

/// Appends one external symbol named `name`; its string index is set here.
bool quv_ecoff_debug_one_external(quv *file, ecoff_debug_info &info, const ecoff_debug_swap &swap,
                                  const char *name, ecoff_ext &record);

/// Aligns the tables and answers the size of the section.
quv_size_type quv_ecoff_debug_size(quv *file, ecoff_debug_info &info, const ecoff_debug_swap &swap);

/// Writes the whole section from the tables in `info`, starting at file position `where`.
bool quv_ecoff_write_debug(quv *file, ecoff_debug_info &info, const ecoff_debug_swap &swap,
                           file_ptr where);

/// Writes an accumulated section at file position `where`.
bool quv_ecoff_write_accumulated_debug(ecoff_accumulator &handle, quv *output,
                                       ecoff_debug_info &output_info,
                                       const ecoff_debug_swap &output_swap, quv_link_info &info,
                                       file_ptr where);

/// Copy the accumulated procedure descriptors or local symbols into `buffer`, which has room for
/// them, reading what still lies in the inputs.
bool _quv_ecoff_get_accumulated_pdr(ecoff_accumulator &handle, mutable_byte_span buffer);
bool _quv_ecoff_get_accumulated_sym(ecoff_accumulator &handle, mutable_byte_span buffer);
/// Writes the local strings of a final link: a 0 byte, then each string with its 0.
bool _quv_ecoff_get_accumulated_ss(ecoff_accumulator &handle, mutable_byte_span buffer);
