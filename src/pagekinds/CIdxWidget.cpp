#include "pagekinds/CIdxWidget.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include "Kernel/CMacCursor.h"
#include "Kernel/CustomEvents.h"
#include "document/IAlbumWindow.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CPageWidget.h"
#include "model/CBatch.h"
#include "model/CDragFiles.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "pagekinds/CGCToolTip.h"
#include "pagekinds/CIdxDragEnterWidget.h"
#include "pagekinds/CIdxObject.h"
#include "pagekinds/CLineEdit.h"
#include "pagekinds/CToc.h"

namespace {

// Shown from the start of an internal drag of entries until it ends.
constexpr int idxDragCursor = -19697;

CPgWidget* idxOnScreenOf(CPageWidget* face)
{
    return face != nullptr ? qobject_cast<CPgWidget*>(face->m_OnScreen.data()) : nullptr;
}

// Only these complete extensions, exactly: "JPG", "jpeg" or "x.jpg.bak" are
// not taken.
bool idxIsDroppablePicture(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).completeSuffix();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("bmp");
}

} // namespace

QPointer<CIdxDragEnterWidget> CIdxWidget::m_IdxDragEnterWidget;

CIdxWidget::DropSource CIdxWidget::m_DropSource = [](const QDropEvent* event) -> QObject* {
    return event->source();
};

CIdxWidget::CIdxWidget(QObject* pageWidget) : CPgWidget(pageWidget)
{
    // The toolkit's drop switch stays off: files dragged from elsewhere must
    // reach the book view, which hands them on to the face page under them.
    m_pLineEdit = new CLineEdit(this, nullptr);
    // A press on this widget commits the name being typed. The toolkit hands
    // the focus to the nearest widget that takes it on a click before the
    // press arrives, which is the book view, and the field, losing it, would
    // drop the name first. With the field as this widget's proxy the focus
    // stays where it is while the field has it.
    setFocusProxy(m_pLineEdit);
    if (m_IdxDragEnterWidget.isNull())
        m_IdxDragEnterWidget = new CIdxDragEnterWidget;
    m_IdxDragEnterWidget->Park();
    m_IdxDragEnterWidget->setGeometry(0, 0, 0, 0);
    m_pToolTip = new CGCToolTip(this);
}

CIdxWidget::~CIdxWidget()
{
    // The marker is shared: a list widget going while it shows the marker
    // must not take it along.
    if (!m_IdxDragEnterWidget.isNull() && m_IdxDragEnterWidget->parentWidget() == this)
        m_IdxDragEnterWidget->Park();
    if (m_Dragging != 0)
        CMacCursor::UnsetCursor();
    const QList<CIdxObject*> entries = std::exchange(m_ChildList, {});
    qDeleteAll(entries);
}

void CIdxWidget::DeleteDragEnterWidget()
{
    delete m_IdxDragEnterWidget.data();
}

void CIdxWidget::ParkDragEnterWidget()
{
    if (!m_IdxDragEnterWidget.isNull())
        m_IdxDragEnterWidget->Park();
}

bool CIdxWidget::MenuShown() const
{
    return m_Popup != nullptr && m_Popup->isVisible();
}

bool CIdxWidget::doesAcceptDrops()
{
    return true;
}

void CIdxWidget::FullDraw(CFlipImage* target, QPoint at, QPainter* painter)
{
    for (CIdxObject* entry : std::as_const(m_ChildList))
        entry->DrawToCanvas(entry->x() + at.x(), entry->y() + at.y(), target, painter);
}

void CIdxWidget::PrintLines(QPainter* painter, QRect client, double scale)
{
    for (CIdxObject* entry : std::as_const(m_ChildList)) {
        auto* line = qobject_cast<CToc*>(entry);
        if (line == nullptr)
            continue;
        const QRect at(int(client.left() + line->x() * scale), client.top() + int(line->y() * scale),
                       int(line->width() * scale), int(line->height() * scale));
        line->PrintToPrinter(painter, at, scale);
    }
}

CIdxObject* CIdxWidget::getObjFromPos(QPoint p) const
{
    for (CIdxObject* entry : m_ChildList) {
        if (entry->isMouseIn(p))
            return entry;
    }
    return nullptr;
}

CIdxObject* CIdxWidget::getObjFromContent(IContent* content)
{
    if (m_PageWidget == nullptr)
        return nullptr;
    for (CPageWidget* face : {m_PageWidget->getLeftWidget(), m_PageWidget->getRightWidget()}) {
        auto* list = qobject_cast<CIdxWidget*>(idxOnScreenOf(face));
        if (list == nullptr)
            continue;
        for (CIdxObject* entry : std::as_const(list->m_ChildList)) {
            if (entry->m_pContent == content)
                return entry;
        }
    }
    return nullptr;
}

