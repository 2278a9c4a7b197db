#pragma once

// The options window's save options of result images (its file-format page). The defaults are the
// page's own: the JPEG slider at 95, LZW-compressed TIFF, PNG at the default level, nothing else on.
struct SFileFormatOptions
{
    // Relative slider position; the quality is position * 90 + 10, truncated: compute it in float
    // (or round first), since in double the default gives 94.99999.
    float fJpegQualityPosition = 85.0f / 90.0f;
    bool bJpegOptimize = false;
    bool bJpegProgressive = false;
    int iTiffCompressionIndex = 3; // 0 none, 1 PackBits, 2 Deflate, 3 LZW
    int iPngCompressionIndex = 2;  // 0 none, 1 fastest, 2 default, 3 best
    bool bPngInterlaced = false;
};
