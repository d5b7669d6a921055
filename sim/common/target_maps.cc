/*
 * Translates constants and records between host and target. Two fixed tables supply errno and
 * open-flag rows, but the translating functions search the maps held by the host_callback they are
 * given, so an embedder's own tables take effect. A stat record is laid out from the text in
 * stat_map, field by field, with cb_store_target_endian writing each number in the target's byte
 * order.
 */
#include "sim/common/target_maps.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <utility>

namespace {

// Where two names share a host value, the first row wins.
constexpr CB_TARGET_DEFS_MAP errno_rows[] = {
    {E2BIG, 7},          {EACCES, 13},
    {EADDRINUSE, 112},   {EADDRNOTAVAIL, 125},
    {EAFNOSUPPORT, 106}, {EAGAIN, 11},
    {EALREADY, 120},     {EBADF, 9},
    {EBADMSG, 77},       {EBUSY, 16},
    {ECHILD, 10},        {ECONNABORTED, 113},
    {ECONNREFUSED, 111}, {ECONNRESET, 104},
    {EDEADLK, 45},       {EDESTADDRREQ, 121},
    {EDOM, 33},          {EDQUOT, 132},
    {EEXIST, 17},        {EFAULT, 14},
    {EFBIG, 27},         {EHOSTDOWN, 117},
    {EHOSTUNREACH, 118}, {EIDRM, 36},
    {EINPROGRESS, 119},  {EINTR, 4},
    {EINVAL, 22},        {EIO, 5},
    {EISCONN, 127},      {EISDIR, 21},
    {ELOOP, 92},         {EMFILE, 24},
    {EMLINK, 31},        {EMSGSIZE, 122},
    {EMULTIHOP, 74},     {ENAMETOOLONG, 91},
    {ENETDOWN, 115},     {ENETRESET, 126},
    {ENETUNREACH, 114},  {ENFILE, 23},
    {ENOBUFS, 105},      {ENODATA, 61},
    {ENODEV, 19},        {ENOENT, 2},
    {ENOEXEC, 8},        {ENOLCK, 46},
    {ENOLINK, 67},       {ENOMEM, 12},
    {ENOMSG, 35},        {ENOPROTOOPT, 109},
    {ENOSPC, 28},        {ENOSR, 63},
    {ENOSTR, 60},        {ENOSYS, 88},
    {ENOTBLK, 15},       {ENOTCONN, 128},
    {ENOTDIR, 20},       {ENOTEMPTY, 90},
    {ENOTSOCK, 108},     {ENOTSUP, 134},
    {ENOTTY, 25},        {ENXIO, 6},
    {EOPNOTSUPP, 95},    {EPERM, 1},
    {EPFNOSUPPORT, 96},  {EPIPE, 32},
    {EPROTO, 71},        {EPROTONOSUPPORT, 123},
    {EPROTOTYPE, 107},   {ERANGE, 34},
    {EREMOTE, 66},       {EROFS, 30},
    {ESHUTDOWN, 110},    {ESOCKTNOSUPPORT, 124},
    {ESPIPE, 29},        {ESRCH, 3},
    {ESTALE, 133},       {ETIME, 62},
    {ETIMEDOUT, 116},    {ETOOMANYREFS, 129},
    {ETXTBSY, 26},       {EUSERS, 131},
    {EWOULDBLOCK, 11},   {EXDEV, 18},
};

constexpr CB_TARGET_DEFS_MAP open_rows[] = {
    {O_ACCMODE, 3},     {O_APPEND, 8},        {O_CREAT, 0x200}, {O_EXCL, 0x800},
    {O_NOCTTY, 0x8000}, {O_NONBLOCK, 0x4000}, {O_RDONLY, 0},    {O_RDWR, 2},
    {O_SYNC, 0x2000},   {O_TRUNC, 0x400},     {O_WRONLY, 1},
};

// The low two bits hold the access mode as a number, not as separate flags.
constexpr int target_access_mode_mask = 3;

/// The field whose name starts with `name`; 0 for fillers.
std::int64_t stat_field(const struct stat &status, std::string_view name) {
  const std::pair<std::string_view, std::int64_t> fields[] = {
      {"st_dev", status.st_dev},         {"st_ino", status.st_ino},
      {"st_mode", status.st_mode},       {"st_nlink", status.st_nlink},
      {"st_uid", status.st_uid},         {"st_gid", status.st_gid},
      {"st_rdev", status.st_rdev},       {"st_size", status.st_size},
      {"st_blksize", status.st_blksize}, {"st_blocks", status.st_blocks},
      {"st_atime", status.st_atime},     {"st_mtime", status.st_mtime},
      {"st_ctime", status.st_ctime},
  };
  // The map's name may be a shortened form, and the first field it begins wins: "st_bl" finds
  // st_blksize, not st_blocks.
  for (const auto &[field_name, value] : fields) {
    if (field_name.starts_with(name)) return value;
  }
  return 0;
}

}  // namespace

