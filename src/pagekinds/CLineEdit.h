#ifndef BREVADO_PAGEKINDS_CLINEEDIT_H
#define BREVADO_PAGEKINDS_CLINEEDIT_H

#include <QLineEdit>
#include <QString>

class CIdxObject;

// The in-place field in which a list page entry's file gets a new name. Each
// list widget owns one, hidden, and lends it to one entry at a time; the
// widget applies the name, the field itself only refuses characters no file
// name may hold. Losing the focus ends the edit without renaming.
class CLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    // Made hidden; name becomes the object name.
    CLineEdit(QWidget* parent, const char* name);
    ~CLineEdit() override;

    CLineEdit(const CLineEdit&) = delete;
    CLineEdit& operator=(const CLineEdit&) = delete;

    // Whether text holds one of the characters a file name may not hold.
    static bool HasForbiddenCharacter(const QString& text);
    // Tells the user so, then shows the field again and takes the focus
    // back from the box.
    void RefuseForbiddenCharacter();

    // The entry being renamed; not owned.
    CIdxObject* m_pObject = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
};

#endif
