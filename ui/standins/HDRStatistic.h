// Stand-in for the usage statistics until they are built: counting goes through HandleValue, which
// keeps nothing yet. Tests derive a recording one.
#pragma once

#include <QString>

class HDRStatistic
{
public:
    virtual ~HDRStatistic() = default;
    // Adds value to the named counter.
    virtual void HandleValue(const QString& name, int value) { (void)name, (void)value; }
};
