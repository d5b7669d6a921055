// What Objective-C asks of the program's run time: selectors, classes and string objects made
// by calling its functions, and the method that a message dispatcher is about to run, found by
// walking the run time's class records in memory.

#include <vector>

#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/frame/frame.h"
#include "zox/lang/language.h"
#include "zox/lang/objc/objc_lang.h"
#include "zox/output/printing.h"
#include "zox/readers/complaints.h"
#include "zox/run/infcall.h"
#include "zox/run/infrun.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"
#include "zox/value/operations.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

namespace {

/// Beyond these a chain of records in memory is taken to be damaged.
constexpr int max_superclasses = 4096;
constexpr int max_method_lists = 65536;

bool has_minimal_symbol(const char *name) {
  return lookup_minimal_symbol(name, nullptr, nullptr) != nullptr;
}

/// A copy of the text in the program, as a `char *` value.
value *string_in_program(zoxarch *arch, std::string_view text) {
  std::vector<zox_byte> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return value_coerce_array(value_string(byte_span(bytes), builtin_type(arch)->bt_char));
}

value *string_in_program(zoxarch *arch, byte_span bytes) {
  return value_coerce_array(value_string(bytes, builtin_type(arch)->bt_char));
}

LONGEST call_by_name(const char *function, std::span<value *const> arguments) {
  value *callee = find_function_in_inferior(function).function;
  return value_as_long(call_function_by_hand(callee, arguments));
}

/// A word of the run time's records: 32 bits that stand for a sign-extended address.
CORE_ADDR read_word(zoxarch *arch, CORE_ADDR address) {
  ULONGEST word = read_memory_unsigned_integer(address, 4, zoxarch_byte_order(arch));
  return static_cast<CORE_ADDR>(static_cast<LONGEST>(static_cast<int32_t>(word)));
}

CORE_ADDR word_as_address(CORE_ADDR word) {
  return static_cast<CORE_ADDR>(static_cast<LONGEST>(static_cast<int32_t>(word)));
}

/// The implementation of the selector in the class or the nearest superclass that has one.
CORE_ADDR find_implementation_from_class(zoxarch *arch, CORE_ADDR class_address,
                                         CORE_ADDR selector) {
  selector = word_as_address(selector);
  for (int depth = 0; class_address != 0 && depth < max_superclasses; ++depth) {
    CORE_ADDR superclass = read_word(arch, class_address + 4);
    CORE_ADDR lists = read_word(arch, class_address + 28);
    for (int n = 0; n < max_method_lists; ++n) {
      poll_quit();
      CORE_ADDR list = read_word(arch, lists + 4 * n);
      if (list == 0) break;
      for (ULONGEST i = 0; i < read_memory_unsigned_integer(list + 4, 4, zoxarch_byte_order(arch));
           ++i) {
        poll_quit();
        CORE_ADDR method = list + 8 + 12 * i;
        if (read_word(arch, method) == selector) return read_word(arch, method + 8);
      }
    }
    class_address = superclass;
  }
  return 0;
}

struct dispatch_arguments {
  int receiver;
  int selector;
  bool through_super;
};

/// The method that a call of a dispatcher in the current frame will run, or 0.
CORE_ADDR resolve_dispatch(const dispatch_arguments &arguments) {
  frame_info *frame = get_current_frame();
  zoxarch *arch = get_frame_arch(frame);
  if (!zoxarch_fetch_pointer_argument_p(arch))
    error(_("The arguments of a function call cannot be found on this architecture."));
  type *function_pointer = builtin_type(arch)->bt_code_pointer;
  CORE_ADDR receiver =
      zoxarch_fetch_pointer_argument(arch, frame, arguments.receiver, function_pointer);
  CORE_ADDR selector =
      zoxarch_fetch_pointer_argument(arch, frame, arguments.selector, function_pointer);
  CORE_ADDR class_address;
  if (arguments.through_super) {
    // A record of the receiver and the class to start from.
    class_address = read_word(arch, receiver + 4);
    if (class_address == 0) return 0;
  } else {
    if (receiver == 0) return 0;
    class_address = read_word(arch, receiver);
    if (class_address == 0) return 0;
  }
  return find_implementation_from_class(arch, class_address, selector);
}

struct dispatcher {
  const char *name;
  std::optional<dispatch_arguments> arguments;  ///< None: it reaches no method.
};

const dispatcher methcalls[] = {
    {"_objc_msgSend", dispatch_arguments{0, 1, false}},
    {"_objc_msgSend_stret", dispatch_arguments{1, 2, false}},
    {"_objc_msgSendSuper", dispatch_arguments{0, 1, true}},
    {"_objc_msgSendSuper_stret", dispatch_arguments{1, 2, true}},
    {"_objc_getClass", std::nullopt},
    {"_objc_getMetaClass", std::nullopt},
};

struct address_range {
  CORE_ADDR begin = 0, end = 0;
};

/// From the routine's symbol to the next symbol at another address.
address_range routine_range(const char *name) {
  minimal_symbol *found = lookup_minimal_symbol(name, nullptr, nullptr);
  if (!found && name[0] == '_') found = lookup_minimal_symbol(name + 1, nullptr, nullptr);
  if (!found) return {};
  address_range range{msymbol_address(found), 0};
  objfile *file = msymbol_objfile(found);
  for (minimal_symbol *next = found + 1;
       next < file->msymbols + file->minimal_symbol_count && next->ginfo.name; ++next) {
    if (msymbol_address(next) != range.begin) {
      range.end = msymbol_address(next);
      break;
    }
  }
  return range;
}

}  // namespace

