/*
 * Makes an album's front cover by copying a template page line by line, with the album's name put
 * in for a marker. CreateCoverPtkFile settles the target path first, leaves if something is
 * already there, and only then reads the template from the System folder under the current
 * directory. CoverPageLines does the replacing on plain lists, so it works without any file.
 */
#include "filecommands/CoverPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "Kernel/ConfigFile.h"
#include "annotation/RtfWriter.h"
#include "ptkpage/CUtil.h"

namespace {

const QLatin1String coverMarker("##Folder Name##");
const QLatin1String coverPageName("_fdname.ptk");

bool coverIsSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

QString coverWithoutTrailingSeparator(const QString& path)
{
    return !path.isEmpty() && coverIsSeparator(path.back()) ? path.chopped(1) : path;
}

// The folder's own name: what follows its last separator.
QString coverLastComponent(const QString& folder)
{
    // Walks back until the character before at is a separator: "/a/Holiday" stops at 3 and gives
    // "Holiday". A path without a separator comes back whole.
    qsizetype at = folder.size();
    while (at > 0 && !coverIsSeparator(folder.at(at - 1)))
        --at;
    return folder.mid(at);
}

} // namespace

QStringList CoverPageLines(const QStringList& templateLines, const QString& name)
{
    const QString shown = RtfWriter::EscapeText(name);
    QStringList lines = templateLines;
    for (QString& line : lines) {
        const qsizetype at = line.indexOf(coverMarker);
        if (at >= 0)
            line.replace(at, coverMarker.size(), shown);
    }
    return lines;
}

void CreateCoverPtkFile(const QString& dir, const QString& name, bool folderAlbum)
{
    const QString folder = coverWithoutTrailingSeparator(dir);
    const QString companion = folderAlbum ? folder + QLatin1String("/brvdo_opf_files")
                                          : folder + QLatin1Char('/') + name + QLatin1String("_opf_files");
    QString target = companion + QLatin1Char('/') + coverPageName;

    // A link counts as a cover too, even one that leads nowhere.
    const QFileInfo existing(target);
    if (existing.exists() || existing.isSymLink())
        return;

    // mkdir makes the last level only, so the parent must exist. Whether the folder is there is
    // asked again afterwards instead of trusting mkdir's result, and that answer picks the
    // fallback.
    if (!QFileInfo(companion).isDir()) {
        QDir().mkdir(QDir(companion).absolutePath());
        if (!QFileInfo(companion).isDir())
            target = GetMyDocumentsDir() + QLatin1Char('/') + coverPageName;
    }

    QFile templateFile(coverWithoutTrailingSeparator(QDir::currentPath()) + QLatin1String("/System/")
                       + coverPageName);
    if (!templateFile.open(QIODevice::ReadOnly))
        return;
    QTextStream stream(&templateFile);
    QStringList lines;
    CUtil::LoadFromStream(stream, lines);

    // A folder album comes with an empty name, so its title is taken from the folder itself.
    const QString shown = name.isEmpty() ? coverLastComponent(folder) : name;
    CUtil::SaveToFile(CoverPageLines(lines, shown), target);
}
