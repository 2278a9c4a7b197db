// The application-wide hand-over of mouse, key and drop events to one picking tool at a time. For now
// only the process-wide instance's release, which the shutdown calls in its place in the order.
#pragma once

class CGlobalState
{
public:
    static void DeleteInstance();
};
