#include "tools/frmAbout.h"

#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QRect>

namespace {

constexpr int aboutWidth = 355;
constexpr int aboutHeight = 350;

} // namespace

frmAbout::frmAbout(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("frmAbout"));
    setModal(modal);
    resize(aboutWidth, aboutHeight);
    languageChange();
}

QStringList frmAbout::Lines()
{
    return {QStringLiteral("Brevado"), QStringLiteral("Version %1").arg(QStringLiteral(BREVADO_VERSION)),
            QStringLiteral("Albums of your pictures, shown and turned as books.")};
}

void frmAbout::languageChange()
{
    setWindowTitle(QStringLiteral("About Brevado"));
    update();
}

void frmAbout::setLicenseText(QPainter* p)
{
    if (p == nullptr)
        return;
    const QStringList lines = Lines();
    QRect area = rect().adjusted(16, height() / 3, -16, -16);
    QFont font = p->font();
    for (int i = 0; i < lines.size(); ++i) {
        // The name stands out above the rest.
        font.setBold(i == 0);
        font.setPointSizeF(i == 0 ? 20.0 : 10.0);
        p->setFont(font);
        const QRect used = p->boundingRect(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, lines.at(i));
        p->drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, lines.at(i));
        area.setTop(used.bottom() + 12);
    }
}

void frmAbout::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    setLicenseText(&painter);
}

void frmAbout::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    accept();
}
