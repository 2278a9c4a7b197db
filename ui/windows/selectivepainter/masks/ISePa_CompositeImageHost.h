// What the mask panel needs of the main window to put a picture into a composite mask's image: the
// open dialog and the loader that scales a picture file into a 16-bit RGB buffer.
#pragma once

#include <QString>

class ISePa_CompositeImageHost
{
public:
    virtual ~ISePa_CompositeImageHost() = default;

    // The chosen image file; empty when cancelled.
    virtual QString ImageFileDialog() = 0;
    // Loads the file and scales it to width x height into pixels (3 samples a pixel, top row first);
    // the file's own size goes to *originalWidth / *originalHeight (either may be null). 0 done; -1 the
    // file did not load (pixels untouched, *reason, when given, says why), -2 null pixels, -7 a size
    // below 1, -8 an empty path.
    virtual int LoadImageToRGB48Buffer(const QString& path, int width, int height, unsigned short* pixels,
                                       int* originalWidth, int* originalHeight, QString* reason) = 0;
};
