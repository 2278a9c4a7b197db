// Our filter against an OpenCV peer in one benchmark, the way the colour benches time them.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace bench
{
// Seconds of one call of f.
template <class F> double Timed(F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One untimed round of both sides first, so that no timed round pays for the first touch of an output
// buffer (page faults later rounds never see). Then the state's rounds of ours, then as many of the
// peer's: neither side runs while the other's worker threads wind down or with the caches as the other
// left them. Each round returns its seconds. Reports, for mp megapixels: ms per megapixel of both, the
// ratio (ours / peer) and the 1-minute load average.
template <class Ours, class Peer> void OursThenPeer(benchmark::State& state, double mp, Ours ours, Peer peer)
{
    peer();
    ours();
    double oursTotal = 0.0, peerTotal = 0.0;
    for (auto _ : state)
    {
        const double t = ours();
        oursTotal += t;
        state.SetIterationTime(t);
    }
    for (int64_t i = 0; i < state.iterations(); ++i)
        peerTotal += peer();
    const double n = static_cast<double>(state.iterations());
    double load[1] = {0.0};
    getloadavg(load, 1);
    state.counters["ms_per_MP"] = oursTotal / n / mp * 1e3;
    state.counters["cv_ms_per_MP"] = peerTotal / n / mp * 1e3;
    state.counters["ratio"] = peerTotal > 0.0 ? oursTotal / peerTotal : 0.0;
    state.counters["load1"] = load[0];
}
} // namespace bench
