// The base of the tool windows: a fixed-size, window-modal frame with a title and a close button only,
// a horizontal main layout the subclass fills, and optionally the information area that shows the
// information dock's help text while the dialog is open.
#pragma once

#include <QDialog>
#include <QTextBrowser>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// A text browser without a context menu.
class _QTextBrowser : public QTextBrowser
{
public:
    explicit _QTextBrowser(QWidget* parent = nullptr) : QTextBrowser(parent) {}

protected:
    void contextMenuEvent(QContextMenuEvent*) override {}
};

// What the dialogs need of the application window: where to centre, and the shared "show
// information" switch. The window hands itself in; without it dialogs centre nowhere and keep their
// switch to themselves.
class IInfoDialogHost
{
public:
    virtual ~IInfoDialogHost() = default;
    virtual QRect InfoDialogCentreArea() const = 0;
    // False when there is no switch; else its state in checked.
    virtual bool InfoSwitch(bool* checked) const = 0;
    virtual void SetInfoSwitch(bool checked) = 0;
    // Only ticks the switch, for a dialog's own button while the dialog stays open.
    virtual void CheckInfoSwitch(bool checked) = 0;
};

class HDRInfoDialog : public QDialog
{
    Q_OBJECT
public:
    static void SetHost(IInfoDialogHost* host);
    // The host's "show information" switch: false without a host; else its state in checked.
    static bool HostInfoSwitch(bool* checked);

    explicit HDRInfoDialog(QWidget* parent = nullptr);

    // Appends the information area; called by a subclass once its content is built.
    void CreateInfoArea();
    // Fits the dialog to its content; with centre, centres it on the host's window.
    void Resize(bool centre);

    QHBoxLayout* m_pMainLayout = nullptr;
    QVBoxLayout* m_pInfoLayout = nullptr;
    QPushButton* m_pInfoButton = nullptr;
    _QTextBrowser* m_pInfoBrowser = nullptr;

signals:
    void showInfo(bool bShow);

public slots:
    void done(int r) override;

protected slots:
    void infoButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;
};
