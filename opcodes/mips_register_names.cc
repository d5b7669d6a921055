// The names of registers under each ABI and on each processor.
#include "opcodes/mips_opcodes.h"
#include "opcodes/mips_printer.h"

namespace {

// clang-format off
constexpr mips_register_names numeric_names = {
    "$0", "$1", "$2", "$3", "$4", "$5", "$6", "$7",
    "$8", "$9", "$10", "$11", "$12", "$13", "$14", "$15",
    "$16", "$17", "$18", "$19", "$20", "$21", "$22", "$23",
    "$24", "$25", "$26", "$27", "$28", "$29", "$30", "$31",
};

// Indexed by register number, like every table of this type. An initializer with fewer than 32
// names would still compile and leave empty names at the end, so keep the count when editing.
constexpr mips_register_names gpr_names_oldabi = {
    "zero", "at", "v0", "v1", "a0", "a1", "a2", "a3",
    "t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7",
    "s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7",
    "t8", "t9", "k0", "k1", "gp", "sp", "s8", "ra",
};

// Differs from the old ABI only in registers 8 to 15: four more arguments take 8 to 11, and the
// temporaries t0 to t3 move up to 12 to 15. Register 12 is thus "t4" under the old ABI and "t0"
// here. The n32 and 64 rows share this table.
constexpr mips_register_names gpr_names_newabi = {
    "zero", "at", "v0", "v1", "a0", "a1", "a2", "a3",
    "a4", "a5", "a6", "a7", "t0", "t1", "t2", "t3",
    "s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7",
    "t8", "t9", "k0", "k1", "gp", "sp", "s8", "ra",
};

// The default for every file, whatever its ABI, because default_settings takes the FPR names from
// the "numeric" row. The "$f" keeps them distinct from the "$0" style used for the other register
// sets.
constexpr mips_register_names fpr_names_numeric = {
    "$f0", "$f1", "$f2", "$f3", "$f4", "$f5", "$f6", "$f7",
    "$f8", "$f9", "$f10", "$f11", "$f12", "$f13", "$f14", "$f15",
    "$f16", "$f17", "$f18", "$f19", "$f20", "$f21", "$f22", "$f23",
    "$f24", "$f25", "$f26", "$f27", "$f28", "$f29", "$f30", "$f31",
};

// Registers go in even and odd pairs, as a double takes two of them in this ABI. The odd one has
// its partner's name plus "f": $f12 is "fa0" and $f13 is "fa0f".
constexpr mips_register_names fpr_names_32 = {
    "fv0", "fv0f", "fv1", "fv1f", "ft0", "ft0f", "ft1", "ft1f",
    "ft2", "ft2f", "ft3", "ft3f", "fa0", "fa0f", "fa1", "fa1f",
    "ft4", "ft4f", "ft5", "ft5f", "fs0", "fs0f", "fs1", "fs1f",
    "fs2", "fs2f", "fs3", "fs3f", "fs4", "fs4f", "fs5", "fs5f",
};

// Every register has a name of its own here. From $f20 on, the saved registers are the even ones,
// fs0 to fs5, with the temporaries ft8 to ft13 between them; ft14 and ft15 are $f1 and $f3.
constexpr mips_register_names fpr_names_n32 = {
    "fv0", "ft14", "fv1", "ft15", "ft0", "ft1", "ft2", "ft3",
    "ft4", "ft5", "ft6", "ft7", "fa0", "fa1", "fa2", "fa3",
    "fa4", "fa5", "fa6", "fa7", "fs0", "ft8", "fs1", "ft9",
    "fs2", "ft10", "fs3", "ft11", "fs4", "ft12", "fs5", "ft13",
};

// Agrees with n32 on $f0, $f2 and $f4 to $f19, but the saved registers are the last eight in a
// row. $f24 is therefore "fs0" here and "fs2" under n32, so the two tables can't be merged.
constexpr mips_register_names fpr_names_64 = {
    "fv0", "ft12", "fv1", "ft13", "ft0", "ft1", "ft2", "ft3",
    "ft4", "ft5", "ft6", "ft7", "fa0", "fa1", "fa2", "fa3",
    "fa4", "fa5", "fa6", "fa7", "ft8", "ft9", "ft10", "ft11",
    "fs0", "fs1", "fs2", "fs3", "fs4", "fs5", "fs6", "fs7",
};

// A register without a name on this processor keeps its number, so every index still prints
// something: 9 is "$9" here, where the later tables have "c0_count". Register 2 is the single
// "c0_entrylo", which the others split into registers 2 and 3.
constexpr mips_register_names cp0_names_r3000 = {
    "c0_index", "c0_random", "c0_entrylo", "$3",
    "c0_context", "$5", "$6", "$7",
    "c0_badvaddr", "$9", "c0_entryhi", "$11",
    "c0_sr", "c0_cause", "c0_epc", "c0_prid",
    "$16", "$17", "$18", "$19",
    "$20", "$21", "$22", "$23",
    "$24", "$25", "$26", "$27",
    "$28", "$29", "$30", "$31",
};

// Serves both the "r4000" and the "r4400" rows. Register 12 is "c0_sr" here and on the r3000, but
// "c0_status" in the tables that follow.
constexpr mips_register_names cp0_names_r4000 = {
    "c0_index", "c0_random", "c0_entrylo0", "c0_entrylo1",
    "c0_context", "c0_pagemask", "c0_wired", "$7",
    "c0_badvaddr", "c0_count", "c0_entryhi", "c0_compare",
    "c0_sr", "c0_cause", "c0_epc", "c0_prid",
    "c0_config", "c0_lladdr", "c0_watchlo", "c0_watchhi",
    "c0_xcontext", "$21", "$22", "$23",
    "$24", "$25", "c0_ecc", "c0_cacheerr",
    "c0_taglo", "c0_taghi", "c0_errorepc", "$31",
};

// Compared with the r4000 table, this one names registers 23 to 25 and 31, and register 26 is
// "c0_errctl" instead of "c0_ecc". The names stand for select 0; the other selects come from
// cp0sel_names_mips3264.
constexpr mips_register_names cp0_names_mips3264 = {
    "c0_index", "c0_random", "c0_entrylo0", "c0_entrylo1",
    "c0_context", "c0_pagemask", "c0_wired", "$7",
    "c0_badvaddr", "c0_count", "c0_entryhi", "c0_compare",
    "c0_status", "c0_cause", "c0_epc", "c0_prid",
    "c0_config", "c0_lladdr", "c0_watchlo", "c0_watchhi",
    "c0_xcontext", "$21", "$22", "c0_debug",
    "c0_depc", "c0_perfcnt", "c0_errctl", "c0_cacheerr",
    "c0_taglo", "c0_taghi", "c0_errorepc", "c0_desave",
};

// The same as the release 1 table except for register 7, which is "c0_hwrena" here and "$7" there.
constexpr mips_register_names cp0_names_mips3264r2 = {
    "c0_index", "c0_random", "c0_entrylo0", "c0_entrylo1",
    "c0_context", "c0_pagemask", "c0_wired", "c0_hwrena",
    "c0_badvaddr", "c0_count", "c0_entryhi", "c0_compare",
    "c0_status", "c0_cause", "c0_epc", "c0_prid",
    "c0_config", "c0_lladdr", "c0_watchlo", "c0_watchhi",
    "c0_xcontext", "$21", "$22", "c0_debug",
    "c0_depc", "c0_perfcnt", "c0_errctl", "c0_cacheerr",
    "c0_taglo", "c0_taghi", "c0_errorepc", "c0_desave",
};

// Registers 27 to 29 end in "_i" because their "_d" counterparts sit under other selects, in
// cp0sel_names_sb1: 28 is "c0_taglo_i" and 28 with select 2 is "c0_taglo_d". cp0_xlr uses this
// table too, so an edit changes the names of both processors.
constexpr mips_register_names cp0_names_sb1 = {
    "c0_index", "c0_random", "c0_entrylo0", "c0_entrylo1",
    "c0_context", "c0_pagemask", "c0_wired", "$7",
    "c0_badvaddr", "c0_count", "c0_entryhi", "c0_compare",
    "c0_status", "c0_cause", "c0_epc", "c0_prid",
    "c0_config", "c0_lladdr", "c0_watchlo", "c0_watchhi",
    "c0_xcontext", "$21", "$22", "c0_debug",
    "c0_depc", "c0_perfcnt", "c0_errctl", "c0_cacheerr_i",
    "c0_taglo_i", "c0_taghi_i", "c0_errorepc", "c0_desave",
};

// Only registers 0 to 3 have names. The "mips32r2" and "mips64r2" rows alone use this table; every
// other row, "octeon" included, prints plain numbers.
constexpr mips_register_names hwr_names_mips3264r2 = {
    "hwr_cpunum", "hwr_synci_step", "hwr_cc", "hwr_ccres", "$4", "$5", "$6", "$7",
    "$8", "$9", "$10", "$11", "$12", "$13", "$14", "$15",
    "$16", "$17", "$18", "$19", "$20", "$21", "$22", "$23",
    "$24", "$25", "$26", "$27", "$28", "$29", "$30", "$31",
};

// Each row is a register number, a select and a name. Where a select has no name of its own, the
// name is the register's with the select after a comma, as in "c0_watchlo,1". No row has select 0,
// whose names are in the table of 32.
constexpr mips_cp0sel_name cp0sel_names_mips3264[] = {
    {16, 1, "c0_config1"}, {16, 2, "c0_config2"}, {16, 3, "c0_config3"},
    {18, 1, "c0_watchlo,1"}, {18, 2, "c0_watchlo,2"}, {18, 3, "c0_watchlo,3"},
    {18, 4, "c0_watchlo,4"}, {18, 5, "c0_watchlo,5"}, {18, 6, "c0_watchlo,6"},
    {18, 7, "c0_watchlo,7"}, {19, 1, "c0_watchhi,1"}, {19, 2, "c0_watchhi,2"},
    {19, 3, "c0_watchhi,3"}, {19, 4, "c0_watchhi,4"}, {19, 5, "c0_watchhi,5"},
    {19, 6, "c0_watchhi,6"}, {19, 7, "c0_watchhi,7"}, {25, 1, "c0_perfcnt,1"},
    {25, 2, "c0_perfcnt,2"}, {25, 3, "c0_perfcnt,3"}, {25, 4, "c0_perfcnt,4"},
    {25, 5, "c0_perfcnt,5"}, {25, 6, "c0_perfcnt,6"}, {25, 7, "c0_perfcnt,7"},
    {27, 1, "c0_cacheerr,1"}, {27, 2, "c0_cacheerr,2"}, {27, 3, "c0_cacheerr,3"},
    {28, 1, "c0_datalo"}, {29, 1, "c0_datahi"},
};

// The order of the rows doesn't matter as long as no pair of number and select occurs twice, since
// a lookup takes the first match. In registers 28 and 29 the even selects are tags and the odd
// ones data, numbered by half the select rounded down: 28 with 4 is "c0_taglo2" and 28 with 5 is
// "c0_datalo2".
constexpr mips_cp0sel_name cp0sel_names_mips3264r2[] = {
    {4, 1, "c0_contextconfig"}, {0, 1, "c0_mvpcontrol"}, {0, 2, "c0_mvpconf0"},
    {0, 3, "c0_mvpconf1"}, {1, 1, "c0_vpecontrol"}, {1, 2, "c0_vpeconf0"},
    {1, 3, "c0_vpeconf1"}, {1, 4, "c0_yqmask"}, {1, 5, "c0_vpeschedule"},
    {1, 6, "c0_vpeschefback"}, {2, 1, "c0_tcstatus"}, {2, 2, "c0_tcbind"},
    {2, 3, "c0_tcrestart"}, {2, 4, "c0_tchalt"}, {2, 5, "c0_tccontext"},
    {2, 6, "c0_tcschedule"}, {2, 7, "c0_tcschefback"}, {5, 1, "c0_pagegrain"},
    {6, 1, "c0_srsconf0"}, {6, 2, "c0_srsconf1"}, {6, 3, "c0_srsconf2"},
    {6, 4, "c0_srsconf3"}, {6, 5, "c0_srsconf4"}, {12, 1, "c0_intctl"},
    {12, 2, "c0_srsctl"}, {12, 3, "c0_srsmap"}, {15, 1, "c0_ebase"},
    {16, 1, "c0_config1"}, {16, 2, "c0_config2"}, {16, 3, "c0_config3"},
    {18, 1, "c0_watchlo,1"}, {18, 2, "c0_watchlo,2"}, {18, 3, "c0_watchlo,3"},
    {18, 4, "c0_watchlo,4"}, {18, 5, "c0_watchlo,5"}, {18, 6, "c0_watchlo,6"},
    {18, 7, "c0_watchlo,7"}, {19, 1, "c0_watchhi,1"}, {19, 2, "c0_watchhi,2"},
    {19, 3, "c0_watchhi,3"}, {19, 4, "c0_watchhi,4"}, {19, 5, "c0_watchhi,5"},
    {19, 6, "c0_watchhi,6"}, {19, 7, "c0_watchhi,7"}, {23, 1, "c0_tracecontrol"},
    {23, 2, "c0_tracecontrol2"}, {23, 3, "c0_usertracedata"}, {23, 4, "c0_tracebpc"},
    {25, 1, "c0_perfcnt,1"}, {25, 2, "c0_perfcnt,2"}, {25, 3, "c0_perfcnt,3"},
    {25, 4, "c0_perfcnt,4"}, {25, 5, "c0_perfcnt,5"}, {25, 6, "c0_perfcnt,6"},
    {25, 7, "c0_perfcnt,7"}, {27, 1, "c0_cacheerr,1"}, {27, 2, "c0_cacheerr,2"},
    {27, 3, "c0_cacheerr,3"}, {28, 1, "c0_datalo"}, {28, 2, "c0_taglo1"},
    {28, 3, "c0_datalo1"}, {28, 4, "c0_taglo2"}, {28, 5, "c0_datalo2"},
    {28, 6, "c0_taglo3"}, {28, 7, "c0_datalo3"}, {29, 1, "c0_datahi"},
    {29, 2, "c0_taghi1"}, {29, 3, "c0_datahi1"}, {29, 4, "c0_taghi2"},
    {29, 5, "c0_datahi2"}, {29, 6, "c0_taghi3"}, {29, 7, "c0_datahi3"},
};

// The row for register 22 is the only one in these tables with select 0. A lookup of 22 and 0
// gives "c0_perftrace", whereas cp0_names_sb1 has just "$22" at that index.
constexpr mips_cp0sel_name cp0sel_names_sb1[] = {
    {16, 1, "c0_config1"}, {18, 1, "c0_watchlo,1"}, {19, 1, "c0_watchhi,1"},
    {22, 0, "c0_perftrace"}, {23, 3, "c0_edebug"}, {25, 1, "c0_perfcnt,1"},
    {25, 2, "c0_perfcnt,2"}, {25, 3, "c0_perfcnt,3"}, {25, 4, "c0_perfcnt,4"},
    {25, 5, "c0_perfcnt,5"}, {25, 6, "c0_perfcnt,6"}, {25, 7, "c0_perfcnt,7"},
    {26, 1, "c0_buserr_pa"}, {27, 1, "c0_cacheerr_d"}, {27, 3, "c0_cacheerr_d_pa"},
    {28, 1, "c0_datalo_i"}, {28, 2, "c0_taglo_d"}, {28, 3, "c0_datalo_d"},
    {29, 1, "c0_datahi_i"}, {29, 2, "c0_taghi_d"}, {29, 3, "c0_datahi_d"},
};

// Used together with cp0_names_sb1, so register 27 is "c0_cacheerr_i" from that table but
// "c0_cacheerr,1" from this one when the select is 1.
constexpr mips_cp0sel_name cp0sel_names_xlr[] = {
    {9, 6, "c0_extintreq"}, {9, 7, "c0_extintmask"}, {15, 1, "c0_ebase"},
    {16, 1, "c0_config1"}, {16, 2, "c0_config2"}, {16, 3, "c0_config3"},
    {16, 7, "c0_procid2"}, {18, 1, "c0_watchlo,1"}, {18, 2, "c0_watchlo,2"},
    {18, 3, "c0_watchlo,3"}, {18, 4, "c0_watchlo,4"}, {18, 5, "c0_watchlo,5"},
    {18, 6, "c0_watchlo,6"}, {18, 7, "c0_watchlo,7"}, {19, 1, "c0_watchhi,1"},
    {19, 2, "c0_watchhi,2"}, {19, 3, "c0_watchhi,3"}, {19, 4, "c0_watchhi,4"},
    {19, 5, "c0_watchhi,5"}, {19, 6, "c0_watchhi,6"}, {19, 7, "c0_watchhi,7"},
    {25, 1, "c0_perfcnt,1"}, {25, 2, "c0_perfcnt,2"}, {25, 3, "c0_perfcnt,3"},
    {25, 4, "c0_perfcnt,4"}, {25, 5, "c0_perfcnt,5"}, {25, 6, "c0_perfcnt,6"},
    {25, 7, "c0_perfcnt,7"}, {27, 1, "c0_cacheerr,1"}, {27, 2, "c0_cacheerr,2"},
    {27, 3, "c0_cacheerr,3"}, {28, 1, "c0_datalo"}, {29, 1, "c0_datahi"},
};

// clang-format on

constexpr mips_cp0_naming cp0_numeric{&numeric_names, {}};
// With an empty select table, lookup_mips_cp0sel_name returns null for every pair.
constexpr mips_cp0_naming cp0_r3000{&cp0_names_r3000, {}};
constexpr mips_cp0_naming cp0_r4000{&cp0_names_r4000, {}};
// Shared by the "mips32" and "mips64" rows, as the next one is by "mips32r2" and "mips64r2". A
// naming holds only a pointer and a span, so copying it into rows and settings is cheap and the
// copies refer to the same constant tables.
constexpr mips_cp0_naming cp0_mips3264{&cp0_names_mips3264, cp0sel_names_mips3264};
constexpr mips_cp0_naming cp0_mips3264r2{&cp0_names_mips3264r2, cp0sel_names_mips3264r2};
constexpr mips_cp0_naming cp0_sb1{&cp0_names_sb1, cp0sel_names_sb1};
// Combines the sb1 names with a select table of its own, which adds registers such as 9 with
// select 6, "c0_extintreq".
constexpr mips_cp0_naming cp0_xlr{&cp0_names_sb1, cp0sel_names_xlr};

// The "n32" and "64" rows differ only in their FPR names, which is why default_settings can use
// "n32" for the GPR names of 64-bit files. "numeric" also names a row of the architecture table,
// so "reg-names=numeric" reaches both.
constexpr mips_abi_choice abi_choices[] = {
    {"numeric", &numeric_names, &fpr_names_numeric},
    {"32", &gpr_names_oldabi, &fpr_names_32},
    {"n32", &gpr_names_newabi, &fpr_names_n32},
    {"64", &gpr_names_newabi, &fpr_names_64},
};

// Searched by machine for a file's defaults and by name for the user's options; the first match
// wins either way. "rm7000" must stay ahead of "rm9000", which has the same machine number and is
// found by name alone. The isa column counts only in the search by machine, as options take just
// the CP0 and HWR names from a row. Names must be given exactly as spelled here: "r5000" is found,
// but "vr5000" and "r5k", which the processor table accepts, are not.
constexpr mips_arch_choice arch_choices[] = {
    {"numeric", 0, LEVEL_NONE, cp0_numeric, &numeric_names},
    {"r3000", quv_mach_mips3000, LEVEL_MIPS1, cp0_r3000, &numeric_names},
    {"r3900", quv_mach_mips3900, LEVEL_MIPS1, cp0_numeric, &numeric_names},
    {"r4000", quv_mach_mips4000, LEVEL_MIPS3, cp0_r4000, &numeric_names},
    {"r4010", quv_mach_mips4010, LEVEL_MIPS2, cp0_numeric, &numeric_names},
    {"vr4100", quv_mach_mips4100, LEVEL_MIPS3, cp0_numeric, &numeric_names},
    {"vr4111", quv_mach_mips4111, LEVEL_MIPS3, cp0_numeric, &numeric_names},
    {"vr4120", quv_mach_mips4120, LEVEL_MIPS3, cp0_numeric, &numeric_names},
    {"r4300", quv_mach_mips4300, LEVEL_MIPS3, cp0_numeric, &numeric_names},
    {"r4400", quv_mach_mips4400, LEVEL_MIPS3, cp0_r4000, &numeric_names},
    {"r4600", quv_mach_mips4600, LEVEL_MIPS3, cp0_numeric, &numeric_names},
    {"r4650", quv_mach_mips4650, LEVEL_MIPS3, cp0_numeric, &numeric_names},
    {"r5000", quv_mach_mips5000, LEVEL_MIPS4, cp0_numeric, &numeric_names},
    {"vr5400", quv_mach_mips5400, LEVEL_MIPS4, cp0_numeric, &numeric_names},
    {"vr5500", quv_mach_mips5500, LEVEL_MIPS4, cp0_numeric, &numeric_names},
    {"r6000", quv_mach_mips6000, LEVEL_MIPS2, cp0_numeric, &numeric_names},
    {"rm7000", quv_mach_mips7000, LEVEL_MIPS4, cp0_numeric, &numeric_names},
    {"rm9000", quv_mach_mips7000, LEVEL_MIPS4, cp0_numeric, &numeric_names},
    {"r8000", quv_mach_mips8000, LEVEL_MIPS4, cp0_numeric, &numeric_names},
    {"r10000", quv_mach_mips10000, LEVEL_MIPS4, cp0_numeric, &numeric_names},
    {"r12000", quv_mach_mips12000, LEVEL_MIPS4, cp0_numeric, &numeric_names},
    {"r14000", quv_mach_mips14000, LEVEL_MIPS4, cp0_numeric, &numeric_names},
    {"r16000", quv_mach_mips16000, LEVEL_MIPS4, cp0_numeric, &numeric_names},
    {"mips5", quv_mach_mips5, LEVEL_MIPS5, cp0_numeric, &numeric_names},
    {"mips32", quv_mach_mipsisa32, LEVEL_MIPS32 | MEM_MIPS16 | MEM_SMARTMIPS, cp0_mips3264,
     &numeric_names},
    {"mips32r2", quv_mach_mipsisa32r2,
     LEVEL_MIPS32R2 | MEM_DSP | MEM_DSPR2 | MEM_MIPS16 | MEM_MIPS3D | MEM_MT | MEM_SMARTMIPS,
     cp0_mips3264r2, &hwr_names_mips3264r2},
    {"mips64", quv_mach_mipsisa64, LEVEL_MIPS64 | MEM_MIPS16 | MEM_MIPS3D | MEM_MDMX, cp0_mips3264,
     &numeric_names},
    {"mips64r2", quv_mach_mipsisa64r2,
     LEVEL_MIPS64R2 | MEM_DSP | MEM_DSP64 | MEM_DSPR2 | MEM_MIPS16 | MEM_MIPS3D | MEM_MDMX | MEM_MT,
     cp0_mips3264r2, &hwr_names_mips3264r2},
    {"sb1", quv_mach_mips_sb1, LEVEL_MIPS64 | MEM_MIPS3D | MEM_SB1, cp0_sb1, &numeric_names},
    {"loongson2e", quv_mach_mips_loongson_2e, LEVEL_MIPS3 | MEM_LOONGSON_2E, cp0_numeric,
     &numeric_names},
    {"loongson2f", quv_mach_mips_loongson_2f, LEVEL_MIPS3 | MEM_LOONGSON_2F, cp0_numeric,
     &numeric_names},
    {"octeon", quv_mach_mips_octeon, LEVEL_MIPS64R2 | MEM_OCTEON, cp0_numeric, &numeric_names},
    {"xlr", quv_mach_mips_xlr, LEVEL_MIPS64 | MEM_XLR, cp0_xlr, &numeric_names},
    {"", quv_mach_mips16, LEVEL_MIPS3 | MEM_MIPS16, cp0_numeric, &numeric_names},
};

}  // namespace

// The extern declaration in the header gives this const object external linkage; without it the
// name would be local to this file. constinit makes the compiler insist on constant
// initialization, so static initializers elsewhere can use the table whatever order they run in.
constinit const std::span<const mips_abi_choice> mips_abi_choices = abi_choices;
// Both the lookups and the printed list of options go through this span, which covers the whole
// array, so a new row with a name becomes selectable and listed at once.
constinit const std::span<const mips_arch_choice> mips_arch_choices = arch_choices;
