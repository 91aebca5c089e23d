#ifndef BREVADO_TESTS_PTKPAGE_EDITORFIXTURE_H
#define BREVADO_TESTS_PTKPAGE_EDITORFIXTURE_H

// What the page editor's tests share: the book view the editors lie in, the
// main window as the editors ask it, a count of posted page-file writes, and
// page files to open.

#include <QByteArray>
#include <QEvent>
#include <QLatin1String>
#include <QMouseEvent>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "Kernel/CustomEvents.h"
#include "document/IAlbumWindow.h"
#include "flipview/CPageWidget.h"

namespace PtkEditorFixture {

// The book view the editors lie in: it tells each page widget the two face
// pages and records the mouse events the editors pass on to it.
class EditorBookView : public QWidget, public IFacePageWidgets
{
    Q_OBJECT
    Q_INTERFACES(IFacePageWidgets)

public:
    CPageWidget* LeftFacePageWidget() const override { return m_Left; }
    CPageWidget* RightFacePageWidget() const override { return m_Right; }

    CPageWidget* m_Left = nullptr;
    CPageWidget* m_Right = nullptr;
    int m_Presses = 0;
    int m_Moves = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++m_Presses; }
    void mouseMoveEvent(QMouseEvent*) override { ++m_Moves; }
};

// The main window as the editors ask it: the album's path, its two switches,
// a count of menu refreshes, the insert commands it was asked for and the
// last annotation edit it was asked to open.
class EditorWindow : public IAlbumWindow
{
public:
    QString AlbumPath() const override { return m_AlbumPath; }
    bool HasBookView() const override { return true; }
    CFlipdoc* BookDocument() const override { return m_Document; }
    void setModified(bool) override {}
    bool SelectObjects() const override { return m_Select; }
    bool KeepAspectRatio() const override { return m_KeepRatio; }
    void setMenuToolBarState() override { ++m_MenuRefreshes; }

    void slotEditLeftPageAnnotation() override { m_Commands << QStringLiteral("annotation left"); }
    void slotEditRightPageAnnotation() override { m_Commands << QStringLiteral("annotation right"); }
    void slotLeftPageMultiMediaObject() override { m_Commands << QStringLiteral("picture left"); }
    void slotRightPageMultiMediaObject() override { m_Commands << QStringLiteral("picture right"); }
    void EditAnnotation(QWidget* pageEditor, QString& richText, QRect& pageRect, QRect& annotationRect,
                        QString colourText) override
    {
        ++m_Edits;
        m_EditedPage = pageEditor;
        m_EditedText = richText;
        m_EditedFrame = pageRect;
        m_EditedPlace = annotationRect;
        m_EditedColour = colourText;
    }

    QString m_AlbumPath;
    CFlipdoc* m_Document = nullptr;
    bool m_Select = true;
    bool m_KeepRatio = true;
    int m_MenuRefreshes = 0;
    QStringList m_Commands;
    int m_Edits = 0;
    QWidget* m_EditedPage = nullptr;
    QString m_EditedText;
    QRect m_EditedFrame;
    QRect m_EditedPlace;
    QString m_EditedColour;
};

// Counts the page-file writes posted to an editor.
class SaveCounter : public QObject
{
public:
    explicit SaveCounter(QObject* target) { target->installEventFilter(this); }
    int m_Posted = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == CustomEvent::SavePageFile)
            ++m_Posted;
        return false;
    }
};

// A page file of size holding body.
inline QByteArray pageFile(QSize size, const QByteArray& body = QByteArray())
{
    return "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n{width:" + QByteArray::number(size.width()) + ";height:"
           + QByteArray::number(size.height()) + "}\r\n</HEAD>\r\n<BODY>\r\n" + body + "</BODY>\r\n</PTK>\r\n";
}

inline QByteArray pictureElement(const QRect& r, const char* source = "a.png")
{
    return QStringLiteral("<IMG STYLE=\"top:%1;left:%2;width:%3;height:%4\" SRC=\"%5\">\r\n")
        .arg(r.top())
        .arg(r.left())
        .arg(r.width())
        .arg(r.height())
        .arg(QLatin1String(source))
        .toUtf8();
}

} // namespace PtkEditorFixture

#endif
