// Calling functions in the debugged program: a dummy frame on the program's stack, a breakpoint
// at the return address, and a run until it is hit.

#include "zox/run/infcall.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "zox/arch/regcache.h"
#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/exceptions.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/breakpoint/watchpoint.h"
#include "zox/cli/settings.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/frame/special_frames.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/infrun.h"
#include "zox/run/progspace.h"
#include "zox/run/thread.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/symtab.h"
#include "zox/target/target.h"
#include "zox/value/operations.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

// Evaluates a call written in an expression by making the debugged program run it. The current
// thread's state is saved, stack space is laid out below or above the live stack, arguments are
// converted and pushed, and the program runs until the breakpoint at the return address is hit.
// The saved state passes from a guard object to the dummy frame and a local status handle, so each
// way of stopping must either restore that status or discard it. The boolean settings registered
// at the end steer argument promotion and what happens when the call stops early.
bool unwind_on_signal_p;
bool unwind_on_terminating_exception_p = true;

namespace {

bool coerce_float_to_double_p = true;

// Must match the numbers zoxarch_call_dummy_location returns; the switch in call_function_by_hand
// treats a value outside these three as an internal error.
enum call_dummy_place : int { ON_STACK = 1, AT_ENTRY_POINT = 4, AT_SYMBOL = 5 };

// Names the callee for error messages: the full symbol first, then the linker-level symbol, then
// the bare address, so that 0x401000 without symbols reads "at 0x401000".
std::string get_function_name(CORE_ADDR address) {
  if (symbol *function = find_pc_function(address)) return symbol_print_name(function);
  if (minimal_symbol *msymbol = lookup_minimal_symbol_by_pc(address)) {
    return msymbol_linkage_name(msymbol);
  }
  return string_printf("at 0x%s", phex_nz(address));
}

/// The argument as the called function receives it.
value *coerce_argument(zoxarch *arch, value *argument, type *parameter, bool prototyped) {
  const builtin_type_set *builtins = builtin_type(arch);
  argument = value_coerce_to_target(argument);
  // Without a declared parameter (an extra argument, or a function of unknown type) the argument's
  // own type decides the conversion.
  type *wanted = check_typedef(parameter ? parameter : value_type(argument));
  type *target = wanted;
  switch (wanted->code()) {
  // An argument that is already a reference is only recast, as a pointer would be. Anything else
  // is first cast to the referred-to type, and then a reference to that result is passed.
  case TYPE_CODE_REF:
    if (check_typedef(value_type(argument))->code() == TYPE_CODE_REF) {
      return value_cast_pointers(parameter, argument);
    }
    return value_ref(value_cast(wanted->target_type(), argument));
  case TYPE_CODE_INT:
  case TYPE_CODE_CHAR:
  case TYPE_CODE_BOOL:
  case TYPE_CODE_ENUM:
    // Integer promotion applies with or without a prototype: a 1-byte char or 2-byte short goes
    // out as a 4-byte int, while an 8-byte integer keeps its type.
    if (wanted->length < builtins->bt_int->length) target = builtins->bt_int;
    break;
  case TYPE_CODE_FLT:
    // With an 8-byte double, a 4-byte float widens to double, a 16-byte type becomes long double,
    // and an 8-byte type stays as it is. A prototyped callee gets the declared type unchanged.
    if (!prototyped && coerce_float_to_double_p) {
      if (wanted->length < builtins->bt_double->length) target = builtins->bt_double;
      if (wanted->length > builtins->bt_double->length) target = builtins->bt_long_double;
    }
    break;
  case TYPE_CODE_FUNC: target = lookup_pointer_type(wanted); break;
  case TYPE_CODE_ARRAY:
    // An array decays to a pointer to its element type only where the language works that way.
    // Vector types are left alone because they are passed by value.
    if (current_language->c_style_arrays && !wanted->has(TYPE_FLAG_VECTOR)) {
      target = lookup_pointer_type(wanted->target_type());
    }
    break;
  default: break;
  }
  value *coerced = value_cast(target, argument);
  // Such a class travels as a hidden pointer, so the callee gets the address of the converted
  // value. The check needs the declared parameter; an extra argument is passed as it is.
  if (parameter && language_pass_by_reference(parameter)) coerced = value_addr(coerced);
  return coerced;
}

/// Resumes the program for the call and answers what was thrown, if anything.
exception_record run_inferior_call(thread_info *thread, CORE_ADDR real_pc) {
  // The old flag is kept rather than assumed false, because a call can be made while another call
  // on the same thread is unfinished. The id is copied because the thread object may be gone after
  // the run.
  const bool saved_in_infcall = thread->in_infcall;
  const ptid id = thread->id;
  thread->in_infcall = true;
  clear_proceed_status();
  disable_watchpoints_before_interactive_call_start();
  thread->proceed_to_finish = true;
  // A call always runs to its stop before the expression goes on.
  const std::string target_name = current_target.to_shortname ? current_target.to_shortname : "";
  // Empty means the target cannot run asynchronously, and then there is no mode to put back
  // afterwards. Otherwise it holds the mask that was in force before the call switched it to 0.
  std::optional<int> saved_async_mask;
  if (target_can_async_p()) saved_async_mask = current_target.to_async_mask(0);
  // Errors are caught into a record instead of passing through, so the target mode, the
  // watchpoints and the thread flag below are put back before the caller reports anything.
  exception_record caught = catch_exception(uiout, [&] { proceed(real_pc, TARGET_SIGNAL_0, 0); });
  // A target pushed meanwhile does not get another target's mode.
  if (saved_async_mask && current_target.to_shortname &&
      target_name == current_target.to_shortname) {
    current_target.to_async_mask(*saved_async_mask);
  }
  enable_watchpoints_after_interactive_call_stop();
  // The thread is looked up again by id, since it may have exited during the call; the old pointer
  // must not be used here.
  if (thread_info *still = find_thread_ptid(id)) {
    if (caught) breakpoint_auto_delete(still->stop_bpstat);
    still->in_infcall = saved_in_infcall;
  }
  return caught;
}

/// Undoes the saved status if the call is refused before the program runs.
struct saved_call_state {
  inferior_status_up status;
  inferior_thread_state_up thread_state;
  // Runs on each exit from call_function_by_hand, but does nothing for a member that has been
  // moved out. After the dummy frame takes the thread state and the local handle takes the status,
  // both members are null.
  ~saved_call_state() {
    // A destructor that lets an exception out during unwinding ends the debugger, so a failed
    // restore is swallowed and the error already on its way is the one the user sees.
    try {
      if (thread_state) restore_inferior_thread_state(std::move(thread_state));
      if (status) restore_inferior_status(std::move(status));
    } catch (const exception_record &) {
    }
  }
};

/// The address as a data pointer of the program holds it. The stack arithmetic is done in
/// CORE_ADDR and can leave the ABI's address width (a 32-bit stack pointer just above 0x80000000
/// sign-extended, less a frame); the architecture reads the dummy frame's id back from a register
/// of that width, and the two must agree.
CORE_ADDR in_address_width(zoxarch *arch, CORE_ADDR address) {
  // Writing to a buffer of pointer size and reading back drops the excess bits. With 4-byte
  // pointers, 0xffffffff80000010 less 0x40 is 0xffffffff7fffffd0; four bytes are stored and
  // 0x7fffffd0 comes back.
  type *pointer = builtin_type(arch)->bt_data_pointer;
  std::vector<zox_byte> held(pointer->length);
  store_typed_address(held, pointer, address);
  return extract_typed_address(held, pointer);
}

}  // namespace

