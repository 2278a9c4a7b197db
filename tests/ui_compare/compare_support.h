// Shared pieces of the compare group: a host of flat-coloured buffers, the program's icon theme and
// the folder the windows' pictures are saved in.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

#include "window_grab_support.h"
#include "docks/compare/ICompareDockHost.h"

namespace compare_support
{
// A 16-bit RGB buffer of one colour.
inline std::vector<unsigned short> Flat(int w, int h, unsigned short r, unsigned short g, unsigned short b)
{
    std::vector<unsigned short> v(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < v.size(); i += 3)
    {
        v[i] = r;
        v[i + 1] = g;
        v[i + 2] = b;
    }
    return v;
}

class CFlatHost : public ICompareDockHost
{
public:
    // Master red, merged green, post-processed blue, each w x h.
    explicit CFlatHost(int w = 200, int h = 100) { SetSize(w, h); }
    void SetSize(int w, int h)
    {
        m_iW = w;
        m_iH = h;
        m_master = Flat(w, h, 65535, 0, 0);
        m_hdr = Flat(w, h, 0, 65535, 0);
        m_pp = Flat(w, h, 0, 0, 65535);
    }
    unsigned short* Answer(const std::vector<unsigned short>& v, bool present, int* width, int* height) const
    {
        ++m_iFetches;
        *width = present ? m_iW : 0;
        *height = present ? m_iH : 0;
        return present ? const_cast<unsigned short*>(v.data()) : nullptr;
    }
    unsigned short* GetActualMasterBuffer(int* w, int* h) const override
    {
        return Answer(m_master, true, w, h);
    }
    unsigned short* GetActualHDRBuffer(int* w, int* h) const override { return Answer(m_hdr, true, w, h); }
    unsigned short* GetActualPPBuffer(int* w, int* h) const override
    {
        unsigned short* p = Answer(m_pp, m_bHasPP, w, h);
        if (p && m_bPPOtherSize)
            *w = m_iW + 2;
        return p;
    }
    bool IsHDRStage() const override { return m_bHDRStage; }
    bool IsHDRGammaViewOn() const override { return m_bGamma; }

    int m_iW = 0, m_iH = 0;
    std::vector<unsigned short> m_master, m_hdr, m_pp;
    bool m_bHDRStage = true;
    bool m_bGamma = false;
    bool m_bHasPP = true;
    bool m_bPPOtherSize = false;
    mutable int m_iFetches = 0;
};

using window_grab_support::CProgramIcons;
using window_grab_support::UseProgramIcons;

// Saves the widget's picture under the test binary's folder.
inline void Grab(QWidget* w, const QString& name)
{
    window_grab_support::GrabInto(QStringLiteral("ui_compare-grabs"), w, name);
}
} // namespace compare_support
