#include "annotation/RtfEditField.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QAction>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFontInfo>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include "Kernel/CMacCursor.h"
#include "annotation/CAnnoTool.h"
#include "annotation/RtfState.h"
#include "annotation/RtfWriter.h"

namespace {

// The editor's background until the main window gives it the box's own.
const QColor editBackground(0, 128, 255);

// The width of the bands along the edges that move the editor: a position
// with x <= editBand or y <= editBand, or dx, dy <= editBand + 1.
constexpr int editBand = 2;
// Bold from this weight up (Qt 6's scale: 400 normal, 700 bold), as "above
// 50" was on the old scale of 50 normal and 75 bold.
constexpr int editBoldAbove = 450;

// The toolkit's horizontal alignment as the RTF state keeps it: 1 left, 2
// right, 4 centred, 8 justified (the bits of the toolkit's flags).
int editAlignment(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return 2;
    if (alignment & Qt::AlignHCenter)
        return 4;
    if (alignment & Qt::AlignJustify)
        return 8;
    return 1;
}

// The paragraph words of the export.
const QString editPar = QStringLiteral("\\par ");
const QString editParPard = QStringLiteral("\\par\\pard ");
const QString editPardPar = QStringLiteral("\\pard\\par ");

// A paragraph of no text or of white space only exports no characters.
bool editBlank(const QString& text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

bool editSameColour(const QColor& a, const QColor& b)
{
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || a.rgba() == b.rgba();
}

// The position of a frame event as the text area's handlers receive theirs.
QMouseEvent editTranslated(const QMouseEvent* e, const QPointF& local)
{
    return QMouseEvent(e->type(), local, e->scenePosition(), e->globalPosition(), e->button(), e->buttons(),
                       e->modifiers(), e->pointingDevice());
}

// p of widget in the coordinates of view: directly when view holds widget,
// else through the screen.
QPoint editMapTo(const QWidget* widget, const QWidget* view, QPoint p)
{
    if (view->isAncestorOf(widget))
        return widget->mapTo(view, p);
    return view->mapFromGlobal(widget->mapToGlobal(p));
}

} // namespace

RtfEditField::RtfEditField(QWidget* parent, const char* name)
    : QTextEdit(parent)
{
    if (name != nullptr)
        setObjectName(QString::fromLatin1(name));
    // The text area is as large as the editor; nothing scrolls into sight.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, editBackground);
    colours.setColor(QPalette::Window, editBackground);
    colours.setColor(QPalette::Text, QColor(0, 0, 0));
    setPalette(colours);
    setAcceptRichText(true);
    setTextColor(QColor(0, 0, 0));
    // Hovers reach the handlers over the frame and over the text area.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

RtfEditField::~RtfEditField() = default;

// ---------------------------------------------------------------- sink

int RtfEditField::PostProcess()
{
    return 1;
}

int RtfEditField::PreProcess()
{
    return 1;
}

void RtfEditField::setState(RtfState* state, bool)
{
    // Taken over, as by every sink.
    delete state;
}

void RtfEditField::write(const QString&) {}

void RtfEditField::setBullet() {}

QString RtfEditField::getText()
{
    return QString();
}

// ---------------------------------------------------------------- export

void RtfEditField::Export(RtfTarget* target)
{
    if (target == nullptr || target->PreProcess() == 0)
        return;

    // What the paragraph before and the one before that were: -1 none, 0 a
    // block, 1 a list item.
    int before = -1;
    int twoBefore = -1;
    // A copy of the state handed over last, for comparison: the sink owns
    // the state itself and may delete it at once.
    std::unique_ptr<RtfState> current;
    const auto handOver = [&](RtfState* state, bool paragraph) {
        current.reset(state->Clone());
        target->setState(state, paragraph);
    };
    // One string for all one-character writes; a sink that keeps it makes
    // the next write detach.
    QString one(1, QChar());
    // What a format leaves unset.
    const QFont base = document()->defaultFont();
    const QColor textColour = palette().color(QPalette::Text);
    // Fragments of one format share their look: it is worked out once per
    // format of the document, not for every fragment (a font built and
    // resolved each time).
    QHash<int, Look> looks;

    bool firstBlock = true;
    bool lastBlank = false;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const bool listItem = block.textList() != nullptr;
        const int alignment = editAlignment(block.blockFormat().alignment());

        if (!firstBlock) {
            if (before == 1 && !listItem)
                target->write(editParPard);
            else if (twoBefore == 1 && before == 0)
                target->write(editPardPar);
            else
                target->write(editPar);
        }
        firstBlock = false;

        const QString text = block.text();
        if (editBlank(text)) {
            if (before == 1) {
                // The format of its first character, or the one typing into
                // it would take.
                const QTextBlock::iterator first = block.begin();
                const QTextCharFormat format =
                    !first.atEnd() && first.fragment().isValid() ? first.fragment().charFormat() : block.charFormat();
                // Its own paragraph mark is the break before the next
                // paragraph: a second one here would read back as two empty
                // paragraphs.
                handOver(stateOf(lookOf(format, base, textColour), alignment), false);
            }
        } else {
            if (listItem)
                target->setBullet();
            bool firstCharacter = true;
            // Where the fragment starts in the paragraph's text (counted
            // here: asking the document costs a search per fragment).
            qsizetype start = 0;
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid())
                    continue;
                const qsizetype end = start + fragment.length();
                if (end == start)
                    continue;
                // One comparison per fragment: its characters share their
                // format.
                const int formatIndex = fragment.charFormatIndex();
                auto known = looks.constFind(formatIndex);
                if (known == looks.cend())
                    known = looks.insert(formatIndex, lookOf(fragment.charFormat(), base, textColour));
                const Look& look = *known;
                if (current == nullptr || !sameLook(look, exportedSize(look.m_Size), *current, alignment)
                    || (firstCharacter && listItem))
                    handOver(stateOf(look, alignment), true);
                firstCharacter = false;

                for (qsizetype j = start; j < end && j < text.size(); ++j) {
                    const QChar c = text.at(j);
                    if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
                        if (j + 1 < text.size() && text.at(j + 1) == QLatin1Char(' ')) {
                            // An RTF reader takes the space after a control
                            // symbol as its end: before a space the character
                            // goes as a Unicode escape, after which the space
                            // stays text.
                            target->write(QStringLiteral("\\u") + QString::number(c.unicode()) + QStringLiteral("\\'")
                                          + QString::number(c.unicode(), 16));
                        } else {
                            target->write(QLatin1Char('\\') + c);
                        }
                        continue;
                    }
                    one[0] = c;
                    target->write(one);
                }
                start = end;
            }
        }
        twoBefore = before;
        before = listItem ? 1 : 0;
        lastBlank = editBlank(text);
    }
    // A paragraph mark at the very end is read as the end of the paragraph
    // before it: an empty last paragraph gets one of its own, so that it
    // reads back as a paragraph too.
    if (before == 1 || (lastBlank && document()->blockCount() > 1))
        target->write(editPar);
    target->PostProcess();
}

