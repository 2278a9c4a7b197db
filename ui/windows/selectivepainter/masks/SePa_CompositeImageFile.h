// A picture file as a composite mask's image: decoded through the image guard, scaled to the image's
// size (Catmull-Rom, the aspect not kept) and converted into 16-bit RGB. The main window's loader runs
// on this.
#pragma once

#include <QString>

namespace SePaCompositeImage
{
// 0 done: pixels (width x height x 3 samples, top row first) hold the picture and *originalWidth /
// *originalHeight (either may be null) the file's own size. -1 the file did not load or memory was
// short: pixels and sizes untouched, *reason (optional) says why in the user's words. -2 null pixels,
// -7 width or height below 1, -8 an empty path.
int LoadRGB48(const QString& path, int width, int height, unsigned short* pixels, int* originalWidth,
              int* originalHeight, QString* reason);
} // namespace SePaCompositeImage