void CIdxWidget::RepaintEntriesOf(IContent* content)
{
    if (content == nullptr)
        return;
    QList<CIdxWidget*> lists{this};
    if (m_PageWidget != nullptr) {
        for (CPageWidget* face : {m_PageWidget->getLeftWidget(), m_PageWidget->getRightWidget()}) {
            auto* list = qobject_cast<CIdxWidget*>(idxOnScreenOf(face));
            if (list != nullptr && !lists.contains(list))
                lists.append(list);
        }
    }
    for (CIdxWidget* list : std::as_const(lists)) {
        for (CIdxObject* entry : std::as_const(list->m_ChildList)) {
            if (entry->m_pContent == content)
                entry->repaint();
        }
    }
}

QRect CIdxWidget::tip(const QPoint& point)
{
    if (CIdxObject* entry = getObjFromPos(point)) {
        m_pToolTip->UpdateString(entry->getUrl());
        return entry->rect();
    }
    return QRect(-1, -1, -1, -1);
}

// ---------------------------------------------------------------------------
// The mouse

void CIdxWidget::mousePressEvent(QMouseEvent* event)
{
    if (MenuShown())
        return;
    const Qt::KeyboardModifiers keys = event->modifiers();
    m_ClickPending = (keys & Qt::ControlModifier) && (keys & Qt::MetaModifier) ? 0 : 1;
    const QPoint p = event->position().toPoint();
    m_PressPoint = p;
    if (m_pLineEdit->isVisible()) {
        CommitRename();
        m_SwallowRelease = 1;
        // Where the press would have put the focus had the field not held
        // it: the book view, whose keys turn the pages.
        if (!m_pLineEdit->isVisible() && parentWidget() != nullptr)
            parentWidget()->setFocus(Qt::MouseFocusReason);
        return;
    }
    m_DragOrigin = p;
    if (m_ClickPending != 0) {
        const QList<CIdxObject*> entries = m_ChildList;
        for (CIdxObject* entry : entries) {
            if (entry->HandleMouseDown(event))
                return;
        }
    }
    CPgWidget::mousePressEvent(event);
}

void CIdxWidget::mouseMoveEvent(QMouseEvent* event)
{
    const Qt::KeyboardModifiers any =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if ((event->modifiers() & any) != 0 || MenuShown())
        return;
    QPoint p = event->position().toPoint();
    if (m_Dragging != 0) {
        DragTarget(p)->DragMove(p);
        return;
    }
    if (m_DragOrigin.x() != -1 && m_DragOrigin.y() != -1) {
        const QPoint d = p - m_DragOrigin;
        if (d.x() * d.x() + d.y() * d.y() > 7 && startDrag()) {
            m_Dragging = 1;
            m_DragOrigin = QPoint(-1, -1);
            return;
        }
    }
    bool taken = false;
    const QList<CIdxObject*> entries = m_ChildList;
    for (CIdxObject* entry : entries)
        taken = entry->HandleMouseMove(event) || taken;
    if (!taken)
        CPgWidget::mouseMoveEvent(event);
}

void CIdxWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (MenuShown())
        return;
    if (m_SwallowRelease != 0) {
        m_SwallowRelease = 0;
        return;
    }
    QPoint p = event->position().toPoint();
    const QPoint d = p - m_PressPoint;
    const bool pressed = m_PressPoint.x() >= 0 && m_PressPoint.y() >= 0;
    if (!pressed || qAbs(d.y()) > 2 || qAbs(d.x()) > 2)
        m_ClickPending = 0;
    m_PressPoint = QPoint(-1, -1);
    m_DragOrigin = QPoint(-1, -1);
    if (m_Dragging != 0) {
        m_Dragging = 0;
        DragTarget(p)->DropEvent(p);
        // Whatever took the drop, the drag is over everywhere: a facing page
        // that is no list page leaves the marker where it stood otherwise.
        ParkDragEnterWidget();
        CMacCursor::UnsetCursor();
        return;
    }
    if (m_ClickPending != 0) {
        const QList<CIdxObject*> entries = m_ChildList;
        for (CIdxObject* entry : entries) {
            if (entry->HandleMouseClick(event))
                break;
        }
    }
    m_ClickPending = 0;
    CPgWidget::mouseReleaseEvent(event);
}

