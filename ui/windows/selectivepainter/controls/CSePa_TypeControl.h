// The mask panel's pages: an empty page 0 and one page per mask type (pages 1 to 3). The stack keeps
// the panel's current type; which page shows is decided apart from it, so an inactive mask shows the
// empty page. Each type page continues the background gradient of the group box it lies in.
#pragma once

#include <QStackedWidget>
#include <QWidget>

#include "windows/selectivepainter/controls/CSePa_MaskControls.h"

class QGroupBox;
class QResizeEvent;
class QShowEvent;

class CSePa_MaskControls::CTypeControlStack : public QStackedWidget
{
public:
    class CTypeControl;

    explicit CTypeControlStack(QWidget* parent);

    // Stores the current type index and nothing else.
    void SetCurrentIndex(int iTypeIdx);
    int CurrentTypeIdx() const { return m_iCurrentTypeIdx; }
    // Shows the current type's page when true, else the empty page; only the shown page takes height.
    void ShowCurrentIndex(bool bShow);

private:
    int m_iCurrentTypeIdx = -1;
};

class CSePa_MaskControls::CTypeControlStack::CTypeControl : public QWidget
{
public:
    // A page on the group box (none for the empty page) whose background it continues.
    explicit CTypeControl(QGroupBox* pGroupBox);

    // Repaints the part of the group box's gradient behind the page, 15 % darker.
    void SetBackground();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* m_pGroupBox = nullptr;
};
