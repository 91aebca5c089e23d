/*
 * Shows how far a run of copies, moves or deletes has come and records a wish to stop it. The
 * constructor fixes the kind of run, the destination and the text of the total, and setOperation
 * later joins them with the running counts. The files themselves are handled by the caller:
 * setOperation runs pending events, which lets a click reach CancelPressed, and the caller finds
 * the result in m_Stop afterwards. languageChange fills the fixed captions and needs the child
 * widgets to exist already.
 */
#include "filecommands/frmFileOperation.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRect>

namespace {

constexpr double BytesPerMegabyte = 1048576.0;

QLabel* makeLabel(QWidget* parent, const char* name, const QRect& place, bool bold = false)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setPointSize(11);
    if (bold)
        font.setWeight(QFont::Bold);
    label->setFont(font);
    label->setGeometry(place);
    return label;
}

} // namespace

frmFileOperation::frmFileOperation(OperationType type, int steps, qint64 totalBytes,
                                   const QString& destination, QWidget* parent, const char* name,
                                   bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_OperationType(type)
    , m_Destination(destination)
    , m_TotalSizeText(MegabyteText(totalBytes))
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("frmFileOperation"));
    setModal(modal);

    switch (m_OperationType) {
    case OperationCopy:
        setWindowTitle(tr("Copy"));
        break;
    case OperationMove:
        setWindowTitle(tr("Move"));
        break;
    default:
        setWindowTitle(tr("Delete"));
        break;
    }

    // Fixed places, no layout: the window never changes size while a run
    // goes on, so the lines must not push each other around as they change.
    lblNumberItems = makeLabel(this, "lblNumberItems", QRect(10, 10, 300, 20), true);

    progressBar2 = new QProgressBar(this);
    progressBar2->setObjectName(QStringLiteral("progressBar2"));
    progressBar2->setGeometry(10, 35, 300, 20);
    // The bar counts items, not bytes, so steps has to be in the same unit as the done argument of
    // setOperation. With steps at 0 both ends of the range are 0, which Qt draws as a busy bar.
    progressBar2->setRange(0, steps);
    progressBar2->reset();

    btnStop = new QPushButton(this);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    QFont stopFont = btnStop->font();
    stopFont.setPointSize(12);
    btnStop->setFont(stopFont);
    btnStop->setGeometry(320, 20, 70, 31);
    btnStop->setDefault(true);

    // Room for the longest caption, "Copied", with the values clear of it.
    textLabel10 = makeLabel(this, "textLabel10", QRect(20, 65, 60, 20));
    lblItem = makeLabel(this, "lblItem", QRect(84, 65, 226, 20));
    textLabel12 = makeLabel(this, "textLabel12", QRect(20, 90, 60, 20));
    lblSize = makeLabel(this, "lblSize", QRect(84, 90, 226, 20));

    languageChange();
    // The dialog has no layout, so Qt's minimum size hint is invalid and 400 by 120 stands.
    resize(QSize(400, 120).expandedTo(minimumSizeHint()));

    connect(btnStop, &QPushButton::clicked, this, &frmFileOperation::CancelPressed);
}

frmFileOperation::~frmFileOperation() = default;

QString frmFileOperation::MegabyteText(qint64 bytes)
{
    const double megabytes = static_cast<double>(bytes) / BytesPerMegabyte;
    const QString text = QString::asprintf("%4f", megabytes);
    // Four characters hold any count below 10000 MB; beyond that the whole
    // integer part stays, since a cut there would show a number ten times
    // too small.
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // Below 1 MB the leading zero uses up a place, so a fifth character keeps three decimals:
    // 524288 bytes print as "0.500000" and give "0.500", while 1572864 bytes give "1.50". For
    // 12345 MB the point stands at index 5, which beats 4, and the result is "12345".
    const qsizetype wanted = megabytes < 1.0 ? 5 : 4;
    return text.left(qMax(wanted, point));
}

void frmFileOperation::setOperation(int done, qint64 bytesDone)
{
    QString items;
    switch (m_OperationType) {
    case OperationCopy:
        items = QStringLiteral("Copying ") + QString::number(done) + QStringLiteral(" items to \"")
                + m_Destination + QLatin1Char('"');
        break;
    case OperationMove:
        items = QStringLiteral("Moving ") + QString::number(done) + QStringLiteral(" items to \"")
                + m_Destination + QLatin1Char('"');
        break;
    default:
        items = QStringLiteral("Deleting ") + QString::number(done) + QStringLiteral(" items to Trash");
        break;
    }
    lblNumberItems->setText(items);
    lblSize->setText(MegabyteText(bytesDone) + QStringLiteral(" MB of ") + m_TotalSizeText
                     + QStringLiteral(" MB"));
    progressBar2->setValue(done);

    show();
    // The labels and the bar are set before this call so that it paints the new values. It handles
    // waiting events for the whole application, so other slots may run before setOperation
    // returns.
    QApplication::processEvents();
}

void frmFileOperation::setItemName(const QString& name)
{
    lblItem->setText(name);
}

void frmFileOperation::CancelPressed()
{
    // This only sets the flag: the window stays open, and the run goes on until the caller looks
    // at it.
    m_Stop = true;
}

void frmFileOperation::languageChange()
{
    btnStop->setText(tr("Stop"));
    textLabel10->setText(tr("Item:"));
    textLabel12->setText(tr("Copied:"));
    // A call in the middle of a run blanks both values until setOperation and setItemName fill
    // them again.
    lblSize->clear();
    lblItem->clear();
}