LONGEST lookup_child_selector(zoxarch *arch, std::string_view selector) {
  if (!target_has_execution_1()) return 0;
  const char *function = has_minimal_symbol("sel_getUid")        ? "sel_getUid"
                         : has_minimal_symbol("sel_get_any_uid") ? "sel_get_any_uid"
                                                                 : nullptr;
  if (!function) {
    complaint(&symfile_complaints, _("no way to lookup Objective-C selectors"));
    return 0;
  }
  value *name = string_in_program(arch, selector);
  return call_by_name(function, std::span<value *const>(&name, 1));
}

CORE_ADDR lookup_objc_class(zoxarch *arch, std::string_view class_name) {
  if (!target_has_execution_1()) return 0;
  const char *function = has_minimal_symbol("objc_lookUpClass")    ? "objc_lookUpClass"
                         : has_minimal_symbol("objc_lookup_class") ? "objc_lookup_class"
                                                                   : nullptr;
  if (!function) {
    complaint(&symfile_complaints, _("no way to lookup Objective-C classes"));
    return 0;
  }
  value *name = string_in_program(arch, class_name);
  return static_cast<CORE_ADDR>(call_by_name(function, std::span<value *const>(&name, 1)));
}

value *value_nsstring(zoxarch *arch, byte_span bytes) {
  if (!target_has_execution_1()) error(_("A string object can only be made by a running program."));
  value *text = string_in_program(arch, bytes);
  value *made;
  if (has_minimal_symbol("_NSNewStringFromCString")) {
    made = call_function_by_hand(find_function_in_inferior("_NSNewStringFromCString").function,
                                 std::span<value *const>(&text, 1));
  } else if (has_minimal_symbol("istr")) {
    made = call_function_by_hand(find_function_in_inferior("istr").function,
                                 std::span<value *const>(&text, 1));
  } else if (has_minimal_symbol("+[NSString stringWithCString:]")) {
    type *long_type = builtin_type(arch)->bt_long;
    value *arguments[] = {
        value_from_longest(long_type, static_cast<LONGEST>(lookup_objc_class(arch, "NSString"))),
        value_from_longest(long_type, lookup_child_selector(arch, "stringWithCString:")),
        text,
    };
    made = call_function_by_hand(
        find_function_in_inferior("+[NSString stringWithCString:]").function, arguments);
  } else {
    error(_("NSString: internal error -- no way to create new NSString"));
  }
  type *string_type = lookup_struct_typedef("NSString", nullptr, true);
  if (!string_type) string_type = lookup_struct_typedef("NXString", nullptr, true);
  made = value_copy(made);
  made->type = string_type ? lookup_pointer_type(string_type) : builtin_type(arch)->bt_data_pointer;
  return made;
}

type *lookup_struct_typedef(std::string_view name, const block *scope, bool no_error) {
  symbol *found = lookup_symbol(name, scope, STRUCT_DOMAIN, nullptr);
  std::string text(name);
  if (!found) {
    if (no_error) return nullptr;
    error(_("No struct type named %s."), text.c_str());
  }
  if (check_typedef(found->type)->code() != TYPE_CODE_STRUCT) {
    if (no_error) return nullptr;
    error(_("This context has class, union or enum %s, not a struct."), text.c_str());
  }
  return found->type;
}

objc_msgcall find_objc_msgcall(CORE_ADDR pc) {
  objc_msgcall answer;
  for (const dispatcher &row : methcalls) {
    address_range range = routine_range(row.name);
    if (pc < range.begin || pc >= range.end) continue;
    answer.in_dispatcher = true;
    if (!row.arguments) return answer;
    try {
      answer.method = resolve_dispatch(*row.arguments);
    } catch (const exception_record &e) {
      fprintf_filtered(zox_stderr,
                       _("Unable to determine target of Objective-C method call (ignoring):\n"));
      fprintf_filtered(zox_stderr, "%s\n", e.what());
      answer.method = 0;
    }
    return answer;
  }
  return answer;
}

CORE_ADDR objc_skip_trampoline(frame_info *frame, CORE_ADDR stop_pc) {
  zoxarch *arch = get_frame_arch(frame);
  CORE_ADDR real_stop = zoxarch_skip_trampoline_code(arch, frame, stop_pc);
  objc_msgcall call = find_objc_msgcall(real_stop ? real_stop : stop_pc);
  if (call.method == 0) return real_stop;
  CORE_ADDR beyond = zoxarch_skip_trampoline_code(arch, frame, call.method);
  return beyond ? beyond : call.method;
}
