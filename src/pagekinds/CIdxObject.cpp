/*
 * Turns the events a list widget offers its entries into changes of the selection lists in CBatch
 * and requests to the book view. A press picks the content a drag would move, a Shift-press
 * toggles it in the batch, and a click posts its page number. For presses, clicks and menus the
 * list asks its entries in turn and stops at the first that returns true. Batch and cut state are
 * looked up by content, so two entries of one page agree.
 */
#include "pagekinds/CIdxObject.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "Kernel/CustomEvents.h"
#include "model/CBatch.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "pagekinds/CIdxWidget.h"
#include "pagekinds/CLineEdit.h"

CIdxObject::CIdxObject(IContent* content, QWidget* parent) : CGraphicControl(parent), m_pContent(content) {}

CIdxObject::~CIdxObject() = default;

void CIdxObject::DrawToCanvas(int x, int y, CFlipImage* /*raster*/, QPainter* painter)
{
    if (painter != nullptr)
        DrawToCanvas(x, y, painter);
}

void CIdxObject::DrawToCanvas(int /*x*/, int /*y*/, QPainter* /*painter*/)
{
}

bool CIdxObject::isRenaming() const
{
    // The field stays assigned after a rename ends, so the pointer alone does not tell that
    // editing is going on.
    return m_pLineEdit != nullptr && m_pLineEdit->isVisible();
}

bool CIdxObject::isMenuShown() const
{
    return m_pMenu != nullptr && m_pMenu->isVisible();
}

bool CIdxObject::getEditState() const
{
    return isRenaming();
}

bool CIdxObject::ContextMenu(QContextMenuEvent* e)
{
    if (m_pMenu == nullptr || !isMouseIn(e->pos())) {
        e->ignore();
        return false;
    }
    CBatch::m_CurSelectedContent = m_pContent;
    if (auto* list = qobject_cast<CIdxWidget*>(m_Parent))
        list->CreatePopupMenu(m_pMenu);
    const QPoint global = m_Parent != nullptr ? m_Parent->mapToGlobal(e->pos()) : e->globalPos();
    m_pMenu->popup(global);
    return true;
}

bool CIdxObject::HandleMouseMove(QMouseEvent* /*e*/)
{
    return isRenaming() || isMenuShown();
}

bool CIdxObject::HandleMouseDown(QMouseEvent* e)
{
    // Each entry asked clears the selection, but the list stops at the one that was hit, so the
    // content set below survives for startDrag.
    CBatch::m_CurSelectedContent = nullptr;
    // Claimed wherever the pointer is, which ends the list's round with nothing selected; a drag
    // could then carry just the batch.
    if (isRenaming() || e->button() != Qt::LeftButton)
        return true;
    if (!isMouseIn(e->position().toPoint()))
        return false;
    CBatch::m_CurSelectedContent = m_pContent;
    // Shift together with another key only selects.
    if (e->modifiers() == Qt::ShiftModifier) {
        if (getBatchSelected())
            HandleOnDeBatchClick(this);
        else
            HandleOnBatchClick(this);
    }
    return true;
}

bool CIdxObject::HandleMouseClick(QMouseEvent* e)
{
    if (isRenaming())
        return true;
    CBatch::m_CurSelectedContent = nullptr;
    if (!isMouseIn(e->position().toPoint()))
        return false;
    // Posted: the book turns once the release has been handled.
    QObject* view = m_Parent != nullptr ? m_Parent->parent() : nullptr;
    // The list's parent is the book view; it gets the page number as decimal text, such as "12".
    if (view != nullptr)
        QCoreApplication::postEvent(view, new CCustomEvent(CustomEvent::FlipToPageText,
                                                           QString::number(GetPageNo(), 10)));
    return true;
}

void CIdxObject::PointerLeft() {}

void CIdxObject::HandleOnBatchClick(QObject* /*sender*/)
{
    // Kept free of duplicates, because deselecting removes a single occurrence.
    if (m_pContent != nullptr && !CBatch::m_BatchSelected.contains(m_pContent))
        CBatch::m_BatchSelected.append(m_pContent);
    RepaintEverywhere();
}

void CIdxObject::HandleOnDeBatchClick(QObject* /*sender*/)
{
    CBatch::m_BatchSelected.removeOne(m_pContent);
    RepaintEverywhere();
}

void CIdxObject::RepaintEverywhere()
{
    if (auto* list = qobject_cast<CIdxWidget*>(m_Parent))
        list->RepaintEntriesOf(m_pContent);
    else
        repaint();
}

QString CIdxObject::getUrl()
{
    const QString url = UrlOf(m_pContent);
    return url.isNull() ? QStringLiteral("") : url;
}

QString CIdxObject::getName()
{
    const QString url = getUrl();
    if (url.isEmpty())
        return QStringLiteral("");
    return QFileInfo(url).completeBaseName();
}

int CIdxObject::GetPageNo()
{
    // Read anew on each call, so a page that moved reports its current number.
    m_PageNo = m_pContent != nullptr ? m_pContent->getAuxData() : 0;
    return m_PageNo;
}

bool CIdxObject::getBatchSelected() const
{
    return m_pContent != nullptr && CBatch::m_BatchSelected.contains(m_pContent);
}

bool CIdxObject::getCutMode() const
{
    return m_pContent != nullptr && CBatch::m_CutList.contains(m_pContent);
}

bool CIdxObject::IsContentUrl(QString& url)
{
    url = UrlOf(m_pContent);
    // A null string means there is no URL; an empty but non-null one still counts as a URL and
    // returns true.
    if (url.isNull()) {
        url = QStringLiteral("");
        return false;
    }
    return true;
}

QRect CIdxObject::GetStrRect(const QString& text, int width, QFont& font)
{
    QRect bounds = QFontMetrics(font).boundingRect(QRect(0, 0, width, 0), Qt::AlignLeft, text);
    if (bounds.width() > width)
        bounds.setWidth(width);
    return bounds;
}

void CIdxObject::DragEnter(QWidget* marker)
{
    if (marker == nullptr)
        return;
    // For an entry at (10, 20) sized 100 by 16, mode 0 puts the bar at (10, 36), 100 by 3;
    // otherwise it stands at (110, 20), 3 by 16.
    const QRect at = DragMode() == 0 ? QRect(m_x, m_y + m_height, m_width, 3)
                                     : QRect(m_x + m_width, m_y, 3, m_height);
    if (marker->geometry() != at)
        marker->setGeometry(at);
}

void CIdxObject::DragLeave(QWidget* marker)
{
    if (marker != nullptr)
        marker->hide();
}
