// What the crop window needs of its owner: the current result image it previews.
#pragma once

class ICropWindowHost
{
public:
    virtual ~ICropWindowHost() = default;
    // The 16-bit RGB result image and its size, or null (and 0 x 0) when there is none.
    virtual unsigned short* GetActualResultBuffer(int* width, int* height) const = 0;
};
