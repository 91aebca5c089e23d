#ifndef BREVADO_SETTINGS_CMOREOPTIONS_H
#define BREVADO_SETTINGS_CMOREOPTIONS_H

#include <functional>
#include <memory>

#include <QDialog>
#include <QString>

class CBackground;
class CFlipdoc;
class CMiscellaneous;
class CPageInset;
class CPicPreview;
class CTextType;
class QCheckBox;
class QComboBox;
class QEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;

// The preferences dialog of the open album: eight pages of book settings
// (covers, page and book backgrounds, margins, labels, sound and music,
// start switches and speed, buffering) chosen from a list. It edits working
// copies loaded from the album's view document; the command that made it
// applies them after OK (CProcMenu::MoreOptions). Make it on the stack with
// the document and the category to open on.
class CMoreOptions : public QDialog
{
    Q_OBJECT

public:
    CMoreOptions(CFlipdoc* doc, int category, QWidget* parent = nullptr, const char* name = nullptr,
                 bool modal = true, Qt::WindowFlags f = {});
    ~CMoreOptions() override;

    CMoreOptions(const CMoreOptions&) = delete;
    CMoreOptions& operator=(const CMoreOptions&) = delete;

    // How the dialog is run: tests work it without a nested event loop; none
    // shows it.
    using Runner = std::function<int(CMoreOptions& dialog)>;
    static void SetRunner(Runner runner);
    int exec() override;

    // Shows the category of that number (0 "Book Cover" .. 7 "Advanced"); any
    // other number changes nothing.
    void setCurrentCategory(int category);
    void addCategory(const QString& text);
    // The page of a category text; null for any other text.
    QWidget* getPage(const QString& text) const;