void RtfEditField::saveText(QString& rtf, double sizeFactor)
{
    RtfWriter writer;
    m_SizeFactor = std::isfinite(sizeFactor) && sizeFactor > 0.0 ? sizeFactor : 1.0;
    Export(&writer);
    m_SizeFactor = 1.0;
    rtf = writer.m_Result;
}

RtfEditField::Look RtfEditField::lookOf(const QTextCharFormat& format, const QFont& base, const QColor& text) const
{
    const QFont font = format.font().resolve(base);
    const QColor colour = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : text;
    return lookOf(font, colour);
}

RtfEditField::Look RtfEditField::lookOf(const QFont& font, const QColor& colour) const
{
    Look look;
    look.m_Family = font.family();
    look.m_Size = font.pointSizeF();
    // A size given in pixels: the points it shows at.
    if (look.m_Size <= 0.0)
        look.m_Size = QFontInfo(font).pointSizeF();
    look.m_Color = colour;
    look.m_Bold = font.weight() > editBoldAbove ? 1 : 0;
    look.m_Italic = font.italic() ? 1 : 0;
    look.m_Underline = font.underline() ? 1 : 0;
    return look;
}

double RtfEditField::exportedSize(double points) const
{
    if (m_SizeFactor == 1.0)
        return points;
    // Half points are what the document carries; rounding keeps a size that
    // the scale brings a hair below a half point from losing it.
    return std::max(0.5, std::round(points * m_SizeFactor * 2.0) / 2.0);
}

