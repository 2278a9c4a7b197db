// Gives the memory of row-major pictures back to the system behind a pass that reads them for the last
// time: the pass runs in rounds of row bands (each round a contiguous stretch of rows, the rounds top to
// bottom), and once every round up to a row has finished, the whole pages of each picture above that row
// are discarded. What a discarded page held is gone (it reads as zeros); the owner frees the pictures
// after the pass. Lets a merge whose frames are read by no one after it hold its result and its frames
// together for no more than a moment.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace MP
{
class CRowRelease
{
public:
    // rounds: the number of rounds of the pass.
    explicit CRowRelease(int rounds);
    CRowRelease(const CRowRelease&) = delete;
    CRowRelease& operator=(const CRowRelease&) = delete;

    // A picture whose rows (rowBytes each, without gaps, rows rows) are discarded behind the pass.
    // Null pictures are left out. Before the pass starts.
    void AddPicture(void* picture, size_t rowBytes, int rows);
    // Round r ends at row endRow (exclusive) and has bands bands. Before the pass starts; a round
    // without bands counts as finished.
    void SetRound(int round, int endRow, int bands);
    // A band of round r has finished (any thread). The band that finishes a round discards the pages the
    // finished rounds at the top have left behind.
    void BandDone(int round);
    // Rows whose pages have been discarded, counted from the top (for the tests).
    int ReleasedRows() const;

    // Discards the whole pages inside [begin, end); a range without a whole page is left as it is.
    static void DiscardPages(void* begin, void* end);

private:
    struct SPicture
    {
        char* data;
        size_t rowBytes;
        int rows;
        char* discarded; // everything before is given back
    };
    std::vector<SPicture> m_pictures;
    std::vector<int> m_roundEnd;
    std::unique_ptr<std::atomic<int>[]> m_pending;
    std::vector<char> m_finished;
    mutable std::mutex m_mutex;
    int m_iDoneRounds = 0;
    int m_iReleasedRows = 0;
};
} // namespace MP
