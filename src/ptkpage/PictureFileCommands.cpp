#include "ptkpage/PictureFileCommands.h"

#include <cmath>
#include <memory>
#include <utility>

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QMutexLocker>
#include <QPixmap>

#include "Kernel/AtomicFile.h"
#include "Kernel/CThumbnailCache.h"
#include "Kernel/FileImageServices.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/PictureTurns.h"
#include "Kernel/platform/IPrompter.h"
#include "document/CFlipdoc.h"
#include "document/IAlbumWindow.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CP.h"
#include "flipview/PagesOfFile.h"
#include "model/CContent.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CPtkPgWidget.h"
#include "ptkpage/CUtil.h"
#include "ptkpage/CpwPtk.h"
#include "ptkpage/PtkElementScan.h"
#include "ptkpage/PtkPictureSources.h"
#include "ptkpage/PtkSharedPage.h"

namespace {

const QString commandTurnTitle = QStringLiteral("Rotate");
const QString commandSizeTitle = QStringLiteral("Size Change");

bool commandQuarterTurn(double angle)
{
    for (const double fixed : {90.0, 180.0, 270.0}) {
        if (std::abs(angle - fixed) < 0.001)
            return true;
    }
    return false;
}

void commandPause(const PictureCommandSteps& steps)
{
    if (steps.pause)
        steps.pause();
}

bool commandStillThere(const PictureCommandSteps& steps)
{
    return !steps.stillThere || steps.stillThere();
}

// Why the picture at path is left as it was: reason to a batch, which names
// its pictures at its end, or message at once (none: nothing is told).
void commandTell(const PictureCommandSteps& steps, const QString& title, const QString& path, const QString& reason,
                 const QString& message)
{
    if (steps.failed)
        steps.failed(path, reason);
    else if (!message.isEmpty())
        Prompter().warning(steps.parent, title, message);
}

void commandReportUnsaved(const PictureCommandSteps& steps, const QString& title, const QString& path,
                          const QString& reason)
{
    commandTell(steps, title, path, QStringLiteral("cannot be saved. ") + reason,
                QStringLiteral("Cannot save the picture file\n '") + path + QStringLiteral("'.\n") + reason
                    + QStringLiteral("\nThe file is left as it was."));
}

// A picture the command cannot read whole: told, not passed over in silence.
// A file that has gone is not called damaged.
void commandReportUnread(const PictureCommandSteps& steps, const QString& title, const QString& path)
{
    const bool gone = !QFileInfo::exists(path);
    const QString reason = gone ? QStringLiteral("no longer there.")
                                : QStringLiteral("damaged, not a picture, or too large to be read whole.");
    commandTell(steps, title, path, reason,
                QStringLiteral("Cannot read the picture file\n '") + path + QStringLiteral("'.\nIt is ")
                    + reason.chopped(1) + QStringLiteral(".\nThe file is left as it was."));
}

// A backup copy that cannot be made leaves the picture as it was; a batch
// names it, a single picture stays silent as it always has.
void commandReportNoBackup(const PictureCommandSteps& steps, const QString& title, const QString& path)
{
    commandTell(steps, title, path, QStringLiteral("no backup copy of it could be made."), QString());
}

// A picture whose pixels would take more memory than a command decodes
// (ChosenPictureLimit): told with its size, as no fault of the file.
void commandReportTooLarge(const PictureCommandSteps& steps, const QString& title, const QString& path, QSize size)
{
    const QString pixels = QStringLiteral("%1 x %2 pixels").arg(size.width()).arg(size.height());
    commandTell(steps, title, path, QStringLiteral("too large to be changed: ") + pixels + QLatin1Char('.'),
                QStringLiteral("The picture file\n '") + path + QStringLiteral("'\nis too large to be changed: ")
                    + pixels + QStringLiteral(".\nThe file is left as it was."));
}

// The picture of the file at path, read whole for the command titled title;
// null, the user told why (a batch at its end), when it cannot be.
QImage commandRead(const PictureCommandSteps& steps, const QString& title, const QString& path)
{
    QSize tooLarge;
    QImage picture = ReadChosenNamedPicture(path, &tooLarge);
    if (picture.isNull()) {
        if (tooLarge.isValid())
            commandReportTooLarge(steps, title, path, tooLarge);
        else
            commandReportUnread(steps, title, path);
    }
    return picture;
}

// The new side of a percentage, truncated; 0 where it would not fit a
// picture.
int commandScaledSide(int side, double percentage)
{
    const double scaled = std::trunc(double(side) * percentage / 100.0);
    return std::isfinite(scaled) && scaled >= 1.0 && scaled <= 1000000.0 ? int(scaled) : 0;
}

// After a turn by angle degrees was written over the file at path.
void commandTurned(const QString& path, double angle, const PictureCommandSteps& steps)
{
    commandPause(steps);
    // The turned picture is another picture: the cached thumbnail goes.
    CThumbnailCache::setImage(path, nullptr);
    // A quarter turn turns the picture whole; any other angle is drawn onto
    // a new canvas, which only a new read shows.
    PictureFileRewritten(path, commandQuarterTurn(angle) ? qRound(angle) : 0);
    commandPause(steps);
}

// Whether the free-form page file at pagePath names a picture of the file
// whose key is key, as the page reader resolves its names.
bool pageFileNames(const QString& pagePath, const QString& key)
{
    QByteArray bytes;
    if (ReadNamedFile(pagePath, NamedFileKind::PageFile, &bytes) != NamedFileStatus::Ok)
        return false;
    const QString folder = WithTrailingSeparator(QFileInfo(pagePath).absolutePath());
    for (const PtkPictureSource& source : FindPtkPictureSources(ReadPtkLines(bytes))) {
        const QString value = CUtil::DecodeAttributeValue(source.value);
        if (CanonicalFileKey(value.startsWith(QLatin1Char('/')) ? value : folder + value) == key)
            return true;
    }
    return false;
}

// The pages in memory whose items were read again, and whether any of them
// showed the file: the pages of one page file share their items, which are
// read once.
using ReloadedPages = QHash<const PtkSharedPage*, bool>;

// The picture items of one free-form page's object that show the file
// follow it: a page read already reloads them and is drawn anew (its
// unsaved edits kept); a page picture kept without its items is made again
// from the page file.
void pagePicturesFollow(CP* page, const QString& pagePath, const QString& key, ReloadedPages& reloaded)
{
    auto* widget = qobject_cast<CpwPtk*>(page->m_Widget);
    if (widget != nullptr && widget->m_LoadStatus == eLoaded) {
        const PtkSharedPage* shared = &widget->Shared();
        if (!reloaded.contains(shared)) {
            bool shown = false;
            QMutexLocker lock(&widget->ItemsLock());
            for (int i = 0; i < widget->ItemCount(); ++i) {
                CItem* item = widget->Item(i);
                if (item == nullptr || item->m_Type != CItem::eImage)
                    continue;
                auto* picture = static_cast<CImageItem*>(item);
                if (!picture->m_Path.isEmpty() && CanonicalFileKey(picture->m_Path) == key) {
                    picture->Reload();
                    shown = true;
                }
            }
            reloaded.insert(shared, shown);
        }
        if (reloaded.value(shared) && widget->Editor() != nullptr)
            widget->Editor()->RefreshPage();
        return;
    }
    if ((widget != nullptr || page->m_Image != nullptr) && pageFileNames(pagePath, key))
        page->FollowFile();
}

} // namespace

