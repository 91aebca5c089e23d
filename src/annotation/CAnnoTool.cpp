/*
 * Runs a small window with two rows of tool bars that formats the text of the annotation being
 * edited and decides when that edit ends. doConnections ties it to one editor: actions change the
 * text at the editor's cursor, and the editor's signals bring buttons and boxes back in line.
 * StartCheckEditField sets a bit in the book view and starts a timer that polls for a press. A
 * press, or a custom event, leads to HideAnnotation, which stores changed text through
 * IAnnoEditedPage and parks the editor. Editor, page and view can be missing, so they are tested
 * before use.
 */
#include "annotation/CAnnoTool.h"

#include <iterator>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QKeySequence>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "Kernel/CustomEvents.h"
#include "Kernel/platform/IPrompter.h"
#include "annotation/IAnnoEditedPage.h"
#include "annotation/RtfEditField.h"
#include "flipview/CCustomFlipview.h"

namespace {

// How often the watch looks at the book view's press flag.
constexpr int annoToolCheckIntervalMs = 100;

// The grey of the swatches' frame.
const QColor annoToolSwatchFrame(212, 208, 200);

// The fixed text colours of the edit tool bar, in tool bar order.
const QColor annoToolColors[15] = {
    QColor(170, 0, 0),     QColor(85, 170, 0),    QColor(170, 170, 0),   QColor(0, 0, 127),
    QColor(170, 0, 127),   QColor(85, 170, 127),  QColor(212, 208, 202), QColor(130, 127, 122),
    QColor(255, 0, 0),     QColor(0, 255, 0),     QColor(255, 255, 0),   QColor(0, 0, 255),
    QColor(255, 0, 255),   QColor(85, 255, 255),  QColor(255, 255, 255),
};

// A tool bar picture the resource generator drew into the System folder; a
// missing file gives a blank picture of the same size, so the button stays.
QIcon annoToolPicture(const QString& name)
{
    QPixmap picture(QStringLiteral("System/AnnoTool/%1.png").arg(name));
    if (picture.isNull()) {
        const int side = name == QLatin1String("image_Bullet") ? 26 : 22;
        picture = QPixmap(side, side);
        picture.fill(Qt::transparent);
    }
    return QIcon(picture);
}

// Ends the cursor's paragraph's list membership: it becomes a plain block at
// the margin.
void annoToolMakeBlock(QTextCursor& cursor)
{
    QTextBlock block = cursor.block();
    QTextList* list = block.textList();
    if (list == nullptr)
        return;
    // Groups both changes into one undo step.
    cursor.beginEditBlock();
    list->remove(block);
    // The format is read after the removal. One read earlier would still name the list and put the
    // block back into it. QTextList::remove also adds the list's indent to the block's own, so
    // with a list indent of 1 the paragraph would stay one level in without the reset to 0.
    QTextBlockFormat format = cursor.block().blockFormat();
    format.setIndent(0);
    cursor.setBlockFormat(format);
    cursor.endEditBlock();
}

} // namespace

