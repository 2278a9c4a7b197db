// Shared helpers of the exposure tests: engine start, small bitmaps, a kernel recorder, temp files.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include <FreeImage.h>

#include "kernels/MP_params.h"

namespace ExposureTest
{
// One kernel run seen by the recorder.
struct SRun
{
    std::string name;
    unsigned width = 0;
    unsigned height = 0;
    MP_Params params;
    int forceMode = 0;
    // Joined edges as the kernel sees them, and the engine's panorama setting other threads read.
    int panorama = 0;
    int panoramaSetting = 0;
    int log = 0;
};

// Records every kernel run of the exposure layer; `run` false skips the kernels.
class CKernelRecorder
{
public:
    explicit CKernelRecorder(bool run = true);
    ~CKernelRecorder();
    std::vector<SRun> runs() const;
    std::vector<std::string> names() const;
};

// A 24-bit bitmap of w x h whose pixel (x, y) (top row 0) is given by the function.
FIBITMAP* MakeRGB24(unsigned w, unsigned h, unsigned char (*value)(unsigned x, unsigned y, unsigned c));
// Writes a JPEG of w x h (a smooth gradient) at the path; quality 90.
bool WriteJpeg(const QString& path, unsigned w, unsigned h, int seed = 0);
// Runs exiftool with the arguments; true on exit status 0.
bool ExifTool(const QStringList& arguments);

// Resets the headless host and the options to their start values.
void ResetHost();
} // namespace ExposureTest