PictureCommandResult TurnPictureFile(const QString& path, double commandAngle, PictureTurnSettings& settings,
                                     const PictureCommandSteps& steps, QSize* newSize)
{
    if (path.isEmpty())
        return PictureCommandResult::Left;
    // A fixed turn of a JPEG whose blocks all move whole writes what the
    // turn of its pixels below would write, the file's own data turned,
    // without decoding a photo's pixels only to throw them away. The
    // progress window shows the pictures, so it takes the way below.
    if (commandQuarterTurn(commandAngle) && !steps.show) {
        const CLargeBytes turned = TurnJpegFileLosslessly(path, commandAngle);
        if (turned.size() > 0) {
            settings.taken = true;
            if (BackupFile(path).isEmpty()) {
                commandReportNoBackup(steps, commandTurnTitle, path);
                return PictureCommandResult::Left;
            }
            QString reason = QStringLiteral("The picture could not be turned.");
            if (!WriteFileAtomically(path, turned.view(), &reason)) {
                commandReportUnsaved(steps, commandTurnTitle, path, reason);
                return PictureCommandResult::Left;
            }
            if (newSize != nullptr)
                *newSize = QImageReader(path).size();
            commandTurned(path, commandAngle, steps);
            return PictureCommandResult::Changed;
        }
    }
    QPixmap pixmap = QPixmap::fromImage(commandRead(steps, commandTurnTitle, path));
    if (pixmap.isNull())
        return PictureCommandResult::Left;
    if (commandQuarterTurn(commandAngle)) {
        settings.angle = commandAngle;
    } else if (!settings.taken) {
        IAlbumWindow* window = AlbumWindow();
        double asked = 0.0;
        bool grow = true;
        int colour = 0xFFFFFF;
        if (window == nullptr || !window->AskRotation(pixmap.toImage(), asked, grow, colour))
            return PictureCommandResult::Cancelled;
        settings.angle = asked;
        settings.grow = grow;
        settings.colour = colour;
        if (!commandStillThere(steps))
            return PictureCommandResult::Left;
    }
    settings.taken = true;
    // The copy is made once the settings are sure, so a cancelled dialog
    // leaves no copy behind; an earlier copy is never replaced.
    if (BackupFile(path).isEmpty()) {
        commandReportNoBackup(steps, commandTurnTitle, path);
        return PictureCommandResult::Left;
    }
    const std::unique_ptr<QPixmap> turned(rotateimage(&pixmap, settings.angle, settings.grow, settings.colour));
    const QImage result = turned != nullptr ? turned->toImage() : QImage();
    if (steps.show)
        steps.show(pixmap.toImage(), result);
    QString reason = QStringLiteral("The picture could not be turned.");
    if (result.isNull() || !SaveTurnedPictureOverFile(result, path, settings.angle, reason)) {
        commandReportUnsaved(steps, commandTurnTitle, path, reason);
        return PictureCommandResult::Left;
    }
    if (newSize != nullptr)
        *newSize = result.size();
    commandTurned(path, settings.angle, steps);
    return PictureCommandResult::Changed;
}