void CIdxWidget::leaveEvent(QEvent* event)
{
    m_ClickPending = 0;
    m_PressPoint = QPoint(-1, -1);
    // The pointer may leave over a menu or another page, where this list
    // sees no move that would take an entry's hover look away.
    for (CIdxObject* entry : std::as_const(m_ChildList))
        entry->PointerLeft();
    CPgWidget::leaveEvent(event);
}

void CIdxWidget::contextMenuEvent(QContextMenuEvent* event)
{
    m_ContextIndex = -1;
    const QList<CIdxObject*> entries = m_ChildList;
    for (int i = 0; i < entries.size(); ++i) {
        CIdxObject* entry = entries.at(i);
        entry->m_pMenu = m_Popup;
        if (entry->ContextMenu(event)) {
            m_ContextIndex = i;
            // The press that opened the menu ends here: its release goes to
            // the menu, so it neither clicks nor starts a drag of entries
            // when the pointer moves on after the menu has closed.
            m_ClickPending = 0;
            m_PressPoint = QPoint(-1, -1);
            m_DragOrigin = QPoint(-1, -1);
            event->accept();
            return;
        }
    }
    // Left ignored, the toolkit hands it to the book view's own page menu.
    CBatch::m_CurSelectedContent = nullptr;
    event->ignore();
}

// ---------------------------------------------------------------------------
// Renaming

void CIdxWidget::EditRename()
{
    if (m_ContextIndex < 0 || m_ContextIndex >= m_ChildList.size())
        return;
    CIdxObject* entry = m_ChildList.at(m_ContextIndex);
    if (CBatch::m_BatchSelected.removeOne(entry->m_pContent))
        entry->repaint();
    m_pLineEdit->m_pObject = entry;
    entry->m_pLineEdit = m_pLineEdit;
    entry->EditRename();
    m_pLineEdit->setText(entry->getName());
}

void CIdxWidget::CommitRename()
{
    const QString text = m_pLineEdit->text();
    // Pasted text never passed the key filter.
    if (CLineEdit::HasForbiddenCharacter(text)) {
        m_pLineEdit->RefuseForbiddenCharacter();
        return;
    }
    // The entries may have been rebuilt since the edit began.
    CIdxObject* entry = m_ChildList.contains(m_pLineEdit->m_pObject) ? m_pLineEdit->m_pObject : nullptr;
    IContent* content = entry != nullptr ? entry->m_pContent : nullptr;
    bool renamed = false;
    QString before;
    QString after;
    if (content != nullptr && content->Supported(QStringLiteral("IContentUrl"))) {
        if (auto* file = dynamic_cast<IContentUrl*>(content->AsObject())) {
            before = file->getUrl();
            file->Rename(text);
            after = file->getUrl();
            renamed = after != before;
        }
    }
    m_pLineEdit->hide();
    // Every page that shows the name follows it: this entry, the page's
    // label and the entries on the other list pages, and the album's other
    // pages and picture items of the file.
    auto* view = qobject_cast<CCustomFlipview*>(parentWidget());
    if (renamed && view != nullptr) {
        view->PageFileChanged(content, false);
        if (IAlbumWindow* window = AlbumWindow())
            window->FileRenamed(before, after);
        return;
    }
    if (entry != nullptr)
        entry->Rename();
    if (m_PageWidget != nullptr)
        m_PageWidget->RefreshImage(true);
}

bool CIdxWidget::FollowPageFile(IContent* content, bool rewritten, int turnedDegrees)
{
    bool shown = false;
    for (CIdxObject* entry : std::as_const(m_ChildList)) {
        if (content == nullptr || entry->m_pContent != content)
            continue;
        if (rewritten)
            entry->Rotate(turnedDegrees);
        else
            entry->Rename();
        entry->repaint();
        shown = true;
    }
    return shown;
}

int CIdxWidget::ProcessDeactive()
{
    if (!m_pLineEdit->isVisible())
        return 0;
    CommitRename();
    return 1;
}

// ---------------------------------------------------------------------------
// Dragging entries

bool CIdxWidget::startDrag()
{
    IContent*& current = CBatch::m_CurSelectedContent;
    if (current == nullptr && CBatch::m_BatchSelected.isEmpty())
        return false;
    // A batch-selected page pressed takes the whole batch along.
    if (current != nullptr && CBatch::m_BatchSelected.contains(current))
        current = nullptr;
    CMacCursor::SetCursor(idxDragCursor);
    return true;
}

