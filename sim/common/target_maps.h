// Translation between the host's and the target's constants and records, by the tables that a
// `host_callback` carries.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sim/common/host_callback.h"

std::span<const CB_TARGET_DEFS_MAP> cb_init_errno_map();
std::span<const CB_TARGET_DEFS_MAP> cb_init_open_map();

int cb_target_to_host_open(const host_callback &cb, int target_flags);

/// 0 for a value that the target does not have.
int cb_host_to_target_errno(const host_callback &cb, int host_errno);

/// -1 for a number that is not in the map.
int cb_target_to_host_syscall(const host_callback &cb, int target_number);

/// Fills `field` with `value` in target byte order; bytes beyond the eighth repeat the sign.
void cb_store_target_endian(const host_callback &cb, std::span<char> field, std::int64_t value);

/// The target's form of a host `stat` record; empty when `stat_map` is missing or malformed.
std::vector<char> cb_host_to_target_stat(const host_callback &cb, const struct stat &status);

/// Whether the target descriptor stands for the host's stream of that name.
bool cb_is_stdin(host_callback &cb, int fd);
bool cb_is_stdout(host_callback &cb, int fd);
bool cb_is_stderr(host_callback &cb, int fd);

enum class cb_map_file_result { cannot_open = 2, unsupported_format = 3 };

/// There is no file format for translation maps: this only tells whether `file` can be opened.
cb_map_file_result cb_read_target_syscall_maps(host_callback &cb, const char *file);