CAnnoTool::CAnnoTool(QApplication* application, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , m_App(application)
{
    // Two rows of tool bars share the window's fixed 70 pixels of height.
    setIconSize(QSize(22, 22));
    // The edit bar has to come first: setupTextActions opens with a tool bar break, which puts its
    // own bar on the row below.
    setupEditActions();
    setupTextActions();
    setFocusPolicy(Qt::StrongFocus);
    m_CheckTimer = new QTimer(this);
    connect(m_CheckTimer, &QTimer::timeout, this, &CAnnoTool::HandleOnTimer);
}

CAnnoTool::~CAnnoTool()
{
    m_CheckTimer->stop();
    // Closing the window moves the focus out of a box's text, and the box then
    // reports its text as chosen: that must not reach a half-destroyed window.
    disconnect(m_FontCombo, nullptr, this, nullptr);
    disconnect(m_SizeCombo, nullptr, this, nullptr);
    if (m_Editor != nullptr)
        disconnect(m_Editor, nullptr, this, nullptr);
}

// The text with the ampersand becomes the action's text, the plain one the short text for a tool
// bar button. The caller connects the action and adds it to a bar. An empty key leaves it without
// a shortcut.
QAction* CAnnoTool::makeAction(QObject* parent, const QString& text, const QString& menuText,
                               const QString& picture, const QKeySequence& key, const char* name, bool toggle)
{
    auto* action = new QAction(menuText, parent);
    action->setIconText(text);
    if (!picture.isEmpty())
        action->setIcon(annoToolPicture(picture));
    action->setShortcut(key);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(toggle);
    return action;
}

void CAnnoTool::setupEditActions()
{
    auto* bar = new QToolBar(this);
    bar->setWindowTitle(QStringLiteral("Edit Actions"));
    // Qt has no window-wide switch for this: each bar stays where it is put.
    bar->setMovable(false);
    bar->layout()->setContentsMargins(2, 2, 2, 2);
    addToolBar(Qt::TopToolBarArea, bar);

    m_EditUndo = makeAction(this, tr("Undo"), tr("&Undo"), QStringLiteral("image_EditUndo"),
                            QKeySequence(Qt::CTRL | Qt::Key_Z), "editUndo", false);
    connect(m_EditUndo, &QAction::triggered, this, &CAnnoTool::editAnnoUndo);
    bar->addAction(m_EditUndo);
    m_EditRedo = makeAction(this, tr("Redo"), tr("&Redo"), QStringLiteral("image_EditRedo"),
                            QKeySequence(Qt::CTRL | Qt::Key_Y), "editRedo", false);
    connect(m_EditRedo, &QAction::triggered, this, &CAnnoTool::editAnnoRedo);
    bar->addAction(m_EditRedo);
    bar->addSeparator();
    m_EditCopy = makeAction(this, tr("Copy"), tr("&Copy"), QStringLiteral("image_EditCopy"),
                            QKeySequence(Qt::CTRL | Qt::Key_C), "editCopy", false);
    connect(m_EditCopy, &QAction::triggered, this, &CAnnoTool::editAnnoCopy);
    bar->addAction(m_EditCopy);
    m_EditCut = makeAction(this, tr("Cut"), tr("Cu&t"), QStringLiteral("image_EditCut"),
                           QKeySequence(Qt::CTRL | Qt::Key_X), "editCut", false);
    connect(m_EditCut, &QAction::triggered, this, &CAnnoTool::editAnnoCut);
    bar->addAction(m_EditCut);
    m_EditPaste = makeAction(this, tr("Paste"), tr("&Paste"), QStringLiteral("image_EditPaste"),
                             QKeySequence(Qt::CTRL | Qt::Key_V), "editPaste", false);
    connect(m_EditPaste, &QAction::triggered, this, &CAnnoTool::editAnnoPaste);
    bar->addAction(m_EditPaste);
    bar->addSeparator();

    using ColorSlot = void (CAnnoTool::*)();
    // The order must match annoToolColors, because a swatch and the colour its slot applies are
    // paired only by position: i = 8 draws red (255, 0, 0) and connects slotToolColor9, which
    // reads annoToolColors[9 - 1].
    const ColorSlot colorSlots[15] = {
        &CAnnoTool::slotToolColor1,  &CAnnoTool::slotToolColor2,  &CAnnoTool::slotToolColor3,
        &CAnnoTool::slotToolColor4,  &CAnnoTool::slotToolColor5,  &CAnnoTool::slotToolColor6,
        &CAnnoTool::slotToolColor7,  &CAnnoTool::slotToolColor8,  &CAnnoTool::slotToolColor9,
        &CAnnoTool::slotToolColor10, &CAnnoTool::slotToolColor11, &CAnnoTool::slotToolColor12,
        &CAnnoTool::slotToolColor13, &CAnnoTool::slotToolColor14, &CAnnoTool::slotToolColor15,
    };
    for (int i = 0; i < int(std::size(annoToolColors)); ++i) {
        const QString text = i == 0 ? tr("Color") : tr("Text Color");
        auto* action = new QAction(text, this);
        QPixmap swatch;
        CreatePixmapByColor(annoToolColors[i], swatch);
        action->setIcon(QIcon(swatch));
        connect(action, &QAction::triggered, this, colorSlots[i]);
        bar->addAction(action);
    }

    auto* button = new QPushButton(tr("Color"), bar);
    button->setObjectName(QStringLiteral("btnColor"));
    button->setFocusPolicy(Qt::StrongFocus);
    button->setFlat(false);
    connect(button, &QPushButton::pressed, this, &CAnnoTool::slotColor);
    bar->addWidget(button);

    // Only a first reading: nothing here listens to the clipboard, so later ones ride on the
    // editor's copy, undo and redo signals.
    m_EditPaste->setEnabled(pasteAvailable());
}

void CAnnoTool::setupTextActions()
{
    // The format bar goes on a row of its own below the edit bar.
    addToolBarBreak(Qt::TopToolBarArea);
    auto* bar = new QToolBar(this);
    bar->setWindowTitle(QStringLiteral("Format Actions"));
    bar->setMovable(false);
    bar->layout()->setContentsMargins(2, 2, 2, 2);
    addToolBar(Qt::TopToolBarArea, bar);

    m_FontCombo = new QComboBox(bar);
    m_FontCombo->setEditable(true);
    m_FontCombo->addItems(QFontDatabase::families());
    m_FontCombo->setEditText(QApplication::font().family());
    // textActivated is sent only for the user's choice, so the setEditText call in fontChanged
    // does not write the shown family back into the text.
    connect(m_FontCombo, &QComboBox::textActivated, this, &CAnnoTool::textFamily);
    bar->addWidget(m_FontCombo);

    m_SizeCombo = new QComboBox(bar);
    m_SizeCombo->setEditable(true);
    const QList<int> sizes = QFontDatabase::standardSizes();
    for (int size : sizes)
        m_SizeCombo->addItem(QString::number(size));
    m_SizeCombo->setEditText(QString::number(QApplication::font().pointSize()));
    connect(m_SizeCombo, &QComboBox::textActivated, this, &CAnnoTool::textSize);
    bar->addWidget(m_SizeCombo);

    m_TextBold = makeAction(this, tr("Bold"), tr("&Bold"), QStringLiteral("image_TextBold"),
                            QKeySequence(Qt::CTRL | Qt::Key_B), "textBold", true);
    // triggered, unlike toggled, is not sent by setChecked. fontChanged can therefore show the
    // state at the cursor without changing the text.
    connect(m_TextBold, &QAction::triggered, this, &CAnnoTool::textBold);
    bar->addAction(m_TextBold);
    m_TextItalic = makeAction(this, tr("Italic"), tr("&Italic"), QStringLiteral("image_TextItalic"),
                              QKeySequence(Qt::CTRL | Qt::Key_I), "textItalic", true);
    connect(m_TextItalic, &QAction::triggered, this, &CAnnoTool::textItalic);
    bar->addAction(m_TextItalic);
    m_TextUnderline = makeAction(this, tr("Underline"), tr("&Underline"), QStringLiteral("image_TextUnder"),
                                 QKeySequence(Qt::CTRL | Qt::Key_U), "textUnderline", true);
    connect(m_TextUnderline, &QAction::triggered, this, &CAnnoTool::textUnderline);
    bar->addAction(m_TextUnderline);
    bar->addSeparator();

    auto* alignments = new QActionGroup(this);
    alignments->setExclusive(true);
    connect(alignments, &QActionGroup::triggered, this, &CAnnoTool::textAlign);
    m_TextLeft = makeAction(alignments, tr("Left"), tr("&Left"), QStringLiteral("image_TextLeft"),
                            QKeySequence(Qt::CTRL | Qt::Key_L), "textLeft", true);
    m_TextCenter = makeAction(alignments, tr("Center"), tr("C&enter"), QStringLiteral("image_TextCenter"),
                              QKeySequence(Qt::CTRL | Qt::Key_E), "textCenter", true);
    m_TextRight = makeAction(alignments, tr("Right"), tr("&Right"), QStringLiteral("image_TextRight"),
                             QKeySequence(Qt::CTRL | Qt::Key_R), "textRight", true);
    m_TextJustify = makeAction(alignments, tr("Justify"), tr("&Justify"), QStringLiteral("image_TextJustify"),
                               QKeySequence(Qt::CTRL | Qt::Key_J), "textjustify", true);
    for (QAction* action : {m_TextLeft, m_TextCenter, m_TextRight, m_TextJustify}) {
        alignments->addAction(action);
        bar->addAction(action);
    }

    // No key: Ctrl+U is Underline's, and Bullet takes no other in its place.
    m_TextBullet = makeAction(this, tr("Bullet"), tr("B&ullet"), QStringLiteral("image_Bullet"), QKeySequence(),
                              "textBullet", true);
    connect(m_TextBullet, &QAction::triggered, this, &CAnnoTool::textBullet);
    bar->addAction(m_TextBullet);

    // Serves as an indicator and gets no slot here: ChangeCurrentColor repaints its swatch, which
    // starts out black.
    m_ColorButton = new QToolButton(bar);
    m_ColorButton->setText(tr("Current Text Color"));
    m_ColorButton->setToolTip(tr("Current Text Color"));
    QPixmap black;
    CreatePixmapByColor(QColor(0, 0, 0), black);
    m_ColorButton->setIcon(QIcon(black));
    bar->addWidget(m_ColorButton);
}

// Fills a 26 by 26 pixel square with the frame's grey and paints the colour over 24 by 24 pixels
// from (1, 1), which leaves a frame one pixel wide on each side (1 + 24 + 1).
void CAnnoTool::CreatePixmapByColor(QColor colour, QPixmap& out)
{
    QPixmap swatch(26, 26);
    swatch.fill(annoToolSwatchFrame);
    {
        QPainter painter(&swatch);
        painter.setBackground(annoToolSwatchFrame);
        painter.fillRect(QRect(1, 1, 24, 24), QBrush(colour, Qt::SolidPattern));
    }
    out = swatch;
}

// Makes editor the one the actions work on. The old connections go first; otherwise passing the
// same editor again would run the slots below twice per signal. Null, or an editor that is not an
// RtfEditField, leaves the window without one.
void CAnnoTool::doConnections(QTextEdit* editor)
{
    if (m_Editor != nullptr)
        disconnect(m_Editor, nullptr, this, nullptr);
    m_Editor = qobject_cast<RtfEditField*>(editor);
    if (m_Editor == nullptr)
        return;
    connect(m_Editor, &QTextEdit::currentCharFormatChanged, this, &CAnnoTool::editorFormatChanged);
    connect(m_Editor, &QTextEdit::cursorPositionChanged, this, &CAnnoTool::editorCursorMoved);
    connect(m_Editor, &QTextEdit::copyAvailable, this, &CAnnoTool::copyAvailable);
    connect(m_Editor, &QTextEdit::undoAvailable, this, &CAnnoTool::undoAvailable);
    connect(m_Editor, &QTextEdit::redoAvailable, this, &CAnnoTool::redoAvailable);
}

void CAnnoTool::editorFormatChanged(const QTextCharFormat& format)
{
    if (m_Editor == nullptr)
        return;
    // What the format leaves open is the document's default font.
    fontChanged(format.font().resolve(m_Editor->document()->defaultFont()));
    alignmentChanged(int(m_Editor->alignment()));
}

// Moving to another paragraph can change alignment and list membership while the character format
// stays the same, so editorFormatChanged alone would miss it.
void CAnnoTool::editorCursorMoved()
{
    if (m_Editor == nullptr)
        return;
    const QTextCursor cursor = m_Editor->textCursor();
    alignmentChanged(int(m_Editor->alignment()));
    bulletChanged(cursor.blockNumber(), cursor.positionInBlock());
}

// Shows the font without touching the text. With the limit at 450, Medium (500) and heavier count
// as bold and Normal (400) does not.
void CAnnoTool::fontChanged(const QFont& font)
{
    m_FontCombo->setEditText(font.family());
    // A font sized in pixels has a point size of -1; the box then keeps the number it showed.
    if (font.pointSize() > 0)
        m_SizeCombo->setEditText(QString::number(font.pointSize()));
    // Qt 6's weights: Normal is 400, Medium 500; the old scale's "above 50"
    // is above the middle of the two.
    m_TextBold->setChecked(font.weight() > 450);
    m_TextItalic->setChecked(font.italic());
    m_TextUnderline->setChecked(font.underline());
}

// Tests the Qt::Alignment flags bit by bit, so an added vertical flag does no harm: AlignLeft with
// AlignVCenter still means left. No flag at all counts as left too. The exclusive group clears the
// button checked before.
void CAnnoTool::alignmentChanged(int alignment)
{
    if (alignment == 0 || (alignment & Qt::AlignLeft) != 0)
        m_TextLeft->setChecked(true);
    else if ((alignment & Qt::AlignHCenter) != 0)
        m_TextCenter->setChecked(true);
    else if ((alignment & Qt::AlignRight) != 0)
        m_TextRight->setChecked(true);
    else if ((alignment & Qt::AlignJustify) != 0)
        m_TextJustify->setChecked(true);
}

// The action shows as checked for a paragraph in a list of whatever style, numbered ones included.
// While the editor is hidden the action stays as it was.
void CAnnoTool::bulletChanged(int paragraph, int /*index*/)
{
    if (m_Editor == nullptr || !m_Editor->isVisible())
        return;
    const QTextBlock block = m_Editor->document()->findBlockByNumber(paragraph);
    const bool listItem = block.isValid() && block.textList() != nullptr;
    if (m_TextBullet->isChecked() != listItem)
        m_TextBullet->setChecked(listItem);
}

// The editor sends this when a selection appears or goes, so Copy and Cut are offered only with
// text selected.
void CAnnoTool::copyAvailable(bool available)
{
    if (m_Editor == nullptr || !m_Editor->isVisible())
        return;
    m_EditCopy->setEnabled(available);
    m_EditCut->setEnabled(available);
    m_EditPaste->setEnabled(pasteAvailable());
}

void CAnnoTool::undoAvailable(bool available)
{
    if (m_Editor == nullptr || !m_Editor->isVisible())
        return;
    m_EditUndo->setEnabled(available);
    m_EditPaste->setEnabled(pasteAvailable());
}

void CAnnoTool::redoAvailable(bool available)
{
    if (m_Editor == nullptr || !m_Editor->isVisible())
        return;
    m_EditRedo->setEnabled(available);
    m_EditPaste->setEnabled(pasteAvailable());
}

// The edit actions only pass the call on. The editor answers with its undo, redo and copy signals,
// which set the buttons' state, so none is set here.
void CAnnoTool::editAnnoUndo()
{
    if (m_Editor != nullptr)
        m_Editor->undo();
}

void CAnnoTool::editAnnoRedo()
{
    if (m_Editor != nullptr)
        m_Editor->redo();
}

void CAnnoTool::editAnnoCut()
{
    if (m_Editor != nullptr)
        m_Editor->cut();
}

void CAnnoTool::editAnnoCopy()
{
    if (m_Editor != nullptr)
        m_Editor->copy();
}

void CAnnoTool::editAnnoPaste()
{
    if (m_Editor != nullptr)
        m_Editor->paste();
}

// Qt flips a checkable action before it sends triggered, so isChecked already tells the state the
// user asked for.
void CAnnoTool::textBold()
{
    if (m_Editor != nullptr)
        m_Editor->setFontWeight(m_TextBold->isChecked() ? QFont::Bold : QFont::Normal);
}

void CAnnoTool::textUnderline()
{
    if (m_Editor != nullptr)
        m_Editor->setFontUnderline(m_TextUnderline->isChecked());
}

void CAnnoTool::textItalic()
{
    if (m_Editor != nullptr)
        m_Editor->setFontItalic(m_TextItalic->isChecked());
}

void CAnnoTool::textFamily(const QString& family)
{
    if (m_Editor == nullptr)
        return;
    m_Editor->setFontFamily(family);
    m_Editor->viewport()->setFocus();
}

// The box is editable, so size can be any text: 12 is applied, while 12.5, 0 and -3 are dropped
// and leave the annotation's text unchanged.
void CAnnoTool::textSize(const QString& size)
{
    if (m_Editor == nullptr)
        return;
    bool isNumber = false;
    const int points = size.trimmed().toInt(&isNumber);
    // Anything but a positive number would shrink the text to nothing.
    if (!isNumber || points <= 0)
        return;
    m_Editor->setFontPointSize(points);
    m_Editor->viewport()->setFocus();
}

// Turns a number into a paragraph style: 0 is a plain paragraph, 1 to 6 are the list styles in the
// switch, and another number returns before the text is touched.
void CAnnoTool::textStyle(int style)
{
    if (m_Editor == nullptr)
        return;
    QTextListFormat::Style listStyle = QTextListFormat::ListDisc;
    switch (style) {
    case 0:
        break;
    case 1:
        listStyle = QTextListFormat::ListDisc;
        break;
    case 2:
        listStyle = QTextListFormat::ListCircle;
        break;
    case 3:
        listStyle = QTextListFormat::ListSquare;
        break;
    case 4:
        listStyle = QTextListFormat::ListDecimal;
        break;
    case 5:
        listStyle = QTextListFormat::ListLowerAlpha;
        break;
    case 6:
        listStyle = QTextListFormat::ListUpperAlpha;
        break;
    default:
        return;
    }
    QTextCursor cursor = m_Editor->textCursor();
    if (style == 0) {
        annoToolMakeBlock(cursor);
        return;
    }
    // An existing list is restyled as a whole: number 5 in a list of three numbered items letters
    // all three. Outside a list, the cursor's paragraph becomes the first item of a new one.
    if (QTextList* list = cursor.currentList()) {
        QTextListFormat format = list->format();
        format.setStyle(listStyle);
        list->setFormat(format);
    } else {
        cursor.createList(listStyle);
    }
}

void CAnnoTool::textAlign(QAction* action)
{
    if (m_Editor == nullptr)
        return;
    if (action == m_TextLeft)
        m_Editor->setAlignment(Qt::AlignLeft);
    else if (action == m_TextCenter)
        m_Editor->setAlignment(Qt::AlignHCenter);
    else if (action == m_TextRight)
        m_Editor->setAlignment(Qt::AlignRight);
    else if (action == m_TextJustify)
        m_Editor->setAlignment(Qt::AlignJustify);
}

// Goes by the text, not by the action's check mark: a paragraph in a list leaves it, even a
// numbered one, and one outside gets a disc list.
void CAnnoTool::textBullet()
{
    if (m_Editor == nullptr)
        return;
    QTextCursor cursor = m_Editor->textCursor();
    if (cursor.currentList() != nullptr) {
        annoToolMakeBlock(cursor);
    } else {
        QTextListFormat format;
        format.setStyle(QTextListFormat::ListDisc);
        cursor.createList(format);
    }
    // The cursor did not move, so no signal brings the action in line.
    bulletChanged(cursor.blockNumber(), cursor.positionInBlock());
}

// number must lie between 1 and 15; it is not checked, and one less is used straight as the index:
// 15 reads annoToolColors[14], white. The indicator button changes even when no editor is
// connected.
void CAnnoTool::applyToolColor(int number)
{
    const QColor colour = annoToolColors[number - 1];
    if (m_Editor != nullptr && colour.isValid())
        m_Editor->setTextColor(colour);
    ChangeCurrentColor(colour);
}

void CAnnoTool::slotToolColor1() { applyToolColor(1); }
void CAnnoTool::slotToolColor2() { applyToolColor(2); }
void CAnnoTool::slotToolColor3() { applyToolColor(3); }
void CAnnoTool::slotToolColor4() { applyToolColor(4); }
void CAnnoTool::slotToolColor5() { applyToolColor(5); }
void CAnnoTool::slotToolColor6() { applyToolColor(6); }
void CAnnoTool::slotToolColor7() { applyToolColor(7); }
void CAnnoTool::slotToolColor8() { applyToolColor(8); }
void CAnnoTool::slotToolColor9() { applyToolColor(9); }
void CAnnoTool::slotToolColor10() { applyToolColor(10); }
void CAnnoTool::slotToolColor11() { applyToolColor(11); }
void CAnnoTool::slotToolColor12() { applyToolColor(12); }
void CAnnoTool::slotToolColor13() { applyToolColor(13); }
void CAnnoTool::slotToolColor14() { applyToolColor(14); }
void CAnnoTool::slotToolColor15() { applyToolColor(15); }

void CAnnoTool::slotColor()
{
    if (m_Editor == nullptr)
        return;
    // The dialog takes the focus away; that must not end the edit (1207).
    m_HasFocus = 1;
    // While the window is hidden, focusOutEvent leaves m_HasFocus alone, so a
    // CloseAnnotationEditorUnfocused event handled while the dialog is open still finds 1 and does
    // nothing.
    hide();
    const QColor chosen = Prompter().color(m_MainFrame, m_Editor->textColor(), QString(), false);
    // Comes before the checks so that a cancelled choice brings the window back too.
    show();
    // The editor may be gone by the time the dialog closes.
    if (!chosen.isValid() || m_Editor == nullptr)
        return;
    m_Editor->setTextColor(chosen);
    ChangeCurrentColor(chosen);
}

void CAnnoTool::SetEditTextColor(QColor& colour)
{
    if (m_Editor != nullptr && colour.isValid())
        m_Editor->setTextColor(colour);
}

void CAnnoTool::ChangeCurrentColor(QColor colour)
{
    if (m_ColorButton == nullptr)
        return;
    QPixmap swatch;
    CreatePixmapByColor(colour, swatch);
    m_ColorButton->setIcon(QIcon(swatch));
}

bool CAnnoTool::pasteAvailable() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    // Asks for plain text only, so a clipboard holding just a picture answers false. The call
    // takes subtype by non-const reference, hence the variable.
    QString subtype = QStringLiteral("plain");
    return !clipboard->text(subtype).isEmpty();
}

