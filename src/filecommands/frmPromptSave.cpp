/*
 * Asks whether to save changes before closing and reports one of three results: 1 for Save, 0 for
 * Cancel and -1 for Don't Save. The constructor draws the icon once, places the widgets, fills in
 * the texts and then lets FitTexts enlarge the form where they need more room. The icon is no
 * child widget; paintEvent draws it from m_Icon straight onto the dialog.
 */
#include "filecommands/frmPromptSave.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPushButton>
#include <QRect>

#include "filecommands/FormWidgets.h"

namespace {

constexpr int promptIconSize = 80;
constexpr int promptIconLeft = 10;
constexpr int promptIconTop = 10;

// A sheet of paper with a folded corner and a few lines of text, on a
// transparent ground so that it sits on any window colour.
QPixmap promptDocumentIcon()
{
    QPixmap icon(promptIconSize, promptIconSize);
    // A new pixmap has undefined contents, so it must be filled before anything is drawn.
    icon.fill(Qt::transparent);

    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);

    const qreal left = 14.5;
    const qreal top = 4.5;
    const qreal right = 65.5;
    const qreal bottom = 75.5;
    const qreal fold = 16.0;

    QPainterPath sheet;
    sheet.moveTo(left, top);
    sheet.lineTo(right - fold, top);
    sheet.lineTo(right, top + fold);
    sheet.lineTo(right, bottom);
    sheet.lineTo(left, bottom);
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(70, 80, 100), 1.5));
    painter.setBrush(QColor(250, 250, 252));
    painter.drawPath(sheet);

    QPainterPath corner;
    corner.moveTo(right - fold, top);
    corner.lineTo(right - fold, top + fold);
    corner.lineTo(right, top + fold);
    corner.closeSubpath();
    painter.setBrush(QColor(200, 206, 218));
    painter.drawPath(corner);

    painter.setPen(QPen(QColor(90, 120, 190), 3.0, Qt::SolidLine, Qt::RoundCap));
    for (int line = 0; line < 6; ++line) {
        // The six lines start at 4.5 + 16 + 10 = 30.5 and go down by 8 to 70.5, still above the
        // sheet's lower edge at 75.5. The last one ends at 41.5 instead of 57.5, like the end of a
        // paragraph.
        const qreal y = top + fold + 10.0 + line * 8.0;
        const qreal end = line == 5 ? right - 24.0 : right - 8.0;
        painter.drawLine(QPointF(left + 8.0, y), QPointF(end, y));
    }
    // The painter has to let go of the pixmap before it is handed back.
    painter.end();
    return icon;
}

} // namespace

frmPromptSave::frmPromptSave(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
    , m_Icon(promptDocumentIcon())
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("frmPromptSave"));
    setModal(modal);

    btnDontSave = FormButton(this, "btnDontSave", QRect(100, 85, 110, 33));

    textLabel3 = FormLabel(this, "textLabel3", QRect(110, 55, 320, 21), 12, false);

    textLabel2 = FormLabel(this, "textLabel2", QRect(110, 10, 320, 41), 14, true);
    textLabel2->setWordWrap(true);
    textLabel2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    btnSave = FormButton(this, "btnSave", QRect(340, 85, 90, 33));
    btnSave->setDefault(true);

    btnCancel = FormButton(this, "btnCancel", QRect(240, 85, 100, 33));

    // Tab through the buttons as they stand, left to right.
    setTabOrder(btnDontSave, btnCancel);
    setTabOrder(btnCancel, btnSave);

    languageChange();
    resize(QSize(447, 129).expandedTo(minimumSizeHint()));
    // This comes last because it measures the texts set by languageChange and adds to the size set
    // by resize.
    FitTexts();

    connect(btnDontSave, &QPushButton::clicked, this, &frmPromptSave::slotDontSave);
    connect(btnCancel, &QPushButton::clicked, this, &frmPromptSave::reject);
    connect(btnSave, &QPushButton::clicked, this, &frmPromptSave::accept);
}

frmPromptSave::~frmPromptSave() = default;

void frmPromptSave::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so that the icon lies on top of whatever it draws.
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(promptIconLeft, promptIconTop, m_Icon);
}

void frmPromptSave::FitTexts()
{
    // In a larger desktop font the warning's one line may not fit its place:
    // both texts widen, the buttons keep to the right edge and the form
    // grows as much. The question grows downwards for its lines.
    const int wider = MissingWidth(textLabel3);
    if (wider > 0) {
        for (QLabel* label : {textLabel2, textLabel3})
            label->resize(label->width() + wider, label->height());
        for (QPushButton* button : {btnDontSave, btnCancel, btnSave})
            button->move(button->x() + wider, button->y());
        resize(width() + wider, height());
    }
    // The height is measured only after the widening, since the question wraps and a wider label
    // may need fewer lines.
    const int higher = MissingHeight(textLabel2);
    if (higher > 0) {
        textLabel2->resize(textLabel2->width(), textLabel2->height() + higher);
        // The second argument is the first row below the label's old place. The label starts at y
        // = 10 with a height of 41; with 20 more its bottom() is 70, and 70 - 20 + 1 = 51. The
        // warning at 55 and the buttons at 85 lie below that row.
        ShiftFormBelow(this, textLabel2->geometry().bottom() - higher + 1, higher);
    }
}

void frmPromptSave::slotDontSave()
{
    // Qt uses 1 for accept and 0 for reject, which Escape also gives, so -1 keeps this answer
    // apart from both. Callers must compare with 1 before saving, as a test for non-zero would
    // take Don't Save for Save.
    done(-1);
}

void frmPromptSave::languageChange()
{
    // This sets texts only and does not call FitTexts, so places and sizes stay as they were.
    setWindowTitle(tr("Prompt to save"));
    textLabel2->setText(tr("Do you want to save changes to this file before closing?"));
    textLabel3->setText(tr("If you don't save, your changes will be lost."));
    btnDontSave->setText(tr("Don't Save"));
    btnCancel->setText(tr("Cancel"));
    btnSave->setText(tr("Save"));
}
