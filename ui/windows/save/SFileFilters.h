// The file dialogs' type filters: opening images (every listed kind together first, then all files,
// then each kind), saving merged 32-bit pictures, saving tone-mapped pictures in every format of the
// format memory, and the project files.
#pragma once

#include <QCoreApplication>
#include <QString>

struct SFileFilters
{
    Q_DECLARE_TR_FUNCTIONS(SFileFilters)

public:
    QString sOpen;
    QString s32Bit;
    QString sPostProcessing;
    QString sProject;

    static SFileFilters Build();
};