RtfState* RtfEditField::stateOf(const Look& look, int alignment) const
{
    auto* state = new RtfState;
    state->m_FontName = look.m_Family;
    state->m_FontSize = exportedSize(look.m_Size);
    state->m_Color = look.m_Color;
    state->m_Bold = look.m_Bold;
    state->m_Italic = look.m_Italic;
    state->m_Underline = look.m_Underline;
    state->m_Spacing = 0.0;
    state->m_Outline = 0;
    state->m_Shadow = 0;
    state->m_Alignment = alignment;
    return state;
}

bool RtfEditField::sameLook(const Look& look, double size, const RtfState& state, int alignment)
{
    return look.m_Family == state.m_FontName && size == state.m_FontSize && editSameColour(look.m_Color, state.m_Color)
           && look.m_Bold == state.m_Bold && look.m_Italic == state.m_Italic && look.m_Underline == state.m_Underline
           && alignment == state.m_Alignment;
}

QTextCharFormat RtfEditField::cursorFormat() const
{
    return textCursor().charFormat();
}

int RtfEditField::cursorAlignment() const
{
    return editAlignment(textCursor().blockFormat().alignment());
}

RtfState* RtfEditField::getState(int, int)
{
    return stateOf(lookOf(cursorFormat(), document()->defaultFont(), palette().color(QPalette::Text)),
                   cursorAlignment());
}

RtfState* RtfEditField::getState(QFont& font, QColor& colour)
{
    return stateOf(lookOf(font, colour), cursorAlignment());
}

int RtfEditField::StyleChanged(int, int, RtfState* state, int alignment)
{
    if (state == nullptr)
        return 1;
    const Look look = lookOf(cursorFormat(), document()->defaultFont(), palette().color(QPalette::Text));
    return sameLook(look, exportedSize(look.m_Size), *state, alignment) ? 0 : 1;
}

// ---------------------------------------------------------------- mouse

RtfEditField::Zone RtfEditField::zoneAt(QPoint pos) const
{
    const int dx = width() - pos.x();
    const int dy = height() - pos.y();
    if (dx >= 0 && dy >= 0 && ((dx <= 3 && dy <= 5) || (dx <= 5 && dy <= 3)))
        return eZoneCorner;
    if (pos.x() <= editBand || pos.y() <= editBand || dx <= editBand + 1 || dy <= editBand + 1)
        return eZoneBorder;
    return eZoneText;
}

QPoint RtfEditField::editorPos(const QMouseEvent* e) const
{
    return viewport()->mapTo(this, e->position().toPoint());
}

QRect RtfEditField::pageBounds() const
{
    const QWidget* page = m_EditedPage.data();
    const QWidget* view = parentWidget();
    if (page == nullptr || view == nullptr)
        return QRect();
    return QRect(editMapTo(page, view, QPoint(0, 0)), editMapTo(page, view, QPoint(page->width() - 1, page->height() - 1)));
}

