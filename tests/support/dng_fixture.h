// A small DNG written with libtiff, for tests that need a camera RAW file: IFD0 an 8-bit RGB preview
// (uniform grey `previewGrey`, a quarter of the size) with the camera's make "Halvero" and model
// "Test DNG", its sub-IFD a 16-bit RGGB mosaic of w x h.
#pragma once

#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

#include <tiffio.h>

// Writes both images through one libtiff handle, each as tags, then scanlines from the top down,
// then TIFFWriteDirectory. The preview goes first because it carries the camera tags and announces
// the mosaic as its child. False means the file could not be opened. w and h must be at least 4,
// or the preview has no pixels.
inline bool WriteDng(const QString& path, unsigned w, unsigned h, unsigned char previewGrey)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    const unsigned pw = w / 4, ph = h / 4;
    uint64_t subOffset = 0;
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, pw);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, ph);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, ph);
    TIFFSetField(tif, TIFFTAG_MAKE, "Halvero");
    TIFFSetField(tif, TIFFTAG_MODEL, "Test DNG");
    TIFFSetField(tif, TIFFTAG_UNIQUECAMERAMODEL, "Halvero Test DNG");
    const unsigned char version[4] = {1, 4, 0, 0};
    TIFFSetField(tif, TIFFTAG_DNGVERSION, version);
    TIFFSetField(tif, TIFFTAG_DNGBACKWARDVERSION, version);
    const float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    TIFFSetField(tif, TIFFTAG_COLORMATRIX1, 9, matrix);
    const float neutral[3] = {1, 1, 1};
    TIFFSetField(tif, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    // Announces one child: libtiff takes the next directory written as that sub-IFD and fills in
    // its offset, so the 0 is only a placeholder.
    TIFFSetField(tif, TIFFTAG_SUBIFD, 1, &subOffset);
    std::vector<unsigned char> row(pw * 3, previewGrey);
    for (unsigned y = 0; y < ph; ++y)
        TIFFWriteScanline(tif, row.data(), y, 0);
    // Closes IFD0 and starts an empty directory, so size, depth and layout are set anew below.
    TIFFWriteDirectory(tif);

    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, 32803); // CFA
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
    const uint16_t repeat[2] = {2, 2};
    TIFFSetField(tif, TIFFTAG_CFAREPEATPATTERNDIM, repeat);
    // Colour codes row by row, 0 red, 1 green, 2 blue: RG above GB.
    const uint8_t pattern[4] = {0, 1, 1, 2};
    TIFFSetField(tif, TIFFTAG_CFAPATTERN, 4, pattern);
    const uint16_t white = 65535;
    // The tag takes an array of 32-bit values, hence the widened copy.
    const uint32_t whiteLevel = white;
    TIFFSetField(tif, TIFFTAG_WHITELEVEL, 1, &whiteLevel);
    std::vector<uint16_t> raw(w);
    for (unsigned y = 0; y < h; ++y)
    {
        // A repeatable pattern within 16000..20095: x = 40, y = 10 gives 5950, masked to 1854, so
        // 17854.
        for (unsigned x = 0; x < w; ++x)
            raw[x] = static_cast<uint16_t>(16000 + ((x * 131 + y * 71) & 4095));
        TIFFWriteScanline(tif, raw.data(), y, 0);
    }
    TIFFWriteDirectory(tif);
    TIFFClose(tif);
    return true;
}
