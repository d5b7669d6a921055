SECTIONS {
  .text 0x80010000 : { *(.text) }
  OVERLAY 0x80020000 : AT (0x80030000) {
    .ov1 { *(.ov1) }
    .ov2 { *(.ov2) }
  }
}
