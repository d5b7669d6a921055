// The frame record, shared by the frame layer and the frame kinds built into it.

#pragma once

#include "zox/frame/frame.h"

struct frame_base;

struct frame_info {
  int level = 0;  ///< -1 for the sentinel, 0 for the innermost frame.
  program_space *pspace = nullptr;
  address_space *aspace = nullptr;
  void *prologue_cache = nullptr;  ///< The unwinder's.
  const frame_unwind *unwind = nullptr;

  // What is known of the caller, memoised here in its callee.
  struct {
    bool p = false;
    zoxarch *arch = nullptr;
  } prev_arch;
  struct {
    bool p = false;
    CORE_ADDR value = 0;
  } prev_pc;
  struct {
    CORE_ADDR addr = 0;
    bool p = false;
  } prev_func;

  struct {
    bool p = false;
    frame_id value;
  } this_id;

  const frame_base *base = nullptr;
  void *base_cache = nullptr;

  frame_info *next = nullptr;  ///< The callee; the sentinel's is itself.
  bool prev_p = false;         ///< The caller has been sought, and `prev` is final.
  frame_info *prev = nullptr;
  unwind_stop_reason stop_reason = FRAME_UNWIND_NO_REASON;
};