PictureCommandResult ResizePictureFile(const QString& path, PictureSizeSettings& settings,
                                       const PictureCommandSteps& steps, QSize* newSize)
{
    if (path.isEmpty())
        return PictureCommandResult::Left;
    const QImage picture = commandRead(steps, commandSizeTitle, path);
    if (picture.isNull())
        return PictureCommandResult::Left;
    if (!settings.taken) {
        IAlbumWindow* window = AlbumWindow();
        int width = picture.width();
        int height = picture.height();
        bool percent = false;
        double percentage = 100.0;
        bool backup = true;
        if (window == nullptr
            || !window->AskNewSize(picture.width(), picture.height(), width, height, percent, percentage, backup))
            return PictureCommandResult::Cancelled;
        settings.width = width;
        settings.height = height;
        settings.percentMode = percent;
        settings.percentage = percentage;
        settings.backup = backup;
        settings.taken = true;
        if (!commandStillThere(steps))
            return PictureCommandResult::Left;
    }
    const int width = settings.percentMode ? commandScaledSide(picture.width(), settings.percentage) : settings.width;
    const int height =
        settings.percentMode ? commandScaledSide(picture.height(), settings.percentage) : settings.height;
    if (width < 1 || height < 1) {
        // A small picture at a small percentage: no side of 0 pixels.
        commandTell(steps, commandSizeTitle, path, QStringLiteral("would have no pixels at that size."),
                    QStringLiteral("The picture file\n '") + path
                        + QStringLiteral("'\nwould have no pixels at that size. It is left as it was."));
        return PictureCommandResult::Left;
    }
    if (settings.backup && BackupFile(path).isEmpty()) {
        commandReportNoBackup(steps, commandSizeTitle, path);
        return PictureCommandResult::Left;
    }
    commandPause(steps);
    const QImage scaled = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (steps.show)
        steps.show(picture, scaled);
    QString reason = QStringLiteral("There is not enough memory for a picture of that size.");
    if (scaled.isNull() || !SaveScaledPictureOverFile(scaled, path, reason)) {
        commandReportUnsaved(steps, commandSizeTitle, path, reason);
        return PictureCommandResult::Left;
    }
    if (newSize != nullptr)
        *newSize = scaled.size();
    commandPause(steps);
    PictureFileRewritten(path, 0);
    return PictureCommandResult::Changed;
}

void PictureFileRewritten(const QString& path, int turnedDegrees)
{
    IAlbumWindow* window = AlbumWindow();
    CFlipdoc* document = window != nullptr ? window->BookDocument() : nullptr;
    if (document == nullptr)
        return;
    // The pages that are the file, with their list entries.
    for (QWidget* view : std::as_const(document->m_Views)) {
        if (auto* book = qobject_cast<CCustomFlipview*>(view))
            book->FileRewritten(path, turnedDegrees);
    }
    // The picture items naming it on the free-form pages.
    const QString key = CanonicalFileKey(path);
    if (key.isEmpty())
        return;
    ReloadedPages reloaded;
    ForEachPageOfAlbum(document, [&](IContent* node) {
        const QString url = UrlOf(node);
        if (!url.endsWith(QLatin1String(".ptk"), Qt::CaseInsensitive))
            return;
        auto* plain = dynamic_cast<CContent*>(node->AsObject());
        if (CP* page = plain != nullptr ? plain->ExistingPage() : nullptr)
            pagePicturesFollow(page, url, key, reloaded);
    });
}
