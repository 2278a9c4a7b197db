// The steps of the program's start that other programs and the tests rely on: the version and
// plug-in files, the start-up log, the start page, the start message, the system line, the choice of
// the calculation method and FreeImage's message handler.
#pragma once

#include <QString>
#include <QStringList>

#include <FreeImage.h>

// Standard output into "startup.log" of the per-user data folder (truncated), at the descriptor, so
// C stdio and C++ streams both land there; the console is kept for FreeImageErrorHandler.
void StartLogging();
// Flushes both streams and gives standard output back its console.
void StopLogging();
// The settings files of the user's folders: any that is no regular file is set aside (a directory
// is reported), before anything reads them. Problems are kept for the log and the status line.
void GuardSettingsFiles();
// The start's settings problems as lines of the start-up log (once StartLogging ran).
void LogSettingsProblems();
// The family's version ini (a damaged one is kept as ".bad" and written afresh): "Path", "Display_Name", "Application" and the five version keys.
void WriteVersionIni();
// "plugin.ini" in the per-user data folder (a damaged one is kept as ".bad" and written afresh): "ApplicationPath" = program folder, "MaxImages" = 33.
void WritePluginIni();
// Installer mode's language switch: "-Lang_DE", "-Lang_EN", "-Lang_FR" (exact) write "language.ini";
// anything else writes nothing. The locale written, or empty.
QString WriteInstallerLanguage(const QString& languageSwitch);
// FreeImage's messages on the console (never into the log), then to the image loader's own check.
void DLL_CALLCONV FreeImageErrorHandler(FREE_IMAGE_FORMAT fif, const char* message);
void InstallFreeImageErrorHandler();

// The start page of the factory link ini at the first two starts that find one, counted in "oem.ini".
// True when the page was handed to the browser.
bool OpenStartPage();

// The start message of command-line arguments (without the program name): one path per argument,
// relative paths made absolute against currentFolder, joined with NUL; "-rawdevelopment" becomes the
// prefix "-rawdevelopment ".
QString BuildStartMessage(const QStringList& arguments, const QString& currentFolder);
// The message as the log shows it: NUL separators as blanks.
QString PrintableMessage(const QString& message);

// The operating system's name followed by " (x64 Client)".
QString SystemLine();

// The name of the environment variable with which tests take PoCL's CPU device for the GPU.
extern const char* const kTestCpuAsGpuVariable;
// The name of the environment variable with which tests start without the probe (taken as no GPU).
extern const char* const kTestNoProbeVariable;
// Probes OpenCL with the probe program (killed after timeoutMs) and sets the GPU up on success; else
// the processor only (force mode CPU, mode 1). The OpenCL status flag: 0 GPU ready, -1 not usable.
int ChooseCalculationMethod(const QString& probeProgram, int timeoutMs = 20000);
// Where the kernel speed table is read or measured once OpenCL runs on a GPU.
void PrepareKernelSpeeds();

// One line on standard output, flushed.
void PrintLine(const QString& line);
