#ifndef BREVADO_TOOLS_CDIGITALLINEEDIT_H
#define BREVADO_TOOLS_CDIGITALLINEEDIT_H

#include <QLineEdit>

class QKeyEvent;
class QWidget;

// A one-line field whose keys can only type a whole number: digits, plus the
// keys that move the cursor and delete; every other key is swallowed. Text
// set from code, pasted or dropped is not filtered, so its users still read
// the text as a number and check it. Make it like a QLineEdit.
class CDigitalLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CDigitalLineEdit(QWidget* parent = nullptr, const char* name = nullptr);
    CDigitalLineEdit(const QString& contents, QWidget* parent = nullptr, const char* name = nullptr);
    ~CDigitalLineEdit() override;

    CDigitalLineEdit(const CDigitalLineEdit&) = delete;
    CDigitalLineEdit& operator=(const CDigitalLineEdit&) = delete;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

#endif