// Flips the window's visibility, so a second call hides it again.
void CAnnoTool::showToolBar()
{
    setVisible(!isVisible());
}

void CAnnoTool::setAnnoMovingState()
{
    if (m_Editor == nullptr)
        return;
    if (auto* page = dynamic_cast<IAnnoEditedPage*>(m_EditedPage.data()))
        page->MoveItemToEditPos(m_Editor->geometry());
}

// Only this tool's bit is set, because the mask is shared with automatic flipping.
void CAnnoTool::setTrackMouseDown()
{
    if (m_FlipView != nullptr)
        m_FlipView->m_TrackMouseDown |= CCustomFlipview::TrackAnnotationEdit;
}

void CAnnoTool::setUntrackMouseDown()
{
    if (m_FlipView == nullptr)
        return;
    // Automatic flipping may track presses too: its running flag and its
    // stop request stay.
    m_FlipView->m_TrackMouseDown &= ~CCustomFlipview::TrackAnnotationEdit;
    // A press left marked here would end the next edit at its first timer tick.
    m_FlipView->m_MouseDownTracked &= ~CCustomFlipview::TrackAnnotationEdit;
}

// Arms the view first and then polls every 100 ms; calling it while the timer runs restarts the
// interval.
void CAnnoTool::StartCheckEditField()
{
    setTrackMouseDown();
    m_CheckTimer->start(annoToolCheckIntervalMs);
}

