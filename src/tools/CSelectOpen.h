#ifndef BREVADO_TOOLS_CSELECTOPEN_H
#define BREVADO_TOOLS_CSELECTOPEN_H

#include <QDialog>
#include <QPixmap>
#include <QPoint>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTextEdit;

// The start dialog: asks what to work on when the program starts without a
// document - a new album from a folder, a blank album, an existing album (the
// main window's recent ones, or one browsed for) or the sample album - beside
// a column of tips. The open-application handler makes it, runs it with
// exec() and, when it is accepted, hands m_Answer to the main window. Leaving
// it (Close confirmed, Escape, or closing it once finishing) ends the program.
class CSelectOpen : public QDialog
{
    Q_OBJECT

public:
    explicit CSelectOpen(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                         Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSelectOpen() override;

    QGroupBox* buttonGroup1 = nullptr;
    QRadioButton* radioButton1 = nullptr;
    QLabel* pixmapLabel1 = nullptr;
    QLabel* textLabel1 = nullptr;
    QLabel* textLabel2_2 = nullptr;
    QRadioButton* radioButton2 = nullptr;
    QLabel* pixmapLabel2 = nullptr;
    QGroupBox* groupBox1 = nullptr;
    QLabel* pixmapLabel2_2 = nullptr;
    QLabel* pixmapLabel2_2_2 = nullptr;
    QRadioButton* radioButton3 = nullptr;
    QPushButton* browseButton = nullptr;
    QComboBox* comboBox2 = nullptr;
    QRadioButton* radioButton4 = nullptr;
    QCheckBox* checkBox1 = nullptr;
    QFrame* line1 = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* closeButton = nullptr;
    QPushButton* moreTips = nullptr;
    QTextEdit* textEdit1 = nullptr;

    // After an accepted exec(): a folder's path, "New Book", an album file's
    // path (the combo box's text, unchecked) or "Sample Book".
    QString m_Answer;

public slots:
    void btnOK();
    void btnClose();
    void btnMoreTips();
    void btnBrowse();
    // Hides or shows the tips column; the dialog narrows or widens about the
    // same middle.
    void chkShowTips(bool on);

protected:
    bool event(QEvent* e) override;

protected slots:
    virtual void languageChange();

private:
    void buildNewBox();
    void buildOpenBox();
    void buildTipsAndButtons();
    void offerRecentAlbums();

    QButtonGroup* m_Options = nullptr;
    // Set once OK was pressed or leaving was confirmed; from then on a close
    // request closes the dialog without asking.
    int m_Finishing = 0;
    // The places of the controls that move when the tips are hidden, as built.
    QPoint m_NewBoxAt;
    QPoint m_OpenBoxAt;
    QPoint m_ShowTipsAt;
    QPoint m_OkAt;
    QPoint m_CloseAt;
    // The toolbar's New and Folder pictures, beside the options.
    QPixmap m_NewPicture;
    QPixmap m_FolderPicture;
};

#endif
