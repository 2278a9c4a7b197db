// The EXIF dock: the metadata of one exposure, grouped by category into eight collapsible sections
// whose bodies are HTML tables. It keeps its own copy of the exposure's record, so the exposure may
// go before the dock is told.
#pragma once

#include <QMap>
#include <QPair>
#include <QString>

#include "kit/HDRDockWidget.h"

class QCloseEvent;
class QShowEvent;
class QTextBrowser;
class CExposure;
class HDRCollapsible;

class HDRExifDockwidget : public HDRDockWidget
{
    Q_OBJECT
public:
    static constexpr int iSECTIONS = 8;
    static constexpr int iDOCK_WIDTH = 312;
    static constexpr int iSECTION_WIDTH = 580;
    static constexpr int iCLOSED_HEIGHT = 50;

    using SExifRecord = QPair<QMap<unsigned int, QString>, QMap<unsigned int, QString>>;

    HDRExifDockwidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());

    // Shows the metadata of an exposure (read from its file on first use); null forgets the shown one.
    void UpdateExif(CExposure* exposure);
    // Drops the shown record before its document goes: the sections empty and hide, the title
    // loses the file name.
    void ForgetExposure();
    // Sections 0 and 1 open, the others closed, without a resize.
    void ShowDefaultCategories();
    void GetInfoText(QString&) override {}
    bool HasExif() const { return m_bHasExif; }

    HDRCollapsible* m_apSections[iSECTIONS] = {};
    QTextBrowser* m_apTextBrowsers[iSECTIONS] = {};
    SExifRecord m_Exif;

signals:
    void closeClicked();

public slots:
    void resizeContent();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_bHasExif = false;
};
