#ifndef BREVADO_SETTINGS_SETTINGKEYS_H
#define BREVADO_SETTINGS_SETTINGKEYS_H

// The names of the default album settings: each is the setting's key in the
// default set and in section "Options" of the settings file alike, so they
// are spelt in this one place. The four background items also carry a name
// of their own that says which of the album's backgrounds they fill.

inline constexpr char asnPageInsetMeta[] = "page_inset";
inline constexpr char asnBookBkgndMeta[] = "book_background";
inline constexpr char asnPageBkgndMeta[] = "page_background";
inline constexpr char asnPageBgRight[] = "right_page_background";
inline constexpr char asnPageBgCenter[] = "centerfold_page_background";
inline constexpr char attr_Misc[] = "miscellaneous";
inline constexpr char asnFileName[] = "file_name";
inline constexpr char asnPageNumber[] = "page_number";
inline constexpr char asnAutoflip[] = "autoflip";
inline constexpr char attr_FlipSpeed[] = "flip_speed";
inline constexpr char asnInsertNewPage[] = "INSERT_NEW_PAGE";
inline constexpr char asnCoverOverhangMeta[] = "cover_overhang_size";
inline constexpr char asnBookBinder[] = "book_binder";
inline constexpr char asnBookCover[] = "book_cover";
inline constexpr char asnBookInset[] = "book_inset";
inline constexpr char asnResize[] = "resize";
inline constexpr char attr_MaxActivePages[] = "max_active_pages";
inline constexpr char attr_ImagesNumber[] = "image_number";

// The background items' own names.
inline constexpr char asnBookBkgnd[] = "BOOK_BACKGROUND";
inline constexpr char asnPageBkgnd[] = "PAGE_BACKGROUND";

// The built-in pictures, relative to the program's folder.
inline constexpr char s_asBookBkgndJpg[] = "System/AlbumBackground.jpg";
inline constexpr char s_asLeftPageBkgnd[] = "System/LeftPage.jpg";
inline constexpr char s_asRightPageBkgnd[] = "System/RightPage.jpg";
inline constexpr char s_asCenterPageBkgnd[] = "System/CenterfoldPage.jpg";
inline constexpr char s_asFrontCover[] = "System/FrontCover.jpg";
inline constexpr char s_asBackCover[] = "System/BackCover.jpg";

// The settings file's section of the defaults.
inline constexpr char s_asOptionsSection[] = "Options";

// The built-in look of the page labels.
inline constexpr int c_asFontColor = int(0xFF000000u);
inline constexpr char n_asFileNamePosition[] = "top";
inline constexpr char n_asFileNameAlignment[] = "center";
inline constexpr char n_asPageNumberPosition[] = "bottom";
inline constexpr char n_asPageNumberAlignment[] = "center";

#endif
