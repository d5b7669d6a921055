// The switch that sends a link down its general way where a plain one would serve.
//
// The plain ways of settling symbols, entering them, scanning relocations, writing symbols and
// applying relocations restate, for speed, what the general way does in the cases they take. With
// KRO_LINK_GENERAL_WAY set to a non-empty value in the environment, every link takes the general
// way instead, so that a test can link the same inputs both ways and find a change to one way that
// the other misses. The output is the same either way; only the time differs.

#pragma once

/// Whether this run is to take the general way everywhere; read once from the environment. A
/// plain way asks once for each table, input or section it serves, not for each symbol.
bool quv_link_takes_general_way();
