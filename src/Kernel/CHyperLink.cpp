#include "Kernel/CHyperLink.h"

#include <QMouseEvent>

#include "Kernel/Launching.h"

CHyperLink::CHyperLink(QWidget* parent, const char* name, Qt::WindowFlags flags) : QLabel(parent, flags)
{
    if (name)
        setObjectName(QString::fromUtf8(name));
    setCursor(Qt::PointingHandCursor);
}

CHyperLink::~CHyperLink() = default;

void CHyperLink::setUrl(const QString& url)
{
    m_Url = url;
}

void CHyperLink::mousePressEvent(QMouseEvent* event)
{
    // The press is the label's alone; nothing beneath it sees it.
    event->accept();
    OpenUrl(m_Url, false);
}
