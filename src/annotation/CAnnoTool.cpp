#include "annotation/CAnnoTool.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>

#include "Kernel/CustomEvents.h"

namespace {

// How often the tool window looks for a press that ends the editing.
constexpr int toolCheckIntervalMs = 100;

} // namespace

RtfEditField::RtfEditField(QWidget* parent)
    : QTextEdit(parent)
{
}

RtfEditField::~RtfEditField() = default;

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

void CAnnoTool::HideAnnotation()
{
    m_CheckTimer->stop();
    hide();
    if (m_Editor != nullptr)
        m_Editor->hide();
}

void CAnnoTool::StartCheckEditField()
{
    m_CheckTimer->start();
}

bool CAnnoTool::isCheckingEditField() const
{
    return m_CheckTimer->isActive();
}

void CAnnoTool::CheckEditField()
{
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        return;
    const QPoint at = QCursor::pos();
    if (m_Editor != nullptr && m_Editor->isVisible() && m_Editor->rect().contains(m_Editor->mapFromGlobal(at)))
        return;
    if (isVisible() && frameGeometry().contains(at))
        return;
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
