// The sample writer's bracket: a synthetic street scene rendered at -2, 0 and +2 EV (or -3 .. +3 EV)
// and written as JPEG or 16-bit TIFF files with their EXIF exposure times, or as PNG files without
// any. halvero-sample reads its command line into the settings and calls Write; the tests that need
// many brackets call it in process, which spares them a program start each.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace SampleWriter
{
struct SSettings
{
    int iWidth = 1024;
    int iHeight = 680;
    bool bTiff = false;
    // 8-bit PNG files without any metadata (no exposure times): the bracket of a program that saved
    // its frames without EXIF. Ignored with bTiff.
    bool bPng = false;
    bool bSeven = false;
    float fShiftX = 0.0f, fShiftY = 0.0f, fTurn = 0.0f, fZoom = 0.0f;
    // Where along the street the camera stands, in picture heights: another value shows other houses,
    // another scene of the same size.
    float fStreet = 0.0f;
    // Without, the files carry no capture time (their exposure times stay).
    bool bCaptureTimes = true;
    // The camera's response: a pure 1/2.2 power, the sRGB curve, or a filmic one (a soft shoulder under
    // the sRGB curve); each clips at full scale.
    enum class EResponse
    {
        Gamma,
        Srgb,
        Filmic
    };
    EResponse eResponse = EResponse::Gamma;
    QString strFolder;
    QString strName = QStringLiteral("sample");
};

// One file written.
struct SWritten
{
    QString strPath;
    int iEv;
    int iTimeDenominator; // exposure time 1/denominator s
};

// The files Write writes, darkest first.
QStringList Paths(const SSettings& s);

// Writes the bracket's files into the settings' folder (made when missing), darkest first. The sides
// are taken as given: the caller keeps them within 16..20000. On failure returns false with *error
// saying what failed ("cannot write PATH", ...); *written holds the files written until then.
bool Write(const SSettings& s, QVector<SWritten>* written, QString* error);
} // namespace SampleWriter
