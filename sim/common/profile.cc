// The profile options, and the sampling of the pc.

#include "sim/common/profile.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "sim/common/state.h"

namespace {

constexpr std::uint32_t default_pc_frequency = 257;
constexpr std::uint32_t default_nr_buckets = 16;
constexpr std::uint32_t max_nr_buckets = 1 << 24;

/// The row's code is the set of categories that it switches.
SIM_RC switch_categories(const sim_option_call &call) {
  const std::optional<bool> on = sim_option_switch(call);
  if (!on) return SIM_RC_FAIL;
  for (int category = 0; category < PROFILE_NEXT_IDX; ++category) {
    if (call.code & (1 << category)) call.sd.cpu->profile.flags[category] = *on;
  }
  return SIM_RC_OK;
}

SIM_RC ignore_memory(const sim_option_call &call) {
  sim_io_eprintf(call.sd, "Memory profiling not compiled in, `--profile-memory' ignored\n");
  return SIM_RC_OK;
}

SIM_RC ignore_model(const sim_option_call &call) {
  sim_io_eprintf(call.sd, "Model profiling not compiled in, `--profile-model' ignored\n");
  return SIM_RC_OK;
}

/// DIGITS[k|m][h[z]], in either case.
SIM_RC set_cpu_frequency(const sim_option_call &call) {
  const std::string lowered = lower_case(call.arg);
  std::string_view text = lowered;
  const std::optional<std::uint64_t> count = consume_number(text);
  std::uint64_t unit = 1;
  if (count) {
    unit = consume(text, 'm') ? 1'000'000 : consume(text, 'k') ? 1'000 : 1;
    if (consume(text, 'h')) consume(text, 'z');
  }
  if (!text.empty()) {
    return sim_option_error(call, "Invalid argument for --profile-cpu-frequency: %s\n", call.arg);
  }
  call.sd.cpu->profile.cpu_freq = count.value_or(0) * unit;
  return SIM_RC_OK;
}

SIM_RC open_profile_file(const sim_option_call &call) {
  unique_stream file = open_stream(call.arg, "w");
  if (!file) return sim_option_error(call, "Unable to open profile output file `%s'\n", call.arg);
  call.sd.cpu->profile.file = std::move(file);
  return SIM_RC_OK;
}

/// Giving any of the settings switches the sampling on.
sim_pc_histogram &enable_sampling(const sim_option_call &call) {
  call.sd.cpu->profile.flags[PROFILE_PC_IDX] = true;
  return call.sd.cpu->profile.pc_settings;
}

int decimal_argument(const sim_option_call &call) {
  return static_cast<int>(std::strtol(call.arg, nullptr, 10));
}

SIM_RC set_pc_frequency(const sim_option_call &call) {
  enable_sampling(call).frequency = decimal_argument(call);
  return SIM_RC_OK;
}

SIM_RC set_pc_size(const sim_option_call &call) {
  enable_sampling(call).nr_buckets = decimal_argument(call);
  return SIM_RC_OK;
}

SIM_RC set_pc_granularity(const sim_option_call &call) {
  const unsigned size = std::max(decimal_argument(call), 0);
  if (size == 1) return sim_option_error(call, "PC profiling granularity too small");
  if (!std::has_single_bit(size)) {
    return sim_option_error(call, "PC profiling granularity not a power of two\n");
  }
  enable_sampling(call).shift = std::countr_zero(size);
  return SIM_RC_OK;
}

SIM_RC set_pc_range(const sim_option_call &call) {
  std::string_view text = call.arg;
  const std::uint64_t base = sim_consume_number(text);
  if (!consume(text, ','))
    return sim_option_error(call, "--profile-pc-range missing BOUND argument\n");
  const std::uint64_t bound = sim_consume_number(text);
  if (bound < base) return sim_option_error(call, "--profile-pc-range BOUND is below BASE\n");
  sim_pc_histogram &settings = enable_sampling(call);
  settings.start = base;
  settings.end = bound;
  return SIM_RC_OK;
}

constexpr sim_option profile_switch(const char *name, const char *help, int categories,
                                    SIM_RC (*handler)(const sim_option_call &) = switch_categories,
                                    char short_name = 0) {
  return {name, short_name, sim_argument::optional, "on|off", help, nullptr, handler, categories};
}

constexpr int useful_categories = 1 << PROFILE_INSN_IDX | 1 << PROFILE_MEMORY_IDX |
                                  1 << PROFILE_MODEL_IDX | 1 << PROFILE_CORE_IDX;

using enum sim_argument;

constexpr sim_option profile_options[] = {
    profile_switch("profile", "Perform profiling", useful_categories, switch_categories, 'p'),
    profile_switch("profile-insn", "Perform instruction profiling", 1 << PROFILE_INSN_IDX),
    profile_switch("profile-memory", "Perform memory profiling", 0, ignore_memory),
    profile_switch("profile-core", "Perform CORE profiling", 1 << PROFILE_CORE_IDX),
    profile_switch("profile-model", "Perform model profiling", 0, ignore_model),
    {.name = "profile-cpu-frequency",
     .argument = required,
     .argument_name = "CPU FREQUENCY",
     .help = "Specify the speed of the simulated cpu clock",
     .handler = set_cpu_frequency},
    {.name = "profile-file",
     .argument = required,
     .argument_name = "FILE NAME",
     .help = "Specify profile output file",
     .handler = open_profile_file},
    profile_switch("profile-pc", "Perform PC profiling", 1 << PROFILE_PC_IDX),
    {.name = "profile-pc-frequency",
     .short_name = 'F',
     .argument = required,
     .argument_name = "PC PROFILE FREQUENCY",
     .help = "Specified PC profiling frequency",
     .handler = set_pc_frequency},
    {.name = "profile-pc-size",
     .short_name = 'S',
     .argument = required,
     .argument_name = "PC PROFILE SIZE",
     .help = "Specify PC profiling size",
     .handler = set_pc_size},
    {.name = "profile-pc-granularity",
     .argument = required,
     .argument_name = "PC PROFILE GRANULARITY",
     .help = "Specify PC profiling sample coverage",
     .handler = set_pc_granularity},
    {.name = "profile-pc-range",
     .argument = required,
     .argument_name = "BASE,BOUND",
     .help = "Specify PC profiling address range",
     .handler = set_pc_range},
};

std::uint64_t divide_rounding_up(std::uint64_t dividend, std::uint64_t divisor) {
  return dividend / divisor + (dividend % divisor != 0);
}

/// Fills in the settings that were not given; nothing when there would be too many buckets. With
/// no range and no program, the buckets cover every address.
std::optional<sim_pc_histogram> lay_out(sim_pc_histogram histogram, const sim_program &program) {
  constexpr unsigned max_shift = 63;
  if (histogram.frequency == 0) histogram.frequency = default_pc_frequency;
  if (histogram.end == 0) {
    histogram.start = program.text_start;
    histogram.end = program.text_end;
  }
  const std::uint64_t span =
      histogram.end != 0 ? histogram.end - histogram.start : ~histogram.start;

  std::uint64_t nr_buckets = histogram.nr_buckets;
  if (nr_buckets == 0) {
    nr_buckets =
        histogram.shift ? divide_rounding_up(span, histogram.bucket_size()) : default_nr_buckets;
  }
  if (nr_buckets > max_nr_buckets) return std::nullopt;
  if (histogram.shift == 0 && span != 0) {
    const unsigned bits_needed = std::bit_width(divide_rounding_up(span, nr_buckets) - 1);
    histogram.shift = std::clamp(bits_needed, 1u, max_shift);
  }

  histogram.nr_buckets = nr_buckets;
  if (histogram.end != 0) histogram.end = histogram.start + histogram.bucket_size() * nr_buckets;
  histogram.counts.resize(nr_buckets + 1);
  return histogram;
}

void profile_pc_event(sim_state &sd, std::uint64_t) {
  sim_pc_histogram &histogram = sd.cpu->profile.pc;
  const auto bucket =
      static_cast<std::uint32_t>((sd.cpu->pc() - histogram.start) >> histogram.shift);
  ++histogram.counts[std::min(bucket, histogram.nr_buckets)];
  sim_events_schedule(sd, histogram.frequency, profile_pc_event);
}

SIM_RC profile_insn_init(sim_state &sd) {
  sd.cpu->profile.insn_count.assign(sd.cpu->max_insns(), 0);
  return SIM_RC_OK;
}

SIM_RC profile_pc_init(sim_state &sd) {
  sim_profile_data &profile = sd.cpu->profile;
  if (!profile.flags[PROFILE_PC_IDX]) return SIM_RC_OK;
  std::optional<sim_pc_histogram> histogram = lay_out(profile.pc_settings, sd.program);
  if (!histogram) {
    sim_io_eprintf(sd, "PC profiling needs too many buckets; give a smaller size or range\n");
    return SIM_RC_FAIL;
  }
  profile.pc = std::move(*histogram);
  sim_events_schedule(sd, profile.pc.frequency, profile_pc_event);
  return SIM_RC_OK;
}

void profile_uninstall(sim_state &sd) { sd.cpu->profile.file.reset(); }

}  // namespace

void profile_install(sim_state &sd) {
  sim_add_option_table(sd.options, profile_options);
  sd.modules.init.push_back(profile_insn_init);
  sd.modules.init.push_back(profile_pc_init);
  sd.modules.uninstall.push_back(profile_uninstall);
  sd.modules.info.push_back(profile_info);
}
