// The composite images of the selective painter: one 16-bit RGB image per composite mask kind at the
// size of the source image, with their geometric tasks and their storage in the project.
#pragma once

#include <QObject>
#include <QString>

#include "windows/selectivepainter/masks/CSePa_BufferContainer.h"

class QSettings;

using CSePa_ImageBuffer = CSePa_Buffer<Helper::CRGB48Buffer>;

class CSePa_ImageContainer : public QObject, public CSePa_BufferContainer<CSePa_ImageBuffer>
{
    Q_OBJECT

public:
    static const QString ID_COMPOSITE_RESOLUTION;
    static const QString ID_COMPOSITE_IMAGE;
    static constexpr int kImages = 4;

    // The window is the parent and may be null.
    explicit CSePa_ImageContainer(CSelectivePainter* painter, QObject* parent = nullptr);
    ~CSePa_ImageContainer() override;

    void tCreateImages(const Helper::CSize& size);
    void DestroyImages();
    // The image of the index; the emptied spare for an invalid index or while not created.
    CSePa_ImageBuffer* AccessCompositeImage(unsigned index);
    void tInit();
    void Exit() { m_bInitialised = false; }
    void Reset() { m_bInitialised = false; }
    bool IsInitialised() const { return m_bInitialised; }

    void tPerformTask(ETask task, const Helper::CRect& rect, CSePa_ImageBuffer& work);

    // A save or load of this container's files alone.
    void tSave(QSettings& settings, const QString& folder) const;
    void tLoad(QSettings& settings, const QString& folder);
    // The steps of a save or load whose files go into a batch shared with other containers: the
    // save writes the settings and adds the occupied buffers; the load first checks everything it
    // will read (a refused project leaves the buffers as they were), then makes the buffers, reads
    // the settings and adds the occupied buffers. The caller runs the batch.
    void tQueueSave(QSettings& settings, const QString& folder, Helper::CImageBufferIOBatch& batch) const;
    void tCheckLoad(QSettings& settings, const QString& folder) const;
    void tQueueLoad(QSettings& settings, const QString& folder, Helper::CImageBufferIOBatch& batch);
    QString FilePath(const QString& folder, const QString& id, unsigned index) const;

protected:
    void tPerformCrop(const Helper::CRect& rect, CSePa_ImageBuffer& work) override;
    void tPerformMirror(CSePa_ImageBuffer& work) override;
    void tPerformFlip(CSePa_ImageBuffer& work) override;
    void tPerformRotateLeft(CSePa_ImageBuffer& work) override;
    void tPerformRotateRight(CSePa_ImageBuffer& work) override;
    void CollectTaskBuffers(QVarLengthArray<CSePa_ImageBuffer*, 64>& list) override;

private:
    void CreateStructures();
    void DestroyStructures();

    bool m_bInitialised = false;
    // 0 .. 3 the composite images, 4 the spare.
    CSePa_ImageBuffer* m_apImage[kImages + 1] = {};
};
