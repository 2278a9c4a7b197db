// The effect texture table of the main window: the texture groups the accepted add-ons switch on,
// the two texture folders, the load at start (beside the running user interface) and on demand, and
// the memory lines.
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "io/CTextureLoader.h"
#include "io/CTextureTable.h"
#include "MP_calc.h"
#include "mainwindow/HDRMainWindow.h"

namespace
{
TextureLoader::SFolders Folders(const QString& userDataPath)
{
    TextureLoader::SFolders f;
    f.addonTextures = userDataPath + QStringLiteral("Addons/textures/");
    // A folder "textures" beside the program's folder.
    const QString programFolder = QCoreApplication::applicationDirPath();
    f.programTextures = programFolder.left(programFolder.lastIndexOf(QLatin1Char('/'))) + QStringLiteral("/textures/");
    return f;
}
} // namespace

void HDRMainWindow::TextureGroups(bool groups[]) const
{
    std::fill(groups, groups + eTextureGroups, false);
    for (const sAddon& a : m_sAddon)
    {
        if (!a.bValid)
            continue;
        groups[eTextures2d] |= a.bTextures2d;
        groups[eTexturesCd0] |= a.bTexturesCd0;
        groups[eTexturesCd2] |= a.bTexturesCd2;
        groups[eTexturesAn] |= a.bTexturesAn;
        groups[eTexturesNat] |= a.bTexturesNat;
        groups[eTexturesLi] |= a.bTexturesLi;
    }
}

void HDRMainWindow::PrintTextureMemory(const char* what) const
{
    std::printf("%s - Texture Memory: %g MB\n", what, MP_UI_GetTextureMemory() / 1048576.0);
    std::fflush(stdout);
}

void HDRMainWindow::LoadAllTextures()
{
    bool groups[eTextureGroups];
    TextureGroups(groups);
    // A load of its own waits for the start-up load rather than running beside it.
    TextureLoader::WaitForLoad();
    TextureLoader::BeginLoad();
    TextureLoader::LoadAll(groups, Folders(m_sUserDataPath));
    TextureLoader::EndLoad();
    PrintTextureMemory("LoadAllTextures");
}

void HDRMainWindow::LoadTexture(QString fileName, int slot, int width, int height, int itemSize, int kind, int,
                                int eightBit)
{
    // Every row of the table carries 6 bytes per pixel; another item size is no row of it.
    if (itemSize != 6)
        return;
    STextureEntry row{};
    row.group = eTextures2d;
    row.slot = slot;
    row.fileName = fileName.toStdString();
    row.width = width;
    row.height = height;
    row.itemSize = itemSize;
    row.kind = kind;
    row.eightBit = eightBit != 0;
    if (const STextureEntry* known = TextureTable::Find(row.fileName))
        row.index = known->index;
    TextureLoader::LoadOne(row, Folders(m_sUserDataPath));
}

void HDRMainWindow::FreeAllTextures()
{
    TextureLoader::WaitForLoad();
    TextureLoader::FreeAll();
    PrintTextureMemory("FreeAllTextures");
}

bool HDRMainWindow::IsTextureLoadPending() const
{
    return m_bTextureLoadAnnounced.load();
}

void HDRMainWindow::StartTextureLoad()
{
    bool groups[eTextureGroups];
    TextureGroups(groups);
    if (std::none_of(groups, groups + eTextureGroups, [](bool on) { return on; }))
    {
        // Nothing to load: only the memory line.
        PrintTextureMemory("LoadAllTextures");
        return;
    }
    // Runs and renders started before the load wait for it from now on.
    TextureLoader::BeginLoad();
    m_bTextureLoadAnnounced = true;
    QTimer::singleShot(0, this, [this] { RunTextureLoad(); });
}

void HDRMainWindow::RunTextureLoad()
{
    if (m_pTextureThread || !m_bTextureLoadAnnounced)
        return;
    bool groups[eTextureGroups];
    TextureGroups(groups);
    const TextureLoader::SFolders folders = Folders(m_sUserDataPath);
    TextureLoader::SetGeneratorThreads(std::clamp(QThread::idealThreadCount(), 1, 4));
    m_pTextureThread = std::make_unique<std::thread>(
        [this, folders, groups = std::vector<bool>(groups, groups + eTextureGroups)]
        {
            bool on[eTextureGroups];
            std::copy(groups.begin(), groups.end(), on);
            if (TextureLoader::LoadAll(on, folders, &m_bTextureLoadCancel))
                PrintTextureMemory("LoadAllTextures");
            m_bTextureLoadAnnounced = false;
            TextureLoader::EndLoad();
        });
}

void HDRMainWindow::StopTextureLoad()
{
    m_bTextureLoadCancel = true;
    if (m_pTextureThread)
    {
        m_pTextureThread->join();
        m_pTextureThread.reset();
    }
    else if (m_bTextureLoadAnnounced.exchange(false))
        TextureLoader::EndLoad(); // announced, never started
}
