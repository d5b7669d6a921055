// The architecture vector: everything that differs between target architectures and ABIs, from
// type sizes and register names to how a prologue is skipped and a function called.
//
// Code that needs target knowledge asks the vector of a frame, of an object file, or the target's
// (`target_zoxarch`), never the target itself.  A back end's init function builds a vector with
// `zoxarch_alloc` and the setters; selection verifies it, marks it initialised and keeps it for
// ever, so a pointer to a vector never dangles.  The components are listed once, in
// "zox/arch/components.def".

#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pallum/bytes.h"
#include "zox/base/defs.h"
#include "zox/frame/frame_id.h"
#include "zox/value/types/type.h"

struct quv;
struct quv_arch_info;
struct quv_symbol;
struct disassemble_info;
struct bp_placement;
enum target_signal : int;
struct reggroup;
struct regset;
struct core_regset_section;
struct displaced_step_closure;
struct obj_section;
struct target_desc;
struct tdesc_arch_data;
struct zoxarch_tdep;
struct zoxarch_list;

/// How a function hands back its result.
enum return_value_convention : int {
  RETURN_VALUE_REGISTER_CONVENTION,  ///< In registers.
  RETURN_VALUE_STRUCT_CONVENTION,    ///< In memory; where is not known afterwards.
  RETURN_VALUE_ABI_RETURNS_ADDRESS,  ///< In memory, whose address is returned in a register.
  RETURN_VALUE_ABI_PRESERVES_ADDRESS,
};

/// The query that selects a vector; see `zoxarch_info_init`.
struct zoxarch_info {
  const struct quv_arch_info *quv_arch_info = nullptr;
  std::optional<enum byte_order> byte_order;  ///< Nothing when not known.
  std::optional<enum byte_order> byte_order_for_code;
  quv *aquv = nullptr;
  void *tdep_info = nullptr;
  int osabi = -1;  ///< -1 until determined; 0 is the unknown OS ABI.
  const struct target_desc *target_desc = nullptr;
};

/// A cleared query.
zoxarch_info zoxarch_info_init();
/// Completes a query from the user's settings, the file and the defaults.
void zoxarch_info_fill(zoxarch_info &info);

using zoxarch_init_ftype = zoxarch *(const zoxarch_info &info, zoxarch_list *arches);
using zoxarch_dump_tdep_ftype = void(zoxarch *arch, ui_file *file);

/// The vectors a back end has made, most recently used first.
struct zoxarch_list {
  zoxarch *arch;
  zoxarch_list *next;
};

// Making a vector.

zoxarch *zoxarch_alloc(const zoxarch_info &info, zoxarch_tdep *tdep);
/// Only for a vector that was never initialised.
void zoxarch_free(zoxarch *arch);
/// Zero-filled storage that lives as long as the vector.
void *zoxarch_obstack_zalloc(zoxarch *arch, size_t size);
template <typename T>
T *zoxarch_obstack_new(zoxarch *arch) {
  return new (zoxarch_obstack_zalloc(arch, sizeof(T))) T();
}
/// A NUL-terminated copy that lives as long as the vector.
const char *zoxarch_obstack_copy_string(zoxarch *arch, std::string_view text);
/// Keeps an object with a destructor; it lives as long as the vector.
void zoxarch_keep(zoxarch *arch, std::shared_ptr<void> object);

zoxarch_tdep *zoxarch_tdep(zoxarch *arch);
const quv_arch_info *zoxarch_quv_arch_info(zoxarch *arch);
byte_order zoxarch_byte_order(zoxarch *arch);
byte_order zoxarch_byte_order_for_code(zoxarch *arch);
int zoxarch_osabi(zoxarch *arch);
const target_desc *zoxarch_target_desc(zoxarch *arch);
bool zoxarch_initialized_p(zoxarch *arch);