CPgWidget* CIdxWidget::DragTarget(QPoint& point)
{
    CPgWidget* other = nullptr;
    if (m_PageWidget != nullptr) {
        CPgWidget* right = idxOnScreenOf(m_PageWidget->getRightWidget());
        CPgWidget* left = idxOnScreenOf(m_PageWidget->getLeftWidget());
        other = right != nullptr && right != this ? right : (left != nullptr && left != this ? left : nullptr);
    }
    if (other != nullptr && !rect().contains(point)) {
        const QPoint there = other->mapFromGlobal(mapToGlobal(point));
        if (other->rect().contains(there)) {
            point = there;
            return other;
        }
    }
    return this;
}

void CIdxWidget::ShowMarkerAt(CIdxObject* entry)
{
    if (m_IdxDragEnterWidget.isNull())
        m_IdxDragEnterWidget = new CIdxDragEnterWidget;
    CIdxDragEnterWidget* marker = m_IdxDragEnterWidget.data();
    // The facing list page may still hold it from the last move.
    if (!marker->isVisible() || marker->parentWidget() != this) {
        marker->hide();
        marker->setParent(this);
        marker->move(0, 0);
        marker->show();
    }
    entry->DragEnter(marker);
}

void CIdxWidget::DragMove(QPoint point)
{
    if (CIdxObject* entry = getObjFromPos(point))
        ShowMarkerAt(entry);
    else
        ParkDragEnterWidget();
}

void CIdxWidget::DropEvent(QPoint point)
{
    ParkDragEnterWidget();
    CIdxObject* target = getObjFromPos(point);
    if (target == nullptr)
        return;
    ResortChildList(target);
    CBatch::m_BatchSelected.clear();
    CBatch::m_CutList.clear();
    CBatch::m_CopyList.clear();
    CBatch::m_CurSelectedContent = nullptr;
}

void CIdxWidget::ResortChildList(CIdxObject* target)
{
    IContent* current = CBatch::m_CurSelectedContent;
    if (current == nullptr && CBatch::m_BatchSelected.isEmpty())
        return;
    IContent* parent = target->m_pContent != nullptr ? target->m_pContent->getParentContent() : nullptr;
    if (parent != nullptr) {
        QList<IContent*> alone{current};
        parent->MoveContentsTo(current != nullptr ? &alone : &CBatch::m_BatchSelected, target->m_pContent);
    }
    // Told even when the order stayed: the book refreshes and the album
    // counts as changed.
    if (QWidget* view = parentWidget())
        QCoreApplication::postEvent(view, new QEvent(CustomEvent::PagesMoved));
    if (IAlbumWindow* window = AlbumWindow())
        window->setModified(true);
}

// ---------------------------------------------------------------------------
// Files dropped from other programs

void CIdxWidget::DragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() != nullptr && event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CIdxWidget::DragMoveEvent(QDragMoveEvent* event)
{
    CIdxObject* entry = getObjFromPos(mapFromParent(event->position().toPoint()));
    // A drag that entered over another page may carry anything.
    if (entry != nullptr && event->mimeData() != nullptr && event->mimeData()->hasUrls()) {
        ShowMarkerAt(entry);
        event->acceptProposedAction();
    } else {
        ParkDragEnterWidget();
        event->ignore();
    }
}

void CIdxWidget::DragLeaveEvent(QDragLeaveEvent* /*event*/)
{
    ParkDragEnterWidget();
}

void CIdxWidget::DragDropEvent(QDropEvent* event)
{
    QStringList& files = CDragFiles::m_FileList;
    files.clear();
    ParkDragEnterWidget();
    CIdxObject* target = getObjFromPos(mapFromParent(event->position().toPoint()));
    if (target == nullptr || m_DropSource(event) != nullptr)
        return;
    const QMimeData* mime = event->mimeData();
    if (mime == nullptr || !mime->hasUrls())
        return;
    const QList<QUrl> urls = mime->urls();
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        if (info.isDir()) {
            QString folder = info.absoluteFilePath();
            if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
                folder += QLatin1Char('/');
            const QStringList names =
                QDir(path).entryList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
            for (const QString& name : names) {
                if (idxIsDroppablePicture(name))
                    files << folder + name;
            }
        } else if (info.isFile() && idxIsDroppablePicture(info.fileName())) {
            files << path;
        }
    }
    // Even with nothing taken the book view hears of it, and refreshes.
    CBatch::m_CurSelectedContent = target->m_pContent;
    if (QWidget* view = parentWidget())
        QCoreApplication::postEvent(view, new QEvent(CustomEvent::InsertDroppedFiles));
    event->acceptProposedAction();
}
