/*
 * Shows a file's details, saves a picture under another name or format, and moves a file into
 * another folder. The commands keep no state between calls; m_MainFrame only supplies the parent
 * window and may be null. Saving and moving both ask for the destination first, then turn down one
 * that is the source itself, and only then write. A cancelled question ends quietly, while a
 * failed write ends in a warning.
 */
#include "filecommands/CMainFrameImp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include "Kernel/FileImageServices.h"
#include "Kernel/platform/IPrompter.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"

// The file work behind the page editors' picture items, in its least form:
// the information and rename dialogs and the save-as format choice are plain
// prompter questions until their own dialogs arrive; the move asks the batch
// move's question.

namespace {

// Compares canonical paths, so links and "../" spellings of one file match. A path that does not
// exist has an empty canonical path and matches nothing, which lets a new target name through.
bool filesSameFile(const QString& first, const QString& second)
{
    const QString a = QFileInfo(first).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(second).canonicalFilePath();
}

} // namespace

void CMainFrameImp::impFileInformation(const QString& path)
{
    const QFileInfo info(path);
    QString text = QStringLiteral("Name: ") + info.fileName() + QStringLiteral("\nFolder: ")
                   + QDir::toNativeSeparators(info.absolutePath()) + QStringLiteral("\nSize: ")
                   + QString::number(info.size()) + QStringLiteral(" bytes\nModified: ")
                   + info.lastModified().toString(Qt::ISODate);
    if (info.suffix().compare(QLatin1String("ptk"), Qt::CaseInsensitive) != 0) {
        // Only the size is asked for, without decoding the whole picture. It is invalid for a file
        // that is no readable picture, and the text then simply lacks the line.
        const QSize size = QImageReader(path).size();
        if (size.isValid())
            text += QStringLiteral("\nPicture: %1 x %2 pixels").arg(size.width()).arg(size.height());
    }
    Prompter().information(m_MainFrame != nullptr ? m_MainFrame->Window() : nullptr, QStringLiteral("Information"),
                           text);
}

void CMainFrameImp::impPageSaveAs(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    QWidget* parent = m_MainFrame != nullptr ? m_MainFrame->Window() : nullptr;
    const QString target =
        Prompter().saveFileName(parent, QStringLiteral("Save Picture As"), path,
                                QStringLiteral("Images (*.jpg *.jpeg *.png *.bmp *.tif *.tiff)"), nullptr);
    if (target.isEmpty() || filesSameFile(path, target))
        return;
    const QString ownFormat = QString::fromLatin1(QImageReader::imageFormat(path));
    const QString wanted = QFileInfo(target).suffix().toLower();
    // Decides between a byte copy, which loses no quality, and encoding anew. From a.JPG to b.jpg
    // both suffixes are "jpg" in lower case, so the bytes are copied; a.jpeg to b.jpg is copied as
    // well, because the source's format is "jpeg". From a.png holding PNG data to b.jpg the
    // picture is encoded again. A target without a suffix gets the bytes as they are.
    const bool same = wanted.isEmpty() || wanted == QFileInfo(path).suffix().toLower()
                      || (ownFormat == QLatin1String("jpeg") && (wanted == QLatin1String("jpg")));
    bool done = false;
    if (same) {
        done = CopyFileBytes(path, target);
    } else {
        const QImage picture(path);
        // QSaveFile keeps the new data apart until commit, so a picture that fails to encode
        // leaves an existing target as it was.
        QSaveFile file(target);
        if (!picture.isNull() && file.open(QIODevice::WriteOnly)) {
            QImageWriter writer(&file, wanted.toLatin1());
            done = writer.write(picture) && file.commit();
            if (!done)
                file.cancelWriting();
        }
    }
    if (!done)
        Prompter().warning(parent, QStringLiteral("Save Picture As"),
                           QStringLiteral("Cannot save the picture as\n '") + target + QStringLiteral("'."));
}

// newPath and choice are set together at the very end; after any earlier return they still hold
// the caller's values.
void CMainFrameImp::impPageMoveTo(const QString& path, QString& newPath, IContent* /*content*/, int& choice)
{
    if (path.isEmpty())
        return;
    QWidget* parent = m_MainFrame != nullptr ? m_MainFrame->Window() : nullptr;
    QString folder;
    int after = 0;
    if (!AskMoveTo(QFileInfo(path).absolutePath(), {path}, folder, after))
        return;
    const QString target = WithTrailingSeparator(folder) + QFileInfo(path).fileName();
    if (filesSameFile(path, target)) {
        Prompter().warning(parent, QStringLiteral("Move Picture File"),
                           QStringLiteral("Cannot move file:") + path
                               + QStringLiteral("\nThe source and destination filenames are the same."));
        return;
    }
    if (QFileInfo::exists(target)) {
        const QFileInfo existing(target);
        bool all = false;
        // Any answer but Replace leaves both files alone. The name goes in as two parts: "a.b.jpg"
        // becomes "a.b" and "jpg".
        if (AskCopyReplace(existing.absolutePath(), existing.completeBaseName(), existing.suffix(), false, &all)
            != IFileCopyHost::Replace)
            return;
    }
    // The source goes only once its copy holds the same bytes.
    if (!CopyFileBytes(path, target) || !SameFileContents(path, target) || !QFile::remove(path)) {
        Prompter().warning(parent, QStringLiteral("Move Picture File"), QStringLiteral("Cannot move file:") + path);
        return;
    }
    newPath = target;
    choice = after;
}
