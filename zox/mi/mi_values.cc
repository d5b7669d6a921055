#include "zox/mi/mi_values.h"

#include "zox/base/errors.h"
#include "zox/frame/register_values.h"
#include "zox/lang/language.h"
#include "zox/output/ui_out.h"
#include "zox/symtab/symtab.h"
#include "zox/value/printing.h"

const char mi_no_values[] = "--no-values";
const char mi_all_values[] = "--all-values";
const char mi_simple_values[] = "--simple-values";

namespace {

std::optional<mi_print_values> print_values_of(std::string_view text) {
  if (text == "0" || text == mi_no_values) return PRINT_NO_VALUES;
  if (text == "1" || text == mi_all_values) return PRINT_ALL_VALUES;
  if (text == "2" || text == mi_simple_values) return PRINT_SIMPLE_VALUES;
  return std::nullopt;
}

}  // namespace

mi_print_values parse_print_values(std::string_view text) {
  if (std::optional<mi_print_values> mode = print_values_of(text)) return *mode;
  error(_("Unknown value for PRINT_VALUES: must be: 0 or \"%s\", 1 or \"%s\", 2 or \"%s\""),
        mi_no_values, mi_all_values, mi_simple_values);
}

mi_print_values mi_parse_values_option(std::string_view text) {
  if (std::optional<mi_print_values> mode = print_values_of(text)) return *mode;
  error(_("Unknown value for PRINT_VALUES\nMust be: 0 or \"%s\", 1 or \"%s\", 2 or \"%s\""),
        mi_no_values, mi_all_values, mi_simple_values);
}

bool is_aggregate(type *of) {
  const type *real = check_typedef(of);
  return real->code() == TYPE_CODE_ARRAY || real->code() == TYPE_CODE_STRUCT ||
         real->code() == TYPE_CODE_UNION;
}

void print_symbol_value_field(symbol *sym, frame_info *frame) {
  value *contents = read_var_value(sym, frame);
  value_print_options options = get_raw_print_options();
  options.deref_references = true;
  mem_file stream;
  common_val_print(contents, &stream, 0, options, language_def(sym->ginfo.language));
  ui_out_field_stream(uiout, "value", stream);
}
