// What the image tool windows need of their owner: the current result image they show.
#pragma once

class IResultImageHost
{
public:
    virtual ~IResultImageHost() = default;
    // The 16-bit RGB result image and its size, or null (and 0 x 0) when there is none.
    virtual unsigned short* GetActualResultBuffer(int* width, int* height) const = 0;
};
