// What the benches share in timing a figure: rounds, their median, our filter against an OpenCV peer in
// one benchmark (the way the colour benches time them) and the load average every figure carries.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace bench
{
// The one-minute load average; -1 where the system does not tell it.
inline double LoadAverage()
{
    double load[1] = {0.0};
    return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

// A step's figure for the table a bench prints after its run: milliseconds and the load average then.
struct Figure
{
    double ms;
    double load;
};

// The program's figures by step name, in name order.
inline std::map<std::string, Figure>& Figures()
{
    static std::map<std::string, Figure> f;
    return f;
}

// Notes a step's milliseconds with the load average now, over any earlier figure of that name.
inline void Record(const std::string& name, double ms)
{
    Figures()[name] = {ms, LoadAverage()};
}

// Seconds of one call of f.
template <class F> double Timed(F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The middle of the round times (the mean of the middle two for an even count): a round that waits for
// a descheduled virtual processor to come back counts no more than any other slow round.
inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

// Untimed rounds of a side for at least `seconds` (at least one round): the first touch of an output
// buffer pays page faults later rounds never see, and on a virtual machine the processors of an idle
// guest take a few hundred milliseconds of steady work before they run at full speed.
template <class Side> void WarmUp(Side side, double seconds)
{
    const auto t0 = std::chrono::steady_clock::now();
    do
        side();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() < seconds);
}

// Per state iteration one round of ours, its seconds the iteration's time, then one of the peer's: both
// sides see the same drift of the machine's load. Each round's seconds are appended to oursS and peerS.
template <class Ours, class Peer>
void AlternateRounds(benchmark::State& state, Ours ours, Peer peer, std::vector<double>& oursS,
                     std::vector<double>& peerS)
{
    for (auto _ : state)
    {
        const double t = ours();
        oursS.push_back(t);
        state.SetIterationTime(t);
        peerS.push_back(peer());
    }
}

// The state's rounds of ours, each round's seconds the iteration's time, then as many of the peer's.
// Each round's seconds are appended to oursS and peerS.
template <class Ours, class Peer>
void OursRoundsThenPeer(benchmark::State& state, Ours ours, Peer peer, std::vector<double>& oursS,
                        std::vector<double>& peerS)
{
    for (auto _ : state)
    {
        const double t = ours();
        oursS.push_back(t);
        state.SetIterationTime(t);
    }
    for (int64_t i = 0; i < state.iterations(); ++i)
        peerS.push_back(peer());
}

// Both sides warmed up first, the peer before ours. Then the state's rounds of ours, then as many of
// the peer's (warmed up once more): neither side runs while the other's worker threads wind down or
// with the caches as the other left them. Each round returns its seconds. Reports, for mp megapixels:
// the median ms per megapixel of both, their ratio (ours / peer) and the 1-minute load average.
template <class Ours, class Peer> void OursThenPeer(benchmark::State& state, double mp, Ours ours, Peer peer)
{
    constexpr double kWarmUp = 0.3;
    WarmUp(peer, kWarmUp);
    WarmUp(ours, kWarmUp);
    std::vector<double> oursTimes, peerTimes;
    for (auto _ : state)
    {
        const double t = ours();
        oursTimes.push_back(t);
        state.SetIterationTime(t);
    }
    WarmUp(peer, kWarmUp);
    for (int64_t i = 0; i < state.iterations(); ++i)
        peerTimes.push_back(peer());
    const double oursMedian = Median(oursTimes), peerMedian = Median(peerTimes);
    state.counters["ms_per_MP"] = oursMedian / mp * 1e3;
    state.counters["cv_ms_per_MP"] = peerMedian / mp * 1e3;
    state.counters["ratio"] = peerMedian > 0.0 ? oursMedian / peerMedian : 0.0;
    state.counters["load1"] = LoadAverage();
}

// A window's way and the engine's calls alone, each warmed up first, then timed in turns: one round of
// each per state iteration, their seconds appended to windowS and directS.
template <class Window, class Direct>
void WindowAndDirectRounds(benchmark::State& state, Window window, Direct direct, std::vector<double>& windowS,
                           std::vector<double>& directS)
{
    WarmUp(window, 0.5);
    WarmUp(direct, 0.5);
    for (auto _ : state)
    {
        windowS.push_back(Timed(window));
        directS.push_back(Timed(direct));
    }
}

// Reports the median ms of both, their ratio (window / direct) and the 1-minute load average.
inline void ReportWindowAndDirect(benchmark::State& state, const std::vector<double>& windowS,
                                  const std::vector<double>& directS)
{
    const double wm = Median(windowS) * 1000.0, dm = Median(directS) * 1000.0;
    state.counters["window_ms"] = wm;
    state.counters["direct_ms"] = dm;
    state.counters["ratio"] = dm > 0.0 ? wm / dm : 0.0;
    state.counters["load1"] = LoadAverage();
}
} // namespace bench
