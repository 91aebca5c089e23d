// The preferences dialog's label, sound and music, start-switch, speed and
// buffering pages, its buttons, and storing the preferences as defaults.
#include "settings/CMoreOptions.h"

#include <functional>
#include <initializer_list>

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "Kernel/platform/IPrompter.h"
#include "model/CAttributeItem.h"
#include "settings/CMacAttributeSet.h"
#include "settings/CMacBookCover.h"
#include "settings/CMacFlippingSpeed.h"
#include "settings/CMacImageNumber.h"
#include "settings/CMacMaxActivePages.h"
#include "settings/CPicPreview.h"
#include "settings/SettingKeys.h"

namespace {

// Qt's filter syntax puts the patterns in the parentheses. Both letter cases are listed because
// name matching may be case-sensitive, depending on the platform.
const QString prefsMusicFilter = QStringLiteral("Any file (*.mid *.MID *.wav *.WAV *.mp3 *.MP3)");
// Stored forms of the positions, untranslated and in lower case. Their order must match the rows
// of cmbPosition, as the alignment texts below must match cmbAlignment, because rows are used as
// indexes here.
const QStringList prefsPositionTexts{QStringLiteral("top"), QStringLiteral("bottom")};
const QStringList prefsAlignmentTexts{QStringLiteral("center"), QStringLiteral("inside"), QStringLiteral("outside")};

// Case is ignored and unknown or empty text falls back to the top: "Bottom" gives 1, "left" gives
// 0.
int prefsPositionRow(const QString& position)
{
    return position.toLower() == prefsPositionTexts.at(1) ? 1 : 0;
}

int prefsAlignmentRow(const QString& alignment)
{
    // indexOf gives -1 for a text outside the list, which ends as row 0 (center); "Outside" gives
    // 2.
    const int row = prefsAlignmentTexts.indexOf(alignment.toLower());
    return row > 0 ? row : 0;
}

void prefsEnableAll(std::initializer_list<QWidget*> widgets, bool enabled)
{
    for (QWidget* widget : widgets)
        widget->setEnabled(enabled);
}

} // namespace

// ---------------------------------------------------------------- Display

bool CMoreOptions::PageNumberShown() const
{
    // With no row picked currentRow is -1, which counts as the file name, so there is always a
    // style to edit.
    return lstType->currentRow() == 1;
}

// Lends a pointer that the dialog still owns. The answer follows the list's row, so slots fetch it
// afresh instead of keeping it.
CTextType* CMoreOptions::CurrentLabelStyle() const
{
    return PageNumberShown() ? m_PageNumberStyle.get() : m_FileNameStyle.get();
}

// Runs from the check box and also directly from the list and page refresh. It stores the state in
// the current style, then loads the other controls from that style.
void CMoreOptions::DisplaychkDisplayFilename_stateChanged(bool on)
{
    const bool pageNumber = PageNumberShown();
    CTextType* style = CurrentLabelStyle();
    chkDisplayFilename->setText(pageNumber ? tr("Display page number") : tr("Display file name"));
    if (pageNumber) {
        prefsEnableAll({rbWithExtension, rbWithoutExt}, false);
        chkBorder->hide();
    } else {
        chkBorder->show();
    }
    // Stored before the controls are loaded; on a direct call the value is the one the style
    // already holds.
    style->m_Shown = on;
    // The colour button is left out because it also depends on the transparent flag, and the
    // extension radios because they apply to file names alone.
    prefsEnableAll({chkTransparent, chkBorder, btnFont, cmbPosition, cmbAlignment, TextLabel15, TextLabel16}, on);
    if (!pageNumber)
        prefsEnableAll({rbWithExtension, rbWithoutExt}, on);
    if (!on) {
        btnBackgroundClor->setEnabled(false);
        return;
    }
    if (!pageNumber)
        (style->m_ExtensionShown ? rbWithExtension : rbWithoutExt)->setChecked(true);
    // Setting a check box or radio here may fire its slot, which writes the same value back into
    // the same style, so loading changes nothing.
    chkTransparent->setChecked(style->m_Transparent);
    // Needed besides the slot of chkTransparent, which does not run when the box already had this
    // state.
    btnBackgroundClor->setEnabled(!style->m_Transparent);
    chkBorder->setChecked(style->m_Border);
    cmbPosition->setCurrentIndex(prefsPositionRow(style->m_Position));
    cmbAlignment->setCurrentIndex(prefsAlignmentRow(style->m_Alignment));
}

void CMoreOptions::DisplaylstType_selected()
{
    const bool shown = CurrentLabelStyle()->m_Shown;
    // setChecked sends toggled only on a change. With equal states the slot is called by hand, or
    // the controls would keep showing the other label's style.
    if (shown == chkDisplayFilename->isChecked())
        DisplaychkDisplayFilename_stateChanged(shown);
    else
        chkDisplayFilename->setChecked(shown);
}

void CMoreOptions::DisplayrbWithExtension_stateChanged(bool on)
{
    // Switching the pair fires both radio slots; the one turned off must not write, or it could
    // undo the other's value.
    if (on)
        CurrentLabelStyle()->m_ExtensionShown = true;
}

