/*
 * Builds a modal window from an exposure strip, a profile bar, a large picture and setting panels,
 * and keeps them in step around one shared record, m_sData. A change in a part arrives through its
 * SigUpdate signal at OnUpdate, and Update then hands the record and its flag bits back to the
 * parts. Show needs a document set beforehand: it initialises the parts, runs the dialog, emits
 * SigApply with the values if it was accepted, and then lets the picture and the strip exit.
 * DisableControls and EnableControls bracket a period in which an application-wide event filter
 * swallows user input.
 */
#include "windows/raw/CRawModule.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cstdio>

#include "document/CDocument.h"
#include "series/CExposureSeries.h"
#include "exposure/CRawModuleValueContainer.h"
#include "services/CDialogAnswerer.h"
#include "kit/support/GUIDrawHelpers.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "windows/raw/CRawModuleControls.h"
#include "windows/raw/CRawModuleImage.h"
#include "windows/raw/CRawModuleParts.h"
#include "windows/raw/CRawModuleProfileControls.h"
#include "windows/raw/CRawModuleWidgets.h"
#include "settings/CAppOptions.h"

// Set by the constructor and cleared by the destructor, so it is null while no window exists and
// users must test it.
CRawModule* g_pRawModule = nullptr;

bool RawModuleSafetyQuestionsOn()
{
    return AppOptions()->Get()->automatics.bSafetyQuestions;
}

// Records the name of a part in the window's trace, in call order; without a window the call does
// nothing.
void RawModuleControls::NoteInit(const char* part)
{
    if (g_pRawModule)
        g_pRawModule->m_lstInitTrace << QLatin1String(part);
}

QSize CRawModule::FixedSizeFor(const QRect& screen)
{
    // QRect's right and bottom lie one pixel inside the edge, hence the + 1. A 1024 x 768 screen
    // gives 921.6 and 691.2, cut to a window of 921 x 691.
    const int w = screen.right() - screen.left() + 1;
    const int h = screen.bottom() - screen.top() + 1;
    const float fw = static_cast<float>(w) * 0.9f;
    const float fh = static_cast<float>(h) * 0.9f;
    return QSize(static_cast<int>(fw), static_cast<int>(fh));
}

CRawModule::CRawModule(QWidget* parent) : GUI::CDialog(parent)
{
    g_pRawModule = this;
    setObjectName(QStringLiteral("raw_adjust_window"));
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the size is computed as for a 1024 x 768 one.
    const QSize size = FixedSizeFor(screen ? screen->geometry() : QRect(0, 0, 1024, 768));
    m_iWidth = size.width();
    m_iHeight = size.height();
    m_bControlsDisabled = false;
    m_pAbortReceiver = nullptr;
    setWindowTitle(tr("Raw Adjust Window"));
    // A title and a close button only: Qt would add the system-menu hint on its own.
    const Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                  Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    overrideWindowFlags(flags);
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(m_iWidth, m_iHeight);

    auto* mainLayout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    m_pColumns = row;
    mainLayout->addLayout(row, 0);
    auto* left = new QVBoxLayout();
    auto* middle = new QVBoxLayout();
    auto* right = new QVBoxLayout();
    row->addLayout(left, 0);
    row->addLayout(middle, 0);
    row->addLayout(right, 0);

    m_pExposureSeries = new CRawModuleExposureSeries(this);
    left->addWidget(m_pExposureSeries, 0);
    connect(m_pExposureSeries, &CRawModuleExposureSeries::SigUpdate, this, &CRawModule::OnUpdate);

    m_pProfileControls = new CRawModuleProfileControls(this);
    // The accessor returns the address of the window's own record, so the profile bar sees the
    // current values at each call and not a snapshot from construction.
    m_pProfileControls->SetRecordAccessor([this] { return &m_sData; });
    middle->addWidget(m_pProfileControls, 0);
    connect(m_pProfileControls, &CRawModuleProfileControls::SigProfileDataSet, this,
            &CRawModule::OnProfileDataSet);

    // The picture has to exist before the option and control panels are wired up, because the
    // connections below take its pointer.
    m_pImage = new CRawModuleImage(this);
    middle->addWidget(m_pImage, 0);
    connect(m_pImage, &CRawModuleLabel::SigUpdate, this, &CRawModule::OnUpdate);

    m_pValueContainer = new CRawModuleValueContainer(this);

    m_pOptions = new CRawModuleOptions(this);
    right->addWidget(m_pOptions, 0);
    connect(m_pOptions, &CRawModuleOptions::SigResetZoom, m_pImage, &CRawModuleImage::OnResetZoom);
    connect(m_pOptions, &CRawModuleOptions::SigUpdate, this, &CRawModule::OnUpdate);

    m_pTopControls = new CRawModuleTopControls(this);
    right->addWidget(m_pTopControls, 0);
    connect(m_pTopControls, &CRawModuleTopControls::SigUpdate, this, &CRawModule::OnUpdate);

    m_pSelector = new CRawModuleSelector(this);
    right->addWidget(m_pSelector, 0);

    m_pControls = new CRawModuleControls(this);
    right->addWidget(m_pControls, 0);
    connect(m_pControls, &CRawModuleControls::SigUpdate, this, &CRawModule::OnUpdate);
    // The pipette works in both directions: the controls signal the picture through SigPipette,
    // and the picture answers with SigSetColor and a SigPipette of its own.
    connect(m_pControls, &CRawModuleControls::SigPipette, m_pImage, &CRawModuleImage::OnPipette);
    connect(m_pImage, &CRawModuleImage::SigSetColor, m_pControls, &CRawModuleControls::OnSetColor);
    connect(m_pImage, &CRawModuleImage::SigPipette, m_pControls, &CRawModuleControls::OnPipette);
    connect(m_pSelector, &CRawModuleSelector::SigGroupSelected, m_pControls,
            &CRawModuleControls::OnGroupSelected);

    auto* bottom = new QHBoxLayout();
    GUI::AdjustLayout(bottom);
    bottom->setSpacing(20);
    mainLayout->addLayout(bottom);
    CreatePageControls(bottom);
}

