// The architecture vector: its record, allocation, accessors, verification, dump and data slots.

#include "zox/arch/zoxarch.h"

#include "zox/arch/arch_internal.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "pallum/objalloc.h"
#include "quv/core/arch.h"
#include "zox/arch/regcache.h"
#include "zox/arch/reggroups.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/cli/registration.h"
#include "zox/cli/settings.h"
#include "zox/frame/register_values.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/run/infcmd.h"
#include "zox/target/memory.h"
#include "zox/value/target_float.h"
#include "zox/value/types/type.h"

int zoxarch_debug = 0;

struct zoxarch_data_handle {
  unsigned index;
  bool init_p;
  zoxarch_data_pre_init_ftype *pre_init;
  zoxarch_data_post_init_ftype *post_init;
};

namespace {

/// The slots registered so far; a vector has as many as there were when it was made.
std::vector<std::unique_ptr<zoxarch_data_handle>> &data_registry() {
  static std::vector<std::unique_ptr<zoxarch_data_handle>> handles;
  return handles;
}

}  // namespace

struct zoxarch {
  bool initialized_p = false;
  std::unique_ptr<objalloc> obstack;
  const struct quv_arch_info *quv_arch_info = nullptr;
  std::optional<enum byte_order> byte_order;
  std::optional<enum byte_order> byte_order_for_code;
  int osabi = 0;
  const struct target_desc *target_desc = nullptr;
  struct zoxarch_tdep *tdep = nullptr;
  zoxarch_dump_tdep_ftype *dump_tdep = nullptr;
  std::span<void *> data;
  std::vector<std::shared_ptr<void>> kept;

#define ZOXARCH_VALUE(name, type, dflt, pred, unset, form) type name{};
#define ZOXARCH_FUNCTION(name, result, params, args, dflt, pred) zoxarch_##name##_ftype *name{};
#define ZOXARCH_METHOD(name, result, params, args, dflt, pred) zoxarch_##name##_ftype *name{};
#include "zox/arch/components.def"
#undef ZOXARCH_VALUE
#undef ZOXARCH_FUNCTION
#undef ZOXARCH_METHOD
};

namespace {

/// Refuses a vector that does not exist, under the name of the function that was given it.
void check_arch(const zoxarch *arch, const char *function) {
  if (arch == nullptr) assertion_failed(__FILE__, __LINE__, function, "zoxarch != NULL");
}

void trace_call(const char *function) {
  if (zoxarch_debug >= 2) fprintf_unfiltered(zox_stdlog, "%s called\n", function);
}

/// The value that a value accessor refuses, if it refuses one, with the condition it reports.
struct unset_rule {
  bool refuses = false;
  long long unset = 0;
  const char *condition = nullptr;
};

template <typename T>
void check_unset_value(const T &component, unset_rule rule, const char *function) {
  if (!rule.refuses) return;
  bool unset;
  if constexpr (std::is_pointer_v<T>)
    unset = component == nullptr;
  else
    unset = static_cast<long long>(component) == rule.unset;
  if (unset) assertion_failed(__FILE__, __LINE__, function, rule.condition);
}

/// Fills a fresh vector with the defaults of the table.
void install_defaults(zoxarch *arch) {
#define ZOXARCH_VALUE(name, type, dflt, pred, unset, form) arch->name = dflt;
#define ZOXARCH_FUNCTION(name, result, params, args, dflt, pred) arch->name = dflt;
#define ZOXARCH_METHOD(name, result, params, args, dflt, pred) arch->name = dflt;
#include "zox/arch/components.def"
#undef ZOXARCH_VALUE
#undef ZOXARCH_FUNCTION
#undef ZOXARCH_METHOD
  arch->bits_big_endian = arch->byte_order == byte_order::big;
}

}  // namespace

// Accessors, setters and predicates.

#define ZOXARCH_UNSET_none(name)                                                                   \
  unset_rule {}