// Accepts a function or method, a pointer, or an integer, and rejects everything else with an
// error. The reported return type is null unless the value's type leads to a function;
// call_function_by_hand then assumes int.
CORE_ADDR find_function_addr(value *function, type **return_type) {
  type *ftype = check_typedef(value_type(function));
  zoxarch *arch = get_type_arch(ftype);
  type *value_type_result = nullptr;
  CORE_ADDR address;
  if (ftype->code() == TYPE_CODE_FUNC || ftype->code() == TYPE_CODE_METHOD) {
    address = value_address(function);
    value_type_result = ftype->target_type();
  } else if (ftype->code() == TYPE_CODE_PTR) {
    address = value_as_address(function);
    type *pointed = check_typedef(ftype->target_type());
    if (pointed->code() == TYPE_CODE_FUNC || pointed->code() == TYPE_CODE_METHOD) {
      // On some architectures a function pointer points to a descriptor, not to code, so it is
      // converted to the real entry address. A pointer to anything else is taken as the code
      // address itself.
      address = zoxarch_convert_from_func_ptr_addr(arch, address, &current_target);
      value_type_result = pointed->target_type();
    }
  } else if (ftype->code() == TYPE_CODE_INT) {
    // For a one-byte integer the place where it lives is the function, not its contents: a char at
    // 0x4000 means a call to 0x4000.
    if (ftype->length == 1) {
      address = value_address(function);
    } else if (function->lval == lval_memory) {
      const CORE_ADDR at = value_address(function);
      const CORE_ADDR converted = zoxarch_convert_from_func_ptr_addr(arch, at, &current_target);
      // An integer in memory may be a function descriptor. If conversion changes its address, the
      // result is the entry point; if not, the integer's contents are. One stored at 0x6000
      // holding 0x401000 that converts to 0x6000 again gives 0x401000.
      address = converted != at ? converted : value_as_address(function);
    } else {
      address = value_as_address(function);
    }
  } else {
    error(_("Invalid data type for function to be called."));
  }
  if (return_type) *return_type = value_type_result;
  return address + zoxarch_deprecated_function_start_offset(arch);
}