CRawModule::~CRawModule()
{
    // A calculation still running (the program ending mid-run) must end before its label goes.
    CRawModuleLabel::WaitForCalcThread();
    // An override cursor outlives the window that set it, so a window destroyed while input is
    // blocked must take it back here.
    if (m_bControlsDisabled)
        EnableControls();
    // Left to Qt, these children would be deleted by the base class destructor, after m_sData and
    // the other members are gone. Deleting them here also takes them off the parent's child list,
    // so they are not deleted twice.
    delete m_pImage;
    m_pImage = nullptr;
    delete m_pExposureSeries;
    m_pExposureSeries = nullptr;
    // The pointer is cleared last, and only if it still names this window, so a window created
    // later stays registered.
    if (g_pRawModule == this)
        g_pRawModule = nullptr;
}

void CRawModule::resizeEvent(QResizeEvent* event)
{
    GUI::CDialog::resizeEvent(event);
    FitMiddleColumn(event->size().width());
}

void CRawModule::FitMiddleColumn(int width)
{
    // A resize that arrives before the columns and the profile bar are built has nothing to fit.
    if (!m_pColumns || !m_pProfileControls)
        return;
    // The side columns keep their fixed widths; the middle one has what is left.
    const QMargins margins = layout()->contentsMargins();
    // Subtracts both margins, the two side columns and the two gaps between three columns. For
    // example, width 921, margins of 9, side columns of 250 and a spacing of 6 leave 921 - 18 -
    // 500 - 12 = 391.
    const int middle = width - margins.left() - margins.right() - m_pExposureSeries->minimumWidth() -
                       m_pControls->minimumWidth() - 2 * m_pColumns->spacing();
    m_pProfileControls->FitToWidth(middle);
}

void CRawModule::CreatePageControls(QBoxLayout* layout)
{
    m_pResetButton = new QPushButton(tr("Unbearbeitet"), this);
    m_pResetButton->setFixedSize(212, 34);
    m_pResetButton->setToolTip(RawModuleControls::ToolTip(tr("tooltip Raw Adjust Window Reset To Defaults")));
    connect(m_pResetButton, &QPushButton::clicked, this, &CRawModule::OnResetToDefaults);
    layout->addWidget(m_pResetButton, 0, Qt::AlignLeft);
    m_pApplyButton = new QPushButton(tr("Anwenden"), this);
    m_pApplyButton->setFixedSize(212, 34);
    m_pApplyButton->setToolTip(RawModuleControls::ToolTip(tr("tooltip Raw Adjust Window Anwenden")));
    connect(m_pApplyButton, &QPushButton::clicked, this, &CRawModule::OnFinish);
    // The stretch of 1 gives this cell the spare width, which pushes this button and the next one
    // to the right edge while the reset button stays at the left.
    layout->addWidget(m_pApplyButton, 1, Qt::AlignRight);
    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    m_pCloseButton->setFixedSize(106, 34);
    m_pCloseButton->setToolTip(RawModuleControls::ToolTip(tr("tooltip Raw Adjust Window Schließen")));
    connect(m_pCloseButton, &QPushButton::clicked, this, &CRawModule::OnClose);
    layout->addWidget(m_pCloseButton, 0, Qt::AlignRight);
}

