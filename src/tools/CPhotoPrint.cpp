#include "tools/CPhotoPrint.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>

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
    connect(print, &QPushButton::clicked, this, [this] {
        if (PrintPicture())
            accept();
    });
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

bool CPhotoPrint::PrintPicture()
{
    if (!m_Printer || m_Picture.isNull())
        return false;
    QPainter painter;
    if (!painter.begin(m_Printer))
        return false;
    const QRect page = painter.viewport();
    const QSize fitted = m_Picture.size().scaled(page.size(), Qt::KeepAspectRatio);
    const QRect target(page.x() + (page.width() - fitted.width()) / 2,
                       page.y() + (page.height() - fitted.height()) / 2, fitted.width(), fitted.height());
    painter.drawImage(target, m_Picture);
    return painter.end();
}