// The spans returned here and below view static tables, so they stay valid for the whole run.
std::span<const CB_TARGET_DEFS_MAP> cb_init_errno_map() { return errno_rows; }

std::span<const CB_TARGET_DEFS_MAP> cb_init_open_map() { return open_rows; }

int cb_target_to_host_open(const host_callback &cb, int target_flags) {
  int host_flags = 0;
  for (const CB_TARGET_DEFS_MAP &row : cb.open_map) {
    // Access modes 0 to 2 are compared with both low bits, since read-only is 0 and would
    // otherwise match any flags. With the rows above, 0x202 gives O_CREAT and O_RDWR: 0x202 & 3 is
    // 2, so neither O_RDONLY nor O_WRONLY matches. Bits without a row are dropped.
    const bool is_access_mode = row.target_val < target_access_mode_mask;
    const int mask = is_access_mode ? target_access_mode_mask : row.target_val;
    if ((target_flags & mask) == row.target_val) host_flags |= row.host_val;
  }
  return host_flags;
}

int cb_host_to_target_errno(const host_callback &cb, int host_errno) {
  const auto row = std::ranges::find(cb.errno_map, host_errno, &CB_TARGET_DEFS_MAP::host_val);
  return row == cb.errno_map.end() ? 0 : row->target_val;
}

int cb_target_to_host_syscall(const host_callback &cb, int target_number) {
  const auto row =
      std::ranges::find(cb.syscall_map, target_number, &CB_TARGET_DEFS_MAP::target_val);
  return row == cb.syscall_map.end() ? -1 : row->host_val;
}

// Writes the low byte first and reverses the field for big-endian targets: 0x1234 in four bytes is
// 34 12 00 00, then 00 00 12 34. A field narrower than the value keeps its low bytes.
void cb_store_target_endian(const host_callback &cb, std::span<char> field, std::int64_t value) {
  for (char &byte : field) {
    byte = static_cast<char>(value);
    value >>= 8;
  }
  if (cb.target_big_endian) std::ranges::reverse(field);
}

// Reads entries of the form name,size separated by colons and appends each field without padding.
// "st_dev,4:st_ino,4" gives 8 bytes with st_ino at offset 4, so any padding the target needs must
// be an entry of its own.
std::vector<char> cb_host_to_target_stat(const host_callback &cb, const struct stat &status) {
  std::vector<char> record;
  for (std::string_view rest = cb.stat_map; !rest.empty();) {
    const std::string_view entry = rest.substr(0, rest.find(':'));
    // The last entry has no colon after it; the minimum keeps the removal within what is left.
    rest.remove_prefix(std::min(entry.size() + 1, rest.size()));

    const std::size_t comma = entry.find(',');
    if (comma == std::string_view::npos) return {};
    // from_chars leaves this 0 when there are no digits or the number exceeds 16 bits, so the zero
    // test below rejects those too. A bad entry discards the fields already built.
    std::uint16_t size = 0;
    std::from_chars(entry.data() + comma + 1, entry.data() + entry.size(), size);
    if (size == 0) return {};

    record.resize(record.size() + size);
    // The span is taken after the resize, which may move the storage.
    cb_store_target_endian(cb, std::span(record).last(size),
                           stat_field(status, entry.substr(0, comma)));
  }
  return record;
}

// Compares the host descriptor behind `fd`, not `fd` itself: a target descriptor 5 mapped to host
// 0 counts as standard input. The next two work alike.
bool cb_is_stdin(host_callback &cb, int fd) { return cb.fdmap(fd) == STDIN_FILENO; }

bool cb_is_stdout(host_callback &cb, int fd) { return cb.fdmap(fd) == STDOUT_FILENO; }

bool cb_is_stderr(host_callback &cb, int fd) { return cb.fdmap(fd) == STDERR_FILENO; }

// The file is opened just to choose between the two answers, and neither of them means that a map
// was read.
cb_map_file_result cb_read_target_syscall_maps(host_callback &, const char *file) {
  std::FILE *stream = std::fopen(file, "r");
  if (!stream) return cb_map_file_result::cannot_open;
  std::fclose(stream);
  return cb_map_file_result::unsupported_format;
}
