// The common frame of the docks: fixed width, left or right only, no close button, a vertically
// scrolling content area and a highlighted title for the dock of the current work stage; and the
// information dock that shows the highlighted dock's help text or the start page.
#pragma once

#include <QDockWidget>
#include <QSize>
#include <QString>

class QScrollArea;
class QTextBrowser;
class QVBoxLayout;

class HDRDockWidget : public QDockWidget
{
    Q_OBJECT
public:
    static constexpr int kDockWidth = 312;
    static constexpr int kContentWidth = kDockWidth - 10;

    HDRDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());

    // On: ">> title <<" and the dock's help text in the information dock; off: the plain title.
    void SetHighlighted(bool on);
    // The dock's HTML help text.
    virtual void GetInfoText(QString& text) = 0;

    QString m_sTitle;
    QWidget* m_pContentWidget = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QVBoxLayout* m_pContentLayout = nullptr;
};

class HDRInfoDockWidget : public HDRDockWidget
{
    Q_OBJECT
public:
    static constexpr int kBottomHeight = 193;
    static constexpr int kMinimumHeight = 200;

    HDRInfoDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());

    void UpdateText(const QString& html);
    void EnableFixedSize(bool on);
    void SetIsTitleScreen(bool on) { m_bIsTitleScreen = on; }
    QSize sizeHint() const override { return QSize(1, 1); }
    void GetInfoText(QString&) override {}

    QTextBrowser* m_pTextBrowser = nullptr;
    QString m_sText;
    bool m_bFixedSize = false;
    bool m_bIsTitleScreen = false;

signals:
    void closeClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ApplyFixedSize();
    void CentreTitleScreen();
};

// The information dock once the main window has built it.
extern HDRInfoDockWidget* g_pInfoDockWidget;
