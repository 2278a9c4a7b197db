// Image objects: the 16-bit RGB image at full and preview size (IExposure), and one exposure of a
// bracket with its weight maps, merge flags and metadata (CExposure, CExposureBatch).
#pragma once

#include <QCoreApplication>
#include <QMap>
#include <QImage>
#include <QString>
#include <QVector>

#include <cstdint>

#include <FreeImage.h>

struct MP_Params;

class IExposure
{
    Q_DECLARE_TR_FUNCTIONS(IExposure)

public:
    IExposure();
    virtual ~IExposure();
    IExposure(const IExposure&) = delete;
    IExposure& operator=(const IExposure&) = delete;

    virtual bool CreateBuffer();
    virtual void ClearBuffer();
    // A zero-filled block of width x height RGB samples that the next CreateBuffer takes as the
    // full-size buffer when the image has that size, instead of allocating one. The image owns the
    // block from here (null hands over nothing).
    void AdoptPixelBuffer(unsigned short* block, unsigned width, unsigned height);

    // Fits a requested size to the reference's aspect; false only for an empty request (then the
    // reference size is written).
    static bool GetScaledSize(int& width, int& height, unsigned int refWidth, unsigned int refHeight);
    // The same against the image's own size as preview mode chooses.
    bool GetScaledSize(int& width, int& height) const;
    static void SendOutOfMemMessage();

    // The shared display buffer: at least the given number of bytes, grown when smaller (its old
    // content is not kept). Null when it cannot be had.
    static unsigned char* RGBABuffer(size_t bytes);
    static size_t RGBABufferSize() { return sm_uiRGBABytes; }

    // Pictures, rendered into the shared display buffer and copied out as an image (the window layer
    // makes the pixmap on the GUI thread). A null image when the display buffer cannot grow to the
    // picture.
    static QImage CreatePixmap(unsigned short* buffer, unsigned int width, unsigned int height, unsigned int W,
                                unsigned int H);
    QImage CreatePixmap(int W, int H);
    static QImage CreateHistogram(unsigned short* buffer, unsigned int width, unsigned int height, unsigned int W,
                                   unsigned int H, bool luminance, bool red, bool green, bool blue, bool cumulative);
    QImage CreateHistogram(int W, int H, bool luminance, bool red, bool green, bool blue, bool cumulative);
    // The same pictures drawn straight into an image of their own: no shared display buffer and no
    // shared border colour, so any thread may draw them (the render workers do while the GUI thread
    // draws its own pictures).
    static QImage CreatePicture(const unsigned short* buffer, unsigned int width, unsigned int height, unsigned int W,
                                unsigned int H);
    static QImage CreateHistogramPicture(const unsigned short* buffer, unsigned int width, unsigned int height,
                                         unsigned int W, unsigned int H, bool luminance, bool red, bool green,
                                         bool blue, bool cumulative);
    // The gamma view the pictures are drawn with when the calling thread draws them now.
    static int PictureGamma();
    // What CreatePixmap(-1, -1) and CreateHistogram(W, H, ...) show, with the preview mode and the
    // gamma view handed in, drawn into images of their own: any thread may draw them while nothing
    // writes the buffers. border (when given) takes the picture's border colour, which CreatePixmap
    // leaves in the display's shared one.
    QImage CreateViewPicture(bool previewMode, int gamma, unsigned char* border) const;
    QImage CreateViewHistogram(bool previewMode, int W, int H, bool luminance, bool red, bool green, bool blue,
                               bool cumulative) const;

    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
    unsigned short* m_pusBuffer;
    unsigned int m_uiPreviewWidth;
    unsigned int m_uiPreviewHeight;
    unsigned short* m_pusPreviewBuffer;

    static unsigned int m_uiInstances;
    static unsigned char* sm_pbRGBA;
    static unsigned char sm_pbBackgroundColor[3];

protected:
    static size_t sm_uiRGBABytes;

private:
    unsigned short* m_pusAdoptedBuffer = nullptr;
    unsigned m_uiAdoptedWidth = 0, m_uiAdoptedHeight = 0;
};

class CExposure;
class CFrameBufferReserve;

// Fresh exposures of one load whose pixels are still to be made: each with the bitmap it takes over
// and its RAW preview luminance (CExposure::BeginPrepare, CExposure::FinishPrepare).
struct SPreparation
{
    QVector<CExposure*> vecExposures;
    QVector<FIBITMAP*> vecBitmaps;
    QVector<float> vecPreviewLuminances;
    // Pixel buffers made ready while the frames decoded (optional).
    CFrameBufferReserve* pReserve = nullptr;
};

class CExposure : public IExposure
{
    Q_DECLARE_TR_FUNCTIONS(IExposure)

public:
    CExposure();
    ~CExposure() override;

