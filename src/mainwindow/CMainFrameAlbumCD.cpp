// The album CD: the target the options dialog's choice stands for, and the
// hand-over of the album to the separate CD-making program.
#include "mainwindow/AlbumCD.h"
#include "mainwindow/CMainFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QVector>

#include "Kernel/CApplication.h"
#include "Kernel/ConfigFile.h"
#include "Kernel/Launching.h"
#include "Kernel/platform/IPrompter.h"
#include "mainwindow/frmCreateAlbumCD.h"
#include "model/OpfPackageFile.h"
#include "ptkpage/CUtil.h"

namespace {

constexpr unsigned long kCDMakerCreator = CreatorCode("DSCW");

// Works on whole code points, so a character outside the 16-bit range, which QString holds as two
// units, becomes one '?' and not two. Code points up to 0xFF keep their value as the byte.
QByteArray OneBytePerCharacter(const QString& text)
{
    QByteArray bytes;
    for (const char32_t character : text.toUcs4())
        bytes.append(character <= 0xFF ? char(character) : '?');
    return bytes;
}

// Why path would reach the CD-making program as another path; empty when it
// would not.
QString PathProblem(const QString& path)
{
    for (const char32_t character : path.toUcs4()) {
        // The cast to unsigned char keeps a separator above 0x7F from being sign-extended, which
        // would make it match no code point.
        if (character == char32_t(static_cast<unsigned char>(kAlbumCDSeparator))) {
            return QStringLiteral("The album CD cannot be made: the path \"%1\" holds a character that the "
                                  "CD-making program takes for the end of a path.")
                .arg(path);
        }
        if (character > 0xFF) {
            return QStringLiteral("The album CD cannot be made: the path \"%1\" holds \"%2\", a character "
                                  "the CD-making program cannot read. Choose a place whose path uses only "
                                  "Western European letters.")
                .arg(path, QString::fromUcs4(&character, 1));
        }
    }
    return QString();
}

} // namespace

// Returns false on cancel and leaves folder as it was, so a caller may pass in a value it wants to
// keep. An empty startDir falls back to the documents folder.
bool FolderCreateCD(QString startDir, QString& folder)
{
    if (startDir.isEmpty())
        startDir = GetMyDocumentsDir();
    const QString chosen =
        Prompter().existingDirectory(nullptr, QStringLiteral("Select a New Album CD Folder"), startDir);
    if (chosen.isEmpty())
        return false;
    folder = chosen;
    return true;
}

// An album that is a folder gives its name up to the last dot plus .opf: "Trip.2" becomes
// "Trip.opf" and "Trip" also becomes "Trip.opf". An album that is a file keeps its full name,
// suffix included. An empty or missing path gets the fixed name.
QString AlbumCDPackageName(const QString& albumPath)
{
    const QFileInfo album(albumPath);
    if (albumPath.isEmpty() || !album.exists())
        return QStringLiteral("Discwright.opf");
    if (album.isDir()) {
        const QString name = album.fileName();
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        return (dot < 0 ? name : name.left(dot)) + QStringLiteral(".opf");
    }
    return album.fileName();
}

// Process 412 gives "0:412".
QString AlbumCDProcessSerial()
{
    return QStringLiteral("0:%1").arg(QCoreApplication::applicationPid());
}

// Each field stands between two separators, with a space between neighbouring fields. Writing S
// for the separator, the fields 0:412, ab, /cd and /t/a.opf give "S0:412S SabS S/cdS S/t/a.opfS".
// An empty package path still keeps its pair of separators, so the number of fields stays at four.
QByteArray AlbumCDArgument(const QString& serial, const QString& modeField, const QString& cdPath,
                           const QString& packagePath)
{
    QByteArray between(3, kAlbumCDSeparator);
    between[1] = ' ';
    QByteArray text(1, kAlbumCDSeparator);
    text += OneBytePerCharacter(serial);
    text += between;
    text += OneBytePerCharacter(modeField);
    text += between;
    text += OneBytePerCharacter(cdPath);
    text += between;
    text += OneBytePerCharacter(packagePath);
    text += kAlbumCDSeparator;
    return text;
}