// The components: `zoxarch_NAME` reads or calls one, `set_zoxarch_NAME` stores it, and for the
// optional ones `zoxarch_NAME_p` says whether it is set.

#define ZOXARCH_WITH_ARCH(...) (zoxarch * arch __VA_OPT__(, ) __VA_ARGS__)
#define ZOXARCH_VALUE(name, type, dflt, pred, unset, form)                                         \
  type zoxarch_##name(zoxarch *arch);                                                              \
  void set_zoxarch_##name(zoxarch *arch, type name);
#define ZOXARCH_FUNCTION(name, result, params, args, dflt, pred)                                   \
  using zoxarch_##name##_ftype = result params;                                                    \
  result zoxarch_##name ZOXARCH_WITH_ARCH params;                                                  \
  void set_zoxarch_##name(zoxarch *arch, zoxarch_##name##_ftype *name);
#define ZOXARCH_METHOD(name, result, params, args, dflt, pred)                                     \
  using zoxarch_##name##_ftype = result ZOXARCH_WITH_ARCH params;                                  \
  result zoxarch_##name ZOXARCH_WITH_ARCH params;                                                  \
  void set_zoxarch_##name(zoxarch *arch, zoxarch_##name##_ftype *name);
#include "zox/arch/components.def"
#undef ZOXARCH_VALUE
#undef ZOXARCH_FUNCTION
#undef ZOXARCH_METHOD

#define ZOXARCH_PREDICATE(name, pred) ZOXARCH_PREDICATE_##pred(name)
#define ZOXARCH_PREDICATE_0(name)
#define ZOXARCH_PREDICATE_1(name) int zoxarch_##name##_p(zoxarch *arch);
#define ZOXARCH_VALUE(name, type, dflt, pred, unset, form) ZOXARCH_PREDICATE(name, pred)
#define ZOXARCH_FUNCTION(name, result, params, args, dflt, pred) ZOXARCH_PREDICATE(name, pred)
#define ZOXARCH_METHOD(name, result, params, args, dflt, pred) ZOXARCH_PREDICATE(name, pred)
#include "zox/arch/components.def"
#undef ZOXARCH_VALUE
#undef ZOXARCH_FUNCTION
#undef ZOXARCH_METHOD
#undef ZOXARCH_PREDICATE_0
#undef ZOXARCH_PREDICATE_1
#undef ZOXARCH_PREDICATE

/// Prints every component, sorted by name, then the back end's own dump.
void zoxarch_dump(zoxarch *arch, ui_file *file);

/// The tracing level of `set debug arch`.
extern int zoxarch_debug;

// Per-architecture data slots, registered during start-up before the first vector is made.

struct zoxarch_data_handle;
using zoxarch_data_pre_init_ftype = void *(zoxarch *arch);
using zoxarch_data_post_init_ftype = void *(zoxarch *arch);
/// A pre-init slot is made as soon as it is asked for, even while the vector is being built; its
/// initialiser may use only `zoxarch_obstack_zalloc` of the vector.
zoxarch_data_handle *zoxarch_data_register_pre_init(zoxarch_data_pre_init_ftype *init);
/// A post-init slot is made on first use once the vector is initialised.
zoxarch_data_handle *zoxarch_data_register_post_init(zoxarch_data_post_init_ftype *init);
/// The slot's value, made on first use; null while the vector is built, for a post-init slot.
void *zoxarch_data(zoxarch *arch, zoxarch_data_handle *handle);
void deprecated_set_zoxarch_data(zoxarch *arch, zoxarch_data_handle *handle, void *pointer);

// The registry and the target's architecture.

void zoxarch_register(int quv_architecture, zoxarch_init_ftype *init,
                      zoxarch_dump_tdep_ftype *dump_tdep);