void CAnnoTool::StopCheckEditField()
{
    setUntrackMouseDown();
    m_CheckTimer->stop();
}

bool CAnnoTool::isCheckingEditField() const
{
    return m_CheckTimer->isActive();
}

// Reading a press uses it up: on true both bits are cleared, so the next call answers false until
// the view is armed again and marks a new press.
bool CAnnoTool::isTrackMouseDown()
{
    if (m_FlipView == nullptr || (m_FlipView->m_MouseDownTracked & CCustomFlipview::TrackAnnotationEdit) == 0)
        return false;
    setUntrackMouseDown();
    return true;
}

void CAnnoTool::HandleOnTimer()
{
    if (m_Editor == nullptr)
        return;
    // This test stands before isTrackMouseDown, which would otherwise use up a press while neither
    // is on screen. One visible of the two is enough, so the watch goes on when showToolBar has
    // hidden only the window.
    if (!isVisible() && !m_Editor->isVisible())
        return;
    if (!isTrackMouseDown())
        return;
    m_CheckTimer->stop();
    HideAnnotation();
}

// Stores the text without ending the edit, whether or not it was modified. Clearing the flag keeps
// HideAnnotation from storing the same text again unless it is changed afterwards.
void CAnnoTool::saveModifiedText()
{
    if (m_Editor == nullptr)
        return;
    auto* page = dynamic_cast<IAnnoEditedPage*>(m_EditedPage.data());
    if (page == nullptr)
        return;
    page->saveModifiedText(m_Editor);
    m_Editor->document()->setModified(false);
}

