#ifndef BREVADO_KERNEL_LAUNCHING_H
#define BREVADO_KERNEL_LAUNCHING_H

#include <QString>
#include <QStringList>

// Handing work to other programs: web pages and local files open through the
// desktop (UrlOpener()), other programs are found by creator code and started
// with an argument list (Launcher()). Every function answers a status, 0 for
// success; the callers may ignore it, nothing here shows the user anything.

// Statuses.
constexpr int kLaunchNoError = 0;
constexpr int kLaunchFileNotFound = -43;
constexpr int kLaunchParameterError = -50;
constexpr int kLaunchFailed = -10810;
constexpr int kLaunchAppNotFound = -10814;

// The longest argument string a program is handed, in bytes; one more byte
// ends it in the fixed buffer the receiving program reads.
constexpr int kLaunchArgumentMax = 1023;
constexpr int kLaunchBufferSize = kLaunchArgumentMax + 1;

// A creator code: four characters, the first in the most significant byte.
constexpr unsigned long CreatorCode(const char (&code)[5])
{
    return (static_cast<unsigned long>(static_cast<unsigned char>(code[0])) << 24)
        | (static_cast<unsigned long>(static_cast<unsigned char>(code[1])) << 16)
        | (static_cast<unsigned long>(static_cast<unsigned char>(code[2])) << 8)
        | static_cast<unsigned long>(static_cast<unsigned char>(code[3]));
}

// The program that a creator mapping call-back picks for a document.
using MapCreatorProc = void (*)(const QString& document, unsigned long proposed, unsigned long* creator);

// local false: opens the web address (http, https, ftp or mailto; anything
// else is refused) in the user's browser. local true: has the desktop open the
// local file at the path. Failures end it silently.
void OpenUrl(const QString& address, bool local);

// Has the desktop open each file, in order. No files: kLaunchParameterError.
int FinderLaunch(const QStringList& files);

// Opens the local HTML file at path in the user's browser.
int LaunchIE(const QString& path);

// Starts program with the document. The call-back, when given, is asked which
// program the document is meant for.
int LaunchTheDocument(const QString& document, MapCreatorProc mapCreator, const QString& program);

// The mapping call-back for help pages: always the browser ("MSIE").
void IEMapCreator(const QString& document, unsigned long proposed, unsigned long* creator);

// Finds the program for creator and starts it with the argument string as its
// one argument, its bytes as they are. A string longer than kLaunchArgumentMax bytes is refused with
// kLaunchParameterError, never cut; nothing is started then.
int LaunchApp(unsigned long creator, const char* arguments);

// Starts program with the argument string held, zero-terminated, in buffer
// (kLaunchBufferSize bytes).
int LaunchTheApplication(const char* buffer, const QString& program, unsigned long creator);

// Whether a program with this creator code is installed.
bool AppInstalled(unsigned long creator);

// Finds the program for creator; on success program receives its full path.
int FindAppToLaunch(QString* program, unsigned long creator);

// Finds the browser that shows help pages.
int FindIE(QString* program);

// Always true: the program runs on a system that has every service it uses.
bool MacOSX102Installed();

// The name of the program that stands for creator, or empty when there is none.
QString ProgramNameForCreator(unsigned long creator);

#endif