void CMoreOptions::DisplayrbWithoutExt_stateChanged(bool on)
{
    if (on)
        CurrentLabelStyle()->m_ExtensionShown = false;
}

void CMoreOptions::DisplaychkTransparent_stateChanged(bool on)
{
    CurrentLabelStyle()->m_Transparent = on;
    btnBackgroundClor->setEnabled(!on);
}

void CMoreOptions::DisplaychkBorder_stateChanged(bool on)
{
    CurrentLabelStyle()->m_Border = on;
}

void CMoreOptions::DisplaybtnBackgroundClor_clicked()
{
    CTextType* style = CurrentLabelStyle();
    const QColor chosen =
        Prompter().color(nullptr, QColor::fromRgba(static_cast<QRgb>(style->m_BackColor)), QString(), true);
    if (!chosen.isValid())
        return;
    const int value = static_cast<int>(chosen.rgba());
    // Alpha is forced to opaque, so 0x80FF0000 is stored as 0xFFFF0000. The value 2 is kept
    // unchanged, as the OR would turn it into a different number.
    style->m_BackColor = value == 2 ? 2 : static_cast<int>(static_cast<unsigned>(value) | 0xFF000000u);
}

void CMoreOptions::DisplaybtnFont_clicked()
{
    CTextType* style = CurrentLabelStyle();
    bool ok = false;
    QFont chosen = Prompter().font(this, style->m_Font ? *style->m_Font : QFont(), QString(), &ok);
    if (ok)
        style->setFont(&chosen);
}

void CMoreOptions::DisplaycmbPosition_textChanged(const QString& /*text*/)
{
    // The index is used instead of the signal's text, because that text is translated. Without a
    // current row the first entry, "top", is stored.
    CurrentLabelStyle()->m_Position = prefsPositionTexts.value(cmbPosition->currentIndex(), prefsPositionTexts.at(0));
}

void CMoreOptions::DisplaycmbAlignment_textChanged(const QString& /*text*/)
{
    CurrentLabelStyle()->m_Alignment = prefsAlignmentTexts.value(cmbAlignment->currentIndex(), prefsAlignmentTexts.at(0));
}

// ---------------------------------------------------------------- Audio

void CMoreOptions::AudiochkFlippingSound_stateChanged(bool on)
{
    // The state is kept twice: ShowAudio reads m_FlipSound, while storing the defaults copies
    // m_Miscellaneous.
    m_FlipSound = on ? 1 : 0;
    m_Miscellaneous->m_PageTurnSound = on;
}

void CMoreOptions::AudiochkAudio_stateChanged(bool on)
{
    m_Miscellaneous->m_BackgroundMusic = on;
}

void CMoreOptions::AudiobtnAddMusic_clicked()
{
    const QStringList chosen = Prompter().openFileNames(this, QString(), QDir::homePath(), prefsMusicFilter, nullptr);
    // Box and list grow together, which keeps row and index equal for removal. A file picked twice
    // gets two entries, and an empty choice adds nothing.
    for (const QString& path : chosen) {
        lstMusicList->addItem(path);
        m_Miscellaneous->m_MusicFiles.append(path);
    }
}

void CMoreOptions::AudiobtnRemoveMusic_clicked()
{
    const int row = lstMusicList->currentRow();
    if (row < 0)
        return;
    const QString path = lstMusicList->item(row)->text();
    // takeItem hands the item over to the caller, so it is deleted here; the path had to be read
    // before that.
    delete lstMusicList->takeItem(row);
    // The box lists the music list in its order, so the row names the entry;
    // another row of the same file stays, in the box and in the list.
    QStringList& files = m_Miscellaneous->m_MusicFiles;
    // With files a, b, a and row 2, the last entry goes and a, b remain; removing by text would
    // leave b, a.
    if (files.value(row) == path)
        files.removeAt(row);
    else
        files.removeOne(path);
}

void CMoreOptions::AudioBackgroundMusicListChanged()
{
    btnRemoveMusic->setEnabled(lstMusicList->currentRow() >= 0);
}

// ---------------------------------------------------------------- Miscellaneous

void CMoreOptions::MiscellaneousSlider1_valueChanged(int value)
{
    m_FlipSpeed = value;
}

void CMoreOptions::MiscellaneouschkAutoFlip_stateChanged(bool on)
{
    m_Miscellaneous->m_AutoFlip = on;
}

void CMoreOptions::MiscellaneouschkWindowFrame_stateChanged(bool on)
{
    m_Miscellaneous->m_WindowFrame = on;
}

void CMoreOptions::MiscellaneouschkOpenBook_stateChanged(bool on)
{
    m_Miscellaneous->m_OpenBook = on;
}

// ---------------------------------------------------------------- Advanced

void CMoreOptions::AdvancedrbPageAuto_stateChanged(bool on)
{
    if (!on)
        return;
    // The member is set directly because the spin box sends no signal if it already shows 6.
    // ShowAdvanced later reads 6 as the automatic choice.
    m_MaxActivePages = 6;
    txtMaxNumber->setValue(6);
    prefsEnableAll({txtMaxNumber, TextLabel6_2}, false);
}

