// The profile report, and the histogram file for a call-graph profiler.

#include <algorithm>
#include <cstring>
#include <numeric>

#include "sim/common/state.h"

namespace {

constexpr int bar_width = 40;

/// Prints the rows of one table of counters.
class counter_table {
public:
  explicit counter_table(std::span<const std::uint64_t> counts)
      : counts_(counts), total_(std::accumulate(counts.begin(), counts.end(), std::uint64_t{0})),
        maximum_(counts.empty() ? 0 : std::ranges::max(counts)) {}

  std::uint64_t total() const { return total_; }

  /// One line for each counter that is not zero: `heading(index, count_text)`, then a bar.
  template <typename Heading>
  void print_bars(sim_state &sd, Heading heading) const {
    if (maximum_ == 0) return;
    const int count_width = maximum_ < 10'000 ? 5 : 10;
    sim_io_printf(sd, "\n");
    for (std::size_t i = 0; i < counts_.size(); ++i) {
      if (counts_[i] == 0) continue;
      const std::string count =
          string_printf("%*s", count_width, sim_add_commas(counts_[i]).c_str());
      const std::string bar(
          static_cast<int>(static_cast<double>(counts_[i]) / maximum_ * bar_width), '*');
      sim_io_printf(sd, "%s: %s\n", heading(i, count.c_str()).c_str(), bar.c_str());
    }
  }

private:
  std::span<const std::uint64_t> counts_;
  std::uint64_t total_;
  std::uint64_t maximum_;
};

/// Answers the total.
std::uint64_t report_instructions(sim_state &sd, bool verbose) {
  const sim_cpu_base &cpu = *sd.cpu;
  const counter_table table(cpu.profile.insn_count);
  sim_io_printf(sd, "Instruction Statistics\n\n");
  sim_io_printf(sd, "  Total: %s insns\n", sim_add_commas(table.total()).c_str());
  if (verbose) {
    int name_width = 0;
    for (std::size_t i = 0; i < cpu.max_insns(); ++i) {
      name_width = std::max<int>(name_width, std::strlen(cpu.insn_name(i)));
    }
    table.print_bars(sd, [&](std::size_t i, const char *count) {
      return string_printf("   %*s: %s", name_width, cpu.insn_name(i), count);
    });
  }
  sim_io_printf(sd, "\n");
  return table.total();
}

void report_core(sim_state &sd, bool verbose) {
  const counter_table table(sd.cpu->profile.core_count);
  sim_io_printf(sd, "CORE Statistics\n\n");
  sim_io_printf(sd, "  Total:  %s accesses\n", sim_add_commas(table.total()).c_str());
  if (verbose) {
    table.print_bars(sd, [](std::size_t map, const char *count) {
      return string_printf("%10s:%s", map_to_str(map).c_str(), count);
    });
  }
  sim_io_printf(sd, "\n");
}

/// The range's two ends and the file's size as 32-bit words, then 16 bits for each bucket.
byte_vector histogram_image(const sim_pc_histogram &histogram, byte_order order) {
  constexpr std::size_t header_size = 12;
  byte_vector image(header_size + sizeof(std::uint16_t) * histogram.nr_buckets);
  store<std::uint32_t>(&image[0], histogram.end != 0 ? histogram.start : 0, order);
  store<std::uint32_t>(&image[4], histogram.end, order);
  store<std::uint32_t>(&image[8], image.size(), order);
  for (std::size_t i = 0; i < histogram.nr_buckets; ++i) {
    store<std::uint16_t>(&image[header_size + sizeof(std::uint16_t) * i],
                         std::min<std::uint64_t>(histogram.counts[i], UINT16_MAX), order);
  }
  return image;
}

void write_histogram_file(sim_state &sd) {
  unique_stream file = open_stream("gmon.out", "wb");
  if (!file) return sim_io_eprintf(sd, "Failed to open \"gmon.out\" profile file\n");
  const byte_vector image = histogram_image(sd.cpu->profile.pc, sd.config.target_order);
  std::fwrite(image.data(), 1, image.size(), file.get());
  if (!close_stream(std::move(file))) {
    sim_io_eprintf(sd, "Failed to write to \"gmon.out\" profile file\n");
  }
}

void report_pc(sim_state &sd, bool verbose) {
  const sim_pc_histogram &histogram = sd.cpu->profile.pc;
  const counter_table table(histogram.counts);
  sim_io_printf(sd, "Program Counter Statistics:\n\n");
  sim_io_printf(sd, "  Total samples: %s\n", sim_add_commas(table.total()).c_str());
  sim_io_printf(sd, "  Granularity: %s bytes per bucket\n",
                sim_add_commas(histogram.bucket_size()).c_str());
  sim_io_printf(sd, "  Size: %s buckets\n", sim_add_commas(histogram.nr_buckets).c_str());
  sim_io_printf(sd, "  Frequency: %s cycles per sample\n",
                sim_add_commas(histogram.frequency).c_str());
  if (histogram.end != 0)
    sim_io_printf(sd, "  Range: 0x%lx 0x%lx\n", histogram.start, histogram.end);
  if (verbose) {
    table.print_bars(sd, [&](std::size_t i, const char *count) {
      const std::string bucket =
          i == histogram.nr_buckets
              ? string_printf("%10s:", "overflow")
              : string_printf("0x%08lx:", histogram.start + i * histogram.bucket_size());
      return string_printf("  %s %s %4.1f", bucket.c_str(), count,
                           100.0 * histogram.counts[i] / table.total());
    });
  }
  write_histogram_file(sd);
  sim_io_printf(sd, "\n");
}

void report_time(sim_state &sd, std::uint64_t instructions) {
  const std::uint64_t milliseconds = sim_events_elapsed_time(sd.events);
  if (milliseconds < 1000) return sim_io_printf(sd, "  Total execution time:    < 1 second\n\n");

  const double seconds = static_cast<double>((milliseconds + 5) / 10) / 100;
  sim_io_printf(sd, "  Total execution time   : %.2f seconds\n", seconds);
  if (seconds >= 2 || instructions >= 100'000) {
    sim_io_printf(sd, "  Simulator speed:         %s insns/second\n",
                  sim_add_commas(static_cast<std::uint64_t>(instructions / seconds)).c_str());
  }
}

void report_speed(sim_state &sd, std::uint64_t instructions) {
  constexpr double megahertz = 1e6;
  sim_io_printf(sd, "Simulator Execution Speed\n\n");
  if (instructions != 0) {
    sim_io_printf(sd, "  Total instructions:      %s\n", sim_add_commas(instructions).c_str());
  }
  report_time(sd, instructions);

  const auto frequency = static_cast<double>(sd.cpu->profile.cpu_freq);
  if (frequency >= megahertz) {
    sim_io_printf(sd, "  Simulated cpu frequency: %.2f MHz\n", frequency / megahertz);
  } else if (frequency > 0) {
    sim_io_printf(sd, "  Simulated cpu frequency: %.2f Hz\n", frequency);
  }
}

}  // namespace

void profile_info(sim_state &sd, bool verbose) {
  const sim_profile_data &profile = sd.cpu->profile;
  if (std::ranges::any_of(profile.flags, std::identity())) {
    sim_io_printf(sd, "Summary profiling results:\n\n");
  }
  const std::uint64_t instructions =
      profile.flags[PROFILE_INSN_IDX] ? report_instructions(sd, verbose) : 0;
  if (profile.flags[PROFILE_CORE_IDX]) report_core(sd, verbose);
  if (profile.flags[PROFILE_PC_IDX] && !profile.pc.counts.empty()) report_pc(sd, verbose);
  if (profile.info_cpu_callback) profile.info_cpu_callback(verbose);
  if (verbose || profile.flags[PROFILE_INSN_IDX]) report_speed(sd, instructions);
  if (profile.info_callback) profile.info_callback(verbose);
}

std::string sim_add_commas(std::uint64_t value) {
  constexpr std::size_t group_size = 3;
  std::string text = std::to_string(value);
  for (std::size_t end = text.size(); end > group_size;) text.insert(end -= group_size, 1, ',');
  return text;
}
