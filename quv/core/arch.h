// Architecture descriptors: which processor family and machine a file is for.
#pragma once

#include <string_view>
#include <vector>

#include "quv/core/handle.h"

/// Only the unknown and MIPS families have descriptors.
enum quv_architecture : int {
  quv_arch_unknown,
  quv_arch_obscure,
  quv_arch_m68k,
  quv_arch_vax,
  quv_arch_i960,
  quv_arch_or32,
  quv_arch_sparc,
  quv_arch_spu,
  quv_arch_mips,
  quv_arch_i386,
  quv_arch_l1om,
  quv_arch_we32k,
  quv_arch_tahoe,
  quv_arch_i860,
  quv_arch_i370,
  quv_arch_romp,
  quv_arch_convex,
  quv_arch_m88k,
  quv_arch_m98k,
  quv_arch_pyramid,
  quv_arch_h8300,
  quv_arch_pdp11,
  quv_arch_plugin,
  quv_arch_powerpc,
  quv_arch_rs6000,
  quv_arch_hppa,
  quv_arch_d10v,
  quv_arch_d30v,
  quv_arch_dlx,
  quv_arch_m68hc11,
  quv_arch_m68hc12,
  quv_arch_z8k,
  quv_arch_h8500,
  quv_arch_sh,
  quv_arch_alpha,
  quv_arch_arm,
  quv_arch_ns32k,
  quv_arch_w65,
  quv_arch_tic30,
  quv_arch_tic4x,
  quv_arch_tic54x,
  quv_arch_tic80,
  quv_arch_v850,
  quv_arch_arc,
  quv_arch_m32c,
  quv_arch_m32r,
  quv_arch_mn10200,
  quv_arch_mn10300,
  quv_arch_fr30,
  quv_arch_frv,
  quv_arch_moxie,
  quv_arch_mcore,
  quv_arch_mep,
  quv_arch_ia64,
  quv_arch_ip2k,
  quv_arch_iq2000,
  quv_arch_mt,
  quv_arch_pj,
  quv_arch_avr,
  quv_arch_bfin,
  quv_arch_cr16,
  quv_arch_cr16c,
  quv_arch_crx,
  quv_arch_cris,
  quv_arch_rx,
  quv_arch_s390,
  quv_arch_score,
  quv_arch_openrisc,
  quv_arch_mmix,
  quv_arch_xstormy16,
  quv_arch_msp430,
  quv_arch_xc16x,
  quv_arch_xtensa,
  quv_arch_maxq,
  quv_arch_z80,
  quv_arch_lm32,
  quv_arch_microblaze,
  quv_arch_last,
};

// Machines of the MIPS family; 0 is the family's default.
inline constexpr unsigned long quv_mach_mips3000 = 3000;
inline constexpr unsigned long quv_mach_mips3900 = 3900;
inline constexpr unsigned long quv_mach_mips4000 = 4000;
inline constexpr unsigned long quv_mach_mips4010 = 4010;
inline constexpr unsigned long quv_mach_mips4100 = 4100;
inline constexpr unsigned long quv_mach_mips4111 = 4111;
inline constexpr unsigned long quv_mach_mips4120 = 4120;
inline constexpr unsigned long quv_mach_mips4300 = 4300;
inline constexpr unsigned long quv_mach_mips4400 = 4400;
inline constexpr unsigned long quv_mach_mips4600 = 4600;
inline constexpr unsigned long quv_mach_mips4650 = 4650;
inline constexpr unsigned long quv_mach_mips5000 = 5000;
inline constexpr unsigned long quv_mach_mips5400 = 5400;
inline constexpr unsigned long quv_mach_mips5500 = 5500;
inline constexpr unsigned long quv_mach_mips6000 = 6000;
inline constexpr unsigned long quv_mach_mips7000 = 7000;
inline constexpr unsigned long quv_mach_mips8000 = 8000;
inline constexpr unsigned long quv_mach_mips9000 = 9000;
inline constexpr unsigned long quv_mach_mips10000 = 10000;
inline constexpr unsigned long quv_mach_mips12000 = 12000;
inline constexpr unsigned long quv_mach_mips14000 = 14000;
inline constexpr unsigned long quv_mach_mips16000 = 16000;
inline constexpr unsigned long quv_mach_mips16 = 16;
inline constexpr unsigned long quv_mach_mips5 = 5;
inline constexpr unsigned long quv_mach_mipsisa32 = 32;
inline constexpr unsigned long quv_mach_mipsisa32r2 = 33;
inline constexpr unsigned long quv_mach_mipsisa64 = 64;
inline constexpr unsigned long quv_mach_mipsisa64r2 = 65;
inline constexpr unsigned long quv_mach_mips_sb1 = 12310201;
inline constexpr unsigned long quv_mach_mips_loongson_2e = 3001;
inline constexpr unsigned long quv_mach_mips_loongson_2f = 3002;
inline constexpr unsigned long quv_mach_mips_octeon = 6501;
inline constexpr unsigned long quv_mach_mips_xlr = 887682;

struct quv_arch_info {
  int bits_per_word;
  int bits_per_address;
  int bits_per_byte;
  quv_architecture arch;
  unsigned long mach;
  const char *arch_name;
  const char *printable_name;
  unsigned section_align_power;
  bool the_default;
  /// The descriptor that can hold both, or null.
  const quv_arch_info *(*compatible)(const quv_arch_info *, const quv_arch_info *);
  /// Whether a name denotes this descriptor.
  bool (*scan)(const quv_arch_info *, std::string_view name);
  const quv_arch_info *next;  ///< The next machine of the family.
};

/// The "unknown" descriptor of new handles.
extern const quv_arch_info quv_default_arch_struct;

/// The default MIPS machine, which heads the family's chain.
extern const quv_arch_info quv_mips_arch;

inline const quv_arch_info *quv_get_arch_info(const quv *file) { return file->arch_info; }
inline void quv_set_arch_info(quv *file, const quv_arch_info *info) { file->arch_info = info; }
inline quv_architecture quv_get_arch(const quv *file) { return file->arch_info->arch; }
inline unsigned long quv_get_mach(const quv *file) { return file->arch_info->mach; }
inline const char *quv_printable_name(const quv *file) { return file->arch_info->printable_name; }
inline int quv_arch_bits_per_address(const quv *file) { return file->arch_info->bits_per_address; }
inline int quv_arch_bits_per_byte(const quv *file) { return file->arch_info->bits_per_byte; }

/// Every known machine has 8-bit bytes, so target bytes and octets are the same.
inline unsigned quv_octets_per_byte(const quv *file) { return file->arch_info->bits_per_byte / 8; }
unsigned quv_arch_mach_octets_per_byte(quv_architecture arch, unsigned long machine);

/// Null when there is no such machine; machine 0 finds the family's default.
const quv_arch_info *quv_lookup_arch(quv_architecture arch, unsigned long machine);
const char *quv_printable_arch_mach(quv_architecture arch, unsigned long machine);

/// The descriptor that a name such as "mips:4000" or "mips4000" denotes, or null.
const quv_arch_info *quv_scan_arch(std::string_view name);

/// Every printable name.
std::vector<const char *> quv_arch_list();

/// The descriptor under which two files can be linked, or null. A file of unknown architecture
/// passes only with `accept_unknowns` or as raw binary.
const quv_arch_info *quv_arch_get_compatible(const quv *first, const quv *second,
                                             bool accept_unknowns);

const quv_arch_info *quv_default_compatible(const quv_arch_info *first,
                                            const quv_arch_info *second);
bool quv_default_scan(const quv_arch_info *info, std::string_view name);
