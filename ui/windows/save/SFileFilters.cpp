#include "windows/save/SFileFilters.h"

#include "theme/HDRThemeSettings.h"

#include <QStringList>

SFileFilters SFileFilters::Build()
{
    SFileFilters filters;
    static const char* const kOpenEntries[] = {
        "JPEG (*.jpeg *.jpg *.jp2 *.jif)",
        "TIFF (*.tif *.tiff *.tif32)",
        "Jpeg-XR (*.jxr *.hdp *.wdp)",
        "BMP (*.bmp)",
        "PNG (*.png)",
        "PSD (*.psd)",
        "PCX (*.pcx)",
        "TARGA (*.tga)",
        "Open EXR (*.exr)",
        "Radiance RGBE (*.hdr)",
        "Portable Floatmap (*.pfm)",
        "Digital Negative (*.dng)",
        "Canon RAW (*.cr2 *.crw)",
        "Fuji RAW (*.raf)",
        "Hasselblad RAW (*.fff *.3fr)",
        "Leica RAW (*.rwl)",
        "Kodak RAW (*.kdc *.dcr)",
        "Mamiya Leaf RAW (*.iiq)",
        "Minolta RAW (*.mrw)",
        "Nikon RAW (*.nef *.nrw *.nrf)",
        "Olympus RAW (*.orf)",
        "Panasonic RAW (*.rw2 *.raw *.rwl)",
        "Pentax RAW (*.pef)",
        "Sigma RAW (*.x3f)",
        "Samsung RAW (*.srw)",
        "Sony RAW (*.sr2 *.srf *.arw)",
        "Photo CD (*.pcd)",
        "Portable Pixmap (*.ppm)",
        "others (*.koa *.iff *.lbm *.pict *.pct *.pic *.sgi)",
    };
    // The images of every listed kind come first and are preselected, so that the dialog shows the
    // pictures; every file, and each kind on its own, follow.
    QStringList patterns;
    for (const char* entry : kOpenEntries)
    {
        const QString text = QLatin1String(entry);
        const int open = text.lastIndexOf(QLatin1Char('(')), close = text.lastIndexOf(QLatin1Char(')'));
        for (const QString& pattern :
             text.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (!patterns.contains(pattern))
                patterns << pattern;
    }
    filters.sOpen = tr("Bilddateien") + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                    QStringLiteral(");;") + tr("Alle Dateien") + QStringLiteral(" (*.*)");
    for (const char* entry : kOpenEntries)
        filters.sOpen += QStringLiteral(";;") + QLatin1String(entry);
    // The merged image in the float formats, named as in the format memory (each extension under one
    // format only).
    QStringList floatFilters;
    for (const int format : {3, 4, 5, 6})
        floatFilters << ThemeSettings::SaveFilterForFormat(format);
    filters.s32Bit = floatFilters.join(QStringLiteral(";;"));
    // A tone-mapped picture is saved in every format of the format memory, so that the remembered one
    // can be preselected: the usual 8-bit JPEG and 16-bit TIFF first, the float formats last.
    QStringList postProcessingFilters;
    for (const int format : {1, 2, 0, 7, 8, 9, 3, 4, 5, 6})
        postProcessingFilters << ThemeSettings::SaveFilterForFormat(format);
    filters.sPostProcessing = postProcessingFilters.join(QStringLiteral(";;"));
    filters.sProject = tr("Lumivex-Halvero Projektdatei") + QStringLiteral("(*.lumivexProject)");
    return filters;
}
