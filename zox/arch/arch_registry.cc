// The registry of back ends, the selection of a vector for a query, the target's current
// architecture and the settings "set architecture" and "set endian".

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pallum/config.h"
#include "quv/core/arch.h"
#include "quv/core/handle.h"
#include "quv/core/target.h"
#include "zox/arch/arch_internal.h"
#include "zox/arch/osabi.h"
#include "zox/arch/regcache.h"
#include "zox/arch/target_desc.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/base/observers.h"
#include "zox/cli/settings.h"
#include "zox/frame/frame.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/run/progspace.h"
#include "zox/target/exec.h"

zoxarch *target_zoxarch = startup_zoxarch();

namespace {

struct zoxarch_registration {
  int quv_architecture;
  zoxarch_init_ftype *init;
  zoxarch_dump_tdep_ftype *dump_tdep;
  zoxarch_list *arches = nullptr;
};

/// In registration order.  Lists and their nodes are never freed.
std::vector<std::unique_ptr<zoxarch_registration>> registry;

const quv_arch_info *target_architecture_user = nullptr;
/// 0 big, 1 little, 2 automatic.
int target_byte_order_user = 2;
const quv_arch_info *default_quv_arch = &quv_mips_arch;
std::optional<byte_order> default_byte_order;

std::vector<const char *> architecture_words;
const char *set_architecture_string = "auto";
const char *const endian_words[] = {"big", "little", "auto"};
const char *set_endian_string = "auto";

const char *byte_order_word(const std::optional<byte_order> &order) {
  if (order == byte_order::big) return "big";
  if (order == byte_order::little) return "little";
  return "default";
}

}  // namespace

void zoxarch_register(int quv_architecture, zoxarch_init_ftype *init,
                      zoxarch_dump_tdep_ftype *dump_tdep) {
  const quv_arch_info *info =
      quv_lookup_arch(static_cast<enum quv_architecture>(quv_architecture), 0);
  if (info == nullptr)
    internal_error(__FILE__, __LINE__, _("zoxarch: Attempt to register unknown architecture (%d)"),
                   quv_architecture);
  for (auto &registration : registry)
    if (registration->quv_architecture == quv_architecture)
      internal_error(__FILE__, __LINE__,
                     _("zoxarch: Duplicate registraration of architecture (%s)"),
                     info->printable_name);
  if (zoxarch_debug)
    fprintf_unfiltered(zox_stdlog, "register_zoxarch_init (%s, %s)\n", info->printable_name,
                       host_address_to_string(reinterpret_cast<const void *>(init)));
  registry.push_back(std::make_unique<zoxarch_registration>(
      zoxarch_registration{quv_architecture, init, dump_tdep}));
}

void register_zoxarch_init(int quv_architecture, zoxarch_init_ftype *init) {
  zoxarch_register(quv_architecture, init, nullptr);
}

std::vector<const char *> zoxarch_printable_names() {
  std::vector<const char *> names;
  for (auto &registration : registry) {
    const quv_arch_info *info =
        quv_lookup_arch(static_cast<enum quv_architecture>(registration->quv_architecture), 0);
    if (info == nullptr)
      internal_error(__FILE__, __LINE__, _("zoxarch_architecture_names: multi-arch unknown"));
    for (; info != nullptr; info = info->next) names.push_back(info->printable_name);
  }
  return names;
}

zoxarch_info zoxarch_info_init() { return {}; }

zoxarch_list *zoxarch_list_lookup_by_info(zoxarch_list *arches, const zoxarch_info &info) {
  for (; arches != nullptr; arches = arches->next) {
    zoxarch *arch = arches->arch;
    if (info.quv_arch_info != zoxarch_quv_arch_info(arch)) continue;
    if (info.byte_order != zoxarch_byte_order(arch)) continue;
    if (info.osabi != zoxarch_osabi(arch)) continue;
    if (info.target_desc != zoxarch_target_desc(arch)) continue;
    return arches;
  }
  return nullptr;
}

