// Writing a model as declarations or as tag lines.

#include "tandriks/debug_info/debug_info.h"
#include "tandriks/debug_info/tag_printer.h"

// Picks one of two printers and drives it over the model with debug_write; only tag lines need a
// header and the file, symbols and demangler.
bool print_debugging_info(FILE *stream, debug_handle &model, quv *file, quv_symbol_table symbols,
                          symbol_demangler demangler, bool tag_lines) {
  if (tag_lines) {
    tg_handle printer(stream, file, symbols, demangler);
    printer.write_header();
    return debug_write(model, printer);
  }
  pr_handle printer(stream);
  return debug_write(model, printer);
}
