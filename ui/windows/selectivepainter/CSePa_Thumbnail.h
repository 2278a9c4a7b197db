// A fixed-size push button of the selective painter showing one icon: nothing, a checkerboard, a scaled
// 16-bit picture or the preview of one of the engine's texture slots. The icon is drawn only when what
// it shows or the button's size changes.
#pragma once

#include <QPixmap>
#include <QPushButton>

#include "kit/support/Helper.h"

namespace SePa
{
// The aspect of src fitted into into, each side rounded half up; a side may come out below 1.
Helper::CSize FitSize(const QSize& src, const QSize& into);
// The whole picture scaled into fitted (both sides at least 1) and turned into a pixmap.
QPixmap ScaledPicturePixmap(const Helper::SImageMetric& image, const Helper::CSize& fitted);
} // namespace SePa

class CSePa_Thumbnail : public QPushButton
{
    Q_OBJECT

public:
    enum EIconKind
    {
        eICON_NONE = 0,
        eICON_EMPTY = 1,
        eICON_CHECKERBOARD = 2,
        eICON_IMAGE = 3,
        eICON_TEXTURE = 4
    };

    struct SIconParam
    {
        bool bSelected = false;
        int iTextureIdx = -1;
        Helper::SImageMetric ImageMetric;

        SIconParam() = default;
        SIconParam(int textureIdx, bool selected) : bSelected(selected), iTextureIdx(textureIdx) {}
        explicit SIconParam(const Helper::SImageMetric& image) : ImageMetric(image) {}
        void Clear() { *this = SIconParam(); }
        bool operator==(const SIconParam& o) const
        {
            return bSelected == o.bSelected && iTextureIdx == o.iTextureIdx && ImageMetric == o.ImageMetric;
        }
        bool operator!=(const SIconParam& o) const { return !(*this == o); }
    };

    CSePa_Thumbnail(bool checkerboard, QWidget* parent);

    void Set(int textureIdx, bool selected);
    void Set(const Helper::SImageMetric& image);
    void Clear();
    void SetFixedSize(const Helper::CSize& size);

    EIconKind GetIconKind() const { return m_eIconKind; }
    EIconKind GetShownKind() const { return m_eShownKind; }
    const SIconParam& GetIconParam() const { return m_IconParam; }

private:
    void SetIcon();
    void SetCheckerboard();
    void SetImage();
    void SetTexture();

    bool m_bCheckerboard = false;
    EIconKind m_eIconKind = eICON_NONE;
    EIconKind m_eShownKind = eICON_NONE;
    SIconParam m_IconParam;
};