void CMoreOptions::AdvancedrbPageCustom_stateChanged(bool on)
{
    // Runs when the radio goes on or off, so the box shows the member's count either way.
    // Disabling the box is left to the automatic radio's slot.
    txtMaxNumber->setValue(m_MaxActivePages);
    if (on)
        prefsEnableAll({txtMaxNumber, TextLabel6_2}, true);
}

void CMoreOptions::AdvancedsclbarMaxNumber_valueChanged(int value)
{
    m_MaxActivePages = value;
}

void CMoreOptions::AdvancedrbImageAuto_stateChanged(bool on)
{
    if (!on)
        return;
    // Same scheme as for the pages, with 20 as the number that ShowAdvanced takes for automatic.
    m_ImageNumber = 20;
    txtPercentage->setValue(20);
    prefsEnableAll({txtPercentage, TextLabel7_2}, false);
}

void CMoreOptions::AdvancedrbImageCustom_stateChanged(bool on)
{
    txtPercentage->setValue(m_ImageNumber);
    if (on)
        prefsEnableAll({txtPercentage, TextLabel7_2}, true);
}

void CMoreOptions::AdvancedsclbarPercentage_valueChanged(int value)
{
    m_ImageNumber = value;
}

// ---------------------------------------------------------------- Buttons

void CMoreOptions::btnResetAll_clicked()
{
    InitSetting();
    RepaintBookCover();
    RepaintPageBg();
    RepaintPageMargin();
}

void CMoreOptions::btnOk_clicked()
{
    // Nothing is collected here, since the slots above have already written their edits into the
    // dialog's members.
    accept();
}

void CMoreOptions::btnCancel_clicked()
{
    reject();
}

// Writes the dialog's current settings into the shared default set and its ini section. Without a
// default set it does nothing.
void CMoreOptions::btnSetAllAsDefault_clicked()
{
    CMacAttributeSet* set = s_DefaultAttributeSet;
    if (set == nullptr)
        return;
    // Each item is changed in place, so the defaults in memory follow the file.
    const auto store = [set](const char* key, const std::function<void(CMacAttributeItem*)>& change) {
        // A key that the set lacks is skipped and not created. The change must come before the
        // save, which writes the item itself.
        CMacAttributeItem* item = set->getValue(QString::fromLatin1(key));
        if (item == nullptr)
            return;
        change(item);
        item->SaveToIniFile(QString::fromLatin1(s_asOptionsSection), QString::fromLatin1(key));
    };
    // The returned function keeps a bare pointer. That holds because store calls it at once, while
    // the dialog still owns the value.
    const auto copyFrom = [](CAttributeItem* value) {
        return [value](CMacAttributeItem* item) {
            if (auto* attribute = dynamic_cast<CAttributeItem*>(item))
                attribute->setAttribute(value);
        };
    };
    store(asnBookCover, [this](CMacAttributeItem* item) {
        if (auto* cover = dynamic_cast<CMacBookCover*>(item)) {
            cover->m_FrontPicture = m_FrontCover->m_PicturePath;
            cover->m_BackPicture = m_BackCover->m_PicturePath;
            cover->m_FrontCoverOn = m_FrontCover->m_Tiled;
            cover->m_BackCoverOn = m_BackCover->m_Tiled;
            cover->m_FrontColor = m_FrontCover->m_Color;
            cover->m_BackColor = m_BackCover->m_Color;
        }
    });
    store(asnPageBkgndMeta, copyFrom(m_LeftPageBg.get()));
    store(asnPageBgRight, copyFrom(m_RightPageBg.get()));
    store(asnPageBgCenter, copyFrom(m_CenterfoldPageBg.get()));
    store(asnBookBkgndMeta, copyFrom(m_BookBg.get()));
    store(asnPageInsetMeta, copyFrom(m_PageInset.get()));
    store(asnFileName, copyFrom(m_FileNameStyle.get()));
    store(asnPageNumber, copyFrom(m_PageNumberStyle.get()));
    store(attr_Misc, copyFrom(m_Miscellaneous.get()));
    store(attr_FlipSpeed, [this](CMacAttributeItem* item) {
        if (auto* speed = dynamic_cast<CMacFlippingSpeed*>(item))
            speed->setDefault(m_FlipSpeed);
    });
    store(attr_MaxActivePages, [this](CMacAttributeItem* item) {
        if (auto* pages = dynamic_cast<CMacMaxActivePages*>(item)) {
            // The automatic flag is stored beside the number, so a custom count of 6 stays
            // distinct from the automatic 6.
            pages->m_Automatic = rbPageAuto->isChecked();
            pages->SetValue(txtMaxNumber->value());
        }
    });
    store(attr_ImagesNumber, [this](CMacAttributeItem* item) {
        if (auto* pictures = dynamic_cast<CMacImageNumber*>(item)) {
            pictures->m_Automatic = rbImageAuto->isChecked();
            pictures->setNumber(txtPercentage->value());
        }
    });
}
