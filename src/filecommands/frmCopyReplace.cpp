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

const QChar Quote = QLatin1Char('"');

// A yellow warning triangle with an exclamation mark, 37 x 35, on a
// transparent ground.
QPixmap warningTriangle()
{
    QPixmap picture(37, 35);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath triangle;
    triangle.moveTo(18.5, 2.0);
    triangle.lineTo(35.0, 32.5);
    triangle.lineTo(2.0, 32.5);
    triangle.closeSubpath();
    painter.setPen(QPen(QColor(120, 90, 0), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(255, 214, 0));
    painter.drawPath(triangle);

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
    pixIcon->setScaledContents(true);
    pixIcon->setPixmap(m_Warning);

    // Tab through the check box and the buttons as they stand.
    setTabOrder(chkApplyAll, btnDontReplace);
    setTabOrder(btnDontReplace, btnStop);
    setTabOrder(btnStop, btnReplace);

    languageChange();
    resize(QSize(397, 165).expandedTo(minimumSizeHint()));

    connect(btnDontReplace, &QPushButton::clicked, this, &frmCopyReplace::reject);
    connect(btnStop, &QPushButton::clicked, this, &frmCopyReplace::slotStop);
    connect(btnReplace, &QPushButton::clicked, this, &frmCopyReplace::accept);
}

frmCopyReplace::~frmCopyReplace() = default;

void frmCopyReplace::setProperties(const QString& destination, const QString& name, const QString& extension,
                                   bool showApplyAll, bool placedByThisRun)
{
    const QString destinationLine = QStringLiteral("Preparing copy to ") + Quote + destination + Quote;
    QString description = QStringLiteral("An item named ") + Quote + name + Quote
                          + QStringLiteral(" with extension ") + Quote + QLatin1Char('.') + extension + Quote
                          + QStringLiteral(" already exists in this location. Do you want to replace it "
                                           "with the one you are moving?");
    if (placedByThisRun)
        description += QStringLiteral(" It was put there by this same operation, so it is kept.");
    lblDestination->setText(tr(Latin1Text(destinationLine).toUtf8().constData()));
    lblDescription->setText(tr(Latin1Text(description).toUtf8().constData()));
    if (!showApplyAll)
        chkApplyAll->hide();
    if (placedByThisRun)
        FitDescription();
}

void frmCopyReplace::FitDescription()
{
    const int missing = lblDescription->heightForWidth(lblDescription->width()) - lblDescription->height();
    if (missing <= 0)
        return;
    lblDescription->resize(lblDescription->width(), lblDescription->height() + missing);
    for (QWidget* below : {static_cast<QWidget*>(chkApplyAll), static_cast<QWidget*>(btnDontReplace),
                           static_cast<QWidget*>(btnStop), static_cast<QWidget*>(btnReplace)})
        below->move(below->x(), below->y() + missing);
    // A caller fixes the form's size before it fills the form in.
    const QSize grown(width(), height() + missing);
    if (minimumSize() == maximumSize())
        setFixedSize(grown);
    else
        resize(grown);
}

int frmCopyReplace::exec()
{
    IPrompter::FormQuestion question;
    question.icon = IPrompter::Icon::Warning;
    question.title = windowTitle();
    question.text = lblDestination->text() + QStringLiteral("\n\n") + lblDescription->text();
    // As the buttons stand on the form, left to right.
    question.buttons = QStringList{btnDontReplace->text(), btnStop->text(), btnReplace->text()};
    question.results = QList<int>{0, -1, 1};
    question.defaultButton = 2;
    question.escapeButton = 0;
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
    done(-1);
}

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
