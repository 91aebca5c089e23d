#ifndef BREVADO_PAGEKINDS_CTOCWIDGET_H
#define BREVADO_PAGEKINDS_CTOCWIDGET_H

#include <QObject>

#include "pagekinds/CIdxWidget.h"

class CTocContent;

// The on-screen widget of one contents page: it makes and places that page's
// lines, one per row. A CwToc makes it before its page is loaded, or
// CpfToc::CreatePgWidget does.
class CTocWidget : public CIdxWidget
{
    Q_OBJECT

public:
    // pageWidget is the CwToc it shows.
    explicit CTocWidget(QObject* pageWidget);
    ~CTocWidget() override;

    CTocWidget(const CTocWidget&) = delete;
    CTocWidget& operator=(const CTocWidget&) = delete;

    static constexpr int kCursorId = -19694;

    int m_CursorId = kCursorId;
    // Not owned.
    CTocContent* m_pContent = nullptr;
};

#endif
