#include "settings/CProcMenu.h"

#include <utility>

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>

#include "Kernel/CApplication.h"
#include "Kernel/FileImageServices.h"
#include "Kernel/platform/IPrompter.h"
#include "document/CIndexOpf.h"
#include "document/IAlbumWindow.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CPageWidget.h"
#include "flipview/CPgWidget.h"
#include "model/CBatch.h"
#include "model/IContent.h"
#include "ptkpage/PictureFileCommands.h"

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

// Once a batch has ended: the pictures it could not do, each with its
// reason, and those a stop left as they were, in one message.
void picturesReportEnd(QWidget* parent, const QString& title, const QStringList& failed, const QStringList& left)
{
    QStringList parts;
    if (!failed.isEmpty())
        parts << QStringLiteral("These pictures could not be changed and are left as they were:\n")
                     + failed.join(QLatin1Char('\n'));
    if (!left.isEmpty())
        parts << QStringLiteral("The batch was stopped. These pictures are left as they were:\n")
                     + left.join(QLatin1Char('\n'));
    if (!parts.isEmpty())
        Prompter().information(parent, title, parts.join(QStringLiteral("\n\n")));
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
    QStringList failed;
    m_PictureFailures = &failed;
    const auto collectOff = qScopeGuard([this] { m_PictureFailures = nullptr; });
    QStringList left;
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
        if (result == 0) {
            // A cancelled dialog ends the command; what went wrong before it
            // is still told.
            m_pImageConverting.reset();
            picturesReportEnd(m_pMainFrame, title, failed, {});
            return false;
        }
        if (result == -1) {
            // The picture in hand and those still selected stay as they
            // were; a page let go meanwhile is not named.
            for (IContent* page : QList<IContent*>{content} + CBatch::m_BatchSelected) {
                const QString pageFile = InAlbum(page) ? getUrl(page) : QString();
                if (!pageFile.isEmpty() && !left.contains(pageFile) && !filesDone.contains(CanonicalFileKey(pageFile)))
                    left << pageFile;
            }
            break;
        }
        filesDone.insert(file);
    }
    // Told once the progress window is gone, while the commands that wait
    // for the batch still wait.
    m_pImageConverting.reset();
    picturesReportEnd(m_pMainFrame, title, failed, left);
    return true;
}

// ---------------------------------------------------------------- one picture

PictureCommandSteps CProcMenu::PictureSteps(IContent* content, bool showProgress)
{
    PictureCommandSteps steps;
    steps.parent = m_pMainFrame;
    if (showProgress)
        steps.show = [this](const QImage& before, const QImage& after) { ShowConversion(before, after); };
    steps.pause = picturesPause;
    // A dialog runs its own event loop: the page may have gone.
    steps.stillThere = [this, content] { return InAlbum(content); };
    if (m_PictureFailures != nullptr) {
        QStringList* failures = m_PictureFailures;
        steps.failed = [failures](const QString& path, const QString& reason) {
            failures->append(QStringLiteral(" '") + path + QStringLiteral("': ") + reason);
        };
    }
    return steps;
}

int CProcMenu::RotateOne(IContent* content, double commandAngle, bool first, double& angle, bool& grow, int& colour,
                         bool showProgress)
{
    if (m_pImageConverting != nullptr && m_pImageConverting->Cancelled())
        return -1;
    PictureTurnSettings settings{angle, grow, colour, !first};
    const PictureCommandResult result =
        TurnPictureFile(getUrl(content), commandAngle, settings, PictureSteps(content, showProgress));
    angle = settings.angle;
    grow = settings.grow;
    colour = settings.colour;
    m_SettingsTaken = m_SettingsTaken || settings.taken;
    return PictureDone(content, result);
}

int CProcMenu::ResizeOne(IContent* content, bool first, bool& keepAspect, bool& newSizeMode, int& newWidth,
                         int& newHeight, bool& percentMode, double& percentage, bool& saveCopy, bool showProgress)
{
    if (m_pImageConverting != nullptr && m_pImageConverting->Cancelled())
        return -1;
    PictureSizeSettings settings{newWidth, newHeight, percentMode, percentage, saveCopy, !first};
    const PictureCommandResult result =
        ResizePictureFile(getUrl(content), settings, PictureSteps(content, showProgress));
    if (first && settings.taken) {
        keepAspect = true;
        newSizeMode = !settings.percentMode;
    }
    newWidth = settings.width;
    newHeight = settings.height;
    percentMode = settings.percentMode;
    percentage = settings.percentage;
    saveCopy = settings.backup;
    m_SettingsTaken = m_SettingsTaken || settings.taken;
    return PictureDone(content, result);
}

int CProcMenu::PictureDone(IContent* content, PictureCommandResult result) const
{
    if (result == PictureCommandResult::Cancelled)
        return 0;
    // The album learns that the page changed even where no book view found
    // it among the pages of the file.
    if (result == PictureCommandResult::Changed && InAlbum(content))
        content->SetContentChange(true);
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
