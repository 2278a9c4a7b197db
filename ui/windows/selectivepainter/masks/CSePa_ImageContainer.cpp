/*
 * Holds the 16-bit RGB pictures that belong to the composite masks and takes them through
 * creation, geometric tasks and storage in a project. The buffer objects live as long as the
 * container, while their pixels come with tCreateImages and go with DestroyImages. Each loop over
 * the images, apart from those that construct or destroy, passes over indices whose composite mask
 * kind is disabled. A save writes the settings and queues the files, and a load checks, drops the
 * old images, creates new ones and queues the reads. In both cases the pixels move when the batch
 * runs.
 */
#include "windows/selectivepainter/masks/CSePa_ImageContainer.h"

#include <QSettings>

#include <cstdio>

#include "windows/selectivepainter/masks/CSePa_MaskDescription.h"
#include "windows/selectivepainter/masks/SePa_Log.h"

const QString CSePa_ImageContainer::ID_COMPOSITE_RESOLUTION = QStringLiteral("CompositeImageResolution");
const QString CSePa_ImageContainer::ID_COMPOSITE_IMAGE = QStringLiteral("CompositeImage");

namespace
{
// An image shares its index with a composite mask kind, so image 2 gets pixels only if composite
// kind 2 is enabled.
bool ImageContainerEnabled(unsigned i)
{
    return CSePa_MaskDescription::sIsEnabled(CSePa_MaskDescription::eCOMPOSITE, i);
}
} // namespace

CSePa_ImageContainer::CSePa_ImageContainer(CSelectivePainter* painter, QObject* parent)
    : QObject(parent), CSePa_BufferContainer<CSePa_ImageBuffer>(painter)
{
    CreateStructures();
    Reset();
}

CSePa_ImageContainer::~CSePa_ImageContainer()
{
    // The pixels go first, because DestroyImages dereferences the buffer objects that
    // DestroyStructures deletes.
    DestroyImages();
    DestroyStructures();
}

void CSePa_ImageContainer::CreateStructures()
{
    // The spare sits behind the real images, at index 4, and carries a kind and index that match
    // none of them.
    m_apImage[kImages] = new CSePa_ImageBuffer(SSePa_ParamBase::eNONE, 0xFFFFFFFFu);
    for (unsigned i = 0; i < kImages; ++i)
        m_apImage[i] = new CSePa_ImageBuffer(SSePa_ParamBase::eIMAGE_COMPOSITE, i);
}

void CSePa_ImageContainer::DestroyStructures()
{
    for (CSePa_ImageBuffer*& image : m_apImage)
    {
        delete image;
        image = nullptr;
    }
}

void CSePa_ImageContainer::tCreateImages(const Helper::CSize& size)
{
    if (m_bCreated)
    {
        // One enabled image that does not fit the size drops the whole set, so that all of them
        // share one size. The flag tested after the loop tells whether the old set was kept.
        for (unsigned i = 0; i < kImages; ++i)
            if (ImageContainerEnabled(i) && !IsBufferValid(*m_apImage[i], size))
            {
                DestroyImages();
                break;
            }
        if (m_bCreated)
            return;
    }
    BeginCreate();
    for (unsigned i = 0; i < kImages; ++i)
        if (ImageContainerEnabled(i))
            CreateBuffer(*m_apImage[i], size);
    SetCreated(size);
}

void CSePa_ImageContainer::DestroyImages()
{
    BeginDestroy();
    // Runs over disabled indices too, and leaves out the spare, which AccessCompositeImage empties
    // itself.
    for (unsigned i = 0; i < kImages; ++i)
        DestroyBuffer(*m_apImage[i]);
    CommitDestroy();
}

CSePa_ImageBuffer* CSePa_ImageContainer::AccessCompositeImage(unsigned index)
{
    if (m_bCreated && index < kImages)
        return m_apImage[index];
    // Index 4 is refused above, so the spare is reached only here. It is emptied on each such
    // access, so nothing a former caller left in it is seen, and the caller gets an object instead
    // of null.
    CSePa_ImageBuffer* spare = m_apImage[kImages];
    spare->Destroy();
    spare->GetParam()->Reset();
    return spare;
}

void CSePa_ImageContainer::tInit()
{
    Exit();
    Reset();
    if (!m_bCreated)
        throw CSePa_ExceptionImagesNotAvailable();
    if (m_Size.width() < 1 || m_Size.height() < 1)
        throw Helper::CExceptionInvalidParameter();
    // Set last, so that a throw above leaves the container uninitialised.
    m_bInitialised = true;
}

void CSePa_ImageContainer::tPerformTask(ETask task, const Helper::CRect& rect, CSePa_ImageBuffer& work)
{
    // The same work buffer serves the images one after another.
    for (unsigned i = 0; i < kImages; ++i)
        if (ImageContainerEnabled(i))
            CSePa_BufferContainer<CSePa_ImageBuffer>::tPerformTask(task, rect, work, *m_apImage[i]);
}

void CSePa_ImageContainer::CollectTaskBuffers(QVarLengthArray<CSePa_ImageBuffer*, 64>& list)
{
    // Uses the same test and order as tPerformTask, so the list names the buffers that a task
    // handles.
    for (unsigned i = 0; i < kImages; ++i)
        if (ImageContainerEnabled(i))
            list.append(m_apImage[i]);
}

