// The values that outlive a command: the numbered history, and the convenience variables and
// functions that expressions name with a '$'.  A variable, once made, lives for ever.

#pragma once

#include <functional>

#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

/// Answers the value's history number.
int record_latest_value(value *shown);
/// A copy of an entry; 0 is the newest, and negative numbers count back from it.
value *access_value_history(int number);
/// The command "show values".
void show_values(std::string_view args, bool from_tty);

/// Names are without the '$'.  The first makes a void variable if there is none.
internalvar *lookup_internalvar(std::string_view name);
internalvar *lookup_only_internalvar(std::string_view name);
/// A variable whose value is made afresh whenever it is read.
internalvar *create_internalvar_type_lazy(std::string_view name,
                                          std::function<value *(zoxarch *)> make);

/// Consulted before a variable's own contents are read: a variable that lives elsewhere under the
/// same name (a trace state variable in the tracing agent) answers for it; null declines.
extern value *(*internalvar_value_hook)(zoxarch *arch, std::string_view name);

const char *internalvar_name(const internalvar *variable);
bool internalvar_is_void(const internalvar *variable);
value *value_of_internalvar(zoxarch *arch, internalvar *variable);
/// Nothing unless it holds a plain integer.
std::optional<LONGEST> get_internalvar_integer(const internalvar *variable);

void set_internalvar(internalvar *variable, value *contents);
void set_internalvar_integer(internalvar *variable, LONGEST number);
void set_internalvar_string(internalvar *variable, std::string_view text);
void set_internalvar_component(internalvar *variable, LONGEST offset, int bitpos, int bitsize,
                               value *part);
void clear_internalvar(internalvar *variable);

using internal_function_handler = std::function<value *(zoxarch *arch, const language_defn *lang,
                                                        std::span<value *const> arguments)>;

void add_internal_function(std::string_view name, std::string_view doc,
                           internal_function_handler handler);
value *call_internal_function(zoxarch *arch, const language_defn *lang, value *function,
                              std::span<value *const> arguments);
const char *value_internal_function_name(value *function);

/// Gives every stored value types of its own in place of those that are about to go with `file`.
void preserve_values(objfile *file);
void preserve_one_value(value *kept, objfile *file, copied_types &copies);

/// Installed by the scripting layer, which stores values too.
extern void (*preserve_script_values_hook)(objfile *file, copied_types &copies);

/// The history's share of `preserve_values`.
void preserve_value_history(objfile *file, copied_types &copies);
