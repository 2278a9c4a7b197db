// Saving and loading many plain buffers to and from files at once: one worker job per buffer, the
// caller waits. Each request names a file, a buffer and its width, height and bytes per pixel; a
// request with a null buffer is skipped.
#pragma once

#include <QString>

// Both return 0 when every job succeeded, -2 when an array pointer is null, else the failed jobs'
// combined result (a missing, short or undecodable file, a write that did not complete, a size that
// cannot be a buffer). Each writes one line with the result and the time to standard output.
int MT_SaveDataBuffer(int count, const QString* files, unsigned char* const* buffers, const int* widths,
                      const int* heights, const int* bytesPerPixel);
int MT_LoadDataBuffer(int count, const QString* files, unsigned char* const* buffers, const int* widths,
                      const int* heights, const int* bytesPerPixel);
