#ifndef BREVADO_FILECOMMANDS_FRMNEWBOOK_H
#define BREVADO_FILECOMMANDS_FRMNEWBOOK_H

#include <QDialog>
#include <QString>
#include <Qt>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The modal dialog of File > New Book: asks for the new album's name and the
// folder it goes into, refuses names a file cannot bear and asks before an
// existing package would be replaced. The command makes it on its stack, runs
// it through the prompter and, on 1, creates the album at GetFileName(); the dialog itself
// writes nothing.
class frmNewBook : public QDialog
{
    Q_OBJECT

public:
    explicit frmNewBook(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                        Qt::WindowFlags fl = Qt::WindowFlags());
    ~frmNewBook() override;

    // The path of the album's package file: the location, a "/" unless the
    // location already ends in "/" or "\", the name as typed (not trimmed)
    // and ".opf", unless the name already ends in ".opf" in any case.
    QString GetFileName() const;

    // The folder that will hold the package file; lblBookLocation shows it.
    QString Location() const { return m_Location; }
    void SetLocation(const QString& location);

    QLabel* TextLabel1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* TextLabel3 = nullptr;
    QLineEdit* txtBookName = nullptr;
    QLabel* TextLabel2 = nullptr;
    QLabel* TextLabel1_2 = nullptr;
    QLabel* lblBookLocation = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnBrowse = nullptr;
    QPushButton* btnOk = nullptr;

public slots:
    virtual void slotNewBookOk();
    virtual void slotNewBookBrowse();

protected slots:
    virtual void languageChange();

private:
    QString m_Location;
};

#endif