    // Loads the working copies from the album.
    void InitSetting();
    void RepaintBookCover();
    void RepaintPageBg();
    void RepaintPageMargin();

public slots:
    void lstCovePage_selected();
    void lstFrontBack_selected();
    void BookCoverChooseColor_clicked();
    void BookCoverBrowse_clicked();
    void BookCoverBrowseToTheme_clicked();
    void btnResetAll_clicked();
    void btnSetAllAsDefault_clicked();
    void btnOk_clicked();
    void btnCancel_clicked();
    void BookCoverColorCombo_stateChanged(bool on);
    void BookCoverTextureCombo_stateChanged(bool on);
    void CoverOverhangScrollbar_valueChanged(int value);
    void lstPageBackgroundPages_selected();
    void btnPageBgResetAllPages_clicked();
    void SameAsLeftPage_stateChanged(bool on);
    void PageBgrbClrBackground_stateChanged(bool on);
    void PageBgrbTxtBackground_stateChanged(bool on);
    void AdvancedrbPageAuto_stateChanged(bool on);
    void AdvancedrbPageCustom_stateChanged(bool on);
    void AdvancedsclbarMaxNumber_valueChanged(int value);
    void AdvancedrbImageAuto_stateChanged(bool on);
    void AdvancedrbImageCustom_stateChanged(bool on);
    void AdvancedsclbarPercentage_valueChanged(int value);
    void MiscellaneousSlider1_valueChanged(int value);
    void MiscellaneouschkAutoFlip_stateChanged(bool on);
    void MiscellaneouschkWindowFrame_stateChanged(bool on);
    void MiscellaneouschkOpenBook_stateChanged(bool on);
    void AudiochkFlippingSound_stateChanged(bool on);
    void AudiochkAudio_stateChanged(bool on);
    void AudiobtnAddMusic_clicked();
    void AudiobtnRemoveMusic_clicked();
    void DisplaychkDisplayFilename_stateChanged(bool on);
    void DisplaylstType_selected();
    void DisplayrbWithExtension_stateChanged(bool on);
    void DisplayrbWithoutExt_stateChanged(bool on);
    void DisplaychkTransparent_stateChanged(bool on);
    void DisplaychkBorder_stateChanged(bool on);
    void DisplaybtnBackgroundClor_clicked();
    void DisplaybtnFont_clicked();
    void DisplaycmbPosition_textChanged(const QString& text);
    void DisplaycmbAlignment_textChanged(const QString& text);
    void PageMarginBottom_valueChanged(int value);
    void PageMarginTop_valueChanged(int value);
    void PageMarginInner_valueChanged(int value);
    void PageMarginOutter_valueChanged(int value);
    void BookBgrbClrBackground2_stateChanged(bool on);
    void BookBgrbTxtBackground2_stateChanged(bool on);
    void BookBgbtnChooseClr2_clicked();
    void BookBgbtnClrBrowse2_clicked();
    void BookBgbtnBrowseToTheme2_clicked();
    void PageBgbtnChooseClr_clicked();
    void PageBgbtnClrBrowse_clicked();
    void PageBgbtnBrowseToTheme_clicked();
    // Puts the working state into the controls of page.
    void TabWidgetChanged(QWidget* page);
    void AudioBackgroundMusicListChanged();

public:
    // The form's controls, under their object names.
    QPushButton* btnSetAll = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnReset = nullptr;
    QWidget* pgBookCover = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* TextLabel2 = nullptr;
    QLabel* TextLabel1 = nullptr;
    QSpinBox* sclbarCover = nullptr;
    QListWidget* lstFrontBack = nullptr;
    QListWidget* lstCovePage = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    CPicPreview* frmPreview = nullptr;
    QLabel* TextLabel3 = nullptr;
    QLineEdit* txtFile = nullptr;
    QRadioButton* RadioButton11 = nullptr;
    QRadioButton* RadioButton12 = nullptr;
    QPushButton* PushButton21 = nullptr;
    QPushButton* PushButton22 = nullptr;
    QPushButton* PushButton23 = nullptr;
    QWidget* pgBackground = nullptr;
    QLabel* TextLabel4 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    CPicPreview* frameCenter = nullptr;
    QLabel* TextLabel5 = nullptr;
    QRadioButton* rbTxtBackground = nullptr;
    QCheckBox* CheckBox9 = nullptr;
    QRadioButton* rbClrBackground = nullptr;
    QPushButton* btnChooseClr = nullptr;
    QPushButton* btnClrBrowse = nullptr;
    QPushButton* btnBrowseToTheme = nullptr;
    QLineEdit* txtBackgroundFile = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QListWidget* lstPages = nullptr;
    QPushButton* btnResetAllPages = nullptr;
    QWidget* pgBookBackground = nullptr;
    QLabel* TextLabel5_2 = nullptr;
    CPicPreview* frameCenter2 = nullptr;
    QRadioButton* rbClrBackground2 = nullptr;
    QRadioButton* rbTxtBackground2 = nullptr;
    QPushButton* btnChooseClr2 = nullptr;
    QPushButton* btnClrBrowse2 = nullptr;
    QPushButton* btnBrowseToTheme2 = nullptr;
    QLineEdit* txtBackgroundFile2 = nullptr;
    QWidget* pgMargin = nullptr;
    QLabel* TextLabel6 = nullptr;
    QLabel* TextLabel7 = nullptr;
    QLabel* TextLabel8 = nullptr;
    QLabel* TextLabel9 = nullptr;
    QLabel* TextLabel11 = nullptr;
    QLabel* TextLabel10 = nullptr;
    QLabel* TextLabel12 = nullptr;
    QLabel* TextLabel13 = nullptr;
    QFrame* Frame15 = nullptr;
    QFrame* frameRightMargin = nullptr;
    QFrame* Frame14 = nullptr;
    QFrame* frameLeftMargin = nullptr;
    QSpinBox* ScrollBar4 = nullptr;
    QSpinBox* ScrollBar3 = nullptr;
    QSpinBox* ScrollBar5 = nullptr;
    QSpinBox* ScrollBar6 = nullptr;
    QWidget* pgDisplay = nullptr;
    QLabel* TextLabel14 = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    QRadioButton* rbWithExtension = nullptr;
    QRadioButton* rbWithoutExt = nullptr;
    QListWidget* lstType = nullptr;
    QCheckBox* chkDisplayFilename = nullptr;
    QGroupBox* GroupBox6 = nullptr;
    QLabel* TextLabel15 = nullptr;
    QLabel* TextLabel16 = nullptr;
    QCheckBox* chkTransparent = nullptr;
    QCheckBox* chkBorder = nullptr;
    QPushButton* btnBackgroundClor = nullptr;
    QPushButton* btnFont = nullptr;
    QComboBox* cmbPosition = nullptr;
    QComboBox* cmbAlignment = nullptr;
    QWidget* pgAudio = nullptr;
    QLabel* TextLabel17 = nullptr;
    QCheckBox* chkFlippingSound = nullptr;
    QCheckBox* chkAudio = nullptr;
    QListWidget* lstMusicList = nullptr;
    QPushButton* btnAddMusic = nullptr;
    QPushButton* btnRemoveMusic = nullptr;
    QWidget* pgMiscellaneous = nullptr;
    QGroupBox* GroupBox9 = nullptr;
    QCheckBox* chkAutoFlip = nullptr;
    QCheckBox* chkWindowFrame = nullptr;
    QCheckBox* chkOpenBook = nullptr;
    QGroupBox* GroupBox7 = nullptr;
    QLabel* TextLabel2_2 = nullptr;
    QLabel* TextLabel3_2 = nullptr;
    QSlider* Slider1 = nullptr;
    QWidget* pgAdvanced = nullptr;
    QGroupBox* GroupBox11 = nullptr;
    QRadioButton* rbPageAuto = nullptr;
    QRadioButton* rbPageCustom = nullptr;
    QLabel* TextLabel6_2 = nullptr;
    QSpinBox* txtMaxNumber = nullptr;
    QGroupBox* GroupBox12 = nullptr;
    QLabel* lblMemory = nullptr;
    QRadioButton* rbImageAuto = nullptr;
    QRadioButton* rbImageCustom = nullptr;
    QLabel* TextLabel7_2 = nullptr;
    QSpinBox* txtPercentage = nullptr;