/// Reconciles the selected architecture with the one a target description reports.
static const quv_arch_info *choose_with_description(const quv_arch_info *selected,
                                                    const target_desc *desc) {
  const quv_arch_info *reported = tdesc_architecture(desc);
  if (selected == nullptr) return reported;
  if (reported == nullptr || reported == selected) return selected;
  const quv_arch_info *first = selected->compatible(selected, reported);
  const quv_arch_info *second = reported->compatible(reported, selected);
  if (first == nullptr && second == nullptr) {
    if (tdesc_compatible_p(desc, selected)) return reported;
    warning(_("Selected architecture %s is not compatible with reported target architecture %s"),
            selected->printable_name, reported->printable_name);
    return selected;
  }
  if (first == nullptr) return second;
  if (second == nullptr || first == second) return first;
  if (first->the_default) return second;
  if (second->the_default) return first;
  warning(_("Selected architecture %s is ambiguous with reported target architecture %s"),
          selected->printable_name, reported->printable_name);
  return selected;
}

void zoxarch_info_fill(zoxarch_info &info) {
  if (info.quv_arch_info == nullptr) info.quv_arch_info = target_architecture_user;
  if (info.quv_arch_info == nullptr && info.aquv != nullptr) {
    quv_architecture arch = quv_get_arch(info.aquv);
    if (arch != quv_arch_unknown && arch != quv_arch_obscure)
      info.quv_arch_info = quv_get_arch_info(info.aquv);
  }
  if (info.target_desc != nullptr)
    info.quv_arch_info = choose_with_description(info.quv_arch_info, info.target_desc);
  if (info.quv_arch_info == nullptr) info.quv_arch_info = default_quv_arch;

  if (!info.byte_order && target_byte_order_user != 2)
    info.byte_order = target_byte_order_user == 0 ? byte_order::big : byte_order::little;
  if (!info.byte_order && info.aquv != nullptr) {
    if (quv_big_endian(info.aquv))
      info.byte_order = byte_order::big;
    else if (quv_little_endian(info.aquv))
      info.byte_order = byte_order::little;
  }
  if (!info.byte_order) info.byte_order = default_byte_order;
  info.byte_order_for_code = info.byte_order;

  if (info.osabi == ZOX_OSABI_UNINITIALIZED) info.osabi = zoxarch_lookup_osabi(info.aquv);
  if (info.osabi == ZOX_OSABI_UNKNOWN && info.target_desc != nullptr)
    info.osabi = tdesc_osabi(info.target_desc);
  zox_assert(info.quv_arch_info != NULL);
}

zoxarch *zoxarch_find_by_info(zoxarch_info info) {
  zoxarch_info_fill(info);
  zox_assert(info.quv_arch_info != NULL);
  if (zoxarch_debug) {
    fprintf_unfiltered(zox_stdlog, "zoxarch_find_by_info: info.quv_arch_info %s\n",
                       info.quv_arch_info->printable_name);
    fprintf_unfiltered(zox_stdlog, "zoxarch_find_by_info: info.byte_order %d (%s)\n",
                       !info.byte_order                     ? 2
                       : info.byte_order == byte_order::big ? 0
                                                            : 1,
                       byte_order_word(info.byte_order));
    fprintf_unfiltered(zox_stdlog, "zoxarch_find_by_info: info.osabi %d (%s)\n", info.osabi,
                       zoxarch_osabi_name(info.osabi));
    fprintf_unfiltered(zox_stdlog, "zoxarch_find_by_info: info.aquv %s\n",
                       host_address_to_string(info.aquv));
    fprintf_unfiltered(zox_stdlog, "zoxarch_find_by_info: info.tdep_info %s\n",
                       host_address_to_string(info.tdep_info));
  }
  zoxarch_registration *registration = nullptr;
  for (auto &candidate : registry)
    if (candidate->quv_architecture == info.quv_arch_info->arch) registration = candidate.get();
  if (registration == nullptr) {
    if (zoxarch_debug)
      fprintf_unfiltered(zox_stdlog, "zoxarch_find_by_info: No matching architecture\n");
    return nullptr;
  }
  zoxarch *arch = registration->init(info, registration->arches);
  if (arch == nullptr) {
    if (zoxarch_debug)
      fprintf_unfiltered(zox_stdlog, "zoxarch_find_by_info: Target rejected architecture\n");
    return nullptr;
  }
  if (zoxarch_initialized_p(arch)) {
    if (zoxarch_debug)
      fprintf_unfiltered(zox_stdlog,
                         "zoxarch_find_by_info: Previous architecture %s (%s) selected\n",
                         host_address_to_string(arch), zoxarch_quv_arch_info(arch)->printable_name);
    zoxarch_list **link = &registration->arches;
    while (*link != nullptr && (*link)->arch != arch) link = &(*link)->next;
    if (!((*link) != nullptr && (*link)->arch == arch))
      assertion_failed(__FILE__, __LINE__, __func__,
                       "(*list) != NULL && (*list)->zoxarch == new_zoxarch");
    zoxarch_list *node = *link;
    *link = node->next;
    node->next = registration->arches;
    registration->arches = node;
    return arch;
  }
  if (zoxarch_debug)
    fprintf_unfiltered(zox_stdlog, "zoxarch_find_by_info: New architecture %s (%s) selected\n",
                       host_address_to_string(arch), zoxarch_quv_arch_info(arch)->printable_name);
  registration->arches = new zoxarch_list{arch, registration->arches};
  zoxarch_mark_initialized(arch, registration->dump_tdep);
  if (zoxarch_debug) zoxarch_dump(arch, zox_stdlog);
  return arch;
}