void CRawModule::setDocument(CDocument* document)
{
    // Held in a QPointer, which turns null when the document is destroyed; Show then returns at
    // once.
    m_pDocument = document;
    m_pExposureSeries->setDocument(document);
    m_pImage->setDocument(document);
    m_pProfileControls->setDocument(document);
}

// Returns silently when there is no document, no series or no exposure, so the parts are never
// initialised for an empty series.
void CRawModule::Show()
{
    const CExposureSeries* series = m_pDocument ? m_pDocument->Series() : nullptr;
    if (!series || series->m_vecExposures.isEmpty())
        return;
    std::printf("CRawModule::Show() -> Float values: %d/%d\n",
                CRawModuleValueContainer::sDBG_GetNumberOfUsedFloatValues(), SRawModuleData::kNumFloatValues);
    std::printf("CRawModule::Show() -> Bool values: %d/%d\n",
                CRawModuleValueContainer::sDBG_GetNumberOfUsedBoolValues(), SRawModuleData::kNumBoolValues);
    std::printf("CRawModule::Show() -> Groups: %d/%d\n",
                CRawModuleValueContainer::sDBG_GetNumberOfUsedGroups(), 10);
    std::fflush(stdout);
    // Emptied before the Init calls so that the trace covers this opening alone.
    m_lstInitTrace.clear();
    m_pOptions->Init();
    m_pControls->Init();
    m_pSelector->Init();
    m_pImage->Init();
    m_pExposureSeries->Init();
    m_pTopControls->Init();
    m_pProfileControls->Init();
    if (GUI::CDialog::Show() == GUI::CDialog::eACCEPTED)
    {
        // The value block is copied first, so receivers of the signal work on their own data and
        // not on the live record.
        const MP_RAWADJUST_DATA data = m_sData.sData;
        emit SigApply(data);
    }
    // Runs after acceptance and rejection alike, matching the Init calls above.
    m_pImage->Exit();
    m_pExposureSeries->Exit();
}

// Bit 1 goes to the picture, bit 2 to the strip and bit 4 to the controls, each as a bool. The
// parts are called even when their bit is clear: 7 sets all three, 4 just the one for the
// controls.
void CRawModule::Update(quint32 flags)
{
    // The previews first: a calculation they start runs on its thread while the panel and the buttons
    // are brought up to date here.
    const int idx = m_pExposureSeries->GetSelectedExposureSourceIdx();
    // A negative index, meaning no selected exposure, is passed on as 0xFFFFFFFF because the
    // parameter is unsigned.
    m_pImage->Update((flags & 1u) != 0, idx < 0 ? 0xFFFFFFFFu : static_cast<unsigned>(idx), m_sData);
    m_pExposureSeries->Update((flags & 2u) != 0, m_sData);
    UpdateControls();
    m_pOptions->Update();
    m_pControls->Update((flags & 4u) != 0);
    m_pSelector->Update();
}

void CRawModule::UpdateControls()
{
    m_pProfileControls->UpdateControls();
    // Reset and apply share one condition: while the settings equal the defaults, both buttons are
    // disabled.
    const bool changed = !m_sData.AreSettingsEqual(m_pControls->DefaultData());
    m_pResetButton->setEnabled(changed);
    m_pApplyButton->setEnabled(changed);
}

void CRawModule::OnProfileDataSet(bool openModifiedGroups, bool updateImages)
{
    const SRawModuleData* profile = m_pProfileControls->GetCurrentProfileData();
    // The record is filled field by field before Update runs, since Update passes m_sData to the
    // picture and the strip.
    m_sData.sData = profile->sData;
    m_sData.strName = profile->strName;
    m_sData.strHash = profile->strHash;
    m_sData.iVersionMajor = profile->iVersionMajor;
    m_sData.iVersionMinor = profile->iVersionMinor;
    m_pControls->SetResetValues();
    m_pControls->SetOpenModifiedGroups(openModifiedGroups);
    // Without updateImages the flags are 4, so the bits for the picture and the strip stay clear.
    Update(updateImages ? 7 : 4);
}