bool RtfEditField::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        // Only the frame's own events come here (the text area's come
        // through viewportEvent): they take the text area's way, with the
        // position as the text area sees it, and stay with the editor.
        auto* mouse = static_cast<QMouseEvent*>(e);
        QMouseEvent translated = editTranslated(mouse, viewport()->mapFrom(this, mouse->position()));
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            mousePressEvent(&translated);
            break;
        case QEvent::MouseButtonRelease:
            mouseReleaseEvent(&translated);
            break;
        case QEvent::MouseButtonDblClick:
            mouseDoubleClickEvent(&translated);
            break;
        default:
            mouseMoveEvent(&translated);
            break;
        }
        e->accept();
        return true;
    }
    case QEvent::ContextMenu:
        // The frame's menu requests too are the editor's, not the book
        // view's.
        contextMenuEvent(static_cast<QContextMenuEvent*>(e));
        return true;
    default:
        return QTextEdit::event(e);
    }
}

void RtfEditField::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::InsertParagraphSeparator) && !isReadOnly()) {
        QTextCursor cursor = textCursor();
        if (!cursor.hasSelection() && cursor.block().text().isEmpty() && cursor.currentList() == nullptr) {
            cursor.insertBlock(cursor.blockFormat(), cursor.charFormat());
            setTextCursor(cursor);
            ensureCursorVisible();
            e->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(e);
}

bool RtfEditField::beginDrag(QMouseEvent* e, QPoint pos)
{
    const Qt::KeyboardModifiers modifiers = e->modifiers() & ~Qt::KeypadModifier;
    m_ContextClick = e->button() == Qt::RightButton
                             || (e->button() == Qt::LeftButton && modifiers == Qt::ControlModifier)
                         ? 1
                         : 0;
    const Zone zone = zoneAt(pos);
    if (zone == eZoneCorner) {
        clearFocus();
        m_Resizing = 1;
        return true;
    }
    if (zone != eZoneBorder)
        return false;
    // A context click on the left band alone is the text's.
    const int dx = width() - pos.x();
    const int dy = height() - pos.y();
    if (m_ContextClick != 0 && !(pos.y() <= editBand || dx <= editBand + 1 || dy <= editBand + 1))
        return false;
    clearFocus();
    m_StartPos = mapToParent(pos);
    m_StartGeometry = geometry();
    m_Moving = 1;
    return true;
}

void RtfEditField::mousePressEvent(QMouseEvent* e)
{
    m_PressBeganDrag = beginDrag(e, editorPos(e));
    if (m_PressBeganDrag) {
        e->accept();
        return;
    }
    QTextEdit::mousePressEvent(e);
}

void RtfEditField::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click on the bands is a press like the
    // first.
    m_PressBeganDrag = beginDrag(e, editorPos(e));
    if (m_PressBeganDrag) {
        e->accept();
        return;
    }
    QTextEdit::mouseDoubleClickEvent(e);
}

void RtfEditField::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = editorPos(e);
    if ((m_Resizing != 0 || m_Moving != 0) && e->buttons() == Qt::NoButton) {
        // The release went elsewhere (a popup took the pointer): the drag
        // has ended all the same.
        m_Resizing = 0;
        m_Moving = 0;
    }
    if (m_Resizing != 0 || m_Moving != 0) {
        const QPoint p = mapToParent(pos);
        const QRect bounds = pageBounds();
        QRect target;
        if (m_Resizing != 0) {
            const QRect now = geometry();
            if (p.x() > now.x() && p.y() > now.y() && bounds.contains(p))
                target = QRect(now.x(), now.y(), p.x() - now.x(), p.y() - now.y());
        } else if (p != m_StartPos) {
            const QPoint corner = p - (m_StartPos - m_StartGeometry.topLeft());
            const QSize size = m_StartGeometry.size();
            if (bounds.contains(corner) && bounds.contains(corner + QPoint(size.width(), size.height())))
                target = QRect(corner, size);
        }
        if (target.isValid()) {
            setGeometry(target);
            if (m_AnnoTool != nullptr)
                m_AnnoTool->setAnnoMovingState();
        }
        // The drag is the editor's, not the text's: nothing is selected.
        e->accept();
        return;
    }
    // A drag that began in the text selects text; only hovers choose the
    // pointer and the focus.
    if (e->buttons() == Qt::NoButton)
        SetMouseCursor(pos);
    QTextEdit::mouseMoveEvent(e);
}

