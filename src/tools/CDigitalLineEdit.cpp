#include "tools/CDigitalLineEdit.h"

#include <QKeyEvent>

CDigitalLineEdit::CDigitalLineEdit(QWidget* parent, const char* name) : QLineEdit(parent)
{
    if (name != nullptr)
        setObjectName(QString::fromLatin1(name));
}

CDigitalLineEdit::CDigitalLineEdit(const QString& contents, QWidget* parent, const char* name)
    : QLineEdit(contents, parent)
{
    if (name != nullptr)
        setObjectName(QString::fromLatin1(name));
}

CDigitalLineEdit::~CDigitalLineEdit() = default;

void CDigitalLineEdit::keyPressEvent(QKeyEvent* e)
{
    // The key's own text decides, not the modifiers: a shortcut such as
    // Ctrl+V carries no digit and is swallowed like any other key. Return and
    // Escape are swallowed too, so they never reach the dialog's buttons.
    bool digit = false;
    static_cast<void>(e->text().toInt(&digit, 10));
    if (digit) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Backspace:
        QLineEdit::keyPressEvent(e);
        return;
    default:
        e->accept();
        return;
    }
}