#define ZOXARCH_UNSET_zero(name)                                                                   \
  unset_rule { true, 0, "zoxarch->" #name " != 0" }
#define ZOXARCH_UNSET_minus_one(name)                                                              \
  unset_rule { true, -1, "zoxarch->" #name " != -1" }
#define ZOXARCH_PRED_BODY_0(name)
#define ZOXARCH_PRED_BODY_1(name)                                                                  \
  int zoxarch_##name##_p(zoxarch *arch) {                                                          \
    check_arch(arch, __func__);                                                                    \
    return arch->name != decltype(arch->name){};                                                   \
  }
#define ZOXARCH_ARGS_WITH_ARCH(...) (arch __VA_OPT__(, ) __VA_ARGS__)

#define ZOXARCH_VALUE(name, type, dflt, pred, unset, form)                                         \
  type zoxarch_##name(zoxarch *arch) {                                                             \
    check_arch(arch, __func__);                                                                    \
    check_unset_value(arch->name, ZOXARCH_UNSET_##unset(name), __func__);                          \
    trace_call(__func__);                                                                          \
    return arch->name;                                                                             \
  }                                                                                                \
  void set_zoxarch_##name(zoxarch *arch, type name) { arch->name = name; }                         \
  ZOXARCH_PRED_BODY_##pred(name)
#define ZOXARCH_CALLABLE(name, result, params, call_args, pred)                                    \
  result zoxarch_##name ZOXARCH_WITH_ARCH params {                                                 \
    check_arch(arch, __func__);                                                                    \
    if (arch->name == nullptr)                                                                     \
      assertion_failed(__FILE__, __LINE__, __func__, "zoxarch->" #name " != NULL");                \
    trace_call(__func__);                                                                          \
    return arch->name call_args;                                                                   \
  }                                                                                                \
  void set_zoxarch_##name(zoxarch *arch, zoxarch_##name##_ftype *name) { arch->name = name; }      \
  ZOXARCH_PRED_BODY_##pred(name)
#define ZOXARCH_FUNCTION(name, result, params, args, dflt, pred)                                   \
  ZOXARCH_CALLABLE(name, result, params, args, pred)
#define ZOXARCH_METHOD(name, result, params, args, dflt, pred)                                     \
  ZOXARCH_CALLABLE(name, result, params, ZOXARCH_ARGS_WITH_ARCH args, pred)
#include "zox/arch/components.def"
#undef ZOXARCH_VALUE
#undef ZOXARCH_FUNCTION
#undef ZOXARCH_METHOD

// The header.

struct zoxarch_tdep *zoxarch_tdep(zoxarch *arch) {
  trace_call(__func__);
  return arch->tdep;
}
const quv_arch_info *zoxarch_quv_arch_info(zoxarch *arch) {
  check_arch(arch, __func__);
  trace_call(__func__);
  return arch->quv_arch_info;
}
byte_order zoxarch_byte_order(zoxarch *arch) {
  check_arch(arch, __func__);
  trace_call(__func__);
  return arch->byte_order.value_or(byte_order::little);
}
byte_order zoxarch_byte_order_for_code(zoxarch *arch) {
  check_arch(arch, __func__);
  trace_call(__func__);
  return arch->byte_order_for_code.value_or(byte_order::little);
}
int zoxarch_osabi(zoxarch *arch) {
  check_arch(arch, __func__);
  trace_call(__func__);
  return arch->osabi;
}
const target_desc *zoxarch_target_desc(zoxarch *arch) {
  check_arch(arch, __func__);
  trace_call(__func__);
  return arch->target_desc;
}
bool zoxarch_initialized_p(zoxarch *arch) { return arch->initialized_p; }

// Making vectors.

zoxarch *zoxarch_alloc(const zoxarch_info &info, struct zoxarch_tdep *tdep) {
  auto pool = std::make_unique<objalloc>();
  zoxarch *arch = pool->make<zoxarch>();
  arch->obstack = std::move(pool);
  size_t slots = data_registry().size();
  arch->data = arch->obstack->make_array<void *>(slots);
  arch->tdep = tdep;
  arch->quv_arch_info = info.quv_arch_info;
  arch->byte_order = info.byte_order;
  arch->byte_order_for_code = info.byte_order_for_code;
  arch->osabi = info.osabi;
  arch->target_desc = info.target_desc;
  install_defaults(arch);
  return arch;
}

void zoxarch_free(zoxarch *arch) {
  zox_assert(arch != nullptr);
  zox_assert(!arch->initialized_p);
  // The vector lives in its own pool, which the vector owns: move the pool out before it goes.
  std::unique_ptr<objalloc> pool = std::move(arch->obstack);
  arch->~zoxarch();
}

void *zoxarch_obstack_zalloc(zoxarch *arch, size_t size) {
  void *memory = arch->obstack->allocate(size == 0 ? 1 : size);
  std::memset(memory, 0, size);
  return memory;
}

const char *zoxarch_obstack_copy_string(zoxarch *arch, std::string_view text) {
  return arch->obstack->copy_string(text);
}

void zoxarch_keep(zoxarch *arch, std::shared_ptr<void> object) {
  arch->kept.push_back(std::move(object));
}

/// Verifies a vector that a back end returned, repairing what has a repair.
void verify_zoxarch(zoxarch *arch) {
  std::string invalid;
  if (!arch->byte_order) invalid += "\n\tbyte-order";
  if (arch->quv_arch_info == nullptr) invalid += "\n\tquv_arch_info";
  if (arch->float_format == nullptr) arch->float_format = &floatformats_ieee_single;
  if (arch->double_format == nullptr) arch->double_format = &floatformats_ieee_double;
  if (arch->long_double_format == nullptr) arch->long_double_format = &floatformats_ieee_double;
  if (arch->addr_bit == 0) arch->addr_bit = arch->ptr_bit;
  if (arch->char_signed == -1) arch->char_signed = 1;
  if (arch->num_regs == -1) invalid += "\n\tnum_regs";
  if (arch->register_name == nullptr) invalid += "\n\tregister_name";
  if (arch->skip_prologue == nullptr) invalid += "\n\tskip_prologue";
  if (arch->inner_than == nullptr) invalid += "\n\tinner_than";
  if (arch->breakpoint_from_pc == nullptr) invalid += "\n\tbreakpoint_from_pc";
  if (arch->print_insn == nullptr) invalid += "\n\tprint_insn";
  bool copy = arch->displaced_step_copy_insn != nullptr;
  if ((arch->displaced_step_free_closure != nullptr) != copy)
    invalid += "\n\tdisplaced_step_free_closure";
  if ((arch->displaced_step_location != nullptr) != copy) invalid += "\n\tdisplaced_step_location";
  if (!invalid.empty())
    internal_error(__FILE__, __LINE__, _("verify_zoxarch: the following are invalid ...%s"),
                   invalid.c_str());
}

void zoxarch_mark_initialized(zoxarch *arch, zoxarch_dump_tdep_ftype *dump_tdep) {
  arch->dump_tdep = dump_tdep;
  verify_zoxarch(arch);
  arch->initialized_p = true;
}

// The dump.

namespace {

template <typename T>
std::string dump_text(const T &value, const char *form) {
  std::string_view kind = form;
  if constexpr (std::is_same_v<T, const floatformat_pair *>) {
    return value == nullptr ? "(null)" : (*value)[0]->name;
  } else if constexpr (std::is_same_v<T, const char *>) {
    return value == nullptr ? "(null)" : value;
  } else if constexpr (std::is_pointer_v<T>) {
    return host_address_to_string(value);
  } else if constexpr (std::is_same_v<T, CORE_ADDR>) {
    return kind == "count" ? std::to_string(value) : core_addr_to_string_nz(value);
  } else {
    return plongest(value);
  }
}

template <typename F>
std::string dump_function(F *function) {
  return std::string("<") + host_address_to_string(reinterpret_cast<const void *>(function)) + ">";
}

}  // namespace

void zoxarch_dump(zoxarch *arch, ui_file *file) {
  struct line {
    std::string name;
    int position;  ///< A predicate's line comes just before its component's.
    std::string text;
  };
  std::vector<line> lines;
  auto add = [&](std::string name, std::string value, int predicate) {
    if (predicate >= 0)
      lines.push_back(
          {name, 0,
           "zoxarch_dump: zoxarch_" + name + "_p() = " + std::to_string(predicate) + "\n"});
    lines.push_back({name, 1, "zoxarch_dump: " + name + " = " + value + "\n"});
  };
#define ZOXARCH_DUMP_PRED_0(name) -1
#define ZOXARCH_DUMP_PRED_1(name) zoxarch_##name##_p(arch)
#define ZOXARCH_VALUE(name, type, dflt, pred, unset, form)                                         \
  add(#name, dump_text<type>(arch->name, #form), ZOXARCH_DUMP_PRED_##pred(name));
#define ZOXARCH_FUNCTION(name, result, params, args, dflt, pred)                                   \
  add(#name, dump_function(arch->name), ZOXARCH_DUMP_PRED_##pred(name));
#define ZOXARCH_METHOD(name, result, params, args, dflt, pred)                                     \
  add(#name, dump_function(arch->name), ZOXARCH_DUMP_PRED_##pred(name));
#include "zox/arch/components.def"
#undef ZOXARCH_VALUE
#undef ZOXARCH_FUNCTION
#undef ZOXARCH_METHOD
  auto order_text = [](const std::optional<enum byte_order> &order) {
    return std::string(plongest(!order ? 2 : order == byte_order::big ? 0 : 1));
  };
  add("byte_order", order_text(arch->byte_order), -1);
  add("byte_order_for_code", order_text(arch->byte_order_for_code), -1);
  add("osabi", plongest(arch->osabi), -1);
  add("target_desc", host_address_to_string(arch->target_desc), -1);
  std::sort(lines.begin(), lines.end(), [](const line &a, const line &b) {
    return std::tie(a.name, a.position) < std::tie(b.name, b.position);
  });
  fprintf_unfiltered(file, "zoxarch_dump: ZOX_NM_FILE = %s\n", "<not-defined>");
  for (const line &l : lines) {
    fputs_unfiltered(l.text, file);
    if (l.name == "believe_pcc_promotion")
      fprintf_unfiltered(file, "zoxarch_dump: quv_arch_info = %s\n",
                         arch->quv_arch_info ? arch->quv_arch_info->printable_name : "(null)");
  }
  if (arch->dump_tdep != nullptr) arch->dump_tdep(arch, file);
}

// Per-architecture data.

static zoxarch_data_handle *zoxarch_data_register(zoxarch_data_pre_init_ftype *pre_init,
                                                  zoxarch_data_post_init_ftype *post_init) {
  auto &handles = data_registry();
  handles.push_back(std::make_unique<zoxarch_data_handle>(
      zoxarch_data_handle{static_cast<unsigned>(handles.size()), true, pre_init, post_init}));
  return handles.back().get();
}

zoxarch_data_handle *zoxarch_data_register_pre_init(zoxarch_data_pre_init_ftype *init) {
  return zoxarch_data_register(init, nullptr);
}

zoxarch_data_handle *zoxarch_data_register_post_init(zoxarch_data_post_init_ftype *init) {
  return zoxarch_data_register(nullptr, init);
}

void *zoxarch_data(zoxarch *arch, zoxarch_data_handle *data) {
  if (!(data->index < arch->data.size()))
    assertion_failed(__FILE__, __LINE__, __func__, "data->index < zoxarch->nr_data");
  void *&slot = arch->data[data->index];
  if (slot != nullptr) return slot;
  if (data->pre_init != nullptr) {
    slot = data->pre_init(arch);
  } else if (arch->initialized_p && data->post_init != nullptr) {
    if (!data->init_p) assertion_failed(__FILE__, __LINE__, __func__, "data->init_p");
    data->init_p = false;
    void *made = data->post_init(arch);
    data->init_p = true;
    slot = made;
  } else {
    return nullptr;
  }
  if (slot == nullptr)
    assertion_failed(__FILE__, __LINE__, __func__, "zoxarch->data[data->index] != NULL");
  return slot;
}

void deprecated_set_zoxarch_data(zoxarch *arch, zoxarch_data_handle *data, void *pointer) {
  if (!(data->index < arch->data.size()))
    assertion_failed(__FILE__, __LINE__, __func__, "data->index < zoxarch->nr_data");
  if (arch->data[data->index] != nullptr)
    assertion_failed(__FILE__, __LINE__, __func__, "zoxarch->data[data->index] == NULL");
  if (data->pre_init != nullptr)
    assertion_failed(__FILE__, __LINE__, __func__, "data->pre_init == NULL");
  arch->data[data->index] = pointer;
}

// The vector that stands until the first real one is selected.

zoxarch *startup_zoxarch() {
  static zoxarch *startup = [] {
    static zoxarch vector;
    zoxarch *arch = &vector;
    arch->initialized_p = true;
    arch->quv_arch_info = &quv_default_arch_struct;
    arch->byte_order = byte_order::big;
    arch->byte_order_for_code = byte_order::big;
    install_defaults(arch);
    arch->bits_big_endian = 1;
    arch->long_bit = 64;
    arch->long_double_bit = 128;
    arch->ptr_bit = 64;
    arch->addr_bit = 64;
    arch->char_signed = 1;
    arch->num_regs = 0;
    arch->call_dummy_location = 0;
    arch->skip_trampoline_code = nullptr;
    arch->value_from_register = nullptr;
    arch->elf_make_msymbol_special = nullptr;
    arch->coff_make_msymbol_special = nullptr;
    return arch;
  }();
  return startup;
}

void _initialize_zoxarch() {
  add_setshow_zinteger_cmd("arch", class_maintenance, zoxarch_debug, setdebuglist, showdebuglist,
                           {.set_doc = _("Set architecture debugging."),
                            .show_doc = _("Show architecture debugging."),
                            .help_doc = _("When non-zero, architecture debugging is enabled."),
                            .shown_as = _("Architecture debugging is %s.\n")});
}