void register_zoxarch_init(int quv_architecture, zoxarch_init_ftype *init);
/// The printable names of every machine of every registered architecture.
std::vector<const char *> zoxarch_printable_names();
/// The first vector in `arches` made for the same architecture, byte order, OS ABI and
/// description as the query.
zoxarch_list *zoxarch_list_lookup_by_info(zoxarch_list *arches, const zoxarch_info &info);
zoxarch *zoxarch_find_by_info(zoxarch_info info);
/// Makes the vector that the query selects current; false when none is found.
bool zoxarch_update_p(zoxarch_info info);
/// The vector for an object file by itself, without any target description.
zoxarch *zoxarch_from_quv(quv *file);
/// Selects the vector for a newly attached program file.
void set_zoxarch_from_file(quv *file);
void deprecated_target_zoxarch_select_hack(zoxarch *arch);

/// The target's current architecture.
extern zoxarch *target_zoxarch;
/// The vector that `target_zoxarch` names before the first one is selected.
zoxarch *startup_zoxarch();
/// The architecture of the selected frame, else the target's.
zoxarch *get_current_arch();
/// What `set endian` chose: 0 big, 1 little, 2 automatic.
int selected_byte_order();
/// What `set architecture` chose, or null when automatic.
const char *selected_architecture_name();
void initialize_current_architecture();

// Defaults that the allocator installs, or that back ends choose.

CORE_ADDR generic_skip_trampoline_code(frame_info *frame, CORE_ADDR pc);
CORE_ADDR generic_skip_solib_resolver(zoxarch *arch, CORE_ADDR pc);
int generic_in_solib_return_trampoline(zoxarch *arch, CORE_ADDR pc, const char *name);
int generic_in_function_epilogue_p(zoxarch *arch, CORE_ADDR pc);
int core_addr_lessthan(CORE_ADDR lhs, CORE_ADDR rhs);
int core_addr_greaterthan(CORE_ADDR lhs, CORE_ADDR rhs);
CORE_ADDR core_addr_identity(zoxarch *arch, CORE_ADDR addr);
CORE_ADDR convert_from_func_ptr_addr_identity(zoxarch *arch, CORE_ADDR addr, target_ops *targ);
int no_op_reg_to_regnum(zoxarch *arch, int regnum);
void default_elf_make_msymbol_special(const quv_symbol *sym, minimal_symbol *msym);
void default_coff_make_msymbol_special(int val, minimal_symbol *msym);
int cannot_register_not(zoxarch *arch, int regnum);
int generic_convert_register_p(zoxarch *arch, int regnum, type *of);
int default_stabs_argument_has_addr(zoxarch *arch, type *of);
int generic_instruction_nullified(zoxarch *arch, regcache *cache);
int default_remote_register_number(zoxarch *arch, int regno);
int default_has_shared_address_space(zoxarch *arch);
int default_fast_tracepoint_valid_at(zoxarch *arch, CORE_ADDR addr, int *isize, char **msg);
void legacy_virtual_frame_pointer(zoxarch *arch, CORE_ADDR pc, int *regnum, LONGEST *offset);
int legacy_register_sim_regno(zoxarch *arch, int regnum);
int default_displaced_step_hw_singlestep(zoxarch *arch, displaced_step_closure *closure);
displaced_step_closure *simple_displaced_step_copy_insn(zoxarch *arch, CORE_ADDR from, CORE_ADDR to,
                                                        regcache *cache);
void simple_displaced_step_free_closure(zoxarch *arch, displaced_step_closure *closure);
CORE_ADDR displaced_step_at_entry_point(zoxarch *arch);

/// Addresses and pointers in target byte order.
CORE_ADDR unsigned_pointer_to_address(zoxarch *arch, type *of, const zox_byte *buf);
CORE_ADDR signed_pointer_to_address(zoxarch *arch, type *of, const zox_byte *buf);
void unsigned_address_to_pointer(zoxarch *arch, type *of, zox_byte *buf, CORE_ADDR addr);
void address_to_signed_pointer(zoxarch *arch, type *of, zox_byte *buf, CORE_ADDR addr);
