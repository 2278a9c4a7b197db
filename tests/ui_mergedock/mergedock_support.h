// Shared pieces of the merge-dock tests: a parent that counts the dock's two signals, the dock built
// with its standard output captured, description variants fed in place of the shipped resource, and
// slider moves by real mouse clicks on the groove.
#pragma once

#include <cstdlib>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "../ui_kit/kit_test_support.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "document/CDocument.h"
#include "kit/HDRSlider.h"

// Stands in for the main window: the dock connects its signals to these slots by name.
class CountingParent : public QWidget
{
    Q_OBJECT
public:
    int m_iUpdated = 0;
    int m_iForced = 0;
    // What the dock hands over at each operatorUpdated(), as the main window would copy it.
    QStringList m_listKernels;

public slots:
    void operatorUpdated();
    void operatorUpdatedForced() { ++m_iForced; }
};

class MergeDockTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        dock = nullptr;
        m_parent.reset();
        HDROperatorDockWidget::SetDescriptionSource(QString());
    }

    // Builds the dock under a counting parent; its standard output lands in m_lines.
    HDROperatorDockWidget* Build()
    {
        m_parent = std::make_unique<CountingParent>();
        ::testing::internal::CaptureStdout();
        dock = new HDROperatorDockWidget(QStringLiteral("HDR Algorithmen"), m_parent.get());
        JoinDocument();
        const QString out = QString::fromStdString(::testing::internal::GetCapturedStdout());
        m_lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return dock;
    }

    // The dock's requests reach a document, as the main window joins them.
    void JoinDocument()
    {
        QObject::connect(dock, &HDROperatorDockWidget::userBlockedChanged, &m_document, &CDocument::SetUserBlocked);
        QObject::connect(dock, &HDROperatorDockWidget::askForSaveChanged, &m_document, &CDocument::SetAskForSave);
    }

    // A description in place of the resource for the next Build().
    void UseDescription(const QByteArray& xml)
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("HDROperators.xml"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml);
        f.close();
        HDROperatorDockWidget::SetDescriptionSource(path);
    }

    // Shows the dock so that its sliders have their real widths.
    void Show()
    {
        m_parent->resize(400, 1200);
        dock->resize(HDRDockWidget::kDockWidth, 1200);
        dock->show();
        m_parent->show();
        QCoreApplication::processEvents();
    }

    // Clicks the groove of a shown slider where the release sets it to `value`; where the groove is
    // narrower than the range and no pixel gives that value, at the pixel that gives the nearest one.
    static void ClickTo(HDRSlider* slider, int value)
    {
        QSlider* bar = slider->Bar();
        const QRect handle = HandleRect(bar);
        const int span = bar->maximum() - bar->minimum() + 2;
        int nearest = -1, distance = 0;
        for (int x = 0; x < bar->width(); ++x)
        {
            const float v = static_cast<float>(bar->minimum() - 1) + static_cast<float>(span) *
                                                                         static_cast<float>(x) /
                                                                         static_cast<float>(bar->width());
            if (handle.contains(x, bar->height() / 2))
                continue;
            const int off = std::abs(static_cast<int>(v) - value);
            if (nearest < 0 || off < distance)
            {
                nearest = x;
                distance = off;
            }
            if (off != 0)
                continue;
            const QPoint at(x, bar->height() / 2);
            Press(bar, at);
            Release(bar, at);
            return;
        }
        if (nearest >= 0 && distance * bar->width() <= span)
        {
            const QPoint at(nearest, bar->height() / 2);
            Press(bar, at);
            Release(bar, at);
            return;
        }
        ADD_FAILURE() << "no groove position for " << value;
    }

    int Updated() const { return m_parent->m_iUpdated; }
    int Forced() const { return m_parent->m_iForced; }

    ManualClock m_clock; // keeps two clicks from counting as a double press
    QTemporaryDir m_dir;
    CDocument m_document;
    std::unique_ptr<CountingParent> m_parent;
    HDROperatorDockWidget* dock = nullptr;
    QStringList m_lines;
};

// One operator element of a description: five parameters as the shipped file writes them, with the
// given visibilities; `extra` is appended inside the element.
QByteArray OperatorXml(const char* name, const char* kernel, const char* version, const char* visible,
                       const char* parameterVisibility, const QByteArray& extra = QByteArray());
// A whole description around the given operator elements.
QByteArray DescriptionXml(const QByteArray& operators);
