#include "settings/CProcMenu.h"

#include <cmath>
#include <memory>
#include <utility>

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QSet>

#include "Kernel/AtomicFile.h"
#include "Kernel/CApplication.h"
#include "Kernel/CThumbnailCache.h"
#include "Kernel/FileImageServices.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/PictureTurns.h"
#include "Kernel/platform/IPrompter.h"
#include "document/CIndexOpf.h"
#include "document/IAlbumWindow.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CPageWidget.h"
#include "flipview/CPgWidget.h"
#include "model/CBatch.h"
#include "model/IContent.h"

// Rotating and resizing the picture files behind pages, one page or the
// batch-selected pages, with the progress window of a batch.

namespace {

ConversionWindowFactory& picturesWindowFactory()
{
    static ConversionWindowFactory factory;
    return factory;
}

// Lets pending events run for a while: the progress window paints and its
// Cancel is served.
void picturesPause()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 500);
}

bool picturesQuarterTurn(double angle)
{
    for (const double fixed : {90.0, 180.0, 270.0}) {
        if (std::abs(angle - fixed) < 0.001)
            return true;
    }
    return false;
}

bool picturesHolds(IContent* node, const IContent* content)
{
    if (node == nullptr)
        return false;
    if (node == content)
        return true;
    const int count = node->GetContentCount();
    for (int i = 0; i < count; ++i) {
        if (picturesHolds(node->GetContent(i), content))
            return true;
    }
    return false;
}

void picturesReportUnsaved(QWidget* parent, const QString& title, const QString& path, const QString& reason)
{
    Prompter().warning(parent, title,
                       QStringLiteral("Cannot save the picture file\n '") + path + QStringLiteral("'.\n") + reason
                           + QStringLiteral("\nThe file is left as it was."));
}

// A picture the command cannot read whole: told, not passed over in silence.
void picturesReportUnread(QWidget* parent, const QString& title, const QString& path)
{
    Prompter().warning(parent, title,
                       QStringLiteral("Cannot read the picture file\n '") + path
                           + QStringLiteral("'.\nIt is damaged, not a picture, or too large to be read whole.")
                           + QStringLiteral("\nThe file is left as it was."));
}

void picturesReportStopped(QWidget* parent, const QString& title, const QStringList& left)
{
    if (!left.isEmpty())
        Prompter().information(parent, title,
                               QStringLiteral("The batch was stopped. These pictures are left as they were:\n")
                                   + left.join(QLatin1Char('\n')));
}

// The new side of a percentage, truncated; 0 where it would not fit a
// picture.
int picturesScaledSide(int side, double percentage)
{
    const double scaled = std::trunc(double(side) * percentage / 100.0);
    return std::isfinite(scaled) && scaled >= 1.0 && scaled <= 1000000.0 ? int(scaled) : 0;
}

} // namespace

// The running command: the progress window and the refusal of other page
// commands last exactly as long as it.
class CProcMenu::PictureRun
{
public:
    explicit PictureRun(CProcMenu& receiver)
        : m_Receiver(receiver)
    {
        m_Receiver.m_ConversionRuns = true;
        m_Receiver.m_SettingsTaken = false;
        if (picturesWindowFactory())
            m_Receiver.m_pImageConverting = picturesWindowFactory()();
        if (IAlbumWindow* window = AlbumWindow())
            window->PictureBatchChanged();
    }

    ~PictureRun()
    {
        m_Receiver.m_pImageConverting.reset();
        m_Receiver.m_ConversionRuns = false;
        if (IAlbumWindow* window = AlbumWindow())
            window->PictureBatchChanged();
    }

    PictureRun(const PictureRun&) = delete;
    PictureRun& operator=(const PictureRun&) = delete;

private:
    CProcMenu& m_Receiver;
};

void CProcMenu::SetConversionWindowFactory(ConversionWindowFactory factory)
{
    picturesWindowFactory() = std::move(factory);
}

bool CProcMenu::InAlbum(const IContent* content) const
{
    IAlbumWindow* window = AlbumWindow();
    CIndexOpf* album = window != nullptr ? window->AlbumDocument() : nullptr;
    // Pointers are only compared: a page that has gone is never touched.
    return content != nullptr && album != nullptr && picturesHolds(album->GetRootContent(), content);
}

// ---------------------------------------------------------------- the frame

void CProcMenu::Left90()
{
    Rotate(270.0);
}

void CProcMenu::Right90()
{
    Rotate(90.0);
}

void CProcMenu::By180()
{
    Rotate(180.0);
}

void CProcMenu::OtherAngle()
{
    Rotate(-1.0);
}

void CProcMenu::Rotate(double angle)
{
    if (m_ConversionRuns)
        return;
    double settingsAngle = angle;
    bool grow = true;
    int colour = -1;
    RunPictureCommand(
        [&](IContent* content, bool first, bool showProgress) {
            return RotateOne(content, angle, first, settingsAngle, grow, colour, showProgress);
        },
        QStringLiteral("Rotate"), QStringLiteral("Ptk page can not be rotated."), false);
}

