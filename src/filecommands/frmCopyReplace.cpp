/*
 * Builds a fixed-position form that asks what to do about an existing item, and turns the reply
 * into one of three integers. The constructor places the widgets, fills in placeholder wording and
 * then widens buttons, since their width can be measured only once they have text. The names come
 * in afterwards through setProperties, which may also make the form taller. exec then describes
 * the finished form to the prompter from the widgets' current texts and visibility, so everything
 * must be set before it runs.
 */
#include "filecommands/frmCopyReplace.h"

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QProgressBar>
#include <QPushButton>
#include <QRect>

#include "Kernel/platform/IPrompter.h"
#include "filecommands/FormWidgets.h"

namespace {

// A yellow warning triangle with an exclamation mark, 37 x 35, on a
// transparent ground.
QPixmap warningTriangle()
{
    QPixmap picture(37, 35);
    // A new pixmap starts with undefined contents, so it is cleared before anything is drawn.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath triangle;
    triangle.moveTo(18.5, 2.0);
    triangle.lineTo(35.0, 32.5);
    triangle.lineTo(2.0, 32.5);
    triangle.closeSubpath();
    // The outline reaches 1 pixel beyond the path, and the round join keeps the tip from spiking
    // further: the top at y 2 is painted from y 1, inside the pixmap.
    painter.setPen(QPen(QColor(120, 90, 0), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(255, 214, 0));
    painter.drawPath(triangle);

    // Without a pen the mark keeps its exact size: a bar tapering from 4 to 2 pixels that ends at
    // y 23.5, then a dot from 25.5 to 29.5.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 30, 30));
    QPainterPath stroke;
    stroke.moveTo(16.5, 11.0);
    stroke.lineTo(20.5, 11.0);
    stroke.lineTo(19.5, 23.5);
    stroke.lineTo(17.5, 23.5);
    stroke.closeSubpath();
    painter.drawPath(stroke);
    painter.drawEllipse(QPointF(18.5, 27.5), 2.0, 2.0);
    // Painting has to finish before the pixmap is handed to the caller.
    painter.end();
    return picture;
}

} // namespace

frmCopyReplace::frmCopyReplace(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
    , m_Warning(warningTriangle())
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("frmCopyReplace"));
    setModal(modal);

    chkApplyAll = new QCheckBox(this);
    PlaceFormWidget(chkApplyAll, "chkApplyAll", QRect(8, 127, 118, 24), 12, false);

    progressBar1 = new QProgressBar(this);
    progressBar1->setObjectName(QStringLiteral("progressBar1"));
    progressBar1->setGeometry(10, 36, 270, 12);
    // Equal minimum and maximum make Qt show a busy indicator instead of a percentage.
    progressBar1->setRange(0, 0);
    progressBar1->setTextVisible(false);

    lblDestination = FormLabel(this, "lblDestination", QRect(10, 10, 330, 20), 11, true);

    btnDontReplace = FormButton(this, "btnDontReplace", QRect(128, 122, 114, 33), 12);
    btnStop = FormButton(this, "btnStop", QRect(245, 122, 58, 33), 12);
    btnReplace = FormButton(this, "btnReplace", QRect(306, 122, 83, 33), 12);
    btnReplace->setDefault(true);

    lblDescription = FormLabel(this, "lblDescription", QRect(10, 54, 377, 62), 11, false);
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    pixIcon = FormLabel(this, "pixIcon", QRect(347, 8, 40, 40), 0, false);
    // Stretches the 37 x 35 picture over the 40 x 40 label.
    pixIcon->setScaledContents(true);
    pixIcon->setPixmap(m_Warning);

    // Tab through the check box and the buttons as they stand.
    setTabOrder(chkApplyAll, btnDontReplace);
    setTabOrder(btnDontReplace, btnStop);
    setTabOrder(btnStop, btnReplace);

