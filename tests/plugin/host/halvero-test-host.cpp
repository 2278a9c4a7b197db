// Exports a generated document through the export module, as a host would:
//   halvero-test-host MODULE WIDTH HEIGHT rgb|grey DEPTH [FILE-NAME [--raw RAW-FILE | --bands]]
// Prints the result code and the wall time of the export in seconds; exits 0 when the result is 0.
// With --raw, the document's samples (planes side by side, the host's byte order) are written to
// RAW-FILE first, for a peer program to convert the same samples. With --bands the document is flat
// bands instead of the gradient: RGB red above blue; grey white (1.0 in 32 bit), black and a quarter
// grey, in thirds from the top.
#include "TestHost.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 6)
    {
        std::fprintf(stderr, "usage: %s MODULE WIDTH HEIGHT rgb|grey DEPTH [FILE-NAME]\n", argv[0]);
        return 2;
    }
    CTestHost host(argv[1]);
    if (!host.Loaded())
    {
        std::fprintf(stderr, "%s\n", host.LoadError().c_str());
        return 2;
    }
    STestDocument document;
    document.width = std::atoi(argv[2]);
    document.height = std::atoi(argv[3]);
    const bool grey = std::strcmp(argv[4], "grey") == 0;
    document.depth = static_cast<int16_t>(std::atoi(argv[5]));
    document.planes = grey ? 1 : 3;
    document.mode = grey ? (document.depth == 8 ? kHostModeGrayScale : (document.depth == 16 ? kHostModeGray16 : kHostModeGray32))
                         : (document.depth == 8 ? kHostModeRGBColor : (document.depth == 16 ? kHostModeRGB48 : kHostModeRGB96));
    if (argc > 6)
        document.fileName = argv[6];
    if (document.width <= 0 || document.height <= 0 ||
        (document.depth != 8 && document.depth != 16 && document.depth != 32))
    {
        std::fprintf(stderr, "bad size or depth\n");
        return 2;
    }
    document.Allocate();
    // A gradient over the full range of the depth, different in each plane.
    const double top = document.depth == 8 ? 255.0 : (document.depth == 16 ? 32768.0 : 4.0);
    for (int32_t y = 0; y < document.height; ++y)
        for (int32_t x = 0; x < document.width; ++x)
            for (int p = 0; p < document.planes; ++p)
            {
                const double t = (static_cast<double>(x + y * (p + 1)) / (document.width + 2.0 * document.height));
                document.Set(x, y, p, document.depth == 32 ? t * top : static_cast<double>(static_cast<int>(t * top)));
            }
    if (argc > 7 && std::strcmp(argv[7], "--bands") == 0)
    {
        const double full = document.depth == 32 ? 1.0 : top;
        for (int32_t y = 0; y < document.height; ++y)
            for (int32_t x = 0; x < document.width; ++x)
                for (int p = 0; p < document.planes; ++p)
                {
                    double value = 0.0;
                    if (!grey)
                        value = (y < document.height / 2 ? p == 0 : p == 2) ? full : 0.0;
                    else if (y < document.height / 3)
                        value = full;
                    else if (y >= 2 * document.height / 3)
                        value = document.depth == 32 ? 0.25 : static_cast<double>(static_cast<int>(full / 4));
                    document.Set(x, y, p, value);
                }
    }
    if (argc > 8 && std::strcmp(argv[7], "--raw") == 0)
    {
        FILE* raw = std::fopen(argv[8], "wb");
        const bool written = raw && std::fwrite(document.pixels.data(), 1, document.pixels.size(), raw) ==
                                        document.pixels.size();
        if (raw)
            std::fclose(raw);
        if (!written)
        {
            std::fprintf(stderr, "cannot write %s\n", argv[8]);
            return 2;
        }
    }
    host.SetDocument(document);
    const auto start = std::chrono::steady_clock::now();
    const int16_t result = host.RunExport();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("result %d seconds %.6f\n", result, seconds);
    return result == 0 ? 0 : 1;
}