void CProcMenu::SizeChange()
{
    if (m_ConversionRuns)
        return;
    bool keepAspect = true;
    bool newSizeMode = true;
    int newWidth = 0;
    int newHeight = 0;
    bool percentMode = false;
    double percentage = 100.0;
    bool saveCopy = true;
    RunPictureCommand(
        [&](IContent* content, bool first, bool showProgress) {
            return ResizeOne(content, first, keepAspect, newSizeMode, newWidth, newHeight, percentMode, percentage,
                             saveCopy, showProgress);
        },
        QStringLiteral("Size Change"), QStringLiteral("The size of image in ptk page can not be changed."), true);
}

void CProcMenu::RunPictureCommand(const std::function<int(IContent*, bool, bool)>& one, const QString& title,
                                  const QString& refusal, bool cancelEndsSingle)
{
    const bool listTarget = IdxTarget() != nullptr;
    IContent* aimed = CBatch::m_CurSelectedContent;
    if (listTarget && aimed == nullptr)
        return;
    // Held apart: a menu chosen during a pause aims the receiver elsewhere.
    const QPointer<QObject> target = m_pTargetPageWidget;
    const QPointer<CCustomFlipview> view = m_pFlipview;
    {
        PictureRun run(*this);
        const bool single = (listTarget && !CBatch::m_BatchSelected.contains(aimed))
                            || (CBatch::m_BatchSelected.isEmpty() && aimed != nullptr);
        if (single) {
            const int result = InAlbum(aimed) ? one(aimed, true, false) : 1;
            if (result == 0 && cancelEndsSingle)
                return;
        } else if (!WorkOffBatch(one, title, refusal)) {
            return;
        }
    }
    CPageWidget* page = qobject_cast<CPageWidget*>(target.data());
    if (page == nullptr) {
        if (auto* onScreen = qobject_cast<CPgWidget*>(target.data()))
            page = onScreen->m_PageWidget;
    }
    if (page != nullptr && view != nullptr)
        page->RefreshImage(true);
    CBatch::m_CurSelectedContent = nullptr;
}

bool CProcMenu::WorkOffBatch(const std::function<int(IContent*, bool, bool)>& one, const QString& title,
                             const QString& refusal)
{
    const bool showProgress = CBatch::m_BatchSelected.size() > 1;
    // Several pages may show one file: it is worked on once, for the first
    // of them, and every page showing it follows then.
    QSet<QString> filesDone;
    while (!CBatch::m_BatchSelected.isEmpty()) {
        IContent* content = CBatch::m_BatchSelected.takeFirst();
        // A page let go during a pause (deleted, or its album closed) is
        // passed over.
        if (!InAlbum(content))
            continue;
        const QString path = getUrl(content);
        if (!path.isEmpty() && path.right(3).toLower() == QLatin1String("ptk")) {
            Prompter().information(nullptr, g_sCaption, refusal);
            continue;
        }
        const QString file = CanonicalFileKey(path);
        if (!file.isEmpty() && filesDone.contains(file))
            continue;
        const int result = one(content, !m_SettingsTaken, showProgress);
        if (result == 0)
            return false;
        if (result == -1) {
            // The picture in hand and those still selected stay as they
            // were; a page let go meanwhile is not named.
            QStringList left;
            for (IContent* page : QList<IContent*>{content} + CBatch::m_BatchSelected) {
                const QString pageFile = InAlbum(page) ? getUrl(page) : QString();
                if (!pageFile.isEmpty() && !left.contains(pageFile) && !filesDone.contains(CanonicalFileKey(pageFile)))
                    left << pageFile;
            }
            // Told once the progress window is gone, while the commands
            // that wait for the batch still wait.
            m_pImageConverting.reset();
            picturesReportStopped(m_pMainFrame, title, left);
            break;
        }
        filesDone.insert(file);
    }
    return true;
}

// ---------------------------------------------------------------- one picture

