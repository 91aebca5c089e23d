#ifndef BREVADO_SETTINGS_CPAGEPROPERTIES_H
#define BREVADO_SETTINGS_CPAGEPROPERTIES_H

#include <functional>

#include <QDialog>
#include <QImage>
#include <QString>

class CBackground;
class CContent;
class CFlipdoc;
class CMiscellaneous;
class CP;
class CPageBackground;
class CPageBackgroundMgr;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The dialog that edits what one page carries itself: its background (the
// album's default, a colour or a picture of its own), its place in the book
// and its music file. It edits working copies only; the page command makes
// it, calls InitPageProperties, runs exec() and applies the working state
// when the answer is 1.
class CPageProperties : public QDialog
{
    Q_OBJECT

public:
    CPageProperties(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                    Qt::WindowFlags fl = Qt::WindowFlags());
    ~CPageProperties() override;

    CPageProperties(const CPageProperties&) = delete;
    CPageProperties& operator=(const CPageProperties&) = delete;

    // Loads the page's properties into the working state and the controls;
    // once, before exec().
    void InitPageProperties(CP* page, CFlipdoc* flipdoc);
    // The controls from the working state.
    void SetComboButtons();
    // Shows a background in the preview: a colour, a picture file, or (no
    // colour, no file) the album's default for the page.
    void SetLabelPixmap(int colour, QString texture);

    // Runs the dialog; the runner, when one is set, answers in its place.
    int exec() override;
    // How the dialog is run: tests work it without a screen; null shows it.
    using Runner = std::function<int(CPageProperties& dialog)>;
    static void SetRunner(Runner runner);

    // The size of the preview.
    static constexpr int PreviewWidth = 110;
    static constexpr int PreviewHeight = 120;

    QGroupBox* GroupBox2 = nullptr;
    QRadioButton* PagePosCenterfold = nullptr;
    QRadioButton* PagePosLeft = nullptr;
    QRadioButton* PagePosRight = nullptr;
    QRadioButton* PagePosNoFixedSide = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QRadioButton* PageAudioDefault = nullptr;
    QLineEdit* PageAudioFileName = nullptr;
    QPushButton* PageAudioBrowse = nullptr;
    QRadioButton* PageAudioFile = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* PageBgDefault = nullptr;
    QLineEdit* PageBgTextureFileName = nullptr;
    QPushButton* PageBgCooseColor = nullptr;
    QPushButton* PageBgBrowse = nullptr;
    QRadioButton* PageBgColor = nullptr;
    QRadioButton* PageBgTexture = nullptr;
    QLabel* PixmapLabel1 = nullptr;
    QPushButton* PageCancel = nullptr;
    QPushButton* PageOK = nullptr;

    // The page's content node, view document and page object; not owned.
    CContent* m_Content = nullptr;
    CFlipdoc* m_Flipdoc = nullptr;
    CP* m_Page = nullptr;
    // The page is the album's front or back cover: its place is fixed.
    int m_IsCover = 0;
    // Working background: colour (2 for none) and picture path.
    CBackground* m_Background = nullptr;
    // Carries the working music file in its text.
    CMiscellaneous* m_Music = nullptr;
    // -1 always on the left, 1 always on the right, 0 no fixed side.
    int m_Side = 0;
    int m_Centerfold = 0;

public slots:
    virtual void PageBgCooseColor_clicked();
    virtual void PageBgBrowse_clicked();
    virtual void PageAudioBrowse_clicked();
    virtual void PageOK_clicked();
    virtual void PageCancel_clicked();
    virtual void PageBgDefault_toggled(bool on);
    virtual void PageBgColor_toggled(bool on);
    virtual void PageBgTexture_toggled(bool on);
    virtual void PageAudioDefault_toggled(bool on);
    virtual void PageAudioFile_toggled(bool on);
    virtual void PagePosCenterfold_toggled(bool on);
    virtual void PagePosLeft_toggled(bool on);
    virtual void PagePosRight_toggled(bool on);
    virtual void PagePosNoFixedSide_toggled(bool on);

private:
    void BuildForm();
    void Connect();
    // The chosen file, made absolute; empty when the chooser was cancelled.
    QString AskFile(const QString& filter);
    // A colour from the colour chooser starting at initial; false when
    // cancelled.
    bool AskColour(unsigned int initial, int& colour);
    // The working texture becomes path, without a colour, shown in the
    // preview and the file-name field.
    void TakeTexture(const QString& path);
    // Shows picture in the preview (an empty picture for a null one).
    void ShowPreview(const QImage& picture);
    // Previews a default background of the album while the page follows
    // the default.
    void PreviewDefault(CPageBackground* pageDefault);
    // The working place, previewing pageDefault first.
    void TakePosition(CPageBackground* pageDefault, bool centerfold, int side);
    void TakeMusic(const QString& file);
    CPageBackgroundMgr* BackgroundPool() const;
};

#endif
