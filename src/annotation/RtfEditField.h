#ifndef BREVADO_ANNOTATION_RTFEDITFIELD_H
#define BREVADO_ANNOTATION_RTFEDITFIELD_H

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTextEdit>

#include "annotation/RtfTarget.h"

class CAnnoTool;
class QContextMenuEvent;
class QEvent;
class QFocusEvent;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QTextCharFormat;
class RtfState;

// The one in-place editor of annotation text: a rich-text editor laid over
// the book view (its parent) where an annotation box of a free-form page is
// edited. The main window makes it hidden and shows it over a box
// (CMainFrame::EditAnnotation); the tool window formats its text and hides
// it when the edit ends. It is moved by the 3-pixel band along its edges and
// resized by its bottom-right corner, always inside the edited page, and has
// its own context menu.
//
// As an RtfTarget it is a source: Export drives any sink with its paragraphs
// and character formats, and saveText makes the annotation's RTF that way.
// As a sink it does nothing.
//
// The toolkit base comes first (the meta-object compiler needs the QObject
// base first); RtfTarget follows.
class RtfEditField : public QTextEdit, public RtfTarget
{
    Q_OBJECT

public:
    // The book view as parent; name, when given, becomes the object name.
    explicit RtfEditField(QWidget* parent, const char* name = nullptr);
    ~RtfEditField() override;

    RtfEditField(const RtfEditField&) = delete;
    RtfEditField& operator=(const RtfEditField&) = delete;

    // Drives target with the editor's text: PreProcess, then paragraph by
    // paragraph the paragraph breaks, bullets, states and characters, then
    // PostProcess. Nothing without a target or when PreProcess answers 0.
    void Export(RtfTarget* target) override;
    // Answer 1 and do nothing else.
    int PostProcess() override;
    int PreProcess() override;
    // As a sink the editor does nothing; states handed to it are deleted.
    void setState(RtfState* state, bool paragraph) override;
    void write(const QString& text) override;
    void setBullet() override;
    // An empty string.
    QString getText() override;

    // The editor's text exported as an RTF document into rtf, its point
    // sizes multiplied by sizeFactor (the page editor passes the display-to-
    // page scale; other than 1 the sizes are rounded to half points, what
    // the document can carry).
    void saveText(QString& rtf, double sizeFactor = 1.0);

    // A new state, owned by the caller, from the format at the text cursor
    // (the character before it); the arguments are not used.
    RtfState* getState(int paragraph, int index);
    // The same from the given font and colour.
    RtfState* getState(QFont& font, QColor& colour);
    // 1 when the format at the text cursor differs from state (or there is
    // no state) in font family, point size, colour, bold, italic, underline,
    // or when alignment differs from the state's; else 0. The first two
    // arguments are not used.
    int StyleChanged(int paragraph, int index, RtfState* state, int alignment);

    // The pointer shape and the keyboard focus for a hover at pos, in the
    // editor's own coordinates: the resize cursor over the corner and the
    // arrow over the border (the tool window takes the focus), the I-beam
    // elsewhere (the editor takes it).
    void SetMouseCursor(QPoint pos);

    // Where pos, in the editor's own coordinates, lies.
    enum Zone {
        eZoneText = 0,
        eZoneCorner = 1,
        eZoneBorder = 2,
    };
    Zone zoneAt(QPoint pos) const;

    // The context menu, owned by the caller: Undo, Redo, Cut, Copy, Paste,
    // Select All and, with a tool window, Show or Hide Annotation Toolbar.
    QMenu* createPopupMenu(const QPoint& pos);

    // The free-form page widget being edited; its rectangle bounds every
    // move and resize. Not owned; it may go away at any time.
    QPointer<QWidget> m_EditedPage;
    // The tool window. Not owned.
    QPointer<CAnnoTool> m_AnnoTool;
    // The last press on the editor was a context click (right button, or
    // the left one with Control alone).
    int m_ContextClick = 0;
    // A resize by the corner is in progress.
    int m_Resizing = 0;
    // A move by the border is in progress.
    int m_Moving = 0;
    // The editor's geometry and the press position, both in the parent's
    // coordinates, at the press that began a move.
    QRect m_StartGeometry;
    QPoint m_StartPos;
    // The main window's record of the edited page's area in the parent's
    // coordinates. The bounds of moves and resizes are taken from
    // m_EditedPage itself, so that they follow the page.
    QRect m_PageFrame;

protected:
    // Mouse events and menu requests on the frame around the text area go
    // through the same handlers as those on the text area, and no further.
    bool event(QEvent* e) override;
    // Return always starts a new paragraph, also in an empty one: an empty
    // line typed is an empty line kept. (The toolkit takes Return in an
    // empty paragraph of a format of its own as a request to drop that
    // format, and adds no paragraph.) In an empty list item it still ends
    // the list.
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    // Pops the context menu up (deleted when it closes), except for the
    // context click that began a move or a resize.
    void contextMenuEvent(QContextMenuEvent* e) override;
    // The pointer has left the editor: the program's normal cursors again.
    void leaveEvent(QEvent* e) override;

private:
    // The values a state is compared by.
    struct Look
    {
        QString m_Family;
        double m_Size = 0.0;
        QColor m_Color;
        int m_Bold = 0;
        int m_Italic = 0;
        int m_Underline = 0;
    };

    // A press at pos (editor coordinates): true when it began a move or a
    // resize.
    bool beginDrag(QMouseEvent* e, QPoint pos);
    // The position of an event that came through the text area, in the
    // editor's own coordinates.
    QPoint editorPos(const QMouseEvent* e) const;
    // The edited page's rectangle in the parent's coordinates; empty when
    // there is no page.
    QRect pageBounds() const;

    // The look of text in format: its font over base (the document's default
    // font), and its colour (text, the palette's text colour, where it sets
    // none).
    Look lookOf(const QTextCharFormat& format, const QFont& base, const QColor& text) const;
    Look lookOf(const QFont& font, const QColor& colour) const;
    // A state of look and alignment, its size multiplied by the factor of
    // the export in progress.
    RtfState* stateOf(const Look& look, int alignment) const;
    double exportedSize(double points) const;
    static bool sameLook(const Look& look, double size, const RtfState& state, int alignment);
    // The format of the character before the text cursor.
    QTextCharFormat cursorFormat() const;
    int cursorAlignment() const;

    // The factor saveText gives the sizes; 1 otherwise.
    double m_SizeFactor = 1.0;
    // The last press began a move or a resize: the menu request of a
    // context click that did so is not answered.
    bool m_PressBeganDrag = false;
};

#endif