void CRawModule::OnResetToDefaults()
{
    if (RawModuleSafetyQuestionsOn())
    {
        HDRMessageBox box(this, QMessageBox::Question, tr("Einstellungen zurücksetzen"),
                          tr("Sollen alle Einstellungen auf Standardwerte zurückgesetzt werden?"), tr("Ja"),
                          tr("Nein"));
        CDialogAnswerer::ExecMessageBox(&box);
        // Any outcome other than yes leaves the record and the panels untouched.
        if (!box.YesClicked())
            return;
    }
    else
    {
        std::printf("CRawModule::OnResetToDefaults() -> Security query suppressed.\n");
        std::fflush(stdout);
    }
    m_sData.CopySettings(m_pControls->DefaultData());
    m_pControls->SetResetValues();
    m_pControls->SetOpenModifiedGroups(true);
    Update(7);
}

// Blocks input for the whole application and returns false if it is blocked already. In that case
// the first abort receiver stays in force and no second cursor is pushed, so one EnableControls
// call undoes the block.
bool CRawModule::DisableControls(QObject* abortReceiver)
{
    if (m_bControlsDisabled)
        return false;
    m_pAbortReceiver = abortReceiver;
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(QCursor(Qt::ForbiddenCursor));
    // The connection is made by name, so any QObject with an OnAbort() slot can be the receiver,
    // whatever its class. With a null receiver the user cannot abort by clicking.
    if (m_pAbortReceiver)
        connect(this, SIGNAL(SigAbort()), m_pAbortReceiver, SLOT(OnAbort()));
    m_bControlsDisabled = true;
    return true;
}

// Belongs to a DisableControls call that returned true: the flag is not checked here, and
// restoreOverrideCursor pops whatever cursor is on top of the application's stack.
void CRawModule::EnableControls()
{
    if (m_pAbortReceiver)
        disconnect(this, SIGNAL(SigAbort()), nullptr, nullptr);
    m_pAbortReceiver = nullptr;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    m_bControlsDisabled = false;
}

// Returning true swallows the event. While input is blocked, mouse presses, releases and moves
// reach the abort receiver alone; a press on any other widget emits SigAbort and is swallowed too.
bool CRawModule::eventFilter(QObject* object, QEvent* event)
{
    switch (event->type())
    {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        // The platform window sees the event first and hands it to the widget under the pointer: the
        // decision is taken there.
        if (!object->isWidgetType())
            return QDialog::eventFilter(object, event);
        // With no receiver there is nothing to abort, so the mouse event just disappears.
        if (!m_pAbortReceiver)
            return true;
        if (object == m_pAbortReceiver)
            return QDialog::eventFilter(object, event);
        if (event->type() == QEvent::MouseButtonPress)
            emit SigAbort();
        return true;
    // These are stopped for every object, the abort receiver included, so a double click or a key
    // never gets through during the block.
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::Wheel:
    case QEvent::ToolTip:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        return true;
    // Painting, timers and other events pass, so the window keeps redrawing while input is
    // blocked.
    default:
        return QDialog::eventFilter(object, event);
    }
}

void CRawModule::showEvent(QShowEvent* event)
{
    m_pProfileControls->OnSetAutoProfile();
    // Puts the focus on the dialog itself rather than on one of its child widgets.
    setFocus(Qt::OtherFocusReason);
    GUI::CDialog::showEvent(event);
}

void CRawModule::accept()
{
    // Asked while the window is still open, and thus before Show goes on to read the record for
    // SigApply.
    m_pProfileControls->SaveProfileQuestion();
    QDialog::accept();
}

void CRawModule::reject()
{
    // Close events pass the event filter and QDialog turns them into reject, so this check keeps
    // the window open during a calculation or while the pipette is active.
    if (m_bControlsDisabled)
        return;
    // Closing without applying never stores the unapplied values unasked: the question comes
    // whatever the safety option says, and the profile stays unless the user agrees.
    m_pProfileControls->SaveProfileQuestionAlways();
    QDialog::reject();
}
