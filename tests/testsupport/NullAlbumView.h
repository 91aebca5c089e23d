#ifndef BREVADO_TESTS_NULLALBUMVIEW_H
#define BREVADO_TESTS_NULLALBUMVIEW_H

#include <QRect>
#include <QWidget>

#include "document/ICustomOpfListener.h"

// A book view an album document can report to and size its book from, which
// shows nothing and ignores what it is told.
class CNullAlbumView : public QWidget, public ICustomOpfListener
{
public:
    explicit CNullAlbumView(const QRect& clientArea = QRect(0, 0, 800, 600)) : m_ClientArea(clientArea) {}

    void OL_ReleaseContents(CCustomOpf*) override {}
    void OL_NewContents(CCustomOpf*) override {}
    void OL_ResetContents(CCustomOpf*) override {}
    void OL_ViewdocChanged(CViewdoc*) override {}
    QRect GetClientRectangle() override { return m_ClientArea; }

private:
    QRect m_ClientArea;
};

#endif