// Ends the edit in a fixed order: window hidden, page told, watch stopped, text stored if
// modified, editor parked, keyboard given to the book. Without an editor only the window is hidden
// and the main frame repainted.
void CAnnoTool::HideAnnotation()
{
    hide();
    if (m_MainFrame != nullptr)
        m_MainFrame->repaint();
    // The copy serves the calls below, while m_Editor turns null if the page deletes the editor
    // and so tells when the copy must no longer be used.
    RtfEditField* editor = m_Editor;
    if (editor == nullptr)
        return;
    editor->setFocus();
    // A cursor made from the document stands at position 0 without a selection, so setting it
    // drops whatever the user had selected.
    QTextCursor start(editor->document());
    editor->setTextCursor(start);
    // The guarded pointer is null once the page kind has deleted the widget,
    // so a late end touches nothing of it.
    auto* page = dynamic_cast<IAnnoEditedPage*>(m_EditedPage.data());
    if (page != nullptr)
        page->ClearAnnotationEditing();
    StopCheckEditField();
    if (QWidget* view = editor->parentWidget())
        view->repaint();
    // Storing may cost the page a redraw: only text that changed is stored,
    // and a second end finds the flag clear.
    if (editor->document()->isModified() && page != nullptr) {
        page->saveModifiedText(editor);
        // The page may have ended the editor's life while storing.
        if (m_Editor == nullptr)
            return;
        editor->document()->setModified(false);
    }
    editor->hide();
    editor->lower();
    // Parks the editor outside its parent's visible area: 5 pixels wide from -10, it ends at -6,
    // left of and above the origin.
    editor->setGeometry(-10, -10, 5, 5);
    // Hiding the editor passed the keyboard on along the focus chain; it
    // belongs to the book, whose arrow keys turn the pages.
    if (m_FlipView != nullptr)
        m_FlipView->setFocus(Qt::OtherFocusReason);
}

