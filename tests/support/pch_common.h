// The core groups' precompiled headers: the engine groups' and the Qt Core classes they use.
#pragma once

#include "pch_engine.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
