// The post-processing dock's position picker: what it is picking right now. The preview's picture
// label reads the mode to show its magnifier while a colour is picked.
#pragma once

class HDRPositionPicker
{
public:
    enum EPickingMode
    {
        eNone = 0,
        eColour = 4
    };
    static inline int s_ePickingMode = eNone;
};