int CProcMenu::RotateOne(IContent* content, double commandAngle, bool first, double& angle, bool& grow, int& colour,
                         bool showProgress)
{
    if (m_pImageConverting != nullptr && m_pImageConverting->Cancelled())
        return -1;
    const QString path = getUrl(content);
    if (path.isEmpty())
        return 1;
    // A fixed turn of a JPEG whose blocks all move whole writes what the
    // turn of its pixels below would write, the file's own data turned,
    // without decoding a photo's pixels only to throw them away. The
    // progress window shows the pictures, so it takes the way below.
    if (picturesQuarterTurn(commandAngle) && !showProgress) {
        const CLargeBytes turned = TurnJpegFileLosslessly(path, commandAngle);
        if (turned.size() > 0) {
            m_SettingsTaken = true;
            if (BackupFile(path).isEmpty())
                return 1;
            QString reason = QStringLiteral("The picture could not be turned.");
            if (!WriteFileAtomically(path, turned.view(), &reason))
                picturesReportUnsaved(m_pMainFrame, QStringLiteral("Rotate"), path, reason);
            else
                PictureTurned(path, content, commandAngle);
            return 1;
        }
    }
    QPixmap pixmap = QPixmap::fromImage(ReadNamedPicture(path));
    if (pixmap.isNull()) {
        picturesReportUnread(m_pMainFrame, QStringLiteral("Rotate"), path);
        return 1;
    }
    if (!picturesQuarterTurn(commandAngle) && first) {
        IAlbumWindow* window = AlbumWindow();
        double asked = 0.0;
        bool askedGrow = true;
        int askedColour = 0xFFFFFF;
        if (window == nullptr || !window->AskRotation(pixmap.toImage(), asked, askedGrow, askedColour))
            return 0;
        angle = asked;
        grow = askedGrow;
        colour = askedColour;
        // The dialog ran its own event loop: the page may have gone.
        if (!InAlbum(content))
            return 1;
    }
    m_SettingsTaken = true;
    // The copy is made once the settings are sure, so a cancelled dialog
    // leaves no copy behind; an earlier copy is never replaced.
    if (BackupFile(path).isEmpty())
        return 1;
    const std::unique_ptr<QPixmap> turned(rotateimage(&pixmap, angle, grow, colour));
    const QImage result = turned != nullptr ? turned->toImage() : QImage();
    if (showProgress)
        ShowConversion(pixmap.toImage(), result);
    QString reason = QStringLiteral("The picture could not be turned.");
    if (result.isNull() || !SaveTurnedPictureOverFile(result, path, angle, reason)) {
        picturesReportUnsaved(m_pMainFrame, QStringLiteral("Rotate"), path, reason);
        return 1;
    }
    PictureTurned(path, content, angle);
    return 1;
}

void CProcMenu::PictureTurned(const QString& path, IContent* content, double angle)
{
    picturesPause();
    // The rotated picture is another picture: the cached thumbnail goes.
    CThumbnailCache::setImage(path, nullptr);
    // A quarter turn turns the picture whole; any other angle is drawn onto
    // a new canvas, which only a new read shows.
    if (InAlbum(content))
        PictureRewritten(path, content, picturesQuarterTurn(angle) ? qRound(angle) : 0);
    picturesPause();
}

int CProcMenu::ResizeOne(IContent* content, bool first, bool& keepAspect, bool& newSizeMode, int& newWidth,
                         int& newHeight, bool& percentMode, double& percentage, bool& saveCopy, bool showProgress)
{
    if (m_pImageConverting != nullptr && m_pImageConverting->Cancelled())
        return -1;
    const QString path = getUrl(content);
    if (path.isEmpty())
        return 1;
    const QImage picture = ReadNamedPicture(path);
    if (picture.isNull()) {
        picturesReportUnread(m_pMainFrame, QStringLiteral("Size Change"), path);
        return 1;
    }
    if (first) {
        IAlbumWindow* window = AlbumWindow();
        int width = picture.width();
        int height = picture.height();
        bool percent = false;
        double percent100 = 100.0;
        bool backup = true;
        if (window == nullptr
            || !window->AskNewSize(picture.width(), picture.height(), width, height, percent, percent100, backup))
            return 0;
        newSizeMode = !percent;
        keepAspect = true;
        newWidth = width;
        newHeight = height;
        percentMode = percent;
        percentage = percent100;
        saveCopy = backup;
        if (!InAlbum(content))
            return 1;
    }
    m_SettingsTaken = true;
    const int width = percentMode ? picturesScaledSide(picture.width(), percentage) : newWidth;
    const int height = percentMode ? picturesScaledSide(picture.height(), percentage) : newHeight;
    if (width < 1 || height < 1) {
        // A small picture at a small percentage: no side of 0 pixels.
        Prompter().warning(m_pMainFrame, QStringLiteral("Size Change"),
                           QStringLiteral("The picture file\n '") + path
                               + QStringLiteral("'\nwould have no pixels at that size. It is left as it was."));
        return 1;
    }
    if (saveCopy && BackupFile(path).isEmpty())
        return 1;
    picturesPause();
    const QImage scaled = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (showProgress)
        ShowConversion(picture, scaled);
    QString reason = QStringLiteral("There is not enough memory for a picture of that size.");
    if (scaled.isNull() || !SavePictureOverFile(scaled, path, reason)) {
        picturesReportUnsaved(m_pMainFrame, QStringLiteral("Size Change"), path, reason);
        return 1;
    }
    picturesPause();
    if (InAlbum(content))
        PictureRewritten(path, content, 0);
    return 1;
}

void CProcMenu::ShowConversion(const QImage& before, const QImage& after)
{
    if (m_pImageConverting == nullptr)
        return;
    m_pImageConverting->setBeforeConvertingImage(before);
    m_pImageConverting->ShowUnlessVisible();
    m_pImageConverting->setAfterConvertingImage(after);
    m_pImageConverting->RepaintNow();
    picturesPause();
}

void CProcMenu::PictureRewritten(const QString& path, IContent* content, int turnedDegrees)
{
    // Every page showing the file (not only the one worked on) is read from
    // it again, with its overview entries, and the open spread is redrawn.
    if (m_pFlipview != nullptr && m_pFlipview->FileRewritten(path, turnedDegrees).contains(content))
        return;
    content->SetContentChange(true);
}
