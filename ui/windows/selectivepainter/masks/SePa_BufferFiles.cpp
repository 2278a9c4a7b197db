// The checks a buffer-file load makes before anything is allocated or destroyed.
#include "windows/selectivepainter/masks/CSePa_BufferContainer.h"

#include <QFile>

#include "project/CProjectFile.h"
#include "exposure/ImageFileGuard.h"

// Builds the whole message once and keeps it as UTF-8 bytes; without a path, the part naming the
// file is left out.
CSePa_ExceptionBufferFile::CSePa_ExceptionBufferFile(const QString& file, const QString& reason)
    : m_strFile(file)
{
    QString text = QStringLiteral("System error: Failure during IO process detected.");
    if (!file.isEmpty())
        text += QStringLiteral(" ") + file + QStringLiteral(":");
    text += QStringLiteral(" ") + reason;
    m_text = text.toUtf8();
}

void SePa_CheckStoredSize(const Helper::CSize& size)
{
    // The sides are tested first, because a negative one would turn into a huge number in the
    // unsigned cast. The product is formed in 64 bits, where two int sides cannot overflow.
    if (size.width() < 1 || size.height() < 1 ||
        static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(size.height()) >
            ImageGuard::kMaxPixels)
        throw CSePa_ExceptionBufferFile(QString(),
                                        QStringLiteral("The stored size %1 x %2 is no picture size.")
                                            .arg(size.width())
                                            .arg(size.height()));
}

// Accepts a file of exactly the raw length, or a compressed one whose first four bytes state that
// length. The compressed data itself is not unpacked here.
void SePa_CheckBufferFile(const QString& path, const Helper::CSize& size, int bytesPerPixel)
{
    const qint64 raw = static_cast<qint64>(size.width()) * size.height() * bytesPerPixel;
    QString reason;
    if (!CProjectFile::IsRegularFile(path, &reason))
        throw CSePa_ExceptionBufferFile(path,
                                        reason.isEmpty() ? QStringLiteral("The file is missing.") : reason);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CSePa_ExceptionBufferFile(path, QStringLiteral("The file cannot be opened."));
    const qint64 length = file.size();
    if (length == raw)
        return;
    const QString wrong = QStringLiteral("The file does not hold a buffer of %1 x %2 pixels (%3 bytes).")
                              .arg(size.width())
                              .arg(size.height())
                              .arg(raw);
    // Four bytes or fewer leave no data after the count, and a raw size above 32 bits could not be
    // stated in it.
    if (length <= 4 || raw > static_cast<qint64>(0xFFFFFFFFu) ||
        length > CProjectFile::MaxCompressedLength(raw))
        throw CSePa_ExceptionBufferFile(path, wrong);
    unsigned char head[4];
    if (file.read(reinterpret_cast<char*>(head), 4) != 4)
        throw CSePa_ExceptionBufferFile(path, wrong);
    // The count is big-endian: 100 x 50 pixels of 2 bytes are 10000, stored as 00 00 27 10.
    const quint32 count =
        (quint32(head[0]) << 24) | (quint32(head[1]) << 16) | (quint32(head[2]) << 8) | quint32(head[3]);
    if (static_cast<qint64>(count) != raw)
        throw CSePa_ExceptionBufferFile(path, wrong);
}
