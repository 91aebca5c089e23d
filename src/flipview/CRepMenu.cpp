#include "flipview/CRepMenu.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMenu>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QRect>
#include <QVariant>

#include "Kernel/CApplication.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/PrintJob.h"
#include "Kernel/platform/IPrompter.h"
#include "document/CCustomOpf.h"
#include "document/CFlipdoc.h"
#include "flipview/CCustomFlipview.h"
#include "model/CBatch.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"

namespace {

// The dynamic property that names the commands of a menu item or button.
const char* const repMenuCommandsProperty = "brevadoCommands";

CRepMenu::PhotoPrintRunner& PhotoPrintRunnerSlot()
{
    static CRepMenu::PhotoPrintRunner runner;
    return runner;
}

} // namespace

CRepMenu::CRepMenu() : QObject(nullptr) {}

void CRepMenu::SetPhotoPrintRunner(PhotoPrintRunner runner)
{
    PhotoPrintRunnerSlot() = std::move(runner);
}

void CRepMenu::PrintImage(const QString& file)
{
    const PhotoPrintRunner& run = PhotoPrintRunnerSlot();
    if (!run)
        return;
    // Printer resolution would be 72 dots per inch for a PDF file; the photo
    // prints at the printer's full resolution.
    QPrinter printer(QPrinter::HighResolution);
    // The user chose this picture: it is read under the commands' limit.
    QImage picture = ReadChosenNamedPicture(file);
    run(printer, picture);
}

bool CRepMenu::Serves(const QString& command) const
{
    // The commands here do nothing: a command is carried out only where a
    // class derived from this one declares its slot again.
    const QByteArray signature = command.toLatin1() + "()";
    return metaObject()->indexOfSlot(signature.constData()) >= staticMetaObject.methodCount();
}

void CRepMenu::SetEntryCommands(QObject* entry, const QStringList& commands)
{
    entry->setProperty(repMenuCommandsProperty, commands);
}

QStringList CRepMenu::EntryCommands(const QObject* entry)
{
    return entry->property(repMenuCommandsProperty).toStringList();
}

QAction* CRepMenu::AddCommandItem(QMenu* menu, const QString& text, const char* slot, bool enabled)
{
    QAction* action = menu->addAction(text);
    SetEntryCommands(action, QStringList{QString::fromLatin1(slot)});
    CRepMenu* receiver = CApplication::m_RepMenu;
    action->setEnabled(enabled && receiver && receiver->Serves(QString::fromLatin1(slot)));
    if (receiver) {
        // By name, so that the command object's own slot runs.
        const QByteArray name(slot);
        QPointer<CRepMenu> target(receiver);
        const MenuAim aim = CurrentAim();
        connect(action, &QAction::triggered, receiver, [target, name, aim] {
            if (target && target->AimHolds(aim))
                QMetaObject::invokeMethod(target.data(), name.constData());
        });
    }
    return action;
}

void CRepMenu::ClearMenu(QMenu* menu)
{
    menu->clear();
    const QList<QMenu*> submenus = menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(submenus);
}

bool CRepMenu::AnyItemEnabled(const QMenu* menu)
{
    const QList<QAction*> items = menu->actions();
    return std::any_of(items.cbegin(), items.cend(),
                       [](const QAction* item) { return !item->isSeparator() && item->isEnabled(); });
}

void CRepMenu::SettleSubmenuTitles(QMenu* menu)
{
    for (QAction* item : menu->actions()) {
        if (QMenu* submenu = item->menu()) {
            SettleSubmenuTitles(submenu);
            if (!AnyItemEnabled(submenu))
                item->setEnabled(false);
        }
    }
}

CRepMenu::MenuAim CRepMenu::CurrentAim()
{
    MenuAim aim;
    aim.m_Content = CBatch::m_CurSelectedContent;
    aim.m_ContentObject = aim.m_Content != nullptr ? aim.m_Content->AsObject() : nullptr;
    return aim;
}

bool CRepMenu::AimHolds(const MenuAim& aim) const
{
    if (aim.m_Content == nullptr)
        return true;
    // The content is only touched while its object lives.
    if (aim.m_ContentObject == nullptr)
        return false;
    // Without a book view there is no album to look in: a content that
    // lives is taken as there.
    if (m_pFlipview == nullptr)
        return true;
    CFlipdoc* flipdoc = m_pFlipview->GetFlipdoc();
    const IContent* root = flipdoc != nullptr && flipdoc->m_Opf != nullptr ? flipdoc->m_Opf->GetRootContent() : nullptr;
    IContent* top = aim.m_Content;
    while (IContent* parent = top->getParentContent())
        top = parent;
    return root != nullptr && top == root;
}

