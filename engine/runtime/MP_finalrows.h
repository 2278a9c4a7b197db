// Rows of a kernel's result handed on by its last pass while they are still in the cache: the task
// pool's drivers of such passes (RunPacks, RunPacksBalanced) honour an open FinalRowsScope.
#pragma once

namespace MP
{
// Rows a kernel's last pass has finished, handed to the open FinalRowsScope's function.
typedef void (*FinalRowsFunc)(void* context, int y0, int y1);
// While open, the kernel drivers' row passes over a kernel's result (RunPacks, RunPacksBalanced) hand
// the rows of each slice, once written, to func on the task that wrote them, while they are still in
// its cache. Opened by the thread that drives the pool, under the engine lock, around one kernel
// whose last pass writes its result in place; func must count the rows itself: a kernel that runs
// such a pass more than once, or on another device, hands on some rows twice or none.
class FinalRowsScope
{
public:
    FinalRowsScope(FinalRowsFunc func, void* context);
    ~FinalRowsScope();
    FinalRowsScope(const FinalRowsScope&) = delete;
    FinalRowsScope& operator=(const FinalRowsScope&) = delete;

private:
    FinalRowsFunc m_pSavedFunc;
    void* m_pSavedContext;
};
// The open scope's function and context; null when none is open.
FinalRowsFunc OpenFinalRows(void** context);

} // namespace MP