void RtfEditField::mouseReleaseEvent(QMouseEvent* e)
{
    const bool dragged = m_Resizing != 0 || m_Moving != 0;
    m_Resizing = 0;
    m_Moving = 0;
    if (dragged) {
        // The press was not the text's, so neither is its release (a middle
        // button's would paste).
        e->accept();
        return;
    }
    QTextEdit::mouseReleaseEvent(e);
}

void RtfEditField::SetMouseCursor(QPoint pos)
{
    const Zone zone = zoneAt(pos);
    // The widgets' own pointers follow the zones as well: they show while
    // the program shows no cursor of its own, as when the arrow (id 0) is
    // asked for while the standard arrow is taken to be shown.
    const Qt::CursorShape own =
        zone == eZoneText ? Qt::IBeamCursor : (zone == eZoneCorner ? Qt::SizeHorCursor : Qt::ArrowCursor);
    for (QWidget* widget : {static_cast<QWidget*>(this), viewport()}) {
        if (widget->cursor().shape() != own)
            widget->setCursor(own);
    }
    if (zone == eZoneText) {
        setFocus();
        CMacCursor::SetCursor(CMacCursor::kThemeIBeamCursor);
        return;
    }
    clearFocus();
    if (m_AnnoTool != nullptr)
        m_AnnoTool->setFocus();
    CMacCursor::SetCursor(zone == eZoneCorner ? CMacCursor::kThemeResizeLeftRightCursor : CMacCursor::kThemeArrowCursor);
}

void RtfEditField::leaveEvent(QEvent* e)
{
    CMacCursor::UnsetCursor();
    QTextEdit::leaveEvent(e);
}

// ---------------------------------------------------------------- focus

void RtfEditField::focusOutEvent(QFocusEvent*)
{
    // The text edit's own handling is left out: the text cursor and the
    // selection stay as they are, shown as they were, so that the tool
    // window's formatting (which takes the focus) visibly works on them.
    if (isVisible())
        m_ContextClick = 0;
}

// ---------------------------------------------------------------- context menu

QMenu* RtfEditField::createPopupMenu(const QPoint&)
{
    // The editor is the menu's parent only so that the tool window's watch
    // counts presses in it as presses in the editor; the caller owns it.
    auto* menu = new QMenu(this);
    const bool selected = textCursor().hasSelection();
    const auto item = [this, menu](const QString& text, void (QTextEdit::*slot)(), bool enabled) {
        QAction* action = menu->addAction(text);
        connect(action, &QAction::triggered, this, slot);
        action->setEnabled(enabled);
    };
    item(tr("Undo"), &QTextEdit::undo, document()->isUndoAvailable());
    item(tr("Redo"), &QTextEdit::redo, document()->isRedoAvailable());
    menu->addSeparator();
    item(tr("Cut"), &QTextEdit::cut, selected);
    item(tr("Copy"), &QTextEdit::copy, selected);
    // What may be pasted is the tool window's to say; without one nothing.
    item(tr("Paste"), &QTextEdit::paste, m_AnnoTool != nullptr && m_AnnoTool->pasteAvailable());
    item(tr("Select All"), &QTextEdit::selectAll, true);
    if (m_AnnoTool != nullptr) {
        menu->addSeparator();
        QAction* toolBar = menu->addAction(m_AnnoTool->isVisible() ? tr("Hide Annotation Toolbar")
                                                                   : tr("Show Annotation Toolbar"));
        connect(toolBar, &QAction::triggered, m_AnnoTool.data(), &CAnnoTool::showToolBar);
    }
    return menu;
}

void RtfEditField::contextMenuEvent(QContextMenuEvent* e)
{
    e->accept();
    // A context click that began a move or a resize on the bands drags; it
    // opens no menu as well.
    if (e->reason() == QContextMenuEvent::Mouse && m_PressBeganDrag)
        return;
    QMenu* menu = createPopupMenu(e->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}