// Works in a fixed order: checks, save, stack layout, argument conversion, push, breakpoints, run,
// then sorting out how the run ended. The checks come before the save so that a refusal there has
// nothing to undo.
value *call_function_by_hand(value *function, std::span<value *const> given) {
  type *ftype = check_typedef(value_type(function));
  // From here a function pointer is treated as the function it points to, so that its parameter
  // list and prototype flag can be read.
  if (ftype->code() == TYPE_CODE_PTR) ftype = check_typedef(ftype->target_type());
  if (!target_has_execution()) noprocess();
  frame_info *frame = get_current_frame();
  zoxarch *arch = get_frame_arch(frame);
  if (!zoxarch_push_dummy_call_p(arch)) error(_("This target does not support function calls."));

  // Registers and the inferior's status are held here while the call is prepared. An error up to
  // the point where they are moved out puts both back.
  saved_call_state saved{save_inferior_status(), save_inferior_thread_state()};

  // True when address 1 counts as further in than address 2, which means the stack grows towards
  // lower addresses.
  const bool grows_down = zoxarch_inner_than(arch, 1, 2);
  const CORE_ADDR old_sp = get_frame_sp(frame);
  CORE_ADDR sp = old_sp;
  if (zoxarch_frame_align_p(arch)) {
    sp = zoxarch_frame_align(arch, old_sp);
    // Code may keep live data past its stack pointer, in the red zone, so that area is skipped.
    // With 16-byte alignment and a 128-byte red zone, 0x7ffe1008 aligns to 0x7ffe1000 and then
    // becomes 0x7ffe0f80. The assertion holds only if the red zone is a multiple of the alignment.
    const int red_zone = zoxarch_frame_red_zone_size(arch);
    sp = grows_down ? sp - red_zone : sp + red_zone;
    zox_assert(sp == zoxarch_frame_align(arch, sp));
    // With no red zone and an aligned pointer nothing has moved yet, so one alignment step is
    // taken: 0x1000 becomes the alignment of 0xfff, which is 0xff0. The dummy frame thus starts
    // apart from the program's own stack pointer.
    if (sp == old_sp) sp = zoxarch_frame_align(arch, grows_down ? sp - 1 : sp + 1);
    // The program's stack pointer is its own: at the very end of the address space the frame
    // would wrap around, and the call is refused.
    if ((grows_down && sp > old_sp) || (!grows_down && sp < old_sp)) {
      error(_("No room for a function call on the stack: the stack pointer is %s."),
            paddress(arch, old_sp));
    }
  }
  sp = in_address_width(arch, sp);

  type *values_type = nullptr;
  const CORE_ADDR funaddr = find_function_addr(function, &values_type);
  if (!values_type) values_type = builtin_type(arch)->bt_int;
  values_type = check_typedef(values_type);
  const bool lang_struct_return = language_pass_by_reference(values_type);
  // The two forms of returning through memory exclude each other. When the language requires a
  // hidden pointer, it is passed as an ordinary first argument and the architecture is told that
  // the function returns void.
  const bool struct_return = !lang_struct_return && using_struct_return(arch, ftype, values_type);
  type *target_values_type = lang_struct_return ? builtin_type(arch)->bt_void : values_type;

  CORE_ADDR real_pc = funaddr;
  CORE_ADDR bp_addr = 0;
  // A copy, because arguments are converted in place and one may be inserted in front; the
  // caller's span stays untouched.
  std::vector<value *> args(given.begin(), given.end());
  switch (zoxarch_call_dummy_location(arch)) {
  case ON_STACK:
    zox_assert(zoxarch_push_dummy_code_p(arch));
    // Here the call code itself lies on the stack, so the architecture moves the stack pointer and
    // chooses both the address to start at and the return address for the breakpoint. In the other
    // two cases execution starts at the function itself.
    sp = zoxarch_push_dummy_code(arch, sp, funaddr, args.data(), static_cast<int>(args.size()),
                                 target_values_type, &real_pc, &bp_addr, get_current_regcache());
    break;
  case AT_ENTRY_POINT: bp_addr = entry_point_address(); break;
  case AT_SYMBOL:
    // The program may supply a symbol for the return address. Without one, the entry point serves,
    // as it does for AT_ENTRY_POINT.
    if (minimal_symbol *dummy = lookup_minimal_symbol("__CALL_DUMMY_ADDRESS", nullptr, nullptr)) {
      bp_addr = zoxarch_convert_from_func_ptr_addr(arch, msymbol_address(dummy), &current_target);
    } else {
      bp_addr = entry_point_address();
    }
    break;
  default: internal_error(__FILE__, __LINE__, _("bad switch"));
  }

  const int declared = ftype->nfields();
  // More arguments than declared are accepted, for variadic and unprototyped functions; fewer are
  // refused, so the loops below can index every declared parameter.
  if (static_cast<int>(args.size()) < declared) error(_("Too few arguments in function call."));
  if (current_language->convert_actual) {
    for (int i = 0; i < declared; ++i)
      args[i] = current_language->convert_actual(args[i], ftype->fields()[i].type, arch, sp);
  }
  for (int i = static_cast<int>(args.size()) - 1; i >= 0; --i) {
    const bool method = ftype->code() == TYPE_CODE_METHOD;
    const bool prototyped = method || (i < declared && ftype->has(TYPE_FLAG_PROTOTYPED));
    // For a function declared with one parameter and called with three arguments, indices 1 and 2
    // get a null parameter and are promoted by their own types.
    type *parameter = i < declared ? ftype->fields()[i].type : nullptr;
    args[i] = coerce_argument(arch, args[i], parameter, prototyped);
  }

  CORE_ADDR struct_addr = 0;
  if (struct_return || lang_struct_return) {
    const CORE_ADDR length = values_type->length;
    // Reserves room for the returned object. Growing down, 20 bytes below 0x1000 is 0xfec, aligned
    // to 0xfe0, and the object starts there. Growing up, the address is aligned first, the object
    // starts at it, and the pointer then moves past its end.
    if (grows_down) {
      sp -= length;
      if (zoxarch_frame_align_p(arch)) sp = zoxarch_frame_align(arch, sp);
      struct_addr = sp;
    } else {
      if (zoxarch_frame_align_p(arch)) sp = zoxarch_frame_align(arch, sp);
      struct_addr = sp;
      sp += length;
      if (zoxarch_frame_align_p(arch)) sp = zoxarch_frame_align(arch, sp);
    }
  }
  if (lang_struct_return) {
    // Inserted only after the conversion loop: the hidden pointer is no declared parameter, and
    // putting it in earlier would shift every argument against its type.
    args.insert(args.begin(), value_from_pointer(lookup_pointer_type(values_type), struct_addr));
  }

  sp = zoxarch_push_dummy_call(arch, function, get_current_regcache(), bp_addr,
                               static_cast<int>(args.size()), args.data(), sp, struct_return,
                               struct_addr);
  sp = in_address_width(arch, sp);
  // The id joins the final stack pointer and the return address. Since the breakpoint is bound to
  // it, reaching the same address in another frame, such as that of a nested call, does not end
  // this call.
  const frame_id dummy_id = frame_id_build(sp, bp_addr);

  symtab_and_line sal;
  sal.pspace = current_program_space;
  sal.pc = bp_addr;
  breakpoint *dummy_breakpoint = set_momentary_breakpoint(arch, sal, dummy_id, bp_call_dummy);
  dummy_breakpoint->disposition = disp_del;
  breakpoint *terminate_breakpoint = nullptr;
  // If the program has no std::terminate() symbol, the pointer stays null and the test for that
  // stop further down is skipped.
  if (unwind_on_terminating_exception_p) {
    if (minimal_symbol *terminate = lookup_minimal_symbol("std::terminate()", nullptr, nullptr)) {
      terminate_breakpoint =
          set_momentary_breakpoint_at_pc(arch, msymbol_address(terminate), bp_breakpoint);
    }
  }
  struct terminate_cleanup {
    breakpoint *b;
    ~terminate_cleanup() {
      if (b && get_breakpoint(b->number) == b) delete_breakpoint(b);
    }
  } delete_terminate{terminate_breakpoint};

  // From here the dummy frame owns the saved thread state, and popping it undoes the call. The
  // status goes to a local handle, which each path below must pass to a restore or a discard.
  dummy_frame_push(std::move(saved.thread_state), dummy_id);
  inferior_status_up status = std::move(saved.status);

  // Remembered so that a stop reported in a different thread can be told from the end of this
  // call.
  const ptid caller = inferior_ptid;
  const exception_record caught = run_inferior_call(inferior_thread(), real_pc);
  const std::string name = get_function_name(funaddr);
  // Tested first, because the checks below assume that the run came to an ordinary stop. An error
  // is rethrown with its code kept and its text extended; any other reason is passed on as a quit.
  if (caught) {
    discard_inferior_status(std::move(status));
    if (caught.reason == REASON_ERROR) {
      throw_error(caught.error,
                  _("%s\nAn error occurred while in a function called from ZOX.\n"
                    "Evaluation of the expression containing the function\n(%s) will be "
                    "abandoned.\nWhen the function is done executing, ZOX will silently stop."),
                  caught.what(), name.c_str());
    }
    quit();
  }
  // With the process gone there are no registers or frames to go back to, so the status is
  // dropped.
  if (!target_has_execution()) {
    discard_inferior_status(std::move(status));
    error(_("The program being debugged exited while in a function called from ZOX.\n"
            "Evaluation of the expression containing the function\n(%s) will be abandoned."),
          name.c_str());
  }
  if (inferior_ptid != caller) {
    // The dummy frame is left in place, since the calling thread may still be inside the function.
    // The user stays in the thread that stopped.
    discard_inferior_status(std::move(status));
    if (stopped_by_random_signal) {
      error(_("The program received a signal in another thread while\n"
              "making a function call from ZOX.\nEvaluation of the expression containing the "
              "function\n(%s) will be abandoned.\nWhen the function is done executing, ZOX will "
              "silently stop."),
            name.c_str());
    }
    error(_("The program stopped in another thread while making a function call from ZOX.\n"
            "Evaluation of the expression containing the function\n(%s) will be abandoned.\n"
            "When the function is done executing, ZOX will silently stop."),
          name.c_str());
  }
  if (stopped_by_random_signal) {
    if (unwind_on_signal_p) {
      // The frame is popped before the status is restored, so the registers are back at their
      // values from before the call when the rest of the state returns.
      dummy_frame_pop(dummy_id);
      restore_inferior_status(std::move(status));
      error(_("The program being debugged was signaled while in a function called from ZOX.\n"
              "ZOX has restored the context to what it was before the call.\n"
              "To change this behavior use \"set unwindonsignal off\".\n"
              "Evaluation of the expression containing the function\n(%s) will be abandoned."),
            name.c_str());
    }
    discard_inferior_status(std::move(status));
    error(_("The program being debugged was signaled while in a function called from ZOX.\n"
            "ZOX remains in the frame where the signal was received.\n"
            "To change this behavior use \"set unwindonsignal on\".\n"
            "Evaluation of the expression containing the function\n(%s) will be abandoned.\n"
            "When the function is done executing, ZOX will silently stop."),
          name.c_str());
  }
  // The run stopped, but not at the dummy's breakpoint. A stop whose first recorded location is
  // the std::terminate address is undone; any other, such as a user breakpoint inside the
  // function, leaves the user there with the dummy frame still on the stack.
  if (!stop_stack_dummy) {
    thread_info *tp = inferior_thread();
    if (terminate_breakpoint && !tp->stop_bpstat.empty() && tp->stop_bpstat.links[0].location &&
        tp->stop_bpstat.links[0].location->address == terminate_breakpoint->loc->address) {
      dummy_frame_pop(dummy_id);
      restore_inferior_status(std::move(status));
      error(_("The program being debugged entered a std::terminate call, most likely\n"
              "caused by an unhandled C++ exception.  ZOX blocked this call in order\n"
              "to prevent the program from being terminated, and has restored the\n"
              "context to its original state before the call.\n"
              "To change this behaviour use \"set unwind-on-terminating-exception off\".\n"
              "Evaluation of the expression containing the function (%s)\nwill be abandoned."),
            name.c_str());
    }
    discard_inferior_status(std::move(status));
    error(_("The program being debugged stopped while in a function called from ZOX.\n"
            "Evaluation of the expression containing the function\n(%s) will be abandoned.\n"
            "When the function is done executing, ZOX will silently stop."),
          name.c_str());
  }

  regcache_up returned_registers(
      regcache_xmalloc(arch, get_regcache_aspace(get_current_regcache())));
  zox_assert(stop_registers != nullptr);
  // The function's result registers are copied before the saved status is restored, so that
  // restoring cannot disturb them.
  regcache_cpy_no_passthrough(returned_registers.get(), stop_registers.get());
  restore_inferior_status(std::move(status));
  if (lang_struct_return) return value_at(values_type, struct_addr);
  if (check_typedef(target_values_type)->code() == TYPE_CODE_VOID) {
    return allocate_value(values_type);
  }
  // Passing null for the registers and buffers only asks which convention applies. The second
  // call, with the saved registers, fills the new value.
  switch (zoxarch_return_value(arch, ftype, target_values_type, nullptr, nullptr, nullptr)) {
  case RETURN_VALUE_REGISTER_CONVENTION:
  case RETURN_VALUE_ABI_RETURNS_ADDRESS:
  case RETURN_VALUE_ABI_PRESERVES_ADDRESS: {
    value *result = allocate_value(values_type);
    zoxarch_return_value(arch, ftype, values_type, returned_registers.get(),
                         value_contents_raw(result).data(), nullptr);
    return result;
  }
  // The result was written to the space reserved before the call, so it is read from the program's
  // memory at that address.
  case RETURN_VALUE_STRUCT_CONVENTION: return value_at(values_type, struct_addr);
  }
  internal_error(__FILE__, __LINE__, _("retval"));
}