CRepMenu::~CRepMenu() = default;

QString CRepMenu::getUrl(IContent* content)
{
    const QString url = UrlOf(content);
    return url.isNull() ? QStringLiteral("") : url;
}

QObject* CRepMenu::getIdxWidget()
{
    return m_pTargetPageWidget && m_pTargetPageWidget->inherits("CIdxWidget") ? m_pTargetPageWidget.data() : nullptr;
}

bool CRepMenu::PriPrintPage(int first, int last, QPrinter& printer, int width, int height, QPoint& origin,
                            QString* errorString)
{
    if (!m_pFlipview)
        return true;
    int pages = 0;
    for (int page = first; page <= last; ++page)
        pages += m_pFlipview->CanPrintAlone(page) ? 1 : 0;
    // The job outlives the painter, which therefore always ends before the
    // job puts its file into place or throws it away.
    CPrintJob job(printer, pages);
    const auto failed = [&job, errorString] {
        if (errorString != nullptr)
            *errorString = job.ErrorString();
        return false;
    };
    // The painter begins with the first page that prints, so a range of
    // nothing printable makes no printer page at all.
    QPainter painter;
    for (int page = first; page <= last; ++page) {
        if (printer.printerState() == QPrinter::Aborted)
            break;
        // A printer page is started only for a page that prints: a range that
        // ends on a centerfold's second half leaves no empty page behind.
        if (!m_pFlipview->CanPrintAlone(page))
            continue;
        if (!painter.isActive()) {
            if (!job.Begin(painter))
                return failed();
        } else if (!printer.newPage()) {
            painter.end();
            return failed();
        }
        m_pFlipview->PrintPage(&painter, page, QRect(origin, QSize(width, height)));
        job.PageDone();
    }
    if (!painter.isActive())
        return true;
    return job.Finish(painter) || failed();
}

void CRepMenu::ReportPrintFailure(QWidget* parent, const QPrinter& printer, const QString& reason)
{
    const QString target = PrintTargetName(printer);
    QString text;
    if (!reason.isEmpty())
        text = QStringLiteral("Printing to \"%1\" failed: %2.").arg(target, reason);
    else if (target.isEmpty())
        text = QStringLiteral("Printing could not start: no printer is set up.");
    else
        text = QStringLiteral("Printing could not start on \"%1\": nothing was printed.").arg(target);
    Prompter().warning(parent, QStringLiteral("Print"), text);
}

void CRepMenu::PreviewPlay() {}

void CRepMenu::Information() {}

void CRepMenu::FlipToFrontCover() {}

void CRepMenu::FlipToBackCover() {}

void CRepMenu::FlipToOverview() {}

void CRepMenu::FlipToContent() {}

void CRepMenu::FlipToFirstPage() {}

void CRepMenu::FlipToIndex() {}

void CRepMenu::CopyPage() {}

void CRepMenu::CopyPaste() {}

void CRepMenu::CutPage() {}

void CRepMenu::CutPaste() {}

void CRepMenu::DeletePage() {}

void CRepMenu::MovePage() {}

void CRepMenu::EditRename() {}

void CRepMenu::Left90() {}

void CRepMenu::Right90() {}

void CRepMenu::By180() {}

void CRepMenu::OtherAngle() {}

void CRepMenu::SizeChange() {}

void CRepMenu::PrintPage() {}

void CRepMenu::PrintAllPages() {}

void CRepMenu::BatchSelect() {}

void CRepMenu::BatchDeselect() {}

void CRepMenu::SelectAll() {}

void CRepMenu::DeselectAll() {}

void CRepMenu::CutSelection() {}

void CRepMenu::InsertPage() {}

void CRepMenu::Paste() {}

void CRepMenu::Annotate() {}

void CRepMenu::MultiMediaObject() {}

void CRepMenu::PageProperties() {}

void CRepMenu::Centerfold() {}

void CRepMenu::CenterfoldPages(bool /*centerfold*/, int /*first*/, int /*last*/) {}

void CRepMenu::AutoFlipping() {}

void CRepMenu::WindowFrame() {}

void CRepMenu::Exit() {}