    bool CreateBuffer() override;
    void ClearBuffer() override;
    virtual bool Load(const QString& path, FIBITMAP* bitmap);
    virtual bool Prepare(FIBITMAP* bitmap, float previewLuminance);
    virtual bool ConvertToExposure(FIBITMAP*& bitmap, float previewLuminance);
    // Prepare in two halves, for a load that prepares its frames side by side. BeginPrepare does all
    // that can fail (the buffers, the bitmap's size and type; a palette, grey or CMYK bitmap becomes
    // 24-bit here), with Prepare's messages; on failure the bitmap is released and null. FinishPrepare
    // then makes the pixels of every exposure it lists (conversion, RAW development, preview, average
    // luminance): the same samples and luminance as Prepare gives each, the conversion, the preview and
    // the luminance of all of them on one fan-out of the task pool each. It releases the bitmaps and
    // empties the list.
    bool BeginPrepare(FIBITMAP*& bitmap);
    static void FinishPrepare(SPreparation& preparation);

    // Bitmap conversion into a caller-owned buffer of width x height x 3 samples, top row first.
    // Sets the engine's loaded-is-HDR mode and hands the luminance sliders to the engine; false (buffer
    // untouched) for a type it cannot convert.
    static bool own_FreeImage_ConvertToRGB16(FIBITMAP* bitmap, unsigned short* buffer, bool multithreaded);
    // The same pixels without any process-wide side effect, for loader threads; *isHDR tells whether
    // the source was floating point.
    static bool ConvertPixelsToRGB16(FIBITMAP* bitmap, unsigned short* buffer, bool multithreaded,
                                     bool* isHDR);

    bool Reload();
    // The automatic and manual weight maps together as a picture.
    QImage CreatePixmapFromWeightmap(int W, int H);
    void SetFilePath(const QString& path);
    static QString ExtractFileName(const QString& path);

    // Edits
    void ReExpose(float value);
    bool Synthetic(const CExposure* source, float value);
    // The same in the given size (preview or full) rather than the user's mode.
    bool Synthetic(const CExposure* source, float value, bool preview);
    void Flip();
    void Mirror();
    void RotateRight();
    void RotateLeft();
    // False (nothing changed) for a rectangle outside the image or when memory is short.
    bool Resize(int x1, int y1, int x2, int y2, bool bRebuildPreviews);
    bool RecalcPreview();
    // Fresh preview buffers of npw x nph (contents to be rebuilt); false and nothing changed without memory.
    bool AllocatePreview(unsigned npw, unsigned nph);

    // RAW development on load
    void ReExposeRAWPrv(float previewLuminance);
    // The halves of DevelopRAW around its luminance noise reduction: the brightness match and the
    // reduction's block (false: no reduction), then the steps after it.
    bool BeginDevelopRAW(float previewLuminance, MP_Params* denoise);
    // Whether the development asks for the luminance noise reduction; its block from the frame's noise
    // value (MP_UI_CalcOptimizeDeNoiseValue at step 2) and average luminance (read in dark mode only).
    static bool DenoiseWanted();
    static void MakeDenoiseBlock(float sigma, float luminance, MP_Params* denoise);
    void EndDevelopRAW();
    void PrepareOptimizeLights();
    void DevelopRAW(float previewLuminance);
    // DevelopRAW for the frames of one load: each frame's steps in the same order and with the same
    // samples as DevelopRAW gives it, the luminance noise reduction of frames of one size side by side
    // (as many at once as DenoiseFramesAtOnce allows), the other steps one frame after the other.
    static void DevelopRAWFrames(const QVector<CExposure*>& exposures, const QVector<float>& previewLuminances);
    // How many frames of width x height the noise reduction takes at once: each frame beyond the first
    // needs a working plane of 16 bytes a pixel, which must fit into half of the memory the process can
    // still take (available bytes; negative: unknown, one at a time); no more than the task pool's runners
    // (threads) and the frames (count); at least one.
    static int DenoiseFramesAtOnce(qint64 available, unsigned width, unsigned height, int count, int threads);

    // Metadata
    QPair<QMap<unsigned int, QString>, QMap<unsigned int, QString>> GetExif();
    void LoadExif();
    void ParseExif(FIBITMAP* bitmap);
    void ParseMetadata(FIBITMAP* bitmap, const char* title, FREE_IMAGE_MDMODEL model);
    void SetDateTime(FIBITMAP* bitmap);
    QString GetGPSNSvalue() const;
    QString GetGPSWEvalue() const;
    void SetISOSpeedRatings(int value) { m_iISOSpeedRatings = value; }
    void SetSourceDPIValue(int value) { m_iSourceDPIValue = value; }
    void SetDestDPIValue(int value) { m_iDestDPIValue = value; }
    void SetExposureTime(float value) { m_fExposureTime = value; }
    void SetCameraModel(const QString& value) { m_strCameraModel = value; }
    void SetCameraMaker(const QString& value) { m_strCameraMaker = value; }
    void SetDateTimeOriginalString(const QString& value) { m_strDateTimeOriginal = value; }
    void SetDateTimeString(const QString& value) { m_strDateTime = value; }
    void SetGPSData(const QString& latRef, const QString& lonRef, const QString& lat, const QString& lon);

