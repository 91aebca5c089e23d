#include "tools/frmFlippingControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "flipview/CCustomFlipview.h"

frmFlippingControl::frmFlippingControl(QWidget* parent, const char* name, bool modal, Qt::WindowFlags f)
    : QDialog(parent, f)
{
    setObjectName(QString::fromLatin1(name != nullptr ? name : "frmFlippingControl"));
    setModal(modal);
    setWindowTitle(QStringLiteral("Flipping Control"));

    const auto makeButton = [this](const QString& text) {
        auto* button = new QToolButton(this);
        button->setText(text);
        return button;
    };
    btnFirst = makeButton(QStringLiteral("|<"));
    btnPrevious = makeButton(QStringLiteral("<"));
    btnNext = makeButton(QStringLiteral(">"));
    btnLast = makeButton(QStringLiteral(">|"));
    lblPage = new QLabel(QStringLiteral("0"), this);
    lblPage->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    sbPage = new QScrollBar(Qt::Horizontal, this);
    sbPage->setRange(0, 0);

    connect(btnFirst, &QToolButton::clicked, this, [this] { turnTo(0); });
    connect(btnPrevious, &QToolButton::clicked, this, [this] { turnTo(qMax(0, currentSpread() - 2)); });
    connect(btnNext, &QToolButton::clicked, this,
            [this] { turnTo(qMin(sbPage->maximum(), currentSpread() + 2)); });
    connect(btnLast, &QToolButton::clicked, this, [this] { turnTo(sbPage->maximum()); });
    // Only the user's moves turn the book; the owner's settings do not.
    connect(sbPage, &QScrollBar::actionTriggered, this, [this] { turnTo(sbPage->sliderPosition()); });

    auto* row = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(btnFirst), static_cast<QWidget*>(btnPrevious),
                       static_cast<QWidget*>(btnNext), static_cast<QWidget*>(btnLast),
                       static_cast<QWidget*>(lblPage)})
        row->addWidget(w);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(sbPage);
    adjustSize();
}

void frmFlippingControl::setMainWindow(QWidget* window, CCustomFlipview* view)
{
    m_MainWindow = window;
    m_View = view;
}

void frmFlippingControl::SetToolButtons()
{
    const int value = sbPage->value();
    btnFirst->setEnabled(value > 0);
    btnPrevious->setEnabled(value > 0);
    btnNext->setEnabled(value < sbPage->maximum());
    btnLast->setEnabled(value < sbPage->maximum());
}

int frmFlippingControl::currentSpread() const
{
    return (m_CurrentPage + 1) / 2 * 2;
}

void frmFlippingControl::turnTo(int page)
{
    m_CurrentPage = page;
    sbPage->setValue(page);
    lblPage->setText(QString::asprintf("%d", page));
    SetToolButtons();
    if (m_View)
        m_View->FlipToPage(page, -1, false, false);
}
