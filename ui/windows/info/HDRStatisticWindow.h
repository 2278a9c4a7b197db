// The usage report in a read-only browser with one exit button; the report is built anew from the
// counters each time the window shows.
#pragma once

#include <functional>

#include "kit/dialogs/HDRInfoDialog.h"

class HDRStatistic;
class QPushButton;
class QShowEvent;

class HDRStatisticWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    // Answers the statistics object to report on when the window shows (may answer null).
    using StatisticSource = std::function<HDRStatistic*()>;

    HDRStatisticWindow(QWidget* parent, StatisticSource source);

    _QTextBrowser* m_pTextBrowser = nullptr;
    QPushButton* m_pExitButton = nullptr;

public slots:
    void exitClicked();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    StatisticSource m_source;
};