// CloseAnnotationEditor ends the edit whatever has the focus; the unfocused kind does so only when
// m_HasFocus is 0, so it does nothing while the user is in one of the tool bars' controls or in
// the colour dialog.
void CAnnoTool::customEvent(QEvent* event)
{
    switch (int(event->type())) {
    case int(CustomEvent::CloseAnnotationEditor):
        HideAnnotation();
        break;
    case int(CustomEvent::CloseAnnotationEditorUnfocused):
        if (m_HasFocus == 0)
            HideAnnotation();
        break;
    default:
        QMainWindow::customEvent(event);
        break;
    }
}

void CAnnoTool::focusInEvent(QFocusEvent* event)
{
    if (isVisible() && event->type() == QEvent::FocusIn)
        m_HasFocus = 1;
    QMainWindow::focusInEvent(event);
}

// Clears m_HasFocus first, then sets it again when the focus went to a control inside this window.
// A click into the size box does so: focusWidget() is already the box, its parent is the tool bar,
// and the bar's parent is this window. With another window active the value stays 0, and
// CloseAnnotationEditorUnfocused can end the edit.
void CAnnoTool::focusOutEvent(QFocusEvent* event)
{
    if (isVisible()) {
        if (event->type() == QEvent::FocusOut)
            m_HasFocus = 0;
        // The focus only moved to one of this window's own controls.
        QWidget* focus = QApplication::focusWidget();
        if (QApplication::activeWindow() == this && focus != nullptr) {
            for (QWidget* at = focus->parentWidget(); at != nullptr; at = at->parentWidget()) {
                if (at == this) {
                    m_HasFocus = 1;
                    break;
                }
            }
        }
    }
    QMainWindow::focusOutEvent(event);
}

void CAnnoTool::resizeEvent(QResizeEvent* event)
{
    // The window keeps its fixed size; only this one size reaches the base.
    if (event->size() == QSize(690, 55))
        QMainWindow::resizeEvent(event);
}
