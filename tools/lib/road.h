// The bracket road of halvero-road: image files -> series (load, after-load steps, merge at preview
// and full size) -> optional tone mapping -> the result and optional float image through the editor's
// result writer, timing every step. The program reads its command line with ParseArguments and runs
// Run; the tests that compare many results with the road's call both in process, which spares them a
// program start each.
#pragma once

#include <QString>
#include <QStringList>

#include "settings/SRawDevSettings.h"

namespace Road
{
// A tone-mapping operator and its slider defaults: radius, strength, light compression, macro and
// micro detail.
struct SToneMapper
{
    const char* name;
    float sliders[5];
};

struct SOptions
{
    QString strMethod = QStringLiteral("MP_calcPixelFastHDRentropy");
    float fParams[10] = {0.01f, 0.5f, 0.0f, 0.5f, 0.5f, 0, 0, 0, 0, 0};
    bool bIntegral = true;
    int iMetric = 0;
    const SToneMapper* pToneMapper = nullptr;
    QString strPreset;
    QString strOut;
    QString strFloatOut;
    QString strProject;
    bool bOpenCL = false;
    bool bAlign = false;
    bool bDeGhost = false;
    bool bOptimize = false;
    // The after-load settings the editor loads with by default (its RAW development window's
    // defaults: noise reduction, and alignment with the crop of the border the frames no longer
    // share) instead of none; --align, --deghost and --optimize add to them.
    bool bEditorDefaults = false;
    // The progress texts of the run as they come; without it only its errors, on standard error.
    bool bVerbose = false;
    QStringList listFiles;
};

// The RAW development record a run of the options loads with: the editor's default loading with
// bEditorDefaults, else nothing after loading; bAlign, bDeGhost and bOptimize add their steps.
SRawDevSettings AfterLoadSettings(const SOptions& o);

// The usage text --help prints.
const char* UsageText();

// Reads the command line (args[0] is the program) into *o, checking every value and that each file
// can be read. Returns 0 to go on, 1 for an error (told on standard error), 2 after the help text
// (printed). The engine is set up (its kernel registry names the merge methods).
int ParseArguments(const QStringList& args, SOptions* o);

// Runs the road on the calling thread and returns the program's exit code: 0 when every asked-for file
// was written, 1 on a failure (told on standard error), 130 when an interrupt stopped the preset.
// The series, the step times and the files written go to the tool's own lines (ToolConsole::Out()). For
// its run it writes the merge and after-load settings of the options into the document settings,
// installs a host of its own and sets the full-size mode; it puts all three back as it found them.
// With bOpenCL the engine stays on the OpenCL device.
int Run(const SOptions& o);
} // namespace Road
