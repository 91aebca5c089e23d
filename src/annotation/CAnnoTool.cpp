#include "annotation/CAnnoTool.h"

#include <QEvent>

#include "Kernel/CustomEvents.h"
#include "annotation/RtfWriter.h"

RtfEditField::RtfEditField(QWidget* parent)
    : QTextEdit(parent)
{
}

RtfEditField::~RtfEditField() = default;

void RtfEditField::saveText(QString& rtf, double sizeFactor)
{
    rtf = RtfWriter::Write(*document(), sizeFactor);
}

CAnnoTool::CAnnoTool(QApplication* /*application*/, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
}

CAnnoTool::~CAnnoTool() = default;

void CAnnoTool::doConnections(RtfEditField* editor)
{
    m_Editor = editor;
}

void CAnnoTool::HideAnnotation()
{
    hide();
    if (m_Editor != nullptr)
        m_Editor->hide();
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
