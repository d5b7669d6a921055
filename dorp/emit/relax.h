// Relaxation: giving every frag its address, and every variable part its size.
//
// Sizes depend on addresses and addresses on sizes, also across sections, so the work is repeated
// until nothing moves. Every variable part starts at its smallest, so that of several stable
// layouts the tightest is found.

#pragma once

struct quv_section;

/// Settles the addresses in all sections, whose subsections must have been joined.
void relax_sections();

/// Turns the section's frags into plain fills and sets its size. Symbol values must be final.
void size_seg(quv_section *section);
