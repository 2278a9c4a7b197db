// The window groups' precompiled headers: the common ones and the widgets and Qt Test pieces that
// their tests include.
#pragma once

#include "pch_common.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QWidget>
