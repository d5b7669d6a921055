// Profiling: counts of instructions and memory accesses, and a sampled histogram of the pc.
//
// The processor model and the memory core do the counting. The histogram is laid out once, when the
// instance is opened, so its options have no effect later.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pallum/files.h"
#include "sim/common/core.h"

enum sim_profile_category : int {
  PROFILE_INSN_IDX = 1,
  PROFILE_MEMORY_IDX,
  PROFILE_MODEL_IDX,
  PROFILE_SCACHE_IDX,
  PROFILE_PC_IDX,
  PROFILE_CORE_IDX,
  PROFILE_NEXT_IDX,
};

/// In the settings, 0 stands for "not given".
struct sim_pc_histogram {
  std::uint32_t frequency = 0;  ///< Ticks between samples.
  std::uint32_t nr_buckets = 0;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  unsigned shift = 0;                 ///< The base-2 logarithm of a bucket's size.
  std::vector<std::uint64_t> counts;  ///< One more than the buckets, for samples outside them.

  std::uint64_t bucket_size() const { return shift ? std::uint64_t{1} << shift : 0; }
};

struct sim_profile_data {
  std::array<bool, PROFILE_NEXT_IDX> flags = {};
  std::uint64_t cpu_freq = 0;  ///< In Hz; 0 when not given.
  std::vector<std::uint64_t> insn_count;
  std::array<std::uint64_t, nr_maps> core_count = {};
  sim_pc_histogram pc_settings;  ///< As the options give them.
  sim_pc_histogram pc;           ///< As sampled.
  unique_stream file;            ///< Created on request, but the report does not go there.

  /// A processor model's additions to the report, before and after the execution speed.
  std::function<void(bool verbose)> info_cpu_callback;
  std::function<void(bool verbose)> info_callback;
};

void profile_install(sim_state &sd);

/// Prints the report, and writes "gmon.out" when the pc is being sampled.
void profile_info(sim_state &sd, bool verbose);

/// The number with commas between groups of three digits.
std::string sim_add_commas(std::uint64_t value);
