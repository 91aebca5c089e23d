#include "annotation/CAnnoTool.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include "Kernel/CustomEvents.h"
#include "annotation/IAnnoEditedPage.h"
#include "annotation/RtfEditField.h"

namespace {

// How often the tool window looks for a press that ends the editing.
constexpr int toolCheckIntervalMs = 100;

} // namespace

CAnnoTool::CAnnoTool(QApplication* /*application*/, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , m_CheckTimer(new QTimer(this))
{
    m_CheckTimer->setInterval(toolCheckIntervalMs);
    connect(m_CheckTimer, &QTimer::timeout, this, &CAnnoTool::CheckEditField);
}

CAnnoTool::~CAnnoTool() = default;

void CAnnoTool::doConnections(RtfEditField* editor)
{
    m_Editor = editor;
}

void CAnnoTool::setAnnoMovingState()
{
    if (m_Editor == nullptr)
        return;
    if (auto* page = dynamic_cast<IAnnoEditedPage*>(m_EditedPage.data()))
        page->MoveItemToEditPos(m_Editor->geometry());
}

bool CAnnoTool::pasteAvailable() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    QString subtype = QStringLiteral("plain");
    return !clipboard->text(subtype).isEmpty();
}

void CAnnoTool::showToolBar()
{
    setVisible(!isVisible());
}

void CAnnoTool::HideAnnotation()
{
    m_CheckTimer->stop();
    QCoreApplication::instance()->removeEventFilter(this);
    hide();
    if (m_Editor != nullptr)
        m_Editor->hide();
}

void CAnnoTool::StartCheckEditField()
{
    m_PressedOutside = false;
    // Every press of the program passes here first, wherever it goes.
    QCoreApplication::instance()->installEventFilter(this);
    m_CheckTimer->start();
}

bool CAnnoTool::isCheckingEditField() const
{
    return m_CheckTimer->isActive();
}

bool CAnnoTool::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        // The editor's own popups (its context menu) are its children too.
        bool inside = false;
        for (auto* at = static_cast<QWidget*>(watched); at != nullptr && !inside; at = at->parentWidget())
            inside = at == this || at == m_Editor;
        if (!inside)
            m_PressedOutside = true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CAnnoTool::CheckEditField()
{
    if (m_PressedOutside)
        HideAnnotation();
}

void CAnnoTool::customEvent(QEvent* event)
{
    switch (int(event->type())) {
    case int(CustomEvent::CloseAnnotationEditor):
        HideAnnotation();
        break;
    case int(CustomEvent::CloseAnnotationEditorUnfocused):
        if (!hasFocus() && !isActiveWindow())
            HideAnnotation();
        break;
    default:
        QMainWindow::customEvent(event);
        break;
    }
}
