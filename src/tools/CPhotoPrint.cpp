#include "tools/CPhotoPrint.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QVBoxLayout>

#include "Kernel/platform/IPrompter.h"
#include "flipview/CRepMenu.h"

namespace {

constexpr int kPreviewSide = 240;

} // namespace

CPhotoPrint::CPhotoPrint(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    setWindowTitle(tr("Print Photo"));
    auto* layout = new QVBoxLayout(this);
    m_Preview = new QLabel(this);
    m_Preview->setAlignment(Qt::AlignCenter);
    m_Preview->setMinimumSize(kPreviewSide, kPreviewSide);
    layout->addWidget(m_Preview);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* print = buttons->addButton(tr("Print"), QDialogButtonBox::AcceptRole);
    m_PrintButton = print;
    m_PrintButton->setEnabled(false);
    connect(print, &QPushButton::clicked, this, &CPhotoPrint::Print);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

CPhotoPrint::~CPhotoPrint() = default;

void CPhotoPrint::InitPhotoPrintDlg(QPrinter& printer, QImage& picture)
{
    m_Printer = &printer;
    m_Picture = picture;
    const bool printable = !m_Picture.isNull();
    m_PrintButton->setEnabled(printable);
    if (printable)
        m_Preview->setPixmap(QPixmap::fromImage(m_Picture.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio,
                                                                 Qt::SmoothTransformation)));
    else
        m_Preview->setText(tr("The picture cannot be read."));
}

void CPhotoPrint::Print()
{
    if (!m_Printer || m_Picture.isNull())
        return;
    if (!Prompter().printDialog(this, *m_Printer))
        return;
    if (!PrintPicture()) {
        CRepMenu::ReportPrintFailure(this, *m_Printer);
        return;
    }
    accept();
}

bool CPhotoPrint::PrintPicture()
{
    if (!m_Printer || m_Picture.isNull())
        return false;
    QPainter painter;
    if (!painter.begin(m_Printer))
        return false;
    // Where a fitted picture starts out: the printable area's corner, the
    // origin of a printer that is not in full-page mode. The picture goes to
    // the printer whole, which scales it at its own resolution.
    const QRect page = painter.viewport();
    painter.drawImage(QRect(page.topLeft(), m_Picture.size().scaled(page.size(), Qt::KeepAspectRatio)), m_Picture);
    return painter.end();
}
