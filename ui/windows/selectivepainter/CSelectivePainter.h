// The selective painter: a modal tool window in which masks are painted per effect over the current
// post-processing result. It owns the mask container, the image container, the painter and six panels
// (paint controls and the central area on the left; overview, mask display, mask controls and the
// close button on the right), relays one set of update flags to all of them, runs the transform
// commands over masks and images together and keeps its state in the project's data folder.
//
// The window takes its pictures from sources its owner hands in (the main window's current
// post-processing result and merged picture); it never reaches for the main window itself.
#pragma once

#include <QColor>
#include <QString>

#include <exception>
#include <functional>

#include "project/IProject.h"
#include "kit/GUIOpacityWidgets.h"
#include "kit/support/Helper.h"

class CShortcutHelper;
class CSePa_CentralControls;
class CSePa_Image;
class CSePa_ImageContainer;
class CSePa_MainControls;
class CSePa_MaskContainer;
class CSePa_MaskControls;
class CSePa_MaskDisplayControls;
class CSePa_PageControls;
class CSePa_PaintControls;
class CSePa_PaintParam;
class CSePa_Painter;
class ISePa_CompositeImageHost;
class ISePa_MaskFileHost;
class QSettings;
class QShowEvent;
struct SSePa_Data;

class CSelectivePainter : public GUI::CDialog, public IProject
{
    Q_OBJECT

public:
    static const QString STR_DIR_NAME;
    static const QString ID_FILE_VERSION_MAJOR;
    static const QString ID_FILE_VERSION_MINOR;
    static constexpr int kFileVersionMajor = 1;
    static constexpr int kFileVersionMinor = 3;

    // A picture source: a 16-bit RGB buffer with its size, invalid (null, 0 x 0) when there is none.
    using ImageSource = std::function<Helper::SImageMetric()>;

    explicit CSelectivePainter(QWidget* parent);
    ~CSelectivePainter() override;

    // Where the pictures come from: the post-processing result the masks are painted over and the
    // merged picture. Without a source the picture is invalid.
    void SetImageSources(ImageSource source, ImageSource hdr);
    // Pictures of the caller's (which keeps them alive) in place of any source.
    void HandInImages(const Helper::SImageMetric& source, const Helper::SImageMetric& hdr);
    // The dialogs and converters a mask loaded from or saved to an image file needs.
    void SetMaskFileHost(ISePa_MaskFileHost* host);
    // The dialog and loader that put a picture file into a composite mask's image (the mask panel's).
    void SetCompositeImageHost(ISePa_CompositeImageHost* host);

    // Prepares masks, images, painter and panels for the current source picture; false (the reason
    // shown) when one of them can't start. Masks or pictures of another size than the source that
    // hold something are kept: the start is refused, naming both sizes.
    bool Init();
    void Exit();
    // Init, the modal run, Exit; false when the start failed or the run was closed under control.
    bool Show();
    // Display and paint settings, the painter's record, every mask and every picture.
    void Clear();
    // Passes the update flags to the parts (1 picture, 2 overview, 4 brush, 8 pick preview, 16 brush
    // area only; 0 refreshes every control).
    void Update(unsigned uiUpdateFlags);

    SSePa_Data* GetData() const;
    // Counts the changes of the painting the result takes up: a run that ended (not under control), a
    // transform, a load, a Clear. Between runs GetData() holds the record as the result applies it.
    unsigned Generation() const { return m_uiGeneration; }
    Helper::SImageMetric GetSourceImage() const;
    Helper::SImageMetric GetHDRImage() const;
    // folder + "/SelectivePainter.ini".
    QString SettingsFilepath(const QString& folder) const;
    // Reports an exception in a critical box (after clearing the window when asked).
    void ProcessException(const std::exception& e, bool clear);

    // Transform commands over every mask and picture; the painter's record follows.
    void RotateRight();
    void RotateLeft();
    void Flip();
    void Mirror();
    // The rectangle in mask pixels, right and bottom exclusive.
    void Crop(const Helper::CRect& rect);

    // The window's keys in the table's group "SelectivePainter"; nothing without a table.
    void CreateShortcuts(CShortcutHelper* pShortcuts);

    bool SaveProject(QSettings& settings, const QString& folder) const override;
    bool LoadProject(QSettings& settings, const QString& folder) override;

    // What the parts ask of each other through the window.
    QColor GetMaskColor() const;
    float GetMaskOpacity() const;
    // Moves the mask opacity slider as the user would.
    void SetMaskOpacity(float opacity);
    const CSePa_PaintParam* GetPaintParam() const;
    CSePa_PaintParam* AccessPaintParam();
    // Whether the central area shows the painting view (not the texture selector).
    bool IsImageActive() const;
    // The painting view inside the central area.
    CSePa_Image* GetImageView() const;

    int m_iWidth = 0;
    int m_iHeight = 0;
    CSePa_MaskContainer* m_pMaskContainer = nullptr;
    CSePa_ImageContainer* m_pImageContainer = nullptr;
    CSePa_Painter* m_pPainter = nullptr;
    CSePa_PaintControls* m_pPaintControls = nullptr;
    CSePa_CentralControls* m_pCentralControls = nullptr;
    CSePa_MainControls* m_pMainControls = nullptr;
    CSePa_MaskDisplayControls* m_pMaskDisplayControls = nullptr;
    CSePa_MaskControls* m_pMaskControls = nullptr;
    CSePa_PageControls* m_pPageControls = nullptr;

public slots:
    // Closes the window rejected, but only while the painting view is shown.
    void reject() override;
    void OnClose();
    void OnUpdate(quint32 uiUpdateFlags);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Init's size rule: false (and a box naming both sizes) when a container that holds something
    // has another size than the source picture.
    bool CheckOccupiedSize(const Helper::CSize& source);
    // Runs one transform command under the window's guard.
    template <typename F> void RunTransform(const char* name, F&& command);
    // The save's steps into the given folder (a fresh staging folder).
    void WriteProjectFolder(const QString& folder) const;
    // Refuses a stored mask or picture size beyond the project's own picture before anything is
    // allocated.
    static void CheckStoredResolution(QSettings& project, QSettings& ini, const QString& iniPath);

    ImageSource m_SourceImage;
    ImageSource m_HDRImage;
    unsigned m_uiGeneration = 0;
};
