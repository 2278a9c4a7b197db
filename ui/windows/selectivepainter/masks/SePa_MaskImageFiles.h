// Masks as image files: the start folders of the two dialogs, the grey loader (a picture of exactly
// the mask's size, the mean of its red, green and blue as mask value) and the grey writer (each
// sample as red, green and blue of a 16-bit picture). The main window's mask functions run on these.
#pragma once

#include <QString>

#include "io/CResultWriter.h"

class QWidget;

namespace SePaMaskImage
{
// Open dialog: the hand-over source folder, else the options' single-image folder, else the
// remembered folder, else the user's pictures folder.
QString OpenDialogFolder(const QString& sourcePath, const QString& singleFolder, const QString& remembered);
// Save dialog: the hand-over source folder, else the options' results folder, else the remembered
// folder (else the pictures folder).
QString SaveDialogFolder(const QString& sourcePath, const QString& resultsFolder, const QString& remembered);

// 0 done; -1 not loaded (unreadable, refused by the guard, another size than the mask: a box names
// both sizes; or memory short), -2 null buffer, -7 a size below 1, -8 an empty path. The buffer is
// written only on success.
int LoadGrey16(QWidget* boxParent, const QString& path, int width, int height, unsigned short* buffer);
// Writes the mask through the result writer (a temporary beside the target, renamed when complete);
// false when it failed (*memoryShort tells a lack of memory for the conversion). `existing`,
// `nameTaken` and `confirmed` as the writer takes them.
bool SaveGrey16(const QString& path, int width, int height, const unsigned short* mask, bool* memoryShort,
                CResultWriter::EExisting existing = CResultWriter::EExisting::Replace, bool* nameTaken = nullptr,
                MP::SFileId confirmed = MP::SFileId());
} // namespace SePaMaskImage
