// The supported cameras: the camera models whose RAW files the loader decodes, listed by maker with
// each maker's count, narrowed to one maker on request, and written as "rawformat.html" for the
// desktop's browser.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include "kit/dialogs/HDRInfoDialog.h"

class QLabel;
class QPushButton;
class QShowEvent;
class QTextBrowser;

namespace GUI
{
class CComboBox;
}

class HDRRawformatWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    explicit HDRRawformatWindow(QWidget* parent);

    // Closes the window with the rejected result (a new project starts).
    void CloseControlled();
    // Fills the camera entries from the built-in table and the makers from them.
    void CreateData();
    // Rebuilds the listing for the maker selector's current choice and shows it.
    void CreateText();

    // The built-in table, in its order.
    static QStringList SupportedCameras();
    // The makers of the entries: each entry's text before its first blank (the whole entry when it
    // has none), once each regardless of case, in the order of their first entry.
    static QStringList ProducersOf(const QStringList& cameras);
    // The listing view's size on a screen of that size: 0.7 of the screen's width, half as high,
    // smaller in steps of 0.05 until its height is below the screen's (at most 13 tries).
    static QSize TextViewSize(const QSize& screen);

    QLabel* m_pProducerLabel = nullptr;
    GUI::CComboBox* m_pProducerComboBox = nullptr;
    QTextBrowser* m_pTextBrowser = nullptr;
    QPushButton* m_pBrowserButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QString m_sText;
    int m_iTextWidth = 0;
    int m_iTextHeight = 0;
    QStringList m_slCameras;
    QStringList m_slProducers;

protected:
    void showEvent(QShowEvent* event) override;

public slots:
    void browserClicked();
    void confirmClicked();
    void producerSelected(int index);
    // The plain dialog's: the window has no information area.
    void done(int r) override;
};
