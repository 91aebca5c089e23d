#ifndef BREVADO_PAGEKINDS_CIDXWIDGET_H
#define BREVADO_PAGEKINDS_CIDXWIDGET_H

#include "flipview/CPgWidget.h"

// The on-screen widget of the index pages; the page-command receiver tells
// an index page by this class. So far it shows the page as any page does.
class CIdxWidget : public CPgWidget
{
    Q_OBJECT

public:
    // Becomes pageWidget's on-screen widget.
    explicit CIdxWidget(QObject* pageWidget);
    ~CIdxWidget() override;

    CIdxWidget(const CIdxWidget&) = delete;
    CIdxWidget& operator=(const CIdxWidget&) = delete;
};

#endif
