#pragma once

namespace tolvaro::testing {

// The integration suites wait on the wall clock for what the client, the local server and the
// proxies do. A wait for something expected is bounded by what an idle machine needs, with room
// to spare, times this margin: on a machine with twice as many busy threads as cores each of
// them runs at about a third of its speed. Fixed runs (in which nothing may happen) and the
// server's deliberate delays keep their times.
inline constexpr double kLoadMargin = 3.0;

}  // namespace tolvaro::testing
