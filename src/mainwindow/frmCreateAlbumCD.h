#ifndef BREVADO_MAINWINDOW_FRMCREATEALBUMCD_H
#define BREVADO_MAINWINDOW_FRMCREATEALBUMCD_H

#include <array>

#include <QDialog>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <Qt>

class CMainFrame;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QTextEdit;
class QWidget;

// Asks how the open album goes onto a CD: a new CD of one or several albums,
// or an existing multi-album CD file, each with or without the open album.
// The Create Album CD command makes it on its stack with the main window as
// parent and calls DWRLanuch; its options are kept from one run to the next
// in the user's copy of "System/DiscwrightConfig.ini" (GetUserCopy).
class frmCreateAlbumCD : public QDialog
{
    Q_OBJECT

public:
    explicit frmCreateAlbumCD(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                              Qt::WindowFlags fl = Qt::WindowFlags());
    ~frmCreateAlbumCD() override;

    // Runs the dialog until the main window accepts the target chosen. True
    // with answer set to the mode, a blank and the path, the options stored;
    // false, answer untouched and nothing stored, when the user closes it.
    bool DWRLanuch(QString& answer);
    // Appends the CD files the CD-making program used lately, the latest first.
    void GetMRUList(QStringList& files);
    // Lists the files and opens on them, or on a new CD when there are none.
    void SetDefault(QStringList& files);
    // Restores the options from the options file.
    void Initialize();

    QTextEdit* txtTips = nullptr;
    QFrame* line1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnMoreTips = nullptr;
    QGroupBox* groupBox1 = nullptr;
    QRadioButton* rbNewAlbum = nullptr;
    QRadioButton* rbSingleAlbum = nullptr;
    QRadioButton* rbMultiAlbum = nullptr;
    QLabel* pixNewAlbum = nullptr;
    QCheckBox* chkCurrentAlbum = nullptr;
    QGroupBox* groupBox2 = nullptr;
    QPushButton* btnBrowse = nullptr;
    QComboBox* cmbExistingAlbum = nullptr;
    QLabel* pixExistingAlbum = nullptr;
    QRadioButton* rbExistingAlbum = nullptr;
    QCheckBox* chkCurrentAlbum_2 = nullptr;
    QCheckBox* chkShowTips = nullptr;
    // Qt's button groups are not widgets: these only make each pair of radio
    // buttons exclusive.
    QButtonGroup* ButtonGroup1 = nullptr;
    QButtonGroup* ButtonGroup2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

protected slots:
    virtual void languageChange();
    void slotNewAlbum(bool checked);
    void slotExistingAlbum(bool checked);
    void slotMoreTips();
    void slotOK();
    void slotClose();
    void slotShowTips(bool show);
    void slotBrowse();
    void slotSingleAlbum(bool checked);
    void slotMultiAlbum(bool checked);

private:
    void MakeWidgets();
    void MakeNewAlbumBox();
    void MakeExistingAlbumBox();
    void Connect();
    // One modal run; answers the dialog's result.
    int RunOnce();
    // Writes the options, telling the user once when they could not be.
    void StoreOptions() const;

    QPixmap m_NewAlbumPixmap;
    QPixmap m_ExistingAlbumPixmap;
    CMainFrame* m_MainFrame = nullptr;
    int m_Mode = 0;
    QString m_Path;
    // Where groupBox1, groupBox2, chkShowTips, btnOk and btnClose stand with
    // the tips shown.
    std::array<QPoint, 5> m_SavedPos;
};

#endif
