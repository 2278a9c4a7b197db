/*
 * Returns picture memory to the system while a pass is still running. Pictures and rounds are
 * registered first; then each finished band counts its round down, and the last band of a round
 * moves a shared boundary over the unbroken run of finished rounds from the top. Every round has
 * to be set, because an unset one never finishes and holds the boundary there.
 */
#include "hdr/MP_rowrelease.h"

#include <algorithm>
#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace MP
{
namespace
{
uintptr_t PageSize()
{
    static const uintptr_t size = [] {
        const long s = sysconf(_SC_PAGESIZE);
        return s > 0 ? static_cast<uintptr_t>(s) : uintptr_t{4096};
    }();
    return size;
}
} // namespace

CRowRelease::CRowRelease(int rounds)
    : m_roundEnd(static_cast<size_t>(std::max(0, rounds)), 0),
      m_pending(new std::atomic<int>[static_cast<size_t>(std::max(0, rounds))]),
      m_finished(static_cast<size_t>(std::max(0, rounds)), 0)
{
    for (size_t r = 0; r < m_roundEnd.size(); ++r)
        m_pending[r] = 0;
}

void CRowRelease::AddPicture(void* picture, size_t rowBytes, int rows)
{
    if (!picture || rowBytes == 0 || rows < 1)
        return;
    char* data = static_cast<char*>(picture);
    m_pictures.push_back({data, rowBytes, rows, data});
}

void CRowRelease::SetRound(int round, int endRow, int bands)
{
    if (round < 0 || round >= static_cast<int>(m_roundEnd.size()))
        return;
    m_roundEnd[static_cast<size_t>(round)] = endRow;
    m_pending[round] = bands;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_finished[static_cast<size_t>(round)] = bands <= 0 ? 1 : 0;
}

void CRowRelease::BandDone(int round)
{
    if (round < 0 || round >= static_cast<int>(m_roundEnd.size()))
        return;
    // Only the band that takes the count from 1 to 0 goes on.
    if (m_pending[round].fetch_sub(1) != 1)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_finished[static_cast<size_t>(round)] = 1;
    int end = m_iReleasedRows;
    const int rounds = static_cast<int>(m_roundEnd.size());
    // Rounds may finish out of order. With ends 100 and 200, round 1 finishing first releases
    // nothing; round 0 then moves the boundary straight to 200.
    while (m_iDoneRounds < rounds && m_finished[static_cast<size_t>(m_iDoneRounds)])
        end = std::max(end, m_roundEnd[static_cast<size_t>(m_iDoneRounds++)]);
    if (end <= m_iReleasedRows)
        return;
    m_iReleasedRows = end;
    for (SPicture& p : m_pictures)
    {
        char* const to = p.data + p.rowBytes * static_cast<size_t>(std::min(end, p.rows));
        if (to <= p.discarded)
            continue;
        DiscardPages(p.discarded, to);
        // The page the boundary row runs into goes with the next round's rows.
        p.discarded = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(to) & ~(PageSize() - 1));
        // Rounding down can land before the picture when its first page starts earlier.
        p.discarded = std::max(p.discarded, p.data);
    }
}

int CRowRelease::ReleasedRows() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_iReleasedRows;
}

void CRowRelease::DiscardPages(void* begin, void* end)
{
    const uintptr_t page = PageSize();
    // Rounding inward spares pages shared with neighbouring memory: with 4096-byte pages, 5000 ..
    // 13000 discards only 8192 .. 12288.
    const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
    const uintptr_t last = reinterpret_cast<uintptr_t>(end) & ~(page - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}
} // namespace MP