    // The working state, read by the command after OK. Not owned.
    CFlipdoc* m_Flipdoc = nullptr;
    int m_CoverOverhang = 3;
    std::unique_ptr<CBackground> m_FrontCover;
    std::unique_ptr<CBackground> m_BackCover;
    std::unique_ptr<CBackground> m_LeftPageBg;
    std::unique_ptr<CBackground> m_RightPageBg;
    std::unique_ptr<CBackground> m_CenterfoldPageBg;
    std::unique_ptr<CBackground> m_BookBg;
    std::unique_ptr<CPageInset> m_PageInset;
    std::unique_ptr<CTextType> m_FileNameStyle;
    std::unique_ptr<CTextType> m_PageNumberStyle;
    int m_FlipSound = 0;
    int m_FlipSpeed = 0;
    std::unique_ptr<CMiscellaneous> m_Miscellaneous;
    // 6 and 20 mean automatic.
    int m_MaxActivePages = 6;
    int m_ImageNumber = 20;
    // Set while the page-background controls are refreshed, so that the
    // "Same As Left Page" box copies nothing meanwhile.
    int m_RepaintingPageBg = 0;
    QString m_Caption;
    QListWidget* m_CategoryList = nullptr;
    QStackedWidget* m_PageStack = nullptr;

protected:
    // Return on the category list shows the highlighted category and goes no
    // further, so that it does not press OK.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void clickedCategory(QListWidgetItem* item);

private:
    // Form building, one function per page (CMoreOptionsForm.cpp).
    void BuildButtons();
    void BuildBookCoverPage();
    void BuildBackgroundPage();
    void BuildBookBackgroundPage();
    void BuildMarginPage();
    void BuildDisplayPage();
    void BuildAudioPage();
    void BuildMiscellaneousPage();
    void BuildAdvancedPage();
    void ConnectBookCoverPage();
    void ConnectBackgroundPages();
    void ConnectOtherPages();
    void ShowCategory(QListWidgetItem* item);

    // The page refreshes of TabWidgetChanged.
    void ShowBookBackground();
    void ShowMargins();
    void ShowAudio();
    void ShowMiscellaneous();
    void ShowAdvanced();

    CBackground* CurrentCover() const;
    CBackground* CurrentPageBg() const;
    CTextType* CurrentLabelStyle() const;
    bool PageNumberShown() const;
    // Enables the six controls of the page background's own look.
    void EnablePageBgControls(bool enabled);
    // Step of the page-background refresh: the radio button and file name
    // of item, then the preview at layout.
    void ShowPageBgItem(CBackground* item, int layout);
    void ShowBookBgPreview();
    // Asks for a colour for item (a background); false when cancelled.
    bool ChooseBackgroundColour(CBackground* item);
    // Asks for a picture for item from folder, resolved against base; false
    // when cancelled.
    bool ChooseBackgroundPicture(CBackground* item, const QString& folder, const QString& base);
    void SetMargin(void (CPageInset::*setter)(double), int percent);
};

#endif