    languageChange();
    resize(QSize(397, 165).expandedTo(minimumSizeHint()));
    // A button whose word needs more room in the desktop's font widens, and
    // what stands right of it moves over; the form grows as much.
    for (QPushButton* button : {btnDontReplace, btnStop, btnReplace}) {
        const int missing = MissingButtonWidth(button);
        if (missing <= 0)
            continue;
        // The old right edge is taken before the resize. If btnDontReplace lacks 10 pixels, its
        // edge is 128 + 114 = 242, it becomes 124 wide, and btnStop moves from 245 to 255. Going
        // left to right, each later button is read at its shifted place.
        const int right = button->x() + button->width();
        button->resize(button->width() + missing, button->height());
        ShiftFormRightOf(this, right, missing);
    }

    connect(btnDontReplace, &QPushButton::clicked, this, &frmCopyReplace::reject);
    connect(btnStop, &QPushButton::clicked, this, &frmCopyReplace::slotStop);
    connect(btnReplace, &QPushButton::clicked, this, &frmCopyReplace::accept);
}

frmCopyReplace::~frmCopyReplace() = default;

void frmCopyReplace::setProperties(const QString& destination, const QString& name, const QString& extension,
                                   bool showApplyAll, bool placedByThisRun, bool moving)
{
    // Long names are shortened in the middle to fit the form, whole in the
    // tooltip; the question says what the run does with the file.
    QString description = QStringLiteral("An item named \"%1\" with extension \".%2\" already exists in this "
                                         "location. Do you want to replace it with the one you are ")
                          + (moving ? QStringLiteral("moving?") : QStringLiteral("copying?"));
    if (placedByThisRun)
        description += QStringLiteral(" It was put there by this same operation, so it is kept.");
    // The text is translated with its %1 and %2 still in place, so the lookup does not depend on
    // the names.
    SetTextWithNames(lblDestination, tr("Preparing copy to \"%1\""), {Latin1Text(destination)});
    SetTextWithNames(lblDescription, tr(description.toUtf8().constData()),
                     {Latin1Text(name), Latin1Text(extension)});
    // Hiding is one-way: a later call with showApplyAll true does not bring the box back.
    if (!showApplyAll)
        chkApplyAll->hide();
    // Comes last because the height depends on the final question.
    FitDescription();
}

void frmCopyReplace::FitDescription()
{
    const int missing = MissingHeight(lblDescription);
    if (missing <= 0)
        return;
    lblDescription->resize(lblDescription->width(), lblDescription->height() + missing);
    // The label is already taller here, so subtracting missing gives its former lower edge. With
    // 20 missing, bottom() is 54 + 82 - 1 = 135, and 135 - 20 + 1 = 116, above the button row at
    // 122.
    ShiftFormBelow(this, lblDescription->geometry().bottom() - missing + 1, missing);
}

int frmCopyReplace::exec()
{
    IPrompter::FormQuestion question;
    question.icon = IPrompter::Icon::Warning;
    question.title = windowTitle();
    question.text = WholeText(lblDestination) + QStringLiteral("\n\n") + WholeText(lblDescription);
    // As the buttons stand on the form, left to right.
    question.buttons = QStringList{btnDontReplace->text(), btnStop->text(), btnReplace->text()};
    // Results pair with the buttons by position and match what reject, slotStop and accept give.
    // The two settings below are positions, not results: 2 is Replace, 0 is Don't Replace.
    question.results = QList<int>{0, -1, 1};
    question.defaultButton = 2;
    question.escapeButton = 0;
    // isHidden is true only after an explicit hide, whereas isVisible would be false for every
    // child of a form not yet shown.
    if (!chkApplyAll->isHidden())
        question.checkBoxText = chkApplyAll->text();
    bool all = false;
    const int answer = Prompter().form(*this, question, &all);
    if (all)
        chkApplyAll->setChecked(true);
    return answer;
}

void frmCopyReplace::slotStop()
{
    // Needs a code of its own, as reject gives 0 and accept gives 1.
    done(-1);
}

// Resets both labels to wording without names, so setProperties has to follow any call of this.
void frmCopyReplace::languageChange()
{
    setWindowTitle(tr("Copy"));
    chkApplyAll->setText(tr("Apply to all"));
    lblDestination->setText(tr("Preparing copy to"));
    btnDontReplace->setText(tr("Don't Replace"));
    btnStop->setText(tr("Stop"));
    btnReplace->setText(tr("Replace"));
    lblDescription->setText(tr("An item with this name already exists in this location."));
}