void _initialize_infcall() {
  add_setshow_boolean_cmd(
      "coerce-float-to-double", class_obscure, coerce_float_to_double_p, setlist, showlist,
      {.set_doc = _("Set coercion of floats to doubles when calling functions."),
       .show_doc = _("Show coercion of floats to doubles when calling functions"),
       .help_doc = _("Variables of type float should generally be converted to doubles before\n"
                     "calling an unprototyped function, and left alone when calling a "
                     "prototyped\nfunction.  However, some older debug info formats do not "
                     "provide enough\ninformation to determine that a function is prototyped.  "
                     "If this flag is\nset, ZOX will perform the conversion for a function it "
                     "considers\nunprototyped.\nThe default is to perform the conversion.\n"),
       .shown_as = _("Coercion of floats to doubles when calling functions is %s.\n")});
  // Off until set, because the variable is a namespace-scope bool without an initializer and so
  // starts as false; the two other settings start as true.
  add_setshow_boolean_cmd(
      "unwindonsignal", class_none, unwind_on_signal_p, setlist, showlist,
      {.set_doc = _("Set unwinding of stack if a signal is received while in a call dummy."),
       .show_doc = _("Show unwinding of stack if a signal is received while in a call dummy."),
       .help_doc = _("The unwindonsignal lets the user determine what zox should do if a signal\n"
                     "is received while in a function called from zox (call dummy).  If set, "
                     "zox\nunwinds the stack and restore the context to what as it was before "
                     "the call.\nThe default is to stop in the frame where the signal was "
                     "received."),
       .shown_as = _("Unwinding of stack if a signal is received while in a call dummy is %s.\n")});
  add_setshow_boolean_cmd(
      "unwind-on-terminating-exception", class_none, unwind_on_terminating_exception_p, setlist,
      showlist,
      {.set_doc = _("Set unwinding of stack if std::terminate is called while in call dummy."),
       .show_doc =
           _("Show unwinding of stack if std::terminate() is called while in a call dummy."),
       .help_doc = _("The unwind on terminating exception flag lets the user determine\n"
                     "what zox should do if a std::terminate() call is made from the\n"
                     "default exception handler.  If set, zox unwinds the stack and restores\n"
                     "the context to what it was before the call.  If unset, zox allows the\n"
                     "std::terminate call to proceed.\nThe default is to unwind the frame."),
       .shown_as =
           _("Unwind stack if a C++ exception is unhandled while in a call dummy is %s.\n")});
}