bool zoxarch_update_p(zoxarch_info info) {
  if (info.aquv == nullptr)
    info.aquv = current_program_space != nullptr ? current_program_space->exec_handle : nullptr;
  if (info.aquv == nullptr) info.aquv = core_quv;
  if (info.target_desc == nullptr) info.target_desc = target_current_description();
  zoxarch *arch = zoxarch_find_by_info(info);
  if (arch == nullptr) {
    if (zoxarch_debug) fprintf_unfiltered(zox_stdlog, "zoxarch_update_p: Architecture not found\n");
    return false;
  }
  if (arch == target_zoxarch) {
    if (zoxarch_debug)
      fprintf_unfiltered(zox_stdlog, "zoxarch_update_p: Architecture %s (%s) unchanged\n",
                         host_address_to_string(arch), zoxarch_quv_arch_info(arch)->printable_name);
    return true;
  }
  if (zoxarch_debug)
    fprintf_unfiltered(zox_stdlog, "zoxarch_update_p: New architecture %s (%s) selected\n",
                       host_address_to_string(arch), zoxarch_quv_arch_info(arch)->printable_name);
  deprecated_target_zoxarch_select_hack(arch);
  return true;
}

zoxarch *zoxarch_from_quv(quv *file) {
  zoxarch_info info;
  info.aquv = file;
  return zoxarch_find_by_info(info);
}

void set_zoxarch_from_file(quv *file) {
  zoxarch_info info;
  info.aquv = file;
  info.target_desc = target_current_description();
  zoxarch *arch = zoxarch_find_by_info(info);
  if (arch == nullptr) error(_("Architecture of file not recognized."));
  deprecated_target_zoxarch_select_hack(arch);
}

void deprecated_target_zoxarch_select_hack(zoxarch *arch) {
  if (arch == nullptr) assertion_failed(__FILE__, __LINE__, __func__, "new_zoxarch != NULL");
  if (!zoxarch_initialized_p(arch))
    assertion_failed(__FILE__, __LINE__, __func__, "new_zoxarch->initialized_p");
  target_zoxarch = arch;
  observer_notify_architecture_changed(arch);
  registers_changed();
}

zoxarch *get_current_arch() {
  if (has_stack_frames()) return get_frame_arch(get_selected_frame(nullptr));
  return target_zoxarch;
}

int selected_byte_order() { return target_byte_order_user; }

const char *selected_architecture_name() {
  return target_architecture_user != nullptr ? set_architecture_string : nullptr;
}

// The settings.

static void print_architecture(ui_file *file) {
  if (target_architecture_user != nullptr)
    fprintf_filtered(file, _("The target architecture is assumed to be %s\n"),
                     set_architecture_string);
  else
    fprintf_filtered(file, _("The target architecture is set automatically (currently %s)\n"),
                     zoxarch_quv_arch_info(get_current_arch())->printable_name);
}

static void set_architecture(bool) {
  if (std::strcmp(set_architecture_string, "auto") == 0) {
    target_architecture_user = nullptr;
    if (!zoxarch_update_p(zoxarch_info_init()))
      internal_error(__FILE__, __LINE__, _("could not select an architecture automatically"));
  } else {
    const quv_arch_info *chosen = quv_scan_arch(set_architecture_string);
    if (chosen == nullptr)
      internal_error(__FILE__, __LINE__, _("set_architecture: quv_scan_arch failed"));
    zoxarch_info info;
    info.quv_arch_info = chosen;
    if (zoxarch_update_p(info))
      target_architecture_user = chosen;
    else
      printf_unfiltered(_("Architecture `%s' not recognized.\n"), set_architecture_string);
  }
}

