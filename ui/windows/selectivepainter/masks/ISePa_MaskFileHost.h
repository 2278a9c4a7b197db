// What the mask container needs of the main window to load a mask from an image file and to save
// one as an image file: the open dialog, the grey loader and the grey saver.
#pragma once

#include <QString>

class ISePa_MaskFileHost
{
public:
    virtual ~ISePa_MaskFileHost() = default;

    // The chosen image file; empty when cancelled.
    virtual QString ImageFileDialog() = 0;
    // 0 done, -1 not loaded (the buffer unchanged), -2 null buffer, -7 size below 1, -8 empty path.
    virtual int LoadImageToGrey16Buffer(const QString& path, int width, int height,
                                        unsigned short* buffer) = 0;
    // Asks for the file and writes the mask as a grey picture; nothing when cancelled.
    virtual void SaveGrey16BufferToImage(int width, int height, unsigned short* mask) = 0;
};