// The paths are tested in their QString form because the argument already has '?' where a
// character did not fit. The size is counted in bytes of the finished argument, separators
// included, and a size equal to the limit passes. An empty package path passes too.
QString AlbumCDArgumentProblem(const QString& cdPath, const QString& packagePath, const QByteArray& argument)
{
    for (const QString& path : {cdPath, packagePath}) {
        const QString problem = PathProblem(path);
        if (!problem.isEmpty())
            return problem;
    }
    if (argument.size() > kLaunchArgumentMax) {
        return QStringLiteral("The album CD cannot be made: the paths of the CD and of the album are too long "
                              "for the CD-making program. Choose a place with a shorter path.");
    }
    return QString();
}

// Modes 1 and 2 only test the given path, 3 and 4 ask for a file, 6, 7 and 9 ask for a folder, and
// any other mode returns false. The path is overwritten only when something was chosen, so a
// cancel leaves it intact.
bool CMainFrame::DWRLanuchFunc(int mode, QString& path)
{
    switch (mode) {
    case 1:
    case 2:
        return !path.isEmpty() && QFileInfo::exists(path);
    case 3:
    case 4: {
        // The conditional binds last: path is the starting point only if it is both non-empty and
        // existing, otherwise the home folder is.
        const QString start = !path.isEmpty() && QFileInfo::exists(path) ? path : QDir::homePath();
        const QString chosen = Prompter().openFileName(this, QStringLiteral("Choose a file"), start,
                                                       QString::fromLatin1(kMultiAlbumFilter), nullptr);
        if (chosen.isEmpty())
            return false;
        path = chosen;
        return true;
    }
    case 6:
    case 7:
    case 9: {
        QString folder;
        if (!FolderCreateCD(GetMyDocumentsDir(), folder))
            return false;
        path = folder;
        return true;
    }
    default:
        return false;
    }
}

void CMainFrame::slotCreateAlbumCD()
{
    if (PictureBatchRuns())
        return;
    frmCreateAlbumCD dialog(this, nullptr, true);
    CUtil::CenterForm(&dialog, this);
    QString answer;
    if (dialog.DWRLanuch(answer))
        ExportAlbumCD(answer);
}

void CMainFrame::ExportAlbumCD(const QString& answer)
{
    // The first two characters of the answer are the mode field and the rest is the CD path:
    // "ab/home/cd" splits into "ab" and "/home/cd".
    const QString modeField = answer.left(2);
    const QString cdPath = answer.mid(2);
    const QString workFolder = GetTemporaryDir() + QStringLiteral("/Discwright");
    COpfFile* package = OpenPackage();
    // Without an open package the path stays empty, which later skips the linked copy and sends an
    // empty last field.
    const QString packagePath =
        package != nullptr ? workFolder + QLatin1Char('/') + AlbumCDPackageName(m_CurrentFile) : QString();

    // Everything the program would read wrongly is refused before anything
    // is trashed, written or switched off.
    const QByteArray argument = AlbumCDArgument(AlbumCDProcessSerial(), modeField, cdPath, packagePath);
    const QString problem = AlbumCDArgumentProblem(cdPath, packagePath, argument);
    if (!problem.isEmpty()) {
        Prompter().warning(this, g_sCaption, problem);
        return;
    }

    // Each export starts from an empty work folder; the last one goes to the
    // trash, where the user can still find it.
    if (QFileInfo::exists(workFolder))
        CMainFrameImp::MoveToTrash(workFolder);
    // mkdir creates only the last level, so the temporary folder itself has to exist already. This
    // must come before the linked copy, whose path lies inside the work folder.
    if (!QFileInfo::exists(workFolder))
        QDir().mkdir(workFolder);
    // A copy that is not there would hand the program a missing album.
    if (package != nullptr && m_pImp != nullptr && !m_pImp->impWriteLinkedCopy(packagePath))
        return;

    if (AlbumMusicOn())
        slotAudio();
    // The pointer from constData is valid only as long as argument lives, here to the end of this
    // method.
    if (AppInstalled(kCDMakerCreator))
        LaunchApp(kCDMakerCreator, argument.constData());
    showMinimized();
}
