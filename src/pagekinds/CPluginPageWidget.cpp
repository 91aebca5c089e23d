#include "pagekinds/CPluginPageWidget.h"

#include "flipview/CP.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"

CPluginPageWidget::CPluginPageWidget(QObject* page, int mode)
    : CPageWidget(page, 0)
{
    // Set after the base is made: a mode with PWF_SELF_HELD must not make
    // the widget attach itself, since the page object keeps the widget its
    // factory returns and would hold it twice.
    m_Flags = mode;
}

CPluginPageWidget::~CPluginPageWidget() = default;

IPluginPageFactory* CPluginPageWidget::PageFactory() const
{
    IContent* content = Content();
    return content != nullptr ? content->GetPageFactory() : nullptr;
}

QString CPluginPageWidget::ContentUrl() const
{
    // Every content that gets a page widget of a file-based kind is a page
    // file node; any other answers no path rather than being read as one.
    return UrlOf(Content());
}

int CPluginPageWidget::RelativePageNum() const
{
    return m_Page != nullptr ? m_Page->m_RelPage : 0;
}

QString CPluginPageWidget::Docbase() const
{
    return QString();
}