void CSePa_ImageContainer::tPerformCrop(const Helper::CRect& rect, CSePa_ImageBuffer& work)
{
    SePa_LogLine("CSePa_ImageContainer::tPerformCrop()");
    tPerformTask(eCROP, rect, work);
}

void CSePa_ImageContainer::tPerformMirror(CSePa_ImageBuffer& work)
{
    SePa_LogLine("CSePa_ImageContainer::tPerformMirror()");
    // Of the tasks here only the crop has a rectangle; the others pass an empty one.
    tPerformTask(eMIRROR, Helper::CRect(), work);
}

void CSePa_ImageContainer::tPerformFlip(CSePa_ImageBuffer& work)
{
    SePa_LogLine("CSePa_ImageContainer::tPerformFlip()");
    tPerformTask(eFLIP, Helper::CRect(), work);
}

void CSePa_ImageContainer::tPerformRotateLeft(CSePa_ImageBuffer& work)
{
    SePa_LogLine("CSePa_ImageContainer::tPerformRotateLeft()");
    tPerformTask(eROTATE_LEFT, Helper::CRect(), work);
}

void CSePa_ImageContainer::tPerformRotateRight(CSePa_ImageBuffer& work)
{
    SePa_LogLine("CSePa_ImageContainer::tPerformRotateRight()");
    tPerformTask(eROTATE_RIGHT, Helper::CRect(), work);
}

QString CSePa_ImageContainer::FilePath(const QString& folder, const QString& id, unsigned index) const
{
    // The index is padded to two digits: folder "p", identifier "CompositeImage" and index 2 give
    // "p/CompositeImage02.dat".
    return QStringLiteral("%1/%2%3.dat").arg(folder, id).arg(index, 2, 10, QLatin1Char('0'));
}

void CSePa_ImageContainer::tSave(QSettings& settings, const QString& folder) const
{
    Helper::CImageBufferIOBatch batch;
    tQueueSave(settings, folder, batch);
    batch.tSave();
}

void CSePa_ImageContainer::tLoad(QSettings& settings, const QString& folder)
{
    // Must come before tQueueLoad, which begins by destroying the present images.
    tCheckLoad(settings, folder);
    Helper::CImageBufferIOBatch batch;
    tQueueLoad(settings, folder, batch);
    batch.tLoad();
}

void CSePa_ImageContainer::tQueueSave(QSettings& settings, const QString& folder,
                                      Helper::CImageBufferIOBatch& batch) const
{
    SePa_LogLine("CSePa_ImageContainer::Save()");
    if (!m_bCreated)
    {
        SePa_LogLine("CSePa_ImageContainer::Save() -> There is nothing to save...");
        return;
    }
    settings.setValue(ID_COMPOSITE_RESOLUTION, QSize(m_Size));
    for (unsigned i = 0; i < kImages; ++i)
    {
        if (!ImageContainerEnabled(i))
            continue;
        // The record is saved for an unoccupied image as well, so that a load knows there is no
        // file to expect.
        m_apImage[i]->GetParam()->Save(settings);
        if (m_apImage[i]->IsOccupied())
            batch.Add(FilePath(folder, ID_COMPOSITE_IMAGE, i), m_apImage[i]);
    }
}

void CSePa_ImageContainer::tCheckLoad(QSettings& settings, const QString& folder) const
{
    // A missing key reads as 0 x 0, which counts as a project without images and passes the check.
    const Helper::CSize size(settings.value(ID_COMPOSITE_RESOLUTION, QSize(0, 0)).toSize());
    if (size.width() < 1 || size.height() < 1)
        return;
    SePa_CheckStoredSize(size);
    for (unsigned i = 0; i < kImages; ++i)
    {
        if (!ImageContainerEnabled(i))
            continue;
        // Reads into a temporary record, so the check leaves the container's own records alone.
        SSePa_BufferParam flag(SSePa_ParamBase::eIMAGE_COMPOSITE, i);
        flag.Load(settings);
        if (flag.bOccupied)
            SePa_CheckBufferFile(FilePath(folder, ID_COMPOSITE_IMAGE, i), size, CSePa_ImageBuffer::kBytesPerPixel);
    }
}

void CSePa_ImageContainer::tQueueLoad(QSettings& settings, const QString& folder, Helper::CImageBufferIOBatch& batch)
{
    SePa_LogLine("CSePa_ImageContainer::tLoad()");
    const Helper::CSize size(settings.value(ID_COMPOSITE_RESOLUTION, QSize(0, 0)).toSize());
    // Comes before the size test, so that loading a project without images leaves none of the
    // former ones behind.
    DestroyImages();
    if (size.width() < 1 || size.height() < 1)
    {
        SePa_LogLine("CSePa_ImageContainer::tLoad() -> There is nothing to load...");
        return;
    }
    tCreateImages(size);
    if (!m_bCreated)
        throw CSePa_ExceptionImagesNotAvailable();
    for (unsigned i = 0; i < kImages; ++i)
    {
        if (!ImageContainerEnabled(i))
            continue;
        m_apImage[i]->GetParam()->Load(settings);
        // The occupied state was read from the settings just above; an image without it gets no
        // read queued.
        if (m_apImage[i]->IsOccupied())
            batch.Add(FilePath(folder, ID_COMPOSITE_IMAGE, i), m_apImage[i]);
    }
}