static void print_endian(ui_file *file) {
  if (target_byte_order_user == 2) {
    if (zoxarch_byte_order(get_current_arch()) == byte_order::big)
      fprintf_unfiltered(file, _("The target endianness is set automatically "
                                 "(currently big endian)\n"));
    else
      fprintf_unfiltered(file, _("The target endianness is set automatically "
                                 "(currently little endian)\n"));
  } else if (target_byte_order_user == 0) {
    fprintf_unfiltered(file, _("The target is assumed to be big endian\n"));
  } else {
    fprintf_unfiltered(file, _("The target is assumed to be little endian\n"));
  }
}

static void set_endian(bool) {
  zoxarch_info info;
  if (set_endian_string == endian_words[2]) {
    target_byte_order_user = 2;
    if (!zoxarch_update_p(info))
      internal_error(__FILE__, __LINE__, _("set_endian: architecture update failed"));
  } else if (set_endian_string == endian_words[1]) {
    info.byte_order = byte_order::little;
    if (zoxarch_update_p(info))
      target_byte_order_user = 1;
    else
      printf_unfiltered(_("Little endian target not supported by ZOX\n"));
  } else if (set_endian_string == endian_words[0]) {
    info.byte_order = byte_order::big;
    if (zoxarch_update_p(info))
      target_byte_order_user = 0;
    else
      printf_unfiltered(_("Big endian target not supported by ZOX\n"));
  } else {
    internal_error(__FILE__, __LINE__, _("set_endian: bad value"));
  }
}

void _initialize_zoxarch_utils() {
  add_setshow_enum_cmd(
      "endian", class_support, endian_words, set_endian_string, setlist, showlist,
      {.set_doc = _("Set endianness of target."),
       .show_doc = _("Show endianness of target."),
       .on_set =
           [](bool from_tty) {
             set_endian(from_tty);
             print_endian(zox_stdout);
           },
       .on_show = [](ui_file *file, bool, cmd_element &, const char *) { print_endian(file); }});
}

void initialize_current_architecture() {
  architecture_words = zoxarch_printable_names();
  zoxarch_info info;
  if (default_quv_arch == nullptr) {
    if (architecture_words.empty())
      internal_error(__FILE__, __LINE__, _("initialize_current_architecture: No arch"));
    const char *smallest =
        *std::min_element(architecture_words.begin(), architecture_words.end(),
                          [](const char *a, const char *b) { return std::strcmp(a, b) < 0; });
    default_quv_arch = quv_scan_arch(smallest);
    if (default_quv_arch == nullptr)
      internal_error(__FILE__, __LINE__, _("initialize_current_architecture: Arch not found"));
  }
  info.quv_arch_info = default_quv_arch;
  if (!default_byte_order) {
    const quv_target *vector = quv_default_vector();
    if (vector != nullptr && vector->byteorder == QUV_ENDIAN_BIG) {
      default_byte_order = byte_order::big;
    } else if (vector != nullptr && vector->byteorder == QUV_ENDIAN_LITTLE) {
      default_byte_order = byte_order::little;
    } else {
      std::string_view target = KALDRUNEX_TARGET;
      size_t dash = target.find('-');
      bool little =
          dash != std::string_view::npos && dash >= 2 && target.substr(dash - 2, 2) == "el";
      default_byte_order = little ? byte_order::little : byte_order::big;
    }
  }
  info.byte_order = default_byte_order;
  info.byte_order_for_code = default_byte_order;
  if (!zoxarch_update_p(info))
    internal_error(__FILE__, __LINE__,
                   _("initialize_current_architecture: Selection of initial architecture failed"));
  architecture_words.push_back("auto");
  setting_commands commands = add_setshow_enum_cmd(
      "architecture", class_support, architecture_words, set_architecture_string, setlist, showlist,
      {.set_doc = _("Set architecture of target."),
       .show_doc = _("Show architecture of target."),
       .on_set =
           [](bool from_tty) {
             set_architecture(from_tty);
             print_architecture(zox_stdout);
           },
       .on_show = [](ui_file *file, bool, cmd_element &,
                     const char *) { print_architecture(file); }});
  (void)commands;
  add_alias_cmd("processor", "architecture", class_support, alias_kind::abbreviation, setlist);
}
