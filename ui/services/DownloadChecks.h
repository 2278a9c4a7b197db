// What a download must be to count as whole, by its format. The network layer passes some transfers
// cut short as whole (a connection closed within a chunk), so each consumer hands the downloader the
// check of its own format, and nothing the user had is replaced by a piece of a file.
#pragma once

#include <QByteArray>
#include <QString>

#include "services/FileDownloader.h"

namespace DownloadChecks
{
// A versions file for the product titled P: the text before its first zero byte ends with a line end
// and, read by the settings class as the update check reads it, holds all three keys P + "_major",
// P + "_minor" and P + "_build" or none of them (a file made for other products only is whole; the
// update check then offers nothing). Whether the values are version numbers and the lines well formed
// is the reader's to judge.
bool IsWholeVersionsFile(const QByteArray& data, const QString& productTitle);

// A web page: the text before its first zero byte ends, but for white space, with "</html>" in any
// letter case.
bool IsWholeHtmlPage(const QByteArray& data);

// The two checks as the downloader takes them.
FileDownloader::Validator VersionsFileCheck(const QString& productTitle);
FileDownloader::Validator HtmlPageCheck();
} // namespace DownloadChecks