    // Pure rules of the metadata, shared with the batch window.
    static qint64 DateTimeFromText(const QString& text);
    static QString GPSDecimalDegrees(const QString& text);
    // Rewrites an exposure-time text; *seconds gets the time.
    static QString ExposureTimeText(const QString& text, float* seconds);

    QString m_strFilePath;
    QString m_strFileName;
    QMap<unsigned int, QString> m_mapExifTitle;
    QMap<unsigned int, QString> m_mapExifTable;
    bool m_bExifLoaded = false;
    float m_fAvgLuminance = 0.0f;
    float m_fGlobalWeight = 0.5f;
    qint64 m_iDateTime = -1;
    int m_iISOSpeedRatings = -1;
    int m_iSourceDPIValue = 300;
    int m_iDestDPIValue = 300;
    QString m_strCameraMaker;
    QString m_strCameraModel = QStringLiteral("");
    float m_fExposureTime = 0.0f;
    QString m_strGPSLatitudeRef = QStringLiteral("");
    QString m_strGPSLongitudeRef = QStringLiteral("");
    QString m_strGPSLatitude = QStringLiteral("");
    QString m_strGPSLongitude = QStringLiteral("");
    QString m_strDateTime;
    QString m_strDateTimeOriginal;
    unsigned short* m_pusWeightMap = nullptr;
    short* m_psManualWeightMap = nullptr;
    unsigned short* m_pusPreviewWeightMap = nullptr;
    short* m_psPreviewManualWeightMap = nullptr;
    bool m_bManualMapsCleared = false;
    // The full-size manual map holds only zeros. Set where the map is allocated or cleared, reset by
    // every writer of weights (de-ghosting, loading a swapped-out map); geometry edits keep zeros zero.
    // A full-size merge then reads one shared zero block instead (CSharedZeroManualMap), so that the
    // map's own pages are never touched and take no memory.
    bool m_bManualMapZero = false;
    bool m_bMaster = false;
    bool m_bDark = false;
    bool m_bFlat = false;
    bool m_bActive = true;
    bool m_bSynthetic = false;
    float m_fExposureValue = 0.5f;
    bool m_bSyntheticPreviewOnly = false;

protected:
    void FreeImageBuffers();
    void FreeAutomaticWeightMaps();
    // The image of the current preview mode: buffer and size.
    unsigned short* ModeBuffer(unsigned* width, unsigned* height) const;
};

// One zero map of the series' full size for a merge pass: the exposures whose manual map holds only
// zeros hand this block to the merge instead of their own map. Freed with the pass.
class CSharedZeroManualMap
{
public:
    CSharedZeroManualMap() = default;
    CSharedZeroManualMap(const CSharedZeroManualMap&) = delete;
    CSharedZeroManualMap& operator=(const CSharedZeroManualMap&) = delete;
    ~CSharedZeroManualMap();
    // The full-size manual map `e` contributes to a merge: the shared block where e's map holds only
    // zeros (and the block can be had), else e's own map.
    short* For(const CExposure* e);

private:
    short* m_psZeros = nullptr;
    size_t m_uiSamples = 0;
};

// The batch window's exposure: only the buffers of the current mode, a fixed small preview.
class CExposureBatch : public CExposure
{
public:
    bool CreateBuffer() override;
    void ClearBuffer() override;
    bool Load(const QString& path, FIBITMAP* bitmap) override;
    bool Prepare(FIBITMAP* bitmap, float previewLuminance) override;
    bool ConvertToExposure(FIBITMAP*& bitmap, float previewLuminance) override;
};

// Brings a decoded bitmap to the series' size rule: the RAW window's scale (area percentage) or the
// factor, a short side of at least about 500, below 4 GiB of 16-bit RGB, or exactly the target size.
// Returns the argument unchanged or a rescaled copy (the argument then unloaded).
FIBITMAP* RescaleFreeImage(FIBITMAP* bitmap, float factor, int targetWidth, int targetHeight);
// The size RescaleFreeImage would give, without touching a bitmap.
void RescaleSize(int width, int height, float factor, int targetWidth, int targetHeight, double percent,
                 int* newWidth, int* newHeight);
